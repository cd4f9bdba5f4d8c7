#pragma once

// The blocks that recur across the report forms: title lines, blank lines
// with their captions, the approval block and the signature block.

#include "resources/xls/Sheet.h"

#include <initializer_list>
#include <string_view>

namespace xls::forms {

inline constexpr const char* Agreed = "Согласовано";
inline constexpr const char* Approve = "Утверждаю";

// The texts of the blocks.
inline constexpr const char* SignatureLine = "____________________________";
inline constexpr const char* DateLine = "\"____\" ______________ 20___ г.";
inline constexpr const char* PeriodLine = "______________________________________________";

// Title lines (Arial 12, not bold) from firstRow on, one line per row, each
// merged across columns ("A:K") and centred.
void titleMerged(Sheet& s, int firstRow, std::string_view columns,
                 std::initializer_list<std::string_view> lines);
// Title lines standing left-aligned in column A.
void titleLeft(Sheet& s, int firstRow, std::initializer_list<std::string_view> lines);
// Title lines centred in their one cell of the given column ("B").
void titleCentered(Sheet& s, int firstRow, std::string_view column,
                   std::initializer_list<std::string_view> lines);

// A blank line: a run of underscores in cell or range (merged when a range)
// with the caption (Arial 8) in the same cell or range one row lower.
void blankLine(Sheet& s, std::string_view where, std::string_view caption,
               HAlign align = HAlign::Center, std::string_view line = PeriodLine);

// "Согласовано" or "Утверждаю" at cell (Arial 8), a signature line of
// underscores below it and the date line below that.
void approval(Sheet& s, std::string_view cell, std::string_view word, HAlign align = HAlign::Left);

// "Составил:" at column A of row, a line of underscores in the next row and,
// when checked, "Проверил:" two rows lower with its own line. When columns
// ("A:R") is given, each of the four cells is merged across them.
void signatures(Sheet& s, int row, bool checked = true, std::string_view columns = {});

// A table heading: bold (or regular), centred both ways, wrapping, thin box.
Format heading(bool bold = true, double points = 10);
// A table cell: thin box with the number format.
Format tableCell(std::string_view numFmt = fmt::General, double points = 10);

} // namespace xls::forms
