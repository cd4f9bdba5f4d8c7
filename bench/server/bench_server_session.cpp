// Works on a large organisation on a PostgreSQL server as a session does and
// times it against bare libpq doing the same reads and writes in the same
// run, then prints the ratios:
//  - load: ServerOrganisation::read() against bare SELECTs of the same
//    columns of the same rows, every value taken with PQgetvalue and
//    converted as the program needs it (texts to QString, numbers to double);
//  - recalculate-and-write: ServerOrganisation::recalculate() (read,
//    calculate, replace every result, one transaction) against one bare
//    transaction that empties copies of the result tables and INSERTs the
//    same number of rows with the same number of values, numbers formatted
//    as text, through PQexecPrepared with bound parameters; the works' sums
//    and tariffs are updated alike. The copies have the tables' columns and
//    indexes but not the triggers that count the organisation's changes.
// Times are the process's own (client) processor time and the wall clock,
// which includes the server's work.
//
//   bench_server_session SERVER USER [BUILDINGS WORKS LINES]
//
// SERVER is a host or a socket folder, e.g. a private server started with
// scripts/pg-test-server.sh start /tmp/zpg (USER zhilmer_admin). The
// database bench_session is made anew there.

#include "../support/ProcessTime.h"
#include "engine/engine.h"
#include "store/Cp1251.h"
#include "store/Database.h"
#include "store/ServerConnection.h"
#include "store/ServerOrganisation.h"
#include "store/ServerSchema.h"
#include "store/ServerTransfer.h"
#include "store/Tables.h"

#include <QString>

#include <libpq-fe.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sqlite3.h>
#include <string>
#include <variant>
#include <vector>

namespace {

using store::Role;
using store::TableOf;

struct Size {
    int buildings = 1000;
    int works = 60;
    int lines = 10;
};

// The median of each time over `rounds` runs: the machine is shared, and a
// load is short enough to repeat.
Timing medianTimed(int rounds, const std::function<void()>& run) {
    std::vector<double> process;
    std::vector<double> wall;
    for (int i = 0; i < rounds; ++i) {
        const Timing once = timed(run);
        process.push_back(once.processMs);
        wall.push_back(once.wallMs);
    }
    std::sort(process.begin(), process.end());
    std::sort(wall.begin(), wall.end());
    return {process[process.size() / 2], wall[wall.size() / 2]};
}

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::exit(1);
}

void check(int code, sqlite3* db) {
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW)
        fail(std::string("SQLite: ") + sqlite3_errmsg(db));
}

sqlite3_stmt* prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    check(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), db);
    return statement;
}

void bindText(sqlite3_stmt* statement, int slot, const std::string& utf8) {
    const std::string bytes = toCp1251(utf8);
    sqlite3_bind_text(statement, slot, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
}

void step(sqlite3_stmt* statement, sqlite3* db) {
    check(sqlite3_step(statement), db);
    sqlite3_reset(statement);
}

// Buildings, each with periodic works, each with material lines.
void fill(Database& file, const Size& size) {
    sqlite3* db = file.handle();
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* house = prepare(db, "INSERT INTO TABL_HARAKTER_DOM (ID, GOROD_NAME, ULICA_NAME, "
                                      "DOM_NUMER, PLOSHAD_KV) VALUES (?, ?, ?, ?, 3500.5)");
    sqlite3_stmt* work =
        prepare(db, "INSERT INTO TABL_RABOT (id, id_house, name, ed_izm, objem, gruppa, kol_dney, "
                    "period_n, norma) VALUES (?, ?, ?, 'кв.м', 500, ?, 365, '1', 0.01)");
    sqlite3_stmt* line = prepare(db, "INSERT INTO TABL_MATERIAL (JID, COST, ED_IZM, NAME, NORM, "
                                     "PRIM) VALUES (?, ?, ?, ?, 0.25, '')");
    std::int64_t workId = 1000;
    for (int b = 0; b < size.buildings; ++b) {
        sqlite3_bind_int64(house, 1, 100 + b);
        bindText(house, 2, "Город");
        bindText(house, 3, "Улица " + std::to_string(b / 20));
        bindText(house, 4, std::to_string(b % 20 + 1));
        step(house, db);
        for (int w = 0; w < size.works; ++w, ++workId) {
            sqlite3_bind_int64(work, 1, workId);
            sqlite3_bind_int64(work, 2, 100 + b);
            bindText(work, 3, "Мытье вестибюля, лестничных площадок " + std::to_string(w));
            bindText(work, 4, "Уборка мест общего пользования");
            step(work, db);
            for (int l = 0; l < size.lines; ++l) {
                sqlite3_bind_int64(line, 1, workId);
                sqlite3_bind_double(line, 2, 30 + l);
                bindText(line, 3, "шт");
                bindText(line, 4, "Моющее средство " + std::to_string(l));
                step(line, db);
            }
        }
    }
    for (sqlite3_stmt* statement : {house, work, line})
        sqlite3_finalize(statement);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
}

// --- bare libpq ----------------------------------------------------------------

pg_result* exec(pg_conn* server, const std::string& sql) {
    pg_result* result = PQexec(server, sql.c_str());
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        fail(sql + ": " + PQresultErrorMessage(result));
    return result;
}

void execute(pg_conn* server, const std::string& sql) {
    PQclear(exec(server, sql));
}

std::string quoted(const char* templateName) {
    return quotedIdentifier(serverName(templateName));
}

std::string columnList(const std::vector<Column>& columns) {
    std::string list;
    for (const Column& column : columns)
        list += (list.empty() ? "" : ", ") + quoted(column.name);
    return list;
}

// A text column is read as a QString, any other as a number.
bool isText(const Column& column) {
    return column.type == ColumnType::Text || column.type == ColumnType::Untyped;
}

// What the program reads of a table: the columns of the members it reads
// and of the owner, the rows in the order of the key.
struct ReadTable {
    const char* name;
    std::vector<Column> columns;
    const char* key;
};

template <class R> ReadTable readTable(const TableOf<R>& table) {
    ReadTable read{table.name, {}, table.column(Role::Key)};
    for (const auto& field : table.fields)
        if (field.read || field.role == Role::Owner)
            read.columns.push_back(field.column);
    return read;
}

std::vector<ReadTable> tablesRead() {
    return {readTable(store::particularsTable()),
            readTable(store::taxesTable()),
            readTable(store::parametersTable()),
            {"const", {{"name", ColumnType::Text}, {"val", ColumnType::Text}}, nullptr},
            {"tarif_setka", {{"name", ColumnType::Text}, {"koef", ColumnType::Numeric}}, nullptr},
            readTable(store::buildingsTable()),
            readTable(store::periodicWorksTable()),
            readTable(store::repairWorksTable()),
            readTable(store::wagesTable()),
            readTable(store::materialsTable()),
            readTable(store::fuelTable()),
            readTable(store::assetsTable()),
            readTable(store::repairTable()),
            readTable(store::toolsTable()),
            readTable(store::protectionTable()),
            readTable(store::otherTable()),
            readTable(store::managementExpensesTable()),
            readTable(store::stationeryTable()),
            readTable(store::organisationFundsTable()),
            readTable(store::socialFundsTable())};
}

// Bare load: every value of every row read, texts as QString, numbers as
// double; returns a sum of them so that nothing is optimised away.
double bareLoad(pg_conn* server, const std::vector<ReadTable>& tables) {
    double sum = 0;
    for (const ReadTable& table : tables) {
        std::string sql = "SELECT " + columnList(table.columns) + " FROM " + quoted(table.name);
        if (table.key)
            sql += " ORDER BY " + quoted(table.key);
        pg_result* rows = exec(server, sql);
        const int count = PQntuples(rows);
        for (int row = 0; row < count; ++row)
            for (int c = 0; c < int(table.columns.size()); ++c) {
                if (PQgetisnull(rows, row, c))
                    continue;
                const char* value = PQgetvalue(rows, row, c);
                if (isText(table.columns[size_t(c)]))
                    sum += double(QString::fromUtf8(value, PQgetlength(rows, row, c)).size());
                else
                    sum += std::strtod(value, nullptr);
            }
        PQclear(rows);
    }
    return sum;
}

// What a recalculation writes into a table: its columns and every row, a
// value as the number or the text it is, or NULL.
using Written = std::variant<std::monostate, double, std::string>;

struct WrittenTable {
    const char* name;
    std::vector<Column> columns;
    std::vector<std::vector<Written>> rows;
};

template <class R> WrittenTable writtenTable(const TableOf<R>& table) {
    WrittenTable written{table.name, {}, {}};
    for (const auto& field : table.fields)
        if (field.role == Role::Owner || (field.role != Role::Unused && field.write))
            written.columns.push_back(field.column);
    return written;
}

std::vector<WrittenTable> resultTables() {
    return {
        writtenTable(store::wageResultsTable()),       writtenTable(store::materialResultsTable()),
        writtenTable(store::fuelResultsTable()),       writtenTable(store::assetResultsTable()),
        writtenTable(store::repairResultsTable()),     writtenTable(store::toolResultsTable()),
        writtenTable(store::protectionResultsTable()), writtenTable(store::otherResultsTable()),
        writtenTable(store::nonOperatingTable()),      writtenTable(store::deductedTable()),
        writtenTable(store::taxSumsTable()),           writtenTable(store::workTotalsTable()),
        writtenTable(store::buildingTotalsTable())};
}

// The rows the program's recalculation wrote, to be written again barely.
void takeWritten(pg_conn* server, std::vector<WrittenTable>& tables) {
    for (WrittenTable& table : tables) {
        pg_result* rows =
            exec(server, "SELECT " + columnList(table.columns) + " FROM " + quoted(table.name));
        for (int row = 0; row < PQntuples(rows); ++row) {
            std::vector<Written>& values = table.rows.emplace_back();
            for (int c = 0; c < int(table.columns.size()); ++c)
                if (PQgetisnull(rows, row, c))
                    values.emplace_back();
                else if (isText(table.columns[size_t(c)]))
                    values.emplace_back(std::string(PQgetvalue(rows, row, c)));
                else
                    values.emplace_back(std::strtod(PQgetvalue(rows, row, c), nullptr));
        }
        PQclear(rows);
    }
}

// Copies of the result tables and of the works, without the triggers.
void makeBareTables(pg_conn* server, const std::vector<WrittenTable>& tables) {
    execute(server, "DROP SCHEMA IF EXISTS bare CASCADE");
    execute(server, "CREATE SCHEMA bare");
    for (const WrittenTable& table : tables)
        execute(server, "CREATE TABLE bare." + quoted(table.name) + " (LIKE " + quoted(table.name) +
                            " INCLUDING ALL)");
    execute(server, "CREATE TABLE bare.works (LIKE " + quoted("TABL_RABOT") + " INCLUDING ALL)");
    execute(server, "INSERT INTO bare.works SELECT * FROM " + quoted("TABL_RABOT"));
}

void prepareStatement(pg_conn* server, const char* name, const std::string& sql) {
    PQclear(PQprepare(server, name, sql.c_str(), 0, nullptr));
}

void executePrepared(pg_conn* server, const char* name, const std::vector<const char*>& values) {
    pg_result* result =
        PQexecPrepared(server, name, int(values.size()), values.data(), nullptr, nullptr, 0);
    if (PQresultStatus(result) != PGRES_COMMAND_OK)
        fail(std::string(name) + ": " + PQresultErrorMessage(result));
    PQclear(result);
}

// Bare write: one transaction that empties the copies and inserts every
// row, each number formatted as the server reads it, then updates every
// work's sum and tariff.
void bareWrite(pg_conn* server, const std::vector<WrittenTable>& tables,
               const std::vector<std::int64_t>& works) {
    execute(server, "BEGIN");
    for (const WrittenTable& table : tables)
        execute(server, "DELETE FROM bare." + quoted(table.name));
    std::vector<std::string> names;
    for (const WrittenTable& table : tables) {
        std::string marks;
        for (std::size_t i = 0; i < table.columns.size(); ++i)
            marks += (i ? ", $" : "$") + std::to_string(i + 1);
        names.push_back("bare_" + std::to_string(names.size()));
        prepareStatement(server, names.back().c_str(),
                         "INSERT INTO bare." + quoted(table.name) + " (" +
                             columnList(table.columns) + ") VALUES (" + marks + ")");
    }
    prepareStatement(server, "bare_work",
                     "UPDATE bare.works SET summa = $1, tarif = $2 WHERE id = $3");

    std::vector<std::array<char, 32>> numbers;
    std::vector<const char*> values;
    for (std::size_t t = 0; t < tables.size(); ++t)
        for (const std::vector<Written>& row : tables[t].rows) {
            numbers.resize(row.size());
            values.clear();
            for (std::size_t c = 0; c < row.size(); ++c) {
                if (const double* number = std::get_if<double>(&row[c])) {
                    char* end =
                        std::to_chars(numbers[c].data(), numbers[c].data() + 31, *number).ptr;
                    *end = '\0';
                    values.push_back(numbers[c].data());
                } else if (const std::string* text = std::get_if<std::string>(&row[c]))
                    values.push_back(text->c_str());
                else
                    values.push_back(nullptr);
            }
            executePrepared(server, names[t].c_str(), values);
        }
    numbers.resize(3);
    for (std::int64_t work : works) {
        values.clear();
        for (std::size_t i = 0; i < 3; ++i) {
            const double number = i < 2 ? 1234.56 + double(work) : double(work);
            *std::to_chars(numbers[i].data(), numbers[i].data() + 31, number).ptr = '\0';
            values.push_back(numbers[i].data());
        }
        executePrepared(server, "bare_work", values);
    }
    execute(server, "COMMIT");
    execute(server, "DEALLOCATE ALL");
}

std::int64_t rowCount(pg_conn* server, const std::string& table) {
    pg_result* result = exec(server, "SELECT count(*) FROM " + table);
    const std::int64_t count = std::strtoll(PQgetvalue(result, 0, 0), nullptr, 10);
    PQclear(result);
    return count;
}

// The bare write wrote as many rows into each table as the program did.
std::int64_t checkSameRows(pg_conn* server, const std::vector<WrittenTable>& tables) {
    std::int64_t total = 0;
    for (const WrittenTable& table : tables) {
        const std::int64_t ours = rowCount(server, quoted(table.name));
        if (ours != rowCount(server, "bare." + quoted(table.name)) ||
            ours != std::int64_t(table.rows.size()))
            fail(std::string("not the same rows in ") + table.name);
        total += ours;
    }
    return total;
}

void report(const char* what, const Timing& ours, const Timing& bare, double goal) {
    std::printf("%-8s ours %8.0f ms cpu %8.0f ms wall | bare %8.0f ms cpu %8.0f ms wall | "
                "ratio %.2f cpu %.2f wall (goal <= %.0f)\n",
                what, ours.processMs, ours.wallMs, bare.processMs, bare.wallMs,
                ours.processMs / bare.processMs, ours.wallMs / bare.wallMs, goal);
}

} // namespace

int main(int argc, char* argv[]) {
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
    const std::string templateBytes{std::istreambuf_iterator<char>(templateFile), {}};

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "bench_server_session";
    std::filesystem::create_directories(folder);
    const std::filesystem::path source = folder / "source.db";
    Database::create(source, templateBytes, [&](Database& file) { fill(file, size); });
    {
        ServerConnection admin({host, {}, "postgres", user}, "");
        admin.run("DROP DATABASE IF EXISTS bench_session WITH (FORCE)", {}, "bench");
        admin.run("CREATE DATABASE bench_session ENCODING 'UTF8' TEMPLATE template0", {}, "bench");
        ServerConnection target({host, {}, "bench_session", user}, "");
        uploadToServer(*Database::open(source), target);
    }
    std::filesystem::remove_all(folder);
    std::printf("%d buildings x %d works x %d lines\n", size.buildings, size.works, size.lines);

    ServerOrganisation session(
        std::make_unique<ServerConnection>(ServerAddress{host, {}, "bench_session", user}, ""));
    pg_conn* bare = PQconnectdb(
        ("host=" + host + " dbname=bench_session user=" + user + " client_encoding=UTF8").c_str());
    if (PQstatus(bare) != CONNECTION_OK)
        fail(PQerrorMessage(bare));
    PQsetNoticeProcessor(
        bare, [](void*, const char*) {}, nullptr);

    // Load: each side once untimed, so that both find the server's caches
    // warm, then the median of five.
    const std::vector<ReadTable> tables = tablesRead();
    session.read();
    bareLoad(bare, tables);
    report("load", medianTimed(5, [&] { session.read(); }),
           medianTimed(5, [&] { bareLoad(bare, tables); }), 2);

    double calculateMs = 0;
    const auto calculate = [&](const model::Organisation& organisation) {
        const double start = processMs();
        model::CalculatedResults results =
            engine::calculatedResults(organisation, engine::calculate(organisation));
        calculateMs = processMs() - start;
        return results;
    };
    model::Organisation organisation;
    const Timing ours = timed([&] {
        organisation = session.recalculate(calculate, {"", "bench"});
    });
    std::vector<WrittenTable> written = resultTables();
    takeWritten(bare, written);
    makeBareTables(bare, written);
    std::vector<std::int64_t> works;
    for (const model::Building& building : organisation.buildings)
        for (const model::Work& work : building.works)
            works.push_back(work.id);
    const Timing barely = timed([&] { bareWrite(bare, written, works); });
    const std::int64_t rows = checkSameRows(bare, written);
    std::printf(
        "recalculation: %lld result rows, %zu works updated; calculating took %.0f ms cpu\n",
        static_cast<long long>(rows), works.size(), calculateMs);
    report("recalc", ours, barely, 3);
    PQfinish(bare);
    return 0;
}
