/*
 * Carries an organisation between a database file and the server, table by table in
 * templateTables() order; the column order of each template table fixes the value positions on
 * both sides. Upload runs in one server transaction: makeSchemaTables, then each file row is read
 * with its storage classes, turned into texts or NULLs and inserted through numbered parameters,
 * then finishSchema and a journal line, and only then the commit. Download reads every table from
 * one read-only snapshot and writes them into a new file inside one file transaction, converting
 * texts from UTF-8 to code page 1251 and refusing characters that code page lacks.
 */
#include "store/ServerTransfer.h"

#include "store/Cp1251.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/ServerConnection.h"
#include "store/ServerSchema.h"
#include "store/Statement.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Quotes each column name in the template's order, separated by commas; on the server side each
// name goes through serverName first. Both directions build their SELECT and INSERT from this one
// list, so value positions line up with it.
std::string columnList(const Table& table, bool onServer) {
    std::string list;
    for (const Column& column : table.columns) {
        if (!list.empty())
            list += ", ";
        list += quotedIdentifier(onServer ? serverName(column.name) : column.name);
    }
    return list;
}

// Returns the first Key column, or nullptr when the table has none; the SELECTs built from it then
// carry no ORDER BY.
const Column* keyOf(const Table& table) {
    for (const Column& column : table.columns)
        if (column.type == ColumnType::Key)
            return &column;
    return nullptr;
}

// The server's "SELECT columns FROM table", in the key's order where the
// table has one.
std::string serverSelect(const Table& table) {
    std::string sql =
        "SELECT " + columnList(table, true) + " FROM " + quotedIdentifier(serverName(table.name));
    if (const Column* key = keyOf(table))
        sql += " ORDER BY " + quotedIdentifier(serverName(key->name));
    return sql;
}

// Names the column, the table and the row for Russian error messages; both directions pass a row
// counted from 1 (upload's rowNumber, download's row + 1).
std::string where(const Table& table, const Column& column, int row) {
    return "поле «" + std::string(column.name) + "» таблицы «" + table.name + "» (строка " +
           std::to_string(row) + ")";
}

// The shortest text that reads back as the same double.
std::string shortestText(double value) {
    // std::to_chars with no format gives the shortest form that parses back to the same double,
    // e.g. 0.1 becomes "0.1" and 1e300 becomes "1e+300"; 32 characters hold any double in that
    // form.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// A decimal number as the files hold them: sign, digits, a point, an exponent.
bool readsAsNumber(std::string_view text) {
    // Walks the text once with the index i, which the digits lambda shares and advances, returning
    // how many digits it consumed. "12.5", ".5", "5." and "-1e3" pass; "", ".", "+", "e3", "1e", "
    // 1" and "1 " fail.
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i - start;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // A bare point or sign has no digit on either side of the point, so it is refused here.
    if (mantissa == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        // An exponent mark needs at least one digit after its optional sign.
        if (digits() == 0)
            return false;
    }
    return i == text.size();
}

// ---- up: from the file to the server ----

// The files' own sign-in secrets stay behind: the server signs its users in
// itself, and every role may read the table they stand in.
bool staysInFile(const Table& table, const Column& column) {
    // The password column of users goes up as NULL whatever the file holds.
    return table.name == std::string("users") && column.name == std::string("password");
}

// A file's value as the server takes it. The file's SELECT gives each
// column's storage class before its value, since a column of the files may
// hold values of any class.
ServerValue fileValue(const Statement& row, std::size_t position, const Table& table,
                      int rowNumber) {
    // The file SELECT interleaves typeof and value, so the column at position p has its storage
    // class at result column 2p and its value at 2p + 1; position 2 reads result columns 4 and 5.
    const Column& column = table.columns[position];
    const int type = static_cast<int>(2 * position);
    const int value = type + 1;
    const std::string_view storage = row.bytes(type);
    if (storage == "null" || staysInFile(table, column))
        return std::nullopt;
    // Integers and reals travel as decimal text; reals take the shortest form so the server parses
    // back the same double.
    if (storage == "integer")
        return std::to_string(row.integer(value));
    if (storage == "real")
        return shortestText(row.real(value));
    if (storage == "text") {
        // text() converts from code page 1251 to UTF-8; a text in a Key or Numeric column must
        // read as a number, or the upload stops naming the value.
        std::string text = row.text(value);
        if (column.type == ColumnType::Numeric || column.type == ColumnType::Key) {
            if (!readsAsNumber(text))
                throw ServerError(ServerFailure::Failed,
                                  "В файле " + where(table, column, rowNumber) + " хранит текст «" +
                                      text +
                                      "» вместо числа. Исправьте его в программе и выгрузите "
                                      "файл снова.");
        }
        return text;
    }
    // The only storage class left is blob, which is refused with the table, column and row.
    throw ServerError(ServerFailure::Failed,
                      "В файле " + where(table, column, rowNumber) +
                          " хранит двоичные данные, которых в базе данных ZHILMER быть не может.");
}

// Builds "SELECT typeof(a), a, typeof(b), b FROM t", ordered by the key when there is one: the
// pairs fileValue reads.
std::string fileSelectWithTypes(const Table& table) {
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const std::string name = quotedIdentifier(table.columns[i].name);
        sql += (i > 0 ? ", typeof(" : "typeof(") + name + "), " + name;
    }
    sql += " FROM " + quotedIdentifier(table.name);
    if (const Column* key = keyOf(table))
        sql += " ORDER BY " + quotedIdentifier(key->name);
    return sql;
}

// Numbers the parameters from $1, e.g. three columns give "$1, $2, $3", in columnList's order.
std::string serverInsert(const Table& table) {
    std::string values;
    for (std::size_t i = 1; i <= table.columns.size(); ++i)
        values += (i > 1 ? ", $" : "$") + std::to_string(i);
    return "INSERT INTO " + quotedIdentifier(serverName(table.name)) + " (" +
           columnList(table, true) + ") VALUES (" + values + ")";
}

// Each row is a separate INSERT inside the caller's transaction; the values vector is refilled in
// every slot before each one.
void uploadTable(const Database& file, ServerConnection& server, const Table& table) {
    Statement rows(file.handle(), fileSelectWithTypes(table).c_str());
    const std::string insert = serverInsert(table);
    const std::string what = std::string("запись таблицы ") + table.name;
    std::vector<ServerValue> values(table.columns.size());
    for (int rowNumber = 1; rows.step(); ++rowNumber) {
        for (std::size_t i = 0; i < table.columns.size(); ++i)
            values[i] = fileValue(rows, i, table, rowNumber);
        server.run(insert, values, what);
    }
}

// ---- down: from the server to the file ----

// The first character of a UTF-8 text that code page 1251 lacks.
std::string_view firstMissingCharacter(std::string_view utf8) {
    // Takes each character's length from its lead byte: below 0x80 one byte, below 0xE0 two, below
    // 0xF0 three, otherwise four; substr stops at the text's end. Returns an empty view when every
    // character fits.
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const std::string_view character = utf8.substr(i, length);
        if (!fitsCp1251(character))
            return character;
        i += length;
    }
    return {};
}

// Rebuilds the code point from the lead byte's low bits and six bits of each following byte: E2 9C
// 93 gives 0x2000 | 0x700 | 0x13, printed as U+2713.
std::string codePointName(std::string_view character) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(character[i]); };
    unsigned point = byte(0);
    if (character.size() == 2)
        point = ((point & 0x1F) << 6) | (byte(1) & 0x3F);
    else if (character.size() == 3)
        point = ((point & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    else if (character.size() == 4)
        point = ((point & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) |
                (byte(3) & 0x3F);
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", point);
    return name;
}

// Server NULL becomes file NULL; Key and Numeric texts are parsed and bound as numbers and return
// early, while Text and Untyped columns fall through to the code page check and go in as code page
// 1251 text.
void bindServerValue(Statement& insert, int slot, const ServerResult& rows, int row, int position,
                     const Table& table) {
    const Column& column = table.columns[static_cast<std::size_t>(position)];
    if (rows.isNull(row, position)) {
        insert.bindNull(slot);
        return;
    }
    const std::string text = rows.text(row, position);
    switch (column.type) {
    case ColumnType::Key:
        insert.bind(slot, static_cast<std::int64_t>(std::strtoll(text.c_str(), nullptr, 10)));
        return;
    case ColumnType::Numeric: {
        // A whole number goes in as an integer, as the files hold them.
        const double number = std::strtod(text.c_str(), nullptr);
        // Below 2^53 every whole double is exact in an int64: "42" binds as integer 42, while
        // "42.5" and "1e20" bind as reals.
        if (std::nearbyint(number) == number && std::fabs(number) < 9007199254740992.0)
            insert.bind(slot, static_cast<std::int64_t>(number));
        else
            insert.bind(slot, number);
        return;
    }
    case ColumnType::Text:
    case ColumnType::Untyped:
        break;
    }
    const std::string_view missing = firstMissingCharacter(text);
    if (!missing.empty())
        throw StoreError(StoreFailure::NotInCodePage,
                         "На сервере " + where(table, column, row + 1) + " содержит символ «" +
                             std::string(missing) + "» (" + codePointName(missing) +
                             "), которого нет в кодировке Windows-1251 файлов базы данных. "
                             "Исправьте текст на сервере; файл не записан.");
    insert.bindCp1251(slot, toCp1251(text));
}

// One "?" per column, e.g. "?, ?, ?" for three; bindServerValue fills slot position + 1.
std::string fileInsert(const Table& table) {
    std::string values;
    for (std::size_t i = 0; i < table.columns.size(); ++i)
        values += i > 0 ? ", ?" : "?";
    return "INSERT INTO " + quotedIdentifier(table.name) + " (" + columnList(table, false) +
           ") VALUES (" + values + ")";
}

void downloadTable(ServerConnection& server, Database& file, const Table& table) {
    // The target was made from the template's bytes, so its rows are cleared before the server's
    // go in.
    execute(file.handle(), ("DELETE FROM " + quotedIdentifier(table.name)).c_str());
    const ServerResult rows =
        server.run(serverSelect(table), {}, std::string("чтение таблицы ") + table.name);
    Statement insert(file.handle(), fileInsert(table).c_str());
    const int columns = static_cast<int>(table.columns.size());
    for (int row = 0; row < rows.rows(); ++row) {
        for (int position = 0; position < columns; ++position)
            bindServerValue(insert, position + 1, rows, row, position, table);
        // run() resets and clears the bindings, so one prepared INSERT serves every row.
        insert.run();
    }
}

} // namespace

void uploadToServer(const Database& file, ServerConnection& server) {
    // An exception anywhere below skips the commit at the end.
    ServerTransaction transaction(server);
    makeSchemaTables(server);
    for (const Table& table : templateTables())
        uploadTable(file, server, table);
    finishSchema(server);
    // The journal line carries only the file's name, not its folder, and takes its time from the
    // server in the dd.mm.yyyy hh:mm:ss form.
    server.run(
        "INSERT INTO log (dt, txt) VALUES (to_char(now(), 'DD.MM.YYYY HH24:MI:SS'), $1)",
        {"Организация выгружена на сервер из файла «" + file.path().filename().string() + "»"},
        "запись журнала");
    transaction.commit();
}

void downloadFromServer(ServerConnection& server, const std::filesystem::path& target,
                        std::string_view templateBytes) {
    // Every table as of one moment, even while others write.
    ServerTransaction snapshot(server);
    // PostgreSQL takes SET TRANSACTION only before the transaction's first query; repeatable read
    // then gives every later SELECT the same snapshot.
    server.run("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY", {},
               "чтение организации");
    // checkOrganisation throws when no organisation is there and returns true for a newer format,
    // which a file of this version cannot hold.
    if (checkOrganisation(server))
        throw ServerError(ServerFailure::NotOrganisation,
                          "Организацию на сервере записала более новая версия программы; "
                          "в файл этой версии её не сохранить без потерь.");
    // The file transaction wraps every table and the format mark, so they commit together.
    Database::create(target, templateBytes, [&](Database& file) {
        Transaction transaction(file.handle());
        for (const Table& table : templateTables())
            downloadTable(server, file, table);
        file.markFormat();
        transaction.commit();
    });
    // The snapshot only read, so its commit just ends it once the file is written.
    snapshot.commit();
}
