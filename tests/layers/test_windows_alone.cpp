// The work windows are complete without the main window: this test links
// the window layers and the toolkit only. Made alone, each window fits its
// grids and filters its numeric fields itself.

#include "toolkit/StringGrid.h"
#include "windows/calc/pribyl.h"
#include "windows/calc/tarify.h"
#include "windows/calc/uprav.h"
#include "windows/input/DOMA.h"
#include "windows/input/SVED_OB_ORG.h"
#include "windows/input/SVED_O_RAS.h"

#include <QLineEdit>
#include <QtTest>

#include <functional>
#include <memory>

using Make = std::function<QWidget*()>;
Q_DECLARE_METATYPE(Make)

namespace {

// Why the grid does not look fitted, or an empty text when it does: a
// leading "ID" column hidden, every other column its widest text plus 5
// (at least 15), every row 16 pixels high.
QString unfitted(const StringGrid& grid) {
    if (grid.cell(0, 0) == QLatin1String("ID") && grid.colWidth(0) != -1)
        return QStringLiteral("ID column shown");
    for (int c = 0; c < grid.colCount(); ++c) {
        if (grid.colWidth(c) == -1)
            continue;
        int widest = 10;
        for (int r = 0; r < grid.rowCount(); ++r)
            widest = qMax(widest, grid.textWidth(grid.cell(c, r)));
        if (grid.colWidth(c) != widest + 5)
            return QStringLiteral("column %1 is %2 wide, not %3")
                .arg(c)
                .arg(grid.colWidth(c))
                .arg(widest + 5);
    }
    for (int r = 0; r < grid.rowCount(); ++r)
        if (grid.rowHeight(r) != 16)
            return QStringLiteral("row %1 is %2 high").arg(r).arg(grid.rowHeight(r));
    return {};
}

} // namespace

class TestWindowsAlone : public QObject {
    Q_OBJECT
private slots:
    void gridsFitted_data();
    void gridsFitted();
    void commaBecomesPoint_data();
    void commaBecomesPoint();
};

void TestWindowsAlone::gridsFitted_data() {
    QTest::addColumn<Make>("make");
    QTest::addColumn<int>("grids");
    QTest::newRow("objects") << Make([] { return new TfrmDOMA; }) << 6;
    // The tariff grid is filled when a group is chosen.
    QTest::newRow("tariffs") << Make([] {
        auto* window = new TfrmTarify;
        window->fill1();
        return window;
    }) << 12;
    QTest::newRow("overhead") << Make([] { return new TfrmUprav; }) << 22;
    QTest::newRow("profit") << Make([] { return new TfrmPribyl; }) << 2;
}

void TestWindowsAlone::gridsFitted() {
    QFETCH(Make, make);
    QFETCH(int, grids);
    std::unique_ptr<QWidget> window(make());
    const auto all = window->findChildren<StringGrid*>();
    QCOMPARE(int(all.size()), grids);
    for (const StringGrid* grid : all)
        QVERIFY2(unfitted(*grid).isEmpty(),
                 qPrintable(grid->objectName() + QStringLiteral(": ") + unfitted(*grid)));
}

void TestWindowsAlone::commaBecomesPoint_data() {
    QTest::addColumn<Make>("make");
    QTest::addColumn<QString>("field");
    QTest::newRow("organisation") << Make([] { return new TSVED_OB_ORG_CHILD; }) << "Edit21";
    QTest::newRow("parameters") << Make([] { return new TForm_SVED_O_RAS; }) << "Edit1";
}

void TestWindowsAlone::commaBecomesPoint() {
    QFETCH(Make, make);
    QFETCH(QString, field);
    std::unique_ptr<QWidget> window(make());
    auto* edit = window->findChild<QLineEdit*>(field);
    QVERIFY(edit);
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("2,5"));
    QCOMPARE(edit->text(), QStringLiteral("2.5"));
}

QTEST_MAIN(TestWindowsAlone)
#include "test_windows_alone.moc"
