/*
 * Builds the sample organisation from small builders that each fill one part: particulars, tax
 * rates, one building and its single work with that work's cost lines. makeSample puts the parts
 * together, and sampleOrganisation keeps the result in a function-local static. Every caller
 * therefore gets a reference to the same constant object, built once on first use; C++ makes that
 * first initialisation thread-safe. The builders sit in an unnamed namespace, so nothing outside
 * reaches them except through sampleOrganisation.
 */
#include "model/sample.h"

namespace model {

namespace {

Taxes sampleTaxes() {
    Taxes t;
    // Traditional is set so that the VAT and property-tax rows of the tax breakdowns appear for
    // the sample; simplifiedTax keeps its default.
    t.regime = TaxRegime::Traditional;
    t.vat = 18;
    t.profitTax = 20;
    t.propertyTax = 2;
    t.pension = 22;
    t.social = 3.1;
    t.medical = 5.1;
    t.territorial = 0;
    return t;
}

Particulars sampleParticulars() {
    Particulars p;
    // One address string serves the legal, postal and actual address alike.
    const QString address = QStringLiteral("625500, г. Тюмень, ул. Ленина, 100");
    p.name = QStringLiteral("ООО \"RU Didavoveravu\"");
    p.fullName = QStringLiteral("Общество с ограниченной ответственностью \"RU Didavoveravu\"");
    p.legalAddress = address;
    p.postalAddress = address;
    p.actualAddress = address;
    p.phones = QStringLiteral("(3452)11-11-11");
    p.email = QStringLiteral("info@didavoveravu.ru");
    p.http = QStringLiteral("http://www.didavoveravu.ru");
    p.director = QStringLiteral("Фамилия Имя Отчество");
    p.workingHours = QStringLiteral("с 9.00 до 18.00");
    p.receptionHours = QStringLiteral("с 10.00 до 11.00");
    p.dispatchHours = QStringLiteral("круглосуточно");
    p.inn = QStringLiteral("11111111111");
    p.ogrn = QStringLiteral("11111111111");
    p.kpp = QStringLiteral("11111111111");
    p.ogrnDate = QDate(2001, 1, 1);
    p.registeringAuthority = QStringLiteral("ИФНС по г. Тюмени №14");
    p.associationName = QStringLiteral("1111111111");
    p.associationAddress = QStringLiteral("11111111111");
    p.associationHttp = QStringLiteral("http://www.sro-zhkh-tyumen.ru");
    return p;
}

Work sampleWork() {
    Work w;
    w.id = 1;
    w.kind = WorkKind::Periodic;
    w.group = QStringLiteral("Уборка мест общего пользования");
    w.name = QStringLiteral("Мытье вестибюля, лестничных площадок и маршей, коридоров");
    w.unit = QStringLiteral("кв.м.");
    w.volume = 500;
    w.days = 365;
    w.periodName = QStringLiteral("раз в сутки");
    // The period norm is kept as text, not a number, like the other normative texts of a work.
    w.periodNorm = QStringLiteral("2");
    w.norm = 0.02;

    WageLine cleaner;
    cleaner.id = 1;
    cleaner.position = QStringLiteral("Уборщица");
    cleaner.grade = 4;
    cleaner.salary = 10000;
    cleaner.bonus = 15;
    cleaner.absence = 1.12;
    // A fixed figure is used here rather than one from fortyHourWeekNorm, so the sample does not
    // depend on the calendar rules.
    cleaner.yearHours = 1986;
    w.costs.wages = {cleaner};

    // Brace-initialised in MaterialLine's member order; the trailing {} leaves the last member,
    // the note, empty.
    w.costs.materials = {
        {1, QStringLiteral("вода"), QStringLiteral("л."), 2, 0.03, {}},
        {2, QStringLiteral("моющее средство"), QStringLiteral("кг"), 0.002, 200, {}},
    };
    // Each tool and protection line shares the same text "1" and the same number 1 before its
    // empty note; only id, name, unit, quantity and price vary. fromUtf8 is needed because the
    // literals are UTF-8 char strings.
    auto perCleaner = [](int id, const char* name, const char* unit, double quantity,
                         double price) {
        return ProvisionLine{id,
                             QString::fromUtf8(name),
                             QString::fromUtf8(unit),
                             quantity,
                             QStringLiteral("1"),
                             price,
                             1,
                             {}};
    };
    w.costs.tools = {
        perCleaner(1, "швабра", "шт.", 1, 800),
        perCleaner(2, "ведро с системой отжима", "шт.", 1, 600),
    };
    w.costs.protection = {
        perCleaner(1, "Халат х/б", "шт.", 1, 850),
        perCleaner(2, "перчатки х/б с пвх", "шт.", 12, 14),
        perCleaner(3, "перчатки резиновые", "шт.", 6, 110),
        perCleaner(4, "мыло хозяйственное", "кг", 4.8, 12),
    };
    return w;
}

Building sampleBuilding() {
    Building b;
    b.id = 1;
    b.city = QStringLiteral("Тюмень");
    b.street = QStringLiteral("Ленина");
    b.number = QStringLiteral("100");
    Characteristics& c = b.characteristics;
    c.category = QStringLiteral("офисный центр кат. В");
    c.serviceYears = 3;
    c.wear = 10;
    c.floors = 12;
    c.entrances = 8;
    c.lifts = 6;
    c.flats = 240;
    c.residentialArea = 10500;
    c.residents = 245;
    c.nonResidentialArea = 234;
    // The building holds its own copy of the work, so each sampleBuilding call yields an
    // independent building.
    b.works = {sampleWork()};
    return b;
}

Organisation makeSample() {
    Organisation o;
    o.particulars = sampleParticulars();
    o.taxes = sampleTaxes();
    // A valid period start means defaultYearHours takes its year, 2012, and not today's, for new
    // wage lines in the sample.
    o.parameters.periodStart = QDate(2012, 6, 1);
    // Planned profitability is stored as text, like the period norm.
    o.parameters.plannedProfitability = QStringLiteral("5");
    o.parameters.management = ManagementWay::SeparateService;
    o.buildings = {sampleBuilding()};
    return o;
}

} // namespace

const Organisation& sampleOrganisation() {
    // Initialised on the first call only; later calls return the same object without rebuilding
    // it.
    static const Organisation sample = makeSample();
    return sample;
}

} // namespace model
