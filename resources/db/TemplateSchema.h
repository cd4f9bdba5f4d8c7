#pragma once

#include <string>
#include <vector>

// The tables of a database file, in the order in which they are created.
// Every table is created by one plain statement: no constraints, defaults,
// NOT NULL marks or foreign keys; links between tables are not declared.

enum class ColumnType { Text, Numeric, Key, Untyped };

struct Column {
    const char* name;
    ColumnType type;
};

struct Table {
    const char* name;
    std::vector<Column> columns;
};

const std::vector<Table>& templateTables();

// The table of that name; throws std::out_of_range for an unknown name.
const Table& templateTable(const std::string& name);

// "CREATE TABLE name (column TYPE, column TYPE)": each column is its name, a
// blank and its declared type, so an untyped column leaves the blank alone.
std::string createStatement(const Table& table);
