#pragma once

#include "model/costitems.h"
#include "model/organisation.h"
#include "model/results.h"

#include <array>
#include <vector>

// The tariff calculation: inputs in, figures out, every figure an unrounded
// double. Totals are sums of unrounded parts; nothing is rounded until it is
// formatted. A division by a zero area, working-time norm, period or service
// life gives 0; a figure that overflows (a volume of 1e308) stays infinite or
// NaN, is shown as one that cannot be computed, and the data check names it.

namespace engine {

// A number kept as text, read by the one rule of model::readNumber; an empty
// text reads as 0, and so does an unreadable one, which a recalculation
// refuses beforehand (model::unreadableNumbers).
double textNumber(const QString& text);

// The figures of the lines and totals are model data, which the store writes
// as they are.
using model::AssetResult;
using model::DeductedResult;
using model::Items;
using model::LineResults;
using model::LineTotals;
using model::MaterialResult;
using model::NonOperatingResult;
using model::ProvisionResult;
using model::WageResult;

// A recalculation keeps the figures by cost item of every work; its lines and
// line totals are calculated when they are shown (workLines), by the same
// rules.
struct WorkResult {
    double repetitions = 0;
    double hours = 0; // labour hours before the absence coefficient
    // The part (0 to 1) of the management line the work carries: its share of
    // all works' direct costs when management is spread over them, else 0.
    double managementFraction = 0;
    Items items;
};

struct BuildingResult {
    std::vector<WorkResult> works; // in the building's order
    Items total;                   // all its works

    // The works of `group` summed, the tariff on the building's area.
    Items group(const model::Building& building, const QString& group) const;
    // The same for the works of one kind only: groups of different kinds may
    // share a name ("Кровля" in current and in capital repair).
    Items group(const model::Building& building, model::WorkKind kind, const QString& group) const;
};

struct OrganisationResult {
    std::vector<BuildingResult> buildings;
    LineResults management; // tariff on the area of all buildings
    Items total;            // every work, and the management line as a service of its own
    DeductedResult deducted;
    double plannedProfitability = 0; // per cent
};

OrganisationResult calculate(const model::Organisation& organisation);

// The monthly rate of a wage line: its salary, or without one the base rate
// times its grade's coefficient; 0 for a grade the scale lacks.
double payRate(const model::WageLine& line, const model::PayScale& scale);

// How often a work is done in a year: for periodic servicing by its
// periodicity (model::repetitionsAYear), for the other kinds once.
double repetitions(const model::Work& work);
// The labour hours of a work done `repeats` times a year: the volume times the
// time norm, times the repetitions for periodic servicing; none for a utility.
double labourHours(const model::Work& work, double repeats);

// The cost lines of work `work` of building `building`, with the management
// share `result` gave it.
LineResults workLines(const model::Organisation& organisation, const OrganisationResult& result,
                      size_t building, size_t work);

// Every work's lines as calculated, the management line's first, and every
// building's totals: what the store keeps of a recalculation.
model::CalculatedResults calculatedResults(const model::Organisation& organisation,
                                           const OrganisationResult& result);

// The part (0 to 1) of the management line that falls on building
// `building`: spread over the works, the part of all direct costs its works
// carry; as a service of its own, the part of all areas it has. 0 when there
// is nothing to divide by.
double managementPart(const model::Organisation& organisation, const OrganisationResult& result,
                      size_t building);

} // namespace engine
