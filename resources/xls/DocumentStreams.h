#pragma once

// The standard streams beside the workbook: "\x01CompObj",
// "\x05SummaryInformation" and "\x05DocumentSummaryInformation".

#include <cstdint>
#include <vector>

namespace xls {

std::vector<uint8_t> compObjStream();
std::vector<uint8_t> summaryInformationStream();
std::vector<uint8_t> documentSummaryInformationStream();

// {00020820-0000-0000-C000-000000000046}, an Excel 97-2003 workbook.
extern const uint8_t kWorkbookClsid[16];

} // namespace xls
