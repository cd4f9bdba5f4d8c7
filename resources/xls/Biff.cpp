#include "resources/xls/Biff.h"

#include <algorithm>

namespace xls::biff {

namespace {

constexpr uint16_t Continue = 0x003C;

void recordHeader(Bytes& out, uint16_t type, size_t length) {
    out.u16(type).u16(uint16_t(length));
}

void simple16(Bytes& out, uint16_t type, uint16_t value) {
    recordHeader(out, type, 2);
    out.u16(value);
}

void empty(Bytes& out, uint16_t type) {
    recordHeader(out, type, 0);
}

void chars16(Bytes& out, const std::u16string& s) {
    for (char16_t c : s)
        out.u16(c);
}

} // namespace

void record(Bytes& out, uint16_t type, const Bytes& body) {
    const auto& d = body.data();
    size_t at = std::min(d.size(), MaxRecordBody);
    recordHeader(out, type, at);
    out.raw(d.data(), at);
    while (at < d.size()) {
        const size_t n = std::min(d.size() - at, MaxRecordBody);
        recordHeader(out, Continue, n);
        out.raw(d.data() + at, n);
        at += n;
    }
}

// ShortXLUnicodeString: cch (1 byte), fHighByte flags (1 byte, 1 = UTF-16), characters.
void string8(Bytes& out, std::string_view utf8) {
    const std::u16string s = utf16(utf8);
    out.u8(uint8_t(s.size())).u8(1);
    chars16(out, s);
}

// XLUnicodeString: cch (2 bytes), flags (1 byte, 1 = UTF-16), characters.
void string16(Bytes& out, std::string_view utf8) {
    const std::u16string s = utf16(utf8);
    out.u16(uint16_t(s.size())).u8(1);
    chars16(out, s);
}

// BOF 0x0809: vers 2 (0x0600 = BIFF8), dt 2 (substream type), rupBuild 2, rupYear 2,
// bfh 4 (file history flags), sfo 4 (lowest BIFF version that read the file).
void bof(Bytes& out, Substream type) {
    recordHeader(out, 0x0809, 16);
    out.u16(0x0600).u16(uint16_t(type)).u16(0x0DBB).u16(0x07CC).u32(0).u32(6);
}

// EOF 0x000A: no body.
void eof(Bytes& out) {
    empty(out, 0x000A);
}

// INTERFACEHDR 0x00E1: cv 2 (code page of the user interface, 1200 = UTF-16).
void interfaceHdr(Bytes& out) {
    simple16(out, 0x00E1, 1200);
}

// MMS 0x00C1: caitm 1, cditm 1 (menu additions and deletions, both 0).
void mms(Bytes& out) {
    simple16(out, 0x00C1, 0);
}

// INTERFACEEND 0x00E2: no body.
void interfaceEnd(Bytes& out) {
    empty(out, 0x00E2);
}

// WRITEACCESS 0x005C: userName XLUnicodeString, padded with spaces to 112 bytes.
void writeAccess(Bytes& out, std::string_view user) {
    Bytes body;
    const std::u16string s = utf16(user);
    body.u16(uint16_t(s.size())).u8(0);
    for (char16_t c : s)
        body.u8(uint8_t(c));
    while (body.size() < 112)
        body.u8(' ');
    record(out, 0x005C, body);
}

// CODEPAGE 0x0042: cv 2 (1200: the workbook's strings are UTF-16).
void codePage(Bytes& out) {
    simple16(out, 0x0042, 1200);
}

// DSF 0x0161: fDSF 2 (0: no BIFF5 copy of the workbook).
void dsf(Bytes& out) {
    simple16(out, 0x0161, 0);
}

// RRTABID 0x013D: one 2-byte sheet id per sheet.
void tabId(Bytes& out) {
    simple16(out, 0x013D, 1);
}

// OBJPROJ 0x00D3: no body; the workbook carries a macro project.
void objProj(Bytes& out) {
    empty(out, 0x00D3);
}

// CODENAME 0x01BA: codeName XLUnicodeString, the name of the document module.
void codeName(Bytes& out, std::string_view utf8) {
    Bytes body;
    string16(body, utf8);
    record(out, 0x01BA, body);
}

// BUILTINFNGROUPCOUNT 0x009C: count 2 (14 built-in function groups).
void fnGroupCount(Bytes& out) {
    simple16(out, 0x009C, 14);
}

// WINPROTECT 0x0019, PROTECT 0x0012, PASSWORD 0x0013, PROT4REV 0x01AF,
// PROT4REVPASS 0x01BC: one 2-byte field each; all 0 (nothing protected).
void windowProtect(Bytes& out) {
    simple16(out, 0x0019, 0);
}
void protect(Bytes& out) {
    simple16(out, 0x0012, 0);
}
void password(Bytes& out) {
    simple16(out, 0x0013, 0);
}
void prot4Rev(Bytes& out) {
    simple16(out, 0x01AF, 0);
}
void prot4RevPass(Bytes& out) {
    simple16(out, 0x01BC, 0);
}

// WINDOW1 0x003D: xWn 2, yWn 2, dxWn 2, dyWn 2 (window position and size in twips),
// flags 2 (0x0038: horizontal and vertical scroll bars, sheet tabs), itabCur 2,
// itabFirst 2, ctabSel 2 (selected sheets), wTabRatio 2 (tab bar width, 1/1000).
void window1(Bytes& out) {
    recordHeader(out, 0x003D, 18);
    out.u16(0x0168).u16(0x001E).u16(0x3A5C).u16(0x2328).u16(0x0038);
    out.u16(0).u16(0).u16(1).u16(0x0258);
}

// BACKUP 0x0040, HIDEOBJ 0x008D, DATE1904 0x0022: 2 bytes each, all 0.
void backup(Bytes& out) {
    simple16(out, 0x0040, 0);
}
void hideObj(Bytes& out) {
    simple16(out, 0x008D, 0);
}
void dateMode(Bytes& out) {
    simple16(out, 0x0022, 0);
}

// CALCPRECISION 0x000E: fFullPrec 2 (1: full precision).
void precision(Bytes& out) {
    simple16(out, 0x000E, 1);
}

// REFRESHALL 0x01B7: fRefreshAll 2 (0).
void refreshAll(Bytes& out) {
    simple16(out, 0x01B7, 0);
}

// BOOKBOOL 0x00DA: flags 2 (0: external link values are saved).
void bookBool(Bytes& out) {
    simple16(out, 0x00DA, 0);
}

// FONT 0x0031: dyHeight 2 (twips), grbit 2 (0x01 bold, as older readers take it; 0x02 italic), icv
// 2 (0x7FFF automatic colour), bls 2 (weight: 400 normal, 700 bold), sss 2 (0: no super/subscript),
// uls 1 (1 single underline), bFamily 1, bCharSet 1 (204 Cyrillic), reserved 1, fontName
// ShortXLUnicodeString.
void font(Bytes& out, const FontRecord& f) {
    Bytes body;
    body.u16(f.twips)
        .u16(uint16_t((f.bold ? 0x01 : 0) | (f.italic ? 0x02 : 0)))
        .u16(0x7FFF)
        .u16(f.bold ? 700 : 400)
        .u16(0);
    body.u8(f.underline ? 1 : 0).u8(2).u8(204).u8(0);
    string8(body, f.name);
    record(out, 0x0031, body);
}

// FORMAT 0x041E: ifmt 2 (format index), stFormat XLUnicodeString (the format code).
void format(Bytes& out, uint16_t index, std::string_view code) {
    Bytes body;
    body.u16(index);
    string16(body, code);
    record(out, 0x041E, body);
}

// XF 0x00E0, 20 bytes:
//   ifnt 2, ifmt 2;
//   flags 2: fLocked (bit 0), fHidden (1), fStyle (2), f123Prefix (3), ixfParent (4-15);
//   alignment 1: alc (bits 0-2), fWrap (3), alcV (4-6), fJustLast (7);
//   trot 1; indent and shrink 1;
//   used attributes 1: fAtrNum (bit 2), fAtrFnt, fAtrAlc, fAtrBdr, fAtrPat, fAtrProt (7);
//   borders 4: dgLeft (bits 0-3), dgRight (4-7), dgTop (8-11), dgBottom (12-15),
//              icvLeft (16-22), icvRight (23-29), grbitDiag (30-31);
//   more borders and fill 4: icvTop (0-6), icvBottom (7-13), icvDiag (14-20), dgDiag (21-24),
//              fHasXFExt (25), fls (26-31, fill pattern: 0 none);
//   fill colours 2: icvFore (0-6), icvBack (7-13).
void xf(Bytes& out, const XfRecord& x) {
    recordHeader(out, 0x00E0, 20);
    const uint16_t flags = x.style ? uint16_t(0xFFF5) : uint16_t(0x0001);
    out.u16(x.font).u16(x.format).u16(flags);
    out.u8(uint8_t(x.hAlign | (x.wrap ? 0x08 : 0) | (x.vAlign << 4))).u8(0).u8(0);
    out.u8(x.style ? (x.inheritAll ? 0xF4 : 0x00) : 0xFC);
    auto colour = [](uint8_t line) -> uint32_t { return line ? 0x40 : 0; };
    out.u32(x.left | x.right << 4 | x.top << 8 | x.bottom << 12 | colour(x.left) << 16 |
            colour(x.right) << 23);
    out.u32(colour(x.top) | colour(x.bottom) << 7);
    out.u16(0x40 | 0x41 << 7);
}

// STYLE 0x0293 for a built-in style: ixfe 2 (the style XF, bit 15 fBuiltIn set),
// istyBuiltIn 1 (0 Normal, 3 Comma, 4 Currency, 5 Percent, 6 Comma [0], 7 Currency [0]),
// iLevel 1 (0xFF: not an outline style).
void builtinStyle(Bytes& out, uint16_t xfIndex, uint8_t styleId) {
    recordHeader(out, 0x0293, 4);
    out.u16(0x8000 | xfIndex).u8(styleId).u8(0xFF);
}

// USESELFS 0x0160: fUsesElfs 2 (0).
void useSelfs(Bytes& out) {
    simple16(out, 0x0160, 0);
}

// BOUNDSHEET8 0x0085: lbPlyPos 4 (stream offset of the sheet's BOF), hsState 1 (0 visible),
// dt 1 (0 worksheet), stName ShortXLUnicodeString.
size_t boundSheet(Bytes& out, std::string_view name) {
    Bytes body;
    body.u32(0).u8(0).u8(0);
    string8(body, name);
    const size_t at = out.size() + 4;
    record(out, 0x0085, body);
    return at;
}

// COUNTRY 0x008C: iCountryDef 2, iCountryWinIni 2 (7: Russia).
void country(Bytes& out) {
    recordHeader(out, 0x008C, 4);
    out.u16(7).u16(7);
}

// HORIZONTALPAGEBREAKS 0x001B: cbrk 2, then per break rw 2 (the first row of the new
// page), colStart 2, colEnd 2 (the whole width: 0 to 0xFF).
void horizontalPageBreaks(Bytes& out, const std::vector<int>& rows) {
    Bytes body;
    body.u16(uint16_t(rows.size()));
    for (int row : rows)
        body.u16(uint16_t(row)).u16(0).u16(0xFF);
    record(out, 0x001B, body);
}

// SUPBOOK 0x01AE: ctab 2 (the workbook's sheet count), cch 2 (0x0401: the
// workbook itself). The print titles' reference goes through it.
void supBookSelf(Bytes& out) {
    recordHeader(out, 0x01AE, 4);
    out.u16(1).u16(0x0401);
}

// EXTERNSHEET 0x0017: cXTI 2, then per reference iSupBook 2, itabFirst 2, itabLast 2;
// one reference: the first sheet of this workbook.
void externSheetSelf(Bytes& out) {
    recordHeader(out, 0x0017, 8);
    out.u16(1).u16(0).u16(0).u16(0);
}

namespace {

// tArea3d 0x3B: ixti 2, rwFirst 2, rwLast 2, colFirst 2, colLast 2 (absolute: no
// relative flags in the column fields).
void area3d(Bytes& out, const TitleArea& a) {
    out.u8(0x3B).u16(0).u16(a.firstRow).u16(a.lastRow).u16(a.firstCol).u16(a.lastCol);
}

} // namespace

// NAME 0x0018: grbit 2 (0x0020 fBuiltin), chKey 1, cch 1, cce 2, ixals 2, itab 2 (the
// 1-based sheet the name belongs to), cchCustMenu, cchDescription, cchHelptopic,
// cchStatustext 1 each, the name (flags 1 = 8-bit, then the built-in name's code:
// 0x07 Print_Titles), the formula: one tArea3d, or tMemFunc 0x29 (cce 2) over the
// columns' and the rows' tArea3d joined by tUnion 0x10.
void printTitles(Bytes& out, const std::vector<TitleArea>& areas) {
    Bytes formula;
    if (areas.size() == 1) {
        area3d(formula, areas.front());
    } else {
        formula.u8(0x29).u16(uint16_t(11 * areas.size() + areas.size() - 1));
        for (size_t i = 0; i < areas.size(); ++i) {
            area3d(formula, areas[i]);
            if (i > 0)
                formula.u8(0x10);
        }
    }
    Bytes body;
    body.u16(0x0020).u8(0).u8(1).u16(uint16_t(formula.size())).u16(0).u16(1);
    body.u8(0).u8(0).u8(0).u8(0).u8(0).u8(0x07);
    body.raw(formula.data());
    record(out, 0x0018, body);
}

// SST 0x00FC: cstTotal 4 (references from cells), cstUnique 4, then the strings as
// XLUnicodeRichExtendedString (cch 2, flags 1 = UTF-16, characters). A string that does not
// fit goes on in a CONTINUE record that starts with its own flags byte.
// EXTSST 0x00FF: dsst 2 (strings per bucket), then per bucket ib 4 (stream offset of the
// bucket's first string), cbOffset 2 (its offset from the start of its record), reserved 2.
void sst(Bytes& out, const std::vector<std::string_view>& strings, uint32_t totalRefs) {
    constexpr uint16_t PerBucket = 8;
    struct Bucket {
        uint32_t streamOffset;
        uint16_t recordOffset;
    };
    std::vector<Bucket> buckets;
    Bytes body;
    body.u32(totalRefs).u32(uint32_t(strings.size()));
    bool first = true;
    auto flush = [&] {
        recordHeader(out, first ? 0x00FC : Continue, body.size());
        out.raw(body);
        body = Bytes();
        first = false;
    };
    for (size_t i = 0; i < strings.size(); ++i) {
        const std::u16string s = utf16(strings[i]);
        if (body.size() + 3 + (s.empty() ? 0 : 2) > MaxRecordBody)
            flush();
        if (i % PerBucket == 0)
            buckets.push_back({uint32_t(out.size() + 4 + body.size()), uint16_t(4 + body.size())});
        body.u16(uint16_t(s.size())).u8(1);
        size_t at = 0;
        while (at < s.size()) {
            size_t room = (MaxRecordBody - body.size()) / 2;
            if (room == 0) {
                flush();
                body.u8(1);
                room = (MaxRecordBody - 1) / 2;
            }
            const size_t n = std::min(room, s.size() - at);
            chars16(body, s.substr(at, n));
            at += n;
        }
    }
    flush();
    Bytes ext;
    ext.u16(PerBucket);
    for (const Bucket& b : buckets)
        ext.u32(b.streamOffset).u16(b.recordOffset).u16(0);
    record(out, 0x00FF, ext);
}

// CALCMODE 0x000D: fAutoRecalc 2 (1 automatic). CALCCOUNT 0x000C: cIter 2 (100).
// REFMODE 0x000F: fRefA1 2 (1). ITERATION 0x0011: fIter 2 (0). DELTA 0x0010: numDelta 8.
// SAVERECALC 0x005F: fSaveRecalc 2 (1).
void calcMode(Bytes& out) {
    simple16(out, 0x000D, 1);
}
void calcCount(Bytes& out) {
    simple16(out, 0x000C, 100);
}
void refMode(Bytes& out) {
    simple16(out, 0x000F, 1);
}
void iteration(Bytes& out) {
    simple16(out, 0x0011, 0);
}
void delta(Bytes& out) {
    recordHeader(out, 0x0010, 8);
    out.f64(0.001);
}
void saveRecalc(Bytes& out) {
    simple16(out, 0x005F, 1);
}

// PRINTROWCOL 0x002A, PRINTGRID 0x002B: 2 bytes each, 0 (not printed).
// GRIDSET 0x0082: 2 bytes, 1 (the gridline print option was set).
void printHeaders(Bytes& out) {
    simple16(out, 0x002A, 0);
}
void printGridlines(Bytes& out) {
    simple16(out, 0x002B, 0);
}
void gridSet(Bytes& out) {
    simple16(out, 0x0082, 1);
}

// GUTS 0x0080: dxRwGut 2, dyColGut 2, iLevelRwMac 2, iLevelColMac 2 (no outline: all 0).
void guts(Bytes& out) {
    recordHeader(out, 0x0080, 8);
    out.u16(0).u16(0).u16(0).u16(0);
}

// DEFAULTROWHEIGHT 0x0225: flags 2 (bit 0 fUnsynced: the height is not the font's),
// miyRw 2 (twips).
void defaultRowHeight(Bytes& out, uint16_t twips) {
    recordHeader(out, 0x0225, 4);
    out.u16(twips == 255 ? 0 : 1).u16(twips);
}

// WSBOOL 0x0081: flags 2; 0x04C1 = automatic page breaks shown, outline symbols shown,
// summary rows below and columns right; bit 8 fFitToPage: printed to the page counts of
// SETUP, not by its scale.
void wsBool(Bytes& out, bool fitToPage) {
    simple16(out, 0x0081, fitToPage ? 0x05C1 : 0x04C1);
}

// HEADER 0x0014, FOOTER 0x0015: an empty body means no header or footer.
void header(Bytes& out) {
    empty(out, 0x0014);
}
void footer(Bytes& out) {
    empty(out, 0x0015);
}

// HCENTER 0x0083, VCENTER 0x0084: 2 bytes each, 0 (not centred on the page).
void hCenter(Bytes& out) {
    simple16(out, 0x0083, 0);
}
void vCenter(Bytes& out) {
    simple16(out, 0x0084, 0);
}

// LEFTMARGIN 0x0026, RIGHTMARGIN 0x0027, TOPMARGIN 0x0028, BOTTOMMARGIN 0x0029: num 8 (inches).
void margin(Bytes& out, uint16_t type, double inches) {
    recordHeader(out, type, 8);
    out.f64(inches);
}

// SETUP 0x00A1, 34 bytes: iPaperSize 2 (9 = A4), iScale 2 (percent), iPageStart 2,
// iFitWidth 2, iFitHeight 2 (0: as many pages as it takes), flags 2 (bit 0 fLeftToRight,
// bit 1 fPortrait, bit 2 fNoPls: the paper, scale, resolution and orientation fields are not
// valid, bit 6 fNoOrient), iRes 2, iVRes 2 (dpi), numHdr 8, numFtr 8 (header and footer
// margins, inches), iCopies 2.
void setup(Bytes& out, const SetupRecord& s) {
    recordHeader(out, 0x00A1, 34);
    if (s.printerSettings) {
        out.u16(9).u16(s.scale).u16(1).u16(1).u16(s.fitToWidth ? 0 : 1);
        out.u16(s.landscape ? 0x0000 : 0x0002);
        out.u16(600).u16(600);
    } else {
        out.u16(0).u16(100).u16(1).u16(1).u16(1).u16(0x0004 | 0x0002).u16(0).u16(0);
    }
    out.f64(0.3).f64(0.3).u16(s.printerSettings ? 1 : 0);
}

// DEFCOLWIDTH 0x0055: cchdefColWidth 2 (8 characters).
void defColWidth(Bytes& out) {
    simple16(out, 0x0055, 8);
}

// COLINFO 0x007D: colFirst 2, colLast 2, coldx 2 (1/256 character), ixfe 2,
// flags 2 (bit 0 fHidden, bit 1 fUserSet), reserved 2.
void colInfo(Bytes& out, const ColumnRecord& c) {
    recordHeader(out, 0x007D, 12);
    out.u16(c.first).u16(c.last).u16(c.width).u16(c.xf).u16(c.hidden ? 0x0003 : 0x0002).u16(0);
}

// DIMENSIONS 0x0200: rwMic 4, rwMac 4 (one past the last row), colMic 2, colMac 2, reserved 2.
void dimensions(Bytes& out, uint32_t firstRow, uint32_t lastRowPlus1, uint16_t firstCol,
                uint16_t lastColPlus1) {
    recordHeader(out, 0x0200, 14);
    out.u32(firstRow).u32(lastRowPlus1).u16(firstCol).u16(lastColPlus1).u16(0);
}

// ROW 0x0208: rw 2, colMic 2, colMac 2, miyRw 2 (twips), reserved 2, unused 2,
// flags 4: iOutLevel (bits 0-2), fCollapsed (4), fDyZero (5: hidden), fUnsynced (6: custom
// height), fGhostDirty (7), bit 8 always 1, ixfe_val (16-27: 15).
void row(Bytes& out, const RowRecord& r) {
    recordHeader(out, 0x0208, 16);
    out.u16(r.row).u16(r.firstCol).u16(r.lastCol).u16(r.twips).u16(0).u16(0);
    out.u32(0x0100 | (r.hidden ? 0x20 : 0) | (r.customHeight ? 0x40 : 0) | 15u << 16);
}

// LABELSST 0x00FD: rw 2, col 2, ixfe 2, isst 4.
void labelSst(Bytes& out, uint16_t r, uint16_t col, uint16_t xfIndex, uint32_t sstIndex) {
    recordHeader(out, 0x00FD, 10);
    out.u16(r).u16(col).u16(xfIndex).u32(sstIndex);
}

// NUMBER 0x0203: rw 2, col 2, ixfe 2, num 8.
void number(Bytes& out, uint16_t r, uint16_t col, uint16_t xfIndex, double value) {
    recordHeader(out, 0x0203, 14);
    out.u16(r).u16(col).u16(xfIndex).f64(value);
}

// BLANK 0x0201: rw 2, col 2, ixfe 2.
void blank(Bytes& out, uint16_t r, uint16_t col, uint16_t xfIndex) {
    recordHeader(out, 0x0201, 6);
    out.u16(r).u16(col).u16(xfIndex);
}

// FORMULA 0x0006: rw 2, col 2, ixfe 2, val 8 (the cached number, or for an error: 0x02, 0,
// the error code, three zero bytes, 0xFFFF), flags 2 (0: calculated normally), chn 4 (0),
// then the formula: cce 2 (token bytes), rgce.
void formula(Bytes& out, uint16_t r, uint16_t col, uint16_t xfIndex, double cached,
             bool cachedError, const std::vector<uint8_t>& tokens) {
    constexpr uint8_t DivisionByZero = 0x07;
    Bytes body;
    body.u16(r).u16(col).u16(xfIndex);
    if (cachedError)
        body.u8(0x02).u8(0).u8(DivisionByZero).u8(0).u16(0).u16(0xFFFF);
    else
        body.f64(cached);
    body.u16(0).u32(0);
    body.u16(uint16_t(tokens.size())).raw(tokens);
    record(out, 0x0006, body);
}

// WINDOW2 0x023E, 18 bytes: flags 2 (0x06B6: gridlines, headings, zeros, automatic grid
// colour, outline symbols, sheet selected, sheet shown), rwTop 2, colLeft 2, icvHdr 2
// (0x40), reserved 2, wScaleSLV 2, wScaleNormal 2, reserved 4.
void window2(Bytes& out) {
    recordHeader(out, 0x023E, 18);
    out.u16(0x06B6).u16(0).u16(0).u16(0x40).u16(0).u16(0).u16(0).u32(0);
}

// SELECTION 0x001D: pnn 1 (3: the only pane), rwAct 2, colAct 2, irefAct 2, cref 2,
// then cref RefU (rwFirst 2, rwLast 2, colFirst 1, colLast 1). Cell A1 is selected.
void selection(Bytes& out) {
    recordHeader(out, 0x001D, 15);
    out.u8(3).u16(0).u16(0).u16(0).u16(1).u16(0).u16(0).u8(0).u8(0);
}

// MERGECELLS 0x00E5: cmcs 2, then cmcs Ref8 (rwFirst 2, rwLast 2, colFirst 2, colLast 2);
// at most 1026 ranges per record.
void mergedCells(Bytes& out, const std::vector<MergedRange>& ranges) {
    for (size_t at = 0; at < ranges.size(); at += 1026) {
        const size_t n = std::min<size_t>(1026, ranges.size() - at);
        recordHeader(out, 0x00E5, 2 + 8 * n);
        out.u16(uint16_t(n));
        for (size_t i = at; i < at + n; ++i)
            out.u16(ranges[i].firstRow)
                .u16(ranges[i].lastRow)
                .u16(ranges[i].firstCol)
                .u16(ranges[i].lastCol);
    }
}

} // namespace xls::biff
