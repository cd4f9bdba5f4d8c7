#include "resources/xls/VbaProject.h"

#include "store/Cp1251.h"

#include "resources/xls/Bytes.h"

#include <algorithm>
#include <cstdio>

namespace xls {

namespace {

constexpr const char* kProjectId = "{8B0F3C5A-2D41-4E6B-9A17-5C3E0D6F4A21}";
constexpr uint16_t kCodePage = 1251;
constexpr const char* kCrLf = "\r\n";

struct Module {
    const char* name;
    bool document;
    std::string source;
};

std::string documentModule(const char* name, const char* baseClsid) {
    std::string s = std::string("Attribute VB_Name = \"") + name + "\"" + kCrLf;
    s += std::string("Attribute VB_Base = \"0") + baseClsid + "\"" + kCrLf;
    for (const char* a :
         {"VB_GlobalNameSpace = False", "VB_Creatable = False", "VB_PredeclaredId = True",
          "VB_Exposed = True", "VB_TemplateDerived = False", "VB_Customizable = True"})
        s += std::string("Attribute ") + a + kCrLf;
    return s;
}

std::vector<Module> modules(Macros macros) {
    return {
        {kWorkbookModule, true,
         documentModule(kWorkbookModule, "{00020819-0000-0000-C000-000000000046}")},
        {kSheetModule, true,
         documentModule(kSheetModule, "{00020820-0000-0000-C000-000000000046}")},
        {"Module1", false, module1Source(macros)},
    };
}

std::vector<uint8_t> bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

// The obfuscation of the project's protection-state fields (the VBA file
// format's data encryption), with a fixed seed and fixed ignored bytes so that
// the output is the same on every run. Returns the upper-case hex text.
std::string encrypt(const std::vector<uint8_t>& data) {
    constexpr uint8_t seed = 0x0C; // (seed & 6) / 2 = 2 ignored bytes
    constexpr uint8_t version = 2;
    uint8_t projKey = 0;
    for (const char* c = kProjectId; *c; ++c)
        projKey = uint8_t(projKey + uint8_t(*c));
    std::vector<uint8_t> out = {seed, uint8_t(seed ^ version), uint8_t(seed ^ projKey)};
    uint8_t unencrypted1 = projKey, encrypted1 = out[2], encrypted2 = out[1];
    auto put = [&](uint8_t byte) {
        const uint8_t enc = uint8_t(byte ^ uint8_t(encrypted2 + unencrypted1));
        out.push_back(enc);
        encrypted2 = encrypted1;
        encrypted1 = enc;
        unencrypted1 = byte;
    };
    const int ignored = (seed & 6) / 2;
    for (int i = 0; i < ignored; ++i)
        put(uint8_t(0x5A + i));
    const uint32_t length = uint32_t(data.size());
    for (int i = 0; i < 4; ++i)
        put(uint8_t(length >> (8 * i)));
    for (uint8_t b : data)
        put(b);
    std::string hex;
    for (uint8_t b : out) {
        char two[3];
        std::snprintf(two, sizeof two, "%02X", b);
        hex += two;
    }
    return hex;
}

// PROJECT: the project's properties as text in the project's code page.
std::vector<uint8_t> projectStream(const std::vector<Module>& mods) {
    std::string s = std::string("ID=\"") + kProjectId + "\"" + kCrLf;
    for (const Module& m : mods)
        s += m.document ? std::string("Document=") + m.name + "/&H00000000" + kCrLf
                        : std::string("Module=") + m.name + kCrLf;
    s += std::string("Name=\"VBAProject\"") + kCrLf;
    s += std::string("HelpContextID=\"0\"") + kCrLf;
    s += std::string("VersionCompatible32=\"393222000\"") + kCrLf;
    // Not protected, no password, visible.
    s += "CMG=\"" + encrypt({0, 0, 0, 0}) + "\"" + kCrLf;
    s += "DPB=\"" + encrypt({0}) + "\"" + kCrLf;
    s += "GC=\"" + encrypt({0xFF}) + "\"" + kCrLf;
    s += kCrLf;
    s += std::string("[Host Extender Info]") + kCrLf;
    s += std::string("&H00000001={3832D640-CF90-11CF-8E43-00A0C911005A};VBE;&H00000000") + kCrLf;
    s += kCrLf;
    s += std::string("[Workspace]") + kCrLf;
    for (const Module& m : mods)
        s += std::string(m.name) + "=0, 0, 0, 0, C" + kCrLf;
    return bytesOf(toCp1251(s));
}

// PROJECTwm: each module's name in the code page, a zero, in UTF-16, a zero
// character; then a closing zero character.
std::vector<uint8_t> projectWmStream(const std::vector<Module>& mods) {
    Bytes out;
    for (const Module& m : mods) {
        out.raw(toCp1251(m.name)).u8(0);
        for (char16_t c : utf16(m.name))
            out.u16(c);
        out.u16(0);
    }
    out.u16(0);
    return out.release();
}

// dir records: Id 2, Size 4, data.
void dirRecord(Bytes& out, uint16_t id, const Bytes& data) {
    out.u16(id).u32(uint32_t(data.size())).raw(data);
}
void dirRecord32(Bytes& out, uint16_t id, uint32_t v) {
    dirRecord(out, id, Bytes().u32(v));
}
void dirRecord16(Bytes& out, uint16_t id, uint16_t v) {
    dirRecord(out, id, Bytes().u16(v));
}
void dirText(Bytes& out, uint16_t id, std::string_view utf8) {
    dirRecord(out, id, Bytes().raw(toCp1251(utf8)));
}
void dirUnicode(Bytes& out, uint16_t id, std::string_view utf8) {
    Bytes b;
    for (char16_t c : utf16(utf8))
        b.u16(c);
    dirRecord(out, id, b);
}

// dir (before compression):
//   PROJECTINFORMATION: SYSKIND 0x0001 (1: 32-bit Windows), LCID 0x0002, LCIDINVOKE 0x0014,
//   CODEPAGE 0x0003, NAME 0x0004, DOCSTRING 0x0005 + 0x0040 (Unicode), HELPFILEPATH 0x0006 +
//   0x003D, HELPCONTEXT 0x0007, LIBFLAGS 0x0008, VERSION 0x0009 (Reserved 4, major 4,
//   minor 2), CONSTANTS 0x000C + 0x003C;
//   PROJECTREFERENCES: REFERENCENAME 0x0016 + 0x003E, REFERENCEREGISTERED 0x000D (size 4,
//   SizeOfLibid 4, Libid, Reserved1 4, Reserved2 2);
//   PROJECTMODULES 0x000F (count 2), PROJECTCOOKIE 0x0013, then per module: NAME 0x0019,
//   NAMEUNICODE 0x0047, STREAMNAME 0x001A + 0x0032, DOCSTRING 0x001C + 0x0048, OFFSET 0x0031
//   (where the source starts in the module stream), HELPCONTEXT 0x001E, COOKIE 0x002C,
//   TYPE 0x0021 (procedural) or 0x0022 (document), Terminator 0x002B;
//   Terminator 0x0010.
std::vector<uint8_t> dirStream(const std::vector<Module>& mods) {
    Bytes out;
    dirRecord32(out, 0x0001, 1);
    dirRecord32(out, 0x0002, 0x0409);
    dirRecord32(out, 0x0014, 0x0409);
    dirRecord16(out, 0x0003, kCodePage);
    dirText(out, 0x0004, "VBAProject");
    dirText(out, 0x0005, "");
    dirUnicode(out, 0x0040, "");
    dirText(out, 0x0006, "");
    dirText(out, 0x003D, "");
    dirRecord32(out, 0x0007, 0);
    dirRecord32(out, 0x0008, 0);
    out.u16(0x0009).u32(4).u32(1).u16(0);
    dirText(out, 0x000C, "");
    dirUnicode(out, 0x003C, "");

    const std::string libid = "*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#"
                              "C:\\Windows\\System32\\stdole2.tlb#OLE Automation";
    dirText(out, 0x0016, "stdole");
    dirUnicode(out, 0x003E, "stdole");
    Bytes registered;
    registered.u32(uint32_t(libid.size())).raw(libid).u32(0).u16(0);
    dirRecord(out, 0x000D, registered);

    dirRecord16(out, 0x000F, uint16_t(mods.size()));
    dirRecord16(out, 0x0013, 0xFFFF);
    for (const Module& m : mods) {
        dirText(out, 0x0019, m.name);
        dirUnicode(out, 0x0047, m.name);
        dirText(out, 0x001A, m.name);
        dirUnicode(out, 0x0032, m.name);
        dirText(out, 0x001C, "");
        dirUnicode(out, 0x0048, "");
        dirRecord32(out, 0x0031, 0);
        dirRecord32(out, 0x001E, 0);
        dirRecord16(out, 0x002C, 0xFFFF);
        dirRecord(out, m.document ? 0x0022 : 0x0021, Bytes());
        dirRecord(out, 0x002B, Bytes());
    }
    dirRecord(out, 0x0010, Bytes());
    return out.release();
}

// _VBA_PROJECT in its minimal form: Reserved1 2 (0x61CC), Version 2 (0xFFFF: no compiled
// code, the application compiles the project from its source), Reserved2 1, Reserved3 2.
std::vector<uint8_t> vbaProjectStream() {
    return {0xCC, 0x61, 0xFF, 0xFF, 0x00, 0x00, 0x00};
}

} // namespace

std::string module1Source(Macros macros) {
    const std::string nl = kCrLf;
    auto sub = [&](const std::string& head, const std::string& body) {
        return "Sub " + head + nl + body + "End Sub" + nl;
    };
    auto copyRows = [&](char last, bool unwrap) {
        const std::string rows =
            "Range(\"A\" & dest & \":" + std::string(1, last) + "\" & (CLng(dest) + CLng(cnt)))";
        std::string body =
            "    Range(\"A\" & src & \":" + std::string(1, last) + "\" & src).Copy" + nl;
        body += "    " + rows + ".PasteSpecial Paste:=xlPasteFormats" + nl;
        if (unwrap)
            body += "    " + rows + ".WrapText = False" + nl;
        body += "    Application.CutCopyMode = False" + nl;
        return sub("copyformats(src, dest, cnt)", body);
    };
    const std::string copyOne =
        sub("copyformat(src, dest)",
            "    Range(\"A\" & src & \":U\" & src).Copy" + nl +
                "    Range(\"A\" & dest & \":U\" & dest).PasteSpecial Paste:=xlPasteFormats" + nl +
                "    Application.CutCopyMode = False" + nl);
    const std::string before =
        sub("before_fill()", "    Application.Calculation = xlCalculationManual" + nl);
    const std::string after = sub("after_fill()", "    Application.Calculation = "
                                                  "xlCalculationAutomatic" +
                                                      nl + "    Application.Calculate" + nl);

    std::string s = "Attribute VB_Name = \"Module1\"" + nl;
    switch (macros) {
    case Macros::None:
        break;
    case Macros::All:
        s += copyOne + nl + copyRows('Z', false) + nl + before + nl + after;
        break;
    case Macros::AllUnwrapped:
        s += copyOne + nl + copyRows('Z', true) + nl + before + nl + after;
        break;
    case Macros::Estimate:
        s += sub("copyformat(src, dest)", "") + nl + copyRows('G', false);
        break;
    case Macros::CopyFormatsOnly:
        s += copyRows('Z', false);
        break;
    case Macros::FillAndCopy:
        s += copyRows('Z', false) + nl + before + nl + after;
        break;
    }
    return s;
}

// CompressedContainer: SignatureByte 0x01, then one chunk per 4096 bytes of data. A chunk:
// header 2 (bits 0-11 chunk size - 3, bits 12-14 signature 0b011, bit 15 compressed), then
// token sequences of a flag byte and eight tokens, a literal byte or a 2-byte copy token
// (offset - 1 in the high bitCount bits, length - 3 in the rest, bitCount following the
// position in the chunk). A chunk that would not shrink is stored raw (4096 bytes).
std::vector<uint8_t> compressVba(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out = {0x01};
    for (size_t start = 0; start < data.size(); start += 4096) {
        const size_t end = std::min(data.size(), start + 4096);
        std::vector<uint8_t> body;
        size_t pos = start;
        while (pos < end) {
            const size_t flagAt = body.size();
            body.push_back(0);
            for (int bit = 0; bit < 8 && pos < end; ++bit) {
                const size_t difference = pos - start;
                unsigned bitCount = 4;
                while ((size_t(1) << bitCount) < difference)
                    ++bitCount;
                const size_t maxLength = (0xFFFFu >> bitCount) + 3;
                size_t bestLength = 0, bestOffset = 0;
                for (size_t candidate = pos; candidate-- > start;) {
                    size_t length = 0;
                    while (length < maxLength && pos + length < end &&
                           data[candidate + length] == data[pos + length])
                        ++length;
                    if (length > bestLength)
                        bestLength = length, bestOffset = pos - candidate;
                }
                if (bestLength >= 3) {
                    const auto token =
                        uint16_t(((bestOffset - 1) << (16 - bitCount)) | (bestLength - 3));
                    body.push_back(uint8_t(token));
                    body.push_back(uint8_t(token >> 8));
                    body[flagAt] = uint8_t(body[flagAt] | (1 << bit));
                    pos += bestLength;
                } else {
                    body.push_back(data[pos++]);
                }
            }
        }
        if (end - start == 4096 && body.size() > 4096) {
            out.push_back(0xFF);
            out.push_back(0x3F);
            out.insert(out.end(), data.begin() + long(start), data.begin() + long(end));
        } else {
            const auto header = uint16_t(0xB000 | (body.size() + 2 - 3));
            out.push_back(uint8_t(header));
            out.push_back(uint8_t(header >> 8));
            out.insert(out.end(), body.begin(), body.end());
        }
    }
    return out;
}

Storage vbaProjectStorage(Macros macros) {
    const std::vector<Module> mods = modules(macros);
    Storage vba;
    vba.name = "VBA";
    vba.streams.push_back({"dir", compressVba(dirStream(mods))});
    vba.streams.push_back({"_VBA_PROJECT", vbaProjectStream()});
    for (const Module& m : mods)
        vba.streams.push_back({m.name, compressVba(bytesOf(toCp1251(m.source)))});

    Storage project;
    project.name = "_VBA_PROJECT_CUR";
    project.streams.push_back({"PROJECT", projectStream(mods)});
    project.streams.push_back({"PROJECTwm", projectWmStream(mods)});
    project.storages.push_back(std::move(vba));
    return project;
}

} // namespace xls
