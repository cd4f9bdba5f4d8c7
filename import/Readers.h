#pragma once

#include "import/Sheets.h"

// The readers of each kind of file, behind readSheets(). Each throws
// ReadError.

namespace importing {

std::vector<Sheet> readCsv(const QString& path);
std::vector<Sheet> readXls(const QString& path);
std::vector<Sheet> readXlsx(const QString& path);
std::vector<Sheet> readOds(const QString& path);

// Puts `cell` at (row, column) of `sheet`, both from 0, filling the gap with
// empty cells; an empty cell is left out. Refuses a row beyond maxRows.
void place(Sheet& sheet, int row, int column, Cell cell);

// Whether the file is a compound file (as Excel 97-2003 workbooks and
// encrypted workbooks of every kind are).
bool isCompoundFile(const QString& path);

// The text of a number kept as a number, as a spreadsheet shows it in its
// general format.
QString numberText(double value);

} // namespace importing
