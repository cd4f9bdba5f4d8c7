// Grids and trees that can be read: amounts right-aligned, the name column
// kept in view while scrolling sideways, tree texts shown whole.

#include "toolkit/Fonts.h"
#include "toolkit/StringGrid.h"
#include "toolkit/TreeView.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidget>
#include <QtTest>

class TestReadableGrids : public QObject {
    Q_OBJECT
private slots:
    void amountsAreRightAligned_data();
    void amountsAreRightAligned();
    void frozenColumnsStayInView();
    void cellsComeIntoViewClearOfTheFrozenColumn();
    void treeTextsAreNotElided();
};

void TestReadableGrids::amountsAreRightAligned_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("amount");
    const QString nbsp(QChar(0x00A0));
    QTest::newRow("plain") << QStringLiteral("940287.21") << true;
    QTest::newRow("whole") << QStringLiteral("18") << true;
    QTest::newRow("many places") << QStringLiteral("4.11681772406848") << true;
    QTest::newRow("money") << QStringLiteral("30.00р.") << true;
    QTest::newRow("money, thousands")
        << QStringLiteral("568") + nbsp + QStringLiteral("120.85р.") << true;
    QTest::newRow("millions") << QStringLiteral("1") + nbsp + QStringLiteral("000") + nbsp +
                                     QStringLiteral("000.00р.")
                              << true;
    QTest::newRow("negative") << QStringLiteral("-5.00") << true;
    QTest::newRow("percent") << QStringLiteral("5%") << true;
    QTest::newRow("rate that does not apply") << QStringLiteral(" - ") << true;
    QTest::newRow("name") << QStringLiteral("Уборщица") << false;
    QTest::newRow("total row") << QStringLiteral("ИТОГО") << false;
    QTest::newRow("unit") << QStringLiteral("л.") << false;
    QTest::newRow("date") << QStringLiteral("01.06.2012") << false;
    QTest::newRow("code") << QStringLiteral("70.32.1") << false;
    QTest::newRow("text with a number") << QStringLiteral("раз в сутки 2") << false;
    QTest::newRow("plain space") << QStringLiteral("568 120.85") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestReadableGrids::amountsAreRightAligned() {
    QFETCH(QString, text);
    QFETCH(bool, amount);
    StringGrid grid;
    grid.setCell(2, 1, text);
    grid.setCell(2, 0, text); // headings stay left-aligned
    const QModelIndex cell = grid.model()->index(0, 2);
    const auto alignment = Qt::Alignment(cell.data(Qt::TextAlignmentRole).toInt());
    QCOMPARE(alignment & Qt::AlignHorizontal_Mask, amount ? Qt::AlignRight : Qt::AlignLeft);
    QCOMPARE(grid.horizontalHeader()->defaultAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

// Scrolled to its far right, a grid still shows its key and name columns at
// its left edge, at the widths the grid gave them, over the same cells.
void TestReadableGrids::frozenColumnsStayInView() {
    StringGrid grid;
    grid.setFont(tahoma8());
    grid.setColCount(12);
    grid.setRowCount(3);
    for (int c = 0; c < 12; ++c) {
        grid.setCell(c, 0, QStringLiteral("Столбец %1").arg(c));
        grid.setColWidth(c, 90);
    }
    grid.setCell(1, 1, QStringLiteral("Уборка"));
    grid.setColWidth(0, -1);
    grid.setFrozenCols(2);
    grid.resize(300, 120);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    auto* frozen = grid.findChild<QTableView*>();
    QVERIFY(frozen);
    QCOMPARE(frozen->model(), grid.model());
    QCOMPARE(frozen->selectionModel(), grid.selectionModel());
    QVERIFY(frozen->isColumnHidden(0));
    QVERIFY(!frozen->isColumnHidden(1));
    for (int c = 2; c < 12; ++c)
        QVERIFY(frozen->isColumnHidden(c));
    QCOMPARE(frozen->columnWidth(1), 90);
    QCOMPARE(grid.colWidth(1), 90);
    QCOMPARE(frozen->width(), 90);

    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
    QVERIFY(grid.horizontalScrollBar()->value() > 0);
    QCOMPARE(frozen->geometry().topLeft(), QPoint(grid.frameWidth(), grid.frameWidth()));
    QVERIFY(frozen->isVisible());
    // What the user sees at the left edge is the name, not a scrolled cell.
    const QPoint nameCell = frozen->visualRect(grid.model()->index(0, 1)).center();
    QCOMPARE(frozen->indexAt(nameCell), grid.model()->index(0, 1));

    // A click on the frozen name selects it in the grid itself.
    grid.selectCellAt(5, 2);
    QSignalSpy selected(&grid, &StringGrid::selectCell);
    QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, nameCell);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.first(), QVariantList({1, 1}));

    // A name wider than half the grid scrolls with the other columns.
    grid.setColWidth(1, 200);
    QVERIFY(frozen->isHidden());
    grid.setColWidth(1, 90);
    QVERIFY(!frozen->isHidden());
}

// Whether a cell comes into view by the arrow keys or because the program
// chose it, it lands beside the frozen name column, never beneath it.
void TestReadableGrids::cellsComeIntoViewClearOfTheFrozenColumn() {
    StringGrid grid;
    grid.setFont(tahoma8());
    grid.setColCount(12);
    grid.setRowCount(3);
    for (int c = 0; c < 12; ++c)
        grid.setColWidth(c, 90);
    grid.setColWidth(0, -1);
    grid.setFrozenCols(2);
    grid.resize(300, 120);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const int frozenWidth = grid.colWidth(1);

    grid.selectCellAt(11, 1);
    grid.setFocus();
    for (int c = 10; c >= 2; --c) {
        QTest::keyClick(&grid, Qt::Key_Left);
        const QModelIndex current = grid.currentIndex();
        QCOMPARE(current.column(), c);
        QVERIFY2(grid.visualRect(current).left() >= frozenWidth, qPrintable(QString::number(c)));
    }
    for (int c : {11, 3, 7, 2}) {
        const QModelIndex cell = grid.model()->index(0, c);
        grid.scrollTo(cell);
        QVERIFY2(grid.visualRect(cell).left() >= frozenWidth, qPrintable(QString::number(c)));
        QVERIFY(grid.visualRect(cell).right() <= grid.viewport()->width());
    }
}

void TestReadableGrids::treeTextsAreNotElided() {
    QTreeWidget tree;
    tree.setFont(tahoma8());
    setupTreeView(&tree);
    tree.resize(120, 100);
    auto* root =
        new QTreeWidgetItem(&tree, {QStringLiteral("Содержание (периодическое обслуживание)")});
    new QTreeWidgetItem(root, {QStringLiteral("Уборка мест общего пользования")});
    root->setExpanded(true);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    QCOMPARE(tree.textElideMode(), Qt::ElideNone);
    const int textWidth = tree.fontMetrics().horizontalAdvance(root->text(0));
    QTRY_VERIFY(tree.columnWidth(0) >= textWidth);
    QVERIFY(tree.horizontalScrollBar()->maximum() > 0);
}

QTEST_MAIN(TestReadableGrids)
#include "test_readable_grids.moc"
