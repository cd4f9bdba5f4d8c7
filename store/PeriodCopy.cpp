#include "store/PeriodCopy.h"

#include "store/Statement.h"
#include "store/StoreError.h"

#include <sqlite3.h>

#include <cmath>
#include <memory>
#include <string_view>

void writeChangedCopy(const Database& source, const std::filesystem::path& target,
                      const std::function<void(Database&)>& change) {
    // SQLite reads the pages inside one read transaction, so the bytes are
    // the file as of one moment, whatever another program writes meanwhile.
    sqlite3_int64 size = 0;
    const std::unique_ptr<unsigned char, void (*)(void*)> bytes(
        sqlite3_serialize(source.handle(), "main", &size, 0), sqlite3_free);
    if (!bytes)
        throwSqliteError(source.handle(), sqlite3_errcode(source.handle()),
                         "базу данных не удалось прочитать для копии");
    Database::create(target,
                     std::string_view(reinterpret_cast<const char*>(bytes.get()), size_t(size)),
                     [&](Database& copy) {
                         // The copy is nobody's until it replaces the target,
                         // and it is flushed to the disk once before that: its
                         // transactions need not wait for the disk one by one.
                         execute(copy.handle(), "PRAGMA synchronous = OFF");
                         change(copy);
                     });
}

namespace store {

namespace {

// Supplements beyond the file's three columns are refused by the writer
// before they get here.
constexpr int kSupplements = 3;

double finite(double value, const char* field) {
    if (!std::isfinite(value))
        throw StoreError(StoreFailure::NotNumber,
                         std::string("поле «") + field + "»: получено не число");
    return value;
}

template <class Line>
void writePrices(Statement& update, const std::vector<Line>& lines, const char* field) {
    for (const Line& line : lines) {
        update.bind(1, finite(line.price, field)).bind(2, std::int64_t(line.id));
        update.run();
    }
}

void writeWages(Statement& update, const std::vector<model::WageLine>& lines) {
    for (const model::WageLine& line : lines) {
        update.bind(1, finite(line.salary, "Оклад"));
        // The supplements fill the first columns, the rest stay empty, as
        // every write of a wage line leaves them.
        for (int i = 0; i < kSupplements; ++i)
            if (std::size_t(i) < line.supplements.size())
                update.bind(2 + i, finite(line.supplements[std::size_t(i)], "Надбавка"));
            else
                update.bindNull(2 + i);
        update.bind(2 + kSupplements, std::int64_t(line.id));
        update.run();
    }
}

} // namespace

void writeLinePrices(Database& db, const model::Organisation& organisation,
                     const JournalEntry& journal) {
    sqlite3* h = db.handle();
    Transaction transaction(h);
    Statement wages(h, "UPDATE oplata_truda SET oklad = ?, dsumma1 = ?, dsumma2 = ?, "
                       "dsumma3 = ? WHERE id = ?");
    Statement materials(h, "UPDATE TABL_MATERIAL SET COST = ? WHERE ID = ?");
    Statement fuel(h, "UPDATE tabl_gsm SET cost = ? WHERE id = ?");
    Statement tools(h, "UPDATE tabl_inv SET cost = ? WHERE id = ?");
    Statement protection(h, "UPDATE tabl_trud SET cost = ? WHERE id = ?");
    auto write = [&](const model::CostLines& costs) {
        writeWages(wages, costs.wages);
        writePrices(materials, costs.materials, "Цена материала");
        writePrices(fuel, costs.fuel, "Цена ГСМ");
        writePrices(tools, costs.tools, "Цена инструмента");
        writePrices(protection, costs.protection, "Цена средства защиты");
    };
    for (const model::Building& building : organisation.buildings)
        for (const model::Work& work : building.works)
            write(work.costs);
    write(organisation.management.costs);
    db.addJournalEntry(journal.when, journal.text);
    transaction.commit();
}

} // namespace store
