#pragma once

#include "toolkit/GridTable.h"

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

struct CostItem {
    const char* heading; // summary grid heading
    const char* tab;     // caption of the tab that breaks it down; nullptr: none
    bool inManagement;   // the management window shows this column
};

// In summary-grid order, after the four leading columns.
const std::vector<CostItem>& costItems();

// The cost item in summary column `col` of `window`, or nullptr for the
// leading columns and columns beyond the last item.
const CostItem* costItemAt(SummaryWindow window, int col);

// The caption of the tab a selection in summary column `col` brings forward,
// or nullptr where the column has no tab.
const char* tabForColumn(SummaryWindow window, int col);

// Row 0 of a summary grid: "ID", the name heading, tariff, total, cost items.
GridRow summaryHeadings(SummaryWindow window, const char* nameHeading);

// Cells given by column, for total rows and heading changes.
using CellTexts = std::vector<std::pair<int, const char*>>;

// Headings of `set` (with `headingChanges` applied) above `rows`.
GridTable breakdownTable(ColumnSet set, const GridTable& rows,
                         const CellTexts& headingChanges = {});

// A breakdown with no items: the headings and the total row, "ИТОГО" in the
// name column, `totals` in their columns, every other cell empty.
GridTable totalRowOnly(ColumnSet set, const CellTexts& totals,
                       const CellTexts& headingChanges = {});

// Lays `table` into `grid` and fits it.
void fillGrid(StringGrid* grid, const GridTable& table);
