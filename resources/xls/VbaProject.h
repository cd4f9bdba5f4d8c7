#pragma once

// The macro project of a workbook: the storage "_VBA_PROJECT_CUR" with the
// streams "PROJECT" and "PROJECTwm" and the storage "VBA" (streams "dir",
// "_VBA_PROJECT", Module1 and the two document modules).

#include "resources/xls/CompoundFile.h"
#include "resources/xls/Sheet.h"

#include <cstdint>
#include <string>
#include <vector>

namespace xls {

// The names of the document modules that the workbook's CODENAME records name.
inline constexpr const char* kWorkbookModule = "ЭтаКнига";
inline constexpr const char* kSheetModule = "Лист1";

Storage vbaProjectStorage(Macros macros);

// The source text of Module1 for a macro set (lines end in CR LF).
std::string module1Source(Macros macros);

// The compression of the VBA file format (a CompressedContainer).
std::vector<uint8_t> compressVba(const std::vector<uint8_t>& data);

} // namespace xls
