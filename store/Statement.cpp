/*
 * Wraps SQLite's C interface for the store: prepared statements with bound parameters, stepping
 * and column reads, one-shot SQL, and a write-transaction guard. Every unexpected result goes
 * through throwSqliteError, which maps the code to a StoreFailure and a Russian explanation and
 * keeps SQLite's own message as the technical text. Texts are checked and converted to code page
 * 1251 on the way in and back to UTF-8 on the way out.
 */
#include "store/Statement.h"

#include "store/Cp1251.h"
#include "store/StoreError.h"

#include <sqlite3.h>

namespace {

// Masks to the primary result code, so extended codes such as SQLITE_BUSY_SNAPSHOT fall into their
// family; a full disk, a read-only file and any other code count as WriteFailed.
StoreFailure failureOf(int code) {
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return StoreFailure::Corrupt;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return StoreFailure::Locked;
    case SQLITE_CANTOPEN:
        return StoreFailure::Missing;
    default:
        return StoreFailure::WriteFailed;
    }
}

std::string explanation(int code) {
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return "файл повреждён";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "файл занят другой программой";
    case SQLITE_FULL:
        return "на диске нет места";
    case SQLITE_READONLY:
        // Compares the whole code, which is extended only when throwSqliteError has swapped it in.
        if (code == SQLITE_READONLY_DBMOVED)
            return "файл перемещён или удалён, пока был открыт";
        return "запись в файл запрещена";
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return "запись в файл запрещена";
    case SQLITE_IOERR:
        return "ошибка чтения или записи диска";
    case SQLITE_CANTOPEN:
        return "файл не удалось открыть";
    default:
        return "ошибка SQLite";
    }
}

} // namespace

void throwSqliteError(sqlite3* db, int code, const std::string& what) {
    // The extended code tells more (a file moved away, not merely read-only).
    if (db && (sqlite3_extended_errcode(db) & 0xff) == code)
        code = sqlite3_extended_errcode(db);
    throw StoreError(failureOf(code), what + ": " + explanation(code),
                     db ? sqlite3_errmsg(db) : std::string());
}

Statement::Statement(sqlite3* db, const char* sql) : db_(db) {
    // Length -1 makes SQLite read the SQL up to its terminating NUL.
    const int code = sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr);
    if (code != SQLITE_OK)
        throwSqliteError(db, code, "не удалось прочитать базу данных");
}

Statement::~Statement() {
    // sqlite3_finalize does nothing for a null statement.
    sqlite3_finalize(statement_);
}

Statement& Statement::bind(int slot, std::int64_t value) {
    const int code = sqlite3_bind_int64(statement_, slot, value);
    if (code != SQLITE_OK)
        throwSqliteError(db_, code, "значение не записано");
    return *this;
}

Statement& Statement::bind(int slot, double value) {
    const int code = sqlite3_bind_double(statement_, slot, value);
    if (code != SQLITE_OK)
        throwSqliteError(db_, code, "значение не записано");
    return *this;
}

Statement& Statement::bind(int slot, std::string_view utf8) {
    // The whole text is checked before conversion, so a character code page 1251 lacks throws
    // NotInCodePage with the text in the message.
    if (!fitsCp1251(utf8))
        throw StoreError(StoreFailure::NotInCodePage,
                         "в тексте «" + std::string(utf8) +
                             "» есть знаки, которых нет в кодировке Windows-1251");
    return bindCp1251(slot, toCp1251(utf8));
}

Statement& Statement::bindCp1251(int slot, std::string_view bytes) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary buffer such as toCp1251's
    // result may go away right after the call.
    const int code =
        sqlite3_bind_text(statement_, slot, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
    if (code != SQLITE_OK)
        throwSqliteError(db_, code, "значение не записано");
    return *this;
}

Statement& Statement::bindNull(int slot) {
    const int code = sqlite3_bind_null(statement_, slot);
    if (code != SQLITE_OK)
        throwSqliteError(db_, code, "значение не записано");
    return *this;
}

bool Statement::step() {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    // Resets before throwing so the statement can run again once the error is handled.
    sqlite3_reset(statement_);
    throwSqliteError(db_, code, "не удалось выполнить запрос к базе данных");
}

void Statement::run() {
    // Steps past any rows; reset then clears the bindings, so a parameter left unbound on the next
    // run is NULL.
    while (step()) {
    }
    reset();
}

void Statement::reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

int Statement::column(std::string_view name) const {
    const int count = sqlite3_column_count(statement_);
    for (int i = 0; i < count; ++i) {
        const std::string_view named = sqlite3_column_name(statement_, i);
        // Lengths are compared first so that a prefix of the name does not match; sqlite3_strnicmp
        // ignores letter case.
        if (named.size() == name.size() &&
            sqlite3_strnicmp(named.data(), name.data(), int(name.size())) == 0)
            return i;
    }
    throw StoreError(StoreFailure::NotDatabase,
                     "в запросе нет столбца «" + std::string(name) + "»");
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double Statement::real(int column) const {
    return sqlite3_column_double(statement_, column);
}

std::string Statement::text(int column) const {
    return fromCp1251(bytes(column));
}

std::string_view Statement::bytes(int column) const {
    // column_text comes before column_bytes so the size counts the text form; a NULL value gives
    // an empty view.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    return bytes ? std::string_view(bytes, std::size_t(size)) : std::string_view();
}

void execute(sqlite3* db, const char* sql) {
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        throwSqliteError(db, code, "не удалось выполнить запрос к базе данных");
}

Transaction::Transaction(sqlite3* db) : db_(db) {
    // IMMEDIATE takes the write lock at once, so a busy file fails here as Locked rather than at
    // the first write.
    execute(db_, "BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (open_)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
    execute(db_, "COMMIT");
    // open_ is cleared only after COMMIT succeeds; when COMMIT throws, the destructor still rolls
    // back.
    open_ = false;
}
