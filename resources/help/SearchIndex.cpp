#include "SearchIndex.h"

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>

// Layout of $FIftiMain (all integers little-endian):
//
//   header, 0x400 bytes; the fields written here:
//     0x00 00 00 28 00          0x04 number of indexed pages
//     0x08 offset of the root node, again at 0x14
//     0x10 number of leaf nodes 0x18 WORD depth of the tree (1: one leaf)
//     0x1A 7                    0x1E..0x23 scale 2 and root size of the
//                                 document index, code count and location codes
//     0x2E node size (4096)     0x3E longest word
//     0x42 words, 0x46 distinct words, 0x4A and 0x52 their total lengths
//     0x56 free bytes of the last leaf, 0x5E pages - 1
//     0x7A code page            0x7E language identifier
//   word location codes (WLC) of every entry, then the leaf nodes in word
//   order, then (when there is more than one leaf) one index node.
//
// Leaf node: DWORD offset of the next leaf (0 for the last), WORD 0, WORD
// free bytes at the end of the node, then entries:
//   BYTE 1 + length of the word's new part, BYTE length of the part shared
//   with the previous word of the node, the new part, BYTE 1 for a title
//   entry and 0 for a body entry, ENCINT number of pages, DWORD offset of the
//   entry's WLC, WORD 0, ENCINT length of the WLC.
// ENCINT: 7 bits a byte, least significant group first, the high bit set on
// every byte but the last.
// Index node: WORD free bytes at its end, then per leaf its last word (coded
// as in a leaf), DWORD the leaf's offset, WORD 0. A reader descends into the
// first leaf whose last word is not below the word it looks for.
//
// WLC of an entry: per page, in page order, the bit fields (most significant
// bit first) page number minus the previous page number, number of
// occurrences, and each occurrence's word position minus the previous one;
// each page's fields end on a byte boundary. Each number is in the scale-2
// code with root size r: n ones, a zero, and then the number's bits: r bits
// when n = 0, else the number is at least 2^(r+n-1) and its r+n-1 low bits
// follow.
//
// A word found in both the text and the title of pages has a body entry
// followed by a title entry, and the two stay in one leaf, so that a reader
// that stops at the first matching entry still finds every page.

namespace chmsearch {

namespace {

using Bytes = std::vector<unsigned char>;

const size_t kNodeSize = 4096;
const size_t kHeaderSize = 0x400;
const size_t kLeafHeader = 8;
const size_t kLongestWord = 99;
const uint32_t kCodePage = 1251;

void put(Bytes& b, size_t at, uint64_t v, int size) {
    for (int i = 0; i < size; ++i, v >>= 8)
        b[at + i] = static_cast<unsigned char>(v);
}

void append(Bytes& b, uint64_t v, int size) {
    b.resize(b.size() + size);
    put(b, b.size() - size, v, size);
}

void appendEncInt(Bytes& b, uint64_t v) {
    do {
        const unsigned char low = v & 0x7f;
        v >>= 7;
        b.push_back(v ? low | 0x80 : low);
    } while (v);
}

// --- words of a page -----------------------------------------------------------

// Decodes one UTF-8 character at `at`, moving past it.
char32_t nextCodePoint(const std::string& s, size_t& at) {
    const unsigned char c = s[at++];
    const int extra = c < 0x80         ? 0
                      : (c >> 5) == 6  ? 1
                      : (c >> 4) == 14 ? 2
                      : (c >> 3) == 30 ? 3
                                       : -1;
    if (extra < 0 || at + extra > s.size())
        throw std::runtime_error("a page is not valid UTF-8");
    char32_t cp = extra == 0 ? c : c & (0x3f >> extra);
    for (int k = 0; k < extra; ++k) {
        const unsigned char d = s[at++];
        if ((d >> 6) != 2)
            throw std::runtime_error("a page is not valid UTF-8");
        cp = cp << 6 | (d & 0x3f);
    }
    return cp;
}

// The lower-case code page 1251 byte of a letter or digit; 0 for anything
// that separates words.
unsigned char wordByte(char32_t cp) {
    if ((cp >= '0' && cp <= '9') || (cp >= 'a' && cp <= 'z'))
        return static_cast<unsigned char>(cp);
    if (cp >= 'A' && cp <= 'Z')
        return static_cast<unsigned char>(cp - 'A' + 'a');
    if (cp >= 0x410 && cp <= 0x44f) // А..я: а..я are 0xE0..0xFF
        return static_cast<unsigned char>(0xe0 + (cp - 0x410) % 32);
    if (cp == 0x401 || cp == 0x451) // Ё, ё
        return 0xb8;
    return 0;
}

void splitWords(const std::string& utf8, std::vector<std::string>& words) {
    std::string word;
    for (size_t at = 0; at < utf8.size();) {
        if (const unsigned char b = wordByte(nextCodePoint(utf8, at))) {
            word += static_cast<char>(b);
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.empty())
        words.push_back(word);
}

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

} // namespace

PageWords pageWords(const std::string& html) {
    const std::string lowered = lower(html);
    std::string title, body;
    bool inTitle = false;
    for (size_t at = 0; at < html.size();) {
        if (html[at] != '<') {
            const size_t next = std::min(html.find('<', at), html.size());
            (inTitle ? title : body).append(html, at, next - at);
            at = next;
            continue;
        }
        if (html.compare(at, 4, "<!--") == 0) {
            const size_t end = html.find("-->", at);
            at = end == std::string::npos ? html.size() : end + 3;
            continue;
        }
        const size_t end = std::min(html.find('>', at), html.size());
        const std::string tag = lowered.substr(at + 1, end - at - 1);
        at = end + 1;
        const bool closing = !tag.empty() && tag[0] == '/';
        const std::string name = tag.substr(closing, tag.find_first_of(" \t\r\n/", 1) - closing);
        if (name == "meta" && tag.find("name=\"robots\"") != std::string::npos &&
            tag.find("noindex") != std::string::npos)
            return {};
        if (name == "title")
            inTitle = !closing;
        if (!closing && (name == "script" || name == "style")) {
            const size_t close = lowered.find("</" + name, at);
            at = close == std::string::npos ? html.size() : close;
        }
        (inTitle ? title : body) += ' '; // every tag separates words
    }
    PageWords words;
    splitWords(title, words.title);
    splitWords(body, words.body);
    return words;
}

namespace {

// --- word location codes -------------------------------------------------------

// Occurrences of one word in one context: page number -> word positions.
using Postings = std::map<uint32_t, std::vector<uint32_t>>;

int bitLength(uint64_t v) {
    int n = 0;
    for (; v; v >>= 1)
        ++n;
    return n;
}

int scaleRootBits(uint64_t v, int root) {
    const int extra = std::max(0, bitLength(v) - root); // the leading ones
    return root + 2 * extra + (extra ? 0 : 1);
}

class BitWriter {
public:
    explicit BitWriter(Bytes& out) : out_(out) {}
    void bit(bool one) {
        if (used_ == 0)
            out_.push_back(0);
        if (one)
            out_.back() |= static_cast<unsigned char>(0x80 >> used_);
        used_ = (used_ + 1) % 8;
    }
    void scaleRoot(uint64_t v, int root) {
        const int extra = std::max(0, bitLength(v) - root);
        for (int k = 0; k < extra; ++k)
            bit(true);
        bit(false);
        for (int k = root + std::max(extra - 1, 0) - 1; k >= 0; --k)
            bit(v >> k & 1);
    }
    void align() { used_ = 0; }

private:
    Bytes& out_;
    int used_ = 0;
};

// The three series of numbers coded in the WLCs, for choosing root sizes.
struct Series {
    std::vector<uint64_t> pages, counts, positions;
};

void collect(const Postings& postings, Series& series) {
    uint32_t previousPage = 0;
    for (const auto& [page, positions] : postings) {
        series.pages.push_back(page - previousPage);
        previousPage = page;
        series.counts.push_back(positions.size());
        uint32_t previous = 0;
        for (uint32_t p : positions) {
            series.positions.push_back(p - previous);
            previous = p;
        }
    }
}

// The root size that codes these numbers in the fewest bits.
int bestRoot(const std::vector<uint64_t>& values) {
    int best = 0;
    uint64_t bestBits = UINT64_MAX;
    for (int root = 0; root < 32; ++root) {
        uint64_t bits = 0;
        for (uint64_t v : values)
            bits += scaleRootBits(v, root);
        if (bits < bestBits)
            best = root, bestBits = bits;
    }
    return best;
}

struct Roots {
    int page, count, position;
};

void writeWlc(const Postings& postings, const Roots& roots, Bytes& out) {
    BitWriter bits(out);
    uint32_t previousPage = 0;
    for (const auto& [page, positions] : postings) {
        bits.scaleRoot(page - previousPage, roots.page);
        previousPage = page;
        bits.scaleRoot(positions.size(), roots.count);
        uint32_t previous = 0;
        for (uint32_t p : positions) {
            bits.scaleRoot(p - previous, roots.position);
            previous = p;
        }
        bits.align();
    }
}

// --- nodes ---------------------------------------------------------------------

size_t sharedPrefix(const std::string& a, const std::string& b) {
    size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n])
        ++n;
    return n;
}

void appendWord(Bytes& node, const std::string& word, const std::string& previous) {
    const size_t shared = sharedPrefix(word, previous);
    node.push_back(static_cast<unsigned char>(word.size() - shared + 1));
    node.push_back(static_cast<unsigned char>(shared));
    node.insert(node.end(), word.begin() + shared, word.end());
}

struct Entry {
    bool title;
    size_t pages;
    uint32_t wlcOffset, wlcLength;
};

// The entries of one word, in the leaf that holds them.
Bytes leafEntries(const std::string& word, const std::vector<Entry>& entries,
                  const std::string& previous) {
    Bytes out;
    const std::string* before = &previous;
    for (const Entry& e : entries) {
        appendWord(out, word, *before);
        before = &word;
        out.push_back(e.title ? 1 : 0);
        appendEncInt(out, e.pages);
        append(out, e.wlcOffset, 4);
        append(out, 0, 2);
        appendEncInt(out, e.wlcLength);
    }
    return out;
}

struct Leaf {
    Bytes entries;
    std::string lastWord;
};

} // namespace

std::vector<unsigned char> searchIndex(const std::vector<IndexedTopic>& topics, uint32_t lcid) {
    // word -> occurrences in the text [0] and in the titles [1]
    std::map<std::string, std::array<Postings, 2>> words;
    uint64_t total = 0, totalLength = 0;
    size_t pages = 0;
    for (const IndexedTopic& t : topics) {
        const std::vector<std::string>* parts[2] = {&t.words.body, &t.words.title};
        pages += !t.words.body.empty() || !t.words.title.empty();
        for (int context = 0; context < 2; ++context)
            for (uint32_t position = 0; position < parts[context]->size(); ++position) {
                const std::string& w = (*parts[context])[position];
                if (w.size() > kLongestWord)
                    continue;
                words[w][context][t.topic].push_back(position);
                ++total;
                totalLength += w.size();
            }
    }
    if (words.empty())
        throw std::runtime_error("no words to index");

    Series series;
    for (const auto& [word, contexts] : words)
        for (const Postings& p : contexts)
            collect(p, series);
    const Roots roots{bestRoot(series.pages), bestRoot(series.counts), bestRoot(series.positions)};

    Bytes file(kHeaderSize, 0);
    std::vector<Leaf> leaves(1);
    size_t longest = 0, distinctLength = 0;
    for (const auto& [word, contexts] : words) {
        std::vector<Entry> entries;
        for (int context = 0; context < 2; ++context) {
            if (contexts[context].empty())
                continue;
            const size_t start = file.size();
            writeWlc(contexts[context], roots, file);
            entries.push_back({context == 1, contexts[context].size(), static_cast<uint32_t>(start),
                               static_cast<uint32_t>(file.size() - start)});
        }
        longest = std::max(longest, word.size());
        distinctLength += word.size();
        Bytes coded = leafEntries(word, entries, leaves.back().lastWord);
        if (kLeafHeader + leaves.back().entries.size() + coded.size() > kNodeSize) {
            leaves.emplace_back();
            coded = leafEntries(word, entries, {});
        }
        leaves.back().entries.insert(leaves.back().entries.end(), coded.begin(), coded.end());
        leaves.back().lastWord = word;
    }

    const size_t firstLeaf = file.size();
    for (size_t k = 0; k < leaves.size(); ++k) {
        const size_t at = file.size();
        file.resize(at + kNodeSize, 0);
        const bool last = k + 1 == leaves.size();
        put(file, at, last ? 0 : at + kNodeSize, 4);
        put(file, at + 6, kNodeSize - kLeafHeader - leaves[k].entries.size(), 2);
        std::copy(leaves[k].entries.begin(), leaves[k].entries.end(),
                  file.begin() + at + kLeafHeader);
    }
    size_t root = firstLeaf;
    if (leaves.size() > 1) {
        Bytes index;
        std::string previous;
        for (size_t k = 0; k < leaves.size(); ++k) {
            appendWord(index, leaves[k].lastWord, previous);
            previous = leaves[k].lastWord;
            append(index, firstLeaf + k * kNodeSize, 4);
            append(index, 0, 2);
        }
        if (2 + index.size() > kNodeSize)
            throw std::runtime_error("the search index needs more than one index node");
        root = file.size();
        file.resize(root + kNodeSize, 0);
        put(file, root, kNodeSize - 2 - index.size(), 2);
        std::copy(index.begin(), index.end(), file.begin() + root + 2);
    }

    put(file, 0x00, 0x00280000, 4);
    put(file, 0x04, pages, 4);
    put(file, 0x08, root, 4);
    put(file, 0x10, leaves.size(), 4);
    put(file, 0x14, root, 4);
    put(file, 0x18, leaves.size() > 1 ? 2 : 1, 2);
    put(file, 0x1A, 7, 4);
    const int rootSizes[3] = {roots.page, roots.count, roots.position};
    for (int k = 0; k < 3; ++k) {
        file[0x1E + 2 * k] = 2;
        file[0x1F + 2 * k] = static_cast<unsigned char>(rootSizes[k]);
    }
    put(file, 0x2E, kNodeSize, 4);
    put(file, 0x3E, longest, 4);
    put(file, 0x42, total, 4);
    put(file, 0x46, words.size(), 4);
    put(file, 0x4A, totalLength, 4);
    put(file, 0x52, distinctLength, 4);
    put(file, 0x56, kNodeSize - kLeafHeader - leaves.back().entries.size(), 4);
    put(file, 0x5E, pages - 1, 4);
    put(file, 0x7A, kCodePage, 4);
    put(file, 0x7E, lcid, 4);
    return file;
}

} // namespace chmsearch
