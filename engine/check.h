#pragma once

#include "engine/engine.h"

#include <QString>

#include <vector>

// The data check: inputs that cannot be right, or figures that cannot be
// computed from them. Warnings, not refusals: the economist decides.

namespace engine {

// Where the check draws the line between plausible and suspect, in one place.
namespace limits {
constexpr double minYearHours = 1000; // working-time norm, hours a year
constexpr double maxYearHours = 2500;
constexpr double maxTariff = 50;           // roubles per m² a month, one work
constexpr double maxMaterialsToWages = 10; // materials against wages
constexpr double minDeflator = 0.5;
constexpr double maxDeflator = 2;
} // namespace limits

// One thing that looks wrong and where it is.
struct Finding {
    enum Place {
        Parameters, // the calculation parameters
        Building,   // a building's characteristics
        Work,       // a work or one of its cost lines
        Management, // the management line or one of its cost lines
    };
    Place place = Parameters;
    int buildingId = 0; // Building, Work
    int workId = 0;     // Work
    QString building;   // the building's address; empty for none
    QString work;       // the work's name; empty for none
    QString line;       // the cost line's name; empty for none
    QString text;       // what looks wrong, a sentence in Russian
};

// Everything the check finds in `organisation`, whose figures are `result`,
// in the order of the buildings and works.
std::vector<Finding> checkData(const model::Organisation& organisation,
                               const OrganisationResult& result);

} // namespace engine
