#pragma once

// The full-text search index of a compiled help file ($FIftiMain), written
// for pages in Russian: chmcmd's own indexer keeps only a-z and 0-9, so a
// reader searching for "тариф" would find nothing.
//
// Words are runs of Latin and Cyrillic letters and digits, stored in lower
// case in code page 1251, the code page of the help's language (1049): the
// viewer lowercases the query in that code page and looks the bytes up.

#include <cstdint>
#include <string>
#include <vector>

namespace chmsearch {

// The words a reader can search for in one page, in the order they occur.
struct PageWords {
    std::vector<std::string> title; // of <title>
    std::vector<std::string> body;  // of all other text outside tags, scripts and styles
};

// The words of an HTML page in UTF-8. A page that asks not to be indexed
// (<meta name="robots" content="noindex">, the frameset and the navigation
// page) has none.
PageWords pageWords(const std::string& html);

struct IndexedTopic {
    uint32_t topic; // its number in #TOPICS
    PageWords words;
};

// The complete $FIftiMain file for these topics.
std::vector<unsigned char> searchIndex(const std::vector<IndexedTopic>& topics, uint32_t lcid);

} // namespace chmsearch
