#include "store/PeriodCopy.h"

#include "store/Statement.h"
#include "store/StoreError.h"

#include <sqlite3.h>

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
