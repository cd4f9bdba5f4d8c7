#include "resources/xls/DocumentStreams.h"

#include "resources/xls/Bytes.h"

#include <string_view>

namespace xls {

const uint8_t kWorkbookClsid[16] = {0x20, 0x08, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                    0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

namespace {

// LengthPrefixedAnsiString: length 4 (including the terminating zero), characters, zero.
void ansi(Bytes& out, std::string_view s) {
    out.u32(uint32_t(s.size() + 1)).raw(s).u8(0);
}

// A property set stream with one section holding only the code page (1251).
// Header: ByteOrder 2 (0xFFFE), Version 2 (0), SystemIdentifier 4, CLSID 16 (zero),
// NumPropertySets 4 (1), then FMTID 16 and Offset 4 of the section.
// Section: Size 4, NumProperties 4, (PropertyId 4, Offset 4) pairs, then each property:
// PID_CODEPAGE (1) as VT_I2 (type 2, padding 2, value 2, padding 2).
std::vector<uint8_t> codePageOnlyPropertySet(const uint8_t (&fmtid)[16]) {
    Bytes out;
    out.u16(0xFFFE).u16(0).u32(0x00020006).zeros(16).u32(1);
    out.raw(fmtid, 16).u32(48);
    out.u32(24).u32(1).u32(1).u32(16);
    out.u16(2).u16(0).u16(1251).u16(0);
    return out.release();
}

} // namespace

// CompObjStream: header (reserved 4, version 4, reserved 20 bytes of which the last 16 are
// the CLSID), AnsiUserType, AnsiClipboardFormat, Reserved1 (the program id),
// UnicodeMarker 4 (0x71B239F4), and three empty Unicode strings.
std::vector<uint8_t> compObjStream() {
    Bytes out;
    out.u32(0xFFFE0001).u32(0x00000A03).u32(0xFFFFFFFF).raw(kWorkbookClsid, 16);
    ansi(out, "Microsoft Excel 97-2003 Worksheet");
    ansi(out, "Biff8");
    ansi(out, "Excel.Sheet.8");
    out.u32(0x71B239F4).u32(0).u32(0).u32(0);
    return out.release();
}

std::vector<uint8_t> summaryInformationStream() {
    static const uint8_t fmtid[16] = {0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10,
                                      0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9};
    return codePageOnlyPropertySet(fmtid);
}

std::vector<uint8_t> documentSummaryInformationStream() {
    static const uint8_t fmtid[16] = {0x02, 0xD5, 0xCD, 0xD5, 0x9C, 0x2E, 0x1B, 0x10,
                                      0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE};
    return codePageOnlyPropertySet(fmtid);
}

} // namespace xls
