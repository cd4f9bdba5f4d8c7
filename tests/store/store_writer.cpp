// Writes into a database file inside one transaction and stops in the middle
// of it, for the test of a program killed while writing: it opens the file,
// writes enough journal rows that SQLite moves pages to the file, says
// "ready" and waits to be killed.
//
//   store_writer FILE

#include "store/Database.h"
#include "store/Statement.h"

#include <cstdio>
#include <string>
#include <unistd.h>

int main(int argc, char* argv[]) {
    if (argc != 2)
        return 2;
    std::unique_ptr<Database> db = Database::open(argv[1]);
    // A small page cache makes SQLite spill changed pages into the file
    // before the commit, which is the state a kill must recover from.
    execute(db->handle(), "PRAGMA cache_size = 10");
    Transaction transaction(db->handle());
    Statement add(db->handle(), "INSERT INTO log (dt, txt) VALUES (?, ?)");
    for (int i = 0; i < 5000; ++i) {
        add.bind(1, std::string_view("01.01.2024")).bind(2, "запись " + std::to_string(i));
        add.run();
    }
    std::puts("ready");
    std::fflush(stdout);
    ::pause();
    return 0;
}
