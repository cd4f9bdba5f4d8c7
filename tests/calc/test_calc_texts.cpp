// Every cell of every calculation grid, as the windows compose it from the
// calculated sample figures, against the texts the windows have always shown
// with no database open (oracle.cpp).

#include "CalcTest.h"
#include "oracle.h"
#include "windows/calc/pribyl.h"
#include "windows/calc/tarify.h"
#include "windows/calc/uprav.h"

namespace {

// Compares the whole grid with `table`, naming the first cell that differs.
void compareGrid(StringGrid* grid, const GridTable& table, const char* what) {
    // A failed check returns only from this helper, so the calling slot still goes on to compare
    // its remaining grids.
    QVERIFY2(grid, what);
    // The table's rows may have different lengths, so the grid must be as wide as the longest row.
    // Shorter rows count as ending in empty cells: with rows of 2 and 5 texts, the grid needs 5
    // columns and cells 2 to 4 of the first row must be empty.
    size_t cols = 0;
    for (const GridRow& row : table)
        cols = std::max(cols, row.size());
    QCOMPARE(grid->rowCount(), int(table.size()));
    QCOMPARE(grid->colCount(), int(cols));
    for (size_t r = 0; r < table.size(); ++r)
        for (size_t c = 0; c < cols; ++c) {
            const QString expected = c < table[r].size() ? table[r][c] : QString();
            // cell() takes the column before the row, and the message names them in that order
            // too.
            QVERIFY2(grid->cell(int(c), int(r)) == expected,
                     qPrintable(QStringLiteral("%1 cell (%2, %3): \"%4\", not \"%5\"")
                                    .arg(QLatin1String(what))
                                    .arg(c)
                                    .arg(r)
                                    .arg(grid->cell(int(c), int(r)), expected)));
        }
}

} // namespace

class TestCalcTexts : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tariffsWindow();
    void managementWindow();
    void profitWindow();

private:
    // init creates a fresh main form for each slot and cleanup deletes it, so every window is
    // opened from scratch.
    TMainForm* main = nullptr;
};

void TestCalcTexts::init() {
    main = new TMainForm;
}

void TestCalcTexts::cleanup() {
    delete main;
}

void TestCalcTexts::tariffsWindow() {
    auto* tarify = openForm<TfrmTarify>(*main, &TMainForm::CreateTARIFY, QStringLiteral("Тарифы"));
    QVERIFY(tarify);
    for (const SampleGrid& sample : tariffTabGrids())
        compareGrid(grid(tarify, sample.grid), sample.table, sample.grid);
    // fill1 and fill2 both refill StringGrid13, so each fill is compared before the next one
    // replaces it.
    tarify->fill1();
    compareGrid(grid(tarify, "StringGrid13"), tariffSampleGroup(), "tariffs of the sample group");
    tarify->fill2();
    compareGrid(grid(tarify, "StringGrid13"), tariffOtherGroup(), "tariffs of another group");
}

void TestCalcTexts::managementWindow() {
    auto* uprav = openForm<TfrmUprav>(*main, &TMainForm::CreateUprav,
                                      QStringLiteral("Управление (общеэксплуатационные расходы)"));
    QVERIFY(uprav);
    for (const SampleGrid& sample : managementGrids())
        compareGrid(grid(uprav, sample.grid), sample.table, sample.grid);
    // The search is recursive, so it finds every grid under the sub-tabs.
    auto* subTabs = child<QTabWidget>(uprav, "PageControl2");
    int plainLayouts = 0;
    for (StringGrid* g : subTabs->findChildren<StringGrid*>()) {
        if (g->objectName() == QLatin1String("StringGrid14"))
            continue; // stationery, compared above
        // Apart from StringGrid14, every sub-tab grid must match one and the same expense layout.
        compareGrid(g, managementExpenseSubTab(), qPrintable(g->objectName()));
        ++plainLayouts;
    }
    // A count of exactly 11 means a missing grid or an extra one fails the test.
    QCOMPARE(plainLayouts, 11);
}

void TestCalcTexts::profitWindow() {
    auto* pribyl = openForm<TfrmPribyl>(*main, &TMainForm::CreatePRIBYL, QStringLiteral("Прибыль"));
    QVERIFY(pribyl);
    for (const SampleGrid& sample : profitGrids())
        compareGrid(grid(pribyl, sample.grid), sample.table, sample.grid);
}

QTEST_MAIN(TestCalcTexts)
#include "test_calc_texts.moc"
