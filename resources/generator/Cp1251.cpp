/*
 * Converts UTF-8 text to code page 1251 bytes through iconv. Pure ASCII text is returned unchanged
 * without opening a converter, since both encodings share every byte below 0x80.
 */
#include "resources/generator/Cp1251.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace {

bool isAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

std::string toCp1251(std::string_view utf8) {
    if (isAscii(utf8))
        return std::string(utf8);
    const iconv_t converter = iconv_open("CP1251", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("no converter from UTF-8 to CP1251");
    // A code page 1251 text never has more bytes than its UTF-8 form.
    std::string out(utf8.size(), '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* outPos = out.data();
    std::size_t outLeft = out.size();
    const std::size_t done = iconv(converter, &in, &inLeft, &outPos, &outLeft);
    // errno is saved at once because iconv_close may overwrite it.
    const int error = errno;
    iconv_close(converter);
    if (done == static_cast<std::size_t>(-1))
        throw std::runtime_error("cannot write \"" + std::string(utf8) + "\" in CP1251 (" +
                                 std::to_string(error) + ")");
    // Trims the buffer to the bytes written: "Да" is 4 UTF-8 bytes, iconv writes 2, outLeft is 2,
    // so the result keeps 2.
    out.resize(out.size() - outLeft);
    return out;
}
