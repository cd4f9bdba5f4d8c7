/*
 * Writes the recurring blocks of the report forms into a Sheet, starting from a row number or an
 * A1 cell or range. Private helpers turn a column spec and a row into A1 text (cellAt, rangeAt),
 * step a cell or range one row down (below), and choose between a single cell and a merged range
 * (put); the public builders lay their lines out in consecutive rows from the given start.
 */
#include "resources/xls/Forms.h"

#include <string>

namespace xls::forms {

namespace {

std::string cellAt(std::string_view column, int row) {
    return std::string(column) + std::to_string(row);
}

// Splits "A:K" at the colon and adds the row to both halves, so ("A:K", 8) gives "A8:K8". Without
// a colon npos + 1 wraps to 0, so ("A", 5) gives "A5:A5".
std::string rangeAt(std::string_view columns, int row) {
    const auto colon = columns.find(':');
    return cellAt(columns.substr(0, colon), row) + ":" + cellAt(columns.substr(colon + 1), row);
}

// The same cell or range one row lower.
std::string below(std::string_view where) {
    const auto colon = where.find(':');
    auto shift = [](std::string_view a1) {
        const CellRef c = CellRef::parse(a1);
        std::string col;
        // CellRef's column is zero-based, so it is turned back into letters in bijective base 26:
        // column 27 gives n = 28, first 'B', then n = 1 gives 'A', making "AB". The zero-based row
        // plus 2 is the one-based row below, so "B5" becomes "B6".
        for (int n = c.col + 1; n > 0; n = (n - 1) / 26)
            col.insert(col.begin(), char('A' + (n - 1) % 26));
        return col + std::to_string(c.row + 2);
    };
    if (colon == std::string_view::npos)
        return shift(where);
    return shift(where.substr(0, colon)) + ":" + shift(where.substr(colon + 1));
}

void put(Sheet& s, std::string_view where, std::string_view text, const Format& f) {
    if (where.find(':') == std::string_view::npos)
        s.text(where, text, f);
    else
        s.merge(where, text, f);
}

} // namespace

void titleMerged(Sheet& s, int firstRow, std::string_view columns,
                 std::initializer_list<std::string_view> lines) {
    int row = firstRow;
    for (std::string_view line : lines)
        s.merge(rangeAt(columns, row++), line, Format::title().center());
}

void titleLeft(Sheet& s, int firstRow, std::initializer_list<std::string_view> lines) {
    int row = firstRow;
    for (std::string_view line : lines)
        s.text(cellAt("A", row++), line, Format::title().left_());
}

void titleCentered(Sheet& s, int firstRow, std::string_view column,
                   std::initializer_list<std::string_view> lines) {
    int row = firstRow;
    for (std::string_view line : lines)
        s.text(cellAt(column, row++), line, Format::title().center());
}

void blankLine(Sheet& s, std::string_view where, std::string_view caption, HAlign align,
               std::string_view line) {
    // The caption takes the same alignment as the line; for "A11:K11" the caption is merged over
    // "A12:K12".
    put(s, where, line, Format::body().align(align));
    put(s, below(where), caption, Format::caption().align(align));
}

void approval(Sheet& s, std::string_view cell, std::string_view word, HAlign align) {
    const Format f = Format::caption().align(align);
    s.text(cell, word, f);
    const std::string signature = below(cell);
    s.text(signature, SignatureLine, f);
    s.text(below(signature), DateLine, f);
}

void signatures(Sheet& s, int row, bool checked, std::string_view columns) {
    const Format f = Format::caption().left_();
    auto line = [&](int r, std::string_view text) {
        if (columns.empty())
            s.text(cellAt("A", r), text, f);
        else
            s.merge(rangeAt(columns, r), text, f);
    };
    line(row, "Составил:");
    line(row + 1, SignatureLine);
    if (checked) {
        line(row + 2, "Проверил:");
        line(row + 3, SignatureLine);
    }
}

Format heading(bool bold, double points) {
    return Format::body().size(points).bold(bold).center().vcenter().wrap().box();
}

Format tableCell(std::string_view numFmt, double points) {
    return Format::body().size(points).num(std::string(numFmt)).box();
}

} // namespace xls::forms
