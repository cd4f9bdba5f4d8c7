#pragma once

#include "model/costitems.h"
#include "toolkit/GridTable.h"

#include <optional>
#include <utility>
#include <vector>

class StringGrid;

// The cost items both calculation windows break their costs down by, and the
// column sets of the breakdown grids on their tabs.

enum class ColumnSet {
    Wages,
    Materials,
    Fuel,
    Depreciation,
    Repair,
    Tools,
    LabourProtection,
    Stationery,
    Expense,
    NonOperating,
    DeductedProfit,
};

struct ColumnSetDef {
    GridRow headings;
    int nameCol; // where a total row writes "ИТОГО"
    int sumCol;
};

const ColumnSetDef& columnSet(ColumnSet set);

// The two windows whose summary grid columns are the cost items.
enum class SummaryWindow { Tariffs, Management };

// The cost items of `window`'s summary columns after the four leading ones.
std::vector<model::CostItem> summaryItems(SummaryWindow window);

// The cost item whose tab a selection in summary column `col` of `window`
// brings forward; none for the leading columns, items without a tab and
// columns beyond the last item.
std::optional<model::CostItem> tabForColumn(SummaryWindow window, int col);

// The cost-item breakdown a report button of a calculation window asks for.
struct BreakdownRequest {
    std::optional<model::CostItem> item; // the tab's; none: the management overhead as a whole
    int expenseKind = -1;     // a kind of the management's other direct costs (a sub-tab)
    bool management = false;  // the management line's lines, not the building's works'
    bool byBuildings = false; // the management line's part of each building
};

// Row 0 of a summary grid: "ID", the name heading, tariff, total, cost items.
GridRow summaryHeadings(SummaryWindow window, const QString& nameHeading);

// Cells given by column, for total rows and heading changes.
using CellTexts = std::vector<std::pair<int, QString>>;

// Headings of `set` (with `headingChanges` applied) above `rows`.
GridTable breakdownTable(ColumnSet set, const GridTable& rows,
                         const CellTexts& headingChanges = {});

// The total row of `set`: "ИТОГО" in its name column, `cells` in theirs,
// every other cell empty.
GridRow totalRow(ColumnSet set, const CellTexts& cells);

// Lays `table` into `grid` and fits it.
void fillGrid(StringGrid* grid, const GridTable& table);
