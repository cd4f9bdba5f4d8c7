// Builds a file of 1,000 buildings with 60 works each and 10 cost lines per
// work from the template, then times, each against bare sqlite3_step loops
// doing the same reads or writes in the same run:
//  - opening it with the program's checks (header, integrity, schema,
//    one-row tables, lock);
//  - opening it and reading the whole organisation into the model;
//  - recalculating every work and writing every result table in one
//    transaction.
//
//   bench_store [FOLDER]     (the file is written there; default /tmp)

#include "engine/engine.h"
#include "store/Cp1251.h"
#include "store/Database.h"
#include "store/OrganisationStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// The file holds 1,000 buildings, 60 × 1,000 = 60,000 works and 10 × 60,000 = 600,000 cost lines.
// kRounds is the default number of timed runs that medianMs takes the median of.
constexpr int kBuildings = 1000;
constexpr int kWorks = 60;
constexpr int kLines = 10;
constexpr int kRounds = 5;

// OK, DONE and ROW count as success because sqlite3_step reports a finished write as DONE and a
// fetched row as ROW. Any other code prints SQLite's last message for `db` and exits with status
// 1, so nothing is ever timed on a failed or half-filled file.
void check(int code, sqlite3* db) {
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW) {
        std::fprintf(stderr, "SQLite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// Texts are stored as CP1251 bytes, and readAll turns them back with fromCp1251. SQLITE_TRANSIENT
// makes SQLite copy the bytes, which is needed because `bytes` is destroyed on return, before the
// statement is stepped.
void bindText(sqlite3_stmt* s, int slot, const std::string& utf8) {
    const std::string bytes = toCp1251(utf8);
    sqlite3_bind_text(s, slot, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
}

// All 661,000 inserts go into the copied template inside one transaction, so they commit once.
// Each statement is prepared once and reset after every step so that the next row's values can be
// bound into it.
void fill(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), db);
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* house = nullptr;
    sqlite3_stmt* work = nullptr;
    sqlite3_stmt* line = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO TABL_HARAKTER_DOM (ID, GOROD_NAME, ULICA_NAME, DOM_NUMER, "
                       "PLOSHAD_KV) VALUES (?, ?, ?, ?, ?)",
                       -1, &house, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO TABL_RABOT (id, id_house, name, ed_izm, objem, gruppa, "
                       "kol_dney, period_n, norma) VALUES (?, ?, ?, ?, ?, ?, 365, '1', 0.01)",
                       -1, &work, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO TABL_MATERIAL (JID, COST, ED_IZM, NAME, NORM, PRIM) "
                       "VALUES (?, ?, ?, ?, ?, ?)",
                       -1, &line, nullptr);
    // Work ids rise by one per work across all buildings, so the works take 1000 to 60,999. Each
    // cost line refers back to its work through JID.
    std::int64_t workId = 1000;
    for (int b = 0; b < kBuildings; ++b) {
        // Building ids run from 100 to 1099, and each of a building's works stores the same value
        // as id_house. The street changes every 20 buildings and house numbers run from 1 to 20:
        // building 45 gets street 45 / 20 = 2 and number 45 % 20 + 1 = 6.
        sqlite3_bind_int64(house, 1, 100 + b);
        bindText(house, 2, "Город");
        bindText(house, 3, "Улица " + std::to_string(b / 20));
        bindText(house, 4, std::to_string(b % 20 + 1));
        sqlite3_bind_double(house, 5, 3500.5);
        check(sqlite3_step(house), db);
        sqlite3_reset(house);
        for (int w = 0; w < kWorks; ++w, ++workId) {
            sqlite3_bind_int64(work, 1, workId);
            sqlite3_bind_int64(work, 2, 100 + b);
            bindText(work, 3, "Мытье вестибюля, лестничных площадок " + std::to_string(w));
            bindText(work, 4, "кв.м");
            sqlite3_bind_double(work, 5, 500);
            bindText(work, 6, "Уборка мест общего пользования");
            check(sqlite3_step(work), db);
            sqlite3_reset(work);
            // In every work, the ten lines cost 30 to 39 and each has norm 0.25.
            for (int l = 0; l < kLines; ++l) {
                sqlite3_bind_int64(line, 1, workId);
                sqlite3_bind_double(line, 2, 30 + l);
                bindText(line, 3, "шт");
                bindText(line, 4, "Моющее средство " + std::to_string(l));
                sqlite3_bind_double(line, 5, 0.25);
                bindText(line, 6, "");
                check(sqlite3_step(line), db);
                sqlite3_reset(line);
            }
        }
    }
    // The statements are finalized before COMMIT and close.
    sqlite3_finalize(house);
    sqlite3_finalize(work);
    sqlite3_finalize(line);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

// These are the three tables fill writes to; readAll reads them back whole.
const char* const kLargeTables[] = {"SELECT * FROM TABL_HARAKTER_DOM", "SELECT * FROM TABL_RABOT",
                                    "SELECT * FROM TABL_MATERIAL"};

// Every column of every row of the three large tables; texts as raw bytes,
// or converted to UTF-8 as the program reads them.
std::size_t readAll(const std::filesystem::path& file, bool convert) {
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), db);
    // The returned sum serves only as a result of the reads. It counts the text bytes (after
    // conversion when `convert` is set) plus one for each non-text column whose value is not zero.
    std::size_t bytes = 0;
    for (const char* sql : kLargeTables) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                // Columns that are not text are read as doubles, so integers count too. A NULL
                // reads as 0.0 and adds nothing.
                if (sqlite3_column_type(s, c) != SQLITE_TEXT) {
                    bytes += sqlite3_column_double(s, c) != 0;
                    continue;
                }
                // The view points into SQLite's buffer for the current row and is used only before
                // the next step.
                const std::string_view text(
                    reinterpret_cast<const char*>(sqlite3_column_text(s, c)),
                    std::size_t(sqlite3_column_bytes(s, c)));
                // With `convert`, every text goes through the same CP1251-to-UTF-8 conversion the
                // program uses when loading. The converted / bare ratio therefore shows what the
                // conversion costs.
                bytes += convert ? fromCp1251(text).size() : text.size();
            }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return bytes;
}

// The rows a recalculation writes, with bare statements in one transaction:
// per work its totals, its sum and tariff, a result line per cost line and
// its taxes; per building its totals.
void writeBare(const std::filesystem::path& file, const model::CalculatedResults& results) {
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), db);
    // BEGIN IMMEDIATE takes the write lock at once, and all the deletes, updates and inserts below
    // commit together at the end.
    check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
    // Every result table is emptied first. Each of the three timed rounds therefore writes the
    // same rows into empty tables instead of adding to the previous round's rows.
    for (const char* table :
         {"ot_oplata", "ot_mat", "ot_gsm", "ot_amort", "ot_to", "ot_inv", "ot_trud", "ot_rashody",
          "ot_vneexpl", "ot_prib", "ot_nalogi", "tabl_temp", "tabl_temp_house"})
        check(sqlite3_exec(db, ("DELETE FROM " + std::string(table)).c_str(), nullptr, nullptr,
                           nullptr),
              db);
    // A failed prepare ends the process through check.
    auto prepare = [&](const char* sql) {
        sqlite3_stmt* s = nullptr;
        check(sqlite3_prepare_v2(db, sql, -1, &s, nullptr), db);
        return s;
    };
    sqlite3_stmt* temp = prepare("INSERT INTO tabl_temp (jid, obsh, prib_ot4, prib_ost, soc_nujdy, "
                                 "amort, gsm, mat, oborud, ohrana, oplata, rashody, remont, "
                                 "vneexpl) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    sqlite3_stmt* work = prepare("UPDATE TABL_RABOT SET summa = ?, tarif = ? WHERE id = ?");
    sqlite3_stmt* line = prepare("INSERT INTO ot_mat (jid, name, ed_izm, kolvo, cost, cost_year, "
                                 "prim) VALUES (?, ?, ?, ?, ?, ?, ?)");
    sqlite3_stmt* vneexpl =
        prepare("INSERT INTO ot_vneexpl (jid, name1, stavka1, summa1, name2, stavka2, summa2, "
                "name3, stavka3, summa3, name4, stavka4, summa4) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                "?, ?, ?, ?, ?)");
    sqlite3_stmt* prib = prepare("INSERT INTO ot_prib (jid, name1, stavka1, summa1, name2, "
                                 "stavka2, summa2) VALUES (?, ?, ?, ?, ?, ?, ?)");
    sqlite3_stmt* tax =
        prepare("INSERT INTO ot_nalogi (jid, name, stavka, summa) VALUES (?, ?, ?, ?)");
    sqlite3_stmt* house = prepare("INSERT INTO tabl_temp_house (hid, summa, obsh, prib_ot4, "
                                  "prib_ost, soc_nujdy, amort, gsm, mat, oborud, ohrana, oplata, "
                                  "rashody, remont, vneexpl) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                  "?, ?, ?, ?, ?, ?)");
    auto run = [&](sqlite3_stmt* s) {
        check(sqlite3_step(s), db);
        sqlite3_reset(s);
    };
    // Binds the 13 amounts of a model::Items to consecutive slots starting at `first`. tabl_temp
    // takes them from slot 2, after jid, making 14 slots; tabl_temp_house takes them from slot 3,
    // after hid and summa, making 15.
    auto items = [](sqlite3_stmt* s, int first, const model::Items& f) {
        for (int i = 0; i < 13; ++i)
            sqlite3_bind_double(s, first + i, f.amounts[size_t(i)]);
    };
    // Each work gets one tabl_temp row, one TABL_RABOT update, one ot_mat row per material result,
    // one ot_vneexpl row, one ot_prib row and five ot_nalogi rows.
    for (const model::WorkLines& calculated : results.works) {
        const model::LineResults& f = calculated.lines;
        sqlite3_bind_int64(temp, 1, calculated.id);
        items(temp, 2, f.items);
        run(temp);
        sqlite3_bind_double(work, 1, f.items.total);
        sqlite3_bind_double(work, 2, f.items.tariff);
        sqlite3_bind_int64(work, 3, calculated.id);
        run(work);
        // The name, unit, price 30 and note are fixed values; only the quantity and the sum come
        // from the results.
        for (std::size_t i = 0; i < f.materials.size(); ++i) {
            sqlite3_bind_int64(line, 1, calculated.id);
            bindText(line, 2, "Моющее средство " + std::to_string(i));
            bindText(line, 3, "шт");
            sqlite3_bind_double(line, 4, f.materials[i].quantity);
            sqlite3_bind_double(line, 5, 30);
            sqlite3_bind_double(line, 6, f.materials[i].sum);
            bindText(line, 7, "");
            run(line);
        }
        sqlite3_bind_int64(vneexpl, 1, calculated.id);
        // Four name/rate/sum triples fill slots 2 to 13. Triple i starts at slot 2 + 3i, so the
        // last one (i = 3) takes slots 11, 12 and 13.
        for (int i = 0; i < 4; ++i) {
            bindText(vneexpl, 2 + 3 * i, "Налог на имущество");
            sqlite3_bind_double(vneexpl, 3 + 3 * i, 18);
            sqlite3_bind_double(vneexpl, 4 + 3 * i, f.nonOperating.vat);
        }
        run(vneexpl);
        sqlite3_bind_int64(prib, 1, calculated.id);
        // Two triples fill slots 2 to 7 in the same way.
        for (int i = 0; i < 2; ++i) {
            bindText(prib, 2 + 3 * i, "Налог на прибыль");
            sqlite3_bind_double(prib, 3 + 3 * i, 20);
            sqlite3_bind_double(prib, 4 + 3 * i, f.deducted.profitTax);
        }
        run(prib);
        // Five identical ot_nalogi rows are written per work.
        for (int i = 0; i < 5; ++i) {
            sqlite3_bind_int64(tax, 1, calculated.id);
            bindText(tax, 2, "Транспортный налог");
            sqlite3_bind_double(tax, 3, 20);
            sqlite3_bind_double(tax, 4, f.deducted.profitTax);
            run(tax);
        }
    }
    // Each building total becomes one row: summa holds the overall total, followed by the 13 item
    // amounts.
    for (const model::BuildingTotal& b : results.buildings) {
        sqlite3_bind_int64(house, 1, b.id);
        sqlite3_bind_double(house, 2, b.total.total);
        items(house, 3, b.total);
        run(house);
    }
    for (sqlite3_stmt* s : {temp, work, line, vneexpl, prib, tax, house})
        sqlite3_finalize(s);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

// Times `rounds` runs of `run` on the wall clock, sorts the times and returns the one at index
// size / 2. For an odd count this is the middle value; for 4 runs it is index 2, the upper of the
// two middle ones. rounds must be at least 1.
double medianMs(const std::function<void()>& run, int rounds = kRounds) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

// Every run starts from a fresh copy of the template at FOLDER/bench_store.db, fills it, measures,
// and deletes it at the end.
int main(int argc, char* argv[]) {
    const std::filesystem::path folder = argc > 1 ? argv[1] : "/tmp";
    const std::filesystem::path file = folder / "bench_store.db";
    std::filesystem::remove(file);
    std::filesystem::copy_file(ZHILMER_TEMPLATE, file);
    // Owner write permission is added to the copy because fill and the write measurements open it
    // read-write.
    std::filesystem::permissions(file, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    fill(file);
    std::printf("file: %d buildings, %d works, %d cost lines, %.1f MB\n", kBuildings,
                kBuildings * kWorks, kBuildings * kWorks * kLines,
                double(std::filesystem::file_size(file)) / (1024 * 1024));

    // Opening is timed alone: the Database that Database::open returns is discarded in each round.
    const double open = medianMs([&] { Database::open(file); });
    const double bare = medianMs([&] { readAll(file, false); });
    const double converted = medianMs([&] { readAll(file, true); });
    std::printf("open and check:                 %8.1f ms\n", open);
    std::printf("bare reads of all rows:         %8.1f ms\n", bare);
    std::printf("the same, texts converted:      %8.1f ms\n", converted);
    // Both ratios are taken against the bare reads, which do no conversion.
    std::printf("ratio open / bare reads:        %8.2f\n", open / bare);
    std::printf("ratio converted / bare reads:   %8.2f\n", converted / bare);

    // The organisation loaded in the last round is kept; the calculation and the writes below use
    // it.
    model::Organisation organisation;
    const double load = medianMs([&] {
        const std::unique_ptr<Database> db = Database::open(file);
        organisation = store::readOrganisation(*db);
    });
    std::printf("open and load the organisation: %8.1f ms\n", load);
    std::printf("ratio load / bare reads:        %8.2f   (goal <= 2)\n", load / bare);
    std::printf("ratio load / converted reads:   %8.2f\n", load / converted);

    model::CalculatedResults results;
    // Calculating and both kinds of writing are timed over 3 rounds each, not kRounds. Each write
    // round runs against the tables the previous round left behind.
    const double calculate = medianMs(
        [&] { results = engine::calculatedResults(organisation, engine::calculate(organisation)); },
        3);
    const double write = medianMs(
        [&] {
            const std::unique_ptr<Database> db = Database::open(file);
            store::writeResults(*db, organisation, results, {"", "bench"});
        },
        3);
    // The bare writes store the same results that the program's write stored.
    const double bareWrite = medianMs([&] { writeBare(file, results); }, 3);
    std::printf("calculate every work:           %8.1f ms\n", calculate);
    std::printf("write every result:             %8.1f ms\n", write);
    std::printf("bare writes of the same rows:   %8.1f ms\n", bareWrite);
    std::printf("ratio write / bare writes:      %8.2f\n", write / bareWrite);
    // This goal sets the calculation plus the program's own write against the bare writes alone.
    std::printf("ratio recalc+write / bare:      %8.2f   (goal <= 3)\n",
                (calculate + write) / bareWrite);
    std::filesystem::remove(file);
    return 0;
}
