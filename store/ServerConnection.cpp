/*
 * Wraps libpq for the store. A ServerConnection opens one session from the parameters
 * ConnectionParameters builds, sorts a refused connection into a ServerFailure with a Russian
 * message, and runs statements with bound text parameters, either directly or prepared once per
 * distinct SQL text and kept by that text. Every failed statement goes through
 * throwStatementError, which frees the libpq result and throws a ServerError. ServerResult owns
 * one result until it is destroyed and reads its cells as text. ServerTransaction sends BEGIN when
 * it is made and ROLLBACK when it is destroyed, unless commit() succeeded first.
 */
#include "store/ServerConnection.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <deque>
#include <stdexcept>
#include <utility>

namespace {

// StoreError's coarser kind of each server failure, for callers that only
// tell a failed read from a failed write.
StoreFailure storeFailureOf(ServerFailure failure) {
    // Unreachable and NoDatabase map to Missing and NotOrganisation to NotDatabase; every other
    // failure, password refusals and a lost connection included, counts as WriteFailed.
    switch (failure) {
    case ServerFailure::Unreachable:
    case ServerFailure::NoDatabase:
        return StoreFailure::Missing;
    case ServerFailure::NotOrganisation:
        return StoreFailure::NotDatabase;
    default:
        return StoreFailure::WriteFailed;
    }
}

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// The server's words on a refused connection, in English or in Russian as
// the server's locale has them; libpq gives no code for these.
bool saysNoDatabase(const std::string& message) {
    // Both phrases must appear in the message, as in a text of the form 'database "x" does not
    // exist'; a message that lacks either falls through to the later checks in classifyRefusal.
    return contains(message, "does not exist") && contains(message, "database");
}

bool saysPasswordRefused(const std::string& message) {
    // Either the English phrase or the Russian fragment is enough on its own.
    return contains(message, "password authentication failed") || contains(message, "по паролю");
}

// The connection's parameters for libpq. The program's texts are UTF-8, so
// the server converts to and from that whatever its own encoding.
struct ConnectionParameters {
    std::vector<const char*> keywords;
    std::vector<const char*> values;
    std::deque<std::string> texts; // what `values` points into; a deque never moves them

    // add drops empty values, so an empty port or password leaves that keyword out and libpq uses
    // its default. For the password, that means ~/.pgpass.
    ConnectionParameters(const ServerAddress& address, const std::string& password) {
        add("host", address.host);
        add("port", address.port);
        add("dbname", address.database);
        add("user", address.user);
        add("password", password);
        add("client_encoding", "UTF8");
        add("application_name", "zhilmer");
        add("connect_timeout", "10");
        // The closing null pair is required, because PQconnectdbParams reads the two arrays up to
        // the first null keyword.
        keywords.push_back(nullptr);
        values.push_back(nullptr);
    }
    // Copying is deleted because a copy's `values` would still point into the texts of the
    // original object.
    ConnectionParameters(const ConnectionParameters&) = delete;
    ConnectionParameters& operator=(const ConnectionParameters&) = delete;

    void add(const char* keyword, std::string value) {
        if (value.empty())
            return;
        keywords.push_back(keyword);
        // emplace_back on a deque never moves the earlier elements, so each stored c_str() stays
        // valid as more texts are added.
        values.push_back(texts.emplace_back(std::move(value)).c_str());
    }
};

void ignoreNotice(void*, const char*) {}

// The order of checks matters. A missing password is tested first. A ping with the same parameters
// then tells a silent server from one that answered and refused. Only after that are the message's
// words read. For example, a wrong host gives PQPING_NO_RESPONSE and so Unreachable, whatever the
// message says.
ServerFailure classifyRefusal(const ConnectionParameters& parameters, pg_conn* connection,
                              const std::string& message) {
    if (PQconnectionNeedsPassword(connection))
        return ServerFailure::PasswordNeeded;
    if (PQpingParams(parameters.keywords.data(), parameters.values.data(), 0) == PQPING_NO_RESPONSE)
        return ServerFailure::Unreachable;
    if (saysNoDatabase(message))
        return ServerFailure::NoDatabase;
    // The refused-password wording counts only when a password was actually sent on this attempt.
    if (PQconnectionUsedPassword(connection) && saysPasswordRefused(message))
        return ServerFailure::PasswordRefused;
    return ServerFailure::Refused;
}

// The server is shown through shownName inside guillemets. Refused, and any failure not listed
// here, gets the general refusal text.
std::string refusalMessage(ServerFailure failure, const ServerAddress& address) {
    const std::string server = "«" + address.shownName() + "»";
    const std::string user = "«" + address.user + "»";
    switch (failure) {
    case ServerFailure::Unreachable:
        return "Не удалось связаться с сервером " + server +
               ": сервер не отвечает. Проверьте адрес, порт и сеть.";
    case ServerFailure::PasswordNeeded:
        return "Сервер " + server + " требует пароль пользователя " + user + ".";
    case ServerFailure::PasswordRefused:
        return "Сервер " + server + " не принял пароль пользователя " + user + ".";
    case ServerFailure::NoDatabase:
        return "На сервере нет базы данных «" + address.database + "».";
    default:
        return "Сервер " + server + " отказал в подключении пользователю " + user + ".";
    }
}

} // namespace

// For example, an empty host, port "5433" and database "org" give "localhost:5433/org"; an empty
// port adds nothing.
std::string ServerAddress::shownName() const {
    std::string name = host.empty() ? "localhost" : host;
    if (!port.empty())
        name += ":" + port;
    return name + "/" + database;
}

// The StoreError base gets the coarser kind from storeFailureOf, so a caller that catches only
// StoreError still tells Missing from NotDatabase and WriteFailed.
ServerError::ServerError(ServerFailure failure, const std::string& detail, std::string technical,
                         std::string sqlState)
    : StoreError(storeFailureOf(failure), detail, std::move(technical)), serverFailure_(failure),
      sqlState_(std::move(sqlState)) {}

// After a move result_ is null, and PQclear does nothing with null.
ServerResult::~ServerResult() {
    PQclear(result_);
}

// The source is left null, so only one object ever frees the result.
ServerResult::ServerResult(ServerResult&& other) noexcept
    : result_(std::exchange(other.result_, nullptr)) {}

int ServerResult::rows() const {
    return PQntuples(result_);
}

// Without the quotes PQfnumber folds the name to lower case. With them, "Name" matches only a
// column spelled exactly so; a missing column gives -1 and throws.
int ServerResult::column(const char* name) const {
    // Quoted, so that the name is matched as it is spelled.
    const int position = PQfnumber(result_, quotedIdentifier(name).c_str());
    if (position < 0)
        throw std::out_of_range(std::string("no column named ") + name);
    return position;
}

bool ServerResult::isNull(int row, int column) const {
    return PQgetisnull(result_, row, column) != 0;
}

std::string ServerResult::text(int row, int column) const {
    return std::string(view(row, column));
}

// The length comes from PQgetlength, so the view is exact and points into the result's own memory.
std::string_view ServerResult::view(int row, int column) const {
    return {PQgetvalue(result_, row, column),
            static_cast<std::size_t>(PQgetlength(result_, row, column))};
}

// A NULL cell becomes nullopt and any other cell its text, so an empty string and NULL stay
// distinct.
ServerValue ServerResult::value(int row, int column) const {
    if (isNull(row, column))
        return std::nullopt;
    return text(row, column);
}

// strtoll reads the leading digits; a NULL cell is an empty string in libpq, so it reads as 0.
std::int64_t ServerResult::integer(int row, int column) const {
    return std::strtoll(PQgetvalue(result_, row, column), nullptr, 10);
}

// PQcmdTuples gives an empty string for commands that report no count, and that reads as 0.
std::int64_t ServerResult::affectedRows() const {
    return std::strtoll(PQcmdTuples(result_), nullptr, 10);
}

// PQconnectdbParams returns null only when it cannot allocate the connection object.
ServerConnection::ServerConnection(const ServerAddress& address, std::string_view password)
    : address_(address) {
    const ConnectionParameters parameters(address, std::string(password));
    connection_ = PQconnectdbParams(parameters.keywords.data(), parameters.values.data(), 0);
    if (connection_ == nullptr)
        throw ServerError(ServerFailure::Failed, "Не хватает памяти для подключения к серверу.");
    // libpq's message is copied and the refusal is classified while the connection object still
    // exists. Only then is it finished; the destructor never runs because the constructor throws.
    if (PQstatus(connection_) != CONNECTION_OK) {
        const std::string technical = PQerrorMessage(connection_);
        const ServerFailure failure = classifyRefusal(parameters, connection_, technical);
        PQfinish(connection_);
        throw ServerError(failure, refusalMessage(failure, address), technical);
    }
    // The server's notices (such as "table created") are not for the user.
    PQsetNoticeProcessor(connection_, ignoreNotice, nullptr);
}

ServerConnection::~ServerConnection() {
    PQfinish(connection_);
}

std::string ServerConnection::user() const {
    return PQuser(connection_);
}

bool ServerConnection::connected() const {
    return PQstatus(connection_) == CONNECTION_OK;
}

// A nullopt parameter is sent as a null pointer, which libpq sends as SQL NULL. Null types let the
// server infer them, null formats mean text, and the final 0 asks for text results. The SQL is
// copied into a std::string because a string_view need not end with a zero.
ServerResult ServerConnection::run(std::string_view sql, const std::vector<ServerValue>& parameters,
                                   std::string_view what) {
    std::vector<const char*> values;
    values.reserve(parameters.size());
    for (const ServerValue& parameter : parameters)
        values.push_back(parameter ? parameter->c_str() : nullptr);
    const std::string statement(sql);
    pg_result* result =
        PQexecParams(connection_, statement.c_str(), static_cast<int>(values.size()), nullptr,
                     values.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(result);
    // Anything other than a completed command or returned rows is an error, a null result
    // included; throwStatementError frees the result.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throwStatementError(result, what);
    return ServerResult(result);
}

ServerResult ServerConnection::runPrepared(const std::string& sql,
                                           const std::vector<ServerValue>& parameters,
                                           std::string_view what) {
    // Prepared statements exist only in this session, so the map belongs to the connection. Each
    // new text gets a fresh name: a prefix and the map's size plus one. If PQprepare fails the map
    // is left unchanged, and the next call tries the same name again.
    auto prepared = prepared_.find(sql);
    if (prepared == prepared_.end()) {
        const std::string name = "zhilmer_" + std::to_string(prepared_.size() + 1);
        pg_result* result = PQprepare(connection_, name.c_str(), sql.c_str(), 0, nullptr);
        if (PQresultStatus(result) != PGRES_COMMAND_OK)
            throwStatementError(result, what);
        // The result of PQprepare carries nothing further and is freed at once.
        PQclear(result);
        prepared = prepared_.emplace(sql, name).first;
    }
    std::vector<const char*> values;
    values.reserve(parameters.size());
    for (const ServerValue& parameter : parameters)
        values.push_back(parameter ? parameter->c_str() : nullptr);
    pg_result* result =
        PQexecPrepared(connection_, prepared->second.c_str(), static_cast<int>(values.size()),
                       values.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throwStatementError(result, what);
    return ServerResult(result);
}

// result can be null, and the text then comes from the connection. The lost-connection test runs
// first, then 42501, an insufficient-privilege state. For example, "08006" gives ConnectionLost,
// "42501" gives NotAllowed, and "23505" gives Failed.
void ServerConnection::throwStatementError(pg_result* result, std::string_view what) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const std::string sqlState = state ? state : "";
    const std::string technical =
        result ? PQresultErrorMessage(result) : PQerrorMessage(connection_);
    // The result is cleared before the throw, once the state and the message have been copied out
    // of it.
    PQclear(result);
    const std::string action(what);
    // Class 08 is a broken connection; 57P01 to 57P03 a server shutting down.
    // An error without a state is libpq's own: the server went away.
    if (PQstatus(connection_) == CONNECTION_BAD || sqlState.empty() || sqlState.starts_with("08") ||
        sqlState.starts_with("57P"))
        throw ServerError(ServerFailure::ConnectionLost,
                          "Связь с сервером «" + address_.shownName() + "» потеряна (" + action +
                              "). Ничего не записано.",
                          technical, sqlState);
    if (sqlState == "42501")
        throw ServerError(ServerFailure::NotAllowed,
                          "Роль пользователя «" + user() + "» на сервере не позволяет это (" +
                              action + ").",
                          technical, sqlState);
    throw ServerError(ServerFailure::Failed,
                      "Сервер «" + address_.shownName() + "» не выполнил запрос (" + action + ").",
                      technical, sqlState);
}

// PQconsumeInput reads whatever has already arrived without blocking. Each PGnotify is copied and
// then freed with PQfreemem; the vector is empty when nothing came.
std::vector<ServerNotification> ServerConnection::takeNotifications() {
    PQconsumeInput(connection_);
    std::vector<ServerNotification> notifications;
    while (PGnotify* notify = PQnotifies(connection_)) {
        notifications.push_back({notify->relname, notify->extra});
        PQfreemem(notify);
    }
    return notifications;
}

int ServerConnection::socket() const {
    return PQsocket(connection_);
}

// If BEGIN throws, the constructor throws too, so no object exists and no ROLLBACK is attempted.
ServerTransaction::ServerTransaction(ServerConnection& connection) : connection_(connection) {
    connection_.run("BEGIN", {}, "начало транзакции");
}

// Errors from ROLLBACK are swallowed because the destructor may run while an exception is already
// unwinding.
ServerTransaction::~ServerTransaction() {
    if (!open_)
        return;
    try {
        connection_.run("ROLLBACK", {}, "отмена транзакции");
    } catch (const ServerError&) {
        // A lost connection rolls back on the server by itself.
    }
}

// open_ is cleared only after COMMIT succeeds. A failed commit throws with open_ still true, so
// the destructor still sends ROLLBACK.
void ServerTransaction::commit() {
    connection_.run("COMMIT", {}, "запись транзакции");
    open_ = false;
}

// For example, ab"c becomes "ab""c".
std::string quotedIdentifier(std::string_view name) {
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}
