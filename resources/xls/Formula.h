#pragma once

// The small formula language of the templates: cell and range references
// with optional $ parts, numbers, + - * /, unary minus, the comparisons
// = <> < > <= >=, parentheses, SUM with one or more arguments and IF with
// two or three. A formula compiles into BIFF8 tokens (reverse Polish) and
// evaluates against the sheet's numbers for its cached result.

#include "resources/xls/Sheet.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace xls {

class Formula {
public:
    // Throws std::invalid_argument on a syntax error or an unknown function.
    explicit Formula(std::string_view text); // with or without the leading '='
    ~Formula();
    Formula(Formula&&) noexcept;

    std::vector<uint8_t> tokens() const;

    struct Value {
        double number = 0;
        bool error = false; // #DIV/0!
    };
    // The value of a cell, for references; an empty or text cell counts as 0.
    using CellValue = std::function<Value(CellRef)>;
    Value evaluate(const CellValue& cell) const;

    struct Node;

private:
    std::unique_ptr<Node> root_;
};

// The formula text after rows were inserted into its sheet: every reference
// to row `fromRow` (0-based) or below, relative or absolute, moves down by
// `count` rows, and the rest of the text stays as it is. A range that starts
// above the inserted rows and ends below them grows. Throws std::out_of_range
// when a reference would move past the last row of a sheet.
std::string shiftRows(std::string_view formula, int fromRow, int count);

} // namespace xls
