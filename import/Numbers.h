#pragma once

#include "import/Sheets.h"

#include <optional>

namespace importing {

// The number a cell holds: the file's number, or a text such as "7 250,5" or
// "1 234.5" (a comma or a point before the fraction, spaces between the
// thousands). Nothing when the cell is empty or its text is not a number.
std::optional<double> numberOf(const Cell& cell);

} // namespace importing
