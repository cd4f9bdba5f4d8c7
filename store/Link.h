#pragma once

#include "store/Values.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Where the organisation is read from and written to: a database file or a
// PostgreSQL server. The organisation's reads and writes (OrganisationStore.h)
// are made once, from the tables' descriptions, and run on either through
// this seam. Statements are written with "?" for their values, which are
// always bound, never part of the text.

namespace store {

// The current row of a statement's result.
class Row {
public:
    virtual bool isNull(int column) const = 0;
    virtual std::int64_t integer(int column) const = 0;
    virtual double real(int column) const = 0;
    virtual QString text(int column) const = 0;

protected:
    ~Row() = default;
};

// The rows a SELECT gives, one after another.
class Rows : public Row {
public:
    virtual ~Rows() = default;
    // Moves to the next row: true while there is one.
    virtual bool next() = 0;
    // The index of the result column named `name`, letter case aside;
    // throws StoreError when there is none.
    virtual int column(std::string_view name) const = 0;
};

class Link {
public:
    // A transaction that only reads sees every table as of one moment.
    enum class Access { Read, Write };

    virtual ~Link() = default;

    // Runs a statement that returns no rows; returns how many rows it
    // changed. Throws StoreError.
    virtual std::int64_t run(const std::string& sql, const Values& values) = 0;
    virtual std::unique_ptr<Rows> select(const std::string& sql, const Values& values = {}) = 0;
    // The first column of the first row as a whole number, 0 when there is none.
    std::int64_t scalar(const std::string& sql, const Values& values = {});

    // Transactions nest: only the outermost begins and ends one, so that a
    // caller may wrap a write in checks of its own.
    void begin(Access access);
    void commit();
    // Ends the outermost transaction without keeping anything.
    void rollback() noexcept;

protected:
    virtual void beginTransaction(Access access) = 0;
    virtual void commitTransaction() = 0;
    virtual void rollbackTransaction() noexcept = 0;

private:
    int depth_ = 0;
};

// A transaction on a link: begun now, rolled back unless commit() ran.
class LinkTransaction {
public:
    LinkTransaction(Link& link, Link::Access access);
    ~LinkTransaction();
    LinkTransaction(const LinkTransaction&) = delete;
    LinkTransaction& operator=(const LinkTransaction&) = delete;

    void commit();

private:
    Link& link_;
    bool open_ = true;
};

} // namespace store
