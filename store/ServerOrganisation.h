#pragma once

#include "model/document.h"
#include "model/results.h"
#include "store/Database.h"
#include "store/ServerConnection.h"
#include "store/ServerLink.h"
#include "store/ServerRoles.h"
#include "store/ServerSchema.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Another session changed a part of the organisation after this one read it:
// the user is told who and when, and nothing of this session is written.
class ServerConflict : public ServerError {
public:
    ServerConflict(const ServerPart& part, std::string changedBy, std::string changedAt);
    const std::string& part() const { return part_; }
    const std::string& changedBy() const { return changedBy_; }
    const std::string& changedAt() const { return changedAt_; }

private:
    std::string part_;
    std::string changedBy_;
    std::string changedAt_;
};

// An organisation on a PostgreSQL server as one session works on it. Every
// read is one snapshot and remembers each part's revision as of it; every
// write checks, under a lock every session takes, that the parts it changes
// are still at those revisions, so that no session writes over a change it
// has not seen. Other sessions' changes are announced by NOTIFY.
class ServerOrganisation {
public:
    // Takes the connection, checks that it holds an organisation (throws
    // ServerError otherwise) and listens for other sessions' changes.
    explicit ServerOrganisation(std::unique_ptr<ServerConnection> connection);

    ServerConnection& connection() const { return *connection_; }
    // An organisation a newer version of the program made: only read.
    bool newerFormat() const { return newerFormat_; }
    std::optional<ServerRole> role() const { return role_; }
    // Whether the user's role may change every part in `parts`.
    bool mayChange(const std::vector<std::string>& parts) const;

    model::Organisation read();

    // Writes the part of `edited` that `change` names, as the files' write
    // does, with its journal line. Throws ServerConflict when another session
    // changed one of the parts since the last read or write, ServerError
    // when the server refuses or the connection breaks; nothing is written
    // then.
    void write(model::Organisation& edited, const model::Change& change,
               const JournalEntry& journal);

    // Recalculates in one transaction: reads the organisation as of one
    // moment, calculates it with `calculate`, replaces every result, while
    // no other session's recalculation runs. Returns the organisation it
    // calculated. A change another session commits meanwhile makes the
    // server refuse the write; the recalculation then starts over, a few
    // times at most.
    model::Organisation recalculate(
        const std::function<model::CalculatedResults(const model::Organisation&)>& calculate,
        const JournalEntry& journal, const std::function<void(int done, int total)>& progress = {});

    // The journal, newest first, each line with the server user who wrote it.
    std::vector<JournalEntry> journal();
    void addJournalEntry(const JournalEntry& entry);

    // After a notification: the parts another session changed since this
    // one last read or wrote them (results and journal aside).
    std::vector<const ServerPart*> changedByOthers();

private:
    void remember(const std::vector<PartRevision>& revisions);

    std::unique_ptr<ServerConnection> connection_;
    store::ServerLink link_;
    bool newerFormat_ = false;
    std::optional<ServerRole> role_;
    std::map<std::string, std::int64_t> revisions_;
};

// The parts of the organisation a change of `edited` writes.
std::vector<std::string> partsChanged(const model::Change& change,
                                      const model::Organisation& edited);
// The parts an edit of `area` writes.
std::vector<std::string> partsOf(model::Area area);
