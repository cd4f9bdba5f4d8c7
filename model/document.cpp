/*
 * Gives every document one way to announce a change, and supplies the built-in sample as a
 * document that shows the sample organisation and refuses every edit.
 */
#include "model/document.h"

#include "model/sample.h"

namespace model {

void Document::announceChange() {
    // The revision rises before the signal, so any slot that reads revision() already sees the new
    // state's number.
    ++revision_;
    emit changed(QPrivateSignal());
}

namespace {

// Neither commit nor recalculate calls announceChange here.
class SampleDocument : public Document {
public:
    const Organisation& organisation() const override { return sampleOrganisation(); }
    bool isSample() const override { return true; }
    QString readOnlyReason() const override {
        return QStringLiteral("База данных не открыта: показан пример, изменения не сохраняются.");
    }
    // Returns the non-empty read-only reason, so a caller takes the commit as refused.
    QString commit(const Organisation&, const Change&) override { return readOnlyReason(); }
    QString recalculate(const std::function<void(int, int)>&) override { return {}; }
};

} // namespace

Document& sampleDocument() {
    static SampleDocument sample;
    return sample;
}

} // namespace model
