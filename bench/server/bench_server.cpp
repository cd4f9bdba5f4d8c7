// Carries a large organisation between a database file and a PostgreSQL
// server, each way against bare libpq and SQLite loops moving the same rows
// in the same run, and prints the ratios:
//  - up: the program's upload (schema, triggers, grants, typed values,
//    code page 1251 to UTF-8, one transaction) against bare INSERTs with
//    bound parameters into plain tables;
//  - down: the program's download into a new file made from the template
//    against bare SELECTs and sqlite3_step INSERTs of the same rows.
// Times are the process's own (client) processor time and the wall clock,
// which includes the server's work.
//
//   bench_server SERVER USER [BUILDINGS WORKS LINES]
//
// SERVER is a host or a socket folder, e.g. a private server started with
// scripts/pg-test-server.sh start /tmp/zpg (USER zhilmer_admin). The
// databases bench_ours and bench_bare are made anew there.

#include "../support/ProcessTime.h"
#include "store/Cp1251.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/ServerConnection.h"
#include "store/ServerSchema.h"
#include "store/ServerTransfer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// Holds the defaults of 100 buildings, 60 works each and 10 material lines per work, which gives
// 6000 work rows and 60000 material rows. main replaces all three when it is given five arguments.
struct Size {
    int buildings = 100;
    int works = 60;
    int lines = 10;
};

// sqlite3_step reports success as SQLITE_DONE or SQLITE_ROW rather than SQLITE_OK, so all three
// count as success. Any other code prints SQLite's last message for db and ends the process with
// status 1.
void check(int code, sqlite3* db) {
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW) {
        std::fprintf(stderr, "SQLite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// Prepares and finalizes the statement on every call, binds texts[i] to slot i+1 and steps once.
// Each text is turned into code page 1251 first. SQLITE_TRANSIENT makes SQLite copy the bytes,
// because `bytes` is destroyed at the end of each loop pass, before the step.
void run(sqlite3* db, const std::string& sql, const std::vector<std::string>& texts) {
    sqlite3_stmt* statement = nullptr;
    check(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), db);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string bytes = toCp1251(texts[i]);
        sqlite3_bind_text(statement, int(i + 1), bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    check(sqlite3_step(statement), db);
    sqlite3_finalize(statement);
}

// Buildings, each with works, each with material lines.
void fill(Database& file, const Size& size) {
    sqlite3* db = file.handle();
    // Without one explicit transaction, every INSERT below would commit on its own.
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    // Work ids run on across all buildings, so each stays unique, and material lines point at
    // their work through JID. With the defaults they span 1000 to 6999.
    long long work = 1000;
    for (int b = 0; b < size.buildings; ++b) {
        // A building's ID is 100+b, its street changes every 20 buildings and its number cycles 1
        // to 20. For example, b=45 gives ID 145, street "Улица 2" and number 6.
        const std::string house = std::to_string(100 + b);
        run(db,
            "INSERT INTO TABL_HARAKTER_DOM (ID, GOROD_NAME, ULICA_NAME, DOM_NUMER, PLOSHAD_KV)"
            " VALUES (" +
                house + ", ?, ?, ?, 3500.5)",
            {"Город", "Улица " + std::to_string(b / 20), std::to_string(b % 20 + 1)});
        for (int w = 0; w < size.works; ++w, ++work) {
            run(db,
                "INSERT INTO TABL_RABOT (id, id_house, name, ed_izm, objem, gruppa, kol_dney,"
                " period_n, norma) VALUES (" +
                    std::to_string(work) + ", " + house + ", ?, ?, 500, ?, 365, '1', 0.01)",
                {"Мытье вестибюля " + std::to_string(w), "кв.м", "Уборка"});
            for (int l = 0; l < size.lines; ++l)
                run(db,
                    "INSERT INTO TABL_MATERIAL (JID, COST, ED_IZM, NAME, NORM, PRIM) VALUES (" +
                        std::to_string(work) + ", 23.5, ?, ?, 0.002, ?)",
                    {"кг", "Моющее средство " + std::to_string(l), ""});
        }
    }
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
}

void freshDatabase(ServerConnection& admin, const char* name) {
    // WITH (FORCE) drops the database even while sessions are connected to it. Creating from
    // template0 allows the UTF8 encoding whatever template1 uses.
    admin.run(std::string("DROP DATABASE IF EXISTS ") + name + " WITH (FORCE)", {}, "bench");
    admin.run(std::string("CREATE DATABASE ") + name + " ENCODING 'UTF8' TEMPLATE template0", {},
              "bench");
}

// Lists the server names of the columns, quoted and comma-separated, in the order of
// table.columns. Both the bare upload's INSERT and the bare download's SELECT use it, so values
// line up by position.
std::string columnList(const Table& table) {
    std::string list;
    for (const Column& column : table.columns)
        list += (list.empty() ? "" : ", ") + quotedIdentifier(serverName(column.name));
    return list;
}

// Bare upload: every row as texts through bound parameters into plain tables.
void bareUpload(const Database& file, ServerConnection& server) {
    // Everything up to commit() runs in one transaction, as the program's upload does.
    ServerTransaction transaction(server);
    // Every table is created before any is filled.
    for (const Table& table : templateTables())
        server.run(serverCreateStatement(table), {}, "bench");
    for (const Table& table : templateTables()) {
        std::string marks;
        std::string select;
        // Builds $1, $2, … for the server and the file's own column names, double-quoted, for the
        // SELECT from the file.
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            marks += (i ? ", $" : "$") + std::to_string(i + 1);
            select += (i ? ", \"" : "\"") + std::string(table.columns[i].name) + "\"";
        }
        const std::string insert = "INSERT INTO " + quotedIdentifier(serverName(table.name)) +
                                   " (" + columnList(table) + ") VALUES (" + marks + ")";
        sqlite3_stmt* rows = nullptr;
        sqlite3_prepare_v2(file.handle(),
                           ("SELECT " + select + " FROM \"" + table.name + "\"").c_str(), -1, &rows,
                           nullptr);
        std::vector<ServerValue> values(table.columns.size());
        while (sqlite3_step(rows) == SQLITE_ROW) {
            for (std::size_t i = 0; i < values.size(); ++i) {
                const auto* text = sqlite3_column_text(rows, int(i));
                // A NULL column becomes an empty ServerValue. Any other value, number or text, is
                // sent as text converted from code page 1251 to UTF-8.
                values[i] = text ? ServerValue(fromCp1251(reinterpret_cast<const char*>(text)))
                                 : std::nullopt;
            }
            // Each row is its own call to the server.
            server.run(insert, values, "bench");
        }
        sqlite3_finalize(rows);
    }
    transaction.commit();
}

// Bare download: every row read and written into a copy of the template.
void bareDownload(ServerConnection& server, const std::filesystem::path& target,
                  const std::string& templateBytes) {
    // The temporary stream is flushed and closed at the end of this statement, so the copy of the
    // template is complete before SQLite opens it.
    std::ofstream(target, std::ios::binary) << templateBytes;
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE the file must already exist, which the line above ensures.
    check(sqlite3_open_v2(target.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), db);
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    for (const Table& table : templateTables()) {
        // Clears the template's own rows so that the copy holds only the server's rows.
        check(sqlite3_exec(db, ("DELETE FROM \"" + std::string(table.name) + "\"").c_str(), nullptr,
                           nullptr, nullptr),
              db);
        // Fetches the whole table in one result.
        const ServerResult rows = server.run("SELECT " + columnList(table) + " FROM " +
                                                 quotedIdentifier(serverName(table.name)),
                                             {}, "bench");
        std::string marks;
        for (std::size_t i = 0; i < table.columns.size(); ++i)
            marks += i ? ", ?" : "?";
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(
            db, ("INSERT INTO \"" + std::string(table.name) + "\" VALUES (" + marks + ")").c_str(),
            -1, &insert, nullptr);
        for (int row = 0; row < rows.rows(); ++row) {
            for (int c = 0; c < int(table.columns.size()); ++c) {
                if (rows.isNull(row, c)) {
                    sqlite3_bind_null(insert, c + 1);
                    continue;
                }
                // Numbers also arrive as text and are bound as text after conversion back to code
                // page 1251.
                const std::string bytes = toCp1251(rows.text(row, c));
                sqlite3_bind_text(insert, c + 1, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
            }
            check(sqlite3_step(insert), db);
            // Resetting lets the one prepared statement take the next row. Every column is bound
            // again each row, by text or NULL.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
    }
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

// A ratio above 1 means the program took longer than the bare loop. For example, 900 ms against
// 300 ms prints 3.00.
void report(const char* what, const Timing& ours, const Timing& bare) {
    std::printf("%-6s ours %8.0f ms cpu %8.0f ms wall | bare %8.0f ms cpu %8.0f ms wall | "
                "ratio %.2f cpu %.2f wall\n",
                what, ours.processMs, ours.wallMs, bare.processMs, bare.wallMs,
                ours.processMs / bare.processMs, ours.wallMs / bare.wallMs);
}

} // namespace

int main(int argc, char* argv[]) {
    // Either the defaults or all three sizes are given. Any other count prints usage and returns
    // 2.
    if (argc != 3 && argc != 6) {
        std::fprintf(stderr, "usage: %s SERVER USER [BUILDINGS WORKS LINES]\n", argv[0]);
        return 2;
    }
    Size size;
    if (argc == 6)
        size = {std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5])};
    const std::string host = argv[1];
    const std::string user = argv[2];
    std::ifstream templateFile(ZHILMER_TEMPLATE, std::ios::binary);
    // The template is read into memory once. It serves for the source file and for both downloads.
    const std::string templateBytes{std::istreambuf_iterator<char>(templateFile), {}};

    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bench_server";
    std::filesystem::create_directories(folder);
    const std::filesystem::path source = folder / "source.db";
    // fill runs on the new file made from the template bytes.
    Database::create(source, templateBytes, [&](Database& file) { fill(file, size); });
    std::printf("%d buildings x %d works x %d lines\n", size.buildings, size.works, size.lines);

    // Connects to the database named postgres, since a database cannot be dropped or created from
    // inside itself.
    ServerConnection admin({host, {}, "postgres", user}, "");
    freshDatabase(admin, "bench_ours");
    freshDatabase(admin, "bench_bare");
    const std::unique_ptr<Database> file = Database::open(source);
    ServerConnection ours({host, {}, "bench_ours", user}, "");
    ServerConnection bare({host, {}, "bench_bare", user}, "");

    // The uploads must run before the downloads. The program's download reads back bench_ours as
    // its upload left it, and the bare download reads bench_bare as the bare upload left it. Each
    // side is timed once.
    report("up", timed([&] { uploadToServer(*file, ours); }),
           timed([&] { bareUpload(*file, bare); }));
    report("down", timed([&] { downloadFromServer(ours, folder / "ours.db", templateBytes); }),
           timed([&] { bareDownload(bare, folder / "bare.db", templateBytes); }));
    // Removes the source file and both downloaded copies.
    std::filesystem::remove_all(folder);
    return 0;
}
