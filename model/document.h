#pragma once

#include "model/organisation.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

namespace model {

// Which part of the organisation an edit changed, so that only that part is
// written. Ids are those of the organisation after the edit.
struct Change {
    enum Part {
        Particulars,     // particulars and tax regime
        Parameters,      // calculation parameters and deflators
        Building,        // a building's address and characteristics (new: id 0)
        BuildingRemoved, // `building`, with its works
        Work,            // a work of `building` with its cost lines (new: id 0)
        WorkRemoved,     // `work` of `building`
        Management,      // the management line's cost lines
        Funds,           // the development funds
        PayScale,        // the base rate and the grades' coefficients
        Buildings,       // every building's address and characteristics (new: id 0), an import
        Works,           // works of many buildings at once: every new one (id 0) added with
                         // its cost lines, the works `removed` lists deleted
    };
    Part part;
    int building = 0;
    int work = 0;
    QString source{};           // Buildings: the file they came from; Works: what was applied
    std::vector<int> removed{}; // Works: ids of the works deleted
    // Work: the cost lines are as they were read, so only the work's own row
    // is written (a role that may change works but not prices can save it).
    // The document sets it, not the windows.
    bool linesUnchanged = false;
};

// What an edit changes, as far as who may make it is concerned: a user's
// role may allow some of these and not others.
enum class Area {
    Particulars, // the organisation's particulars and tax regime
    Parameters,  // calculation parameters and deflators
    Buildings,   // buildings' addresses and characteristics, adding and removing them
    Works,       // the works of the buildings: name, kind, volume, periodicity
    CostLines,   // the cost lines of works and of management: wages, prices, norms
    Funds,       // the development funds
    PayScale,    // the base rate and the grades' coefficients
};

// What the windows show and edit: the organisation of the open database, or
// the built-in sample when none is open. A window shows organisation(), edits
// a copy and hands it to commit(); it refills on changed(), which follows
// every commit, recalculation and switch to another file.
//
// The revision numbers the document's states: it rises before every
// changed(), so whatever is derived from the organisation (its calculated
// figures) can tell, whichever slot asks first, whether it is still current.
class Document : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual const Organisation& organisation() const = 0;
    // True while no database is open: the windows then show the sample and
    // keep nothing.
    virtual bool isSample() const = 0;
    // Empty when edits can be written; otherwise why they cannot, a sentence
    // in Russian for the user.
    virtual QString readOnlyReason() const = 0;
    // Empty when edits of `area` can be written; otherwise why not (the
    // database is read only, or the user's role does not allow it), a
    // sentence in Russian for the user.
    virtual QString refusal(Area area) const {
        (void)area;
        return readOnlyReason();
    }

    // Makes `edited` the organisation, writing the part `change` names in one
    // transaction. A building, work or cost line with id 0 is new: it gets an
    // id above every id in use. Returns an empty string on success; otherwise
    // the message for the user, and the organisation stays as it was.
    virtual QString commit(const Organisation& edited, const Change& change) = 0;

    // Recalculates every work and writes all results in one transaction,
    // reporting progress as (done, total). Empty on success, else the message.
    virtual QString recalculate(const std::function<void(int done, int total)>& progress) = 0;

    quint64 revision() const { return revision_; }

signals:
    // Only announceChange() emits it, so that the revision always moves first.
    void changed(QPrivateSignal);

protected:
    // Raises the revision and emits changed(): how a document tells that what
    // it shows may have changed.
    void announceChange();

private:
    quint64 revision_ = 0;
};

// The built-in sample as a document: it shows the sample inputs, and no edit
// can be written to it.
Document& sampleDocument();

} // namespace model
