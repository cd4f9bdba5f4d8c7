#pragma once

#include "engine/engine.h"
#include "model/document.h"
#include "model/organisation.h"
#include "toolkit/GridTable.h"

#include <optional>
#include <vector>

// The calculation windows' grids composed from calculated figures.

// What the windows show: the document's inputs and their results, the
// figures the document shares with every window and report (calculated only
// when the document has changed since they were last asked for).
struct Shown {
    const model::Organisation& inputs;
    const engine::OrganisationResult& results;
};
Shown calculated(const model::Document& document);

// A group of works: its name within one kind of works.
struct WorkGroup {
    model::WorkKind kind;
    QString name;
};
// The positions in `building.works` of the works of `group`, in order.
std::vector<size_t> groupWorks(const model::Building& building, const WorkGroup& group);

// How a grid writes amounts: money texts in the tariffs window's breakdowns
// and in tax grids, plain numbers in summaries and the management window.
enum class Amounts { Money, Plain };

// Tariffs window.
GridTable workParameters(const model::Work& work, const engine::WorkResult& result);
// The tariff grid of `building`: its total, the group's total and the group's
// works; no group (a node that is not a group of works): zeros and no works.
GridTable tariffGrid(const model::Building& building, const engine::BuildingResult& result,
                     const std::optional<WorkGroup>& group);

// Breakdown grids of one work or of the management line.
GridTable wagesGrid(const model::CostLines& lines, const engine::LineResults& r, Amounts form);
GridTable materialsGrid(const model::CostLines& lines, const engine::LineResults& r);
GridTable fuelGrid(const model::CostLines& lines, const engine::LineResults& r, Amounts form);
GridTable assetsGrid(const model::CostLines& lines, const engine::LineResults& r, Amounts form);
GridTable repairGrid(const model::CostLines& lines, const engine::LineResults& r, Amounts form);
GridTable toolsGrid(const model::CostLines& lines, const engine::LineResults& r, Amounts form);
GridTable protectionGrid(const model::CostLines& lines, const engine::LineResults& r, Amounts form);
GridTable otherGrid(const model::CostLines& lines, const engine::LineResults& r);
GridTable nonOperatingGrid(const model::Taxes& taxes, const engine::LineResults& r, Amounts form);
GridTable deductedGrid(const model::Taxes& taxes, const engine::DeductedResult& d, Amounts form,
                       const QString& nameHeading = {});

// Management window.
GridTable managementSummary(const engine::LineResults& r);
GridTable stationeryGrid(const model::ManagementLine& line, const engine::LineResults& r);
GridTable expenseKindsGrid(const engine::LineResults& r);
// The lines of one of the twelve kinds of expenses with their total.
GridTable expenseKindGrid(const model::ManagementLine& line, const engine::LineResults& r,
                          int kind);

// Profit window.
GridTable profitTaxGrid(const Shown& shown);
GridTable profitGrid(const Shown& shown);
