/*
 * Runs the organisation's statements on an open SQLite file through the Link interface. bind fills
 * a statement's "?" slots from Values in order, with texts converted to code page 1251, and
 * FileRows decodes text columns back the same way. run reuses one prepared Statement for each
 * distinct SQL text, while select prepares a new Statement that belongs to the returned Rows
 * alone. Transactions become BEGIN, BEGIN IMMEDIATE, COMMIT and ROLLBACK on the connection.
 */
#include "store/FileLink.h"

#include "store/Database.h"
#include "store/Statement.h"
#include "store/StoreError.h"

#include <sqlite3.h>

namespace store {

namespace {

void bind(Statement& statement, const Values& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Slots count from 1: values {Null, 5} bind slot 1 to NULL and slot 2 to 5.
        const int slot = int(i) + 1;
        const Value& v = values[i];
        switch (v.kind) {
        case Value::Null:
            statement.bindNull(slot);
            break;
        case Value::Integer:
            statement.bind(slot, v.integer);
            break;
        case Value::Real:
            statement.bind(slot, v.real);
            break;
        case Value::Text:
            // Texts are stored as code page 1251 bytes, not as UTF-8.
            statement.bindCp1251(slot, cp1251Text(v));
            break;
        }
    }
}

class FileRows : public Rows {
public:
    FileRows(sqlite3* db, const std::string& sql, const Values& values)
        : statement_(db, sql.c_str()) {
        bind(statement_, values);
    }

    bool next() override { return statement_.step(); }
    int column(std::string_view name) const override { return statement_.column(name); }
    bool isNull(int column) const override { return statement_.isNull(column); }
    std::int64_t integer(int column) const override { return statement_.integer(column); }
    double real(int column) const override { return statement_.real(column); }
    // The column is read as raw bytes and decoded from code page 1251, not taken as UTF-8 text.
    QString text(int column) const override { return readCp1251(statement_.bytes(column)); }

private:
    Statement statement_;
};

} // namespace

// Only the handle is kept; the Database must outlive the link.
FileLink::FileLink(const Database& db) : db_(db.handle()) {}

FileLink::~FileLink() = default;

Statement& FileLink::prepared(const std::string& sql) {
    // operator[] inserts an empty pointer for a new text, which is then filled. The key is the
    // exact text, so texts that differ only in spacing get separate statements, each kept until
    // the link is destroyed.
    std::unique_ptr<Statement>& statement = statements_[sql];
    if (!statement)
        statement = std::make_unique<Statement>(db_, sql.c_str());
    return *statement;
}

std::int64_t FileLink::run(const std::string& sql, const Values& values) {
    Statement& statement = prepared(sql);
    // Binding every value again replaces whatever the previous run of this cached statement left
    // in its slots.
    bind(statement, values);
    statement.run();
    // sqlite3_changes counts the rows changed by the most recent INSERT, UPDATE or DELETE on this
    // connection, here the statement just run.
    return sqlite3_changes(db_);
}

std::unique_ptr<Rows> FileLink::select(const std::string& sql, const Values& values) {
    return std::make_unique<FileRows>(db_, sql, values);
}

void FileLink::beginTransaction(Access access) {
    // A write takes the file's write lock at once, so that it cannot fail
    // half-way for another program's lock.
    execute(db_, access == Access::Write ? "BEGIN IMMEDIATE" : "BEGIN");
}

void FileLink::commitTransaction() {
    execute(db_, "COMMIT");
}

void FileLink::rollbackTransaction() noexcept {
    // sqlite3_exec is called directly and its result ignored, which lets this run from destructors
    // without throwing.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

} // namespace store
