/*
 * Appends doubles and raw byte runs to the little-endian buffer, and turns UTF-8 text into UTF-16
 * code units by first decoding code points and then splitting those above U+FFFF into surrogate
 * pairs.
 */
#include "resources/xls/Bytes.h"

#include <cstring>

namespace xls {

Bytes& Bytes::f64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    // The low 32 bits go first, so the whole 64-bit pattern comes out little-endian.
    return u32(uint32_t(bits)).u32(uint32_t(bits >> 32));
}

Bytes& Bytes::raw(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    data_.insert(data_.end(), b, b + n);
    return *this;
}

namespace {

std::u32string codePoints(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto c = uint8_t(s[i]);
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        char32_t cp = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
        // The bound stops at the end of the text, so a cut-off sequence yields a partial code
        // point rather than reading past the end.
        for (int k = 1; k <= extra && i + k < s.size(); ++k)
            cp = (cp << 6) | (uint8_t(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

} // namespace

std::u16string utf16(std::string_view utf8) {
    std::u16string out;
    for (char32_t cp : codePoints(utf8)) {
        if (cp < 0x10000) {
            out.push_back(char16_t(cp));
        } else {
            // U+1F600 leaves 0xF600 here, giving 0xD83D (0xD800 + 0x3D) and 0xDC00 + 0x200 =
            // 0xDE00.
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        }
    }
    return out;
}

} // namespace xls
