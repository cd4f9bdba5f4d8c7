#include "store/OrganisationStore.h"

#include "model/number.h"
#include "store/FileLink.h"
#include "store/StoreError.h"
#include "store/Tables.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace store {

namespace {

using model::Change;
using model::CostLines;
using model::Organisation;

// --- statements made from a table's description ---------------------------------

std::string columnList(const std::vector<const char*>& columns, const char* separator,
                       const char* suffix) {
    std::string list;
    for (const char* column : columns) {
        if (!list.empty())
            list += separator;
        list += column;
        list += suffix;
    }
    return list;
}

std::string insertSql(const char* table, const std::vector<const char*>& columns) {
    std::string marks;
    for (std::size_t i = 0; i < columns.size(); ++i)
        marks += i ? ", ?" : "?";
    return std::string("INSERT INTO ") + table + " (" + columnList(columns, ", ", "") +
           ") VALUES (" + marks + ")";
}

std::string updateSql(const char* table, const std::vector<const char*>& columns,
                      const std::string& condition) {
    return std::string("UPDATE ") + table + " SET " + columnList(columns, ", ", " = ?") + condition;
}

// Whether a write of a record sets the column: the key when the record gives
// one, the owner, and every member written.
template <class R> bool written(const Field<R>& field) {
    return field.role == Role::Owner || (field.role != Role::Unused && field.write);
}

template <class R> std::vector<const char*> writtenColumns(const TableOf<R>& table) {
    std::vector<const char*> columns;
    for (const Field<R>& field : table.fields)
        if (written(field))
            columns.push_back(field.column.name);
    return columns;
}

// The values of a record's row, in the order of writtenColumns; `owner` is
// the owner column's value, where the table has one.
template <class R> Values rowValues(const TableOf<R>& table, const R& record, std::int64_t owner) {
    Values values;
    for (const Field<R>& field : table.fields)
        if (field.role == Role::Owner)
            values.push_back(integerValue(owner));
        else if (written(field))
            values.push_back(field.write(record));
    return values;
}

// A statement made from a table's description, once per thread: the
// descriptions live as long as the program, and a write of thousands of rows
// asks for the same few texts again and again.
template <class R, class Make> const std::string& madeOnce(const TableOf<R>& table, Make make) {
    thread_local std::unordered_map<const TableOf<R>*, std::string> made;
    auto found = made.find(&table);
    if (found == made.end())
        found = made.emplace(&table, make(table)).first;
    return found->second;
}

template <class R> const std::string& insertSql(const TableOf<R>& table) {
    return madeOnce(table,
                    [](const TableOf<R>& t) { return insertSql(t.name, writtenColumns(t)); });
}

// Sets every written column but the key, in the row of the record's key.
template <class R> const std::string& updateByKeySql(const TableOf<R>& table) {
    return madeOnce(table, [](const TableOf<R>& t) {
        std::vector<const char*> columns = writtenColumns(t);
        const char* key = t.column(Role::Key);
        std::erase_if(columns, [&](const char* c) { return c == key; });
        return updateSql(t.name, columns, std::string(" WHERE ") + key + " = ?");
    });
}

// The values of updateByKeySql: the key goes last.
template <class R>
Values updateValues(const TableOf<R>& table, const R& record, std::int64_t owner) {
    Values values;
    Value key;
    for (const Field<R>& field : table.fields)
        if (field.role == Role::Key)
            key = field.write(record);
        else if (field.role == Role::Owner)
            values.push_back(integerValue(owner));
        else if (written(field))
            values.push_back(field.write(record));
    values.push_back(std::move(key));
    return values;
}

// The statements of one write and the ids it gives.
class Writer {
public:
    explicit Writer(Link& link) : link_(link) {}

    void run(const std::string& sql, const Values& values) { changes_ = link_.run(sql, values); }
    std::int64_t scalar(const std::string& sql) { return link_.scalar(sql); }
    // The rows the last statement changed.
    std::int64_t changes() const { return changes_; }

    std::int64_t newBuildingId();
    std::int64_t newWorkId();
    // Whether newWorkId gave `id` in this transaction: such a work names no
    // cost line until its own are written, once, right after.
    bool isNewWork(std::int64_t id) const { return firstNewWork_ != 0 && id >= firstNewWork_; }
    // The next id of a line of `table`, above every one it holds.
    std::int64_t newLineId(const char* table, const char* key);

private:
    // The greatest of the first values the statements give.
    std::int64_t greatest(const std::vector<std::string>& statements);

    Link& link_;
    std::int64_t changes_ = 0;
    std::int64_t nextBuilding_ = 0;
    std::int64_t nextWork_ = 0;
    std::int64_t firstNewWork_ = 0;
    std::unordered_map<const char*, std::int64_t> nextLine_;
};

// The tables whose rows belong to a work by its id: its cost lines as
// entered and as calculated, and its totals.
std::vector<const char*> workTables() {
    return {wagesTable().name,           materialsTable().name,    fuelTable().name,
            assetsTable().name,          repairTable().name,       toolsTable().name,
            protectionTable().name,      otherTable().name,        wageResultsTable().name,
            materialResultsTable().name, fuelResultsTable().name,  assetResultsTable().name,
            repairResultsTable().name,   toolResultsTable().name,  protectionResultsTable().name,
            otherResultsTable().name,    nonOperatingTable().name, deductedTable().name,
            taxSumsTable().name,         workTotalsTable().name};
}

std::int64_t Writer::greatest(const std::vector<std::string>& statements) {
    std::int64_t most = 0;
    for (const std::string& sql : statements)
        most = std::max(most, scalar(sql));
    return most;
}

// The greatest id `column` of `table` names, whatever its type there.
std::string greatestId(const char* table, const char* column) {
    return std::string("SELECT coalesce(max(CAST(") + column + " AS INTEGER)), 0) FROM " + table;
}

// Above every building the database names anywhere, so that no new building
// inherits the works or totals of one deleted before.
std::int64_t Writer::newBuildingId() {
    if (nextBuilding_ == 0)
        nextBuilding_ =
            greatest({greatestId("TABL_HARAKTER_DOM", "ID"), greatestId("tabl_temp_house", "hid"),
                      greatestId("TABL_RABOT", "id_house"),
                      greatestId("TABL_REMONT_DEL", "id_house")}) +
            1;
    return nextBuilding_++;
}

// Above every work of both work tables and every work a cost line or result
// names, so that no new work inherits foreign lines or results.
std::int64_t Writer::newWorkId() {
    if (nextWork_ == 0) {
        std::vector<std::string> statements{greatestId("TABL_RABOT", "id"),
                                            greatestId("TABL_REMONT_DEL", "id")};
        for (const char* table : workTables())
            statements.push_back(greatestId(table, "jid"));
        nextWork_ = greatest(statements) + 1;
        firstNewWork_ = nextWork_;
    }
    return nextWork_++;
}

std::int64_t Writer::newLineId(const char* table, const char* key) {
    auto next = nextLine_.find(table);
    if (next == nextLine_.end())
        next = nextLine_.emplace(table, scalar(greatestId(table, key)) + 1).first;
    return next->second++;
}

// A table of one row and no key: updated without a condition once it proves
// to hold exactly one row, filled when it holds none.
template <class R> void writeOneRow(Writer& w, const TableOf<R>& table, const R& record) {
    const std::int64_t rows = w.scalar(std::string("SELECT count(*) FROM ") + table.name);
    if (rows > 1)
        throw StoreError(StoreFailure::NotDatabase, std::string("в таблице «") + table.name +
                                                        "» должна быть одна строка, а их " +
                                                        std::to_string(rows));
    const std::vector<const char*> columns = writtenColumns(table);
    w.run(rows == 1 ? updateSql(table.name, columns, "") : insertSql(table.name, columns),
          rowValues(table, record, 0));
}

// Updates the row of the record's key, or adds one when the file has none.
template <class R>
void writeByKey(Writer& w, const TableOf<R>& table, const R& record, std::int64_t owner = 0,
                bool fresh = false) {
    // A record given its id in this write has no row yet.
    if (!fresh)
        w.run(updateByKeySql(table), updateValues(table, record, owner));
    if (fresh || w.changes() == 0)
        w.run(insertSql(table), rowValues(table, record, owner));
}

// --- the parts -------------------------------------------------------------------

// Sets the `const` row `name` to `value`, adding the row when the file has none.
void writeConstant(Writer& w, const ConstantRow& row, double value) {
    numberValue(value, row.label);
    const Value val = asciiValue(numberText(value));
    const Value name = asciiValue(row.name);
    w.run("UPDATE const SET val = ? WHERE name = ?", {val, name});
    if (w.changes() == 0)
        w.run("INSERT INTO const (val, name) VALUES (?, ?)", {val, name});
}

void writeConstants(Writer& w, Organisation& o, std::initializer_list<const char*> names) {
    for (const ConstantRow& row : constantRows())
        if (std::find_if(names.begin(), names.end(),
                         [&](const char* n) { return std::string(n) == row.name; }) != names.end())
            writeConstant(w, row, row.member(o));
}

void writeParticulars(Writer& w, const Organisation& o) {
    writeOneRow(w, particularsTable(), o.particulars);
    writeOneRow(w, taxesTable(), o.taxes);
}

void writeParameters(Writer& w, Organisation& o) {
    writeOneRow(w, parametersTable(), o.parameters);
    writeConstants(w, o, {"defl_mat", "defl_gsm", "defl_inv", "defl_trud", "defl_canc", "mrot"});
}

// The base rate is a `const` row; each grade a row of tarif_setka named by
// its number. A grade the file lacks gets a row with the next id.
void writePayScale(Writer& w, Organisation& o) {
    writeConstants(w, o, {"koef1"});
    const std::vector<double>& grades = o.payScale.gradeCoefficients;
    for (size_t i = 0; i < grades.size(); ++i) {
        const Value grade = asciiValue(std::to_string(i + 1));
        const Value coefficient = numberValue(grades[i], "Коэффициент разряда");
        w.run("UPDATE tarif_setka SET koef = ? WHERE name = ?", {coefficient, grade});
        if (w.changes() == 0)
            w.run("INSERT INTO tarif_setka (id, name, koef) "
                  "VALUES ((SELECT coalesce(max(id), 0) + 1 FROM tarif_setka), ?, ?)",
                  {grade, coefficient});
    }
}

// Replaces the lines of `table` that belong to `owner` (every line, for a
// table without an owner column) with `lines`; a line with id 0 gets the
// next free id.
template <class Line>
void replaceLines(Writer& w, const TableOf<Line>& table, std::int64_t owner,
                  std::vector<Line>& lines) {
    const std::string sql = insertSql(table);
    const char* ownerColumn = table.column(Role::Owner);
    if (!ownerColumn)
        w.run(std::string("DELETE FROM ") + table.name, {});
    // A new work has no lines to delete, and as the owner column has no index
    // the search would read the whole table for every work a change adds.
    else if (!w.isNewWork(owner))
        w.run(std::string("DELETE FROM ") + table.name + " WHERE " + ownerColumn + " = ?",
              {integerValue(owner)});
    for (Line& line : lines) {
        if (line.id == 0)
            line.id = int(w.newLineId(table.name, table.column(Role::Key)));
        w.run(sql, rowValues(table, line, owner));
    }
}

template <class Line> void forget(std::vector<Line>& lines) {
    for (Line& line : lines)
        line.id = 0;
}

// Lines that come with a new work are new themselves, even when copied with
// their ids from another work; the provisions keep pointing at their
// positions.
void makeNew(CostLines& c, std::map<int, std::size_t>& positions) {
    for (std::size_t i = 0; i < c.wages.size(); ++i)
        positions.emplace(c.wages[i].id, i);
    forget(c.wages);
    forget(c.materials);
    forget(c.fuel);
    forget(c.assets);
    forget(c.repair);
    forget(c.tools);
    forget(c.protection);
    forget(c.other);
}

// Writes each of `lines` over the row of its id.
template <class Line>
void updateLines(Writer& w, const TableOf<Line>& table, std::int64_t owner,
                 const std::vector<Line>& lines) {
    const std::string sql = updateByKeySql(table);
    for (const Line& line : lines)
        w.run(sql, updateValues(table, line, owner));
}

void repointProvisions(CostLines& c, const std::map<int, std::size_t>& positions) {
    for (auto* lines : {&c.tools, &c.protection})
        for (model::ProvisionLine& line : *lines) {
            const auto position = positions.find(line.positionId);
            if (position != positions.end())
                line.positionId = c.wages[position->second].id;
        }
}

void writeLines(Writer& w, std::int64_t jid, CostLines& c, bool fresh = false) {
    std::map<int, std::size_t> positions;
    if (fresh)
        makeNew(c, positions);
    replaceLines(w, wagesTable(), jid, c.wages);
    repointProvisions(c, positions);
    replaceLines(w, materialsTable(), jid, c.materials);
    replaceLines(w, fuelTable(), jid, c.fuel);
    replaceLines(w, assetsTable(), jid, c.assets);
    replaceLines(w, repairTable(), jid, c.repair);
    replaceLines(w, toolsTable(), jid, c.tools);
    replaceLines(w, protectionTable(), jid, c.protection);
    replaceLines(w, otherTable(), jid, c.other);
}

// A work of periodic servicing lives in one table, of any other kind in the
// other: a work whose kind changed moves.
void writeWork(Writer& w, std::int64_t building, model::Work& work, bool withLines = true) {
    const bool isNew = work.id == 0;
    if (isNew)
        work.id = int(w.newWorkId());
    const bool periodic = work.kind == model::WorkKind::Periodic;
    const TableOf<model::Work>& table = periodic ? periodicWorksTable() : repairWorksTable();
    const TableOf<model::Work>& other = periodic ? repairWorksTable() : periodicWorksTable();
    if (!isNew)
        w.run(std::string("DELETE FROM ") + other.name + " WHERE id = ?", {integerValue(work.id)});
    writeByKey(w, table, work, building, isNew);
    if (isNew || withLines)
        writeLines(w, work.id, work.costs, isNew);
}

void writeBuilding(Writer& w, model::Building& b) {
    const bool isNew = b.id == 0;
    if (isNew)
        b.id = int(w.newBuildingId());
    writeByKey(w, buildingsTable(), b, 0, isNew);
    // A new building (a copy of another, say) comes with its works.
    if (isNew)
        for (model::Work& work : b.works) {
            work.id = 0;
            writeWork(w, b.id, work);
        }
}

void deleteWork(Writer& w, std::int64_t id) {
    for (const char* table : workTables())
        w.run(std::string("DELETE FROM ") + table + " WHERE jid = ?", {integerValue(id)});
    w.run("DELETE FROM TABL_RABOT WHERE id = ?", {integerValue(id)});
    w.run("DELETE FROM TABL_REMONT_DEL WHERE id = ?", {integerValue(id)});
}

void deleteBuilding(Writer& w, std::int64_t id) {
    for (const char* table : workTables())
        w.run(std::string("DELETE FROM ") + table +
                  " WHERE jid IN (SELECT id FROM TABL_RABOT WHERE id_house = ?1 UNION "
                  "SELECT id FROM TABL_REMONT_DEL WHERE id_house = ?1)",
              {integerValue(id)});
    w.run("DELETE FROM TABL_RABOT WHERE id_house = ?", {integerValue(id)});
    w.run("DELETE FROM TABL_REMONT_DEL WHERE id_house = ?", {integerValue(id)});
    w.run("DELETE FROM tabl_temp_house WHERE hid = ?", {integerValue(id)});
    w.run("DELETE FROM TABL_HARAKTER_DOM WHERE ID = ?", {integerValue(id)});
}

void writeManagement(Writer& w, model::ManagementLine& m) {
    writeLines(w, 0, m.costs);
    // Every kind's lines in one table, the kind as their owner.
    const TableOf<model::ExpenseLine>& expenses = managementExpensesTable();
    w.run(std::string("DELETE FROM ") + expenses.name, {});
    const std::string insert = insertSql(expenses);
    for (int kind = 0; kind < model::managementExpenseKinds; ++kind)
        for (model::ExpenseLine& line : m.expenses[size_t(kind)]) {
            if (line.id == 0)
                line.id = int(w.newLineId(expenses.name, expenses.column(Role::Key)));
            w.run(insert, rowValues(expenses, line, kind));
        }
    replaceLines(w, stationeryTable(), 0, m.stationery);
}

void writeFunds(Writer& w, Organisation& o) {
    replaceLines(w, organisationFundsTable(), 0, o.organisationFunds);
    replaceLines(w, socialFundsTable(), 0, o.socialFunds);
}

model::Building* findBuilding(Organisation& o, int id) {
    for (model::Building& b : o.buildings)
        if (b.id == id)
            return &b;
    return nullptr;
}

[[noreturn]] void missing(const std::string& what) {
    throw StoreError(StoreFailure::NotDatabase, what + " не найден в изменённых данных");
}

void journalRow(Writer& w, const JournalEntry& journal) {
    const TableOf<JournalRow>& table = journalTable();
    const JournalRow row{QString::fromStdString(journal.when),
                         QString::fromStdString(journal.text)};
    w.run(insertSql(table), rowValues(table, row, 0));
}

} // namespace

void writeChange(Link& link, Organisation& edited, const Change& change,
                 const JournalEntry& journal) {
    LinkTransaction transaction(link, Link::Access::Write);
    Writer w(link);
    switch (change.part) {
    case Change::Particulars:
        writeParticulars(w, edited);
        break;
    case Change::Parameters:
        writeParameters(w, edited);
        break;
    case Change::Building: {
        model::Building* b = findBuilding(edited, change.building);
        if (!b)
            missing("дом");
        writeBuilding(w, *b);
        break;
    }
    case Change::BuildingRemoved:
        deleteBuilding(w, change.building);
        break;
    case Change::Work: {
        model::Building* b = findBuilding(edited, change.building);
        if (!b)
            missing("дом");
        auto work = std::find_if(b->works.begin(), b->works.end(),
                                 [&](const model::Work& x) { return x.id == change.work; });
        if (work == b->works.end())
            missing("вид работ");
        writeWork(w, b->id, *work, !change.linesUnchanged);
        break;
    }
    case Change::WorkRemoved:
        deleteWork(w, change.work);
        break;
    case Change::Management:
        writeManagement(w, edited.management);
        break;
    case Change::Funds:
        writeFunds(w, edited);
        break;
    case Change::PayScale:
        writePayScale(w, edited);
        break;
    case Change::Buildings:
        for (model::Building& b : edited.buildings)
            writeBuilding(w, b);
        break;
    case Change::Works:
        // The new works first, so that none takes the id of a work it replaces.
        for (model::Building& b : edited.buildings)
            for (model::Work& work : b.works)
                if (work.id == 0)
                    writeWork(w, b.id, work);
        for (int id : change.removed)
            deleteWork(w, id);
        break;
    }
    journalRow(w, journal);
    transaction.commit();
}

void writeLinePrices(Link& link, const model::Organisation& organisation,
                     const JournalEntry& journal) {
    LinkTransaction transaction(link, Link::Access::Write);
    Writer w(link);
    const auto write = [&](std::int64_t jid, const CostLines& c) {
        updateLines(w, wagesTable(), jid, c.wages);
        updateLines(w, materialsTable(), jid, c.materials);
        updateLines(w, fuelTable(), jid, c.fuel);
        updateLines(w, toolsTable(), jid, c.tools);
        updateLines(w, protectionTable(), jid, c.protection);
    };
    for (const model::Building& building : organisation.buildings)
        for (const model::Work& work : building.works)
            write(work.id, work.costs);
    write(0, organisation.management.costs);
    journalRow(w, journal);
    transaction.commit();
}

void writeOrganisation(Link& link, Organisation& organisation, const JournalEntry& journal) {
    LinkTransaction transaction(link, Link::Access::Write);
    Writer w(link);
    writeParticulars(w, organisation);
    writeParameters(w, organisation);
    for (model::Building& b : organisation.buildings) {
        b.id = 0;
        writeBuilding(w, b);
    }
    writeManagement(w, organisation.management);
    writeFunds(w, organisation);
    journalRow(w, journal);
    transaction.commit();
}

// --- reading -----------------------------------------------------------------------

namespace {

// Reads every row of `table`, in the order of its key, and hands each record
// with the number of its owner (0 for a table without one) to `take`. Each
// column is found by its name.
template <class R, class Take> void readRows(Link& link, const TableOf<R>& table, Take take) {
    std::vector<const char*> columns;
    for (const Field<R>& field : table.fields)
        if (field.read || field.role == Role::Owner)
            columns.push_back(field.column.name);
    std::string sql = "SELECT " + columnList(columns, ", ", "") + " FROM " + table.name;
    if (const char* key = table.column(Role::Key))
        sql += std::string(" ORDER BY ") + key;
    const std::unique_ptr<Rows> rows = link.select(sql);
    const Rows& row = *rows;

    std::vector<std::pair<const Field<R>*, int>> readers;
    for (const Field<R>& field : table.fields)
        if (field.read)
            readers.emplace_back(&field, row.column(field.column.name));
    const char* owner = table.column(Role::Owner);
    const int ownerIndex = owner ? row.column(owner) : -1;
    while (rows->next()) {
        R record;
        for (const auto& [field, index] : readers)
            field->read(row, index, record);
        if (table.settle)
            table.settle(record);
        take(ownerIndex >= 0 ? row.integer(ownerIndex) : 0, std::move(record));
    }
}

// The one row of a one-row table, when the file has it.
template <class R> void readOneRow(Link& link, const TableOf<R>& table, R& into) {
    bool read = false;
    readRows(link, table, [&](std::int64_t, R&& record) {
        if (!read)
            into = std::move(record);
        read = true;
    });
}

void readParameters(Link& link, Organisation& o) {
    readOneRow(link, parametersTable(), o.parameters);
    const std::unique_ptr<Rows> constants = link.select("SELECT name, val FROM const");
    while (constants->next()) {
        const QString name = constants->text(0);
        const std::optional<double> read = model::readNumber(constants->text(1));
        for (const ConstantRow& row : constantRows())
            if (name == QLatin1String(row.name))
                row.member(o) = read.value_or(row.unread);
    }
    // Grades are named by their number; the row named "0" is no grade.
    const std::unique_ptr<Rows> grades = link.select("SELECT name, koef FROM tarif_setka");
    std::map<int, double> coefficients;
    while (grades->next()) {
        const int grade = grades->text(0).trimmed().toInt();
        if (grade >= 1)
            coefficients[grade] = grades->real(1);
    }
    if (!coefficients.empty()) {
        o.payScale.gradeCoefficients.assign(size_t(coefficients.rbegin()->first), 0);
        for (const auto& [grade, coefficient] : coefficients)
            o.payScale.gradeCoefficients[size_t(grade - 1)] = coefficient;
    }
}

void readBuildings(Link& link, Organisation& o) {
    readRows(link, buildingsTable(),
             [&](std::int64_t, model::Building&& b) { o.buildings.push_back(std::move(b)); });
}

void readWorks(Link& link, Organisation& o) {
    std::unordered_map<std::int64_t, model::Building*> buildings;
    for (model::Building& b : o.buildings)
        buildings.emplace(b.id, &b);
    const auto place = [&](std::int64_t building, model::Work&& w) {
        const auto b = buildings.find(building);
        if (b != buildings.end())
            b->second->works.push_back(std::move(w));
    };
    readRows(link, periodicWorksTable(), place);
    readRows(link, repairWorksTable(), [&](std::int64_t building, model::Work&& w) {
        if (w.kind != model::WorkKind::Periodic)
            place(building, std::move(w));
    });
    for (model::Building& b : o.buildings)
        std::stable_sort(b.works.begin(), b.works.end(),
                         [](const model::Work& x, const model::Work& y) { return x.id < y.id; });
}

// Reads the lines of `table` into the lines of `kind` of the work each names,
// in the order of their ids.
template <class Line>
void readLines(Link& link, const TableOf<Line>& table,
               const std::unordered_map<std::int64_t, CostLines*>& owners,
               std::vector<Line> CostLines::*kind) {
    readRows(link, table, [&](std::int64_t jid, Line&& line) {
        const auto owner = owners.find(jid);
        if (owner != owners.end())
            (owner->second->*kind).push_back(std::move(line));
    });
}

void readCostLines(Link& link, Organisation& o) {
    std::unordered_map<std::int64_t, CostLines*> owners;
    owners.emplace(0, &o.management.costs);
    for (model::Building& b : o.buildings)
        for (model::Work& w : b.works)
            owners.emplace(w.id, &w.costs);
    readLines(link, wagesTable(), owners, &CostLines::wages);
    readLines(link, materialsTable(), owners, &CostLines::materials);
    readLines(link, fuelTable(), owners, &CostLines::fuel);
    readLines(link, assetsTable(), owners, &CostLines::assets);
    readLines(link, repairTable(), owners, &CostLines::repair);
    readLines(link, toolsTable(), owners, &CostLines::tools);
    readLines(link, protectionTable(), owners, &CostLines::protection);
    readLines(link, otherTable(), owners, &CostLines::other);
}

void readManagement(Link& link, Organisation& o) {
    readRows(link, managementExpensesTable(), [&](std::int64_t kind, model::ExpenseLine&& line) {
        if (kind >= 0 && kind < model::managementExpenseKinds)
            o.management.expenses[size_t(kind)].push_back(std::move(line));
    });
    readRows(link, stationeryTable(), [&](std::int64_t, model::ProvisionLine&& line) {
        o.management.stationery.push_back(std::move(line));
    });
}

void readFunds(Link& link, Organisation& o) {
    readRows(link, organisationFundsTable(), [&](std::int64_t, model::DevelopmentFund&& f) {
        o.organisationFunds.push_back(std::move(f));
    });
    readRows(link, socialFundsTable(), [&](std::int64_t, model::DevelopmentFund&& f) {
        o.socialFunds.push_back(std::move(f));
    });
}

} // namespace

Organisation readOrganisation(Link& link) {
    Organisation o;
    const TextCache cache;
    // One read transaction: every table as of the same moment.
    LinkTransaction transaction(link, Link::Access::Read);
    readOneRow(link, particularsTable(), o.particulars);
    readOneRow(link, taxesTable(), o.taxes);
    readParameters(link, o);
    readBuildings(link, o);
    readWorks(link, o);
    readCostLines(link, o);
    readManagement(link, o);
    readFunds(link, o);
    transaction.commit();
    return o;
}

Organisation readOrganisation(const Database& db) {
    FileLink link(db);
    return readOrganisation(link);
}

void writeChange(Database& db, Organisation& edited, const Change& change,
                 const JournalEntry& journal) {
    FileLink link(db);
    writeChange(link, edited, change, journal);
}

void writeLinePrices(Database& db, const Organisation& organisation, const JournalEntry& journal) {
    FileLink link(db);
    writeLinePrices(link, organisation, journal);
}

void writeOrganisation(Database& db, Organisation& organisation, const JournalEntry& journal) {
    FileLink link(db);
    writeOrganisation(link, organisation, journal);
}

void writeResults(Database& db, const Organisation& organisation,
                  const model::CalculatedResults& results, const JournalEntry& journal,
                  const std::function<void(int done, int total)>& progress) {
    FileLink link(db);
    writeResults(link, organisation, results, journal, progress);
}

// --- results -------------------------------------------------------------------------

namespace {

// Every result table's insert, made once for a whole recalculation.
struct ResultStatements {
    std::string wages = insertSql(wageResultsTable());
    std::string materials = insertSql(materialResultsTable());
    std::string fuel = insertSql(fuelResultsTable());
    std::string assets = insertSql(assetResultsTable());
    std::string repair = insertSql(repairResultsTable());
    std::string tools = insertSql(toolResultsTable());
    std::string protection = insertSql(protectionResultsTable());
    std::string other = insertSql(otherResultsTable());
    std::string nonOperating = insertSql(nonOperatingTable());
    std::string deducted = insertSql(deductedTable());
    std::string taxSums = insertSql(taxSumsTable());
    std::string workTotals = insertSql(workTotalsTable());
    std::string buildingTotals = insertSql(buildingTotalsTable());
};

// Writes each line of `lines` beside its figures (none when the results
// have fewer, as a file's lines may outnumber what was calculated).
template <class Line, class Figures>
void writeCalculated(Writer& w, const std::string& sql,
                     const TableOf<Calculated<Line, Figures>>& table, std::int64_t jid,
                     const std::vector<Line>& lines, const std::vector<Figures>& figures) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Figures none{};
        const Calculated<Line, Figures> row{lines[i], i < figures.size() ? figures[i] : none};
        w.run(sql, rowValues(table, row, jid));
    }
}

template <class Line>
void writeEntered(Writer& w, const std::string& sql, const TableOf<Line>& table, std::int64_t jid,
                  const std::vector<Line>& lines) {
    for (const Line& line : lines)
        w.run(sql, rowValues(table, line, jid));
}

void writeWorkResults(Writer& w, const ResultStatements& s, const model::Taxes& taxes,
                      const model::WorkLines& work, const CostLines* lines) {
    const std::int64_t jid = work.id;
    const model::LineResults& f = work.lines;
    w.run(s.workTotals, rowValues(workTotalsTable(), f.items, jid));
    if (jid != 0)
        w.run("UPDATE TABL_RABOT SET summa = ?, tarif = ? WHERE id = ?",
              {figureValue(f.items.total), figureValue(f.items.tariff), integerValue(jid)});

    if (lines) {
        const CostLines& c = *lines;
        writeCalculated(w, s.wages, wageResultsTable(), jid, c.wages, f.wages);
        writeCalculated(w, s.materials, materialResultsTable(), jid, c.materials, f.materials);
        writeCalculated(w, s.fuel, fuelResultsTable(), jid, c.fuel, f.fuel);
        writeCalculated(w, s.assets, assetResultsTable(), jid, c.assets, f.assets);
        writeEntered(w, s.repair, repairResultsTable(), jid, c.repair);
        writeCalculated(w, s.tools, toolResultsTable(), jid, c.tools, f.tools);
        writeCalculated(w, s.protection, protectionResultsTable(), jid, c.protection, f.protection);
        writeEntered(w, s.other, otherResultsTable(), jid, c.other);
    }

    const WorkTaxes workTaxes{taxes, f};
    w.run(s.nonOperating, rowValues(nonOperatingTable(), workTaxes, jid));
    w.run(s.deducted, rowValues(deductedTable(), workTaxes, jid));
    for (const TaxSum& tax : taxSums(taxes, f))
        w.run(s.taxSums, rowValues(taxSumsTable(), tax, jid));
}

} // namespace

void writeResults(Link& link, const Organisation& organisation,
                  const model::CalculatedResults& results, const JournalEntry& journal,
                  const std::function<void(int done, int total)>& progress) {
    std::unordered_map<std::int64_t, const CostLines*> lines;
    lines.emplace(0, &organisation.management.costs);
    for (const model::Building& b : organisation.buildings)
        for (const model::Work& w : b.works)
            lines.emplace(w.id, &w.costs);

    LinkTransaction transaction(link, Link::Access::Write);
    Writer w(link);
    const ResultStatements statements;
    for (const char* table :
         {wageResultsTable().name, materialResultsTable().name, fuelResultsTable().name,
          assetResultsTable().name, repairResultsTable().name, toolResultsTable().name,
          protectionResultsTable().name, otherResultsTable().name, nonOperatingTable().name,
          deductedTable().name, taxSumsTable().name, workTotalsTable().name,
          buildingTotalsTable().name})
        w.run(std::string("DELETE FROM ") + table, {});
    const int total = int(results.works.size());
    for (int i = 0; i < total; ++i) {
        const model::WorkLines& work = results.works[size_t(i)];
        const auto found = lines.find(work.id);
        writeWorkResults(w, statements, organisation.taxes, work,
                         found == lines.end() ? nullptr : found->second);
        if (progress && ((i + 1) % 256 == 0 || i + 1 == total))
            progress(i + 1, total);
    }
    for (const model::BuildingTotal& b : results.buildings)
        w.run(statements.buildingTotals, rowValues(buildingTotalsTable(), b.total, b.id));
    journalRow(w, journal);
    transaction.commit();
}

} // namespace store
