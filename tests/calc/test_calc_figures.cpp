// Reads the figures the calculation windows show back from their grids and
// checks that they agree with one another, to the cent. The figures are
// fixed texts; this catches a mistyped one.

#include "CalcTest.h"
#include "windows/calc/pribyl.h"
#include "windows/calc/tarify.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// Amounts in cents; a text in the wrong form fails the test that reads it.
qint64 cents(const QString& digits, const QString& hundredths) {
    // Joins the two parts into one count of cents. For example, "568120" and "85" give 56812085.
    return digits.toLongLong() * 100 + hundredths.toLongLong();
}

// "568 120.85р.": "р." after the digits, a no-break space between thousands.
qint64 money(const QString& text) {
    // Stays static so the pattern is built once. It takes one to three leading digits, then groups
    // of a no-break space and three digits, then two decimals and the suffix. So "1 234.50р."
    // matches, but "1234.50р." does not, because an ungrouped first group longer than three digits
    // fails.
    static const QRegularExpression form(
        QStringLiteral("^(\\d{1,3}(?:\u00A0\\d{3})*)\\.(\\d{2})р\\.$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) {
        QTest::qFail(qPrintable(QStringLiteral("not a money text: \"%1\"").arg(text)), __FILE__,
                     __LINE__);
        // qFail marks the test failed but does not leave it. Returning -1, which no valid amount
        // can be, also makes the caller's comparisons fail.
        return -1;
    }
    // The no-break spaces are removed before conversion, because toLongLong returns 0 on a string
    // that still holds them.
    return cents(m.captured(1).remove(QChar(0x00A0)), m.captured(2));
}

// "940287.21": a plain number with a point and two decimals.
qint64 plain(const QString& text) {
    // Takes no grouping and no suffix, so a grouped or suffixed text read here fails.
    static const QRegularExpression form(QStringLiteral("^(\\d+)\\.(\\d{2})$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) {
        QTest::qFail(qPrintable(QStringLiteral("not a plain amount: \"%1\"").arg(text)), __FILE__,
                     __LINE__);
        return -1;
    }
    return cents(m.captured(1), m.captured(2));
}

// A quantity, norm, rate or headcount: digits with an optional point.
double number(const QString& text) {
    // Rejects signs, exponents and commas. "18" and "0.05" pass, but "-1" and "1e3" fail.
    static const QRegularExpression form(QStringLiteral("^\\d+(\\.\\d+)?$"));
    if (!form.match(text).hasMatch()) {
        QTest::qFail(qPrintable(QStringLiteral("not a number: \"%1\"").arg(text)), __FILE__,
                     __LINE__);
        return -1;
    }
    return text.toDouble();
}

// Turns roubles into whole cents, rounding half away from zero. For example, 18.0 roubles gives
// 1800.
qint64 toCents(double roubles) {
    return std::llround(roubles * 100);
}

} // namespace

// initTestCase opens both calculation windows once and fills the tariffs window. Every test then
// reads the same grids through the pointers below, so no test changes a cell.
class TestCalcFigures : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void tariffRowsAgree();
    void directExpensesAndRates();
    void tabTotalsAreTariffColumns_data();
    void tabTotalsAreTariffColumns();
    void breakdownRowsSumToTotal_data();
    void breakdownRowsSumToTotal();
    void deductedProfitIsItsTwoTaxes();
    void wagesPerMonthAndPerYear();
    void itemAmounts();
    void profitWindowMatchesTariffs();
    void moneyTextsOnEveryTab();

private:
    // Reads row 3 of the tariff grid as a plain amount in cents.
    qint64 tariff(int col) { return plain(tariffs->cell(col, 3)); }
    StringGrid* tab(const char* name) { return grid(tarify, name); }

    // cleanupTestCase deletes only this object.
    TMainForm* main = nullptr;
    TfrmTarify* tarify = nullptr;
    TfrmPribyl* pribyl = nullptr;
    StringGrid* tariffs = nullptr;
};

void TestCalcFigures::initTestCase() {
    main = new TMainForm;
    tarify = openForm<TfrmTarify>(*main, &TMainForm::CreateTARIFY,
                                  workWindow(WorkWindowId::Tariffs).caption());
    pribyl = openForm<TfrmPribyl>(*main, &TMainForm::CreatePRIBYL,
                                  workWindow(WorkWindowId::Profit).caption());
    // If this fails, Qt runs none of the test functions.
    QVERIFY(tarify && pribyl);
    // Every figure checked below is what the grids hold after this call.
    tarify->fill1();
    tariffs = grid(tarify, "StringGrid13");
}

void TestCalcFigures::cleanupTestCase() {
    delete main;
}

void TestCalcFigures::tariffRowsAgree() {
    // Columns 2 to 17 must show the same text in rows 1, 2 and 3, and row 1 must be a plain
    // amount.
    for (int c = 2; c < 18; ++c) {
        QVERIFY(plain(tariffs->cell(c, 1)) >= 0);
        QCOMPARE(tariffs->cell(c, 2), tariffs->cell(c, 1));
        QCOMPARE(tariffs->cell(c, 3), tariffs->cell(c, 1));
    }
    // The total is the direct expenses with the non-operating tax and both
    // parts of the profit.
    QVERIFY(qAbs(tariff(3) - (tariff(17) + tariff(6) + tariff(4) + tariff(5))) <= 1);
}

void TestCalcFigures::directExpensesAndRates() {
    // Column 17 must equal the sum of columns 7 to 15, allowing one cent for rounding.
    qint64 direct = 0;
    for (int c = 7; c <= 15; ++c)
        direct += tariff(c);
    QVERIFY(qAbs(tariff(17) - direct) <= 1);
    // Column 6 is 18% of column 17. For example, 1000000 cents is 10000 roubles, 18% of that is
    // 1800 roubles, and that is 180000 cents.
    QVERIFY(qAbs(tariff(6) - toCents(0.18 * tariff(17) / 100.0)) <= 1);
    QVERIFY(qAbs(tariff(5) - toCents(0.05 * tariff(17) / 100.0)) <= 1);
    // The non-operating tab applies its VAT rate to the same sum.
    StringGrid* nonOperating = tab("StringGrid11");
    // The rate text must be exactly "18", so that it agrees with the fixed 0.18 above.
    QCOMPARE(nonOperating->cell(1, 1), QStringLiteral("18"));
    QVERIFY(qAbs(money(nonOperating->cell(2, 1)) -
                 toCents(number(nonOperating->cell(1, 1)) / 100 * tariff(17) / 100.0)) <= 1);
}

// Each row gives a tariff column, the tab grid that feeds it, and the column holding that tab's
// total. StringGrid2 feeds both column 7 (from its column 8) and column 8 (from its column 9).
void TestCalcFigures::tabTotalsAreTariffColumns_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("sumCol");
    auto row = [](int col, const char* grid, int sumCol) {
        QTest::addRow("column %d", col) << col << QString::fromLatin1(grid) << sumCol;
    };
    row(4, "StringGrid12", 3);
    row(6, "StringGrid11", 2);
    row(7, "StringGrid2", 8);
    row(8, "StringGrid2", 9);
    row(9, "StringGrid3", 6);
    row(10, "StringGrid4", 6);
    row(11, "StringGrid5", 5);
    row(12, "StringGrid6", 2);
    row(13, "StringGrid8", 9);
    row(14, "StringGrid9", 9);
    row(15, "StringGrid10", 2);
}

void TestCalcFigures::tabTotalsAreTariffColumns() {
    QFETCH(int, col);
    QFETCH(QString, grid);
    QFETCH(int, sumCol);
    StringGrid* g = tarify->findChild<StringGrid*>(grid);
    const int total = g->rowCount() - 1;
    // The total is on the last row. Its label is in column 0 on StringGrid11 and in column 1 on
    // the other tabs.
    QCOMPARE(g->cell(grid == QLatin1String("StringGrid11") ? 0 : 1, total),
             QStringLiteral("ИТОГО"));
    // An exact match is required here, with no one-cent tolerance.
    QCOMPARE(money(g->cell(sumCol, total)), tariff(col));
}

void TestCalcFigures::breakdownRowsSumToTotal_data() {
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("sumCol");
    auto row = [](const char* grid, int sumCol) {
        QTest::addRow("%s column %d", grid, sumCol) << QString::fromLatin1(grid) << sumCol;
    };
    // Each of StringGrid2's columns 6 to 10 is checked on its own, as a row named like
    // "StringGrid2 column 6".
    for (int c = 6; c <= 10; ++c)
        row("StringGrid2", c);
    row("StringGrid3", 6);
    row("StringGrid8", 9);
    row("StringGrid9", 9);
    row("StringGrid11", 2);
    row("StringGrid12", 3);
}

void TestCalcFigures::breakdownRowsSumToTotal() {
    QFETCH(QString, grid);
    QFETCH(int, sumCol);
    StringGrid* g = tarify->findChild<StringGrid*>(grid);
    const int total = g->rowCount() - 1;
    qint64 sum = 0;
    // Sums the rows between the header and the total row, in cents.
    for (int r = 1; r < total; ++r)
        sum += money(g->cell(sumCol, r));
    QVERIFY2(qAbs(money(g->cell(sumCol, total)) - sum) <= 1,
             qPrintable(QStringLiteral("rows sum to %1 cents").arg(sum)));
}

void TestCalcFigures::deductedProfitIsItsTwoTaxes() {
    StringGrid* taxes = tab("StringGrid12");
    // Row 1 holds VAT and row 2 the profit tax, with amounts in column 3 and rates in column 2.
    const qint64 vat = money(taxes->cell(3, 1));
    const qint64 profitTax = money(taxes->cell(3, 2));
    QVERIFY(qAbs(tariff(4) - (vat + profitTax)) <= 1);
    // Each tax is its rate of the retained profit.
    QVERIFY(qAbs(vat - toCents(number(taxes->cell(2, 1)) / 100 * tariff(5) / 100.0)) <= 1);
    QVERIFY(qAbs(profitTax - toCents(number(taxes->cell(2, 2)) / 100 * tariff(5) / 100.0)) <= 1);
}

void TestCalcFigures::wagesPerMonthAndPerYear() {
    StringGrid* wages = tab("StringGrid2");
    // Checks the first two rows of the wage tab.
    for (int r : {1, 2}) {
        const double headcount = number(wages->cell(2, r));
        // The fraction part of the headcount text must have exactly 14 digits.
        QCOMPARE(wages->cell(2, r).section(QLatin1Char('.'), 1).size(), 14);
        const qint64 wage = money(wages->cell(6, r));
        const qint64 perMonth = money(wages->cell(7, r));
        QVERIFY(qAbs(perMonth - toCents(headcount * wage / 100.0)) <= 1);
        // A yearly amount in cents divided by 1200 gives monthly roubles. For example, 1200000
        // cents gives 1000 roubles, which is 100000 cents.
        QVERIFY(qAbs(perMonth - toCents(money(wages->cell(8, r)) / 1200.0)) <= 1);
        QVERIFY(qAbs(money(wages->cell(10, r)) - toCents(money(wages->cell(9, r)) / 1200.0)) <= 1);
        // Column 3 must match in both rows.
        QCOMPARE(wages->cell(3, r), wages->cell(3, 1));
    }
    // In row 1, column 5 must be smaller than column 6.
    QVERIFY(money(wages->cell(5, 1)) < money(wages->cell(6, 1)));
    // The tools and labour-protection tabs round the same headcount to 3 places.
    const double headcount = number(wages->cell(2, 1));
    for (const char* name : {"StringGrid8", "StringGrid9"}) {
        StringGrid* g = tab(name);
        for (int r = 1; r < g->rowCount() - 1; ++r)
            QCOMPARE(g->cell(8, r), QString::number(headcount, 'f', 3));
    }
}

void TestCalcFigures::itemAmounts() {
    // The volume is read from row 3, column 1 of the first tab.
    const double volume = number(tab("StringGrid1")->cell(1, 3));
    StringGrid* materials = tab("StringGrid3");
    for (int r = 1; r < materials->rowCount() - 1; ++r) {
        const double quantity = number(materials->cell(4, r));
        // QCOMPARE on doubles is fuzzy, so quantity = norm × volume only has to match to floating
        // precision.
        QCOMPARE(quantity, number(materials->cell(3, r)) * volume);
        QVERIFY(qAbs(money(materials->cell(6, r)) -
                     toCents(quantity * money(materials->cell(5, r)) / 100.0)) <= 1);
    }
    // Supplies per worker: yearly consumption times price times the standard
    // headcount of the wage tab.
    const double headcount = number(tab("StringGrid2")->cell(2, 1));
    for (const char* name : {"StringGrid8", "StringGrid9"}) {
        StringGrid* g = tab(name);
        for (int r = 1; r < g->rowCount() - 1; ++r) {
            const double perYear = number(g->cell(5, r));
            // The yearly consumption is column 3 divided by column 4.
            QCOMPARE(perYear, number(g->cell(3, r)) / number(g->cell(4, r)));
            // The price in cents divided by 100 gives roubles, which are scaled by the headcount
            // and then turned back into cents.
            const qint64 expected = toCents(perYear * money(g->cell(6, r)) / 100.0 * headcount);
            QVERIFY2(qAbs(money(g->cell(9, r)) - expected) <= 1,
                     qPrintable(QStringLiteral("%1 row %2").arg(QLatin1String(name)).arg(r)));
        }
    }
}

void TestCalcFigures::profitWindowMatchesTariffs() {
    StringGrid* profit = grid(pribyl, "StringGrid2");
    QCOMPARE(plain(profit->cell(1, 1)), tariff(4));
    QCOMPARE(plain(profit->cell(2, 1)), tariff(5));
    QCOMPARE(plain(profit->cell(4, 1)), tariff(5));
    // Column 0 must equal the sum of the deducted and retained parts exactly.
    QCOMPARE(plain(profit->cell(0, 1)), tariff(4) + tariff(5));
    // Column 3 read as plain is a percentage times 100, so dividing by 10000 gives a fraction. For
    // example, "5.00" gives 500, which is 0.05 of tariff(17). The result is rounded directly
    // because it is already in cents.
    QVERIFY(qAbs(tariff(5) - std::llround(plain(profit->cell(3, 1)) / 10000.0 * tariff(17))) <= 1);
    StringGrid* taxes = grid(pribyl, "StringGrid4");
    StringGrid* tariffTaxes = tab("StringGrid12");
    // The tax rows 1 to 3 must match the tariff tax tab. Rows 1 and 2 show their names with ", %"
    // added; row 3 has no suffix.
    for (int r = 1; r <= 3; ++r) {
        QCOMPARE(money(taxes->cell(3, r)), money(tariffTaxes->cell(3, r)));
        QCOMPARE(taxes->cell(2, r), tariffTaxes->cell(2, r));
        QCOMPARE(taxes->cell(1, r),
                 r < 3 ? tariffTaxes->cell(1, r) + QStringLiteral(", %") : tariffTaxes->cell(1, r));
    }
}

void TestCalcFigures::moneyTextsOnEveryTab() {
    int moneyTexts = 0;
    for (StringGrid* g : tarify->findChildren<StringGrid*>()) {
        for (const QString& text : allCells(g)) {
            // The endsWith test comes first, so front() is never called on an empty cell.
            if (!text.endsWith(QStringLiteral("р.")) || !text.front().isDigit())
                continue;
            QVERIFY(money(text) >= 0);
            // Tariff-grid cells are plain amounts, so none may carry the money suffix.
            QVERIFY(g != tariffs);
            ++moneyTexts;
        }
    }
    // Requires more than 30 money texts, so a scan that finds none fails.
    QVERIFY(moneyTexts > 30);
    for (int c = 2; c < 18; ++c)
        QVERIFY(!tariffs->cell(c, 1).contains(QChar(0x00A0)));
}

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestCalcFigures)
#include "test_calc_figures.moc"
