// The calculation against worked examples: the sample's figures, the guards
// against division by zero, the text forms, and hand-checked cases the
// sample does not show. Every expected text was worked out by hand (exact
// fractions, then rounded half away from zero), never taken from the engine.

#include "engine/engine.h"
#include "engine/format.h"
#include "model/number.h"
#include "model/sample.h"
#include "model/workingtime.h"

#include <QMap>
#include <QtTest>

#include <cmath>
#include <functional>

using engine::Items;
using model::CostItem;

namespace {

const QString nbsp = QString(QChar(0x00A0));

// "1 234.56р." written with a plain space in the tables below.
QString moneyText(const char* text) {
    return QString::fromUtf8(text).replace(QLatin1Char(' '), nbsp);
}

using Edit = std::function<void(model::Organisation&)>;

model::Organisation sampleWith(const Edit& edit) {
    model::Organisation org = model::sampleOrganisation();
    edit(org);
    return org;
}

model::Work& sampleWork(model::Organisation& org) {
    return org.buildings[0].works[0];
}

engine::LineResults firstWork(const model::Organisation& org, const engine::OrganisationResult& r) {
    return engine::workLines(org, r, 0, 0);
}

// No figure of the results is NaN or infinite.
bool finite(const Items& i) {
    for (double a : i.amounts)
        if (!std::isfinite(a))
            return false;
    return std::isfinite(i.total) && std::isfinite(i.tariff);
}

bool finite(const engine::LineTotals& l) {
    const engine::WageResult& w = l.wageTotal;
    for (double v : {w.labour, w.headcount, w.wage, w.month, w.year, w.socialYear, w.socialMonth,
                     l.nonOperating.total, l.deducted.total})
        if (!std::isfinite(v))
            return false;
    return finite(l.items);
}

bool finite(const engine::LineResults& l) {
    for (const engine::WageResult& w : l.wages)
        for (double v :
             {w.labour, w.headcount, w.rate, w.wage, w.month, w.year, w.socialYear, w.socialMonth})
            if (!std::isfinite(v))
                return false;
    for (const auto& list : {l.tools, l.protection, l.stationery})
        for (const engine::ProvisionResult& p : list)
            if (!std::isfinite(p.perYear) || !std::isfinite(p.sum))
                return false;
    for (const engine::AssetResult& a : l.assets)
        if (!std::isfinite(a.normPercent) || !std::isfinite(a.sum))
            return false;
    return finite(static_cast<const engine::LineTotals&>(l));
}

bool allFinite(const model::Organisation& org, const engine::OrganisationResult& r) {
    if (!finite(r.management) || !finite(r.total))
        return false;
    for (size_t b = 0; b < r.buildings.size(); ++b) {
        if (!finite(r.buildings[b].total))
            return false;
        for (size_t w = 0; w < r.buildings[b].works.size(); ++w) {
            const engine::WorkResult& work = r.buildings[b].works[w];
            if (!std::isfinite(work.hours) || !std::isfinite(work.repetitions) ||
                !finite(work.items) || !finite(engine::workLines(org, r, b, w)))
                return false;
        }
    }
    return true;
}

// Two works with other direct costs of 1 000 and 3 000 on a building of
// 100 m², management expenses of 400; VAT 18 %, profit tax 20 %, planned
// profitability 10 %.
model::Organisation twoWorksAndManagement() {
    model::Organisation org;
    org.taxes.vat = 18;
    org.taxes.profitTax = 20;
    org.parameters.plannedProfitability = QStringLiteral("10");
    model::Building b;
    b.characteristics.residentialArea = 100;
    for (double sum : {1000.0, 3000.0}) {
        model::Work w;
        w.kind = model::WorkKind::Minor;
        w.costs.other = {{1, QStringLiteral("расход"), sum, {}}};
        b.works.push_back(w);
    }
    org.buildings = {b};
    org.management.expenses[0] = {{1, QStringLiteral("связь"), 400, {}}};
    return org;
}

// The sample's figures by name, as the windows show them.
QMap<QString, QString> sampleFigures() {
    const model::Organisation& org = model::sampleOrganisation();
    const engine::OrganisationResult r = engine::calculate(org);
    const engine::WorkResult& work = r.buildings[0].works[0];
    const engine::LineResults l = engine::workLines(org, r, 0, 0);
    const engine::WageResult& w = l.wages[0];
    const Items group = r.buildings[0].group(org.buildings[0], org.buildings[0].works[0].group);
    QMap<QString, QString> f;
    f[QStringLiteral("S1 repetitions")] = format::number(work.repetitions);
    f[QStringLiteral("S2 labour hours")] = format::number(work.hours);
    f[QStringLiteral("W1 labour input")] = format::plain(w.labour);
    f[QStringLiteral("W2 headcount")] = format::number(w.headcount);
    f[QStringLiteral("W2 headcount, 3 places")] = format::fixed(w.headcount, 3);
    f[QStringLiteral("W3 rate")] = format::money(w.rate);
    f[QStringLiteral("W4 wage")] = format::money(w.wage);
    f[QStringLiteral("W5 wage a month")] = format::money(w.month);
    f[QStringLiteral("W6 wage a year")] = format::money(w.year);
    f[QStringLiteral("W8 social a year")] = format::money(w.socialYear);
    f[QStringLiteral("W9 social a month")] = format::money(w.socialMonth);
    f[QStringLiteral("wage total a month")] = format::money(l.wageTotal.month);
    f[QStringLiteral("M1 water quantity")] = format::number(l.materials[0].quantity);
    f[QStringLiteral("M1 detergent quantity")] = format::number(l.materials[1].quantity);
    f[QStringLiteral("M2 water")] = format::money(l.materials[0].sum);
    f[QStringLiteral("M2 detergent")] = format::money(l.materials[1].sum);
    f[QStringLiteral("I1 mop")] = format::money(l.tools[0].sum);
    f[QStringLiteral("I1 bucket")] = format::money(l.tools[1].sum);
    f[QStringLiteral("I1 per year")] = format::number(l.tools[0].perYear);
    f[QStringLiteral("I2 gown")] = format::money(l.protection[0].sum);
    f[QStringLiteral("I2 cotton gloves")] = format::money(l.protection[1].sum);
    f[QStringLiteral("I2 rubber gloves")] = format::money(l.protection[2].sum);
    f[QStringLiteral("I2 soap")] = format::money(l.protection[3].sum);
    f[QStringLiteral("I2 soap per year")] = format::number(l.protection[3].perYear);
    f[QStringLiteral("I2 position")] = l.protection[3].position;
    f[QStringLiteral("V1 VAT")] = format::money(l.nonOperating.vat);
    f[QStringLiteral("V2 transport")] = format::money(l.nonOperating.transport);
    f[QStringLiteral("V3 property")] = format::money(l.nonOperating.property);
    f[QStringLiteral("V4 motor insurance")] = format::money(l.nonOperating.motorInsurance);
    f[QStringLiteral("D1 VAT out of profit")] = format::money(l.deducted.vat);
    f[QStringLiteral("D2 profit tax")] = format::money(l.deducted.profitTax);
    const std::pair<const char*, const Items*> rows[] = {
        {"work", &l.items}, {"group", &group}, {"building", &r.buildings[0].total}};
    for (const auto& [row, items] : rows) {
        const QString p = QString::fromLatin1(row) + QLatin1Char(' ');
        f[p + QStringLiteral("T2 tariff")] = format::plain(items->tariff);
        f[p + QStringLiteral("T3 total")] = format::plain(items->total);
        for (const model::CostItemDef& item : model::costItems())
            f[p + QString::fromUtf8(item.heading)] = format::plain((*items)[item.item]);
    }
    f[QStringLiteral("P profit")] =
        format::plain(r.total[CostItem::DeductedProfit] + r.total[CostItem::RetainedProfit]);
    f[QStringLiteral("P deducted")] = format::plain(r.deducted.total);
    f[QStringLiteral("P retained")] = format::plain(r.total[CostItem::RetainedProfit]);
    f[QStringLiteral("P planned level")] = format::plain(r.plannedProfitability);
    f[QStringLiteral("U management total")] = format::plain(r.management.items.total);
    f[QStringLiteral("U management headcount")] =
        format::fixed(r.management.wageTotal.headcount, 3);
    return f;
}

} // namespace

class TestEngine : public QObject {
    Q_OBJECT
private slots:
    void sample_data();
    void sample();
    void guards_data();
    void guards();
    void textNumbers_data();
    void textNumbers();
    void workingTimeNorms_data();
    void workingTimeNorms();
    void formats_data();
    void formats();
    void halfKopecks_data();
    void halfKopecks();
    void handChecked_data();
    void handChecked();
    void managementSpreadOverTwoWorks();
    void managementPartOfEachBuilding();
    void managementVehicle_data();
    void managementVehicle();
    void serviceAreaNorms();
};

void TestEngine::sample_data() {
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QString>("expected");
    auto row = [](const char* figure, const char* expected) {
        QTest::newRow(figure) << QString::fromUtf8(figure) << moneyText(expected);
    };
    // The chain, per work: 365 days x 2 = 730; 500 m² x 730 x 0.02 h = 7300 h;
    // x 1.12 = 8176 h; / 1986 h = 4.1168177240684793... workers.
    row("S1 repetitions", "730");
    row("S2 labour hours", "7300");
    row("W1 labour input", "8176.00");
    row("W2 headcount", "4.11681772406848");
    row("W2 headcount, 3 places", "4.117");
    // 10 000 x 1.15 = 11 500 a month; x 4.11681772... = 47 343.4038...;
    // x 12 = 568 120.8459... (not 12 x 47 343.40).
    row("W3 rate", "10 000.00р.");
    row("W4 wage", "11 500.00р.");
    row("W5 wage a month", "47 343.40р.");
    row("W6 wage a year", "568 120.85р.");
    // 22 + 3.1 + 5.1 + 0 = 30.2 %: 171 572.4955...; / 12 = 14 297.7079...
    row("W8 social a year", "171 572.50р.");
    row("W9 social a month", "14 297.71р.");
    row("wage total a month", "47 343.40р.");
    // 2 x 500 = 1000 l at 0.03; 0.002 x 500 = 1 kg at 200.
    row("M1 water quantity", "1000");
    row("M1 detergent quantity", "1");
    row("M2 water", "30.00р.");
    row("M2 detergent", "200.00р.");
    // 1 a year each: 800 and 600 x 4.11681772... = 3293.454... and 2470.090...
    row("I1 mop", "3 293.45р.");
    row("I1 bucket", "2 470.09р.");
    row("I1 per year", "1");
    // 850, 12 x 14 = 168, 6 x 110 = 660, 4.8 x 12 = 57.6, each x 4.11681772...
    row("I2 gown", "3 499.30р.");
    row("I2 cotton gloves", "691.63р.");
    row("I2 rubber gloves", "2 717.10р.");
    row("I2 soap", "237.13р.");
    row("I2 soap per year", "4.8");
    row("I2 position", "Уборщица");
    // Direct costs 752 832.0350...: VAT 18 % = 135 509.766...; profit 5 % =
    // 37 641.6017...; out of it VAT 18 % = 6 775.488... and tax 20 % = 7 528.320...
    row("V1 VAT", "135 509.77р.");
    row("V2 transport", "0.00р.");
    row("V3 property", "0.00р.");
    row("V4 motor insurance", "0.00р.");
    row("D1 VAT out of profit", "6 775.49р.");
    row("D2 profit tax", "7 528.32р.");
    // The one work is the whole group and the whole building: 940 287.2106... /
    // (10 500 + 234) m² / 12 = 7.2998...
    for (const char* r : {"work", "group", "building"}) {
        const QByteArray p = QByteArray(r) + ' ';
        const std::pair<const char*, const char*> figures[] = {
            {"T2 tariff", "7.30"},
            {"T3 total", "940287.21"},
            {"Прибыль отч.", "14303.81"},
            {"Прибыль ост.", "37641.60"},
            {"Внеэкспл. расх.", "135509.77"},
            {"Оплата труда", "568120.85"},
            {"Отч. на соц. нужды", "171572.50"},
            {"Материалы", "230.00"},
            {"Топливо и ГСМ", "0.00"},
            {"Амортизация", "0.00"},
            {"Ремонт и ТО", "0.00"},
            {"Инстр. и оборуд.", "5763.54"},
            // The rows read 7 145.16 together; the unrounded sum is 7 145.1488...
            {"Охрана труда", "7145.15"},
            {"Прочие прямые расх.", "0.00"},
            {"Общеэкспл. расх.", "0.00"},
            {"Сумма прямых расходов", "752832.04"},
        };
        for (const auto& [figure, expected] : figures) {
            const QByteArray name = p + figure;
            QTest::newRow(name.constData())
                << QString::fromUtf8(name) << QString::fromUtf8(expected);
        }
    }
    // Profit: 14 303.81 + 37 641.60 = 51 945.41.
    row("P profit", "51945.41");
    row("P deducted", "14303.81");
    row("P retained", "37641.60");
    row("P planned level", "5.00");
    row("U management total", "0.00");
    row("U management headcount", "0.000");
}

void TestEngine::sample() {
    static const QMap<QString, QString> figures = sampleFigures();
    QFETCH(QString, figure);
    QFETCH(QString, expected);
    QVERIFY2(figures.contains(figure), qPrintable(figure));
    QCOMPARE(figures.value(figure), expected);
}

void TestEngine::guards_data() {
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("workTotal");
    QTest::addColumn<QString>("workTariff");
    QTest::addColumn<QString>("buildingTariff");
    // Area 0: no tariff, the total stands.
    QTest::newRow("area 0") << Edit([](model::Organisation& o) {
        o.buildings[0].characteristics.residentialArea = 0;
        o.buildings[0].characteristics.nonResidentialArea = 0;
    }) << "940287.21"
                            << "0.00"
                            << "0.00";
    // No headcount: no wages, tools or protection; 230 of materials + 18 %
    // VAT 41.40 + 5 % profit 11.50 + its taxes 2.07 + 2.30 = 287.27;
    // / 10 734 / 12 = 0.00223...
    QTest::newRow("working-time norm 0")
        << Edit([](model::Organisation& o) { sampleWork(o).costs.wages[0].yearHours = 0; })
        << "287.27"
        << "0.00"
        << "0.00";
    QTest::newRow("no wage line") << Edit([](model::Organisation& o) {
        sampleWork(o).costs.wages.clear();
    }) << "287.27"
                                  << "0.00"
                                  << "0.00";
    QTest::newRow("periodicity empty")
        << Edit([](model::Organisation& o) { sampleWork(o).periodNorm.clear(); }) << "287.27"
        << "0.00"
        << "0.00";
    // No provision period: no tools or protection. Direct costs 568 120.8459
    // + 171 572.4955 + 230 = 739 923.3414; x (1 + 0.18 + 0.05 x 1.38) = 924 164.25.
    QTest::newRow("provision period 0") << Edit([](model::Organisation& o) {
        for (model::ProvisionLine& line : sampleWork(o).costs.tools)
            line.normYears = QStringLiteral("0");
        for (model::ProvisionLine& line : sampleWork(o).costs.protection)
            line.normYears = QString();
    }) << "924164.25"
                                        << "7.17"
                                        << "7.17";
    // An asset without a service life depreciates nothing, but pays property
    // tax: 2 % of 1000 = 20 more than the sample.
    QTest::newRow("service life empty") << Edit([](model::Organisation& o) {
        sampleWork(o).costs.assets = {
            {1, QStringLiteral("пылесос"), 1000, QString(), {}, {}, 0, 0}};
    }) << "940307.21"
                                        << "7.30"
                                        << "7.30";
    QTest::newRow("service life 0") << Edit([](model::Organisation& o) {
        sampleWork(o).costs.assets = {
            {1, QStringLiteral("пылесос"), 1000, QStringLiteral("0"), {}, {}, 0, 0}};
    }) << "940307.21"
                                    << "7.30"
                                    << "7.30";
    // No planned profitability: 752 832.0350 + 18 % = 888 341.80.
    QTest::newRow("profitability empty")
        << Edit([](model::Organisation& o) { o.parameters.plannedProfitability.clear(); })
        << "888341.80"
        << "6.90"
        << "6.90";
    QTest::newRow("profitability unreadable") << Edit([](model::Organisation& o) {
        o.parameters.plannedProfitability = QStringLiteral("пять");
    }) << "888341.80"
                                              << "6.90"
                                              << "6.90";
    // Management staff without a working-time norm, spread over the works.
    QTest::newRow("no direct costs to spread over") << Edit([](model::Organisation& o) {
        o.parameters.management = model::ManagementWay::SpreadOverWorks;
        o.buildings[0].works[0].costs = {};
        model::WageLine boss;
        boss.id = 1;
        boss.staff = 1;
        boss.salary = 30000;
        o.management.costs.wages = {boss};
    }) << "0.00"
                                                    << "0.00"
                                                    << "0.00";
}

void TestEngine::guards() {
    QFETCH(Edit, edit);
    QFETCH(QString, workTotal);
    QFETCH(QString, workTariff);
    QFETCH(QString, buildingTariff);
    const model::Organisation org = sampleWith(edit);
    const engine::OrganisationResult r = engine::calculate(org);
    QVERIFY(allFinite(org, r));
    QCOMPARE(format::plain(r.buildings[0].works[0].items.total), workTotal);
    QCOMPARE(format::plain(firstWork(org, r).items.total), workTotal);
    QCOMPARE(format::plain(firstWork(org, r).items.tariff), workTariff);
    QCOMPARE(format::plain(r.buildings[0].total.tariff), buildingTariff);
}

// One rule for every number typed or stored as text: a comma or a point
// before the decimals, spaces between thousands dropped, anything else is no
// number; the calculation reads an empty or unreadable text as 0.
// The 40-hour-week norm of a year by the calendar, against the norm the
// Ministry of Labour published for it. Where the two differ, a Government
// decree put a moved day off (or a working Saturday) next to a shortened eve,
// which no calendar rule foresees; the difference is pinned so that it is
// known, not hidden.
void TestEngine::workingTimeNorms_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("published");
    QTest::addColumn<int>("calendarLess"); // hours the calendar gives less than published
    QTest::newRow("2012: January holidays on a weekend still moved") << 2012 << 1986 << 0;
    QTest::newRow("2013") << 2013 << 1970 << 0;
    QTest::newRow("2014") << 2014 << 1970 << 0;
    QTest::newRow("2015") << 2015 << 1971 << 0;
    QTest::newRow("2016: 7 March, an eve, made a day off") << 2016 << 1974 << 1;
    QTest::newRow("2017: 8 May, an eve, made a day off") << 2017 << 1973 << 1;
    QTest::newRow("2018") << 2018 << 1970 << 0;
    QTest::newRow("2019") << 2019 << 1970 << 0;
    QTest::newRow("2020: a leap year of 250 weekdays") << 2020 << 1979 << 0;
    QTest::newRow("2021: 31 December, an eve, made a day off") << 2021 << 1972 << 1;
    QTest::newRow("2022") << 2022 << 1973 << 0;
    QTest::newRow("2023: 8 May, an eve, made a day off") << 2023 << 1973 << 1;
    QTest::newRow("2024: decree days next to eves") << 2024 << 1979 << 1;
    QTest::newRow("2025: decree days next to eves") << 2025 << 1972 << 2;
}

void TestEngine::workingTimeNorms() {
    QFETCH(int, year);
    QFETCH(int, published);
    QFETCH(int, calendarLess);
    QCOMPARE(model::fortyHourWeekNorm(year), published - calendarLess);
}

void TestEngine::textNumbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<double>("value");
    const struct {
        const char* name;
        QString text;
        bool readable;
        double value;
    } cases[] = {
        {"empty", QString(), false, 0},
        {"blank", QStringLiteral("  "), false, 0},
        {"integer", QStringLiteral("5"), true, 5},
        {"point", QStringLiteral("1.5"), true, 1.5},
        {"comma", QStringLiteral("1,5"), true, 1.5},
        {"spaces around", QStringLiteral(" 2 "), true, 2},
        {"plus", QStringLiteral("+3"), true, 3},
        {"minus and comma", QStringLiteral("-2,25"), true, -2.25},
        {"no whole part", QStringLiteral(",5"), true, 0.5},
        {"thousands by spaces", QStringLiteral("1 234 567,5"), true, 1234567.5},
        {"thousands by no-break space", QStringLiteral("1\u00A0234.5"), true, 1234.5},
        {"copied with a no-break space around", QStringLiteral("\u00A07,30"), true, 7.3},
        {"space inside a group", QStringLiteral("12 34"), false, 0},
        {"group of four", QStringLiteral("1 2345"), false, 0},
        {"space in the decimals", QStringLiteral("1,234 5"), false, 0},
        {"comma and point", QStringLiteral("1,234.5"), false, 0},
        {"two points", QStringLiteral("1.2.3"), false, 0},
        {"separator without decimals", QStringLiteral("5,"), false, 0},
        {"separator alone", QStringLiteral(","), false, 0},
        {"words", QStringLiteral("пять"), false, 0},
        {"trailing text", QStringLiteral("5 лет"), false, 0},
        {"exponent", QStringLiteral("1e3"), false, 0},
        {"too large", QStringLiteral("1e400"), false, 0},
        {"nan", QStringLiteral("nan"), false, 0},
        {"infinity", QStringLiteral("inf"), false, 0},
        {"arabic-indic digit", QStringLiteral("\u0665"), false, 0},
    };
    for (const auto& c : cases)
        QTest::newRow(c.name) << c.text << c.readable << c.value;
}

void TestEngine::textNumbers() {
    QFETCH(QString, text);
    QFETCH(bool, readable);
    QFETCH(double, value);
    const std::optional<double> read = model::readNumber(text);
    QCOMPARE(read.has_value(), readable);
    if (readable)
        QCOMPARE(*read, value);
    QCOMPARE(engine::textNumber(text), value);
}

void TestEngine::formats_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("money");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("threePlaces");
    auto row = [](const char* name, double value, const char* plain, const char* money,
                  const char* number, const char* three) {
        QTest::newRow(name) << value << QString::fromUtf8(plain) << moneyText(money)
                            << QString::fromUtf8(number) << QString::fromUtf8(three);
    };
    row("0", 0, "0.00", "0.00р.", "0", "0.000");
    row("-0", -0.0, "0.00", "0.00р.", "0", "0.000");
    // The decimal 999.995 (the double lies just below it) is a tie: away from
    // zero, into the next thousand.
    row("999.995", 999.995, "1000.00", "1 000.00р.", "999.995", "999.995");
    // 2.675 is a tie too, not 2.67 as "%.2f" of the double gives.
    row("2.675", 2.675, "2.68", "2.68р.", "2.675", "2.675");
    // 0.125 is exact in binary; "%.2f" rounds it to even, 0.12.
    row("0.125", 0.125, "0.13", "0.13р.", "0.125", "0.125");
    row("1 234 567.891", 1234567.891, "1234567.89", "1 234 567.89р.", "1234567.891", "1234567.891");
    // 4.1168177240684793...: 15 significant digits end in ...848.
    row("8176/1986", 8176.0 / 1986, "4.12", "4.12р.", "4.11681772406848", "4.117");
    row("4.8", 4.8, "4.80", "4.80р.", "4.8", "4.800");
    row("-2.675", -2.675, "-2.68", "-2.68р.", "-2.675", "-2.675");
    row("-0.001", -0.001, "0.00", "0.00р.", "-0.001", "-0.001");
    row("999 999.999", 999999.999, "1000000.00", "1 000 000.00р.", "999999.999", "999999.999");
    // A figure that cannot be computed is a dash in every form, never 0.00.
    row("NaN", std::nan(""), "—", "—", "—", "—");
    row("infinity", HUGE_VAL, "—", "—", "—", "—");
    row("-infinity", -HUGE_VAL, "—", "—", "—", "—");
    row("1/3", 1.0 / 3, "0.33", "0.33р.", "0.333333333333333", "0.333");
}

void TestEngine::formats() {
    QFETCH(double, value);
    QFETCH(QString, plain);
    QFETCH(QString, money);
    QFETCH(QString, number);
    QFETCH(QString, threePlaces);
    QCOMPARE(format::plain(value), plain);
    QCOMPARE(format::money(value), money);
    QCOMPARE(format::number(value), number);
    QCOMPARE(format::fixed(value, 3), threePlaces);
}

// Products that land on half a kopeck, each rounded up as on paper although
// the double lies just below the half (66 184.2249999999991..., 100.4999...).
void TestEngine::halfKopecks_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("money");
    auto row = [](const char* name, double value, int places, const char* plain,
                  const char* money) {
        QTest::newRow(name) << value << places << QString::fromLatin1(plain) << moneyText(money);
    };
    // 1 856.5 l x 35.65 roubles = 66 184.225 exactly.
    row("1856.5 x 35.65", 1856.5 * 35.65, 2, "66184.23", "66 184.23р.");
    row("-1856.5 x 35.65", -1856.5 * 35.65, 2, "-66184.23", "-66 184.23р.");
    // 5 % of 222 386.90 = 11 119.345, the way the engine takes a per cent.
    row("5 % of 222386.90", 222386.90 * 5 / 100, 2, "11119.35", "11 119.35р.");
    row("272117.755", 272117.755, 2, "272117.76", "272 117.76р.");
    row("2.675", 2.675, 2, "2.68", "2.68р.");
    // 1.005 x 100 = 100.5: a whole rouble up, 101.
    row("1.005 x 100, whole", 1.005 * 100, 0, "101", "100.50р.");
    row("1.005 x 100", 1.005 * 100, 2, "100.50", "100.50р.");
    // Below the half at the 15th digit stays below.
    row("0.1 x 3", 0.1 * 3, 2, "0.30", "0.30р.");
    row("66184.2249999999", 66184.2249999999, 2, "66184.22", "66 184.22р.");
}

void TestEngine::halfKopecks() {
    QFETCH(double, value);
    QFETCH(int, places);
    QFETCH(QString, plain);
    QFETCH(QString, money);
    QCOMPARE(format::fixed(value, places), plain);
    QCOMPARE(format::money(value), money);
}

void TestEngine::handChecked_data() {
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QStringList>("expected"); // figure=text
    auto simplified = [](model::TaxRegime regime, double rate, double minimum) {
        return Edit([=](model::Organisation& o) {
            o.taxes.regime = regime;
            o.taxes.simplifiedTax = rate;
            o.taxes.simplifiedMinimum = minimum;
            o.taxes.pension = 20;
            o.taxes.social = 0;
            o.taxes.medical = 0;
        });
    };
    // Income less expenses, 15 % with a 1 % minimum, contributions 20 %:
    // social 568 120.8459 x 20 % = 113 624.1692; direct 694 883.7088; no VAT
    // or property tax; profit 5 % = 34 744.1854; tax max(15 % of the profit
    // = 5 211.63, 1 % of 729 627.8942 = 7 296.28) = 7 296.2789; total
    // 736 924.1731; / 10 734 / 12 = 5.7211...
    QTest::newRow("simplified, income less expenses")
        << simplified(model::TaxRegime::IncomeLessExpenses, 15, 1)
        << QStringList{"social=113624.17",  "direct=694883.71", "nonoperating=0.00", "vat=0.00",
                       "retained=34744.19", "tax=7296.28",      "total=736924.17",   "tariff=5.72"};
    // The minimum does not bite at 25 %: 34 744.1854 x 25 % = 8 686.0464.
    QTest::newRow("simplified, income less expenses, rate above minimum")
        << simplified(model::TaxRegime::IncomeLessExpenses, 25, 1)
        << QStringList{"tax=8686.05", "total=738313.94"};
    // Income, 6 %: 729 627.8942 x 6 % = 43 777.6737; total 773 405.5678;
    // / 10 734 / 12 = 6.0043...
    QTest::newRow("simplified, income")
        << simplified(model::TaxRegime::Income, 6, 0)
        << QStringList{"vat=0.00", "tax=43777.67", "total=773405.57", "tariff=6.00"};
    // Deflator 1.055 on materials and tools: water 30 x 1.055 = 31.65,
    // detergent 211.00, together 242.65; mop 800 x 1.055 x 4.11681772... =
    // 3 474.5948, bucket 2 605.9461; direct 753 161.6789; VAT 135 569.1022;
    // profit 37 658.0839; total 940 698.9448.
    QTest::newRow("deflator 1.055") << Edit([](model::Organisation& o) {
        o.parameters.deflators.materials = 1.055;
        o.parameters.deflators.tools = 1.055;
    }) << QStringList{"materials=242.65",  "tools=6080.54",   "direct=753161.68", "vat=135569.10",
                      "retained=37658.08", "total=940698.94", "tariff=7.30"};
    // An asset of 120 000 for 5 years (20 %, 24 000 a year) and a vehicle
    // burning 100 l at 50 (5 000), 150 hp at 10 a hp, insurance 3 000:
    // direct 752 832.0350 + 29 000 = 781 832.0350; VAT 140 729.7663, transport
    // 1 500, property 2 % of 120 000 = 2 400; non-operating 147 629.7663;
    // profit 39 091.6018, its VAT 7 036.4883 and tax 7 818.3204; total
    // 983 408.2118; / 10 734 / 12 = 7.6346...
    QTest::newRow("depreciable asset and vehicle") << Edit([](model::Organisation& o) {
        o.taxes.transportPerHorsepower = 10;
        model::CostLines& c = sampleWork(o).costs;
        // A ride-on scrubber: a vehicle of 150 horsepower, insured.
        c.assets = {{1,
                     QStringLiteral("поломоечная машина"),
                     120000,
                     QStringLiteral("5"),
                     {},
                     QStringLiteral("самоходная"),
                     150,
                     3000}};
        model::FuelLine fuel;
        fuel.quantity = 100;
        fuel.price = 50;
        c.fuel = {fuel};
    }) << QStringList{"depreciation=24000.00",  "norm=20",
                      "fuel=5000.00",           "direct=781832.04",
                      "vat=140729.77",          "transport=1500.00",
                      "property=2400.00",       "insurance=3000.00",
                      "nonoperating=147629.77", "retained=39091.60",
                      "deductedvat=7036.49",    "tax=7818.32",
                      "total=983408.21",        "tariff=7.63"};
}

void TestEngine::handChecked() {
    QFETCH(Edit, edit);
    QFETCH(QStringList, expected);
    const model::Organisation org = sampleWith(edit);
    const engine::OrganisationResult r = engine::calculate(org);
    QVERIFY(allFinite(org, r));
    const engine::LineResults l = firstWork(org, r);
    const QMap<QString, double> figures = {
        {QStringLiteral("social"), l.items[CostItem::Social]},
        {QStringLiteral("materials"), l.items[CostItem::Materials]},
        {QStringLiteral("tools"), l.items[CostItem::Tools]},
        {QStringLiteral("fuel"), l.items[CostItem::Fuel]},
        {QStringLiteral("depreciation"), l.items[CostItem::Depreciation]},
        {QStringLiteral("norm"), l.assets.empty() ? 0 : l.assets[0].normPercent},
        {QStringLiteral("direct"), l.items[CostItem::Direct]},
        {QStringLiteral("nonoperating"), l.nonOperating.total},
        {QStringLiteral("vat"), l.nonOperating.vat},
        {QStringLiteral("transport"), l.nonOperating.transport},
        {QStringLiteral("property"), l.nonOperating.property},
        {QStringLiteral("insurance"), l.nonOperating.motorInsurance},
        {QStringLiteral("retained"), l.items[CostItem::RetainedProfit]},
        {QStringLiteral("deductedvat"), l.deducted.vat},
        {QStringLiteral("tax"), l.deducted.profitTax},
        {QStringLiteral("total"), l.items.total},
        {QStringLiteral("tariff"), l.items.tariff},
    };
    for (const QString& pair : expected) {
        const QString name = pair.section(QLatin1Char('='), 0, 0);
        QVERIFY2(figures.contains(name), qPrintable(name));
        const double v = figures.value(name);
        const QString text = name == QLatin1String("norm") ? format::number(v) : format::plain(v);
        QCOMPARE(name + QLatin1Char('=') + text, pair);
    }
}

// The two works and the management line of twoWorksAndManagement().
void TestEngine::managementSpreadOverTwoWorks() {
    model::Organisation org = twoWorksAndManagement();

    // Spread: 400 in proportion 1 : 3 gives 100 and 300. Work 1: direct 1 100,
    // VAT 198, profit 110, its taxes 19.80 + 22 = 41.80, total 1 449.80; work 2:
    // direct 3 300, VAT 594, profit 330, taxes 59.40 + 66 = 125.40, total
    // 4 349.40; building 5 799.20 / 100 / 12 = 4.8326...; the management line
    // is inside the works, so the organisation total is the building's.
    org.parameters.management = model::ManagementWay::SpreadOverWorks;
    engine::OrganisationResult r = engine::calculate(org);
    const auto& works = r.buildings[0].works;
    QCOMPARE(format::plain(works[0].items[CostItem::ManagementShare]), QStringLiteral("100.00"));
    QCOMPARE(format::plain(works[1].items[CostItem::ManagementShare]), QStringLiteral("300.00"));
    QCOMPARE(format::plain(works[0].items.total), QStringLiteral("1449.80"));
    QCOMPARE(format::plain(works[1].items.total), QStringLiteral("4349.40"));
    QCOMPARE(format::plain(r.buildings[0].total.tariff), QStringLiteral("4.83"));
    QCOMPARE(format::plain(r.total.total), QStringLiteral("5799.20"));
    QCOMPARE(format::plain(r.deducted.total), QStringLiteral("167.20"));
    QCOMPARE(format::plain(r.management.expenseKinds[0]), QStringLiteral("400.00"));

    // A service of its own: the works keep 1 000 and 3 000 (totals 1 318 and
    // 3 954); management 400 + VAT 72 + profit 40 + 7.20 + 8 = 527.20, its
    // tariff 527.20 / 100 / 12 = 0.4393...; organisation 5 799.20 again.
    org.parameters.management = model::ManagementWay::SeparateService;
    r = engine::calculate(org);
    QCOMPARE(format::plain(r.buildings[0].works[0].items[CostItem::ManagementShare]),
             QStringLiteral("0.00"));
    QCOMPARE(format::plain(r.buildings[0].works[0].items.total), QStringLiteral("1318.00"));
    QCOMPARE(format::plain(r.buildings[0].works[1].items.total), QStringLiteral("3954.00"));
    QCOMPARE(format::plain(r.management.items.total), QStringLiteral("527.20"));
    QCOMPARE(format::plain(r.management.items.tariff), QStringLiteral("0.44"));
    QCOMPARE(format::plain(r.total.total), QStringLiteral("5799.20"));
}

// Building A (100 m²) has two works of 1 000 direct costs each, B (300 m²)
// one of 2 000, C neither area nor works. Spread over the works, A and B
// carry half the management line each; as a service of its own, by area,
// A a quarter and B three quarters. C carries nothing either way, and with
// nothing to spread or no area at all no building carries anything.
void TestEngine::managementPartOfEachBuilding() {
    model::Organisation org;
    org.management.expenses[0] = {{1, QStringLiteral("связь"), 400, {}}};
    auto building = [](double area, std::vector<double> sums) {
        model::Building b;
        b.characteristics.residentialArea = area;
        for (double sum : sums) {
            model::Work w;
            w.kind = model::WorkKind::Minor;
            w.costs.other = {{1, QStringLiteral("расход"), sum, {}}};
            b.works.push_back(w);
        }
        return b;
    };
    org.buildings = {building(100, {1000, 1000}), building(300, {2000}), building(0, {})};
    auto parts = [&org] {
        const engine::OrganisationResult r = engine::calculate(org);
        QList<double> list;
        for (size_t b = 0; b < org.buildings.size(); ++b)
            list << engine::managementPart(org, r, b);
        return list;
    };
    org.parameters.management = model::ManagementWay::SpreadOverWorks;
    QCOMPARE(parts(), QList<double>({0.5, 0.5, 0}));
    org.parameters.management = model::ManagementWay::SeparateService;
    QCOMPARE(parts(), QList<double>({0.25, 0.75, 0}));

    org.management.expenses[0].clear();
    org.parameters.management = model::ManagementWay::SpreadOverWorks;
    QCOMPARE(parts(), QList<double>({0, 0, 0}));
    for (model::Building& b : org.buildings)
        b.characteristics.residentialArea = 0;
    org.parameters.management = model::ManagementWay::SeparateService;
    QCOMPARE(parts(), QList<double>({0, 0, 0}));
}

// The two works of twoWorksAndManagement(); the management line has, besides
// its expenses of 400, a car of 50 000 written off over 5 years (10 000 a
// year), 100 hp at 10 roubles a hp, insured for 600; property tax 2 % (1 000).
// Spread over the works, the works carry a quarter and three quarters of the
// management line: of its direct costs 10 400 (2 600 and 7 800) and of its
// transport tax 1 000, property tax 1 000 and insurance 600 (250, 250, 150
// and 750, 750, 450).
void TestEngine::managementVehicle_data() {
    QTest::addColumn<model::TaxRegime>("regime");
    QTest::addColumn<model::ManagementWay>("way");
    QTest::addColumn<QStringList>("expected"); // work 1, work 2, management, organisation
    using model::ManagementWay;
    using model::TaxRegime;
    // Work 1: direct 3 600, VAT 648, taxes carried 650, profit 360, its VAT
    // 64.80 and tax 72: 5 394.80. Work 2: direct 10 800, VAT 1 944, taxes 1 950,
    // profit 1 080, 194.40 + 216: 16 184.40. Together 21 579.20.
    QTest::newRow("traditional, spread")
        << TaxRegime::Traditional << ManagementWay::SpreadOverWorks
        << QStringList{"5394.80", "16184.40", "16307.20", "21579.20"};
    // Works 1 000 + 180 + 100 + 18 + 20 = 1 318 and 3 954; management 10 400
    // + VAT 1 872 + 2 600 + profit 1 040 + 187.20 + 208 = 16 307.20; together
    // 21 579.20, the same.
    QTest::newRow("traditional, a service of its own")
        << TaxRegime::Traditional << ManagementWay::SeparateService
        << QStringList{"1318.00", "3954.00", "16307.20", "21579.20"};
    // Income, 6 %, no VAT and no property tax: work 1 3 600 + 400 + 360 = 4 360
    // and 6 % = 261.60: 4 621.60; work 2 10 800 + 1 200 + 1 080 = 13 080 and
    // 784.80: 13 864.80; together 18 486.40.
    QTest::newRow("income, spread") << TaxRegime::Income << ManagementWay::SpreadOverWorks
                                    << QStringList{"4621.60", "13864.80", "13822.40", "18486.40"};
    // Works 1 100 + 66 = 1 166 and 3 300 + 198 = 3 498; management 10 400 +
    // 1 600 + 1 040 = 13 040 and 782.40: 13 822.40; together 18 486.40.
    QTest::newRow("income, a service of its own")
        << TaxRegime::Income << ManagementWay::SeparateService
        << QStringList{"1166.00", "3498.00", "13822.40", "18486.40"};
}

void TestEngine::managementVehicle() {
    QFETCH(model::TaxRegime, regime);
    QFETCH(model::ManagementWay, way);
    QFETCH(QStringList, expected);
    model::Organisation org = twoWorksAndManagement();
    org.taxes.regime = regime;
    org.taxes.propertyTax = 2;
    org.taxes.simplifiedTax = 6;
    org.taxes.transportPerHorsepower = 10;
    org.parameters.management = way;
    org.management.costs.assets = {{1,
                                    QStringLiteral("автомобиль"),
                                    50000,
                                    QStringLiteral("5"),
                                    {},
                                    QStringLiteral("ГАЗ"),
                                    100,
                                    600}};

    const engine::OrganisationResult r = engine::calculate(org);
    const QStringList totals{format::plain(engine::workLines(org, r, 0, 0).items.total),
                             format::plain(engine::workLines(org, r, 0, 1).items.total),
                             format::plain(r.management.items.total), format::plain(r.total.total)};
    QCOMPARE(totals, expected);
    QCOMPARE(format::plain(r.buildings[0].works[1].items.total), expected[1]);
    if (way == model::ManagementWay::SpreadOverWorks) {
        const engine::LineResults second = engine::workLines(org, r, 0, 1);
        QCOMPARE(format::plain(second.items[CostItem::ManagementShare]), QStringLiteral("7800.00"));
        QCOMPARE(format::plain(second.nonOperating.transport), QStringLiteral("750.00"));
        QCOMPARE(format::plain(second.nonOperating.motorInsurance), QStringLiteral("450.00"));
        const bool traditional = regime == model::TaxRegime::Traditional;
        QCOMPARE(format::plain(second.nonOperating.property),
                 QString::fromLatin1(traditional ? "750.00" : "0.00"));
    }
}

// A building of 3 000 m² with two works whose headcount follows a norm of
// service area, not the labour of the work (their time norm of 0.02 h/m² and
// the absence coefficient 1.12 play no part): a yard keeper sweeping 1 200 m²
// of asphalt at 2 400 m² a worker, a cleaner washing 270 m² of stairwells at
// 850 m² a worker. Contributions 30.2 %, VAT 18 %, profitability 5 %,
// profit tax 20 %.
void TestEngine::serviceAreaNorms() {
    model::Organisation org;
    org.taxes.vat = 18;
    org.taxes.profitTax = 20;
    org.taxes.pension = 22;
    org.taxes.social = 3.1;
    org.taxes.medical = 5.1;
    org.parameters.plannedProfitability = QStringLiteral("5");
    auto work = [](const char* position, double volume, double areaPerWorker, double salary,
                   double bonus, model::ProvisionLine provision) {
        model::Work w;
        w.volume = volume;
        w.days = 365;
        w.periodNorm = QStringLiteral("1");
        w.norm = 0.02;
        model::WageLine l;
        l.id = 1;
        l.position = QString::fromUtf8(position);
        l.salary = salary;
        l.bonus = bonus;
        l.absence = 1.12;
        l.yearHours = 1986;
        l.staffPerArea = 1 / areaPerWorker;
        w.costs.wages = {l};
        provision.positionId = 1;
        w.costs.protection = {provision};
        return w;
    };
    model::Building b;
    b.characteristics.residentialArea = 3000;
    b.works = {work("Дворник", 1200, 2400, 12000, 25,
                    {1, QStringLiteral("метла"), {}, 2, QStringLiteral("1"), 150, 0, {}}),
               work("Уборщица", 270, 850, 10000, 15,
                    {1, QStringLiteral("халат"), {}, 1, QStringLiteral("1"), 850, 0, {}})};
    org.buildings = {b};
    const engine::OrganisationResult r = engine::calculate(org);

    // Yard keeper: 1 200 / 2 400 = 0.5 of a worker, 0.5 x 1 986 = 993 hours;
    // 12 000 x 1.25 = 15 000 a month, 7 500 for the headcount, 90 000 a year,
    // contributions 27 180; two brooms a year at 150 for 0.5 = 150. Direct
    // 117 330; VAT 21 119.40; profit 5 866.50, its VAT 1 055.97 and tax
    // 1 173.30; total 146 545.17.
    // Cleaner: 270 / 850 = 0.31764705882352941 of a worker, x 1 986 =
    // 630.847058... hours; 10 000 x 1.15 = 11 500, x 0.317647... = 3 652.9411...
    // a month, 43 835.2941... a year, contributions 13 238.2588...; a gown at
    // 850 for 0.317647... = 270. Direct 57 343.5529...; VAT 10 321.8395...;
    // profit 2 867.1776..., its VAT 516.0919... and tax 573.4355...; total
    // 71 622.0976...
    const QStringList expected[] = {
        {"0.5", "993.00", "7 500.00р.", "90 000.00р.", "27 180.00р.", "150.00", "117330.00",
         "21119.40", "5866.50", "1 055.97р.", "1 173.30р.", "146545.17"},
        {"0.317647058823529", "630.85", "3 652.94р.", "43 835.29р.", "13 238.26р.", "270.00",
         "57343.55", "10321.84", "2867.18", "516.09р.", "573.44р.", "71622.10"},
    };
    for (size_t w = 0; w < 2; ++w) {
        const engine::LineResults l = engine::workLines(org, r, 0, w);
        const engine::WageResult& wage = l.wages[0];
        QStringList shown{format::number(wage.headcount),
                          format::plain(wage.labour),
                          format::money(wage.month),
                          format::money(wage.year),
                          format::money(wage.socialYear),
                          format::plain(l.items[CostItem::Protection]),
                          format::plain(l.items[CostItem::Direct]),
                          format::plain(l.nonOperating.vat),
                          format::plain(l.items[CostItem::RetainedProfit]),
                          format::money(l.deducted.vat),
                          format::money(l.deducted.profitTax),
                          format::plain(l.items.total)};
        for (QString& text : shown)
            text.replace(nbsp, QLatin1String(" "));
        QCOMPARE(shown, expected[w]);
        QCOMPARE(format::number(l.protection[0].headcount), expected[w][0]);
    }
    // 146 545.17 + 71 622.0976... = 218 167.2676...; / 3 000 / 12 = 6.0602...
    QCOMPARE(format::plain(r.buildings[0].total.total), QStringLiteral("218167.27"));
    QCOMPARE(format::plain(r.buildings[0].total.tariff), QStringLiteral("6.06"));
}

QTEST_GUILESS_MAIN(TestEngine)
#include "test_engine.moc"
