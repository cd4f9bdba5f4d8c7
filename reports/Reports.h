#pragma once

// The filled reports: a report is its template's own workbook description
// with the organisation's figures set and rows inserted, written by the same
// workbook writer. Figures are the engine's, unrounded; the cells' number
// formats round them for the reader.

#include "engine/comparison.h"
#include "engine/engine.h"
#include "model/organisation.h"
#include "resources/xls/Sheet.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace reports {

// What a report covers.
enum class Scope {
    Organisation, // every building
    Building,     // one building
    Work,         // one work of one building
    Management,   // the management line
    Improvement,  // the buildings of one degree of improvement
};

struct Report {
    std::string name; // the template's resource name: "T7"
    QString title;    // the command's caption, also the start of the file name
    Scope scope;
};

// Every report, in the order of the commands.
const std::vector<Report>& catalogue();
// The report of that name; nullptr when there is none.
const Report* find(const std::string& name);

// Whose cost lines a cost-item breakdown shows.
enum class Lines {
    Building,              // the works of one building
    Management,            // the management line
    ManagementByBuildings, // the management line's part that falls on each building
};

// The part of the organisation a report covers: indexes into its buildings
// and that building's works, or the degree of improvement (a building's
// category).
struct Target {
    int building = -1;
    int work = -1;
    QString improvement;
    Lines lines = Lines::Building;
};

struct Input {
    const model::Organisation& organisation;
    const engine::OrganisationResult& result;
    Target target;
    bool sample = false; // no database is open: the title area says so
};

// The note in the title area of a report made from the sample inputs.
QString sampleNote();

// The empty template of a report as its description.
xls::Workbook emptyTemplate(const std::string& name);

// The filled report. Throws std::invalid_argument when the target does not
// name what the report's scope needs.
xls::Workbook fill(const Report& report, const Input& input);

// The owners' summary ("Сводка для собрания собственников"): one page per
// building, for the target's building or, with none (-1), for every one.
xls::Workbook ownersSummary(const Input& input);

// The comparison of two periods ("Сравнение периодов"): per building and per
// work the tariffs then and now, the change and the cost items that moved it.
xls::Workbook periodComparison(const engine::Comparison& comparison, bool sample);

// How often a work is done, in words: "2 раза в сутки", "1 раз в неделю".
QString periodicity(const model::Work& work);

// Writes the workbook to `file` through a temporary file in the same folder,
// renamed over the target once complete; nothing is left behind on failure.
// Returns an empty string, or the reason in Russian for the user.
QString save(const xls::Workbook& book, const std::filesystem::path& file);

// The same for any writer: `write` fills the temporary file it is given and
// throws when it cannot.
QString saveThrough(const std::filesystem::path& file,
                    const std::function<void(const std::filesystem::path&)>& write);

} // namespace reports
