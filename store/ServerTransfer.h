#pragma once

#include <filesystem>
#include <string_view>

class Database;
class ServerConnection;

// Carrying an organisation between a database file and a server, every
// table and every column as they are: texts go from code page 1251 to UTF-8
// on the way up and back on the way down, numbers keep every bit.

// Puts the organisation of an open database file onto the connected
// server's database, which must be empty: the schema is made and every row
// written in one transaction, with a journal line naming the file, so the
// server holds all of it or nothing. The `password` column of `users` is
// left empty there: the server signs its users in itself, and every role
// reads that table. Throws ServerError; a text of the file in a number's
// column is refused naming the table and the column.
void uploadToServer(const Database& file, ServerConnection& server);

// Writes the organisation on the connected server into the database file
// `target`, made from the template's bytes like every new file: its rows
// are replaced by the server's. A text with a character that code page 1251
// lacks is refused (StoreError NotInCodePage) naming the table, the column
// and the character. The target is written whole or stays as it was.
void downloadFromServer(ServerConnection& server, const std::filesystem::path& target,
                        std::string_view templateBytes);
