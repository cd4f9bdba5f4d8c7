#pragma once

#include "store/Link.h"

#include <string>
#include <unordered_map>

class ServerConnection;

namespace store {

// The organisation's statements run on a PostgreSQL server: each prepared
// there once for as long as the link lives, its "?" marks numbered as the
// server wants them, texts in UTF-8 both ways. A transaction that only reads
// sees one snapshot of every table.
class ServerLink : public Link {
public:
    explicit ServerLink(ServerConnection& connection);

    std::int64_t run(const std::string& sql, const Values& values) override;
    std::unique_ptr<Rows> select(const std::string& sql, const Values& values = {}) override;

    ServerConnection& connection() const { return connection_; }

protected:
    void beginTransaction(Access access) override;
    void commitTransaction() override;
    void rollbackTransaction() noexcept override;

private:
    // The statement as the server takes it: "?" and "?N" become "$N".
    const std::string& serverStatement(const std::string& sql);

    ServerConnection& connection_;
    std::unordered_map<std::string, std::string> statements_;
};

} // namespace store
