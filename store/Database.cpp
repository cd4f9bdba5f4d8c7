/*
 * Opens, checks, copies and creates the program's SQLite files, reporting every failure as a
 * StoreError with a Russian message. Opening runs in a fixed order: the 16-byte header, the
 * permission checks that choose a read-only reason, a connection guarded against schema changes, a
 * quick integrity check, the required tables and columns, the format mark and, for a file to be
 * written, the write lock. Copying and creating both go through TemporaryFile, which builds the
 * new file beside the target and renames it over the target only after flushing it, so a failure
 * leaves the target as it was.
 */
#include "store/Database.h"

#include "store/Schema.h"
#include "store/Statement.h"
#include "store/StoreError.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string quotedName(const fs::path& path) {
    return "«" + path.string() + "»";
}

// Common errno values get a short reason; any other falls back to the system's own text.
std::string systemReason(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return "на диске нет места";
    case EACCES:
    case EPERM:
        return "нет права записи";
    case EROFS:
        return "диск доступен только для чтения";
    case ENOENT:
        return "папка не найдена";
    default:
        return std::strerror(error);
    }
}

[[noreturn]] void throwSystemError(int error, const std::string& what) {
    throw StoreError(StoreFailure::WriteFailed, what + ": " + systemReason(error));
}

// Whether the program may write the file or folder. The permission bits count
// even where the system would let the process write regardless (the
// superuser): a file marked read-only is treated as the user marked it.
bool writable(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return false;
    // 0222 is the write bit of owner, group and others; any one set lets access() decide. A file
    // of mode 0444 gives 0444 & 0222 = 0, so it counts as read-only. A failed stat, such as for a
    // missing path, also gives false.
    return (info.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

// The error_code overloads keep filesystem calls from throwing; an error while asking counts as a
// missing file or as not a regular file.
void checkHeader(const fs::path& path) {
    std::error_code error;
    if (!fs::exists(path, error))
        throw StoreError(StoreFailure::Missing, "файл не найден");
    if (!fs::is_regular_file(path, error))
        throw StoreError(StoreFailure::NotDatabase, "это не файл, а папка или устройство");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw StoreError(StoreFailure::Missing, "файл не удалось прочитать");
    char header[16] = {};
    in.read(header, sizeof header);
    // No bytes at all is reported as an empty file, apart from a file that is merely too short.
    if (in.gcount() == 0)
        throw StoreError(StoreFailure::NotDatabase, "файл пуст");
    static const char kHeader[16] = "SQLite format 3"; // with its closing zero byte
    // A file of 1 to 15 bytes cannot hold the header, so it counts as not a database.
    if (in.gcount() < 16 || std::memcmp(header, kHeader, sizeof kHeader) != 0)
        throw StoreError(StoreFailure::NotDatabase, "это не файл базы данных SQLite");
}

// The schema is the program's: nothing may create, alter or drop a table,
// index, view or trigger.
int guardSchema(void*, int action, const char*, const char*, const char*, const char*) {
    // Installed on every connection made by connect; returning SQLITE_DENY makes SQLite refuse the
    // statement when it is prepared.
    switch (action) {
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_TEMP_TRIGGER:
    case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_VTABLE:
    case SQLITE_ALTER_TABLE:
        return SQLITE_DENY;
    default:
        return SQLITE_OK;
    }
}

using Connection = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;

// Without SQLITE_OPEN_CREATE a missing file fails instead of being created. The handle is owned
// before the code is checked, so a handle SQLite returns on failure is still closed after its
// message is read.
Connection connect(const fs::path& path, bool readOnly, int busyTimeoutMs) {
    sqlite3* db = nullptr;
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    const int code = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    Connection connection(db, sqlite3_close_v2);
    if (code != SQLITE_OK)
        throwSqliteError(db, code, "файл не удалось открыть");
    // A file locked by another connection is waited on for up to busyTimeoutMs before the
    // statement fails as busy.
    sqlite3_busy_timeout(db, busyTimeoutMs);
    sqlite3_set_authorizer(db, guardSchema, nullptr);
    return connection;
}

// Each byte goes through unsigned char, so bytes above 0x7F are valid arguments to std::tolower.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

void checkIntegrity(sqlite3* db) {
    // quick_check answers with one row "ok" when it finds nothing wrong; otherwise its first row
    // describes a problem and is passed on as the detail.
    Statement check(db, "PRAGMA quick_check");
    if (!check.step())
        throw StoreError(StoreFailure::Corrupt, "проверка целостности не дала ответа");
    const std::string verdict = check.text(0);
    if (verdict != "ok")
        throw StoreError(StoreFailure::Corrupt, "проверка целостности нашла ошибки", verdict);
}

// Every table of the schema with every one of its columns; SQLite compares
// names without regard to case, and so does this check. Tables and columns
// beyond the schema are tolerated.
void checkSchema(sqlite3* db) {
    Statement columns(db, "SELECT name FROM pragma_table_info(?)");
    for (const Table& table : templateTables()) {
        std::set<std::string> present;
        columns.bind(1, std::string_view(table.name));
        while (columns.step())
            present.insert(lowered(columns.text(0)));
        columns.reset();
        if (present.empty())
            throw StoreError(StoreFailure::NotDatabase,
                             std::string("в нём нет таблицы «") + table.name + "»");
        for (const Column& column : table.columns)
            if (!present.contains(lowered(column.name)))
                throw StoreError(StoreFailure::NotDatabase, std::string("в таблице «") +
                                                                table.name + "» нет столбца «" +
                                                                column.name + "»");
    }
    // The names come from the schema, not from the file or the user.
    for (const std::string& table : oneRowTables()) {
        Statement count(db, ("SELECT count(*) FROM \"" + table + "\"").c_str());
        count.step();
        // Exactly one row passes; a table with 0 or 2 rows is rejected with its count.
        if (count.integer(0) != 1)
            throw StoreError(StoreFailure::NotDatabase, "в таблице «" + table +
                                                            "» должна быть одна строка, а их " +
                                                            std::to_string(count.integer(0)));
    }
}

// The format the file is marked with; 0 for a file not marked. A mark that
// is not a number is not one of ours, so it counts as newer.
long fileFormat(sqlite3* db) {
    Statement format(db, "SELECT val FROM const WHERE name = ?");
    format.bind(1, std::string_view(kFormatName));
    if (!format.step())
        return 0;
    const std::string text = format.text(0);
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // strtol must use up the whole text: "7" gives 7, while "7a" or "abc" stops early and gives
    // kFormat + 1, so the file opens read-only as newer.
    return end != text.c_str() && *end == '\0' ? value : kFormat + 1;
}

// A file another program is writing (or about to) cannot be written now.
void checkNotLocked(sqlite3* db) {
    // Taking the write lock and giving it straight back makes a file that another connection is
    // writing fail now, after the busy timeout, instead of at the first write.
    execute(db, "BEGIN IMMEDIATE");
    execute(db, "ROLLBACK");
}

// A temporary file in the target's folder, removed unless it replaces the
// target.
class TemporaryFile {
public:
    explicit TemporaryFile(const fs::path& target) : folder_(fs::absolute(target).parent_path()) {
        // A hidden name in the target's own folder keeps the later rename inside one filesystem.
        // mkstemp replaces the six X's and creates the file exclusively.
        std::string pattern = (folder_ / ("." + target.filename().string() + ".XXXXXX")).string();
        fd_ = ::mkstemp(pattern.data());
        if (fd_ < 0)
            throwSystemError(errno, "в папке " + quotedName(folder_) +
                                        " не удалось создать временный файл");
        path_ = pattern;
        // mkstemp makes the file private to its owner; a database file takes
        // the permissions any new file of the user gets.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd_, 0666 & ~mask);
    }
    ~TemporaryFile() {
        if (fd_ >= 0)
            ::close(fd_);
        // A database opened on the temporary file may leave its rollback journal beside it, so
        // that is removed too.
        if (!kept_) {
            ::unlink(path_.c_str());
            ::unlink((path_.string() + "-journal").c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const fs::path& path() const { return path_; }

    void write(std::string_view bytes, const fs::path& target) {
        std::size_t written = 0;
        // A short write goes on from where it stopped, and an interrupted call is retried; a
        // failure names the target, not the temporary file.
        while (written < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + written, bytes.size() - written);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throwSystemError(errno, "файл " + quotedName(target) + " не записан");
            written += std::size_t(n);
        }
    }

    // Flushes the file to the disk and renames it over the target.
    void replace(const fs::path& target) {
        // The data reaches the disk before the rename, so the target's name never points at a file
        // whose contents are not yet written.
        if (::fsync(fd_) != 0)
            throwSystemError(errno, "файл " + quotedName(target) + " не записан");
        ::close(fd_);
        fd_ = -1;
        if (::rename(path_.c_str(), target.c_str()) != 0)
            throwSystemError(errno, "файл " + quotedName(target) + " не записан");
        // From here the destructor removes nothing, since the file now has the target's name.
        kept_ = true;
        // Flushing the folder records the rename itself; if the folder cannot be opened the new
        // file is already in place, so this step is skipped.
        const int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
    }

private:
    fs::path folder_;
    fs::path path_;
    int fd_ = -1;
    bool kept_ = false;
};

} // namespace

// Takes ownership of db; the destructor closes it.
Database::Database(fs::path path, sqlite3* db, ReadOnlyReason readOnly)
    : path_(std::move(path)), db_(db), readOnly_(readOnly) {}

Database::~Database() {
    sqlite3_close_v2(db_);
}

std::unique_ptr<Database> Database::open(const fs::path& path, const OpenOptions& options) {
    // Stored absolute, so path() means the same file after the working folder changes.
    const fs::path file = fs::absolute(path);
    checkHeader(file);
    ReadOnlyReason reason = ReadOnlyReason::None;
    // The user's choice is checked first, then the file, then its folder; only the first reason
    // that applies is kept.
    if (options.readOnly)
        reason = ReadOnlyReason::Chosen;
    else if (!writable(file))
        reason = ReadOnlyReason::FileReadOnly;
    else if (!writable(file.parent_path()))
        reason = ReadOnlyReason::FolderReadOnly;
    Connection db = connect(file, reason != ReadOnlyReason::None, options.busyTimeoutMs);
    checkIntegrity(db.get());
    checkSchema(db.get());
    // A writable connection is replaced by a read-only one, and assigning to db closes the old
    // one; a connection that is already read-only keeps its own reason only until NewerFormat
    // overwrites it.
    if (fileFormat(db.get()) > kFormat) {
        if (reason == ReadOnlyReason::None)
            db = connect(file, true, options.busyTimeoutMs);
        reason = ReadOnlyReason::NewerFormat;
    }
    if (reason == ReadOnlyReason::None)
        checkNotLocked(db.get());
    // release hands the handle to the Database, so Connection no longer closes it.
    return std::unique_ptr<Database>(new Database(file, db.release(), reason));
}

void Database::copyTo(const fs::path& target) const {
    TemporaryFile temporary(target);
    sqlite3* copy = nullptr;
    // The temporary file starts empty, and SQLite opens an empty file as a new database for the
    // backup to fill.
    int code = sqlite3_open_v2(temporary.path().c_str(), &copy, SQLITE_OPEN_READWRITE, nullptr);
    const Connection connection(copy, sqlite3_close_v2);
    const std::string what = "копия " + quotedName(target) + " не записана";
    if (code != SQLITE_OK)
        throwSqliteError(copy, code, what);
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db_, "main");
    if (!backup)
        throwSqliteError(copy, sqlite3_errcode(copy), what);
    // A page count of -1 copies every page in one step; only SQLITE_DONE means the copy finished.
    // The backup is finished before the code is checked so it is freed either way.
    code = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (code != SQLITE_DONE)
        throwSqliteError(copy, code, what);
    temporary.replace(target);
}

void Database::markFormat() {
    // Read-only files are left unmarked; an existing mark is kept as it is.
    if (readOnly())
        return;
    Statement find(db_, "SELECT 1 FROM const WHERE name = ?");
    find.bind(1, std::string_view(kFormatName));
    if (find.step())
        return;
    Statement mark(db_, "INSERT INTO const (name, val) VALUES (?, ?)");
    mark.bind(1, std::string_view(kFormatName)).bind(2, std::to_string(kFormat));
    mark.run();
}

// In a read-only file the entry is dropped without an error.
void Database::addJournalEntry(std::string_view when, std::string_view text) {
    if (readOnly())
        return;
    Statement add(db_, "INSERT INTO log (dt, txt) VALUES (?, ?)");
    add.bind(1, when).bind(2, text);
    add.run();
}

std::vector<JournalEntry> Database::journal() const {
    // Entries come highest id first.
    Statement rows(db_, "SELECT dt, txt FROM log ORDER BY id DESC");
    std::vector<JournalEntry> entries;
    while (rows.step())
        entries.push_back({rows.text(0), rows.text(1)});
    return entries;
}

void writeFileAtomically(const fs::path& target, std::string_view bytes) {
    TemporaryFile temporary(target);
    temporary.write(bytes, target);
    temporary.replace(target);
}

// The template bytes are written first and then opened with open(), so the template itself passes
// every check. The block closes the database, ending its writes and journal, before the file is
// renamed over the target; an exception from open, markFormat or fill leaves the temporary file
// removed and the target untouched.
void Database::create(const fs::path& target, std::string_view bytes,
                      const std::function<void(Database&)>& fill) {
    TemporaryFile temporary(target);
    temporary.write(bytes, target);
    {
        const std::unique_ptr<Database> db = open(temporary.path());
        db->markFormat();
        if (fill)
            fill(*db);
    }
    temporary.replace(target);
}
