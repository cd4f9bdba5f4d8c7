#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// One stored value, of the storage class it is written with: NULL, integer,
// real or text. Texts stand here in UTF-8; the writer stores them in code
// page 1251. A column's affinity may still change the class as it is stored
// (a NUMERIC column keeps a whole real as an integer).
using Value = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

// Rows of one table: the columns they fill and, for each row, the values in
// that order. A column that is not named holds NULL.
struct Rows {
    std::string table;
    std::vector<std::string> columns;
    std::vector<std::vector<Value>> values;
};

// The reference rows and the leftover rows that stand one by one.
std::vector<Rows> listedRows();

// The leftover results of ot_vneexpl, ot_prib and ot_nalogi: one regular row
// or block of rows per work, with a few exceptions.
std::vector<Rows> blockRows();
