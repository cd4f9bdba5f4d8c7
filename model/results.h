#pragma once

#include "model/costitems.h"
#include "model/organisation.h"

#include <array>
#include <vector>

// The figures a recalculation gives: the engine calculates them, the windows
// and reports show them and the store writes them as they are. Every figure
// is an unrounded double.

namespace model {

// Figures by cost item with the total and the tariff per m² a month.
struct Items {
    std::array<double, costItemCount> amounts{};
    double total = 0;
    double tariff = 0;

    double operator[](CostItem item) const { return amounts[size_t(item)]; }
    double& operator[](CostItem item) { return amounts[size_t(item)]; }
    Items& operator+=(const Items& other);
};

struct WageResult {
    double labour = 0;    // labour input, hours a year
    double headcount = 0; // normative headcount
    double rate = 0;      // tariff rate, a month
    double wage = 0;      // with bonuses and supplements, a month
    double month = 0;     // for the headcount, a month
    double year = 0;
    double socialYear = 0;
    double socialMonth = 0;
};

struct MaterialResult {
    double quantity = 0;
    double sum = 0;
};

struct AssetResult {
    double normPercent = 0;
    double sum = 0;
};

struct ProvisionResult {
    double perYear = 0;
    double headcount = 0; // of the position it is provided for
    QString position;
    double sum = 0;
};

struct NonOperatingResult {
    double vat = 0;
    double transport = 0;
    double property = 0;
    double motorInsurance = 0;
    double total = 0;
};

// Taxes paid out of the profit: VAT and profit tax under the traditional
// regime; under a simplified one the simplified tax stands in the profit
// tax's place.
struct DeductedResult {
    double vat = 0;
    double profitTax = 0;
    double total = 0;
};

// The totals of a work or of the management line.
struct LineTotals {
    WageResult wageTotal; // rate: unused
    NonOperatingResult nonOperating;
    DeductedResult deducted;
    Items items;
};

// The totals with every cost line calculated, for a breakdown; each list runs
// parallel to the cost lines of its kind.
struct LineResults : LineTotals {
    std::vector<WageResult> wages;
    std::vector<MaterialResult> materials;
    std::vector<double> fuel;
    std::vector<AssetResult> assets;
    std::vector<double> repair;
    std::vector<ProvisionResult> tools;
    std::vector<ProvisionResult> protection;
    std::vector<ProvisionResult> stationery;
    std::array<double, managementExpenseKinds> expenseKinds{}; // management only
};

// One work's lines as calculated, or the management line's (id 0).
struct WorkLines {
    int id = 0;
    LineResults lines;
};

// The totals of one building.
struct BuildingTotal {
    int id = 0;
    Items total;
};

// What a recalculation leaves in the organisation's store: every work with
// its lines calculated, the management line first, and every building's
// totals.
struct CalculatedResults {
    std::vector<WorkLines> works;
    std::vector<BuildingTotal> buildings;
};

} // namespace model
