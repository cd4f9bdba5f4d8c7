/*
 * Replays one edit, described by a Change, onto a freshly read organisation, so that only the part
 * the edit names replaces what is there. reapply copies `fresh`, then for the named part either
 * copies whole sections from `edited` or merges buildings and works by id through the helpers. It
 * returns nothing when a building or work it must replace cannot be found. Every part other than
 * the named one keeps fresh's values.
 */
#include "model/reapply.h"

#include <algorithm>

namespace model {

namespace {

Building* findBuilding(Organisation& o, int id) {
    const auto found = std::find_if(o.buildings.begin(), o.buildings.end(),
                                    [&](const Building& b) { return b.id == id; });
    return found == o.buildings.end() ? nullptr : &*found;
}

// The const overload reuses the mutable search, which only reads.
const Building* findBuilding(const Organisation& o, int id) {
    return findBuilding(const_cast<Organisation&>(o), id);
}

// The building's own record over the one in `into`, its works left as they
// are there; a new building (id 0) is added with its works.
bool takeBuilding(Organisation& into, const Building& edited) {
    // A new building is appended together with the works it carries.
    if (edited.id == 0) {
        into.buildings.push_back(edited);
        return true;
    }
    Building* target = findBuilding(into, edited.id);
    if (!target)
        return false;
    // The works are moved out before the assignment and put back after it. The fresh side's works
    // survive, while every other field comes from the edited building.
    std::vector<Work> works = std::move(target->works);
    *target = edited;
    target->works = std::move(works);
    return true;
}

// Every building is searched, so no building id is needed; an id found nowhere removes nothing.
void removeWork(Organisation& o, int id) {
    for (Building& b : o.buildings)
        std::erase_if(b.works, [&](const Work& w) { return w.id == id; });
}

bool takeWork(Organisation& into, int building, const Work& edited) {
    Building* target = findBuilding(into, building);
    // Fails when the building is not in `into`, even for a new work.
    if (!target)
        return false;
    if (edited.id == 0) {
        target->works.push_back(edited);
        return true;
    }
    const auto work = std::find_if(target->works.begin(), target->works.end(),
                                   [&](const Work& w) { return w.id == edited.id; });
    // An existing work id not found in that building fails the take.
    if (work == target->works.end())
        return false;
    *work = edited;
    return true;
}

} // namespace

std::optional<Organisation> reapply(const Organisation& fresh, const Organisation& edited,
                                    const Change& change) {
    Organisation result = fresh;
    // Turns false when a building or work to be replaced is missing; reapply then returns nothing
    // rather than a partial result.
    bool kept = true;
    switch (change.part) {
    case Change::Particulars:
        result.particulars = edited.particulars;
        result.taxes = edited.taxes;
        break;
    case Change::Parameters:
        result.parameters = edited.parameters;
        break;
    case Change::PayScale:
        result.payScale = edited.payScale;
        break;
    case Change::Management:
        result.management = edited.management;
        break;
    case Change::Funds:
        result.organisationFunds = edited.organisationFunds;
        result.socialFunds = edited.socialFunds;
        break;
    case Change::Building: {
        const Building* b = findBuilding(edited, change.building);
        // The building is looked up in `edited` by change.building, so with id 0 the first new
        // building there is taken and appended.
        kept = b && takeBuilding(result, *b);
        break;
    }
    case Change::BuildingRemoved:
        // Removing an id that fresh lacks changes nothing and still counts as kept.
        std::erase_if(result.buildings, [&](const Building& b) { return b.id == change.building; });
        break;
    case Change::Buildings:
        // Each edited building is merged by id, new ones appended. Once one fails, && skips the
        // rest, and the result is dropped anyway.
        for (const Building& b : edited.buildings)
            kept = kept && takeBuilding(result, b);
        break;
    case Change::Work: {
        const Building* b = findBuilding(edited, change.building);
        // Without a building the iterator stays default-constructed; the b check before it keeps
        // it from being compared or dereferenced.
        const auto work = b ? std::find_if(b->works.begin(), b->works.end(),
                                           [&](const Work& w) { return w.id == change.work; })
                            : std::vector<Work>::const_iterator{};
        kept = b && work != b->works.end() && takeWork(result, b->id, *work);
        break;
    }
    case Change::WorkRemoved:
        removeWork(result, change.work);
        break;
    case Change::Works:
        // Only new works (id 0) are added; edited works that already have ids are not rewritten
        // under this part.
        for (const Building& b : edited.buildings)
            for (const Work& w : b.works)
                if (w.id == 0)
                    kept = kept && takeWork(result, b.id, w);
        // Removals run after the additions and search every building for each id.
        for (int id : change.removed)
            removeWork(result, id);
        break;
    }
    if (!kept)
        return std::nullopt;
    return result;
}

} // namespace model
