#pragma once

#include "model/organisation.h"

#include <iterator>
#include <vector>

// Works of one building copied, with their cost lines, to other buildings:
// the rule behind "Применить к другим домам...". A copy is a new work (id 0)
// whose cost lines keep the source's ids, so that the store, giving them new
// ids, can still tell which wage line a tool or protection line is provided for.

namespace model {

// A figure of a building a copied work's volume can be taken from.
enum class Measure {
    ResidentialArea,
    NonResidentialArea,
    TotalArea,
    Flats,
    Residents,
    Floors,
    Entrances,
    Lifts,
};

// The measures' names, in the order of Measure, with their units.
inline constexpr const char* measureNames[] = {
    "Площадь жилых помещений, кв.м.",
    "Площадь нежилых помещений, кв.м.",
    "Общая площадь помещений, кв.м.",
    "Квартиры, ед.",
    "Количество проживающих, чел.",
    "Этажи",
    "Входы и выходы",
    "Лифты",
};
constexpr int measureCount = int(std::size(measureNames));

double measureOf(const Building& building, Measure measure);

// Whether two works are the same work for a building: the same kind and the
// same name, case, "ё" and extra spaces aside.
bool sameWork(const Work& a, const Work& b);

// What becomes of a work already in a building with the name of one applied.
enum class SameName {
    Replace, // the copy takes its place; it goes with its cost lines and results
    Keep,    // it stays as it is and that work is not copied there
};

// A building the works go to, with the volume each work takes there, in the
// order of the works applied.
struct WorkTarget {
    int building = 0;
    std::vector<double> volumes;
};

// What applying the works did: the works added (replacements among them),
// those of the same name replaced, and those kept instead of a copy.
struct AppliedWorks {
    int added = 0;
    int replaced = 0;
    int kept = 0;
    int buildings = 0;        // the buildings that received at least one copy
    std::vector<int> removed; // ids of the works replaced
};

// Copies `works` into every target building of `organisation` with the
// target's volumes. A replaced work's copy takes its place in the building's
// list; any further work of that name there goes too. A target naming no
// building of the organisation is passed over.
AppliedWorks applyWorks(Organisation& organisation, const std::vector<Work>& works,
                        const std::vector<WorkTarget>& targets, SameName sameName);

} // namespace model
