#pragma once

// BIFF8 records: one small writer per record kind, each appending the
// complete record (type, length, body) to a stream buffer.

#include "resources/xls/Bytes.h"

#include <string>
#include <string_view>
#include <vector>

namespace xls::biff {

constexpr size_t MaxRecordBody = 8224;

enum class Substream : uint16_t { Globals = 0x0005, Worksheet = 0x0010 };

// Appends a record; a body longer than MaxRecordBody goes on in CONTINUE records.
void record(Bytes& out, uint16_t type, const Bytes& body);

// A Unicode string as BIFF8 stores it outside the shared string table:
// character count (8 or 16 bits), option flags, UTF-16 characters.
void string8(Bytes& out, std::string_view utf8);
void string16(Bytes& out, std::string_view utf8);

struct FontRecord {
    std::string name;
    uint16_t twips = 200;
    bool bold = false, italic = false, underline = false;
};

struct XfRecord {
    uint16_t font = 0;
    uint16_t format = 0;
    bool style = false; // a style XF; otherwise a cell XF whose parent is the Normal style
    uint8_t hAlign = 0; // 0 general, 1 left, 2 centre, 3 right
    uint8_t vAlign = 2; // 0 top, 1 centre, 2 bottom
    bool wrap = false;
    uint8_t left = 0, right = 0, top = 0, bottom = 0; // 0 none, 1 thin, 2 medium
    bool inheritAll = false; // style XF whose attribute groups are all unused
};

struct SetupRecord {
    bool landscape = false;
    uint16_t scale = 100;
    bool printerSettings = true;
    bool fitToWidth = false;
};

struct ColumnRecord {
    uint16_t first = 0, last = 0;
    uint16_t width = 0; // 1/256 of the default font's character width
    uint16_t xf = 15;
    bool hidden = false;
};

struct RowRecord {
    uint16_t row = 0;
    uint16_t firstCol = 0, lastCol = 0; // lastCol is one past the last used column
    uint16_t twips = 255;
    bool customHeight = false, hidden = false;
};

struct MergedRange {
    uint16_t firstRow, lastRow, firstCol, lastCol;
};

void bof(Bytes& out, Substream type);
void eof(Bytes& out);
void interfaceHdr(Bytes& out);
void mms(Bytes& out);
void interfaceEnd(Bytes& out);
void writeAccess(Bytes& out, std::string_view user);
void codePage(Bytes& out);
void dsf(Bytes& out);
void tabId(Bytes& out);
void objProj(Bytes& out);
void codeName(Bytes& out, std::string_view utf8);
void fnGroupCount(Bytes& out);
void windowProtect(Bytes& out);
void protect(Bytes& out);
void password(Bytes& out);
void prot4Rev(Bytes& out);
void prot4RevPass(Bytes& out);
void window1(Bytes& out);
void backup(Bytes& out);
void hideObj(Bytes& out);
void dateMode(Bytes& out);
void precision(Bytes& out);
void refreshAll(Bytes& out);
void bookBool(Bytes& out);
void font(Bytes& out, const FontRecord& f);
void format(Bytes& out, uint16_t index, std::string_view code);
void xf(Bytes& out, const XfRecord& x);
void builtinStyle(Bytes& out, uint16_t xf, uint8_t styleId);
void useSelfs(Bytes& out);
// Returns the offset of the sheet's stream position field for a later fix-up.
size_t boundSheet(Bytes& out, std::string_view name);
void country(Bytes& out);

// A rectangle of the sheet printed again on every page: whole rows
// (columns 0 to 0xFF) or whole columns (rows 0 to 0xFFFF); 0-based.
struct TitleArea {
    uint16_t firstRow, lastRow, firstCol, lastCol;
};
// The reference of a name to this workbook's sheet, then the sheet's print
// titles as the built-in name Print_Titles.
void supBookSelf(Bytes& out);
// The rows (0-based) that start a new page.
void horizontalPageBreaks(Bytes& out, const std::vector<int>& rows);
void externSheetSelf(Bytes& out);
void printTitles(Bytes& out, const std::vector<TitleArea>& areas);
// The shared string table and its index; strings are stored as UTF-16.
void sst(Bytes& out, const std::vector<std::string_view>& strings, uint32_t totalRefs);

void calcMode(Bytes& out);
void calcCount(Bytes& out);
void refMode(Bytes& out);
void iteration(Bytes& out);
void delta(Bytes& out);
void saveRecalc(Bytes& out);
void printHeaders(Bytes& out);
void printGridlines(Bytes& out);
void gridSet(Bytes& out);
void guts(Bytes& out);
void defaultRowHeight(Bytes& out, uint16_t twips);
void wsBool(Bytes& out, bool fitToPage);
void header(Bytes& out);
void footer(Bytes& out);
void hCenter(Bytes& out);
void vCenter(Bytes& out);
void margin(Bytes& out, uint16_t type, double inches);
void setup(Bytes& out, const SetupRecord& s);
void defColWidth(Bytes& out);
void colInfo(Bytes& out, const ColumnRecord& c);
void dimensions(Bytes& out, uint32_t firstRow, uint32_t lastRowPlus1, uint16_t firstCol,
                uint16_t lastColPlus1);
void row(Bytes& out, const RowRecord& r);
void labelSst(Bytes& out, uint16_t row, uint16_t col, uint16_t xf, uint32_t sstIndex);
void number(Bytes& out, uint16_t row, uint16_t col, uint16_t xf, double value);
void blank(Bytes& out, uint16_t row, uint16_t col, uint16_t xf);
// cachedError: the cached result is #DIV/0! instead of the number.
void formula(Bytes& out, uint16_t row, uint16_t col, uint16_t xf, double cached, bool cachedError,
             const std::vector<uint8_t>& tokens);
void window2(Bytes& out);
void selection(Bytes& out);
void mergedCells(Bytes& out, const std::vector<MergedRange>& ranges);

// Record types of the margins.
constexpr uint16_t LeftMargin = 0x0026, RightMargin = 0x0027, TopMargin = 0x0028,
                   BottomMargin = 0x0029;

} // namespace xls::biff
