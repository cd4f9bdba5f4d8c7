/*
 * Copies a GridTable cell by cell into a StringGrid that is sized to fit the table.
 */
#include "toolkit/GridTable.h"

#include "toolkit/StringGrid.h"

#include <algorithm>

void layTable(StringGrid& grid, const GridTable& table) {
    // An empty table gives 0 columns, which setColCount raises to 1.
    size_t cols = 0;
    for (const GridRow& row : table)
        cols = std::max(cols, row.size());
    grid.setColCount(int(cols));
    grid.setRowCount(int(table.size()));
    for (size_t c = 0; c < cols; ++c)
        for (size_t r = 0; r < table.size(); ++r)
            grid.setCell(int(c), int(r), c < table[r].size() ? table[r][c] : QString());
}
