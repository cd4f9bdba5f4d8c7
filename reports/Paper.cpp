/*
 * Draws an xls::Sheet on a Qt paged device, with no spreadsheet application. Layout turns column
 * widths and row heights into points, maps every cell of a merge to its range, and evaluates
 * formula cells lazily with memoised results. cut splits rows and columns into runs that fit a
 * page, with room kept for repeated titles and a new page at each forced break. PagePainter draws
 * one page's cells with borders, fonts, alignment and overflow. print sets A4 and the margins,
 * chooses the scale, and walks column bands outermost and row runs within them; savePdf runs print
 * through a QPdfWriter.
 */
#include "reports/Paper.h"

#include "reports/Reports.h"
#include "resources/xls/Formula.h"
#include "resources/xls/WorkbookWriter.h"

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

namespace reports {

namespace {

using xls::Cell;
using xls::CellRef;
using xls::Format;
using xls::Sheet;

// "1 234 567,89": an amount in the number format's decimals and grouping,
// with the Russian separators.
QString shownNumber(double value, const std::string& code) {
    // Up to ten significant digits with a comma: 1234.5 gives "1234,5". Very large or very small
    // values may come out in exponent form.
    if (code == xls::fmt::General || code == xls::fmt::Text) {
        QString text = QString::number(value, 'g', 10);
        return text.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    const bool percent = code.find('%') != std::string::npos;
    const bool accounting = code.find("_-") != std::string::npos;
    if (percent)
        value *= 100;
    // Only the section before the first ';' decides the decimals and the grouping, while the
    // percent, accounting and rouble markers are searched in the whole code. Decimals count the
    // zeros after the dot, so "#,##0.00" gives 2.
    const std::string first = code.substr(0, code.find(';'));
    int decimals = 0;
    if (const auto dot = first.find('.'); dot != std::string::npos)
        while (dot + 1 + decimals < first.size() && first[dot + 1 + decimals] == '0')
            ++decimals;
    // In an accounting format, a value that rounds to zero shows as a dash; with two decimals that
    // is any size under 0.005.
    if (accounting && std::fabs(value) < 0.5 * std::pow(10, -decimals))
        return QStringLiteral("-");
    // Half away from zero, as the spreadsheet rounds for showing.
    const double scale = std::pow(10, decimals);
    // Rounding the magnitude and adding the sign afterwards makes −1.25 at one decimal round to 13
    // tenths and show as "-1,3".
    const double rounded = std::round(std::fabs(value) * scale) / scale;
    QString digits = QString::number(rounded, 'f', decimals);
    QString whole = digits.section(QLatin1Char('.'), 0, 0);
    const QString fraction = digits.section(QLatin1Char('.'), 1);
    // Puts a no-break space every three digits, counting from the right: "1234567" becomes "1 234
    // 567". Going leftwards, each insertion leaves the positions still to come unchanged.
    if (first.find("#,##") != std::string::npos)
        for (int at = int(whole.size()) - 3; at > 0; at -= 3)
            whole.insert(at, QChar(0x00A0));
    // The minus shows only when the rounded amount is not zero, so −0.001 at two decimals reads
    // "0,00".
    QString text = (value < 0 && rounded != 0 ? QStringLiteral("-") : QString()) + whole;
    if (decimals > 0)
        text += QLatin1Char(',') + fraction;
    if (percent)
        text += QLatin1Char('%');
    if (code.find("р.") != std::string::npos && !accounting)
        text += QString::fromUtf8("р.");
    return text;
}

// The sheet's geometry in points and the values of its formula cells.
class Layout {
public:
    // lastCol_ is the highest column holding any cell. Every cell of each merged range maps to
    // that range, so any cell can find its merge; where ranges overlap, the later one wins.
    explicit Layout(const Sheet& s) : s_(s) {
        for (const auto& [ref, c] : s.cells())
            lastCol_ = std::max(lastCol_, ref.col);
        lastRow_ = s.cells().lastRow();
        for (const xls::Range& r : s.merges())
            for (int row = r.first.row; row <= r.last.row; ++row)
                for (int col = r.first.col; col <= r.last.col; ++col)
                    mergeOf_[{row, col}] = r;
    }

    int lastRow() const { return lastRow_; }
    int lastCol() const { return lastCol_; }

    double width(int col) const {
        const auto it = s_.columns().find(col);
        // A hidden column takes no room. One with no setting gets 8.43 characters, which is 8.43 ×
        // 5.547 ≈ 46.8 points.
        if (it != s_.columns().end() && it->second.hidden)
            return 0;
        // As LibreOffice lays the workbook out: a character of the default
        // font (Arial 10) is 5.547 points wide, with no padding.
        const double chars = it == s_.columns().end() ? 8.43 : it->second.width;
        return chars * 5.547;
    }

    // A hidden row is 0 and an explicit height wins. Otherwise the row is as tall as the largest
    // font among its non-blank cells needs, and never lower than the sheet's default.
    double height(int row) const {
        const auto it = s_.rows().find(row);
        if (it != s_.rows().end() && it->second.hidden)
            return 0;
        if (it != s_.rows().end() && it->second.height > 0)
            return it->second.height;
        double font = 0;
        for (const auto& [ref, c] : s_.cells().row(row))
            if (c.kind != Cell::Kind::Blank)
                font = std::max(font, s_.formatOf(c).font.size);
        return std::max(s_.defaultRowHeight(), font > 0 ? xls::naturalHeight(font) : 0);
    }

    // Points into mergeOf_, which no member changes after construction, so the pointer lasts as
    // long as the Layout.
    const xls::Range* merge(CellRef ref) const {
        const auto it = mergeOf_.find(ref);
        return it == mergeOf_.end() ? nullptr : &it->second;
    }

    QString text(CellRef ref, const Cell& c) {
        const Format& f = s_.formatOf(c);
        switch (c.kind) {
        case Cell::Kind::Text:
            return QString::fromStdString(c.text);
        case Cell::Kind::Number:
            return shownNumber(c.number, f.numFmt);
        case Cell::Kind::Formula: {
            const xls::Formula::Value v = value(ref);
            // Any evaluation error shows as "#DIV/0!", whatever its cause.
            return v.error ? QStringLiteral("#DIV/0!") : shownNumber(v.number, f.numFmt);
        }
        case Cell::Kind::Blank:
            break;
        }
        return {};
    }

private:
    // Each cell is evaluated once and the result kept. Storing the placeholder before evaluating
    // stops a cycle from recursing forever. Blank and text cells, or missing ones, keep the
    // default value.
    xls::Formula::Value value(CellRef ref) {
        if (const auto it = values_.find(ref); it != values_.end())
            return it->second;
        const Cell* c = s_.cells().find(ref);
        xls::Formula::Value v;
        values_[ref] = v; // a reference back to itself reads 0
        if (c && c->kind == Cell::Kind::Number)
            v.number = c->number;
        else if (c && c->kind == Cell::Kind::Formula)
            v = xls::Formula(c->text).evaluate([this](CellRef r) { return value(r); });
        values_[ref] = v;
        return v;
    }

    const Sheet& s_;
    // lastRow_ is always set in the constructor. lastCol_ starts at 0, so an empty sheet still has
    // one column.
    int lastRow_ = -1, lastCol_ = 0;
    std::map<CellRef, xls::Range> mergeOf_;
    std::map<CellRef, xls::Formula::Value> values_;
};

// Cuts `count` lines (rows or columns) of the given sizes into pages of
// `room`, the title lines repeated on each page after the first that starts
// below them, a page also starting at each forced break.
std::vector<std::pair<int, int>> cut(int count, const std::function<double(int)>& size, double room,
                                     xls::PageSetup::Span titles, const std::vector<int>& breaks) {
    double titleSize = 0;
    for (int i = titles.first; i <= titles.last; ++i)
        titleSize += size(i);
    std::vector<std::pair<int, int>> pages;
    int first = 0;
    while (first < count) {
        const double free = room - (!titles.empty() && first > titles.last ? titleSize : 0);
        double used = 0;
        int last = first;
        for (int i = first; i < count; ++i) {
            if (i > first && std::binary_search(breaks.begin(), breaks.end(), i))
                break;
            if (i > first && used + size(i) > free)
                break;
            used += size(i);
            last = i;
        }
        pages.push_back({first, last});
        first = last + 1;
    }
    return pages;
}

// The General alignment follows the spreadsheet: numbers go right and text goes left. The vertical
// default is bottom.
Qt::Alignment alignment(const Format& f, bool number) {
    Qt::Alignment a;
    switch (f.h) {
    case xls::HAlign::Left:
        a = Qt::AlignLeft;
        break;
    case xls::HAlign::Center:
        a = Qt::AlignHCenter;
        break;
    case xls::HAlign::Right:
        a = Qt::AlignRight;
        break;
    case xls::HAlign::General:
        a = number ? Qt::AlignRight : Qt::AlignLeft;
        break;
    }
    switch (f.v) {
    case xls::VAlign::Top:
        return a | Qt::AlignTop;
    case xls::VAlign::Center:
        return a | Qt::AlignVCenter;
    case xls::VAlign::Bottom:
        break;
    }
    return a | Qt::AlignBottom;
}

class PagePainter {
public:
    // k_ turns sheet points into device pixels at the print scale: scale 0.5 on a 600-dpi device
    // gives 0.5 × 600 / 72 ≈ 4.17.
    PagePainter(QPainter& p, const Sheet& s, Layout& layout, double scale)
        : p_(p), s_(s), layout_(layout), k_(scale * p.device()->logicalDpiX() / 72.0) {}

    // One page: the given rows and columns at their places from the top left.
    void draw(const std::vector<int>& rows, const std::vector<int>& cols) {
        // Positions are rebuilt for each page. Title rows and columns come first in the lists, so
        // they land at the top and the left, followed by the page's own lines.
        x_.clear();
        y_.clear();
        double x = 0, y = 0;
        for (int c : cols)
            x_[c] = x, x += layout_.width(c);
        for (int r : rows)
            y_[r] = y, y += layout_.height(r);
        for (int r : rows)
            for (int c : cols)
                if (const Cell* cell = s_.cells().find({r, c}))
                    drawCell({r, c}, *cell, cols);
    }

private:
    // Only the rows and columns on this page count, so a merge cut by a page edge is clipped to
    // its visible part. x_.at needs the range's first cell on the page, which drawCell ensures by
    // drawing merges only from that cell.
    QRectF rectOf(const xls::Range& r) const {
        double w = 0, h = 0;
        for (int c = r.first.col; c <= r.last.col; ++c)
            if (x_.count(c))
                w += layout_.width(c);
        for (int row = r.first.row; row <= r.last.row; ++row)
            if (y_.count(row))
                h += layout_.height(row);
        return {x_.at(r.first.col) * k_, y_.at(r.first.row) * k_, w * k_, h * k_};
    }

    // A cell in any merge counts as occupied, so text running on stops there.
    bool empty(CellRef ref) const {
        const Cell* c = s_.cells().find(ref);
        return (!c || c->kind == Cell::Kind::Blank) && !layout_.merge(ref);
    }

    using Line = xls::Line;

    // Medium borders are 1 point wide and every other style 0.5 point, both scaled to device
    // pixels.
    void line(Line l, QPointF a, QPointF b) {
        if (l == Line::None)
            return;
        p_.setPen(QPen(Qt::black, (l == Line::Medium ? 1.0 : 0.5) * k_));
        p_.drawLine(a, b);
    }

    void drawCell(CellRef ref, const Cell& cell, const std::vector<int>& cols) {
        const xls::Range* merge = layout_.merge(ref);
        if (merge && (merge->first.row != ref.row || merge->first.col != ref.col))
            return; // drawn with the range's first cell
        const xls::Range range = merge ? *merge : xls::Range{ref, ref};
        const QRectF box = rectOf(range);
        const Format& f = s_.formatOf(cell);
        line(f.left, box.topLeft(), box.bottomLeft());
        line(f.right, box.topRight(), box.bottomRight());
        line(f.top, box.topLeft(), box.topRight());
        line(f.bottom, box.bottomLeft(), box.bottomRight());
        const QString text = layout_.text(ref, cell);
        if (text.isEmpty())
            return;
        QFont font(QStringLiteral("Liberation Sans"));
        // Chosen so the glyphs are f.font.size × k_ pixels, the same scale as the boxes. On 600
        // dpi at scale 1, k_ ≈ 8.33 and 10 pt stays 10; at scale 0.5 it becomes 5.
        font.setPointSizeF(f.font.size * k_ * 72.0 / p_.device()->logicalDpiY());
        font.setBold(f.font.bold);
        font.setItalic(f.font.italic);
        font.setUnderline(f.font.underline);
        p_.setFont(font);
        p_.setPen(Qt::black);
        // Formula cells count as numbers too: they take the right under General alignment and
        // never run on.
        const bool number = cell.kind != Cell::Kind::Text;
        QRectF room = box;
        if (!f.wrapText && !number && !merge) {
            // A text that does not wrap runs on over the empty cells beside it.
            const auto at = std::find(cols.begin(), cols.end(), ref.col);
            // Running on stops at the first occupied cell or at the page's last column.
            for (auto next = at + 1; next != cols.end() && empty({ref.row, *next}); ++next)
                room.setRight(room.right() + layout_.width(*next) * k_);
        }
        const double pad = 1 * k_; // the inset the spreadsheet application leaves
        // The clip is saved and restored so it confines only this cell's text.
        p_.save();
        p_.setClipRect(room);
        QTextOption option(alignment(f, number));
        // A word longer than the line breaks inside rather than being cut.
        option.setWrapMode(f.wrapText ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                      : QTextOption::NoWrap);
        // The pad narrows only the text rectangle, while the borders and the clip keep the full
        // box.
        p_.drawText(room.adjusted(pad, 0, -pad, 0), text, option);
        p_.restore();
    }

    QPainter& p_;
    const Sheet& s_;
    Layout& layout_;
    double k_; // device pixels per point of the sheet
    std::map<int, double> x_, y_;
};

// Adds the title lines only to pages that start after them, the same condition cut uses when it
// reserves room. A page that already contains them does not repeat them.
std::vector<int> lines(xls::PageSetup::Span titles, std::pair<int, int> page) {
    std::vector<int> out;
    if (!titles.empty() && page.first > titles.last)
        for (int i = titles.first; i <= titles.last; ++i)
            out.push_back(i);
    for (int i = page.first; i <= page.second; ++i)
        out.push_back(i);
    return out;
}

} // namespace

int print(const Sheet& sheet, QPagedPaintDevice& device) {
    const xls::PageSetup& setup = sheet.page();
    // The page setup's margins are in inches; × 25.4 turns them into millimetres.
    device.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4),
                    setup.orientation == xls::Orientation::Landscape ? QPageLayout::Landscape
                                                                     : QPageLayout::Portrait,
                    QMarginsF(setup.left, setup.top, setup.right, setup.bottom) * 25.4,
                    QPageLayout::Millimeter));
    Layout layout(sheet);
    const QRectF paper = device.pageLayout().paintRect(QPageLayout::Point);
    double width = 0;
    for (int c = 0; c <= layout.lastCol(); ++c)
        width += layout.width(c);
    // Fit-to-width only shrinks: a sheet 800 points wide on 540 points of paper gets 0.675, and a
    // zero width keeps 1. Otherwise the fixed percentage applies.
    const double scale = setup.fitToWidth ? std::min(1.0, width > 0 ? paper.width() / width : 1.0)
                                          : setup.scale / 100.0;
    // The page's room divided by the scale is the span of sheet points that fits: at 0.5, a
    // 770-point page holds 1540 points of rows. Only rows have forced breaks.
    const auto rowPages = cut(
        layout.lastRow() + 1, [&](int r) { return layout.height(r); }, paper.height() / scale,
        setup.titleRows, setup.rowBreaks);
    const auto colPages = cut(layout.lastCol() + 1, [&](int c) { return layout.width(c); },
                              paper.width() / scale, setup.titleColumns, {});

    QPainter painter;
    if (!painter.begin(&device))
        throw std::runtime_error("the pages cannot be drawn");
    PagePainter pages(painter, sheet, layout, scale);
    int count = 0;
    // Column bands are outermost, so every row page of one band comes before the next band.
    // newPage is called only between pages.
    for (const auto& across : colPages)
        for (const auto& down : rowPages) {
            if (count++ > 0)
                device.newPage();
            pages.draw(lines(setup.titleRows, down), lines(setup.titleColumns, across));
        }
    return count;
}

QString savePdf(const Sheet& sheet, const std::filesystem::path& file) {
    return saveThrough(file, [&sheet](const std::filesystem::path& temporary) {
        QPdfWriter pdf(QString::fromStdString(temporary.string()));
        // At 600 dpi, PagePainter's k_ becomes scale × 600 / 72 pixels per sheet point. The page
        // count that print returns is discarded here.
        pdf.setResolution(600);
        pdf.setCreator(QStringLiteral("ZHILMER"));
        print(sheet, pdf);
    });
}

} // namespace reports
