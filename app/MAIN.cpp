#include "app/MAIN.h"

#include "toolkit/StringGrid.h"
#include "windows/calc/pribyl.h"
#include "windows/calc/tarify.h"
#include "windows/calc/uprav.h"
#include "windows/input/DOMA.h"
#include "windows/input/SVED_OB_ORG.h"
#include "windows/input/SVED_O_RAS.h"

#include <QMdiArea>
#include <QMdiSubWindow>

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), mdiArea_(new QMdiArea(this)) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("ZHILMER™ v 2.1"));
    setCentralWidget(mdiArea_);
    MainForm = this;
}

TMainForm::~TMainForm() {
    if (MainForm == this)
        MainForm = nullptr;
}

bool TMainForm::bringForward(const QString& caption) {
    bool found = false;
    for (QMdiSubWindow* sub : mdiArea_->subWindowList()) {
        if (sub->windowTitle() != caption)
            continue;
        sub->show();
        mdiArea_->setActiveSubWindow(sub);
        sub->repaint();
        found = true;
    }
    return found;
}

QMdiSubWindow* TMainForm::addChild(QWidget* form, const QString& caption) {
    form->setWindowTitle(caption);
    QMdiSubWindow* sub = mdiArea_->addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    sub->repaint();
    return sub;
}

template <class Window> void TMainForm::openByCaption(const QString& caption) {
    if (!bringForward(caption))
        addChild(new Window, caption);
}

void TMainForm::CreateSVED_OB_ORG(const QString& caption) {
    openByCaption<TSVED_OB_ORG_CHILD>(caption);
}
void TMainForm::CreateSVED_O_RAS(const QString& caption) {
    openByCaption<TForm_SVED_O_RAS>(caption);
}
void TMainForm::CreateDOMA(const QString& caption) { openByCaption<TfrmDOMA>(caption); }
void TMainForm::CreateTARIFY(const QString& caption) { openByCaption<TfrmTarify>(caption); }
void TMainForm::CreatePRIBYL(const QString& caption) { openByCaption<TfrmPribyl>(caption); }
void TMainForm::CreateUprav(const QString& caption) { openByCaption<TfrmUprav>(caption); }

void TMainForm::AutoSizeGrid(StringGrid* grid) {
    if (grid->cell(0, 0) == QLatin1String("ID"))
        grid->setColWidth(0, -1);
    for (int c = 0; c < grid->colCount(); ++c) {
        int width = 10;
        for (int r = 0; r < grid->rowCount(); ++r)
            width = qMax(width, grid->textWidth(grid->cell(c, r)));
        if (grid->colWidth(c) != -1)
            grid->setColWidth(c, width + 5);
    }
    if (grid->rowCount() == 1)
        ClearGrid(grid);
    for (int r = 0; r < grid->rowCount(); ++r)
        grid->setRowHeight(r, 16);
    grid->repaint();
}

void TMainForm::ClearGrid(StringGrid* grid) {
    for (int c = 0; c < grid->colCount(); ++c)
        for (int r = grid->rowCount() - 1; r >= 1; --r)
            grid->setCell(c, r, QString());
    grid->setRowCount(2);
    grid->setFixedRows(1);
}

void TMainForm::KeyPress(QObject*, QChar& key) {
    if (key == QLatin1Char(','))
        key = QLatin1Char('.');
}
