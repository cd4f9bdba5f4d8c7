#include "app/MAIN.h"

#include "app/CHILDWIN.h"
#include "app/ImageList1.h"
#include "app/Tiling.h"
#include "app/about.h"
#include "app/startup.h"
#include "toolkit/Desktop.h"
#include "toolkit/Hints.h"
#include "toolkit/StringGrid.h"
#include "windows/calc/pribyl.h"
#include "windows/calc/tarify.h"
#include "windows/calc/uprav.h"
#include "windows/input/DOMA.h"
#include "windows/input/SVED_OB_ORG.h"
#include "windows/input/SVED_O_RAS.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QTextEdit>

TMainForm* MainForm = nullptr;

namespace {

QAction* newAction(QObject* owner, const char* name, const QString& text) {
    auto* action = new QAction(text, owner);
    action->setObjectName(QLatin1String(name));
    return action;
}

QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QString& hint = {}) {
    QAction* item = newAction(menu, name, caption);
    if (!hint.isEmpty())
        setHint(item, hint);
    menu->addAction(item);
    return item;
}

void addSeparator(QMenu* menu, const char* name) {
    menu->addSeparator()->setObjectName(QLatin1String(name));
}

// A menu item linked to an action keeps its own caption and takes the
// action's hint, picture, enabled state and command.
QAction* addLinkedItem(QMenu* menu, const char* name, const QString& caption, QAction* action) {
    QAction* item = addItem(menu, name, caption);
    auto follow = [item, action] {
        item->setEnabled(action->isEnabled());
        item->setStatusTip(action->statusTip());
        item->setToolTip(action->toolTip());
        item->setIcon(action->icon());
    };
    follow();
    QObject::connect(action, &QAction::changed, item, follow);
    QObject::connect(item, &QAction::triggered, action, &QAction::trigger);
    return item;
}

QMenu* addMenu(QMenuBar* bar, const char* name, const QString& caption, const QString& hint = {}) {
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    if (!hint.isEmpty())
        setHint(menu->menuAction(), hint);
    return menu;
}

QMenu* addSubmenu(QMenu* parent, const char* name, const QString& caption) {
    QMenu* menu = parent->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    return menu;
}

} // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), mdiArea_(new QMdiArea(this)) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("ZHILMER™ v 2.1"));
    mdiArea_->setObjectName(QStringLiteral("ClientArea"));
    mdiArea_->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(mdiArea_);
    MainForm = this;

    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setFixedHeight(19);
    bar->setSizeGripEnabled(false);
    bar->setAutoFillBackground(true);

    // Runs along the lower part of the status bar and 4 pixels past the
    // window's bottom edge; nothing advances it. It stays under the status
    // bar, whose hints it would otherwise cover.
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    createActions();
    createMenus();
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &TMainForm::updateWindowActions);
    updateWindowActions();
    qApp->installEventFilter(this);
    FormCreate();
}

TMainForm::~TMainForm() {
    // The area and its windows are destroyed after this part of the frame is
    // gone; the windows it then activates must not reach the frame's handlers.
    mdiArea_->disconnect(this);
    qApp->removeEventFilter(this);
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::FormCreate() {
    setDecimalSeparator();
    showMaximized();
}

void TMainForm::createActions() {
    auto* list = new QObject(this);
    list->setObjectName(QStringLiteral("ActionList1"));
    auto action = [&](const char* name, const QString& text, void (TMainForm::*handler)(),
                      QKeySequence keys = {}) {
        QAction* a = newAction(list, name, text);
        a->setShortcut(keys);
        connect(a, &QAction::triggered, this, handler);
        addAction(a);
        return a;
    };
    action("FileNew1", QStringLiteral("&Создать"), &TMainForm::FileNew1Execute,
           QKeySequence(Qt::CTRL | Qt::Key_N));
    action("FileOpen1", QStringLiteral("&Открыть..."), &TMainForm::FileOpen1Execute,
           QKeySequence(Qt::CTRL | Qt::Key_O));
    setHint(action("FileExit1", QStringLiteral("В&ыход"), &TMainForm::FileExit1Execute),
            QStringLiteral("Выход|Выйти из приложения"));
    setHint(action("HelpAbout1", QStringLiteral("&О программе"), &TMainForm::HelpAbout1Execute),
            QStringLiteral("О программе|Показать сведения о программе, номер версии и "
                           "авторские права"));

    QAction* cut = newAction(list, "EditCut1", QStringLiteral("&Вырезать"));
    QAction* copy = newAction(list, "EditCopy1", QStringLiteral("&Копировать"));
    QAction* paste = newAction(list, "EditPaste1", QStringLiteral("Вст&авить"));
    const struct {
        QAction* action;
        Qt::Key key;
        const char* command;
    } edits[] = {{cut, Qt::Key_X, "cut"}, {copy, Qt::Key_C, "copy"}, {paste, Qt::Key_V, "paste"}};
    for (const auto& edit : edits) {
        edit.action->setShortcut(QKeySequence(Qt::CTRL | edit.key));
        connect(edit.action, &QAction::triggered, this,
                [this, command = edit.command] { editCommand(command); });
        addAction(edit.action);
    }

    const struct {
        const char* name;
        const char* text;
        int picture;
    } windowActions[] = {{"WindowCascade1", "Cascade", 17},
                         {"WindowTileHorizontal1", "Tile Horizontally", 15},
                         {"WindowTileVertical1", "Tile Vertically", 16},
                         {"WindowMinimizeAll1", "Minimize All", -1}};
    for (const auto& w : windowActions) {
        QAction* a = newAction(list, w.name, QLatin1String(w.text));
        setHint(a, QLatin1String(w.text));
        a->setIcon(imageList1(w.picture));
    }
    connect(findChild<QAction*>(QStringLiteral("WindowCascade1")), &QAction::triggered, mdiArea_,
            &QMdiArea::cascadeSubWindows);
    connect(findChild<QAction*>(QStringLiteral("WindowTileHorizontal1")), &QAction::triggered, this,
            [this] { tile(int(Tiling::OneAboveOther)); });
    connect(findChild<QAction*>(QStringLiteral("WindowTileVertical1")), &QAction::triggered, this,
            [this] { tile(int(Tiling::SideBySide)); });
    connect(findChild<QAction*>(QStringLiteral("WindowMinimizeAll1")), &QAction::triggered, this,
            &TMainForm::minimizeAll);
}

void TMainForm::createMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    auto handler = [this](QAction* item, void (TMainForm::*method)()) {
        connect(item, &QAction::triggered, this, method);
    };
    auto action = [this](const char* name) { return findChild<QAction*>(QLatin1String(name)); };

    QMenu* file = addMenu(bar, "File1", QStringLiteral("Файл"), QStringLiteral("Основные команды"));
    handler(addItem(file, "N6", QStringLiteral("Создать базу данных")), &TMainForm::N6Click);
    handler(addItem(file, "N19", QStringLiteral("Сохранить базу данных как")),
            &TMainForm::N19Click);
    handler(addItem(file, "N10", QStringLiteral("Открыть базу данных")), &TMainForm::N10Click);
    addSeparator(file, "N30");
    handler(addItem(file, "N21", QStringLiteral("Журнал")), &TMainForm::N21Click);
    handler(addItem(file, "N31", QStringLiteral("Резервная копия базы данных")),
            &TMainForm::N31Click);
    addSeparator(file, "N1");
    addLinkedItem(file, "FileExitItem", QStringLiteral("В&ыход"), action("FileExit1"));

    QMenu* data = addMenu(bar, "ables1", QStringLiteral("Данные"));
    handler(addItem(data, "SVEDOBORG1", QStringLiteral("Сведения об организации"),
                    QStringLiteral("Показать сведения об организации")),
            &TMainForm::SVEDOBORG1Click);
    handler(addItem(data, "N3", QStringLiteral("Параметры расчета"),
                    QStringLiteral("Показать расчетные периоды и их параметры")),
            &TMainForm::N3Click);
    handler(addItem(data, "N2", QStringLiteral("Объекты, работы и услуги "),
                    QStringLiteral("Показать дома в виде дерева")),
            &TMainForm::N2Click);

    QMenu* calc = addMenu(bar, "N4", QStringLiteral("Расчеты"));
    handler(addItem(calc, "Nfhbas1", QStringLiteral("Тарифы")), &TMainForm::Nfhbas1Click);
    handler(addItem(calc, "N9", QStringLiteral("Прибыль")), &TMainForm::N9Click);
    handler(addItem(calc, "N7", QStringLiteral("Управление (общеэксплуатационные расходы)")),
            &TMainForm::N7Click);

    // The report commands carry no action.
    QMenu* reports = addMenu(bar, "N5", QStringLiteral("Отчеты"));
    addItem(reports, "N15", QStringLiteral("Сведения об организации"));
    addItem(reports, "N17", QStringLiteral("Штатное расписание"));
    addItem(reports, "N16", QStringLiteral("Характеристика объектов"));
    addItem(reports, "N18", QStringLiteral("Перечень работ и услуг"));
    QMenu* tariffs = addSubmenu(reports, "N23", QStringLiteral("Тарифы"));
    addItem(tariffs, "N20", QStringLiteral("Тарифы на работы и услуги по объекту"));
    addItem(tariffs, "N22", QStringLiteral("Средние тарифы на работы и услуги по всем объектам"));
    QMenu* costs = addSubmenu(reports, "N24", QStringLiteral("Себестоимость"));
    addItem(costs, "N27", QStringLiteral("Полная себестоимость (произв. форма)"));
    addItem(costs, "N61", QStringLiteral("Полная себестоимость (форма 6-ж)"));
    QMenu* estimates = addSubmenu(reports, "N25", QStringLiteral("Сметы"));
    addItem(estimates, "N28", QStringLiteral("Локальная смета на работу, услугу"));
    addItem(estimates, "N29", QStringLiteral("Смета доходов и расходов"));
    addItem(reports, "N26", QStringLiteral("Налоги"));

    addMenu(bar, "N12", QStringLiteral("Администрирование"))->menuAction()->setVisible(false);

    Window1 =
        addMenu(bar, "Window1", QStringLiteral("Окно"), QStringLiteral("Window related commands"));
    addLinkedItem(Window1, "WindowCascadeItem", QStringLiteral("&Каскадом"),
                  action("WindowCascade1"));
    addLinkedItem(Window1, "WindowTileItem", QStringLiteral("Плитка &горизонтально"),
                  action("WindowTileHorizontal1"));
    addLinkedItem(Window1, "WindowTileItem2", QStringLiteral("Плитка &вертикально"),
                  action("WindowTileVertical1"));
    addLinkedItem(Window1, "WindowMinimizeItem", QStringLiteral("&Минимизировать все"),
                  action("WindowMinimizeAll1"));
    connect(Window1, &QMenu::aboutToShow, this, &TMainForm::fillWindowList);

    QMenu* help = addMenu(bar, "Help1", QStringLiteral("Помощь"), QStringLiteral("Help topics"));
    handler(addItem(help, "N8", QStringLiteral("&Содержание")), &TMainForm::N8Click);
    handler(addItem(help, "N11", QStringLiteral("Проверить обновления через Интернет")),
            &TMainForm::N11Click);
    handler(addItem(help, "FAQ1", QStringLiteral("Обновление через веб-узел разработчика")),
            &TMainForm::FAQ1Click);
    handler(addItem(help, "N13", QStringLiteral("Вопрос-ответ")), &TMainForm::N13Click);
    handler(addItem(help, "N14", QStringLiteral("База знаний службы техподдержки")),
            &TMainForm::N14Click);
    addLinkedItem(help, "HelpAboutItem", QStringLiteral("&О программе"), action("HelpAbout1"));
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    ProgressBar1->setGeometry(0, height() - 13, width(), 17);
    ProgressBar1->stackUnder(statusBar());
}

// --- opening windows ---------------------------------------------------------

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
    // A window that set its client size keeps it; the others take the
    // frame's default size.
    const bool sized = form->testAttribute(Qt::WA_Resized);
    const QSize clientSize = form->size();
    QMdiSubWindow* sub = mdiArea_->addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    if (sized)
        sub->resize(clientSize + sub->size() - sub->contentsRect().size());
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
void TMainForm::CreateDOMA(const QString& caption) {
    openByCaption<TfrmDOMA>(caption);
}
void TMainForm::CreateTARIFY(const QString& caption) {
    openByCaption<TfrmTarify>(caption);
}
void TMainForm::CreatePRIBYL(const QString& caption) {
    openByCaption<TfrmPribyl>(caption);
}
void TMainForm::CreateUprav(const QString& caption) {
    openByCaption<TfrmUprav>(caption);
}

void TMainForm::SVEDOBORG1Click() {
    CreateSVED_OB_ORG(QStringLiteral("Сведения об организации"));
}
void TMainForm::N3Click() {
    CreateSVED_O_RAS(QStringLiteral("Параметры расчета"));
}
void TMainForm::N2Click() {
    CreateDOMA(QStringLiteral("Объекты, работы и услуги"));
}
void TMainForm::Nfhbas1Click() {
    CreateTARIFY(QStringLiteral("Тарифы"));
}
void TMainForm::N9Click() {
    CreatePRIBYL(QStringLiteral("Прибыль"));
}
void TMainForm::N7Click() {
    CreateUprav(QStringLiteral("Управление (общеэксплуатационные расходы)"));
}

void TMainForm::CreateMDIChild(const QString& name) {
    auto* child = new TMDIChild;
    addChild(child, name);
    const QFileInfo file(name);
    if (file.exists() && !file.isDir())
        child->loadFile(file.filePath());
}

void TMainForm::FileNew1Execute() {
    CreateMDIChild(QStringLiteral("NONAME") +
                   QString::number(mdiArea_->subWindowList().size() + 1));
}

QFileDialog* TMainForm::OpenDialog() {
    if (!openDialog_) {
        openDialog_ = new QFileDialog(this, QStringLiteral("Укажите файл базы данных:"));
        openDialog_->setObjectName(QStringLiteral("OpenDialog"));
        openDialog_->setNameFilter(QStringLiteral("База данных ZHILMER (*.db)"));
        openDialog_->setFileMode(QFileDialog::ExistingFile);
        openDialog_->setAcceptMode(QFileDialog::AcceptOpen);
    }
    return openDialog_;
}

void TMainForm::FileOpen1Execute() {
    const QString path = desktop().chooseFile(*OpenDialog());
    if (!path.isEmpty())
        CreateMDIChild(path);
}

void TMainForm::FileExit1Execute() {
    close();
}

void TMainForm::N8Click() {
    desktop().openDocument(QStringLiteral("readme.chm"));
}

void TMainForm::HelpAbout1Execute() {
    if (AboutBox)
        AboutBox->exec();
}

// --- the Window menu ---------------------------------------------------------

void TMainForm::updateWindowActions() {
    const bool any = !mdiArea_->subWindowList().isEmpty();
    for (const char* name :
         {"WindowCascade1", "WindowTileHorizontal1", "WindowTileVertical1", "WindowMinimizeAll1"})
        findChild<QAction*>(QLatin1String(name))->setEnabled(any);
}

void TMainForm::fillWindowList() {
    updateWindowActions();
    qDeleteAll(windowListItems_);
    windowListItems_.clear();
    const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
    if (windows.isEmpty())
        return;
    windowListItems_.append(Window1->addSeparator());
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* sub = windows.at(i);
        QString caption = sub->windowTitle();
        caption.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* entry = Window1->addAction(
            (i < 9 ? QStringLiteral("&%1 ") : QStringLiteral("%1 ")).arg(i + 1) + caption);
        // Only the active window is ticked; the others show no box.
        entry->setCheckable(sub == mdiArea_->activeSubWindow());
        entry->setChecked(entry->isCheckable());
        connect(entry, &QAction::triggered, this, [this, window = QPointer<QMdiSubWindow>(sub)] {
            if (!window)
                return;
            if (window->isMinimized())
                window->showNormal();
            mdiArea_->setActiveSubWindow(window);
        });
        windowListItems_.append(entry);
    }
}

void TMainForm::tile(int tiling) {
    QList<QMdiSubWindow*> windows;
    bool anyMinimized = false;
    for (QMdiSubWindow* sub : mdiArea_->subWindowList(QMdiArea::StackingOrder)) {
        if (sub->isMinimized())
            anyMinimized = true;
        else if (sub->isVisible())
            windows.prepend(sub); // the active window first
    }
    QRect area = mdiArea_->viewport()->rect();
    // Minimized windows keep their row along the bottom edge.
    if (anyMinimized)
        area.setBottom(area.bottom() - mdiArea_->fontMetrics().height() * 2);
    const QVector<QRect> rects = tileRects(area, int(windows.size()), Tiling(tiling));
    for (int i = 0; i < rects.size(); ++i) {
        if (windows.at(i)->isMaximized())
            windows.at(i)->showNormal();
        windows.at(i)->setGeometry(rects.at(i));
    }
}

void TMainForm::minimizeAll() {
    for (QMdiSubWindow* sub : mdiArea_->subWindowList())
        sub->showMinimized();
}

// --- the edit commands ---------------------------------------------------------

// Cut needs selected text in an editable field, copy selected text, paste
// text on the clipboard and an editable field.
void TMainForm::editCommand(const char* command) {
    QWidget* focus = QApplication::focusWidget();
    bool editable = false;
    bool selected = false;
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        editable = !line->isReadOnly();
        selected = line->hasSelectedText();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        editable = !plain->isReadOnly();
        selected = plain->textCursor().hasSelection();
    } else if (auto* rich = qobject_cast<QTextEdit*>(focus)) {
        editable = !rich->isReadOnly();
        selected = rich->textCursor().hasSelection();
    } else {
        return;
    }
    const QByteArray name(command);
    const bool allowed = name == "cut" ? editable && selected
                         : name == "copy"
                             ? selected
                             : editable && !QApplication::clipboard()->text().isEmpty();
    if (allowed)
        QMetaObject::invokeMethod(focus, command);
}

// --- hints ---------------------------------------------------------------------

// Qt shows a control's hint when the pointer enters it and clears it when
// the pointer leaves, even into an enclosing control that has a hint of its
// own. After every crossing, show the hint of the innermost control under the
// pointer that has one, or nothing.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    const bool enter = event->type() == QEvent::Enter;
    if ((enter || event->type() == QEvent::Leave) && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->window() == this) {
            if (enter)
                hovered_ = widget;
            if (!hoverHintQueued_) {
                hoverHintQueued_ = true;
                QMetaObject::invokeMethod(this, &TMainForm::showHoverHint, Qt::QueuedConnection);
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::showHoverHint() {
    hoverHintQueued_ = false;
    QWidget* widget = hovered_;
    while (widget && widget != this && !widget->underMouse())
        widget = widget->parentWidget();
    for (; widget && widget != this; widget = widget->parentWidget()) {
        if (!widget->statusTip().isEmpty()) {
            statusBar()->showMessage(widget->statusTip());
            return;
        }
    }
    statusBar()->clearMessage();
}

// --- grid helpers ----------------------------------------------------------------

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
