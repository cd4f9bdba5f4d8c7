/*
 * Copies works into buildings in place. applyWorks goes over each target building and compares
 * every work with the building's own works by sameWork. A work already present is either counted
 * as kept, or a fresh copy with id 0 and the target's volume goes to place(). place() puts the
 * copy where the first work of that name stood and removes every work of that name. The
 * AppliedWorks counts and removed ids are built up along the way.
 */
#include "model/applyworks.h"

#include <algorithm>

namespace model {

double measureOf(const Building& building, Measure measure) {
    const Characteristics& c = building.characteristics;
    switch (measure) {
    case Measure::ResidentialArea:
        return c.residentialArea;
    case Measure::NonResidentialArea:
        return c.nonResidentialArea;
    case Measure::TotalArea:
        return building.area();
    case Measure::Flats:
        return c.flats;
    case Measure::Residents:
        return c.residents;
    case Measure::Floors:
        return c.floors;
    case Measure::Entrances:
        return c.entrances;
    case Measure::Lifts:
        return c.lifts;
    }
    // Reached only for a value outside the enumerators, giving 0.
    return 0;
}

namespace {

QString folded(const QString& name) {
    // Trims, collapses runs of spaces, lowercases and folds ё into е, so " Уборка  Лестниц " and
    // "уборка лестниц" match.
    return name.simplified().toLower().replace(QChar(0x0451), QChar(0x0435)); // ё -> е
}

Building* findBuilding(Organisation& organisation, int id) {
    for (Building& b : organisation.buildings)
        if (b.id == id)
            return &b;
    return nullptr;
}

// Puts `copy` into `building`: in the place of the first work of its name,
// which goes with every other one of that name, or at the end.
void place(Building& building, const Work& copy, AppliedWorks& applied) {
    auto first = std::find_if(building.works.begin(), building.works.end(),
                              [&copy](const Work& w) { return sameWork(w, copy); });
    if (first == building.works.end()) {
        building.works.push_back(copy);
        return;
    }
    // The position is taken before erasing. Every erased work lies at or after it, so the index
    // still points to the same place for the insert.
    const std::size_t at = std::size_t(first - building.works.begin());
    for (const Work& w : building.works)
        if (sameWork(w, copy) && w.id != 0) { // a copy made just before is no stored work
            applied.removed.push_back(w.id);
            ++applied.replaced;
        }
    std::erase_if(building.works, [&copy](const Work& w) { return sameWork(w, copy); });
    building.works.insert(building.works.begin() + std::ptrdiff_t(at), copy);
}

} // namespace

bool sameWork(const Work& a, const Work& b) {
    return a.kind == b.kind && folded(a.name) == folded(b.name);
}

AppliedWorks applyWorks(Organisation& organisation, const std::vector<Work>& works,
                        const std::vector<WorkTarget>& targets, SameName sameName) {
    AppliedWorks applied;
    for (const WorkTarget& target : targets) {
        Building* building = findBuilding(organisation, target.building);
        if (!building)
            continue;
        bool received = false;
        for (std::size_t i = 0; i < works.size(); ++i) {
            // Checked against the building as it now stands, including copies placed earlier in
            // this loop. With Keep, a work in `works` named like an earlier one is therefore kept
            // rather than copied.
            const bool present = std::any_of(building->works.begin(), building->works.end(),
                                             [&](const Work& w) { return sameWork(w, works[i]); });
            if (present && sameName == SameName::Keep) {
                ++applied.kept;
                continue;
            }
            Work copy = works[i];
            copy.id = 0;
            // A work with no volume given keeps the source's volume: two volumes for three works
            // leave the third work's volume as it was.
            if (i < target.volumes.size())
                copy.volume = target.volumes[i];
            place(*building, copy, applied);
            ++applied.added;
            received = true;
        }
        applied.buildings += received;
    }
    return applied;
}

} // namespace model
