/*
 * Builds the in-memory description of a one-sheet workbook. Cells keeps one vector per row, each
 * sorted by column, so a lookup binary-searches one row and an insertion shifts whole rows. Sheet
 * interns every Format through styleOf, so each cell holds only an index into formats_, where
 * index 0 stays the body format. Sheet::insertRows checks every overflow and rewrites formula
 * texts before it changes anything, then moves cells, row info and merges together so they stay
 * aligned.
 */
#include "resources/xls/Sheet.h"

#include "resources/xls/Formula.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <tuple>

namespace xls {

namespace {

// "C:E" or "C" -> first and last column, 0-based.
std::pair<int, int> columnSpan(std::string_view columns) {
    const auto colon = columns.find(':');
    // Appending "1" lets CellRef::parse read a bare column: "C:E" gives {2, 4}, and bad letters
    // throw std::invalid_argument from parse.
    const auto first = CellRef::parse(std::string(columns.substr(0, colon)) + "1").col;
    if (colon == std::string_view::npos)
        return {first, first};
    return {first, CellRef::parse(std::string(columns.substr(colon + 1)) + "1").col};
}

// Moves the rows from `first` on down by `count` rows without copying them:
// from the last one back, each is taken out and put back under its new
// number, which falls just before the one moved before it.
void moveDown(std::map<int, RowInfo>& rows, int first, int count) {
    auto placed = rows.end();
    // The count is taken before anything moves; extracting from the back while every key below
    // `first` stays put keeps the hint exact and the map in order.
    for (auto n = std::distance(rows.lower_bound(first), rows.end()); n > 0; --n) {
        auto node = rows.extract(std::prev(placed));
        node.key() += count;
        placed = rows.insert(placed, std::move(node));
    }
}

void checkFormula(std::string_view formula) {
    // Only the leading '=' is checked here, so an empty text also throws.
    if (formula.empty() || formula.front() != '=')
        throw std::invalid_argument("a formula starts with '=': " + std::string(formula));
}

} // namespace

bool Font::operator<(const Font& o) const {
    // Comparing every field gives a strict weak ordering, so styles_ treats two Fonts as one key
    // only when all fields match.
    return std::tie(name, size, bold, italic, underline) <
           std::tie(o.name, o.size, o.bold, o.italic, o.underline);
}

bool Format::operator<(const Format& o) const {
    return std::tie(font, numFmt, left, right, top, bottom, h, v, wrapText) <
           std::tie(o.font, o.numFmt, o.left, o.right, o.top, o.bottom, o.h, o.v, o.wrapText);
}

Format Format::body() {
    return Format{};
}

Format Format::title() {
    Format f;
    f.font.size = 12;
    return f;
}

Format Format::caption() {
    Format f;
    f.font.size = 8;
    return f;
}

std::string columnName(int col) {
    std::string name;
    // Bijective base 26: col 27 gives n 28, first 'B', then n 1 gives 'A', so "AB".
    for (int n = col + 1; n > 0; n = (n - 1) / 26)
        name.insert(name.begin(), char('A' + (n - 1) % 26));
    return name;
}

CellRef CellRef::parse(std::string_view a1) {
    CellRef ref;
    size_t i = 0;
    int col = 0;
    // Only uppercase letters count, so "$C$18" or "c5" leaves col 0 and throws. "AB12" gives col
    // 28 and row 12, stored as 27 and 11.
    while (i < a1.size() && a1[i] >= 'A' && a1[i] <= 'Z')
        col = col * 26 + (a1[i++] - 'A' + 1);
    int row = 0;
    const size_t digits = i;
    while (i < a1.size() && a1[i] >= '0' && a1[i] <= '9')
        row = row * 10 + (a1[i++] - '0');
    // Rejects no letters, no digits, trailing characters, row 0, and anything past 256 columns or
    // 65536 rows.
    if (col == 0 || digits == i || i != a1.size() || row == 0 || col > 256 || row > 65536)
        throw std::invalid_argument("bad cell address: " + std::string(a1));
    ref.row = row - 1;
    ref.col = col - 1;
    return ref;
}

Range Range::parse(std::string_view a1) {
    const auto colon = a1.find(':');
    if (colon == std::string_view::npos) {
        const CellRef c = CellRef::parse(a1);
        return {c, c};
    }
    Range r{CellRef::parse(a1.substr(0, colon)), CellRef::parse(a1.substr(colon + 1))};
    // A single cell becomes a one-cell range; a range whose last cell lies above or left of its
    // first throws.
    if (r.last.row < r.first.row || r.last.col < r.first.col)
        throw std::invalid_argument("bad range: " + std::string(a1));
    return r;
}

Cells::const_iterator::const_iterator(const std::vector<Row>* rows, size_t row)
    : rows_(rows), row_(row) {
    // Skips leading empty rows so begin lands on the first cell; end, built at rows_.size() with
    // at_ 0, compares equal once iteration runs out.
    while (row_ < rows_->size() && (*rows_)[row_].empty())
        ++row_;
}

Cells::const_iterator& Cells::const_iterator::operator++() {
    if (++at_ < (*rows_)[row_].size())
        return *this;
    // at_ resets before moving on, so stepping past the last cell reaches exactly {size, 0}, the
    // end position.
    at_ = 0;
    do
        ++row_;
    while (row_ < rows_->size() && (*rows_)[row_].empty());
    return *this;
}

namespace {

// The first entry of the row at or after the column.
template <class Row> auto atColumn(Row& row, int col) {
    // Binary search; it relies on each row staying sorted by column, which operator[] keeps by
    // inserting at the position found here.
    return std::lower_bound(row.begin(), row.end(), col,
                            [](const auto& entry, int c) { return entry.first.col < c; });
}

} // namespace

const Cell* Cells::find(CellRef ref) const {
    // A row outside rows_ yields nullptr rather than indexing out of range.
    if (ref.row < 0 || size_t(ref.row) >= rows_.size())
        return nullptr;
    const Row& r = rows_[size_t(ref.row)];
    const auto it = atColumn(r, ref.col);
    return it != r.end() && it->first.col == ref.col ? &it->second : nullptr;
}

const Cell& Cells::at(CellRef ref) const {
    const Cell* c = find(ref);
    if (!c)
        throw std::out_of_range("no cell " + columnName(ref.col) + std::to_string(ref.row + 1));
    return *c;
}

const Cells::Row& Cells::row(int r) const {
    // An empty static row stands in for rows out of range, so callers such as insertRows can
    // iterate any row number.
    static const Row none;
    return r >= 0 && size_t(r) < rows_.size() ? rows_[size_t(r)] : none;
}

Cell& Cells::operator[](CellRef ref) {
    // rows_ grows only as far as the row written; size_ counts only entries newly added.
    if (size_t(ref.row) >= rows_.size())
        rows_.resize(size_t(ref.row) + 1);
    Row& r = rows_[size_t(ref.row)];
    auto it = atColumn(r, ref.col);
    if (it == r.end() || it->first.col != ref.col) {
        it = r.insert(it, Entry{ref, Cell{}});
        ++size_;
    }
    return it->second;
}

void Cells::insertRows(int first, int count, int modelRow) {
    Row model;
    // The model is copied before rows shift, since modelRow is numbered as before the move and
    // only the formats are kept.
    for (const auto& [ref, cell] : row(modelRow))
        model.push_back({ref, Cell{Cell::Kind::Blank, {}, 0, cell.style}});
    if (size_t(first) < rows_.size()) {
        // Example: rows 0..9, first 3, count 2: rows 3..9 become 5..11 and each entry's stored row
        // is raised by 2 to match; rows 3 and 4 stay empty unless the model fills them.
        rows_.insert(rows_.begin() + first, size_t(count), Row{});
        for (size_t r = size_t(first + count); r < rows_.size(); ++r)
            for (Entry& e : rows_[r])
                e.first.row += count;
    } else if (!model.empty()) {
        rows_.resize(size_t(first + count));
    }
    if (model.empty())
        return;
    for (int r = first; r < first + count; ++r) {
        Row& cells = rows_[size_t(r)];
        cells = model;
        for (Entry& e : cells)
            e.first.row = r;
    }
    size_ += model.size() * size_t(count);
}

Cell& Sheet::at(std::string_view a1) {
    return cells_[CellRef::parse(a1)];
}

uint32_t Sheet::styleOf(const Format& f) {
    // Known formats return their first index; new ones append, so existing indexes never change.
    if (const auto it = styles_.find(f); it != styles_.end())
        return it->second;
    styles_.emplace(f, uint32_t(formats_.size()));
    formats_.push_back(f);
    return uint32_t(formats_.size() - 1);
}

void Sheet::text(std::string_view a1, std::string_view utf8, const Format& f) {
    Cell& c = at(a1);
    // Replaces content and format together; a missing cell is created first by at().
    c = Cell{Cell::Kind::Text, std::string(utf8), 0, styleOf(f)};
}

void Sheet::number(std::string_view a1, double value, const Format& f) {
    Cell& c = at(a1);
    c = Cell{Cell::Kind::Number, {}, value, styleOf(f)};
}

void Sheet::blank(std::string_view a1, const Format& f) {
    Cell& c = at(a1);
    c = Cell{Cell::Kind::Blank, {}, 0, styleOf(f)};
}

void Sheet::formula(std::string_view a1, std::string_view formula, const Format& f) {
    checkFormula(formula);
    Cell& c = at(a1);
    c = Cell{Cell::Kind::Formula, std::string(formula), 0, styleOf(f)};
}

void Sheet::format(std::string_view range, const Format& f) {
    // Cells missing from the range are created as blanks through operator[]; existing content is
    // kept.
    const Range r = Range::parse(range);
    const uint32_t style = styleOf(f);
    for (int row = r.first.row; row <= r.last.row; ++row)
        for (int col = r.first.col; col <= r.last.col; ++col)
            cells_[CellRef{row, col}].style = style;
}

void Sheet::restyle(int row, int first, int last, const std::function<void(Format&)>& change) {
    // Each distinct original style is changed once: cells styled 3, 3, 5 call change twice, and
    // both 3s share the new index.
    std::map<uint32_t, uint32_t> changed; // style before -> after
    for (int col = first; col <= last; ++col) {
        // row is counted from 1, hence row - 1.
        Cell& c = cells_[CellRef{row - 1, col}];
        auto [it, added] = changed.emplace(c.style, 0);
        if (added) {
            Format f = formats_[c.style];
            change(f);
            it->second = styleOf(f);
        }
        c.style = it->second;
    }
}

void Sheet::setText(std::string_view a1, std::string_view utf8) {
    Cell& c = at(a1);
    // The cell's style survives; a cell that did not exist has style 0, the body format.
    c = Cell{Cell::Kind::Text, std::string(utf8), 0, c.style};
}

void Sheet::setNumber(std::string_view a1, double value) {
    Cell& c = at(a1);
    c = Cell{Cell::Kind::Number, {}, value, c.style};
}

void Sheet::setFormula(std::string_view a1, std::string_view formula) {
    checkFormula(formula);
    Cell& c = at(a1);
    c = Cell{Cell::Kind::Formula, std::string(formula), 0, c.style};
}

void Sheet::insertRows(int before, int count, int modelRow) {
    // LastRow 65535 is the last 0-based row, matching the 65536-row limit of CellRef::parse.
    constexpr int LastRow = 65535;
    const int from = before - 1, model = modelRow - 1;
    if (from < 0 || from > LastRow || count < 0 || model < 0 || model > LastRow)
        throw std::invalid_argument("bad row insertion");
    if (count == 0)
        return;
    // count past 65536 - from would put the new rows themselves beyond the sheet.
    if (count > LastRow + 1 - from)
        throw std::out_of_range("rows inserted past the last row of the sheet");

    // Whatever can fail is worked out before the sheet changes, so that a
    // failed insertion leaves it as it was.
    auto movable = [&](int lastRow) {
        // Only content at or below `from` moves: with from 9 and count 3, a cell on row 65533
        // would reach 65536 and throws.
        if (lastRow >= from && lastRow + count > LastRow)
            throw std::out_of_range("rows inserted push the sheet past its last row");
    };
    movable(cells_.lastRow());
    if (!rows_.empty())
        movable(rows_.rbegin()->first);
    for (const Range& r : merges_)
        movable(r.last.row);
    // Shifted formula texts are collected first because shiftRows can throw; they are stored under
    // the refs as they are before the move.
    std::vector<std::pair<CellRef, std::string>> formulas;
    for (const auto& [ref, cell] : cells_)
        if (cell.kind == Cell::Kind::Formula)
            formulas.emplace_back(ref, shiftRows(cell.text, from, count));

    // Model height and one-row merges are captured before rows_ and merges_ shift, since model is
    // numbered as before the insertion.
    const auto modelInfo = rows_.find(model);
    const double modelHeight = modelInfo == rows_.end() ? 0 : modelInfo->second.height;
    std::vector<Range> modelMerges;
    for (const Range& r : merges_)
        if (r.first.row == model && r.last.row == model)
            modelMerges.push_back(r);

    // Written back before cells_ moves, while the stored refs still point at their cells.
    for (auto& [ref, text] : formulas)
        cells_[ref].text = std::move(text);
    cells_.insertRows(from, count, model);
    moveDown(rows_, from, count);
    // Each end moves on its own, so a merge across the insertion grows: rows 4..6 with from 5 and
    // count 2 become 4..8.
    for (Range& r : merges_) {
        if (r.first.row >= from)
            r.first.row += count;
        if (r.last.row >= from)
            r.last.row += count;
    }

    for (int row = from; row < from + count; ++row) {
        // Only a set height is copied; the hidden flag of the model row is not.
        if (modelHeight > 0)
            rows_[row].height = modelHeight;
        for (Range r : modelMerges) {
            // Each one-row model merge is repeated on every new row, with its columns unchanged.
            r.first.row = r.last.row = row;
            merges_.push_back(r);
        }
    }
}

void Sheet::merge(std::string_view range, const Format& f) {
    // The range is formatted before it is recorded, so every cell of the merge exists.
    format(range, f);
    merges_.push_back(Range::parse(range));
}

void Sheet::merge(std::string_view range, std::string_view utf8, const Format& f) {
    merge(range, f);
    // The first cell becomes text but keeps the merged format set just above.
    Cell& c = cells_[Range::parse(range).first];
    c.kind = Cell::Kind::Text;
    c.text = std::string(utf8);
}

void Sheet::width(std::string_view columns, double chars) {
    // Every column in the span gets its own entry in columns_, created on first use.
    const auto [first, last] = columnSpan(columns);
    for (int c = first; c <= last; ++c)
        columns_[c].width = chars;
}

void Sheet::hideColumns(std::string_view columns) {
    const auto [first, last] = columnSpan(columns);
    for (int c = first; c <= last; ++c)
        columns_[c].hidden = true;
}

void Sheet::height(int row, double points) {
    // row is counted from 1; the entry is created on first use.
    rows_[row - 1].height = points;
}

void Sheet::hideRow(int row, bool hidden) {
    rows_[row - 1].hidden = hidden;
}

Workbook::Workbook(std::string resourceName, std::string sheetName, Orientation o, int scale,
                   Macros m)
    : name(std::move(resourceName)), sheet(std::move(sheetName)), macros(m) {
    // The orientation and scale go to the sheet's own page setup; the other page settings keep
    // their defaults.
    sheet.page().orientation = o;
    sheet.page().scale = scale;
}

} // namespace xls
