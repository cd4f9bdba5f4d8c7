// How a filled report reads on paper: the organisation named in the title
// area, table texts wrapped in rows tall enough for them, and a print scale
// that keeps the type legible.

#include "reports/Filling.h"
#include "resources/xls/Forms.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace reports::detail {

namespace {

using xls::Cell;
using xls::Format;
using xls::Sheet;

// The spreadsheet's column width in points: a width of n characters of
// Arial 10 is n × 7 + 5 pixels at 96 dpi.
double columnPoints(const Sheet& s, int col) {
    const auto it = s.columns().find(col);
    if (it != s.columns().end() && it->second.hidden)
        return 0;
    const double chars = it == s.columns().end() ? 8.43 : it->second.width;
    return chars > 0 ? std::floor(chars * 7 + 5) * 0.75 : 0;
}

double columnsPoints(const Sheet& s, int first, int last) {
    double points = 0;
    for (int c = first; c <= last; ++c)
        points += columnPoints(s, c);
    return points;
}

// The merged ranges by their first cell.
std::map<xls::CellRef, xls::Range> mergesByFirstCell(const Sheet& s) {
    std::map<xls::CellRef, xls::Range> out;
    for (const xls::Range& r : s.merges())
        out[r.first] = r;
    return out;
}

// The merged range that starts at the cell, or the cell alone.
xls::Range rangeAt(const Sheet& s, xls::CellRef ref) {
    for (const xls::Range& r : s.merges())
        if (r.first.row == ref.row && r.first.col == ref.col)
            return r;
    return {ref, ref};
}

// A table's heading cell: boxed, centred both ways, wrapping.
bool isHeading(const Format& f) {
    return f.left != xls::Line::None && f.right != xls::Line::None && f.wrapText &&
           f.h == xls::HAlign::Center && f.v == xls::VAlign::Center;
}

// A cell of a table's body: lines on both sides, not a heading.
bool isTableBody(const Format& f) {
    return f.left != xls::Line::None && f.right != xls::Line::None && !isHeading(f);
}

// An amount's number format: with decimals or grouped thousands.
bool isAmount(const Format& f) {
    return f.numFmt.find(".00") != std::string::npos || f.numFmt.find("#,##") != std::string::npos;
}

// The lines a text takes when wrapped at word boundaries into `points` of
// width in its font: an average letter of Arial is about half its size wide.
int wrappedLines(const QString& text, double points, double fontPoints) {
    const double letter = fontPoints * 0.56;
    const int perLine = std::max(1, int((points - 4) / letter));
    int lines = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        int used = 0;
        ++lines;
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            int length = int(word.size());
            if (used > 0 && used + 1 + length <= perLine) {
                used += 1 + length;
                continue;
            }
            if (used > 0)
                ++lines;
            lines += (length - 1) / perLine; // a word longer than the line breaks inside
            used = (length - 1) % perLine + 1;
        }
    }
    return lines;
}

double lineHeight(double fontPoints) {
    return fontPoints * 1.3;
}

// The paper's width inside the margins (A4), in points.
double printableWidth(const xls::PageSetup& page) {
    const double paper = page.orientation == xls::Orientation::Landscape ? 841.9 : 595.3;
    return paper - (page.left + page.right) * 72;
}

int lastColumn(const Sheet& s) {
    int last = 0;
    for (const auto& [ref, c] : s.cells())
        last = std::max(last, ref.col);
    return last;
}

// The first run of rows that hold a table's headings; empty when none.
xls::PageSetup::Span headingRows(const Sheet& s) {
    xls::PageSetup::Span rows;
    for (int r = 0; r <= s.cells().lastRow(); ++r) {
        const auto& cells = s.cells().row(r);
        const bool heading = std::any_of(cells.begin(), cells.end(), [&](const auto& e) {
            return isHeading(s.formatOf(e.second));
        });
        if (heading && rows.empty())
            rows.first = rows.last = r;
        else if (heading && rows.last == r - 1)
            rows.last = r;
        else if (!rows.empty())
            break;
    }
    return rows;
}

// The name columns of the table below the headings: those left of the first
// column that holds an amount, as many as fit in `room` points.
xls::PageSetup::Span nameColumns(const Sheet& s, int belowRow, double room) {
    int firstAmount = -1;
    for (int r = belowRow + 1; r <= s.cells().lastRow() && firstAmount < 0; ++r)
        for (const auto& [ref, c] : s.cells().row(r))
            if (isTableBody(s.formatOf(c)) && isAmount(s.formatOf(c))) {
                firstAmount = ref.col;
                break;
            }
    xls::PageSetup::Span columns;
    columns.first = 0;
    columns.last = firstAmount - 1;
    while (!columns.empty() && columnsPoints(s, 0, columns.last) > room)
        --columns.last;
    return columns;
}

// The first row of the title lines (12-point type), 0-based; -1 when none.
int firstTitleRow(const Sheet& s) {
    for (const auto& [ref, c] : s.cells())
        if (c.kind == Cell::Kind::Text && s.formatOf(c).font.size >= 12)
            return ref.row;
    return -1;
}

// "ООО «Дом», ИНН 7202000000, Тюмень, Ленина, 1": the name, with the INN and
// the address when the line has room for them in `points` of width.
QString organisationLine(const model::Particulars& p, double points, double fontPoints) {
    QStringList parts{p.name.trimmed()};
    if (!p.inn.trimmed().isEmpty())
        parts << QString::fromUtf8("ИНН ") + p.inn.trimmed();
    const QString address =
        p.legalAddress.trimmed().isEmpty() ? p.actualAddress.trimmed() : p.legalAddress.trimmed();
    if (!address.isEmpty())
        parts << address;
    const QString full = parts.join(QStringLiteral(", "));
    return wrappedLines(full, points, fontPoints) > 1 ? parts.front() : full;
}

// The head's name on the signature line of the "Утверждаю" block.
void signApproval(Sheet& s, const QString& head) {
    if (head.isEmpty())
        return;
    std::vector<xls::CellRef> lines;
    for (const auto& [ref, c] : s.cells())
        if (c.kind == Cell::Kind::Text && c.text == xls::forms::Approve)
            if (const Cell* below = s.cells().find({ref.row + 1, ref.col});
                below && below->text == xls::forms::SignatureLine)
                lines.push_back({ref.row + 1, ref.col});
    for (const xls::CellRef& at : lines)
        s.setText(cell(at.col, at.row + 1), std::string("________________ ") + utf8(head));
}

} // namespace

void fitRows(Sheet& s) {
    std::map<int, double> needed; // points, by row
    std::vector<xls::CellRef> wrap;
    const std::map<xls::CellRef, xls::Range> merges = mergesByFirstCell(s);
    std::set<xls::CellRef> covered; // the cells of merged ranges but their first
    for (const xls::Range& r : s.merges())
        for (int row = r.first.row; row <= r.last.row; ++row)
            for (int col = r.first.col; col <= r.last.col; ++col)
                if (row != r.first.row || col != r.first.col)
                    covered.insert({row, col});
    for (const auto& [ref, c] : s.cells()) {
        const Format& f = s.formatOf(c);
        if (c.kind != Cell::Kind::Text || !isTableBody(f) || covered.count(ref))
            continue;
        const auto merged = merges.find(ref);
        const xls::Range range = merged == merges.end() ? xls::Range{ref, ref} : merged->second;
        if (range.last.row != range.first.row)
            continue;
        const double width = columnsPoints(s, range.first.col, range.last.col);
        if (width <= 0)
            continue;
        const int lines = wrappedLines(QString::fromStdString(c.text), width, f.font.size);
        if (lines < 2 && !f.wrapText)
            continue;
        if (!f.wrapText)
            wrap.push_back(ref);
        needed[ref.row] = std::max(needed[ref.row], lines * lineHeight(f.font.size) + 2);
    }
    for (const xls::CellRef& ref : wrap)
        s.restyle(ref.row + 1, ref.col, ref.col, [](Format& f) { f.wrap(); });
    for (const auto& [row, points] : needed) {
        const auto it = s.rows().find(row);
        const double now = it == s.rows().end() || it->second.height <= 0 ? s.defaultRowHeight()
                                                                          : it->second.height;
        if (points > now)
            s.height(row + 1, std::ceil(points));
    }
}

void fitPrintScale(Sheet& s) {
    xls::PageSetup& page = s.page();
    const double paper = printableWidth(page);
    const double width = columnsPoints(s, 0, lastColumn(s));
    if (width <= 0 || paper / width >= MinimumScale / 100.0) {
        page.fitToWidth = true;
        return;
    }
    page.fitToWidth = false;
    page.scale = MinimumScale;
    page.titleRows = headingRows(s);
    if (!page.titleRows.empty())
        page.titleColumns = nameColumns(s, page.titleRows.last, paper * 100 / MinimumScale / 3);
}

void nameOrganisation(Sheet& s, const model::Particulars& p) {
    if (p.name.trimmed().isEmpty())
        return;
    const std::string name = utf8(p.name.trimmed());
    for (const auto& [ref, c] : s.cells())
        if (c.kind == Cell::Kind::Text && c.text.find(name) != std::string::npos)
            return; // the form names it among its own fields
    signApproval(s, p.director.trimmed());
    const int title = firstTitleRow(s);
    if (title < 1 || !s.cells().row(title - 1).empty())
        return;
    const auto& cells = s.cells().row(title);
    const auto text = std::find_if(cells.begin(), cells.end(),
                                   [](const auto& e) { return e.second.kind == Cell::Kind::Text; });
    if (text == cells.end())
        return;
    // The line stands above the title, spanning and aligned as it is.
    const xls::Range span = rangeAt(s, text->first);
    const Format f = Format::body().bold().align(s.formatOf(text->second).h);
    const bool merged = span.last.col > span.first.col;
    const double room = columnsPoints(s, span.first.col, merged ? span.last.col : lastColumn(s));
    const std::string line = utf8(organisationLine(p, room, f.font.size));
    const std::string at = cell(span.first.col, title);
    if (merged)
        s.merge(at + ":" + cell(span.last.col, title), line, f);
    else
        s.text(at, line, f);
}

} // namespace reports::detail
