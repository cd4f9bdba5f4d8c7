#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

// Why an open database is only read.
enum class ReadOnlyReason {
    None,           // read and written
    Chosen,         // the user chose to read it while another program held it
    FileReadOnly,   // the file may not be written
    FolderReadOnly, // its folder may not be written, so no journal can be made
    NewerFormat,    // a newer version of the program made it
};

struct OpenOptions {
    bool readOnly = false;
    // How long to wait for another program's lock before calling the file
    // locked.
    int busyTimeoutMs = 2000;
};

// One line of the journal kept in the file.
struct JournalEntry {
    std::string when;
    std::string text;
    // Who wrote it, where a server names its users; empty in a file.
    std::string author = {};
};

// An open database file of the program, checked against the schema. The
// rollback journal is kept as the file has it and the schema is never
// changed: statements that would create, alter or drop anything are refused.
class Database {
public:
    // Makes the file `target` from the bytes of a database file (the
    // template), marked with the program's format and filled by `fill`, all
    // in a temporary file in the target's folder that replaces the target
    // only when complete. Throws StoreError; the target is then untouched.
    static void create(const std::filesystem::path& target, std::string_view bytes,
                       const std::function<void(Database&)>& fill = {});
    // Opens and checks an existing file; throws StoreError when it is not a
    // readable database of the program. Never creates or changes a file.
    static std::unique_ptr<Database> open(const std::filesystem::path& path,
                                          const OpenOptions& options = {});
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::filesystem::path& path() const { return path_; }
    bool readOnly() const { return readOnly_ != ReadOnlyReason::None; }
    ReadOnlyReason readOnlyReason() const { return readOnly_; }
    sqlite3* handle() const { return db_; }

    // Copies the whole database into `target` with SQLite's backup API,
    // through a temporary file in the target's folder that replaces the
    // target only when complete. Throws StoreError.
    void copyTo(const std::filesystem::path& target) const;

    // Marks a file this program made with its format, once.
    void markFormat();

    void addJournalEntry(std::string_view when, std::string_view text);
    // The journal, newest first.
    std::vector<JournalEntry> journal() const;

private:
    Database(std::filesystem::path path, sqlite3* db, ReadOnlyReason readOnly);

    std::filesystem::path path_;
    sqlite3* db_;
    ReadOnlyReason readOnly_;
};

// Writes `bytes` as the file `target`: into a temporary file in the same
// folder, flushed to the disk, then renamed over the target, so the target
// is either untouched or complete. Throws StoreError.
void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);
