#pragma once

// Helpers shared by the calculation windows' tests: a main window to open
// the windows in, and clicks on grid cells and tabs as a user makes them.

#include "app/MAIN.h"
#include "app/WorkWindows.h"
#include "toolkit/Desktop.h"
#include "toolkit/StringGrid.h"

#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

// Opens the window of `caption` through the main window's opener `open` and
// returns the form of the child window that bears that caption.
template <class Form>
Form* openForm(TMainForm& main, void (TMainForm::*open)(const QString&), const QString& caption) {
    (main.*open)(caption);
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
        if (sub->windowTitle() == caption)
            return qobject_cast<Form*>(sub->widget());
    return nullptr;
}

template <class T> T* child(QObject* parent, const char* name) {
    return parent->findChild<T*>(QString::fromLatin1(name));
}

inline StringGrid* grid(QObject* parent, const char* name) {
    return child<StringGrid>(parent, name);
}

// A left click on cell (col, row), scrolled into view first.
inline void clickCell(StringGrid* grid, int col, int row) {
    const QModelIndex index = grid->model()->index(row - grid->fixedRows(), col);
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

inline QString currentTab(QTabWidget* pages) {
    return pages->tabText(pages->currentIndex());
}

// Every text of the grid, headings included.
inline QStringList allCells(StringGrid* grid) {
    QStringList texts;
    for (int c = 0; c < grid->colCount(); ++c)
        for (int r = 0; r < grid->rowCount(); ++r)
            texts << grid->cell(c, r);
    return texts;
}

// How many different pictures the buttons show.
template <class Button> int distinctPictures(const QList<Button*>& buttons) {
    QSet<QByteArray> pictures;
    for (Button* button : buttons) {
        const QImage image = button->icon().pixmap(24, 24).toImage();
        pictures.insert(
            QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    return pictures.size();
}

// Selects the node of `tree` reading `text` with a click, as the user does.
inline void clickNode(QTreeWidget* tree, const QString& text) {
    const QList<QTreeWidgetItem*> found =
        tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(found.size(), 1);
    tree->scrollToItem(found.first());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualItemRect(found.first()).center());
    QCOMPARE(tree->selectedItems(), found);
}

// Row `row` of the grid, from column 1 on (column 0 is the hidden key).
inline QStringList rowTexts(StringGrid* grid, int row, int firstCol = 1) {
    QStringList texts;
    for (int c = firstCol; c < grid->colCount(); ++c)
        texts << grid->cell(c, row);
    return texts;
}

// Answers questions as told and keeps every message, while it is installed.
class RecordingDesktop : public Desktop {
public:
    RecordingDesktop() : previous_(setDesktop(this)) {}
    ~RecordingDesktop() override { setDesktop(previous_); }

    QMessageBox::StandardButton question(QWidget*, const QString&, const QString& text) override {
        questions << text;
        return answer;
    }
    void message(QWidget*, QMessageBox::Icon, const QString&, const QString& text) override {
        messages << text;
    }
    void notify(QWidget*, QMessageBox::Icon, const QString&, const QString& text) override {
        notices << text;
    }
    // A save dialog: the name it proposes is kept and the dialog cancelled.
    QString chooseFile(QFileDialog& dialog) override {
        proposedFiles << dialog.selectedFiles().value(0).section(QLatin1Char('/'), -1);
        return {};
    }
    // Where a report goes: the choice offered first. Any other list
    // question: cancelled.
    int chooseItem(QWidget*, const QString&, const QString& label, const QStringList&) override {
        if (label == QStringLiteral("Вывести отчет:"))
            return 0;
        listQuestions << label;
        return -1;
    }

    QMessageBox::StandardButton answer = QMessageBox::Yes;
    QStringList questions;
    QStringList messages;
    QStringList notices;
    QStringList proposedFiles;
    QStringList listQuestions;

private:
    Desktop* previous_;
};
