#pragma once

#include "engine/engine.h"
#include "model/document.h"

#include <QObject>

#include <optional>

namespace engine {

// The figures of a document's current state, calculated at most once for each
// change and shared by everything that shows them: the windows and the
// reports. A child of its document, so it goes with it; one per document.
class SharedResults : public QObject {
    Q_OBJECT
public:
    // The shared figures of `document`, made on first use. They are a memo of
    // the document's state, not a part of it, hence a const document.
    static SharedResults& of(const model::Document& document);

    // The figures of the document as it is now: calculated again only when
    // its revision has moved since they were last calculated, so that a slot
    // connected to changed() before this object was made still reads fresh
    // figures. The reference stays valid as long as the document lives.
    const OrganisationResult& current();

    // How many times the figures were calculated.
    int calculations() const { return calculations_; }

private:
    explicit SharedResults(model::Document& document);

    const model::Document& document_;
    std::optional<quint64> revision_; // of the document when last calculated
    int calculations_ = 0;
    OrganisationResult result_;
};

// The figures of `document` as it is now: SharedResults::of(document).current().
const OrganisationResult& results(const model::Document& document);

} // namespace engine
