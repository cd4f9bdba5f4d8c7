#pragma once

#include "import/Sheets.h"

#include <optional>

namespace importing {

// The number a cell holds: the file's number, or its text read by the
// program's one rule for numbers ("7 250,5", "1 234.5"). Nothing when the
// cell is empty or its text is not a number.
std::optional<double> numberOf(const Cell& cell);

} // namespace importing
