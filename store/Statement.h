#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// One prepared SQL statement. Values go in through bound parameters only;
// texts are UTF-8 here and code page 1251 bytes in the file. Every failure
// throws StoreError, classified by SQLite's result code.
class Statement {
public:
    Statement(sqlite3* db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, as in SQLite.
    Statement& bind(int slot, std::int64_t value);
    Statement& bind(int slot, double value);
    Statement& bind(int slot, std::string_view utf8);
    // Text already in code page 1251, as toCp1251 gives it.
    Statement& bindCp1251(int slot, std::string_view bytes);
    Statement& bindNull(int slot);

    // Runs to the next row: true while there is one.
    bool step();
    // Runs a statement that returns no rows, then makes it ready to run again.
    void run();
    void reset();

    // The index of the result column named `name`, letter case aside;
    // throws StoreError when the statement has none of that name.
    int column(std::string_view name) const;

    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;
    // The code page 1251 bytes of a text as stored, valid until the next step.
    std::string_view bytes(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

// Throws the StoreError that SQLite's result code stands for, with SQLite's
// message appended to `what`.
[[noreturn]] void throwSqliteError(sqlite3* db, int code, const std::string& what);

// A write transaction: BEGIN IMMEDIATE now, ROLLBACK unless commit() ran.
class Transaction {
public:
    explicit Transaction(sqlite3* db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    sqlite3* db_;
    bool open_ = true;
};

// Runs SQL that takes no values (transaction control, pragmas).
void execute(sqlite3* db, const char* sql);
