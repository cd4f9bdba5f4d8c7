#pragma once

#include "resources/xls/Sheet.h"

#include <filesystem>

namespace xls {

// Writes the complete Excel 97-2003 file: the compound file with the workbook
// stream, the standard streams and, when the workbook has macros, its macro project.
void writeWorkbook(const Workbook& book, const std::filesystem::path& file);

} // namespace xls
