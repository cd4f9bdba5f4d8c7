#pragma once

#include "toolkit/GridTable.h"

#include <vector>

// The texts the calculation windows show with no database open, cell by
// cell: one building, the group "Уборка мест общего пользования" and its one
// work, with the work's cost breakdown, tariff and profit figures, written out
// as fixed texts.

// The one group of works the sample data set details.
extern const char* const sampleGroup;

// A grid's content and the designer name of the grid it goes into.
struct SampleGrid {
    const char* grid;
    GridTable table;
};

// Tariffs window: the tab grids in the order they are filled.
const std::vector<SampleGrid>& tariffTabGrids();
// Tariffs window: the tariff grid for the sample group and for any other.
const GridTable& tariffSampleGroup();
const GridTable& tariffOtherGroup();

// Management overhead window: the summary, tab and stationery grids in the
// order they are filled, and the layout every other sub-tab grid shares.
const std::vector<SampleGrid>& managementGrids();
const GridTable& managementExpenseSubTab();

// Profit window: the tax grid, then the profit grid.
const std::vector<SampleGrid>& profitGrids();
