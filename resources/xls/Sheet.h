#pragma once

// A declarative description of one report workbook: one worksheet with its
// cells, formats, merged ranges, column widths, row heights and page setup,
// and the macro set the workbook carries. The writer (WorkbookWriter) turns
// it into an Excel 97-2003 file.
//
// Cells are addressed in A1 notation ("B9", "$C$18" is not allowed here),
// ranges as "A2:B2"; rows are counted from 1 as the spreadsheet shows them.
// Texts are UTF-8.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xls {

enum class HAlign { General, Left, Center, Right };
enum class VAlign { Top, Center, Bottom };
enum class Line { None, Thin, Medium };

struct Font {
    std::string name = "Arial";
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator<(const Font& o) const;
    bool operator==(const Font& o) const = default;
};

// The look of a cell. Built fluently from one of the presets below:
//   Format::body().bold().center().wrap().box()
struct Format {
    Font font;
    std::string numFmt = "General"; // a number format code, e.g. "0.00", "@", "#,##0.00\"р.\""
    Line left = Line::None;
    Line right = Line::None;
    Line top = Line::None;
    Line bottom = Line::None;
    HAlign h = HAlign::General;
    VAlign v = VAlign::Bottom;
    bool wrapText = false;

    static Format body();    // Arial 10
    static Format title();   // Arial 12, the title lines
    static Format caption(); // Arial 8: captions, approval and signature blocks

    Format& size(double points) { return font.size = points, *this; }
    Format& bold(bool on = true) { return font.bold = on, *this; }
    Format& italic(bool on = true) { return font.italic = on, *this; }
    Format& underline(bool on = true) { return font.underline = on, *this; }
    Format& num(std::string code) { return numFmt = std::move(code), *this; }
    Format& align(HAlign a) { return h = a, *this; }
    Format& left_() { return h = HAlign::Left, *this; }
    Format& center() { return h = HAlign::Center, *this; }
    Format& right_() { return h = HAlign::Right, *this; }
    Format& valign(VAlign a) { return v = a, *this; }
    Format& vcenter() { return v = VAlign::Center, *this; }
    Format& top_() { return v = VAlign::Top, *this; }
    Format& wrap(bool on = true) { return wrapText = on, *this; }
    Format& box(Line l = Line::Thin) { return left = right = top = bottom = l, *this; }
    Format& borders(Line l, Line r, Line t, Line b) {
        left = l, right = r, top = t, bottom = b;
        return *this;
    }

    bool operator<(const Format& o) const;
    bool operator==(const Format& o) const = default;
};

// Common number format codes.
namespace fmt {
inline constexpr const char* General = "General";
inline constexpr const char* Text = "@";
inline constexpr const char* Int = "0";
inline constexpr const char* Dec2 = "0.00";
inline constexpr const char* Grouped = "#,##0";
inline constexpr const char* Grouped2 = "#,##0.00";
inline constexpr const char* Percent2 = "0.00%";
inline constexpr const char* Money = "#,##0.00\"р.\"";
inline constexpr const char* Accounting0 = "_-* #,##0_р_._-;\\-* #,##0_р_._-;_-* \"-\"_р_._-;_-@_-";
inline constexpr const char* Accounting2 =
    "_-* #,##0.00_р_._-;\\-* #,##0.00_р_._-;_-* \"-\"??_р_._-;_-@_-";
inline constexpr const char* Accounting2Dash =
    "_-* #,##0.00_р_._-;\\-* #,##0.00_р_._-;_-* \"-\"_р_._-;_-@_-";
// The system short date: stored as the built-in date format (index 14), which the
// spreadsheet application shows in the reader's short date form.
inline constexpr const char* ShortDate = "DD.MM.YYYY";
} // namespace fmt

enum class Orientation { Portrait, Landscape };

struct PageSetup {
    Orientation orientation = Orientation::Portrait;
    int scale = 100;                                           // percent
    double left = 0.7, right = 0.7, top = 0.75, bottom = 0.75; // inches
    bool printerSettings = true; // false: the printer's defaults apply
    bool fitToWidth = false;     // printed one page wide, as many pages high as it takes
    // The rows and columns printed again on every page (print titles).
    struct Span {
        int first = 0, last = -1; // 0-based, inclusive; none while last < first
        bool empty() const { return last < first; }
    };
    Span titleRows, titleColumns;
    std::vector<int> rowBreaks; // 0-based rows that start a new page, ascending
};

// The macro sets of the workbooks that carry a macro project (module Module1).
enum class Macros {
    None,
    All,             // copyformat, copyformats, before_fill, after_fill
    AllUnwrapped,    // as All; copyformats also switches wrapping off on the pasted rows
    Estimate,        // copyformat (empty body), copyformats on columns A to G
    CopyFormatsOnly, // copyformats
    FillAndCopy,     // copyformats, before_fill, after_fill
};

struct Cell {
    enum class Kind { Blank, Text, Number, Formula };
    Kind kind = Kind::Blank;
    std::string text; // Text: the text; Formula: the formula with its leading '='
    double number = 0;
    uint32_t style = 0; // its format, by index into the sheet's formats(); 0 the body format
};

// The letters of a 0-based column: 0 "A", 25 "Z", 26 "AA".
std::string columnName(int col);

struct CellRef {
    int row = 0; // 0-based
    int col = 0; // 0-based
    static CellRef parse(std::string_view a1);
    bool operator<(const CellRef& o) const { return std::pair(row, col) < std::pair(o.row, o.col); }
};

struct Range {
    CellRef first, last;
    static Range parse(std::string_view a1); // "A2:B2" or a single cell "A2"
};

struct ColumnInfo {
    double width = 8.43; // characters of the default font
    bool hidden = false;
};

struct RowInfo {
    double height = 0; // points; 0 = default height
    bool hidden = false;
};

// The cells of a sheet, kept row by row: each row holds its cells in column
// order, so that a row's cells lie together and rows inserted above the
// others move whole rows. Iterating gives (CellRef, Cell) pairs in reading
// order.
class Cells {
public:
    using Entry = std::pair<CellRef, Cell>;
    using Row = std::vector<Entry>;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = const Entry*;
        using reference = const Entry&;

        const_iterator() = default;
        reference operator*() const { return (*rows_)[row_][at_]; }
        pointer operator->() const { return &**this; }
        const_iterator& operator++();
        bool operator==(const const_iterator& o) const { return row_ == o.row_ && at_ == o.at_; }

    private:
        friend class Cells;
        const_iterator(const std::vector<Row>* rows, size_t row);
        const std::vector<Row>* rows_ = nullptr;
        size_t row_ = 0, at_ = 0;
    };

    const_iterator begin() const { return {&rows_, 0}; }
    const_iterator end() const { return {&rows_, rows_.size()}; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // The cell, or nullptr when the sheet lacks it.
    const Cell* find(CellRef ref) const;
    // The cell; throws std::out_of_range when the sheet lacks it.
    const Cell& at(CellRef ref) const;
    // The cells of one row (0-based), in column order.
    const Row& row(int r) const;
    // The last row (0-based) that holds a cell; -1 when there is none.
    int lastRow() const { return int(rows_.size()) - 1; }

    // The cell, added blank when the sheet lacks it.
    Cell& operator[](CellRef ref);
    // Moves the rows from `first` (0-based) on down by `count` rows and fills
    // the rows made free with blanks in the formats of the cells of
    // `modelRow` (numbered as before the move).
    void insertRows(int first, int count, int modelRow);

private:
    std::vector<Row> rows_; // up to the last row that holds a cell
    size_t size_ = 0;
};

class Sheet {
public:
    explicit Sheet(std::string name = "1") : name_(std::move(name)) {}

    // Cells. Each call replaces what the cell held.
    void text(std::string_view a1, std::string_view utf8, const Format& f = Format::body());
    void number(std::string_view a1, double value, const Format& f = Format::body());
    void blank(std::string_view a1, const Format& f = Format::body());
    void formula(std::string_view a1, std::string_view formula, const Format& f = Format::body());
    // Gives every cell of the range the format; cells without content become blanks.
    void format(std::string_view range, const Format& f);
    // Changes the format of the cells of `row` (counted from 1) from column
    // `first` to `last` (0-based); a cell the sheet lacks becomes a blank of
    // the changed body format.
    void restyle(int row, int first, int last, const std::function<void(Format&)>& change);

    // The values of a filled report: each call replaces what the cell held and
    // keeps the cell's format (the body format for a cell the sheet lacks).
    void setText(std::string_view a1, std::string_view utf8);
    void setNumber(std::string_view a1, double value);
    void setFormula(std::string_view a1, std::string_view formula);

    // Inserts `count` rows before row `before` (rows counted from 1), as a
    // spreadsheet application does: the cells, row heights, hidden rows and
    // merged ranges at and below it move down, a merged range across it
    // grows, and every formula's references to the moved rows follow them.
    // The new rows take the cell formats, height and one-row merges of
    // `modelRow` (numbered as before the insertion) and hold no values.
    // Throws std::out_of_range when rows would move past the last row.
    void insertRows(int before, int count, int modelRow);

    // Merges the range and gives its cells the format; text (if any) goes to the first cell.
    void merge(std::string_view range, const Format& f = Format::body());
    void merge(std::string_view range, std::string_view utf8, const Format& f = Format::body());

    // Column widths in characters; "A" or "C:E".
    void width(std::string_view columns, double chars);
    void hideColumns(std::string_view columns);
    // Row heights in points; rows counted from 1.
    void height(int row, double points);
    void hideRow(int row, bool hidden = true);
    void defaultRowHeight(double points) { defaultRowHeight_ = points; }

    PageSetup& page() { return page_; }

    const std::string& name() const { return name_; }
    const Cells& cells() const { return cells_; }
    // Every format the sheet was given, each once, the body format first; a
    // cell names its own by index.
    const std::vector<Format>& formats() const { return formats_; }
    const Format& formatOf(const Cell& c) const { return formats_[c.style]; }
    const std::vector<Range>& merges() const { return merges_; }
    const std::map<int, ColumnInfo>& columns() const { return columns_; }
    const std::map<int, RowInfo>& rows() const { return rows_; }
    double defaultRowHeight() const { return defaultRowHeight_; }
    const PageSetup& page() const { return page_; }

private:
    Cell& at(std::string_view a1);
    // The index of the format in formats(), added there when new.
    uint32_t styleOf(const Format& f);

    std::string name_;
    Cells cells_;
    std::vector<Format> formats_{Format::body()};
    std::map<Format, uint32_t> styles_{{Format::body(), 0}};
    std::vector<Range> merges_;
    std::map<int, ColumnInfo> columns_;
    std::map<int, RowInfo> rows_;
    double defaultRowHeight_ = 12.75;
    PageSetup page_;
};

// One report template: its resource name (file name without ".xls"), its one
// worksheet and its macros.
struct Workbook {
    std::string name;
    Sheet sheet;
    Macros macros = Macros::None;

    Workbook(std::string resourceName, std::string sheetName, Orientation o, int scale,
             Macros m = Macros::None);
};

} // namespace xls
