// Two periods compared: the tariffs then and now of the works and of a
// building, worked by hand to the cent; the cost items that moved them; works
// and buildings of one period only; how names are matched; and what makes two
// files doubtful to compare.

#include "engine/comparison.h"
#include "engine/format.h"
#include "tests/support/Periods.h"

#include <QtTest>

namespace {

using model::CostItem;

// Keeps both organisations and both results alive for the comparison built from them. The members
// are initialised in declaration order: organisations, then results, then the comparison. Moving
// comparison above the others would read members that are not yet constructed.
struct Compared {
    model::Organisation thenOrg, nowOrg;
    engine::OrganisationResult thenResult, nowResult;
    engine::Comparison comparison;

    // Takes both organisations by value and moves them into the members that the later
    // initialisers read.
    Compared(model::Organisation then, model::Organisation now)
        : thenOrg(std::move(then)), nowOrg(std::move(now)), thenResult(engine::calculate(thenOrg)),
          nowResult(engine::calculate(nowOrg)),
          comparison(engine::compare({thenOrg, thenResult}, {nowOrg, nowResult})) {}
};

// Linear search for the first row whose name matches exactly. Returns nullptr when none does, so
// each caller checks the pointer before using it.
const engine::ComparedRow* rowNamed(const engine::ComparedBuilding& b, const QString& name) {
    for (const engine::ComparedRow& row : b.works)
        if (row.name == name)
            return &row;
    return nullptr;
}

// Each building gets the same city and house number and 1 000 m² of residential area. A yearly sum
// x therefore gives a tariff of x / 12 000, as used in buildingsOfOnePeriod.
model::Building building(const char* street, std::vector<model::Work> works) {
    model::Building b;
    b.city = QStringLiteral("Тюмень");
    b.street = QString::fromUtf8(street);
    b.number = QStringLiteral("1");
    b.characteristics.residentialArea = 1000;
    b.works = std::move(works);
    return b;
}

} // namespace

class TestComparison : public QObject {
    Q_OBJECT
private slots:
    void sampleAndItsNextPeriod_data();
    void sampleAndItsNextPeriod();
    void buildingTotal();
    void matching_data();
    void matching();
    void buildingsOfOnePeriod();
    void managementAsAServiceOfItsOwn();
    void doubts_data();
    void doubts();
    void laterPeriod();
    void signedAmounts_data();
    void signedAmounts();
};

// The cleaning work (the sample's), on 10 500 + 234 = 10 734 m², so a yearly
// amount x is x / 128 808 a m² a month. Headcount H = 500 × 730 × 0.02 × 1.12
// / 1986 = 4.116817724; then:
//   wages 12 × 10 000 × 1.15 × H = 568 120.85, social 30.2 % = 171 572.50,
//   materials 1000 × 0.03 + 1 × 200 = 230, tools 1 400 × H = 5 763.54,
//   protection 1 735.6 × H = 7 145.15; direct DC = 752 832.04;
//   total = DC × (1 + 0.18 VAT + 0.05 profit + 0.05 × 0.38 taxes on it)
//         = 1.249 × DC = 940 287.21, tariff 7.2999 = 7.30.
// Now wages and social × 1.10, the three prices × 1.05:
//   wages 624 932.93, social 188 729.75, materials 241.50, tools 6 051.72,
//   protection 7 502.41; DC 827 458.31; total 1 033 495.42, tariff 8.0235.
//   Change 0.7236 (0.72), 9.9127 % (9.91); wages + 0.4411, social + 0.1332,
//   VAT (non-operating) 0.18 × (827 458.31 − 752 832.04) / 128 808 = 0.1043.
// Each "other" work: total 1.249 × its sum: 12 000 gives 14 988.00, tariff
// 0.11636; 6 000 gives 0.05818; 2 400 gives 0.02327.
void TestComparison::sampleAndItsNextPeriod_data() {
    QTest::addColumn<QString>("work");
    QTest::addColumn<bool>("inThen");
    QTest::addColumn<bool>("inNow");
    QTest::addColumn<double>("then");
    QTest::addColumn<double>("now");
    // The per cent is a dash when the work exists in one period only.
    QTest::addColumn<QString>("percent");
    // Only the items whose change is visible are listed, each with its sign, separated by "; ".
    QTest::addColumn<QString>("movers");
    QTest::addColumn<QString>("note");

    QTest::newRow("cleaning, prices and wages raised")
        << "Мытье вестибюля, лестничных площадок и маршей, коридоров" << true << true
        << 7.2999131402677 << 8.0235344196787 << "9.91"
        << "Оплата труда +0.44; Отч. на соц. нужды +0.13; Внеэкспл. расх. +0.10"
        << "";
    QTest::newRow("refuse removal, unchanged")
        << "Вывоз мусора" << true << true << 0.1163592323458 << 0.1163592323458 << "0.00"
        << ""
        << "";
    // A work present only now has a then tariff of 0, and its items are all positive.
    QTest::newRow("snow clearing, only now")
        << "Уборка снега" << false << true << 0.0 << 0.0581796161729 << "—"
        << "Прочие прямые расх. +0.05; Внеэкспл. расх. +0.01"
        << "только в новом периоде";
    QTest::newRow("pest control, only then")
        << "Дератизация" << true << false << 0.0232718464692 << 0.0 << "—"
        << "Прочие прямые расх. -0.02"
        << "только в прошлом периоде";
}

void TestComparison::sampleAndItsNextPeriod() {
    QFETCH(QString, work);
    // Both periods are rebuilt and recalculated for each data row.
    const Compared c(periods::then(), periods::now());
    // Both periods hold the same single building, so they merge into one compared building.
    QCOMPARE(c.comparison.buildings.size(), size_t(1));
    const engine::ComparedRow* row = rowNamed(c.comparison.buildings.front(), work);
    QVERIFY2(row, qPrintable(work));
    QFETCH(bool, inThen);
    QFETCH(bool, inNow);
    QFETCH(QString, percent);
    QFETCH(QString, movers);
    QFETCH(QString, note);
    QCOMPARE(row->inThen, inThen);
    QCOMPARE(row->inNow, inNow);
    QFETCH(double, then);
    QFETCH(double, now);
    // Raw tariffs are checked to 1e-9, and a failure prints the value to 15 digits.
    QVERIFY2(std::fabs(row->tariffThen - then) < 1e-9,
             qPrintable(QString::number(row->tariffThen, 'g', 15)));
    QVERIFY2(std::fabs(row->tariffNow - now) < 1e-9,
             qPrintable(QString::number(row->tariffNow, 'g', 15)));
    QVERIFY(std::fabs(row->change() - (now - then)) < 1e-9);
    QCOMPARE(engine::percentText(*row), percent);
    QCOMPARE(engine::moversText(*row), movers);
    QCOMPARE(engine::presenceNote(*row), note);
    // The items make up the tariff on both sides.
    double sumThen = 0, sumNow = 0;
    // Direct must not appear among the items. The other items already add up to the tariff, so
    // Direct would count the direct costs twice.
    for (const engine::ItemChange& item : row->items) {
        QVERIFY(item.item != CostItem::Direct);
        sumThen += item.then;
        sumNow += item.now;
    }
    QVERIFY(std::fabs(sumThen - row->tariffThen) < 1e-9);
    QVERIFY(std::fabs(sumNow - row->tariffNow) < 1e-9);
}

// The building: then 940 287.21 + 14 988 + 2 997.60 = 958 272.81, 7.4395 a m²
// (7.44); now 1 033 495.42 + 14 988 + 7 494 = 1 055 977.42, 8.1981 (8.20);
// change 0.7585 (0.76), 10.1959 % (10.20). Its VAT grows by 0.1043 on the
// cleaning, 0.18 × 6 000 / 128 808 on the new work and falls by 0.18 × 2 400
// / 128 808 on the one dropped: 0.1093 (0.11).
void TestComparison::buildingTotal() {
    const Compared c(periods::then(), periods::now());
    const engine::ComparedBuilding& b = c.comparison.buildings.front();
    QCOMPARE(b.address, QStringLiteral("Тюмень, Ленина, 100"));
    QCOMPARE(b.works.size(), size_t(4)); // no management row: its line costs nothing
    QCOMPARE(b.works[2].name, QStringLiteral("Уборка снега")); // the order of the period now
    QCOMPARE(b.works[3].name, QStringLiteral("Дератизация"));  // then those of the period then
    // The unrounded tariffs are checked first, then the texts rounded to two places.
    QVERIFY(std::fabs(b.total.tariffThen - 7.43954421908268) < 1e-9);
    QVERIFY(std::fabs(b.total.tariffNow - 8.19807326819739) < 1e-9);
    QCOMPARE(format::plain(b.total.tariffThen), QStringLiteral("7.44"));
    QCOMPARE(format::plain(b.total.tariffNow), QStringLiteral("8.20"));
    QCOMPARE(format::plain(b.total.change()), QStringLiteral("0.76"));
    QCOMPARE(engine::percentText(b.total), QStringLiteral("10.20"));
    QCOMPARE(engine::moversText(b.total),
             QStringLiteral("Оплата труда +0.44; Отч. на соц. нужды +0.13; Внеэкспл. расх. +0.11"));
    QCOMPARE(c.comparison.organisation, QStringLiteral("ООО \"RU Didavoveravu\""));
    // The period text is its first and last day, joined by " - ".
    QCOMPARE(engine::periodText(c.comparison.then), QStringLiteral("01.06.2012 - 31.05.2013"));
    QCOMPARE(engine::periodText(c.comparison.now), QStringLiteral("01.06.2013 - 31.05.2014"));
}

void TestComparison::matching_data() {
    QTest::addColumn<QString>("thenName");
    QTest::addColumn<int>("thenKind");
    QTest::addColumn<QString>("nowName");
    QTest::addColumn<int>("nowKind");
    QTest::addColumn<bool>("matched");

    // Work kinds pass through the data table as int and are cast back in matching().
    const int periodic = int(model::WorkKind::Periodic), capital = int(model::WorkKind::Capital);
    QTest::newRow("the same") << "Ремонт кровли" << periodic << "Ремонт кровли" << periodic << true;
    // A double space, a trailing space and a different letter case still match.
    QTest::newRow("case and spaces")
        << "Ремонт  кровли " << periodic << "ремонт кровли" << periodic << true;
    QTest::newRow("ё and е") << "Очистка желобов от наледи" << periodic
                             << "Очистка жёлобов от наледи" << periodic << true;
    QTest::newRow("another kind") << "Ремонт кровли" << periodic << "Ремонт кровли" << capital
                                  << false;
    QTest::newRow("another name") << "Ремонт кровли" << periodic << "Ремонт фасада" << periodic
                                  << false;
}

void TestComparison::matching() {
    QFETCH(QString, thenName);
    QFETCH(int, thenKind);
    QFETCH(QString, nowName);
    QFETCH(int, nowKind);
    QFETCH(bool, matched);
    // The period now starts as a copy of the period then, so only the edited fields differ.
    model::Organisation then = model::sampleOrganisation(), now = then;
    model::Work& a = then.buildings.front().works.front();
    model::Work& b = now.buildings.front().works.front();
    a.name = thenName;
    a.kind = model::WorkKind(thenKind);
    b.name = nowName;
    b.kind = model::WorkKind(nowKind);
    // A street that differs only in case and spaces still names the same building.
    now.buildings.front().street = QStringLiteral("  ЛЕНИНА "); // the same building
    const Compared c(then, now);
    QCOMPARE(c.comparison.buildings.size(), size_t(1));
    const std::vector<engine::ComparedRow>& works = c.comparison.buildings.front().works;
    // Unmatched works give two rows: the period now's work comes first and the dropped one after
    // it. So the front row always carries nowName, and inThen is true only when the works matched.
    QCOMPARE(works.size(), matched ? size_t(1) : size_t(2));
    QCOMPARE(works.front().name, nowName);
    QCOMPARE(works.front().inThen, works.size() == 1);
}

void TestComparison::buildingsOfOnePeriod() {
    model::Organisation then = model::sampleOrganisation(), now = then;
    model::Work repair = periods::otherWork(7, "Ремонт подъезда", "Подъезды", 1200);
    then.buildings.push_back(building("Мира", {repair}));
    // Entering the same work twice in the period now gives two rows, not one merged row.
    now.buildings.push_back(building("Республики", {repair, repair}));
    const Compared c(then, now);
    // The sample building comes first, then the building added now, then the one dropped.
    QCOMPARE(c.comparison.buildings.size(), size_t(3));
    const engine::ComparedBuilding& added = c.comparison.buildings[1];
    const engine::ComparedBuilding& dropped = c.comparison.buildings[2];
    QCOMPARE(added.address, QStringLiteral("Тюмень, Республики, 1"));
    QVERIFY(!added.total.inThen && added.total.inNow);
    // A work entered twice is two rows; 1.249 × 1 200 / 1 000 / 12 = 0.1249 each.
    QCOMPARE(added.works.size(), size_t(2));
    QVERIFY(std::fabs(added.total.tariffNow - 0.2498) < 1e-12);
    QCOMPARE(dropped.address, QStringLiteral("Тюмень, Мира, 1"));
    QVERIFY(dropped.total.inThen && !dropped.total.inNow);
    QVERIFY(std::fabs(dropped.total.tariffThen - 0.1249) < 1e-12);
    // A building absent from the period now has no per cent.
    QVERIFY(!dropped.total.percent());
}

// Management as a service of its own: postage of 12 000 a year falls on the
// buildings by area (all of it on the one building), with VAT, profit and its
// taxes: 1.249 × 12 000 / 128 808 = 0.1164 a m² a month, new in the period now.
void TestComparison::managementAsAServiceOfItsOwn() {
    model::Organisation then = model::sampleOrganisation(), now = then;
    // Only the period now gets a management expense. The period then keeps the sample's empty
    // line.
    now.management.expenses[0] = {{1, QStringLiteral("почтовые расходы"), 12000, {}}};
    const Compared c(then, now);
    const engine::ComparedBuilding& b = c.comparison.buildings.front();
    const engine::ComparedRow* management = rowNamed(b, engine::managementRowName());
    QVERIFY(management);
    // The management row counts as present in both periods even though it costs nothing then.
    QVERIFY(management->inThen && management->inNow);
    QCOMPARE(management->tariffThen, 0.0);
    QVERIFY(std::fabs(management->tariffNow - 0.116359232345817) < 1e-12);
    QVERIFY(std::fabs(b.total.change() - 0.116359232345817) < 1e-12);

    // When management is spread over the works, its cost sits inside each work and no row of its
    // own appears.
    now.parameters.management = model::ManagementWay::SpreadOverWorks;
    then.parameters.management = model::ManagementWay::SpreadOverWorks;
    const Compared spread(then, now);
    QVERIFY(!rowNamed(spread.comparison.buildings.front(), engine::managementRowName()));
}

void TestComparison::doubts_data() {
    QTest::addColumn<QString>("inn");  // of the other file
    QTest::addColumn<QString>("name"); // of the other file
    QTest::addColumn<QDate>("start");  // of the other file's period
    QTest::addColumn<QStringList>("doubts");

    const QString sampleName = QStringLiteral("ООО \"RU Didavoveravu\"");
    // A later and an earlier period of the same organisation both raise no doubt.
    QTest::newRow("the next year")
        << "11111111111" << sampleName << QDate(2013, 6, 1) << QStringList{};
    QTest::newRow("a year before")
        << "11111111111" << sampleName << QDate(2011, 6, 1) << QStringList{};
    QTest::newRow("another INN") << "7202000000" << sampleName << QDate(2013, 6, 1)
                                 << QStringList{QStringLiteral(
                                        "Файлы принадлежат разным организациям: ИНН 7202000000 в "
                                        "прошлом периоде и 11111111111 в новом.")};
    QTest::newRow("no INN, another name")
        << ""
        << "ООО \"Север\"" << QDate(2013, 6, 1)
        << QStringList{QStringLiteral("Файлы принадлежат разным организациям: «ООО \"Север\"» в "
                                      "прошлом периоде и «ООО \"RU Didavoveravu\"» в новом.")};
    // The same INN with the name differing only in letter case raises no doubt.
    QTest::newRow("the same INN, the name spelt otherwise")
        << "11111111111"
        << "ООО \"RU DIDAVOVERAVU\"" << QDate(2013, 6, 1) << QStringList{};
    // Starting on 31.05.2013 overlaps the sample's last day. The other file's period is quoted
    // first.
    QTest::newRow("overlapping by a day")
        << "11111111111" << sampleName << QDate(2013, 5, 31)
        << QStringList{QStringLiteral("Периоды расчета пересекаются: 31.05.2013 - 30.05.2014 и "
                                      "01.06.2012 - 31.05.2013.")};
    // When both doubts apply, the organisation doubt comes before the period doubt.
    QTest::newRow("the same period, another organisation")
        << "7202000000" << sampleName << QDate(2012, 6, 1)
        << QStringList{QStringLiteral("Файлы принадлежат разным организациям: ИНН 7202000000 в "
                                      "прошлом периоде и 11111111111 в новом."),
                       QStringLiteral("Периоды расчета пересекаются: 01.06.2012 - 31.05.2013 и "
                                      "01.06.2012 - 31.05.2013.")};
}

void TestComparison::doubts() {
    QFETCH(QString, inn);
    QFETCH(QString, name);
    QFETCH(QDate, start);
    QFETCH(QStringList, doubts);
    model::Organisation other = model::sampleOrganisation();
    other.particulars.inn = inn;
    other.particulars.name = name;
    other.parameters.periodStart = start;
    // The edited organisation is passed as the period then and the unchanged sample as the period
    // now.
    QCOMPARE(engine::comparisonDoubts(other, model::sampleOrganisation()), doubts);
}

void TestComparison::laterPeriod() {
    model::Parameters a, b;
    a.periodStart = QDate(2013, 6, 1);
    b.periodStart = QDate(2012, 6, 1);
    // The comparison is strict: a period does not start later than itself.
    QVERIFY(engine::startsLater(a, b));
    QVERIFY(!engine::startsLater(b, a));
    QVERIFY(!engine::startsLater(a, a));
    QVERIFY(!engine::startsLater(model::Parameters{}, b)); // no start: never later
}

void TestComparison::signedAmounts_data() {
    QTest::addColumn<double>("change");
    QTest::addColumn<QString>("text");
    QTest::newRow("rise") << 0.4410602 << "+0.44";
    QTest::newRow("fall") << -0.018632 << "-0.02";
    QTest::newRow("none") << 0.0 << "0.00";
    // A change that rounds to zero shows 0.00 without a sign, whichever way it went.
    QTest::newRow("a rise too small to show") << 0.004 << "0.00";
    QTest::newRow("a fall too small to show") << -0.004 << "0.00";
    // Half a kopeck rounds away from zero, to +0.01.
    QTest::newRow("half a kopeck up") << 0.005 << "+0.01";
    // A change that cannot be computed shows a dash, not a signed number.
    QTest::newRow("not computable") << std::numeric_limits<double>::infinity() << "—";
}

void TestComparison::signedAmounts() {
    QFETCH(double, change);
    QFETCH(QString, text);
    QCOMPARE(engine::signedAmount(change), text);
}

QTEST_GUILESS_MAIN(TestComparison)
#include "test_comparison.moc"
