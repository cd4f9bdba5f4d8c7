#pragma once

#include <QString>

#include <vector>

class StringGrid;

// A grid's content as data: its rows, row 0 the headings, each row a list of
// cell texts. Rows may be shorter than the widest one; the missing cells stay
// empty.
using GridRow = std::vector<QString>;
using GridTable = std::vector<GridRow>;

// Sets the grid's column and row counts to the table's and writes every cell,
// column by column. Fitting the grid is the caller's next step.
void layTable(StringGrid& grid, const GridTable& table);
