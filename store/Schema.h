#pragma once

#include <string>
#include <vector>

// The schema of the program's database files: the template is made from it
// and every file the program opens is checked against it. The tables the
// organisation is kept in come from their descriptions (store/Tables.h), so
// that the schema, the checks and the statements cannot disagree.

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

// The tables that hold exactly one row and have no key: they are updated
// without a condition, so a file with none or several of their rows is not
// one of ours.
const std::vector<std::string>& oneRowTables();

// The format of the files this program writes, kept as the value of the
// `const` row named kFormatName (written when a file is created). A file of
// a higher format was made by a newer version and is only read.
inline constexpr const char* kFormatName = "db_format";
inline constexpr int kFormat = 1;
