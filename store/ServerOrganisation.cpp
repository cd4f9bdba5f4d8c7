/*
 * Keeps one session's view of an organisation on the server in step with other sessions'. read
 * loads the organisation and every part's revision from one snapshot and remembers the revisions
 * in revisions_. write finds the parts a change touches with partsChanged, locks them in sorted
 * order, and compares their revisions with the remembered ones before and after writing; when
 * another session got there first it throws ServerConflict before the commit. recalculate runs
 * recalculations one at a time under a session-wide lock and retries on serialization failures.
 * changedByOthers turns NOTIFY messages into the list of parts whose revisions have moved.
 */
#include "store/ServerOrganisation.h"

#include "store/OrganisationStore.h"

#include <algorithm>

namespace {

using model::Change;

// Searches serverParts by name and throws out_of_range when no part has that name.
const ServerPart& partNamed(const std::string& name) {
    for (const ServerPart& part : serverParts())
        if (name == part.name)
            return part;
    throw std::out_of_range("no part named " + name);
}

// The user's message names the part's label, the server user who changed it and when.
std::string conflictMessage(const ServerPart& part, const std::string& by, const std::string& at) {
    return "Пока вы работали, пользователь «" + by + "» изменил те же данные (" + part.label +
           ", " + at + "). Ваши изменения не записаны: данные обновлены с сервера.";
}

// The parts whose revision tells whether a session saw the latest: results
// and the journal change with every recalculation and every line, and
// nobody edits over them.
bool isWatched(const std::string& part) {
    return part != "results" && part != "journal";
}

// Every session takes the same locks, in the same order, before it checks
// and writes the parts: two writes of one part never interleave.
void lockParts(ServerConnection& connection, std::vector<std::string> parts) {
    // Sorting gives every session the same lock order, so two sessions that lock overlapping parts
    // never each hold one lock while waiting for the other's. The xact locks are released when the
    // transaction ends.
    std::sort(parts.begin(), parts.end());
    for (const std::string& part : parts)
        connection.run("SELECT pg_advisory_xact_lock(hashtext($1))", {"zhilmer:" + part},
                       "блокировка части организации");
}

// A part some other session changed since `known` (by the revision it gives
// the part) was read: the lock taken, at most this session's own one change
// may come after it.
const PartRevision* movedPast(const std::vector<PartRevision>& now,
                              const std::map<std::string, std::int64_t>& known,
                              const std::vector<std::string>& parts, std::int64_t allowed) {
    // Unwatched parts and parts outside `parts` are skipped, and so is any part this session never
    // remembered. Example with a remembered revision of 5: with allowed 0, a revision of 6 is a
    // conflict; with allowed 1, 6 passes and 7 is a conflict. The first offender is returned in
    // `now`'s order, which partRevisions sorts by part name.
    for (const PartRevision& revision : now) {
        if (!isWatched(revision.part) ||
            std::find(parts.begin(), parts.end(), revision.part) == parts.end())
            continue;
        const auto seen = known.find(revision.part);
        if (seen != known.end() && revision.revision > seen->second + allowed)
            return &revision;
    }
    return nullptr;
}

} // namespace

ServerConflict::ServerConflict(const ServerPart& part, std::string changedBy, std::string changedAt)
    : ServerError(ServerFailure::Failed, conflictMessage(part, changedBy, changedAt)),
      part_(part.name), changedBy_(std::move(changedBy)), changedAt_(std::move(changedAt)) {}

namespace {

// The parts a building added with its works writes: none but its own when it
// comes without works, the cost lines' when a work has any.
void addNewBuilding(std::vector<std::string>& parts, const model::Organisation& edited) {
    // Only the first new building (id 0) that has works is looked at. A new building without works
    // adds nothing here, because the caller has already added "buildings". Example: a new building
    // with two works, one of which has cost lines, adds works, wages and prices.
    for (const model::Building& b : edited.buildings)
        if (b.id == 0 && !b.works.empty()) {
            parts.push_back("works");
            const bool lines =
                std::any_of(b.works.begin(), b.works.end(),
                            [](const model::Work& w) { return !(w.costs == model::CostLines{}); });
            if (lines)
                parts.insert(parts.end(), {"wages", "prices"});
            return;
        }
}

} // namespace

// The list decides both what write locks and what movedPast checks, so a part left out here is
// neither locked nor checked for conflicts.
std::vector<std::string> partsChanged(const Change& change, const model::Organisation& edited) {
    std::vector<std::string> parts;
    const auto add = [&](std::initializer_list<const char*> names) {
        parts.insert(parts.end(), names.begin(), names.end());
    };
    switch (change.part) {
    case Change::Particulars:
        add({"organisation", "taxes"});
        break;
    case Change::Parameters:
        add({"parameters"});
        break;
    case Change::Building:
        add({"buildings"});
        // Building id 0 is a building not yet stored, the same test addNewBuilding uses.
        if (change.building == 0)
            addNewBuilding(parts, edited);
        break;
    case Change::BuildingRemoved:
        add({"buildings", "works", "wages", "prices", "results"});
        break;
    case Change::Work:
        add({"works"});
        if (!change.linesUnchanged)
            add({"wages", "prices"});
        break;
    case Change::WorkRemoved:
    case Change::Works:
        add({"works", "wages", "prices", "results"});
        break;
    case Change::Management:
        add({"wages", "prices"});
        break;
    case Change::Funds:
        add({"funds"});
        break;
    case Change::PayScale:
        add({"parameters", "wages"});
        break;
    case Change::Buildings:
        add({"buildings"});
        break;
    }
    return parts;
}

// An area value outside these cases yields no parts.
std::vector<std::string> partsOf(model::Area area) {
    switch (area) {
    case model::Area::Particulars:
        return {"organisation", "taxes"};
    case model::Area::Parameters:
        return {"parameters"};
    case model::Area::Buildings:
        return {"buildings"};
    case model::Area::Works:
        return {"works"};
    case model::Area::CostLines:
        return {"wages", "prices"};
    case model::Area::Funds:
        return {"funds"};
    case model::Area::PayScale:
        return {"parameters", "wages"};
    }
    return {};
}

// connection_ is declared before link_, so link_ is built on a live connection. checkOrganisation
// throws for an empty or foreign database, and LISTEN lets takeNotifications see the changes other
// sessions announce.
ServerOrganisation::ServerOrganisation(std::unique_ptr<ServerConnection> connection)
    : connection_(std::move(connection)), link_(*connection_) {
    newerFormat_ = checkOrganisation(*connection_);
    role_ = connectedRole(*connection_);
    connection_->run(std::string("LISTEN ") + kChangeChannel, {}, "подписка на изменения");
}

bool ServerOrganisation::mayChange(const std::vector<std::string>& parts) const {
    if (!role_)
        return true; // the schema's owner, say: the server decides
    // The :: is needed because the member mayChange hides the free function from ServerRoles.h.
    return std::all_of(parts.begin(), parts.end(),
                       [&](const std::string& part) { return ::mayChange(*role_, part); });
}

// Overwrites or adds entries and never removes any.
void ServerOrganisation::remember(const std::vector<PartRevision>& revisions) {
    for (const PartRevision& revision : revisions)
        revisions_[revision.part] = revision.revision;
}

model::Organisation ServerOrganisation::read() {
    // The revisions are read in the same read transaction as the organisation, so they describe
    // exactly that snapshot. They are remembered only after the commit, so a failed read keeps the
    // old ones.
    store::LinkTransaction snapshot(link_, store::Link::Access::Read);
    const std::vector<PartRevision> revisions = partRevisions(*connection_);
    model::Organisation organisation = store::readOrganisation(link_);
    snapshot.commit();
    remember(revisions);
    return organisation;
}

void ServerOrganisation::write(model::Organisation& edited, const Change& change,
                               const JournalEntry& journal) {
    const std::vector<std::string> parts = partsChanged(change, edited);
    store::LinkTransaction transaction(link_, store::Link::Access::Write);
    // The locks come before the revisions are read, so no session that follows the same protocol
    // can move these parts between this check and the commit.
    lockParts(*connection_, parts);
    const std::vector<PartRevision> before = partRevisions(*connection_);
    if (const PartRevision* moved = movedPast(before, revisions_, parts, 0))
        throw ServerConflict(partNamed(moved->part), moved->changedBy, moved->changedAt);
    // The part triggers raise the revisions of the written parts during this call, which is why
    // the second check allows one step.
    store::writeChange(link_, edited, change, journal);
    // Someone who writes without the lock (with psql, say) is caught here:
    // the part moved by more than this one write.
    const std::vector<PartRevision> after = partRevisions(*connection_);
    if (const PartRevision* moved = movedPast(after, revisions_, parts, 1))
        throw ServerConflict(partNamed(moved->part), moved->changedBy, moved->changedAt);
    transaction.commit();
    // Only the parts written are known to be as this session left them.
    for (const PartRevision& revision : after)
        if (std::find(parts.begin(), parts.end(), revision.part) != parts.end())
            revisions_[revision.part] = revision.revision;
}

namespace {

// A session-wide lock, so that it is held before the transaction's snapshot
// is taken: each recalculation then reads what the one before it wrote.
class RecalculationLock {
public:
    explicit RecalculationLock(ServerConnection& connection) : connection_(connection) {
        connection_.run("SELECT pg_advisory_lock(hashtext('zhilmer:results'))", {},
                        "ожидание другого пересчёта");
    }
    ~RecalculationLock() {
        try {
            connection_.run("SELECT pg_advisory_unlock(hashtext('zhilmer:results'))", {},
                            "конец пересчёта");
        } catch (const ServerError&) {
            // A lost connection releases its locks by itself.
        }
    }
    RecalculationLock(const RecalculationLock&) = delete;
    RecalculationLock& operator=(const RecalculationLock&) = delete;

private:
    ServerConnection& connection_;
};

bool isSerializationFailure(const ServerError& error) {
    return error.sqlState() == "40001";
}

} // namespace

model::Organisation ServerOrganisation::recalculate(
    const std::function<model::CalculatedResults(const model::Organisation&)>& calculate,
    const JournalEntry& journal, const std::function<void(int done, int total)>& progress) {
    constexpr int attempts = 3;
    // Example: serialization failures on attempts 1 and 2 and success on 3 return normally; a
    // failure on attempt 3 is rethrown. Any other ServerError is rethrown at once.
    for (int attempt = 1;; ++attempt) {
        try {
            // The lock is declared before the transaction, so it is destroyed after it and
            // released only once the commit or rollback is done.
            RecalculationLock lock(*connection_);
            store::LinkTransaction transaction(link_, store::Link::Access::Write);
            // SET TRANSACTION has to come before any query in the transaction, so it runs before
            // readOrganisation.
            connection_->run("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ", {},
                             "начало пересчёта");
            model::Organisation organisation = store::readOrganisation(link_);
            // calculate runs inside the transaction while the lock is held, so the results are
            // written against the same snapshot that was read.
            store::writeResults(link_, organisation, calculate(organisation), journal, progress);
            // Read before the commit, in the same transaction, so the remembered revisions include
            // the results' own increments.
            const std::vector<PartRevision> after = partRevisions(*connection_);
            transaction.commit();
            remember(after);
            return organisation;
        } catch (const ServerError& error) {
            if (!isSerializationFailure(error) || attempt == attempts)
                throw;
        }
    }
}

std::vector<JournalEntry> ServerOrganisation::journal() {
    // Runs outside any transaction. The author column comes from the ALTER TABLE in createTables.
    const ServerResult rows =
        connection_->run("SELECT dt, txt, author FROM log ORDER BY id DESC", {}, "чтение журнала");
    std::vector<JournalEntry> entries;
    for (int row = 0; row < rows.rows(); ++row)
        entries.push_back({rows.text(row, 0), rows.text(row, 1), rows.text(row, 2)});
    return entries;
}

void ServerOrganisation::addJournalEntry(const JournalEntry& entry) {
    // author is left out, so the server fills it with the column default, session_user.
    connection_->run("INSERT INTO log (dt, txt) VALUES ($1, $2)", {entry.when, entry.text},
                     "запись журнала");
}

std::vector<const ServerPart*> ServerOrganisation::changedByOthers() {
    // Without any pending notification the revision table is not queried at all.
    if (connection_->takeNotifications().empty())
        return {};
    std::vector<const ServerPart*> changed;
    // Revisions of parts this session wrote match revisions_ after write, so its own notifications
    // report nothing. revisions_ is not updated here, so the same parts are reported again at the
    // next notification until a read.
    for (const PartRevision& revision : partRevisions(*connection_)) {
        const auto seen = revisions_.find(revision.part);
        if (isWatched(revision.part) && seen != revisions_.end() &&
            revision.revision != seen->second)
            changed.push_back(&partNamed(revision.part));
    }
    return changed;
}
