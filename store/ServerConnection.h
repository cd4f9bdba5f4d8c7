#pragma once

#include "store/StoreError.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct pg_conn;
struct pg_result;

// Where an organisation kept on a PostgreSQL server is found. The password
// is not part of it: it is asked each time, or libpq takes it from the
// user's ~/.pgpass, and the program never keeps it.
struct ServerAddress {
    std::string host; // a name, an address, or the folder of a Unix socket
    std::string port; // empty: the default port
    std::string database;
    std::string user;

    // "host:port/database" as the user is told it.
    std::string shownName() const;
};

// What went wrong on a server, as the user is told it.
enum class ServerFailure {
    Unreachable,     // no server answers at that address
    PasswordNeeded,  // the server asks for a password and none was given
    PasswordRefused, // the password was wrong
    NoDatabase,      // the server has no database of that name
    Refused,         // the server would not admit the user for another reason
    ConnectionLost,  // the connection broke while a statement ran
    NotAllowed,      // the user's role does not allow the statement
    NotOrganisation, // the database holds something other than an organisation
    Failed,          // any other refusal of a statement
};

// A server's failure with its detail in Russian, ready to be shown; the
// server's and libpq's own words are kept apart as the technical text.
class ServerError : public StoreError {
public:
    ServerError(ServerFailure failure, const std::string& detail, std::string technical = {},
                std::string sqlState = {});
    ServerFailure serverFailure() const { return serverFailure_; }
    // The five-character SQLSTATE of a refused statement, or empty.
    const std::string& sqlState() const { return sqlState_; }

private:
    ServerFailure serverFailure_;
    std::string sqlState_;
};

// A value sent to or read from the server in its text form; no value is NULL.
using ServerValue = std::optional<std::string>;

// The rows a statement returned, read by column name.
class ServerResult {
public:
    explicit ServerResult(pg_result* result) : result_(result) {}
    ~ServerResult();
    ServerResult(ServerResult&& other) noexcept;
    ServerResult& operator=(ServerResult&&) = delete;
    ServerResult(const ServerResult&) = delete;
    ServerResult& operator=(const ServerResult&) = delete;

    int rows() const;
    // The position of the named column; throws std::out_of_range when the
    // statement returned no such column.
    int column(const char* name) const;
    bool isNull(int row, int column) const;
    // The value's text (UTF-8); empty for NULL.
    std::string text(int row, int column) const;
    // The same, valid while the result lives.
    std::string_view view(int row, int column) const;
    ServerValue value(int row, int column) const;
    std::int64_t integer(int row, int column) const;
    // The number of rows an INSERT, UPDATE or DELETE touched.
    std::int64_t affectedRows() const;

private:
    pg_result* result_;
};

// A notification another session sent with NOTIFY.
struct ServerNotification {
    std::string channel;
    std::string payload;
};

// One connection to a PostgreSQL server through libpq. Every statement goes
// with bound parameters (one statement per call, so a value can never become
// SQL), texts are UTF-8 both ways whatever the server's locale, and every
// failure throws ServerError naming, in Russian, what failed.
class ServerConnection {
public:
    // Connects; an empty password lets libpq look in ~/.pgpass (or the file
    // PGPASSFILE names). Throws ServerError.
    ServerConnection(const ServerAddress& address, std::string_view password);
    ~ServerConnection();
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    const ServerAddress& address() const { return address_; }
    // The role the server admitted.
    std::string user() const;
    // False once the connection broke.
    bool connected() const;

    // Runs one statement with its parameters ($1, $2, ...). `what` names in
    // Russian what the statement does ("чтение домов"), for the message of a
    // failure. Throws ServerError.
    ServerResult run(std::string_view sql, const std::vector<ServerValue>& parameters,
                     std::string_view what);

    // The same, the statement prepared on the server the first time it
    // runs and only executed after that: for statements run again and again.
    ServerResult runPrepared(const std::string& sql, const std::vector<ServerValue>& parameters,
                             std::string_view what);

    // Notifications received so far (after LISTEN), without waiting.
    std::vector<ServerNotification> takeNotifications();
    // The connection's socket, to wait on for notifications.
    int socket() const;

private:
    [[noreturn]] void throwStatementError(pg_result* result, std::string_view what);

    ServerAddress address_;
    pg_conn* connection_ = nullptr;
    // The name each prepared statement has on the server, by its text.
    std::unordered_map<std::string, std::string> prepared_;
};

// A transaction on a connection: BEGIN now, ROLLBACK unless commit() ran.
class ServerTransaction {
public:
    explicit ServerTransaction(ServerConnection& connection);
    ~ServerTransaction();
    ServerTransaction(const ServerTransaction&) = delete;
    ServerTransaction& operator=(const ServerTransaction&) = delete;

    void commit();

private:
    ServerConnection& connection_;
    bool open_ = true;
};

// An identifier quoted for SQL ("name", inner quotes doubled). Only for the
// program's own table and column names, never for what a user typed.
std::string quotedIdentifier(std::string_view name);
