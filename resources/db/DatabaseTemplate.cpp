#include "resources/db/TemplateFile.h"
#include "resources/db/TemplateRows.h"
#include "resources/generator/Families.h"
#include "store/Schema.h"

namespace {

void writeTemplate(const std::filesystem::path& file) {
    TemplateFile db(file);
    // The file-level settings go first, before the first page is written:
    // 1024-byte pages, UTF-8 declared, no auto-vacuum, and a rollback journal,
    // so that the header's write and read versions are 1.
    db.exec("PRAGMA page_size = 1024");
    db.exec("PRAGMA encoding = 'UTF-8'");
    db.exec("PRAGMA auto_vacuum = NONE");
    db.exec("PRAGMA journal_mode = DELETE");
    // The build writes the file from scratch; waiting for the disk buys nothing.
    db.exec("PRAGMA synchronous = OFF");
    db.exec("BEGIN");
    for (const Table& table : templateTables())
        db.exec(createStatement(table));
    for (const Rows& rows : listedRows())
        db.insert(rows);
    for (const Rows& rows : blockRows())
        db.insert(rows);
    db.exec("COMMIT");
    db.close();
}

} // namespace

void writeDatabaseTemplate(const std::filesystem::path& outDir) {
    const std::filesystem::path file = outDir / "CLEAR_BD.db";
    // A file left from an earlier run would be added to, not replaced.
    std::filesystem::remove(file);
    std::filesystem::remove(outDir / "CLEAR_BD.db-journal");
    try {
        writeTemplate(file);
    } catch (...) {
        std::filesystem::remove(file);
        throw;
    }
}
