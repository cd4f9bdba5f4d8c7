/*
 * Converts texts between UTF-8 and code page 1251 with iconv, passing texts of ASCII bytes only
 * through unchanged because both encodings store them alike. Each direction has one Converter per
 * thread, handed out by toCodePage or fromCodePage with its state reset. Converting writes through
 * a fixed buffer until the input is used up or a character fails. Writing throws at a character
 * the code page lacks, fitsCp1251 turns that throw into false, and reading puts U+FFFD in place of
 * a byte it cannot convert and goes on.
 */
#include "store/Cp1251.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace {

// Any byte of 0x80 or above means conversion is needed; "abc" comes back as the same bytes without
// touching iconv.
bool isAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// One direction of conversion. Opening a descriptor costs far more than
// converting a short text, so each thread keeps one per direction and resets
// its state before each text.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("no converter from ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Null input and output ask iconv to return the descriptor to its initial state, so nothing
    // left from an earlier failed text affects the next one.
    void restart() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

    // Converts as much as it can; returns false at a character it cannot
    // convert, with `in` pointing at it.
    bool convert(const char*& in, std::size_t& inLeft, std::string& out) {
        while (inLeft > 0) {
            char buffer[256];
            char* outPos = buffer;
            std::size_t outLeft = sizeof buffer;
            char* inPos = const_cast<char*>(in);
            // iconv advances inPos and inLeft past what it converted and fills at most the
            // 256-byte buffer; E2BIG only means the buffer filled, so the loop empties it and goes
            // on.
            const std::size_t done = iconv(cd_, &inPos, &inLeft, &outPos, &outLeft);
            // errno is saved at once because the append below may allocate and change it.
            const int error = errno;
            // What was converted before a failure is kept, so the caller's output holds everything
            // up to the bad character.
            out.append(buffer, static_cast<std::size_t>(outPos - buffer));
            in = inPos;
            if (done == static_cast<std::size_t>(-1) && error != E2BIG)
                return false;
        }
        return true;
    }

private:
    iconv_t cd_;
};

Converter& toCodePage() {
    // thread_local gives each thread its own descriptor, built on the first call in that thread
    // and closed when the thread ends.
    thread_local Converter converter("CP1251", "UTF-8");
    converter.restart();
    return converter;
}

Converter& fromCodePage() {
    thread_local Converter converter("UTF-8", "CP1251");
    converter.restart();
    return converter;
}

} // namespace

std::string toCp1251(std::string_view utf8) {
    if (isAscii(utf8))
        return std::string(utf8);
    Converter& converter = toCodePage();
    std::string out;
    const char* in = utf8.data();
    std::size_t inLeft = utf8.size();
    if (!converter.convert(in, inLeft, out))
        throw std::runtime_error("cannot write \"" + std::string(utf8) + "\" in CP1251");
    return out;
}

bool fitsCp1251(std::string_view utf8) {
    try {
        toCp1251(utf8);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

std::string fromCp1251(std::string_view bytes) {
    if (isAscii(bytes))
        return std::string(bytes);
    Converter& converter = fromCodePage();
    std::string out;
    const char* in = bytes.data();
    std::size_t inLeft = bytes.size();
    // Each failure appends U+FFFD and steps over exactly one byte, then conversion resumes. For
    // the bytes "A", 0x98, "B", the result is "A", U+FFFD, "B".
    while (!converter.convert(in, inLeft, out)) {
        out += "\xEF\xBF\xBD";
        ++in;
        --inLeft;
    }
    return out;
}
