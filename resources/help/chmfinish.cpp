// Finishes the help file that chmcmd compiled, so that the build is
// deterministic and a Russian viewer's full-text search finds Russian words.
// Usage: zhilmer-chmfinish <compiled.chm> <folder extracted from it> <output.chm>
//
// - chmcmd stamps the time of day into the ITSF header and into the #SYSTEM
//   file; both stamps are set to zero.
// - chmcmd's search index ($FIftiMain) holds only words of a-z and 0-9; it
//   is replaced by one that holds every word of every page (SearchIndex.h),
//   numbering the pages as chmcmd's #TOPICS does. The pages are read in
//   code page 1251, in which zhilmer-helppages wrote them.
// The new $FIftiMain is appended to the uncompressed section 0 and its
// directory entry pointed at it; the old copy in the compressed section stays
// unreferenced.
// The directory must fit in one chunk: every CHM reader then finds every
// file (a directory of several chunks is written with a wrong first-chunk
// number, which some readers trust).

#include "SearchIndex.h"
#include "store/Cp1251.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

const size_t kChunkSize = 0x1000;
const size_t kChunkHeader = 20; // "PMGL", free space, 0, previous, next

Bytes readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(std::string("cannot read ") + path);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

uint64_t get(const Bytes& b, size_t at, int size) {
    if (at + size > b.size())
        throw std::runtime_error("truncated file");
    uint64_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = v << 8 | b[at + i];
    return v;
}

void put(Bytes& b, size_t at, uint64_t v, int size) {
    for (int i = 0; i < size; ++i, v >>= 8)
        b[at + i] = static_cast<unsigned char>(v);
}

// The directory's variable-length integers: 7 bits a byte, most significant
// first, the high bit set on every byte but the last.
uint64_t getEncInt(const Bytes& b, size_t& at) {
    uint64_t v = 0;
    for (;;) {
        const unsigned char c = b.at(at++);
        v = v << 7 | (c & 0x7f);
        if (!(c & 0x80))
            return v;
    }
}

void putEncInt(Bytes& out, uint64_t v) {
    unsigned char groups[10];
    int n = 0;
    do {
        groups[n++] = v & 0x7f;
        v >>= 7;
    } while (v);
    while (n > 1)
        out.push_back(groups[--n] | 0x80);
    out.push_back(groups[0]);
}

struct Entry {
    std::string name;
    uint64_t section, offset, length;
};

std::string cString(const Bytes& b, size_t at) {
    std::string s;
    while (at < b.size() && b[at])
        s += static_cast<char>(b[at++]);
    return s;
}

// The UTF-8 text of a page written in code page 1251, its numeric character
// references (the characters the code page lacks) decoded.
std::string pageText(const Bytes& page) {
    std::string text = fromCp1251(std::string(page.begin(), page.end()));
    for (size_t at = text.find("&#"); at != std::string::npos; at = text.find("&#", at + 1)) {
        const size_t end = text.find(';', at);
        if (end == std::string::npos || end == at + 2 || end - at > 9 ||
            text.find_first_not_of("0123456789", at + 2) != end)
            continue;
        const unsigned long cp = std::stoul(text.substr(at + 2, end - at - 2));
        std::string utf8;
        if (cp < 0x800)
            utf8 = {char(0xc0 | cp >> 6), char(0x80 | (cp & 0x3f))};
        else
            utf8 = {char(0xe0 | cp >> 12), char(0x80 | (cp >> 6 & 0x3f)), char(0x80 | (cp & 0x3f))};
        text.replace(at, end - at + 1, utf8);
    }
    return text;
}

// The search index of the pages that #TOPICS lists, read from the folder the
// compiled file was extracted to. A #TOPICS entry is 16 bytes; at 8 the
// offset of its #URLTBL entry, whose DWORD at 8 is the offset of its
// #URLSTR entry, whose URL starts 8 bytes in.
Bytes searchIndexOf(const std::string& extracted, uint32_t lcid) {
    const Bytes topics = readFile((extracted + "/#TOPICS").c_str());
    const Bytes urlTable = readFile((extracted + "/#URLTBL").c_str());
    const Bytes urlStrings = readFile((extracted + "/#URLSTR").c_str());
    std::vector<chmsearch::IndexedTopic> indexed;
    for (uint32_t topic = 0; topic < topics.size() / 16; ++topic) {
        const size_t urlEntry = get(urlTable, get(topics, topic * 16 + 8, 4) + 8, 4);
        const std::string url = cString(urlStrings, urlEntry + 8);
        if (!url.ends_with(".htm") && !url.ends_with(".html"))
            continue;
        const Bytes page = readFile((extracted + "/" + url).c_str());
        indexed.push_back({topic, chmsearch::pageWords(pageText(page))});
    }
    return chmsearch::searchIndex(indexed, lcid);
}

void finish(Bytes& chm, const std::string& extracted) {
    if (get(chm, 0, 4) != 0x46535449 || get(chm, 4, 4) != 3) // "ITSF", version 3
        throw std::runtime_error("not a version 3 ITSF file");
    put(chm, 0x10, 0, 4); // time stamp
    const size_t headerSection0 = get(chm, 0x38, 8);
    const size_t dir = get(chm, 0x48, 8);
    const size_t content0 = get(chm, 0x58, 8);
    if (get(chm, dir, 4) != 0x50535449) // "ITSP"
        throw std::runtime_error("no directory");
    const size_t dirHeader = get(chm, dir + 8, 4);
    if (get(chm, dir + 0x10, 4) != kChunkSize || get(chm, dir + 0x2c, 4) != 1)
        throw std::runtime_error("the directory must be one chunk of 4096 bytes: use fewer or "
                                 "shorter file names");
    const size_t chunk = dir + dirHeader;
    if (get(chm, chunk, 4) != 0x4c474d50) // "PMGL"
        throw std::runtime_error("the directory chunk is no listing chunk");

    std::vector<Entry> entries;
    const size_t end = chunk + kChunkSize - get(chm, chunk + 4, 4);
    for (size_t at = chunk + kChunkHeader; at < end;) {
        Entry e;
        const size_t nameLength = getEncInt(chm, at);
        e.name.assign(chm.begin() + at, chm.begin() + at + nameLength);
        at += nameLength;
        e.section = getEncInt(chm, at);
        e.offset = getEncInt(chm, at);
        e.length = getEncInt(chm, at);
        entries.push_back(e);
    }
    if (entries.size() != get(chm, chunk + kChunkSize - 2, 2))
        throw std::runtime_error("the directory's entry count does not match its entries");

    std::map<std::string, Bytes> replaced;
    replaced["/$FIftiMain"] = searchIndexOf(extracted, get(chm, 0x14, 4));

    bool stamped = false;
    for (Entry& e : entries) {
        if (e.name == "/#SYSTEM" && e.section == 0) {
            // DWORD version, then records of WORD code, WORD length, data.
            size_t at = content0 + e.offset + 4;
            const size_t stop = content0 + e.offset + e.length;
            while (at + 4 <= stop) {
                const unsigned code = get(chm, at, 2), length = get(chm, at + 2, 2);
                if (code == 10 && length >= 4)
                    put(chm, at + 4, 0, 4), stamped = true; // compile time stamp
                at += 4 + length;
            }
        }
        const auto found = replaced.find(e.name);
        if (found != replaced.end()) {
            e.section = 0;
            e.offset = chm.size() - content0;
            e.length = found->second.size();
            chm.insert(chm.end(), found->second.begin(), found->second.end());
            replaced.erase(found);
        }
    }
    if (!stamped)
        throw std::runtime_error("#SYSTEM has no time stamp");
    if (!replaced.empty())
        throw std::runtime_error("the compiled file has no " + replaced.begin()->first);
    put(chm, headerSection0 + 8, chm.size(), 8); // file size

    // Write the chunk again: entries, then from the end backwards the entry
    // count and the offset of every fifth entry.
    Bytes listing;
    std::vector<uint16_t> quickRefs;
    for (size_t i = 0; i < entries.size(); ++i) {
        const size_t start = listing.size();
        putEncInt(listing, entries[i].name.size());
        listing.insert(listing.end(), entries[i].name.begin(), entries[i].name.end());
        putEncInt(listing, entries[i].section);
        putEncInt(listing, entries[i].offset);
        putEncInt(listing, entries[i].length);
        if ((i + 1) % 5 == 0)
            quickRefs.push_back(static_cast<uint16_t>(start));
    }
    if (kChunkHeader + listing.size() + 2 * (quickRefs.size() + 1) > kChunkSize)
        throw std::runtime_error("the directory no longer fits in one chunk");
    std::fill(chm.begin() + chunk + kChunkHeader, chm.begin() + chunk + kChunkSize, 0);
    std::copy(listing.begin(), listing.end(), chm.begin() + chunk + kChunkHeader);
    put(chm, chunk + 4, kChunkSize - kChunkHeader - listing.size(), 4);
    put(chm, chunk + kChunkSize - 2, entries.size(), 2);
    for (size_t k = 0; k < quickRefs.size(); ++k)
        put(chm, chunk + kChunkSize - 4 - 2 * k, quickRefs[k], 2);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(
            stderr,
            "usage: zhilmer-chmfinish <compiled.chm> <folder extracted from it> <output.chm>\n");
        return 2;
    }
    try {
        Bytes chm = readFile(argv[1]);
        finish(chm, argv[2]);
        std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(chm.data()), chm.size());
        if (!out.flush())
            throw std::runtime_error(std::string("cannot write ") + argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zhilmer-chmfinish: %s\n", e.what());
        return 1;
    }
    return 0;
}
