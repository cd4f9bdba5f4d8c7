/*
 * Shared helpers for the report fillers: cell addressing by 0-based column and 1-based row,
 * writing text, numbers and formulas, copying a pattern row downward, finding the target building
 * and work, and the monthly tariff per m². The fillers call `building` or `work` before reading
 * results by the same index. They call `spread` before writing rows so that each row already has
 * the pattern's look.
 */
#include "reports/Filling.h"

#include "engine/format.h"

#include <cmath>
#include <stdexcept>

namespace reports::detail {

// Column 0 is A, so `cell(0, 5)` gives "A5". The row is used as given, from 1.
std::string cell(int column, int row) {
    return xls::columnName(column) + std::to_string(row);
}

std::string utf8(const QString& text) {
    return text.toStdString();
}

void text(xls::Sheet& s, int column, int row, const QString& value) {
    s.setText(cell(column, row), utf8(value));
}

// A figure that cannot be computed reads as the dash the windows show, not 0.
void number(xls::Sheet& s, int column, int row, double value) {
    // A NaN or infinite figure becomes the not-computable text instead of a number cell.
    if (std::isfinite(value))
        s.setNumber(cell(column, row), value);
    else
        text(s, column, row, format::notComputable());
}

void formula(xls::Sheet& s, int column, int row, const std::string& f) {
    s.setFormula(cell(column, row), f);
}

int spread(xls::Sheet& s, int first, int count) {
    // With a count of 0 or 1 nothing is inserted, yet the result still moves one row past `first`.
    // `spread(s, 15, 3)` inserts two rows after row 15 in its look and returns 18.
    if (count > 1)
        s.insertRows(first + 1, count - 1, first);
    return first + std::max(count, 1);
}

const model::Building& building(const Input& in) {
    const auto& list = in.organisation.buildings;
    if (in.target.building < 0 || size_t(in.target.building) >= list.size())
        throw std::invalid_argument("no building chosen");
    return list[size_t(in.target.building)];
}

const model::Work& work(const Input& in) {
    const model::Building& b = building(in);
    if (in.target.work < 0 || size_t(in.target.work) >= b.works.size())
        throw std::invalid_argument("no work chosen");
    return b.works[size_t(in.target.work)];
}

engine::Items tariffOn(engine::Items items, double area) {
    // For example, a total of 12000 on 100 m² gives 10 a month. A zero or negative area gives a
    // tariff of 0.
    items.tariff = area > 0 ? items.total / area / 12 : 0;
    return items;
}

} // namespace reports::detail
