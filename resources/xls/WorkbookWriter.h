#pragma once

#include "resources/xls/Sheet.h"

#include <filesystem>

namespace xls {

// Writes the complete Excel 97-2003 file: the compound file with the workbook
// stream, the standard streams and, when the workbook has macros, its macro project.
void writeWorkbook(const Workbook& book, const std::filesystem::path& file);

// The height, in points, a row takes for its largest font when no height is
// set, as the spreadsheet application gives it.
double naturalHeight(double fontPoints);

} // namespace xls
