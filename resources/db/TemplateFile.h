#pragma once

#include "resources/db/TemplateRows.h"

#include <filesystem>
#include <string>

struct sqlite3;

// A new SQLite database file, written through the SQLite library. Every call
// throws std::runtime_error with SQLite's message when SQLite fails.
class TemplateFile {
public:
    // Creates the file; an existing file of that name must have been removed.
    explicit TemplateFile(const std::filesystem::path& path);
    ~TemplateFile();
    TemplateFile(const TemplateFile&) = delete;
    TemplateFile& operator=(const TemplateFile&) = delete;

    void exec(const std::string& sql);
    void insert(const Rows& rows);
    // Closes the file; the destructor closes it too, without reporting.
    void close();

private:
    [[noreturn]] void fail(const std::string& what) const;

    sqlite3* db_ = nullptr;
};
