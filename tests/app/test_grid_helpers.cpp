/*
 * Checks the frame's grid helpers and its key filter on standalone widgets. Each helpers row fills
 * a StringGrid from rows whose first row is the headings, then gives each column a known width or
 * hides it. It runs AutoSizeGrid or ClearGrid through the global MainForm and compares sizes,
 * cells and hidden columns with what the row expects. Each keyFilter row types or pastes text into
 * a QLineEdit whose key presses pass through MainForm->KeyPress. One TMainForm is built before all
 * rows and deleted after them, because both helpers are reached through MainForm.
 */
#include "app/MAIN.h"
#include "toolkit/KeyPress.h"
#include "toolkit/StringGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QtTest>

using Rows = QList<QStringList>;

namespace {

// Sizes the grid to the longest row and writes every cell, column by column. A short row yields
// empty strings for its missing cells because value() returns an empty string past the end, as
// with the {"4"} row of the ClearGrid case.
void fill(StringGrid& grid, const Rows& rows) {
    int cols = 0;
    for (const QStringList& row : rows)
        cols = qMax(cols, int(row.size()));
    grid.setColCount(cols);
    grid.setRowCount(int(rows.size()));
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows.size(); ++r)
            grid.setCell(c, r, rows[r].value(c));
}

// The widest text of a column as the grid's font draws it, plus 5, at least 15.
int fittedWidth(const StringGrid& grid, const Rows& rows, int col) {
    const QFontMetrics metrics(grid.font());
    // Starting at 10 is what makes the floor: an empty column measures 0 and ends at 10 + 5 = 15.
    int width = 10;
    for (const QStringList& row : rows)
        width = qMax(width, metrics.horizontalAdvance(row.value(col)));
    return width + 5;
}

} // namespace

class TestGridHelpers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void helpers_data();
    void helpers();
    void keyFilter_data();
    void keyFilter();

private:
    TMainForm* form_ = nullptr;
};

void TestGridHelpers::initTestCase() {
    form_ = new TMainForm;
}
void TestGridHelpers::cleanupTestCase() {
    delete form_;
}

void TestGridHelpers::helpers_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QList<int>>("hiddenBefore"); // columns the caller hid with -1
    QTest::addColumn<QList<int>>("hiddenAfter");
    QTest::addColumn<int>("rowCount");

    const Rows work{
        {"ID", "Наименование", "Сумма"}, {"7", "Уборка", "940287.21"}, {"8", "", "5.00"}};
    QTest::newRow("ID heading hides column 0")
        << "AutoSizeGrid" << work << QList<int>{} << QList<int>{0} << 3;
    // Only a first heading exactly equal to "ID" hides its column. Different case, a trailing
    // blank or the heading in another column leave every column shown.
    QTest::newRow("Id is not ID") << "AutoSizeGrid" << Rows{{"Id", "A"}, {"1", "b"}} << QList<int>{}
                                  << QList<int>{} << 2;
    QTest::newRow("ID with a blank is not ID")
        << "AutoSizeGrid" << Rows{{"ID ", "A"}, {"1", "b"}} << QList<int>{} << QList<int>{} << 2;
    QTest::newRow("ID in another column")
        << "AutoSizeGrid" << Rows{{"A", "ID"}, {"1", "2"}} << QList<int>{} << QList<int>{} << 2;
    // A grid of headings alone comes back with one empty body row, so the count goes from 1 to 2.
    QTest::newRow("headings only gain a blank row")
        << "AutoSizeGrid" << Rows{{"Показатель", "Значение"}} << QList<int>{} << QList<int>{} << 2;
    QTest::newRow("ID headings only")
        << "AutoSizeGrid" << Rows{{"ID", "Налог"}} << QList<int>{} << QList<int>{0} << 2;
    QTest::newRow("empty column is 15 wide")
        << "AutoSizeGrid" << Rows{{"", "x"}, {"", "y"}} << QList<int>{} << QList<int>{} << 2;
    QTest::newRow("widest body text wins")
        << "AutoSizeGrid" << Rows{{"N", "Цена"}, {"1", "568 120.85р."}, {"2", "30.00р."}}
        << QList<int>{} << QList<int>{} << 3;
    QTest::newRow("caller-hidden column stays hidden")
        << "AutoSizeGrid" << Rows{{"A", "B", "C"}, {"1", "2", "3"}} << QList<int>{1}
        << QList<int>{1} << 2;
    // Five rows become the headings plus one empty row, and column 2, hidden beforehand, stays
    // hidden at width -1.
    QTest::newRow("ClearGrid on 5 rows, 3 columns")
        << "ClearGrid" << Rows{{"A", "B", "C"}, {"1", "2", "3"}, {"4"}, {"5"}, {"6", "", "9"}}
        << QList<int>{2} << QList<int>{2} << 2;
    QTest::newRow("ClearGrid on headings only")
        << "ClearGrid" << Rows{{"A", "B"}} << QList<int>{} << QList<int>{} << 2;
}

void TestGridHelpers::helpers() {
    QFETCH(QString, operation);
    QFETCH(Rows, rows);
    QFETCH(QList<int>, hiddenBefore);
    QFETCH(QList<int>, hiddenAfter);
    QFETCH(int, rowCount);

    StringGrid grid;
    fill(grid, rows);
    QList<int> widthsBefore;
    // Visible columns get 40 + c so each has a distinct width that ClearGrid must leave as it was;
    // widthsBefore records what the grid reports back.
    for (int c = 0; c < grid.colCount(); ++c) {
        if (hiddenBefore.contains(c))
            grid.setColWidth(c, -1);
        else
            grid.setColWidth(c, 40 + c);
        widthsBefore << grid.colWidth(c);
    }
    const int cols = grid.colCount();
    if (operation == QLatin1String("AutoSizeGrid"))
        MainForm->AutoSizeGrid(&grid);
    else
        MainForm->ClearGrid(&grid);

    QCOMPARE(grid.colCount(), cols);
    QCOMPARE(grid.rowCount(), rowCount);
    QCOMPARE(grid.fixedRows(), 1);
    for (int c = 0; c < cols; ++c) {
        QCOMPARE(grid.cell(c, 0), rows[0].value(c)); // headings untouched
        // Only in these cases is row 1 known to be blank; after AutoSizeGrid on a grid with body
        // rows it still holds data.
        if (rows.size() == 1 || operation == QLatin1String("ClearGrid"))
            QCOMPARE(grid.cell(c, 1), QString());
        const bool hidden = hiddenAfter.contains(c);
        QCOMPARE(grid.isColumnHidden(c), hidden);
        if (hidden)
            QCOMPARE(grid.colWidth(c), -1);
        else if (operation == QLatin1String("ClearGrid"))
            QCOMPARE(grid.colWidth(c), widthsBefore[c]);
        else {
            // The expected width is measured with the grid's font after the call, over every row
            // including the headings, so a body cell wider than its heading sets the width.
            QCOMPARE(grid.colWidth(c), fittedWidth(grid, rows, c));
            // The stored width and the view's own columnWidth must agree, so the width has reached
            // the view.
            QCOMPARE(grid.columnWidth(c), grid.colWidth(c));
        }
    }
    if (operation == QLatin1String("AutoSizeGrid")) {
        for (int r = 0; r < grid.rowCount(); ++r)
            QCOMPARE(grid.rowHeight(r), 16);
        QCOMPARE(grid.horizontalHeader()->height(), 16);
        QCOMPARE(grid.verticalHeader()->sectionSize(0), 16);
    }
    // The view shows the headings as its header and the body rows below it.
    QCOMPARE(grid.model()->rowCount(), rowCount - 1);
}

void TestGridHelpers::keyFilter_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("typed comma") << "typed"
                                 << "12,5"
                                 << "12.5";
    QTest::newRow("typed letter") << "typed"
                                  << "a"
                                  << "a";
    QTest::newRow("points are not limited") << "typed"
                                            << "1,2.3,"
                                            << "1.2.3.";
    QTest::newRow("pasted keeps commas") << "pasted"
                                         << "12,5"
                                         << "12,5";
}

void TestGridHelpers::keyFilter() {
    QFETCH(QString, how);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QLineEdit edit;
    // The handler takes the key by reference, so KeyPress can replace the character before the
    // edit inserts it. Typed "12,5" arrives as "12.5", and every comma becomes a point with no
    // limit on how many.
    onKeyPress(&edit, [](QObject* sender, QChar& key) { MainForm->KeyPress(sender, key); });
    edit.show();
    edit.setFocus();
    if (how == QLatin1String("typed")) {
        QTest::keyClicks(&edit, text);
    } else {
        // A paste inserts the clipboard text without a key press for each character, so the filter
        // never sees the comma and "12,5" stays as it is.
        QApplication::clipboard()->setText(text);
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(edit.text(), expected);
}

QTEST_MAIN(TestGridHelpers)
#include "test_grid_helpers.moc"
