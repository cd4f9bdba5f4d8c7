#pragma once

class StringGrid;

// Lays out a grid its window has just filled: hides a leading key column
// headed "ID", fits every other column to its widest text (heading included)
// plus 5 pixels and never below 15, gives a grid of headings only one empty
// row, and makes every row 16 pixels high. A column the caller hid with the
// width -1 stays hidden.
void autoSizeGrid(StringGrid* grid);

// Empties the grid down to its heading row, fixed, and one empty row; the
// columns and their widths stay.
void clearGrid(StringGrid* grid);
