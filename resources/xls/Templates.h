#pragma once

// The report templates by family, each a list of complete workbooks.

#include "resources/xls/Sheet.h"

#include <vector>

namespace xls {

std::vector<Workbook> formTemplates();      // T1, T2, T3, T4, T13
std::vector<Workbook> costTemplates();      // T5 to T11
std::vector<Workbook> breakdownTemplates(); // T14 to T27, T221 to T2212

} // namespace xls
