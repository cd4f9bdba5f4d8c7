// The calculation windows share their document's figures: a change is
// calculated once however many windows show it, every window then shows the
// new figures, and two documents never share figures.

#include "CalcTest.h"
#include "Organisations.h"
#include "app/ReportCommands.h"
#include "engine/results.h"
#include "tests/support/MemoryDocument.h"
#include "windows/calc/pribyl.h"
#include "windows/calc/tarify.h"
#include "windows/calc/uprav.h"

#include <QFileDialog>
#include <QPointer>
#include <QTemporaryDir>
#include <memory>

namespace {

// The sample with the management line of withManagement(), at planned
// profitability 5 % and 10 %, worked out by hand (a separate service; VAT
// 18 %, profit tax 20 %; all areas 10 734 m²).
//
// The sample's work: direct costs 568 120.8459 + 171 572.4955 + 230
// + 5 763.5448 + 7 145.1488 = 752 832.0350; VAT 135 509.7663.
//   5 %:  profit 37 641.6018; deducted 38 % of it 14 303.8087;
//         total 940 287.2118, tariff / 10 734 / 12 = 7.30.
//   10 %: profit 75 283.2035; deducted 28 607.6173;
//         total 992 232.6222, tariff 7.70.
// The management line: direct 720 000 + 217 440 + 13 000 = 950 440;
// VAT 171 079.20.
//   5 %:  profit 47 522, deducted 18 058.36; total 1 187 099.56, tariff 9.22.
//   10 %: profit 95 044, deducted 36 116.72; total 1 252 679.92, tariff 9.73.
// The profit window sums both.
//   5 %:  retained 85 163.6018, deducted 32 362.1687, profit 117 525.7705;
//         VAT 15 329.4483, profit tax 17 032.7204.
//   10 %: retained 170 327.2035, deducted 64 724.3373, profit 235 051.5408;
//         VAT 30 658.8966, profit tax 34 065.4407.
struct Figures {
    QStringList building; // tariff grid, row 1, from the tariff on
    QStringList management;
    QStringList profit;
    QStringList profitTaxes; // VAT, profit tax, total
};

const Figures atFivePercent = {
    {"7.30", "940287.21", "14303.81", "37641.60", "135509.77", "568120.85", "171572.50", "230.00",
     "0.00", "0.00", "0.00", "5763.54", "7145.15", "0.00", "0.00", "752832.04"},
    {"9.22", "1187099.56", "18058.36", "47522.00", "171079.20", "720000.00", "217440.00", "0.00",
     "0.00", "0.00", "0.00", "0.00", "13000.00"},
    {"117525.77", "32362.17", "85163.60", "5.00", "85163.60"},
    {"15\u00A0329.45р.", "17\u00A0032.72р.", "32\u00A0362.17р."},
};

const Figures atTenPercent = {
    {"7.70", "992232.62", "28607.62", "75283.20", "135509.77", "568120.85", "171572.50", "230.00",
     "0.00", "0.00", "0.00", "5763.54", "7145.15", "0.00", "0.00", "752832.04"},
    {"9.73", "1252679.92", "36116.72", "95044.00", "171079.20", "720000.00", "217440.00", "0.00",
     "0.00", "0.00", "0.00", "0.00", "13000.00"},
    {"235051.54", "64724.34", "170327.20", "10.00", "170327.20"},
    {"30\u00A0658.90р.", "34\u00A0065.44р.", "64\u00A0724.34р."},
};

// The three calculation windows open on one document.
struct Windows {
    explicit Windows(model::Document& document)
        : tariffs(new TfrmTarify(document)), management(new TfrmUprav(document)),
          profit(new TfrmPribyl(document)) {
        tariffs->fill1();
    }

    void compare(const Figures& expected) const {
        QCOMPARE(rowTexts(grid(tariffs.get(), "StringGrid13"), 1, 2), expected.building);
        QCOMPARE(rowTexts(grid(management.get(), "StringGrid23"), 1, 2), expected.management);
        QCOMPARE(rowTexts(grid(profit.get(), "StringGrid2"), 1, 0), expected.profit);
        StringGrid* taxes = grid(profit.get(), "StringGrid4");
        QCOMPARE(QStringList({taxes->cell(3, 1), taxes->cell(3, 2), taxes->cell(3, 3)}),
                 expected.profitTaxes);
    }

    std::unique_ptr<TfrmTarify> tariffs;
    std::unique_ptr<TfrmUprav> management;
    std::unique_ptr<TfrmPribyl> profit;
};

// Saves every report as a workbook to `path` and opens nothing.
class SavingDesktop : public Desktop {
public:
    QString chooseFile(QFileDialog&) override { return path; }
    int chooseItem(QWidget*, const QString&, const QString&, const QStringList&) override {
        return 0; // where the report goes: the workbook, offered first
    }
    bool openDocument(const QString&) override { return true; }
    void message(QWidget*, QMessageBox::Icon, const QString&, const QString& text) override {
        messages << text;
    }
    QString path;
    QStringList messages;
};

model::Organisation atProfitability(const QString& percent) {
    model::Organisation org = withManagement();
    org.parameters.plannedProfitability = percent;
    return org;
}

} // namespace

class TestCalcShared : public QObject {
    Q_OBJECT
private slots:
    void oneCalculationPerChange();
    void refusedCommitCalculatesNothing();
    void slotConnectedFirstReadsFreshFigures();
    void documentsDoNotShareFigures();
    void figuresGoWithTheirDocument();
    void reportsTakeTheSharedFigures();
};

void TestCalcShared::oneCalculationPerChange() {
    MemoryDocument document(withManagement());
    Windows windows(document);
    const engine::SharedResults& shared = engine::SharedResults::of(document);
    QCOMPARE(shared.calculations(), 1);
    windows.compare(atFivePercent);

    QCOMPARE(document.commit(atProfitability(QStringLiteral("10")), {model::Change::Parameters}),
             QString());
    QCOMPARE(shared.calculations(), 2);
    windows.compare(atTenPercent);

    // Back again: one more calculation, the first figures.
    QCOMPARE(document.commit(withManagement(), {model::Change::Parameters}), QString());
    QCOMPARE(shared.calculations(), 3);
    windows.compare(atFivePercent);
}

void TestCalcShared::refusedCommitCalculatesNothing() {
    MemoryDocument document(withManagement());
    Windows windows(document);
    const engine::SharedResults& shared = engine::SharedResults::of(document);
    const quint64 revision = document.revision();
    document.commitError = QStringLiteral("Диск заполнен.");
    QCOMPARE(document.commit(atProfitability(QStringLiteral("10")), {model::Change::Parameters}),
             QStringLiteral("Диск заполнен."));
    QCOMPARE(document.revision(), revision);
    QCOMPARE(shared.calculations(), 1);
    windows.compare(atFivePercent);
}

// A slot connected to changed() before the windows, and so before the shared
// figures were made, reads the figures of the new state, not the old.
void TestCalcShared::slotConnectedFirstReadsFreshFigures() {
    MemoryDocument document(withManagement());
    QString retained;
    connect(&document, &model::Document::changed, this, [&] {
        retained = QString::number(
            engine::results(document).management.items[model::CostItem::RetainedProfit], 'f', 2);
    });
    Windows windows(document);
    QCOMPARE(document.commit(atProfitability(QStringLiteral("10")), {model::Change::Parameters}),
             QString());
    QCOMPARE(retained, QStringLiteral("95044.00"));
    QCOMPARE(engine::SharedResults::of(document).calculations(), 2);
    windows.compare(atTenPercent);
}

void TestCalcShared::documentsDoNotShareFigures() {
    MemoryDocument five(withManagement());
    MemoryDocument ten(atProfitability(QStringLiteral("10")));
    Windows atFive(five);
    Windows atTen(ten);
    QVERIFY(&engine::SharedResults::of(five) != &engine::SharedResults::of(ten));
    atFive.compare(atFivePercent);
    atTen.compare(atTenPercent);

    // A change to one leaves the other's figures and windows as they were.
    QCOMPARE(ten.commit(withManagement(), {model::Change::Parameters}), QString());
    QCOMPARE(engine::SharedResults::of(five).calculations(), 1);
    QCOMPARE(engine::SharedResults::of(ten).calculations(), 2);
    atFive.compare(atFivePercent);
    atTen.compare(atFivePercent);
}

void TestCalcShared::figuresGoWithTheirDocument() {
    auto document = std::make_unique<MemoryDocument>(withManagement());
    QPointer<engine::SharedResults> shared = &engine::SharedResults::of(*document);
    QVERIFY(&engine::SharedResults::of(*document) == shared);
    document.reset();
    QVERIFY(shared.isNull());

    // A document made afterwards, wherever it lies, has figures of its own.
    document = std::make_unique<MemoryDocument>(atProfitability(QStringLiteral("10")));
    QCOMPARE(engine::SharedResults::of(*document).calculations(), 0);
    Windows windows(*document);
    windows.compare(atTenPercent);
}

// A report written while the windows show the document calculates nothing
// of its own; with no window open, a change is calculated once for it.
void TestCalcShared::reportsTakeTheSharedFigures() {
    QTemporaryDir dir;
    SavingDesktop desktop;
    desktop.path = dir.filePath(QStringLiteral("t7.xls"));
    setDesktop(&desktop);
    MemoryDocument document(withManagement());
    const engine::SharedResults& shared = engine::SharedResults::of(document);
    auto windows = std::make_unique<Windows>(document);
    ReportCommands reports([&]() -> model::Document& { return document; },
                           [&] { return windows ? windows->tariffs.get() : nullptr; }, nullptr);
    QCOMPARE(reports.run("T7"), desktop.path);
    QCOMPARE(shared.calculations(), 1);

    QCOMPARE(document.commit(atProfitability(QStringLiteral("10")), {model::Change::Parameters}),
             QString());
    QCOMPARE(reports.run("T7"), desktop.path);
    QCOMPARE(shared.calculations(), 2);

    windows.reset();
    QCOMPARE(document.commit(withManagement(), {model::Change::Parameters}), QString());
    QCOMPARE(shared.calculations(), 2);
    desktop.path = dir.filePath(QStringLiteral("t1.xls"));
    QCOMPARE(reports.run("T1"), desktop.path);
    QCOMPARE(reports.run("T3"), desktop.path);
    QCOMPARE(shared.calculations(), 3);
    setDesktop(nullptr);
    QCOMPARE(desktop.messages, QStringList());
}

QTEST_MAIN(TestCalcShared)
#include "test_calc_shared.moc"
