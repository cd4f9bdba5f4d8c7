#pragma once

// Helpers shared by the calculation windows' tests: a main window to open
// the windows in, and clicks on grid cells and tabs as a user makes them.

#include "app/MAIN.h"
#include "app/WorkWindows.h"
#include "toolkit/StringGrid.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>
#include <QTabWidget>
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
