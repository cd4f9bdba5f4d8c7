#pragma once

#include <stdexcept>
#include <string>
#include <utility>

// What went wrong with a database file, as the user is told it.
enum class StoreFailure {
    Missing,       // no such file, or it cannot be read at all
    NotDatabase,   // not SQLite, empty, or SQLite of another schema
    Corrupt,       // an SQLite file that SQLite finds damaged or cut short
    Locked,        // another program holds the file
    WriteFailed,   // the disk refused a write: full, gone, no permission
    NotInCodePage, // a text with a character that code page 1251 lacks
    NotNumber,     // a number entered as text that does not read as one
};

// A failure with its detail in Russian, ready to be shown.
// SQLite's own words, in English, are kept apart as the technical text, for
// those who want to know more.
class StoreError : public std::runtime_error {
public:
    StoreError(StoreFailure failure, const std::string& detail, std::string technical = {})
        : std::runtime_error(detail), failure_(failure), technical_(std::move(technical)) {}
    StoreFailure failure() const { return failure_; }
    const std::string& technical() const { return technical_; }

private:
    StoreFailure failure_;
    std::string technical_;
};
