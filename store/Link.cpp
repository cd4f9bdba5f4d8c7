#include "store/Link.h"

namespace store {

std::int64_t Link::scalar(const std::string& sql, const Values& values) {
    const std::unique_ptr<Rows> rows = select(sql, values);
    return rows->next() ? rows->integer(0) : 0;
}

void Link::begin(Access access) {
    if (depth_ == 0)
        beginTransaction(access);
    ++depth_;
}

void Link::commit() {
    if (depth_ == 1)
        commitTransaction();
    --depth_;
}

void Link::rollback() noexcept {
    // An inner transaction that fails fails the outer one with it: its
    // caller rolls that back in turn.
    if (depth_ == 1)
        rollbackTransaction();
    --depth_;
}

LinkTransaction::LinkTransaction(Link& link, Link::Access access) : link_(link) {
    link_.begin(access);
}

LinkTransaction::~LinkTransaction() {
    if (open_)
        link_.rollback();
}

void LinkTransaction::commit() {
    link_.commit();
    open_ = false;
}

} // namespace store
