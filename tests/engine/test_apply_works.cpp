// Works of one building copied to others (model::applyWorks): the volumes a
// building's figures give, the figures the engine then calculates for the
// copies, each worked by hand below, and what becomes of a work of the same
// name already there.

#include "engine/engine.h"
#include "engine/format.h"
#include "model/applyworks.h"
#include "tests/support/CleaningWorks.h"

#include <QtTest>

namespace {

model::Building building(int id, const char* city, const char* street, const char* number,
                         double residential, double nonResidential) {
    model::Building b = ::building(city, street, number, residential, nonResidential);
    b.id = id;
    return b;
}

model::Work lamps() {
    model::Work w;
    w.id = 13;
    w.kind = model::WorkKind::Minor;
    w.group = QStringLiteral("Электрика");
    w.name = QStringLiteral("Замена ламп");
    w.volume = 40;
    return w;
}

// No taxes or contributions, 10 % planned profit: a work's total is its
// direct costs × 1.1. The source building (1) and three others.
model::Organisation organisation() {
    model::Organisation o;
    o.parameters.plannedProfitability = QStringLiteral("10");
    model::Building source = building(1, "Тюмень", "Ленина", "1", 3000, 0);
    source.works = {sweeping(), washing(), lamps()};
    o.buildings = {source, building(2, "Тюмень", "Мира", "5", 1000, 200),
                   building(3, "Тюмень", "Мира", "7", 2500, 0),
                   building(4, "Ишим", "Ленина", "1", 640, 160)};
    return o;
}

const model::Building& byId(const model::Organisation& o, int id) {
    for (const model::Building& b : o.buildings)
        if (b.id == id)
            return b;
    return o.buildings.front();
}

// The group's works to buildings 2, 3 and 4, each volume the residential
// area × 0.8, as the dialog works them out.
std::vector<model::WorkTarget> byResidentialArea(const model::Organisation& o) {
    std::vector<model::WorkTarget> targets;
    for (int id : {2, 3, 4}) {
        const double volume = model::measureOf(byId(o, id), model::Measure::ResidentialArea) * 0.8;
        targets.push_back({id, {volume, volume}});
    }
    return targets;
}

} // namespace

class TestApplyWorks : public QObject {
    Q_OBJECT
private slots:
    void measures_data();
    void measures();
    void groupToThreeBuildingsByArea_data();
    void groupToThreeBuildingsByArea();
    void copiesKeepTheirLinesAndLeaveTheSourceAlone();
    void sameName_data();
    void sameName();
    void replacedWorkKeepsItsPlace();
};

void TestApplyWorks::measures_data() {
    QTest::addColumn<int>("measure");
    QTest::addColumn<double>("value");
    QTest::newRow("residential") << int(model::Measure::ResidentialArea) << 1000.0;
    QTest::newRow("non-residential") << int(model::Measure::NonResidentialArea) << 200.0;
    QTest::newRow("total area") << int(model::Measure::TotalArea) << 1200.0;
    QTest::newRow("flats") << int(model::Measure::Flats) << 24.0;
    QTest::newRow("residents") << int(model::Measure::Residents) << 61.0;
    QTest::newRow("floors") << int(model::Measure::Floors) << 5.0;
    QTest::newRow("entrances") << int(model::Measure::Entrances) << 2.0;
    QTest::newRow("lifts") << int(model::Measure::Lifts) << 1.0;
}

void TestApplyWorks::measures() {
    QFETCH(int, measure);
    QFETCH(double, value);
    model::Building b = building(2, "Тюмень", "Мира", "5", 1000, 200);
    b.characteristics.flats = 24;
    b.characteristics.residents = 61;
    b.characteristics.floors = 5;
    b.characteristics.entrances = 2;
    b.characteristics.lifts = 1;
    QCOMPARE(model::measureOf(b, model::Measure(measure)), value);
    QCOMPARE(int(std::size(model::measureNames)), model::measureCount);
}

// Worked by hand, per building (volume v = residential area × 0.8, area A =
// residential + non-residential):
//   sweeping: hours 104 × 0.01 × v; headcount = hours / 2000; wages a year
//   12 × 10 000 × headcount; sand 0.5 v × 4; brooms 2 × 150 × headcount;
//   total 1.1 × (wages + sand + brooms); tariff total / A / 12.
//   washing: detergent 0.01 v × 300 = 3 v; total 3.3 v.
// Building 2: v 800, A 1200: hours 832, headcount 0.416, wages 49 920,
//   sand 1 600, brooms 124.80, total 56 809.28, tariff 3.9450889 -> 3.95;
//   washing 2 640.00, tariff 0.1833 -> 0.18; group 59 449.28, 4.1284 -> 4.13.
// Building 3: v 2000, A 2500: hours 2 080, headcount 1.04, wages 124 800,
//   sand 4 000, brooms 312, total 142 023.20, tariff 4.7341 -> 4.73;
//   washing 6 600.00, 0.22; group 148 623.20, 4.9541 -> 4.95.
// Building 4: v 512, A 800: hours 532.48, headcount 0.26624, wages 31 948.80,
//   sand 1 024, brooms 79.872, total 36 357.9392 -> 36 357.94, tariff
//   3.7873 -> 3.79; washing 1 689.60, 0.176 -> 0.18; group 38 047.54, 3.9633 -> 3.96.
void TestApplyWorks::groupToThreeBuildingsByArea_data() {
    QTest::addColumn<int>("building");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("wages");
    QTest::addColumn<QString>("materials");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("tariff");
    QTest::addColumn<QString>("washingTotal");
    QTest::addColumn<QString>("washingTariff");
    QTest::addColumn<QString>("groupTotal");
    QTest::addColumn<QString>("groupTariff");
    // The figures of one building, in the columns' order.
    auto row = [](const char* name, int building, std::initializer_list<const char*> figures) {
        QTestData& data = QTest::newRow(name) << building;
        for (const char* figure : figures)
            data << QString::fromLatin1(figure);
    };
    row("Мира, 5", 2,
        {"800.00", "832.00", "49920.00", "1600.00", "56809.28", "3.95", "2640.00", "0.18",
         "59449.28", "4.13"});
    row("Мира, 7", 3,
        {"2000.00", "2080.00", "124800.00", "4000.00", "142023.20", "4.73", "6600.00", "0.22",
         "148623.20", "4.95"});
    row("Ишим", 4,
        {"512.00", "532.48", "31948.80", "1024.00", "36357.94", "3.79", "1689.60", "0.18",
         "38047.54", "3.96"});
}

void TestApplyWorks::groupToThreeBuildingsByArea() {
    QFETCH(int, building);
    model::Organisation o = organisation();
    const std::vector<model::Work> group{sweeping(), washing()};
    const model::AppliedWorks applied =
        model::applyWorks(o, group, byResidentialArea(o), model::SameName::Keep);
    QCOMPARE(applied.added, 6);
    QCOMPARE(applied.buildings, 3);
    QCOMPARE(applied.replaced + applied.kept, 0);

    const auto at = size_t(std::find_if(o.buildings.begin(), o.buildings.end(),
                                        [&](const auto& b) { return b.id == building; }) -
                           o.buildings.begin());
    const model::Building& b = o.buildings[at];
    QCOMPARE(b.works.size(), size_t(2));
    const engine::OrganisationResult result = engine::calculate(o);
    const engine::BuildingResult& figures = result.buildings[at];
    const engine::LineResults sweep = engine::workLines(o, result, at, 0);
    using model::CostItem;
    QTEST(format::plain(b.works[0].volume), "volume");
    QTEST(format::plain(b.works[1].volume), "volume");
    QTEST(format::plain(figures.works[0].hours), "hours");
    QTEST(format::plain(sweep.wageTotal.year), "wages");
    QTEST(format::plain(figures.works[0].items[CostItem::Materials]), "materials");
    QTEST(format::plain(figures.works[0].items.total), "total");
    QTEST(format::plain(figures.works[0].items.tariff), "tariff");
    QTEST(format::plain(figures.works[1].items.total), "washingTotal");
    QTEST(format::plain(figures.works[1].items.tariff), "washingTariff");
    const engine::Items groupFigures =
        figures.group(b, model::WorkKind::Periodic, QStringLiteral("Уборка территории"));
    QTEST(format::plain(groupFigures.total), "groupTotal");
    QTEST(format::plain(groupFigures.tariff), "groupTariff");
}

// A copy is new (id 0) with the source's cost lines, ids and all, so that a
// tool line still names its keeper; the source building and the works not
// chosen stay as they were.
void TestApplyWorks::copiesKeepTheirLinesAndLeaveTheSourceAlone() {
    model::Organisation o = organisation();
    const model::Building source = o.buildings.front();
    model::applyWorks(o, {sweeping()}, {{4, {512}}, {99, {1}}}, model::SameName::Replace);
    QCOMPARE(o.buildings.front(), source);
    QVERIFY(byId(o, 2).works.empty());
    QVERIFY(byId(o, 3).works.empty());
    const model::Work& copy = byId(o, 4).works.front();
    QCOMPARE(copy.id, 0);
    QCOMPARE(copy.volume, 512.0);
    QCOMPARE(copy.costs, sweeping().costs);
    QCOMPARE(copy.costs.tools.front().positionId, copy.costs.wages.front().id);
    model::Work expected = sweeping();
    expected.id = 0;
    expected.volume = 512;
    QCOMPARE(copy, expected);
}

// Building 2 already holds a work of the sweeping's name (written another
// way), one of the washing's name but of another kind, and one of its own.
void TestApplyWorks::sameName_data() {
    QTest::addColumn<int>("sameName");
    QTest::addColumn<QStringList>("works");
    QTest::addColumn<QStringList>("volumes");
    QTest::addColumn<int>("added");
    QTest::addColumn<int>("replaced");
    QTest::addColumn<int>("kept");
    QTest::newRow("replace") << int(model::SameName::Replace)
                             << QStringList{"0 Подметание двора", "21 Мытье окон", "22 Покос травы",
                                            "0 Мытье окон"}
                             << QStringList{"70", "5", "300", "70"} << 2 << 1 << 0;
    QTest::newRow("keep") << int(model::SameName::Keep)
                          << QStringList{"20 ПОДМЕТАНИЕ двора", "21 Мытье окон", "22 Покос травы",
                                         "0 Мытье окон"}
                          << QStringList{"10", "5", "300", "70"} << 1 << 0 << 1;
}

void TestApplyWorks::sameName() {
    QFETCH(int, sameName);
    model::Organisation o = organisation();
    model::Building& mira = o.buildings[1];
    model::Work old = sweeping();
    old.id = 20;
    old.name = QStringLiteral("  ПОДМЕТАНИЕ  двора");
    old.volume = 10;
    model::Work otherKind = washing();
    otherKind.id = 21;
    otherKind.kind = model::WorkKind::Current;
    otherKind.volume = 5;
    model::Work own = washing();
    own.id = 22;
    own.name = QStringLiteral("Покос травы");
    own.volume = 300;
    mira.works = {old, otherKind, own};

    const model::AppliedWorks applied =
        model::applyWorks(o, {sweeping(), washing()}, {{2, {70, 70}}}, model::SameName(sameName));
    QStringList works, volumes;
    for (const model::Work& w : o.buildings[1].works) {
        works << QStringLiteral("%1 %2").arg(w.id).arg(w.name.simplified());
        volumes << format::number(w.volume);
    }
    QTEST(works, "works");
    QTEST(volumes, "volumes");
    QTEST(applied.added, "added");
    QTEST(applied.replaced, "replaced");
    QTEST(applied.kept, "kept");
    QCOMPARE(applied.removed, applied.replaced ? std::vector<int>{20} : std::vector<int>{});
}

// Two works of the copy's name in one building: both go, the copy stands
// where the first was.
void TestApplyWorks::replacedWorkKeepsItsPlace() {
    model::Organisation o = organisation();
    model::Work first = washing(), twin = washing(), other = lamps();
    first.id = 30;
    twin.id = 31;
    twin.name = QStringLiteral("мытье окон");
    other.id = 32;
    o.buildings[2].works = {other, first, twin};
    const model::AppliedWorks applied =
        model::applyWorks(o, {washing()}, {{3, {2000}}}, model::SameName::Replace);
    QCOMPARE(applied.removed, (std::vector<int>{30, 31}));
    QCOMPARE(applied.replaced, 2);
    QCOMPARE(applied.added, 1);
    const std::vector<model::Work>& works = o.buildings[2].works;
    QCOMPARE(works.size(), size_t(2));
    QCOMPARE(works[0].id, 32);
    QCOMPARE(works[1].id, 0);
    QCOMPARE(works[1].volume, 2000.0);
}

QTEST_GUILESS_MAIN(TestApplyWorks)
#include "test_apply_works.moc"
