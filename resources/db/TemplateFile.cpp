/*
 * Creates a new SQLite database file, runs plain SQL on it and fills tables from Rows values. Each
 * Rows set is written through one INSERT statement whose parameters are bound anew for every row.
 * A failing SQLite call becomes a std::runtime_error carrying SQLite's message. close reports a
 * failed close and clears the handle, so the destructor's later sqlite3_close gets null and does
 * nothing.
 */
#include "resources/db/TemplateFile.h"
#include "store/Statement.h"

#include <sqlite3.h>
#include <stdexcept>

namespace {

// Double quotes make SQL read the name as an identifier rather than a string.
std::string quoted(const std::string& name) {
    return '"' + name + '"';
}

// For table t with columns a and b this builds INSERT INTO "t" ("a", "b") VALUES (?, ?), one slot
// per column in column order.
std::string insertStatement(const Rows& rows) {
    std::string names;
    std::string slots;
    for (const std::string& column : rows.columns) {
        names += (names.empty() ? "" : ", ") + quoted(column);
        slots += slots.empty() ? "?" : ", ?";
    }
    return "INSERT INTO " + quoted(rows.table) + " (" + names + ") VALUES (" + slots + ")";
}

// Texts are stored as their code page 1251 bytes although the file declares
// UTF-8: every database file of the program stores its texts so, and files
// made from this template must agree with its rows.
void bind(Statement& statement, int slot, const Value& value) {
    if (std::holds_alternative<std::int64_t>(value))
        statement.bind(slot, std::get<std::int64_t>(value));
    else if (std::holds_alternative<double>(value))
        statement.bind(slot, std::get<double>(value));
    else if (std::holds_alternative<std::string>(value))
        statement.bind(slot, std::string_view(std::get<std::string>(value)));
    else
        statement.bindNull(slot);
}

} // namespace

TemplateFile::TemplateFile(const std::filesystem::path& path) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle that holds the message and must be closed; a
        // null handle means SQLite could not allocate one.
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error("cannot create " + path.string() + ": " + message);
    }
}

TemplateFile::~TemplateFile() {
    sqlite3_close(db_);
}

void TemplateFile::fail(const std::string& what) const {
    throw std::runtime_error(what + ": " + sqlite3_errmsg(db_));
}

void TemplateFile::exec(const std::string& sql) {
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(sql);
}

void TemplateFile::insert(const Rows& rows) {
    Statement statement(db_, insertStatement(rows).c_str());
    for (const auto& values : rows.values) {
        // The check runs before binding, so a misfit row throws after the earlier rows are already
        // inserted.
        if (values.size() != rows.columns.size())
            throw std::logic_error(rows.table + ": a row does not fit its columns");
        // SQLite numbers statement parameters from 1.
        int slot = 1;
        for (const Value& value : values)
            bind(statement, slot++, value);
        statement.run();
    }
}

void TemplateFile::close() {
    if (sqlite3_close(db_) != SQLITE_OK)
        fail("cannot close the database");
    // Clearing the handle keeps the destructor from closing the connection a second time.
    db_ = nullptr;
}
