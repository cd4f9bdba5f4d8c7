// The data check: one organisation holding one fault of each kind, the list
// it gives, and the sample, which holds none.

#include "engine/check.h"
#include "engine/format.h"
#include "model/sample.h"

#include <QtTest>

namespace {

// Sets only the id, position, salary and yearly working-time norm; every other field keeps the
// default of model::WageLine. The yearHours argument lets one work carry a norm of 0 and another
// of 3000, giving two different findings.
model::WageLine wageLine(int id, const char* position, double salary, double yearHours) {
    model::WageLine l;
    l.id = id;
    l.position = QString::fromUtf8(position);
    l.salary = salary;
    l.yearHours = yearHours;
    return l;
}

// Every fault work repeats once a day all year (365 days, periodicity "1"), so one field at a time
// can be spoilt. The id starts at 0 and is set again once all works are appended.
model::Work work(const char* name, model::WorkKind kind, double volume, double norm) {
    model::Work w;
    w.id = 0;
    w.name = QString::fromUtf8(name);
    w.kind = kind;
    w.volume = volume;
    w.norm = norm;
    w.days = 365;
    w.periodNorm = QStringLiteral("1");
    return w;
}

// The sample with a minimum wage of 20 000 (its cleaner earns 11 500), and
// a work or a building for every other fault.
model::Organisation faulty() {
    using model::WorkKind;
    model::Organisation org = model::sampleOrganisation();
    // The sample cleaner's monthly pay of 11 500 now falls below this minimum, which gives the
    // first finding on the building.
    org.parameters.minimumWage = 20000;
    // The expected deflator finding quotes a usual range of 0.5 to 2, so 2.5 falls outside it.
    org.parameters.deflators.materials = 2.5;
    // Its seventh field, the position id, is 0 and matches no management wage line, so the check
    // reports the sum as 0 on a management row.
    org.management.stationery = {
        {1, QStringLiteral("бумага"), {}, 10, QStringLiteral("1"), 250, 0, {}}};

    // The sample's cleaning work stays at index 0. Each fault work is appended after it, in the
    // order of the expected findings.
    std::vector<model::Work>& works = org.buildings[0].works;
    works.push_back(work("без объема", WorkKind::Periodic, 0, 0.1));

    // A norm of 0 on a work that has a wage line, so labour and wages both come out 0.
    model::Work noNorm = work("без нормы", WorkKind::Periodic, 100, 0);
    noNorm.costs.wages = {wageLine(1, "Дворник", 30000, 1986)};
    works.push_back(noNorm);

    model::Work noPeriod = work("без периодичности", WorkKind::Periodic, 100, 0.1);
    // An empty periodicity means the work repeats no times in a year.
    noPeriod.periodNorm.clear();
    works.push_back(noPeriod);

    // 10 000 000 x (1 + 18 % VAT + 5 % profit x (1 + 18 % + 20 %)) = 12 490 000;
    // / 10 734 m² / 12 = 96.966... roubles per m² a month.
    model::Work costly = work("дорогая", WorkKind::Minor, 1, 0);
    // The single other-cost line is the whole of this work's direct costs, and the norm of 0 adds
    // no wages to it.
    costly.costs.other = {{1, QStringLiteral("подряд"), 10000000, {}}};
    works.push_back(costly);

    // 100 h / 1 986 = 0.0503524672708963 of a worker at 30 000: 18 126.89 a
    // year; materials 300 x 100 x 10 x the deflator 2.5 = 750 000, more than
    // ten times that.
    model::Work materials = work("материалоемкая", WorkKind::Minor, 100, 1);
    materials.costs.wages = {wageLine(1, "Маляр", 30000, 1986)};
    materials.costs.materials = {{1, QStringLiteral("краска"), QStringLiteral("кг"), 300, 10, {}}};
    works.push_back(materials);

    model::Work hours = work("годовая норма", WorkKind::Minor, 10, 1);
    // The position ids are 1 and 2. A norm of 0 and a norm of 3000 hours each give their own
    // finding.
    hours.costs.wages = {wageLine(1, "Сторож", 30000, 0), wageLine(2, "Вахтер", 30000, 3000)};
    // Position id 99 matches neither wage line, so this protection line also reports its sum as 0.
    hours.costs.protection = {
        {1, QStringLiteral("халат"), {}, 1, QStringLiteral("1"), 850, 99, {}}};
    works.push_back(hours);

    // 1e308 m² x 10 kg = an overflow.
    model::Work huge = work("переполнение", WorkKind::Minor, 1e308, 0);
    huge.costs.materials = {{1, QStringLiteral("песок"), QStringLiteral("кг"), 10, 10, {}}};
    works.push_back(huge);
    // Starts at index 1 so the sample work keeps its own id. The appended works get ids 2 to 8.
    for (size_t i = 1; i < works.size(); ++i)
        works[i].id = int(i) + 1;

    // A second building with an address but no area. It is pushed last, so its area finding closes
    // the list.
    model::Building empty;
    empty.id = 2;
    empty.city = QStringLiteral("Тюмень");
    empty.street = QStringLiteral("Мира");
    empty.number = QStringLiteral("1");
    org.buildings.push_back(empty);
    return org;
}

// Joins each finding into "place|building|work|line|text" so the whole list compares as strings.
// In the expected rows, place 0 is the organisation, 1 a building, 2 a work or one of its lines,
// and 3 a management line.
QStringList rows(const std::vector<engine::Finding>& findings) {
    QStringList list;
    for (const engine::Finding& f : findings)
        list << QStringList{QString::number(int(f.place)), f.building, f.work, f.line, f.text}.join(
            QLatin1Char('|'));
    return list;
}

} // namespace

// Three cases: every finding of the fault organisation in order, no findings for the sample, and
// dashes where the overflowing work cannot be computed.
class TestCheck : public QObject {
    Q_OBJECT
private slots:
    void oneFaultOfEachKind();
    void sampleHoldsNone();
    void overflowShowsAsDash();
};

void TestCheck::oneFaultOfEachKind() {
    const model::Organisation org = faulty();
    // Prefix of every work finding on the first building: place 2, its address, then the work
    // name.
    const QString building = QStringLiteral("2|Тюмень, Ленина, 100|");
    // The cleaning work's name is read from the sample rather than written out.
    const QString cleaning = org.buildings[0].works[0].name;
    const QStringList expected = {
        "0||||Индекс-дефлятор «материалы» равен 2.5: обычно он от 0.5 до 2.",
        "3|||бумага|Канцелярские товары: должность не выбрана или ее строки оплаты труда нет, "
        "поэтому сумма равна 0.",
        building + cleaning +
            "|Уборщица|Месячная оплата при полной занятости (11 500.00р.) меньше МРОТ "
            "(20 000.00р.).",
        building + "без объема||Не указан объем работы.",
        building + "без нормы||Не указана норма времени: трудозатраты и оплата труда равны 0.",
        building + "без периодичности||Не указана периодичность: работа не повторяется ни разу "
                   "в год.",
        building + "дорогая||Тариф 96.97 руб. за м² в месяц больше 50 руб.",
        building + "материалоемкая||Материалы (750 000.00р.) дороже оплаты труда (18 126.89р.) "
                   "больше чем в 10 раз.",
        building + "годовая норма|Сторож|Не указана годовая норма рабочего времени: численность и "
                   "оплата труда не рассчитываются.",
        building + "годовая норма|Вахтер|Годовая норма рабочего времени 3000 ч: обычно она от "
                   "1000 до 2500 ч.",
        building + "годовая норма|халат|Охрана труда: должность не выбрана или ее строки оплаты "
                   "труда нет, поэтому сумма равна 0.",
        building + "переполнение||Не удается рассчитать «Прибыль отч.», «Прибыль ост.», "
                   "«Внеэкспл. расх.», «Материалы», «Сумма прямых расходов»: числа выходят за "
                   "допустимые пределы. Проверьте объем, нормы и цены.",
        "1|Тюмень, Мира, 1|||Не указана площадь дома: тарифы на 1 м² не рассчитываются.",
    };
    // The findings write thousands with no-break spaces (11 500.00р.). Replacing them with plain
    // spaces lets the expected texts be typed as they read.
    QStringList got = rows(engine::checkData(org, engine::calculate(org)));
    for (QString& row : got)
        row.replace(QChar(0x00A0), QLatin1Char(' '));
    QCOMPARE(got, expected);
}

void TestCheck::sampleHoldsNone() {
    // The unchanged sample raises no finding at all, so every limit the check applies holds for
    // it.
    const model::Organisation& org = model::sampleOrganisation();
    QCOMPARE(rows(engine::checkData(org, engine::calculate(org))), QStringList());
}

// The overflowing work shows a dash for what cannot be computed, and so do
// its building's total and tariff; the other works keep their figures.
void TestCheck::overflowShowsAsDash() {
    const model::Organisation org = faulty();
    const engine::OrganisationResult r = engine::calculate(org);
    // The overflowing work is the last one appended to the first building.
    const size_t huge = org.buildings[0].works.size() - 1;
    const engine::Items& items = r.buildings[0].works[huge].items;
    QCOMPARE(format::plain(items[model::CostItem::Materials]), QStringLiteral("—"));
    QCOMPARE(format::plain(items.total), QStringLiteral("—"));
    QCOMPARE(format::plain(items.tariff), QStringLiteral("—"));
    // Wages stay 0.00 next to the failed items: an overflow does not spread to items that do not
    // depend on it.
    QCOMPARE(format::plain(items[model::CostItem::Wages]), QStringLiteral("0.00"));
    // The building's tariff sums the failed work, so it also becomes a dash.
    QCOMPARE(format::plain(r.buildings[0].total.tariff), QStringLiteral("—"));
    // The cleaning work on the same building keeps the sample's 7.30.
    QCOMPARE(format::plain(r.buildings[0].works[0].items.tariff), QStringLiteral("7.30"));
}

QTEST_GUILESS_MAIN(TestCheck)
#include "test_check.moc"
