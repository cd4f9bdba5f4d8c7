#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <iterator>
#include <vector>

// The inputs of a calculation, as the user enters them: the organisation, its
// tax regime, the calculation parameters, the buildings with their works and
// the cost lines of each work, and the management line. Numbers that are
// stored as texts (a periodicity, a service life, the planned profitability)
// stay texts here; the engine reads them, an empty text as 0.

namespace model {

enum class TaxRegime {
    Traditional = 1,
    IncomeLessExpenses = 2, // simplified: income less expenses
    Income = 3,             // simplified: income
};

// Rates in per cent. The regime uses only its own: VAT, profit and property
// tax under the traditional regime, the simplified tax (and, for income less
// expenses, its minimum) under the simplified ones; every regime has the
// four contribution rates.
struct Taxes {
    TaxRegime regime = TaxRegime::Traditional;
    double vat = 0;
    double profitTax = 0;
    double propertyTax = 0;
    double simplifiedTax = 0;
    double simplifiedMinimum = 0;
    double pension = 0;
    double social = 0;
    double medical = 0;
    double territorial = 0;
    double transportPerHorsepower = 0; // roubles a year per horsepower

    friend bool operator==(const Taxes&, const Taxes&) = default;
};

// The organisation's particulars, every one a text as entered.
struct Particulars {
    QString name;
    QString fullName;
    QString legalAddress;
    QString postalAddress;
    QString actualAddress;
    QString phones;
    QString email;
    QString http;
    QString director;
    QString workingHours;
    QString receptionHours;
    QString dispatchHours;
    QString premisesArea;
    QString inn;
    QString ogrn;
    QString kpp;
    QDate ogrnDate;
    QString registeringAuthority;
    // The self-regulating association (or other union) the organisation belongs to.
    QString associationName;
    QString associationAddress;
    QString associationHttp;

    friend bool operator==(const Particulars&, const Particulars&) = default;
};

// How the management line's costs reach the tariffs.
enum class ManagementWay {
    None,
    SeparateService, // "Отдельная услуга": the "Управление" line has its own tariff
    SpreadOverWorks, // "Общеэксплуатационные расходы": shared by the works' direct costs
};

// Price deflator indices: coefficients such as 1.055; 1 leaves prices as entered.
struct Deflators {
    double materials = 1;
    double fuel = 1;
    double tools = 1;
    double protection = 1;
    double stationery = 1;

    friend bool operator==(const Deflators&, const Deflators&) = default;
};

struct Parameters {
    QDate periodStart;
    QDate periodEnd;              // as stored; a period is a year (see periodEndOf)
    QString climateZone;          // number of the temperature zone, as entered
    QString plannedProfitability; // per cent of the direct costs, as entered
    ManagementWay management = ManagementWay::SeparateService;
    Deflators deflators;
    double minimumWage = 0; // МРОТ, roubles a month; the const row "mrot"

    friend bool operator==(const Parameters&, const Parameters&) = default;
};

// The last day of the year-long calculation period that starts on `start`:
// 01.06.2012 gives 31.05.2013, 29.02.2012 gives 28.02.2013.
inline QDate periodEndOf(const QDate& start) {
    return start.addDays(-1).addYears(1);
}

// The pay scale for wage lines without a salary: base rate times the grade's
// coefficient.
struct PayScale {
    double baseRate = 0;
    std::vector<double> gradeCoefficients; // index = grade - 1

    friend bool operator==(const PayScale&, const PayScale&) = default;
};

// A position paid for a work's labour.
struct WageLine {
    int id = 0;
    QString position;
    int grade = 0;
    double salary = 0;               // monthly; 0: from the pay scale
    std::vector<double> supplements; // monthly amounts added to the rate
    double bonus = 0;                // per cent
    double northern = 0;             // per cent
    double district = 0;             // per cent
    double absence = 1;              // absence coefficient
    double yearHours = 0;            // working-time norm, hours a year
    double staff = 0; // management line only: headcount as entered (works derive theirs)
    QString unit;     // the structural unit the position belongs to
    double staffPerArea =
        0; // headcount per m² of the work's volume (norma_kv_m); 0: headcount from labour

    friend bool operator==(const WageLine&, const WageLine&) = default;
};

struct MaterialLine {
    int id = 0;
    QString name;
    QString unit;
    double norm = 0; // per unit of the work's volume
    double price = 0;
    QString note;

    friend bool operator==(const MaterialLine&, const MaterialLine&) = default;
};

// Fuel of a vehicle or machine.
struct FuelLine {
    int id = 0;
    QString vehicle;
    QString fuel;
    QString unit;
    double quantity = 0;
    double price = 0;
    QString note;

    friend bool operator==(const FuelLine&, const FuelLine&) = default;
};

// A fixed asset. When it is a vehicle, its transport tax (by horsepower) and
// compulsory motor insurance go to the non-operating costs.
struct AssetLine {
    int id = 0;
    QString name;
    double cost = 0;      // balance (residual) value
    QString serviceYears; // as entered
    QString note;
    QString vehicle; // the vehicle's make, for a vehicle
    double horsepower = 0;
    double motorInsurance = 0; // roubles a year

    friend bool operator==(const AssetLine&, const AssetLine&) = default;
};

struct RepairLine {
    int id = 0;
    QString name;
    double cost = 0;
    QString note;

    friend bool operator==(const RepairLine&, const RepairLine&) = default;
};

// Tools, protective clothing, stationery: so much per so many years for each
// worker of a position.
struct ProvisionLine {
    int id = 0;
    QString name;
    QString unit;
    double normQuantity = 0;
    QString normYears; // as entered
    double price = 0;
    int positionId = 0; // the wage line whose headcount it is provided for
    QString note;

    friend bool operator==(const ProvisionLine&, const ProvisionLine&) = default;
};

struct ExpenseLine {
    int id = 0;
    QString name;
    double sum = 0;
    QString note;

    friend bool operator==(const ExpenseLine&, const ExpenseLine&) = default;
};

// The cost lines of one work (or of the management line).
struct CostLines {
    std::vector<WageLine> wages;
    std::vector<MaterialLine> materials;
    std::vector<FuelLine> fuel;
    std::vector<AssetLine> assets;
    std::vector<RepairLine> repair;
    std::vector<ProvisionLine> tools;
    std::vector<ProvisionLine> protection;
    std::vector<ExpenseLine> other;

    friend bool operator==(const CostLines&, const CostLines&) = default;
};

enum class WorkKind {
    Periodic, // "Содержание (периодическое обслуживание)"
    Minor,    // "Содержание (мелкий ремонт)"
    Current,  // "Текущий ремонт"
    Capital,  // "Капитальный ремонт"
    Utility,  // "Коммунальные услуги"
};

// The kinds' names, in the order of WorkKind, as windows and reports write them.
inline constexpr const char* workKindNames[] = {
    "Содержание (периодическое обслуживание)",
    "Содержание (мелкий ремонт)",
    "Текущий ремонт",
    "Капитальный ремонт",
    "Коммунальные услуги",
};
constexpr int workKindCount = int(std::size(workKindNames));

struct Work {
    int id = 0;
    WorkKind kind = WorkKind::Periodic;
    QString group;
    QString name;
    QString unit;
    double volume = 0; // a year for repair kinds; the yearly sum for a utility
    double days = 0;
    QString periodName;
    QString periodNorm; // repetitions a period, as entered
    double norm = 0;    // hours per unit of volume
    QString note;
    CostLines costs;
    bool contractor = false; // done by a contractor

    friend bool operator==(const Work&, const Work&) = default;
};

// The ten characteristics of a building, in the window's order.
struct Characteristics {
    QString category;
    double serviceYears = 0;
    double wear = 0; // per cent
    int floors = 0;
    int entrances = 0;
    int lifts = 0;
    int flats = 0;
    double residentialArea = 0; // m², the flats' total area
    int residents = 0;
    double nonResidentialArea = 0; // m²

    friend bool operator==(const Characteristics&, const Characteristics&) = default;
};

struct Building {
    int id = 0;
    QString city;
    QString street;
    QString number;
    Characteristics characteristics;
    std::vector<Work> works;

    // "city, street, number", the parts left empty passed over.
    QString address() const {
        QStringList parts;
        for (const QString& part : {city, street, number})
            if (!part.trimmed().isEmpty())
                parts << part.trimmed();
        return parts.join(QStringLiteral(", "));
    }

    // The area the tariffs are divided by: residential and non-residential together.
    double area() const {
        return characteristics.residentialArea + characteristics.nonResidentialArea;
    }

    friend bool operator==(const Building&, const Building&) = default;
};

// The twelve kinds of the management line's other expenses.
constexpr int managementExpenseKinds = 12;

struct ManagementLine {
    CostLines costs; // its "other" lines are unused: see expenses
    std::array<std::vector<ExpenseLine>, managementExpenseKinds> expenses;
    std::vector<ProvisionLine> stationery;

    friend bool operator==(const ManagementLine&, const ManagementLine&) = default;
};

// An item of a development fund. An item of the organisation's own
// development is financed from four sources, its sum being theirs together;
// a social item has its sum only.
struct DevelopmentFund {
    int id = 0;
    QString name;
    double sum = 0;
    QString note;
    double fromDepreciation = 0;
    double targeted = 0;
    double fromProfit = 0;
    double borrowed = 0;

    friend bool operator==(const DevelopmentFund&, const DevelopmentFund&) = default;
};

struct Organisation {
    Particulars particulars;
    Taxes taxes;
    Parameters parameters;
    PayScale payScale;
    std::vector<Building> buildings;
    ManagementLine management;
    std::vector<DevelopmentFund> organisationFunds;
    std::vector<DevelopmentFund> socialFunds;

    friend bool operator==(const Organisation&, const Organisation&) = default;
};

} // namespace model
