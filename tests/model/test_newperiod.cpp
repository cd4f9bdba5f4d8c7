// The next period's inputs made from the current one's, with no file and no
// window: the period moved on, each kind of price by its own index, the wages
// by the indexation, and everything else kept.

#include "model/newperiod.h"
#include "model/sample.h"

#include <QtTest>

namespace {

// The sample with a management line, a second building whose years in
// service are unknown, a supplement, stationery and a deflator of its own,
// so that every part the move touches or keeps is there.
model::Organisation fuller() {
    model::Organisation o = model::sampleOrganisation();
    o.parameters.deflators = {1.055, 1.1, 1.2, 1.3, 1.4};
    o.parameters.minimumWage = 5205;
    o.payScale = {4000, {1, 1.5}};
    model::WageLine& cleaner = o.buildings[0].works[0].costs.wages[0];
    cleaner.supplements = {500, 250};
    cleaner.northern = 50;
    o.buildings[0].works[0].costs.fuel = {{1, "ГАЗ", "бензин", "л", 100, 40, {}}};
    o.buildings[0].works[0].costs.repair = {{1, "ремонт", 1000, {}}};
    o.buildings[0].works[0].costs.assets = {{1, "пылесос", 9000, "5", {}, {}, 0, 0}};
    model::Building unknownAge = o.buildings[0];
    unknownAge.id = 2;
    unknownAge.characteristics.serviceYears = 0;
    o.buildings.push_back(unknownAge);
    model::WageLine head;
    head.id = 7;
    head.position = QStringLiteral("Директор");
    head.salary = 30000;
    o.management.costs.wages = {head};
    o.management.costs.materials = {{1, "бумага", "пачка", 1, 300, {}}};
    o.management.stationery = {{1, "ручки", "шт.", 10, "1", 20, 7, {}}};
    o.management.expenses[0] = {{1, "аренда", 120000, {}}};
    return o;
}

} // namespace

class TestNewPeriodModel : public QObject {
    Q_OBJECT
private slots:
    void periods_data();
    void periods();
    void proposedFromTheDeflators();
    void pricesByTheirOwnIndex();
    void wagesByTheIndexation();
    void restKept();
    void nothingMovedButThePeriod();
};

void TestNewPeriodModel::periods_data() {
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end"); // as stored
    QTest::addColumn<QDate>("currentEnd");
    QTest::addColumn<QDate>("nextStart");
    QTest::addColumn<QDate>("nextEnd");
    QTest::newRow("no end stored") << QDate(2012, 6, 1) << QDate() << QDate(2013, 5, 31)
                                   << QDate(2013, 6, 1) << QDate(2014, 5, 31);
    QTest::newRow("a calendar year")
        << QDate(2013, 1, 1) << QDate(2013, 12, 31) << QDate(2013, 12, 31) << QDate(2014, 1, 1)
        << QDate(2014, 12, 31);
    QTest::newRow("from a leap day")
        << QDate(2012, 2, 29) << QDate(2013, 2, 28) << QDate(2013, 2, 28) << QDate(2013, 3, 1)
        << QDate(2014, 2, 28);
    QTest::newRow("into a leap year")
        << QDate(2011, 3, 1) << QDate(2012, 2, 29) << QDate(2012, 2, 29) << QDate(2012, 3, 1)
        << QDate(2013, 2, 28);
    QTest::newRow("an end before the start")
        << QDate(2012, 6, 1) << QDate(2011, 1, 1) << QDate(2013, 5, 31) << QDate(2013, 6, 1)
        << QDate(2014, 5, 31);
    // A shorter period as stored is followed by a year.
    QTest::newRow("half a year") << QDate(2012, 1, 1) << QDate(2012, 6, 30) << QDate(2012, 6, 30)
                                 << QDate(2012, 7, 1) << QDate(2013, 6, 30);
}

void TestNewPeriodModel::periods() {
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QDate, currentEnd);
    QFETCH(QDate, nextStart);
    QFETCH(QDate, nextEnd);
    model::Parameters p;
    p.periodStart = start;
    p.periodEnd = end;
    QCOMPARE(model::currentPeriod(p), (model::Period{start, currentEnd}));
    QCOMPARE(model::nextPeriod(p), (model::Period{nextStart, nextEnd}));

    model::Organisation o;
    o.parameters = p;
    const model::Organisation next = model::movedToNextPeriod(o, {});
    QCOMPARE(next.parameters.periodStart, nextStart);
    QCOMPARE(next.parameters.periodEnd, nextEnd);
}

void TestNewPeriodModel::proposedFromTheDeflators() {
    const model::PeriodMove move = model::proposedMove(fuller());
    QCOMPARE(move, (model::PeriodMove{1.055, 1.1, 1.2, 1.3, 0}));
    QCOMPARE(model::proposedMove(model::sampleOrganisation()), model::PeriodMove{});
}

// Each kind of price by its own index, in every work and the management line;
// the four deflators become 1, stationery keeps its price and its deflator.
void TestNewPeriodModel::pricesByTheirOwnIndex() {
    const model::Organisation next = model::movedToNextPeriod(fuller(), {1.1, 1.2, 1.3, 1.4, 0});
    for (const model::Building& b : next.buildings) {
        const model::CostLines& c = b.works[0].costs;
        QCOMPARE(c.materials[0].price, 0.03 * 1.1);
        QCOMPARE(c.materials[1].price, 200 * 1.1);
        QCOMPARE(c.fuel[0].price, 40 * 1.2);
        QCOMPARE(c.tools[0].price, 800 * 1.3);
        QCOMPARE(c.tools[1].price, 600 * 1.3);
        QCOMPARE(c.protection[0].price, 850 * 1.4);
        QCOMPARE(c.protection[3].price, 12 * 1.4);
        // Neither depreciation nor repair is bought at a price index.
        QCOMPARE(c.assets[0].cost, 9000.0);
        QCOMPARE(c.repair[0].cost, 1000.0);
    }
    QCOMPARE(next.management.costs.materials[0].price, 300 * 1.1);
    QCOMPARE(next.management.stationery[0].price, 20.0);
    QCOMPARE(next.management.expenses[0][0].sum, 120000.0);
    QCOMPARE(next.parameters.deflators, (model::Deflators{1, 1, 1, 1, 1.4}));
}

// Salaries, supplements and the base rate by the indexation; percentages and
// the minimum wage stay.
void TestNewPeriodModel::wagesByTheIndexation() {
    const model::Organisation next = model::movedToNextPeriod(fuller(), {1, 1, 1, 1, 10});
    const model::WageLine& cleaner = next.buildings[0].works[0].costs.wages[0];
    QCOMPARE(cleaner.salary, 10000 * 1.1);
    QCOMPARE(cleaner.supplements, (std::vector<double>{500 * 1.1, 250 * 1.1}));
    QCOMPARE(cleaner.bonus, 15.0);
    QCOMPARE(cleaner.northern, 50.0);
    QCOMPARE(next.management.costs.wages[0].salary, 30000 * 1.1);
    QCOMPARE(next.payScale.baseRate, 4000 * 1.1);
    QCOMPARE(next.payScale.gradeCoefficients, (std::vector<double>{1, 1.5}));
    QCOMPARE(next.parameters.minimumWage, 5205.0);

    const model::Organisation cut = model::movedToNextPeriod(fuller(), {1, 1, 1, 1, -5});
    QCOMPARE(cut.buildings[0].works[0].costs.wages[0].salary, 10000 * 0.95);
}

// Ids, names, volumes and the rest are kept; a building a year older where
// its age is known.
void TestNewPeriodModel::restKept() {
    const model::Organisation before = fuller();
    model::Organisation next = model::movedToNextPeriod(before, {1.1, 1.2, 1.3, 1.4, 10});
    QCOMPARE(next.buildings[0].characteristics.serviceYears, 4.0);
    QCOMPARE(next.buildings[1].characteristics.serviceYears, 0.0);
    // Put back what moved: the rest must be what it was.
    next.parameters = before.parameters;
    next.payScale = before.payScale;
    for (std::size_t b = 0; b < next.buildings.size(); ++b) {
        next.buildings[b].characteristics = before.buildings[b].characteristics;
        next.buildings[b].works[0].costs = before.buildings[b].works[0].costs;
    }
    next.management.costs = before.management.costs;
    QVERIFY(next == before);
}

// With indices of 1 and no indexation only the period and the ages move.
void TestNewPeriodModel::nothingMovedButThePeriod() {
    const model::Organisation& sample = model::sampleOrganisation();
    const model::Organisation next = model::movedToNextPeriod(sample, {});
    QVERIFY(next.buildings[0].works == sample.buildings[0].works);
    QVERIFY(next.management == sample.management);
    QCOMPARE(next.parameters.deflators, sample.parameters.deflators);
}

QTEST_GUILESS_MAIN(TestNewPeriodModel)
#include "test_newperiod.moc"
