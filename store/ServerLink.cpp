/*
 * Adapts the store's Link interface to a ServerConnection. Statements written with ? placeholders
 * are rewritten once into PostgreSQL's $n form and kept, values are sent as text, and every
 * statement goes through runPrepared. ServerRows walks a result from before its first row and
 * converts cells only when they are asked for. Transactions become plain BEGIN, COMMIT and
 * ROLLBACK statements, and reads get a repeatable-read, read-only transaction.
 */
#include "store/ServerLink.h"

#include "store/ServerConnection.h"
#include "store/ServerSchema.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <stdexcept>

namespace store {

namespace {

// The shortest text that reads back as the same double.
std::string shortestText(double value) {
    char text[32];
    // Without a precision, to_chars writes the shortest text that reads back exactly, so 0.1
    // becomes "0.1", and 32 characters always hold it.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// Null becomes a SQL NULL. Integers and reals go as text, which the server parses by the type the
// statement needs.
std::vector<ServerValue> serverValues(const Values& values) {
    std::vector<ServerValue> parameters;
    parameters.reserve(values.size());
    for (const Value& v : values)
        switch (v.kind) {
        case Value::Null:
            parameters.emplace_back(std::nullopt);
            break;
        case Value::Integer:
            parameters.emplace_back(std::to_string(v.integer));
            break;
        case Value::Real:
            parameters.emplace_back(shortestText(v.real));
            break;
        case Value::Text:
            parameters.emplace_back(v.text);
            break;
        }
    return parameters;
}

class ServerRows : public Rows {
public:
    explicit ServerRows(ServerResult result) : result_(std::move(result)) {}

    // row_ starts at -1, so the first next() moves to row 0; an empty result returns false at
    // once.
    bool next() override { return ++row_ < result_.rows(); }
    int column(std::string_view name) const override {
        try {
            // serverName turns the store's column name into the server's. A column the server
            // lacks means the database is not an organisation's, hence NotOrganisation.
            return result_.column(serverName(std::string(name).c_str()).c_str());
        } catch (const std::out_of_range&) {
            throw ServerError(ServerFailure::NotOrganisation,
                              "На сервере нет столбца «" + std::string(name) + "».");
        }
    }
    bool isNull(int column) const override { return result_.isNull(row_, column); }
    // For example, "12" and "12.0" both give 12; a fraction is cut toward zero.
    std::int64_t integer(int column) const override {
        // A whole number read from a column of doubles as well.
        return static_cast<std::int64_t>(real(column));
    }
    // A NULL cell is an empty text, so it reads as 0.0.
    double real(int column) const override {
        // libpq ends every value with a zero.
        return std::strtod(result_.view(row_, column).data(), nullptr);
    }
    QString text(int column) const override { return readUtf8(result_.view(row_, column)); }

private:
    ServerResult result_;
    int row_ = -1;
};

const char* const kWrite = "запись данных организации";
const char* const kRead = "чтение данных организации";

} // namespace

ServerLink::ServerLink(ServerConnection& connection) : connection_(connection) {}

// Each text is rewritten once and then served from statements_; the returned reference stays valid
// because map nodes never move. For example, "a = ? AND b = ?" becomes "a = $1 AND b = $2", and
// "?2" keeps its number as "$2". Unnumbered marks are counted on their own, apart from numbered
// ones.
const std::string& ServerLink::serverStatement(const std::string& sql) {
    auto made = statements_.find(sql);
    if (made != statements_.end())
        return made->second;
    std::string statement;
    int next = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        if (sql[i] != '?') {
            statement += sql[i];
            continue;
        }
        std::size_t digits = i + 1;
        while (digits < sql.size() && std::isdigit(static_cast<unsigned char>(sql[digits])))
            ++digits;
        statement += '$';
        statement += digits > i + 1 ? sql.substr(i + 1, digits - i - 1) : std::to_string(++next);
        i = digits - 1;
    }
    return statements_.emplace(sql, std::move(statement)).first->second;
}

std::int64_t ServerLink::run(const std::string& sql, const Values& values) {
    // Returns the number of rows the statement touched.
    return connection_.runPrepared(serverStatement(sql), serverValues(values), kWrite)
        .affectedRows();
}

std::unique_ptr<Rows> ServerLink::select(const std::string& sql, const Values& values) {
    return std::make_unique<ServerRows>(
        connection_.runPrepared(serverStatement(sql), serverValues(values), kRead));
}

void ServerLink::beginTransaction(Access access) {
    // A read gets one snapshot for all of its selects, so an organisation is read as it stood at
    // one moment even while others write.
    connection_.run(access == Access::Read ? "BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY"
                                           : "BEGIN",
                    {}, "начало транзакции");
}

void ServerLink::commitTransaction() {
    connection_.run("COMMIT", {}, "запись транзакции");
}

// Must not throw, since it runs while a failed write is unwinding. A lost connection is left to
// the server, which rolls back by itself.
void ServerLink::rollbackTransaction() noexcept {
    try {
        connection_.run("ROLLBACK", {}, "отмена транзакции");
    } catch (const ServerError&) {
        // A lost connection rolls back on the server by itself.
    }
}

} // namespace store
