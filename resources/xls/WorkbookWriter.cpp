/*
 * Writes one workbook as a compound file. The Writer constructor first gathers everything the file
 * needs: fonts, number formats, XFs, the shared strings and every formula's result. Content errors
 * therefore surface before any byte is written. write then builds the BIFF8 globals substream,
 * patches the BOUNDSHEET offset with the worksheet's start, and streams the worksheet to the sink
 * in 32-row blocks. writeWorkbook runs the Writer through a stream callback inside
 * writeCompoundFile. It adds the property streams, and the macro storage when the book has macros.
 */
#include "resources/xls/WorkbookWriter.h"

#include "resources/xls/Biff.h"
#include "resources/xls/CompoundFile.h"
#include "resources/xls/DocumentStreams.h"
#include "resources/xls/Formula.h"
#include "resources/xls/VbaProject.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

namespace xls {

namespace {

// The number formats a spreadsheet application stores for the Russian locale,
// with their built-in indices.
const std::pair<uint16_t, const char*> kLocaleFormats[] = {
    {5, "#,##0\"р.\";\\-#,##0\"р.\""},
    {6, "#,##0\"р.\";[Red]\\-#,##0\"р.\""},
    {7, "#,##0.00\"р.\";\\-#,##0.00\"р.\""},
    {8, "#,##0.00\"р.\";[Red]\\-#,##0.00\"р.\""},
    {42, "_-* #,##0\"р.\"_-;\\-* #,##0\"р.\"_-;_-* \"-\"\"р.\"_-;_-@_-"},
    {41, fmt::Accounting0},
    {44, "_-* #,##0.00\"р.\"_-;\\-* #,##0.00\"р.\"_-;_-* \"-\"??\"р.\"_-;_-@_-"},
    {43, fmt::Accounting2},
};

// Formats every reader knows by index, which are not stored as records.
const std::pair<uint16_t, const char*> kImplicitFormats[] = {
    {0, fmt::General},  {1, fmt::Int},       {2, fmt::Dec2},  {3, fmt::Grouped},
    {4, fmt::Grouped2}, {10, fmt::Percent2}, {49, fmt::Text}, {14, fmt::ShortDate},
};

// Number formats that are neither implicit nor locale ones are numbered from here in first-use
// order: the first gets 164, the second 165.
constexpr uint16_t FirstCustomFormat = 164;
// xfTable writes XFs 0 to 14 (normal and outline styles), 15 (default cell) and 16 to 20 (the five
// styles), so the first entry of xfOrder_ lands at index 21.
constexpr uint16_t FirstCellXf = 21;
// The plain XfRecord written right after the outline styles; addXf returns it for Format::body()
// instead of adding a new XF.
constexpr uint16_t DefaultCellXf = 15;

// Maps a border line to its stored style: thin 1, medium 2, any other value 0.
uint8_t line(Line l) {
    return l == Line::Thin ? 1 : l == Line::Medium ? 2 : 0;
}

// Points to twentieths of a point, rounded: 12.75 points gives 255; the uint16_t holds values up
// to about 3276 points.
uint16_t twips(double points) {
    return uint16_t(std::lround(points * 20));
}

// Keeps references to the book and its sheet, so both must outlive the Writer, and the string
// views in strings_ and sstIndex_ point into the sheet's cell texts.
class Writer {
public:
    // Everything the book's content can make fail (a formula that does not
    // compile or refers to itself) fails here, before anything is written.
    explicit Writer(const Workbook& book) : book_(book), sheet_(book.sheet) { collect(); }

    // The BIFF8 "Workbook" stream, handed to the sink in pieces of about
    // Piece bytes: the globals whole, then the worksheet.
    void write(const Storage::Sink& sink) {
        // Stored so that rowsAndCells can flush through it; it is set only for the duration of
        // write.
        sink_ = &sink;
        Bytes out;
        globals(out);
        // The globals are still wholly in the buffer, so their size is the stream offset of the
        // worksheet's BOF. The patch works only because nothing was flushed before it.
        const uint32_t sheetStart = uint32_t(out.size());
        out.set32(boundSheetOffset_, sheetStart);
        // With atLeast 0 the check always passes, so everything buffered is handed over.
        flush(out, 0);
        worksheet(out);
        flush(out, 0);
    }

private:
    static constexpr size_t Piece = 64 * 1024;

    // Hands what the buffer holds to the sink once it holds at least `atLeast` bytes.
    void flush(Bytes& out, size_t atLeast) {
        // Lets rowsAndCells hand over output only once a block leaves at least Piece bytes, which
        // keeps the sink calls few while the buffer stays bounded.
        if (out.size() < atLeast)
            return;
        (*sink_)(out.data().data(), out.size());
        out.clear();
    }

    // Fonts, number formats and XF records in the order the cells first use
    // them; the strings of the text cells, each once; the formulas' results.
    void collect() {
        // The default font takes index 0; fontTable relies on it being the lowest index, which it
        // skips after writing its four copies.
        fonts_.emplace(Font{}, 0);
        // One slot per sheet style; each style gets its XF on its first use and later cells of
        // that style reuse it.
        xfOfStyle_.assign(sheet_.formats().size(), Unseen);
        for (const auto& [ref, cell] : sheet_.cells()) {
            if (xfOfStyle_[cell.style] == Unseen)
                xfOfStyle_[cell.style] = addXf(sheet_.formatOf(cell));
            if (cell.kind == Cell::Kind::Text) {
                // Counts every text cell, duplicates included, for the SST record's total;
                // strings_ holds each text once.
                ++sstRefs_;
                // emplace succeeds only for a text's first occurrence, so its index is its
                // position in strings_.
                if (sstIndex_.emplace(cell.text, uint32_t(strings_.size())).second)
                    strings_.push_back(cell.text);
            }
            if (cell.kind == Cell::Kind::Formula)
                tokens_.emplace(ref, Formula(cell.text).tokens());
        }
        // Evaluates each formula so that cached_ holds a result for every formula cell before
        // cellRecord reads it with at(); a circular reference throws here.
        for (const auto& [ref, tokens] : tokens_)
            evaluate(ref);
    }

    uint16_t addXf(const Format& f) {
        if (!fonts_.count(f.font)) {
            // The fifth record written is referred to as index 5, because index 4 is not used; the
            // first added font finds size 1 and gets 5.
            const uint16_t next = uint16_t(fonts_.size() + 4); // 1 to 3 copy 0; 4 unused
            fonts_.emplace(f.font, next);
        }
        if (!formatIndex_.count(f.numFmt)) {
            uint16_t index = 0;
            bool found = false;
            // Implicit formats are checked first, then locale ones; a code in both ends with the
            // locale index. A code found in neither becomes a custom format.
            for (auto [i, code] : kImplicitFormats)
                if (f.numFmt == code)
                    index = i, found = true;
            for (auto [i, code] : kLocaleFormats)
                if (f.numFmt == code)
                    index = i, found = true;
            if (!found) {
                index = uint16_t(FirstCustomFormat + customFormats_.size());
                customFormats_.push_back(f.numFmt);
            }
            formatIndex_.emplace(f.numFmt, index);
        }
        // The body format still registers its font and number format above, yet shares the default
        // cell XF instead of getting its own.
        if (f == Format::body())
            return DefaultCellXf;
        xfOrder_.push_back(f);
        // The first non-body format finds xfOrder_ of size 1 and gets 21.
        return uint16_t(FirstCellXf + xfOrder_.size() - 1);
    }

    // The at() lookups depend on addXf having registered this format's font and number format.
    biff::XfRecord xfRecord(const Format& f) const {
        biff::XfRecord x;
        x.font = fonts_.at(f.font);
        x.format = formatIndex_.at(f.numFmt);
        x.hAlign = uint8_t(f.h);
        x.vAlign = uint8_t(f.v);
        x.wrap = f.wrapText;
        x.left = line(f.left), x.right = line(f.right), x.top = line(f.top);
        x.bottom = line(f.bottom);
        return x;
    }

    void fontTable(Bytes& out) const {
        std::vector<std::pair<uint16_t, Font>> byIndex;
        for (const auto& [font, index] : fonts_)
            byIndex.emplace_back(index, font);
        // Sorted by index so that records are written in index order: after the four default
        // copies, byIndex[1] (index 5) comes fifth.
        std::sort(byIndex.begin(), byIndex.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        auto record = [&](const Font& f) {
            biff::font(out, {f.name, twips(f.size), f.bold, f.italic, f.underline});
        };
        for (int copy = 0; copy < 4; ++copy)
            record(Font{});
        for (size_t i = 1; i < byIndex.size(); ++i)
            record(byIndex[i].second);
    }

    void xfTable(Bytes& out) const {
        biff::XfRecord normal;
        normal.style = true;
        biff::xf(out, normal);
        for (int i = 1; i < 15; ++i) { // the outline styles RowLevel/ColLevel 1 to 7
            biff::XfRecord outline = normal;
            // Outline levels 1 and 2 use font 1, levels 3 and 4 font 2, the rest font 0.
            outline.font = i <= 2 ? 1 : i <= 4 ? 2 : 0;
            outline.inheritAll = true;
            biff::xf(out, outline);
        }
        biff::xf(out, biff::XfRecord{}); // the default cell XF
        // These become XFs 16 to 20, which the builtinStyle calls below name together with XF 0.
        for (uint16_t format : {43, 41, 44, 42, 9}) {
            biff::XfRecord style = normal;
            style.font = 1;
            style.format = format;
            style.inheritAll = true;
            biff::xf(out, style);
        }
        for (const Format& f : xfOrder_)
            biff::xf(out, xfRecord(f));
        // Comma, Comma [0], Currency, Currency [0], Normal, Percent.
        biff::builtinStyle(out, 16, 3);
        biff::builtinStyle(out, 17, 6);
        biff::builtinStyle(out, 18, 4);
        biff::builtinStyle(out, 19, 7);
        biff::builtinStyle(out, 0, 0);
        biff::builtinStyle(out, 20, 5);
    }

    void globals(Bytes& out) {
        // Only a macro book names its workbook document module, the one the macro project
        // declares.
        const bool macros = book_.macros != Macros::None;
        biff::bof(out, biff::Substream::Globals);
        biff::interfaceHdr(out);
        biff::mms(out);
        biff::interfaceEnd(out);
        biff::writeAccess(out, "ZHILMER");
        biff::codePage(out);
        biff::dsf(out);
        biff::tabId(out);
        if (macros) {
            biff::objProj(out);
            biff::codeName(out, kWorkbookModule);
        }
        biff::fnGroupCount(out);
        biff::windowProtect(out);
        biff::protect(out);
        biff::password(out);
        biff::prot4Rev(out);
        biff::prot4RevPass(out);
        biff::window1(out);
        biff::backup(out);
        biff::hideObj(out);
        biff::dateMode(out);
        biff::precision(out);
        biff::refreshAll(out);
        biff::bookBool(out);
        fontTable(out);
        // The locale formats are always stored, whether cells use them or not; custom formats
        // follow with indices from 164.
        for (auto [index, code] : kLocaleFormats)
            biff::format(out, index, code);
        for (size_t i = 0; i < customFormats_.size(); ++i)
            biff::format(out, uint16_t(FirstCustomFormat + i), customFormats_[i]);
        xfTable(out);
        biff::useSelfs(out);
        // Keeps the position of the BOUNDSHEET's stream offset, which write patches once the
        // globals' size is known.
        boundSheetOffset_ = biff::boundSheet(out, sheet_.name());
        biff::country(out);
        printTitles(out);
        biff::sst(out, strings_, sstRefs_);
        biff::eof(out);
    }

    // Memoised and recursive: missing and text cells give a default Value, number cells their
    // number, formula cells their evaluated result. evaluating_ holds the formulas in progress.
    // With A1 = B1 and B1 = A1, A1 leads to B1, which reaches A1 again; that insert fails and the
    // call throws.
    Formula::Value evaluate(CellRef ref) {
        if (auto it = cached_.find(ref); it != cached_.end())
            return it->second;
        const Cell* cell = sheet_.cells().find(ref);
        if (!cell)
            return {};
        if (cell->kind == Cell::Kind::Number)
            return {cell->number};
        if (cell->kind != Cell::Kind::Formula)
            return {};
        if (!evaluating_.insert(ref).second)
            throw std::runtime_error("circular formula " + cell->text);
        const Formula::Value v =
            Formula(cell->text).evaluate([this](CellRef r) { return evaluate(r); });
        evaluating_.erase(ref);
        cached_[ref] = v;
        return v;
    }

    void cellRecord(Bytes& out, CellRef ref, const Cell& cell) {
        // Row and column are narrowed to 16 bits; the XF comes from collect.
        const uint16_t r = uint16_t(ref.row), c = uint16_t(ref.col), x = xfOfStyle_[cell.style];
        switch (cell.kind) {
        case Cell::Kind::Blank:
            biff::blank(out, r, c, x);
            break;
        case Cell::Kind::Text:
            biff::labelSst(out, r, c, x, sstIndex_.at(cell.text));
            break;
        case Cell::Kind::Number:
            biff::number(out, r, c, x, cell.number);
            break;
        case Cell::Kind::Formula: {
            const Formula::Value v = cached_.at(ref);
            biff::formula(out, r, c, x, v.number, v.error, tokens_.at(ref));
            break;
        }
        }
    }

    // The rows in blocks of 32: a ROW record for each row of the block that
    // holds cells or has a height or is hidden, then the block's cells.
    void rowsAndCells(Bytes& out) {
        const Cells& cells = sheet_.cells();
        const auto& infos = sheet_.rows();
        // Rows up to the later of the last cell row and the last row with explicit info; with
        // neither, last is -1 and no block is written.
        const int last = std::max(cells.lastRow(), infos.empty() ? -1 : infos.rbegin()->first);
        const double defaultHeight = sheet_.defaultRowHeight();
        auto info = infos.begin();
        for (int blockStart = 0; blockStart <= last; blockStart += 32) {
            const int blockEnd = std::min(blockStart + 32, last + 1);
            for (int row = blockStart; row < blockEnd; ++row) {
                const Cells::Row& rowCells = cells.row(row);
                // infos is ordered and rows only grow, so this iterator only moves forward across
                // the whole loop.
                while (info != infos.end() && info->first < row)
                    ++info;
                const bool hasInfo = info != infos.end() && info->first == row;
                if (rowCells.empty() && !hasInfo)
                    continue;
                biff::RowRecord r;
                r.row = uint16_t(row);
                r.firstCol = uint16_t(rowCells.empty() ? 0 : rowCells.front().first.col);
                // One past the last used column.
                r.lastCol = uint16_t(rowCells.empty() ? 0 : rowCells.back().first.col + 1);
                double fontPoints = 0;
                for (const auto& [ref, cell] : rowCells)
                    if (cell.kind != Cell::Kind::Blank)
                        fontPoints = std::max(fontPoints, sheet_.formatOf(cell).font.size);
                // The tallest non-blank font decides the height, never below the default. A
                // 14-point font gives ceil(24.27) × 0.75 = 18.75 points; an explicit height
                // overrides that.
                double points = fontPoints > 0 ? naturalHeight(fontPoints) : defaultHeight;
                points = std::max(points, defaultHeight);
                if (hasInfo && info->second.height > 0) {
                    points = info->second.height;
                    r.customHeight = true;
                }
                if (hasInfo && info->second.hidden)
                    r.hidden = true;
                r.twips = twips(points);
                // Any height other than a 10-point font's natural 12.75 is marked custom, so a
                // 15-point default also sets the flag.
                r.customHeight = r.customHeight || points != naturalHeight(10);
                biff::row(out, r);
            }
            for (int row = blockStart; row < blockEnd; ++row)
                for (const auto& [ref, cell] : cells.row(row))
                    cellRecord(out, ref, cell);
            // Each block's ROW records precede its cells, and output leaves only at block
            // boundaries.
            flush(out, Piece);
        }
    }

    // Title columns span all rows (0 to 0xFFFF) and title rows all columns (0 to 0xFF). The
    // external references are written only when some title exists.
    void printTitles(Bytes& out) const {
        const PageSetup& page = sheet_.page();
        std::vector<biff::TitleArea> areas;
        if (!page.titleColumns.empty())
            areas.push_back(
                {0, 0xFFFF, uint16_t(page.titleColumns.first), uint16_t(page.titleColumns.last)});
        if (!page.titleRows.empty())
            areas.push_back(
                {uint16_t(page.titleRows.first), uint16_t(page.titleRows.last), 0, 0xFF});
        if (areas.empty())
            return;
        biff::supBookSelf(out);
        biff::externSheetSelf(out);
        biff::printTitles(out, areas);
    }

    void columnTable(Bytes& out) const {
        const auto& cols = sheet_.columns();
        // Runs of consecutive columns with equal width and hidden flag share one record. Width is
        // in 1/256 of a character: 8.43 gives 2158.
        for (auto it = cols.begin(); it != cols.end();) {
            auto end = std::next(it);
            int last = it->first;
            while (end != cols.end() && end->first == last + 1 &&
                   end->second.width == it->second.width && end->second.hidden == it->second.hidden)
                last = end++->first;
            biff::ColumnRecord c;
            c.first = uint16_t(it->first);
            c.last = uint16_t(last);
            c.width = uint16_t(std::lround(it->second.width * 256));
            c.hidden = it->second.hidden;
            biff::colInfo(out, c);
            it = end;
        }
    }

    void worksheet(Bytes& out) {
        const PageSetup& page = sheet_.page();
        biff::bof(out, biff::Substream::Worksheet);
        biff::calcMode(out);
        biff::calcCount(out);
        biff::refMode(out);
        biff::iteration(out);
        biff::delta(out);
        biff::saveRecalc(out);
        biff::printHeaders(out);
        biff::printGridlines(out);
        biff::gridSet(out);
        biff::guts(out);
        biff::defaultRowHeight(out, twips(sheet_.defaultRowHeight()));
        biff::wsBool(out, page.fitToWidth);
        if (!page.rowBreaks.empty())
            biff::horizontalPageBreaks(out, page.rowBreaks);
        biff::header(out);
        biff::footer(out);
        biff::hCenter(out);
        biff::vCenter(out);
        biff::margin(out, biff::LeftMargin, page.left);
        biff::margin(out, biff::RightMargin, page.right);
        biff::margin(out, biff::TopMargin, page.top);
        biff::margin(out, biff::BottomMargin, page.bottom);
        biff::setup(out, {page.orientation == Orientation::Landscape, uint16_t(page.scale),
                          page.printerSettings, page.fitToWidth});
        biff::defColWidth(out);
        columnTable(out);
        int firstRow = 0, lastRow = -1, firstCol = 0, lastCol = -1;
        // An empty sheet leaves 0, -1, 0, -1, so both ranges become empty (0 to 0). firstRow reads
        // begin(), which assumes cells ordered by row.
        if (!sheet_.cells().empty()) {
            firstRow = sheet_.cells().begin()->first.row;
            lastRow = sheet_.cells().lastRow();
            firstCol = 255;
            for (int row = firstRow; row <= lastRow; ++row)
                if (const Cells::Row& cells = sheet_.cells().row(row); !cells.empty()) {
                    firstCol = std::min(firstCol, cells.front().first.col);
                    lastCol = std::max(lastCol, cells.back().first.col);
                }
        }
        // Last row and column are passed one past the end.
        biff::dimensions(out, uint32_t(firstRow), uint32_t(lastRow + 1), uint16_t(firstCol),
                         uint16_t(lastCol + 1));
        rowsAndCells(out);
        biff::window2(out);
        biff::selection(out);
        std::vector<biff::MergedRange> merges;
        for (const Range& r : sheet_.merges())
            merges.push_back({uint16_t(r.first.row), uint16_t(r.last.row), uint16_t(r.first.col),
                              uint16_t(r.last.col)});
        biff::mergedCells(out, merges);
        if (book_.macros != Macros::None)
            biff::codeName(out, kSheetModule);
        biff::eof(out);
    }

    const Workbook& book_;
    const Sheet& sheet_;
    std::map<Font, uint16_t> fonts_;
    std::map<std::string, uint16_t> formatIndex_;
    std::vector<std::string> customFormats_;
    static constexpr uint16_t Unseen = 0xFFFF;
    std::vector<uint16_t> xfOfStyle_; // by the sheet's style index
    std::vector<Format> xfOrder_;
    std::vector<std::string_view> strings_; // the texts of the sheet's cells
    std::unordered_map<std::string_view, uint32_t> sstIndex_;
    uint32_t sstRefs_ = 0;
    size_t boundSheetOffset_ = 0;
    const Storage::Sink* sink_ = nullptr;
    std::map<CellRef, std::vector<uint8_t>> tokens_; // of the formula cells
    std::map<CellRef, Formula::Value> cached_;
    std::set<CellRef> evaluating_;
};

} // namespace

// The Writer is built before anything is written, so content errors throw without creating the
// file. The Workbook stream captures it by reference and runs during writeCompoundFile.
void writeWorkbook(const Workbook& book, const std::filesystem::path& file) {
    Writer writer(book);
    Storage root;
    std::copy(std::begin(kWorkbookClsid), std::end(kWorkbookClsid), root.clsid.begin());
    root.streams.push_back(
        {"Workbook", [&writer](const Storage::Sink& sink) { writer.write(sink); }});
    // The property stream names begin with the bytes 0x01 and 0x05, as the compound file format
    // requires.
    root.streams.push_back({"\x01"
                            "CompObj",
                            compObjStream()});
    root.streams.push_back({"\x05"
                            "SummaryInformation",
                            summaryInformationStream()});
    root.streams.push_back({"\x05"
                            "DocumentSummaryInformation",
                            documentSummaryInformationStream()});
    if (book.macros != Macros::None)
        root.storages.push_back(vbaProjectStorage(book.macros));
    writeCompoundFile(file, root);
}

// Fixed heights for fonts up to 12 points; larger fonts get 1.3 times their size rounded up to a
// multiple of 0.75: 16 points gives ceil(27.7) × 0.75 = 21.
double naturalHeight(double fontPoints) {
    if (fontPoints <= 8)
        return 11.25;
    if (fontPoints <= 9)
        return 12;
    if (fontPoints <= 10)
        return 12.75;
    if (fontPoints <= 11)
        return 14.25;
    if (fontPoints <= 12)
        return 15.75;
    return std::ceil(fontPoints * 1.3 / 0.75) * 0.75;
}

} // namespace xls
