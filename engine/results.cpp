/*
 * Keeps one memo of a document's figures as a child QObject, found again by findChild, and
 * recalculates only when the document's revision differs from the one recorded.
 */
#include "engine/results.h"

namespace engine {

SharedResults::SharedResults(model::Document& document) : QObject(&document), document_(document) {}

SharedResults& SharedResults::of(const model::Document& document) {
    if (auto* shared = document.findChild<SharedResults*>(QString(), Qt::FindDirectChildrenOnly))
        return *shared;
    return *new SharedResults(const_cast<model::Document&>(document));
}

const OrganisationResult& SharedResults::current() {
    // revision_ starts empty, so the first call always calculates.
    if (revision_ != document_.revision()) {
        result_ = calculate(document_.organisation());
        revision_ = document_.revision();
        ++calculations_;
    }
    return result_;
}

const OrganisationResult& results(const model::Document& document) {
    return SharedResults::of(document).current();
}

} // namespace engine
