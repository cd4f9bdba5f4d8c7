/*
 * Fits a freshly filled StringGrid to its content and resets a grid to its headings plus one empty
 * row. autoSizeGrid calls clearGrid for a grid of headings only, after the widths are measured, so
 * the added row plays no part in them.
 */
#include "toolkit/GridHelpers.h"

#include "toolkit/StringGrid.h"

void autoSizeGrid(StringGrid* grid) {
    // The width -1 hides column 0, and the loop below then leaves that column's width alone.
    if (grid->cell(0, 0) == QLatin1String("ID"))
        grid->setColWidth(0, -1);
    for (int c = 0; c < grid->colCount(); ++c) {
        // Starting at 10 gives an empty column 15 pixels once the 5 are added.
        int width = 10;
        for (int r = 0; r < grid->rowCount(); ++r)
            width = qMax(width, grid->textWidth(grid->cell(c, r)));
        if (grid->colWidth(c) != -1)
            grid->setColWidth(c, width + 5);
    }
    // The widths above were found before the empty row is added.
    if (grid->rowCount() == 1)
        clearGrid(grid);
    // This runs after clearGrid, so a row clearGrid adds is made 16 pixels high as well.
    for (int r = 0; r < grid->rowCount(); ++r)
        grid->setRowHeight(r, 16);
    grid->repaint();
}

void clearGrid(StringGrid* grid) {
    for (int c = 0; c < grid->colCount(); ++c)
        for (int r = grid->rowCount() - 1; r >= 1; --r)
            grid->setCell(c, r, QString());
    grid->setRowCount(2);
    grid->setFixedRows(1);
}
