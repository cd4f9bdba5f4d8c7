// Applies 30 works, each with the sample work's nine cost lines, from one
// building to 1 000 others of a database file, as "Применить к другим
// домам..." does (the copying rule on the model, then one transaction with
// its journal line), and times it against bare prepared INSERTs of the same
// rows (30 000 works, 270 000 cost lines) in one transaction, in the same
// run. Each round starts from a fresh copy of the file.
//
//   bench_apply_works [FOLDER]     (the files are written there; default /tmp)

#include "bench/support/ProcessTime.h"
#include "bench/support/SampleCopies.h"
#include "model/applyworks.h"
#include "model/periodicity.h"
#include "store/Cp1251.h"
#include "store/Database.h"
#include "store/OrganisationStore.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// Buildings the works are applied to, all but the first.
constexpr int kTargets = 1000;
constexpr int kWorks = 30;
constexpr int kRounds = 3;

// OK, DONE and ROW count as success; any other code prints the connection's last error and ends
// the process with 1.
void check(int code, sqlite3* db) {
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW) {
        std::fprintf(stderr, "SQLite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// The source building (the first) with the works, and the targets without.
model::Organisation organisation() {
    model::Organisation o = sampleCopies(kTargets + 1, 0);
    // The first building's works are replaced with those of the first building of another sample
    // copy.
    o.buildings.front().works = sampleCopies(1, kWorks).buildings.front().works;
    // Every building and work id is zeroed before the organisation is written in main.
    for (model::Building& b : o.buildings) {
        b.id = 0;
        for (model::Work& w : b.works)
            w.id = 0;
    }
    return o;
}

// Every building after the first, each with kWorks volumes of 750, the same volume insertBare
// binds.
std::vector<model::WorkTarget> everyOther(const model::Organisation& o) {
    std::vector<model::WorkTarget> targets;
    for (std::size_t i = 1; i < o.buildings.size(); ++i)
        targets.push_back({o.buildings[i].id, std::vector<double>(kWorks, 750)});
    return targets;
}

// The program's way: the copying rule, then the change written.
void applyThroughTheStore(const std::filesystem::path& file, const model::Organisation& loaded) {
    // The rule works on a copy, so loaded stays unchanged for every round.
    model::Organisation edited = loaded;
    // The source works are copied out before applyWorks changes the organisation.
    const std::vector<model::Work> works = edited.buildings.front().works;
    const model::AppliedWorks applied =
        model::applyWorks(edited, works, everyOther(edited), model::SameName::Replace);
    // A Works change carrying the ids the rule removed.
    model::Change change{model::Change::Works};
    change.removed = applied.removed;
    // The database is opened inside the timed call, so opening counts in the time.
    const std::unique_ptr<Database> db = Database::open(file);
    store::writeChange(*db, edited, change, {"", "bench"});
}

// Wraps one prepared statement. Each bind call fills the next parameter, counted from 1 by the
// slot, so calls must come in the statement's column order; run steps the statement, resets it and
// rewinds the slot for the next row.
class Inserter {
public:
    Inserter(sqlite3* db, const char* sql) : db_(db) {
        check(sqlite3_prepare_v2(db, sql, -1, &s_, nullptr), db);
    }
    ~Inserter() { sqlite3_finalize(s_); }
    Inserter& text(const QString& value) {
        // The text goes to code page 1251; SQLITE_TRANSIENT makes SQLite copy the bytes, which are
        // freed when this method returns.
        const std::string bytes = toCp1251(value.toStdString());
        sqlite3_bind_text(s_, ++slot_, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Inserter& number(double value) {
        sqlite3_bind_double(s_, ++slot_, value);
        return *this;
    }
    Inserter& integer(std::int64_t value) {
        sqlite3_bind_int64(s_, ++slot_, value);
        return *this;
    }
    void run() {
        check(sqlite3_step(s_), db_);
        // Reset keeps the old bindings, but every row rebinds all of them.
        sqlite3_reset(s_);
        slot_ = 0;
    }

private:
    sqlite3* db_;
    sqlite3_stmt* s_ = nullptr;
    int slot_ = 0;
};

// The same rows with bare statements: every work with its columns and every
// cost line of it, ids counted on from the largest in the file.
void insertBare(const std::filesystem::path& file, const model::Organisation& loaded) {
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), db);
    // BEGIN IMMEDIATE takes the write lock at once; every row below belongs to this one
    // transaction, ended by the COMMIT.
    check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
    // Periodic works go into TABL_RABOT with 13 values, every other kind into TABL_REMONT_DEL with
    // 10.
    Inserter periodic(db, "INSERT INTO TABL_RABOT (id_house, gruppa, name, ed_izm, objem, norma, "
                          "primechany, podryad, kol_dney, period_p, period_n, povtor, id) VALUES "
                          "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Inserter repair(db,
                    "INSERT INTO TABL_REMONT_DEL (id_house, gruppa, name, ed_izm, objem, "
                    "norma, primechany, podryad, tip, id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Inserter wage(db, "INSERT INTO oplata_truda (jid, name_prof, razryad, oklad, prem, skoef, "
                      "rkoef, k_nev, god_norma, chisl, name_pod, norma_kv_m) VALUES (?, ?, ?, ?, "
                      "?, ?, ?, ?, ?, ?, ?, ?)");
    Inserter material(db, "INSERT INTO TABL_MATERIAL (JID, NAME, ED_IZM, NORM, COST, PRIM) "
                          "VALUES (?, ?, ?, ?, ?, ?)");
    Inserter tool(db, "INSERT INTO tabl_inv (jid, name, ed_izm, norma_ed, norma_per, cost, pid, "
                      "prim) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    Inserter protection(db, "INSERT INTO tabl_trud (jid, name, ed_izm, norma_ed, norma_per, "
                            "cost, pid, prim) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    // Ids count on from this fixed value, so the first work gets 1000001.
    std::int64_t id = 1000000;
    const std::vector<model::Work>& works = loaded.buildings.front().works;
    // Every source work for every building from index 1: 1000 x 30 = 30000 works.
    for (std::size_t b = 1; b < loaded.buildings.size(); ++b)
        for (const model::Work& w : works) {
            ++id;
            // A Periodic work uses the periodic statement; any other kind uses the repair one.
            Inserter& row = w.kind == model::WorkKind::Periodic ? periodic : repair;
            row.integer(loaded.buildings[b].id)
                .text(w.group)
                .text(w.name)
                .text(w.unit)
                .number(750)
                .number(w.norm)
                .text(w.note)
                .integer(w.contractor);
            // The eight common values are followed, for a Periodic work, by days, period name,
            // period norm and repetitions a year, and otherwise by the single text "2"; the id
            // comes last, filling 13 or 10 parameters.
            if (w.kind == model::WorkKind::Periodic)
                row.number(w.days)
                    .text(w.periodName)
                    .text(w.periodNorm)
                    .number(model::repetitionsAYear(w));
            else
                row.text(QStringLiteral("2"));
            row.integer(id).run();
            // Rowid of the work's last wage line, 0 if it has none; every tool and protection line
            // binds it as its pid.
            std::int64_t position = 0;
            for (const model::WageLine& l : w.costs.wages) {
                wage.integer(id)
                    .text(l.position)
                    .integer(l.grade)
                    .number(l.salary)
                    .number(l.bonus)
                    .number(l.northern)
                    .number(l.district)
                    .number(l.absence)
                    .number(l.yearHours)
                    .number(l.staff)
                    .text(l.unit)
                    .number(l.staffPerArea)
                    .run();
                position = sqlite3_last_insert_rowid(db);
            }
            for (const model::MaterialLine& l : w.costs.materials)
                material.integer(id)
                    .text(l.name)
                    .text(l.unit)
                    .number(l.norm)
                    .number(l.price)
                    .text(l.note)
                    .run();
            // One loop over tools and protection, each list paired with its own statement.
            for (auto [lines, into] :
                 {std::pair{&w.costs.tools, &tool}, std::pair{&w.costs.protection, &protection}})
                for (const model::ProvisionLine& l : *lines)
                    into->integer(id)
                        .text(l.name)
                        .text(l.unit)
                        .number(l.normQuantity)
                        .text(l.normYears)
                        .number(l.price)
                        .integer(position)
                        .text(l.note)
                        .run();
        }
    // The journal line is written inside the same transaction as the rows.
    check(sqlite3_exec(db, "INSERT INTO log (dt, txt) VALUES ('', 'bench')", nullptr, nullptr,
                       nullptr),
          db);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

} // namespace

int main(int argc, char* argv[]) {
    const std::filesystem::path folder = argc > 1 ? argv[1] : "/tmp";
    const std::filesystem::path base = folder / "bench_apply_works.db";
    const std::filesystem::path copy = folder / "bench_apply_works_round.db";
    std::filesystem::remove(base);
    // The template becomes the base file and gets owner write permission added so it can be
    // written.
    std::filesystem::copy_file(ZHILMER_TEMPLATE, base);
    std::filesystem::permissions(base, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    // Written once into the base file; each round then works on a copy of it.
    model::Organisation loaded = organisation();
    {
        const std::unique_ptr<Database> db = Database::open(base);
        store::writeOrganisation(*db, loaded, {"", "bench"});
    }
    // Counts wage, material, tool and protection lines of the source works, the kinds insertBare
    // writes.
    std::size_t lines = 0;
    for (const model::Work& w : loaded.buildings.front().works)
        lines += w.costs.wages.size() + w.costs.materials.size() + w.costs.tools.size() +
                 w.costs.protection.size();
    std::printf("%d works with %zu cost lines applied to %d buildings\n", kWorks, lines, kTargets);
    // Flushed so the line shows before the long timings.
    std::fflush(stdout);

    // Each round starts from a fresh copy of the file.
    const auto freshCopy = [&] {
        std::filesystem::copy_file(base, copy, std::filesystem::copy_options::overwrite_existing);
    };
    // Bare inserts are measured first and the store path after, each over kRounds rounds, with
    // freshCopy given to medianMs.
    const double bare = medianMs(kRounds, [&] { insertBare(copy, loaded); }, freshCopy);
    std::printf("bare inserts of the rows:         %8.1f ms\n", bare);
    std::fflush(stdout);
    const double applied =
        medianMs(kRounds, [&] { applyThroughTheStore(copy, loaded); }, freshCopy);
    std::printf("applied (rule + one transaction): %8.1f ms   (goal <= 2000)\n", applied);
    // Above 1 means the program's way takes longer than the bare inserts.
    std::printf("ratio applied / bare inserts:    %8.2f\n", applied / bare);
    // Both database files are removed after the run.
    std::filesystem::remove(base);
    std::filesystem::remove(copy);
    return 0;
}
