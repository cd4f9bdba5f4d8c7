// Writes the staged pages and scripts of the help in code page 1251, the
// code page of the file's language (1049), in place.
// Usage: zhilmer-helppages <stage folder>
//
// Viewers read a compiled help's pages in the code page its language names:
// KChmViewer ignores a page's own charset, so UTF-8 pages showed as
// mojibake there. Each .html page is re-encoded and declares
// charset=windows-1251; a character the code page lacks ("×", "−") is
// written as a numeric character reference, in a script as a \u escape.

#include "store/Cp1251.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

// The length of the UTF-8 sequence that starts with `lead`.
size_t sequenceLength(unsigned char lead) {
    return lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 4;
}

char32_t codePoint(const std::string& utf8) {
    const unsigned char lead = utf8[0];
    char32_t cp = utf8.size() == 1 ? lead : lead & (0x3f >> (utf8.size() - 1));
    for (size_t k = 1; k < utf8.size(); ++k)
        cp = cp << 6 | (static_cast<unsigned char>(utf8[k]) & 0x3f);
    return cp;
}

std::string reference(char32_t cp, bool script) {
    char text[16];
    if (script)
        std::snprintf(text, sizeof text, "\\u%04X", static_cast<unsigned>(cp));
    else
        std::snprintf(text, sizeof text, "&#%u;", static_cast<unsigned>(cp));
    return text;
}

std::string toPageCodePage(const std::string& utf8, bool script) {
    std::string out;
    for (size_t at = 0; at < utf8.size();) {
        const size_t length = sequenceLength(static_cast<unsigned char>(utf8[at]));
        const std::string character = utf8.substr(at, length);
        out +=
            fitsCp1251(character) ? toCp1251(character) : reference(codePoint(character), script);
        at += length;
    }
    return out;
}

void recode(const fs::path& file, bool script) {
    std::ifstream in(file, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    if (!script) {
        const std::string from = "charset=utf-8", to = "charset=windows-1251";
        const size_t at = text.find(from);
        if (at == std::string::npos)
            throw std::runtime_error(file.string() + " declares no charset=utf-8");
        text.replace(at, from.size(), to);
    }
    const std::string recoded = toPageCodePage(text, script);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << recoded;
    if (!out.flush())
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zhilmer-helppages <stage folder>\n");
        return 2;
    }
    try {
        for (const fs::directory_entry& entry : fs::directory_iterator(argv[1])) {
            const std::string extension = entry.path().extension().string();
            if (extension == ".html" || extension == ".js")
                recode(entry.path(), extension == ".js");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zhilmer-helppages: %s\n", e.what());
        return 1;
    }
    return 0;
}
