#pragma once

#include "store/Link.h"

#include <string>
#include <unordered_map>

class Database;
class Statement;
struct sqlite3;

namespace store {

// The organisation's statements run on a database file: each prepared once
// for as long as the link lives, texts in code page 1251.
class FileLink : public Link {
public:
    explicit FileLink(const Database& db);
    ~FileLink() override;

    std::int64_t run(const std::string& sql, const Values& values) override;
    std::unique_ptr<Rows> select(const std::string& sql, const Values& values = {}) override;

protected:
    void beginTransaction(Access access) override;
    void commitTransaction() override;
    void rollbackTransaction() noexcept override;

private:
    Statement& prepared(const std::string& sql);

    sqlite3* db_;
    std::unordered_map<std::string, std::unique_ptr<Statement>> statements_;
};

} // namespace store
