// The comparison of two periods as a workbook: per building a bold total row
// and under it a row per work, with the tariffs then and now per m² a month,
// the change in roubles and per cent, the cost items that moved it most and
// a note on works of one period only.

#include "engine/format.h"
#include "reports/Filling.h"
#include "resources/xls/Forms.h"

#include <iterator>

namespace reports {

namespace {

using xls::Format;
using xls::Sheet;
using namespace detail;

// Nine columns, A to I, matching `Span`; the static_assert in `periodComparison` ties the headings
// to this count.
constexpr int Columns = 9; // A to I
const char* const Span = "A%1:I%1";

// `arg` fills both `%1` markers, so row 3 gives "A3:I3", one merge across the whole table width.
std::string spanAt(int row) {
    return utf8(QString::fromLatin1(Span).arg(row));
}

// The shared cell style of the table rows: size 9, boxed, wrapped and top-aligned, with the number
// format General unless one is given.
Format rowFormat(bool bold, const char* numFmt = xls::fmt::General) {
    return Format::body().size(9).bold(bold).box().num(numFmt).wrap().top_();
}

// A tariff of a period that has the row, else an empty cell.
void tariffCell(Sheet& s, int col, int row, bool present, double tariff, bool bold) {
    if (present)
        s.number(cell(col, row), tariff, rowFormat(bold, xls::fmt::Dec2));
    else
        s.blank(cell(col, row), rowFormat(bold));
}

// Writes one row across A to I. C is the change and D the percent, which falls back to the centred
// not-computable text when `percent()` has no value. The bold flag carries through every cell, so
// total and work rows differ only in weight.
void comparedRow(Sheet& s, int row, const QString& number, const engine::ComparedRow& r,
                 bool bold) {
    const Format text = rowFormat(bold);
    s.text(cell(0, row), utf8(number), Format(text).center());
    s.text(cell(1, row), utf8(r.name), text);
    s.text(cell(2, row), utf8(r.group), text);
    tariffCell(s, 3, row, r.inThen, r.tariffThen, bold);
    tariffCell(s, 4, row, r.inNow, r.tariffNow, bold);
    s.number(cell(5, row), r.change(), rowFormat(bold, xls::fmt::Dec2));
    if (const std::optional<double> percent = r.percent())
        s.number(cell(6, row), *percent, rowFormat(bold, xls::fmt::Dec2));
    else
        s.text(cell(6, row), utf8(format::notComputable()), Format(text).center());
    s.text(cell(7, row), utf8(engine::moversText(r)), text);
    s.text(cell(8, row), utf8(engine::presenceNote(r)), Format(text).italic());
}

} // namespace

// With `sample` set, the note takes row 1 and every later row moves down by one. Rows are counted
// here from 1, as `cell` expects.
xls::Workbook periodComparison(const engine::Comparison& c, bool sample) {
    xls::Workbook book("comparison", "1", xls::Orientation::Landscape, 100);
    Sheet& s = book.sheet;
    const double widths[Columns] = {6, 40, 22, 11, 11, 11, 11, 42, 16};
    for (int col = 0; col < Columns; ++col)
        s.width(xls::columnName(col), widths[col]);
    s.page().left = s.page().right = 0.5;

    int row = 1;
    if (sample)
        s.merge(spanAt(row++), utf8(sampleNote()), Format::body().bold().italic());
    s.merge(spanAt(row++), utf8(c.organisation), Format::body().bold().center());
    // Leaves a blank row between the organisation's name and the title.
    ++row;
    s.merge(spanAt(row++), "СРАВНЕНИЕ ТАРИФОВ ДВУХ ПЕРИОДОВ", Format::title().bold().center());
    s.merge(spanAt(row++),
            "на содержание и ремонт общего имущества, руб. за кв.м общей площади в месяц",
            Format::body().center());
    s.merge(spanAt(row++),
            utf8(QStringLiteral("Прошлый период: %1; новый период: %2")
                     .arg(engine::periodText(c.then), engine::periodText(c.now))),
            Format::body().center());
    // Leaves a blank row between the period line and the headings.
    ++row;

    static_assert(std::size(engine::comparisonHeadings) == Columns);
    const Format heading = xls::forms::heading(true, 9);
    for (int col = 0; col < Columns; ++col)
        s.text(cell(col, row), engine::comparisonHeadings[col], heading);
    s.height(row, 38);
    // `row - 1` turns the 1-based heading row into the 0-based index that the page settings take,
    // as `CellRef` does. This makes the heading repeat on each printed page.
    s.page().titleRows = {row - 1, row - 1};
    ++row;

    // Buildings are numbered "1.", "2." and so on, and their works below them "1.1.", "1.2." and
    // so on. For example, the third work of the second building reads "2.3.".
    for (size_t b = 0; b < c.buildings.size(); ++b) {
        const engine::ComparedBuilding& building = c.buildings[b];
        const QString number = QString::number(b + 1);
        comparedRow(s, row++, number + QLatin1Char('.'), building.total, true);
        for (size_t w = 0; w < building.works.size(); ++w)
            comparedRow(s, row++, QStringLiteral("%1.%2.").arg(number).arg(w + 1),
                        building.works[w], false);
    }
    // Two blank rows part the table from the caption.
    row += 2;
    s.merge(spanAt(row++),
            "Изменение в процентах считается от тарифа прошлого периода; «—»: в прошлом периоде "
            "тарифа не было.",
            Format::caption().left_());
    // The signature line is the last row, so `row` is not advanced.
    s.merge(spanAt(row), "Составил: ________________", Format::body().left_());
    // Rows grow to fit their wrapped texts first, and only then is the print scale chosen.
    fitRows(s);
    fitPrintScale(s);
    return book;
}

} // namespace reports
