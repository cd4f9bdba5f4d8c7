#include "store/OrganisationStore.h"

#include "model/number.h"
#include "model/periodicity.h"
#include "store/Cp1251.h"
#include "store/Statement.h"
#include "store/StoreError.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <unordered_map>

namespace store {

namespace {

using model::Change;
using model::CostItem;
using model::CostLines;
using model::Organisation;

// --- values on their way into the file ----------------------------------------

// A value checked and converted, ready to be bound: texts are code page 1251
// bytes already.
struct Value {
    enum Kind { Null, Integer, Real, Bytes } kind = Null;
    std::int64_t integer = 0;
    double real = 0;
    std::string bytes;
};

using Values = std::vector<Value>;

Value null() {
    return {};
}

Value integer(std::int64_t v) {
    Value value;
    value.kind = Value::Integer;
    value.integer = v;
    return value;
}

Value number(double v, const char* field) {
    if (!std::isfinite(v))
        throw StoreError(StoreFailure::NotNumber, std::string("в поле «") + field + "» не число");
    Value value;
    value.kind = Value::Real;
    value.real = v;
    return value;
}

// A calculated figure: one that cannot be computed (an overflow) is stored as
// no value rather than as a number it is not.
Value figure(double v) {
    if (!std::isfinite(v))
        return null();
    Value value;
    value.kind = Value::Real;
    value.real = v;
    return value;
}

// The first character of `text` that code page 1251 lacks.
QString firstForeign(const QString& text) {
    for (int i = 0; i < text.size();) {
        const int size = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString one = text.mid(i, size);
        if (!fitsCp1251(one.toStdString()))
            return one;
        i += size;
    }
    return {};
}

Value text(const QString& v, const char* field) {
    Value value;
    value.kind = Value::Bytes;
    try {
        value.bytes = toCp1251(v.toStdString());
    } catch (const std::runtime_error&) {
        throw StoreError(StoreFailure::NotInCodePage,
                         std::string("в поле «") + field + "» есть знак «" +
                             firstForeign(v).toStdString() +
                             "», которого нет в кодировке Windows-1251");
    }
    return value;
}

Value ascii(std::string v) {
    Value value;
    value.kind = Value::Bytes;
    value.bytes = std::move(v);
    return value;
}

Value date(const QDate& d) {
    return ascii(d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")).toStdString() : "");
}

// A number entered as text, read by the program's one rule for numbers;
// nothing when it is empty.
std::optional<double> parsedNumber(const QString& entered, const char* field) {
    if (entered.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<double> v = model::readNumber(entered);
    if (!v)
        throw StoreError(StoreFailure::NotNumber, std::string("в поле «") + field +
                                                      "» не число: «" + entered.toStdString() +
                                                      "»");
    return v;
}

// For a text column: the entered number as text, with "." as decimal point
// and no spaces, as every reader of the file expects.
Value numberText(const QString& entered, const char* field) {
    const std::optional<double> v = parsedNumber(entered, field);
    return ascii(v ? QString::number(*v, 'g', 15).toStdString() : std::string());
}

// For a numeric column: the entered number, NULL when empty.
Value numberOrNull(const QString& entered, const char* field) {
    const std::optional<double> v = parsedNumber(entered, field);
    return v ? number(*v, field) : null();
}

// The text a number read from a numeric column is entered as.
QString enteredNumber(const Statement& row, int column) {
    return row.isNull(column) ? QString() : QString::number(row.real(column), 'g', 15);
}

// Texts read while an organisation is read, by their bytes: names, units and
// groups repeat from work to work, and one shared copy of each is converted
// once.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using TextCache = std::unordered_map<std::string, QString, TextHash, std::equal_to<>>;
thread_local TextCache* texts = nullptr;

QString qtext(const Statement& row, int column) {
    const std::string_view bytes = row.bytes(column);
    if (bytes.empty())
        return {};
    if (texts) {
        const auto known = texts->find(bytes);
        if (known != texts->end())
            return known->second;
    }
    const QString text = QString::fromStdString(fromCp1251(bytes));
    if (texts)
        texts->emplace(bytes, text);
    return text;
}

QDate qdate(const Statement& row, int column) {
    return QDate::fromString(qtext(row, column), QStringLiteral("dd.MM.yyyy"));
}

// --- statements ----------------------------------------------------------------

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
                      const char* condition) {
    return std::string("UPDATE ") + table + " SET " + columnList(columns, ", ", " = ?") + condition;
}

// The statements of one write, each prepared once, and the ids it gives.
class Writer {
public:
    explicit Writer(Database& db) : db_(db.handle()) {}

    Statement& statement(const std::string& sql) {
        std::unique_ptr<Statement>& s = statements_[sql];
        if (!s)
            s = std::make_unique<Statement>(db_, sql.c_str());
        return *s;
    }

    void run(const std::string& sql, const Values& values) {
        Statement& s = statement(sql);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const int slot = int(i) + 1;
            const Value& v = values[i];
            switch (v.kind) {
            case Value::Null:
                s.bindNull(slot);
                break;
            case Value::Integer:
                s.bind(slot, v.integer);
                break;
            case Value::Real:
                s.bind(slot, v.real);
                break;
            case Value::Bytes:
                s.bindCp1251(slot, v.bytes);
                break;
            }
        }
        s.run();
    }

    std::int64_t scalar(const std::string& sql, const Values& values = {}) {
        Statement& s = statement(sql);
        for (std::size_t i = 0; i < values.size(); ++i)
            s.bind(int(i) + 1, values[i].integer);
        const std::int64_t v = s.step() ? s.integer(0) : 0;
        s.reset();
        return v;
    }

    int changes() const { return sqlite3_changes(db_); }
    std::int64_t lastId() const { return sqlite3_last_insert_rowid(db_); }

    std::int64_t newBuildingId();
    std::int64_t newWorkId();
    // Whether newWorkId gave `id` in this transaction: such a work names no
    // cost line until its own are written, once, right after.
    bool isNewWork(std::int64_t id) const { return firstNewWork_ != 0 && id >= firstNewWork_; }

private:
    sqlite3* db_;
    std::unordered_map<std::string, std::unique_ptr<Statement>> statements_;
    std::int64_t nextBuilding_ = 0;
    std::int64_t nextWork_ = 0;
    std::int64_t firstNewWork_ = 0;
};

// The tables whose rows belong to a work by `jid`: its cost lines as entered
// and as calculated, and its totals.
constexpr const char* kWorkTables[] = {"oplata_truda", "TABL_MATERIAL", "tabl_gsm",  "tabl_amort",
                                       "tabl_to",      "tabl_inv",      "tabl_trud", "tabl_rashody",
                                       "ot_oplata",    "ot_mat",        "ot_gsm",    "ot_amort",
                                       "ot_to",        "ot_inv",        "ot_trud",   "ot_rashody",
                                       "ot_vneexpl",   "ot_prib",       "ot_nalogi", "tabl_temp"};

// Above every building the file names anywhere, so that no new building
// inherits the works or totals of one deleted before.
std::int64_t Writer::newBuildingId() {
    if (nextBuilding_ == 0)
        nextBuilding_ =
            scalar("SELECT max(coalesce(max(ID), 0), "
                   "(SELECT coalesce(max(CAST(hid AS INTEGER)), 0) FROM tabl_temp_house), "
                   "(SELECT coalesce(max(CAST(id_house AS INTEGER)), 0) FROM TABL_RABOT), "
                   "(SELECT coalesce(max(CAST(id_house AS INTEGER)), 0) FROM TABL_REMONT_DEL)) "
                   "FROM TABL_HARAKTER_DOM") +
            1;
    return nextBuilding_++;
}

// Above every work of both work tables and every work a cost line or result
// names, so that no new work inherits foreign lines or results.
std::int64_t Writer::newWorkId() {
    if (nextWork_ == 0) {
        std::string sql = "SELECT max(coalesce(max(id), 0), "
                          "(SELECT coalesce(max(id), 0) FROM TABL_REMONT_DEL)";
        for (const char* table : kWorkTables)
            sql +=
                std::string(", (SELECT coalesce(max(CAST(jid AS INTEGER)), 0) FROM ") + table + ")";
        nextWork_ = scalar(sql + ") FROM TABL_RABOT") + 1;
        firstNewWork_ = nextWork_;
    }
    return nextWork_++;
}

// A table of one row and no key: updated without a condition once it proves
// to hold exactly one row, filled when it holds none.
void writeOneRow(Writer& w, const char* table, const std::vector<const char*>& columns,
                 const Values& values) {
    const std::int64_t rows = w.scalar(std::string("SELECT count(*) FROM ") + table);
    if (rows > 1)
        throw StoreError(StoreFailure::NotDatabase, std::string("в таблице «") + table +
                                                        "» должна быть одна строка, а их " +
                                                        std::to_string(rows));
    w.run(rows == 1 ? updateSql(table, columns, "") : insertSql(table, columns), values);
}

// --- the parts -------------------------------------------------------------------

void writeParticulars(Writer& w, const Organisation& o) {
    const model::Particulars& p = o.particulars;
    writeOneRow(w, "sved_ob_org",
                {"name",        "full_name",  "ur_address", "post_address", "fact_address",
                 "phones",      "email",      "http",       "fio_ruk",      "rejim_rab",
                 "priem_hours", "disp_hours", "pom_sq",     "INN",          "OGRN",
                 "KPP",         "OGRN_date",  "reg_organ",  "CPO_name",     "CPO_address",
                 "CPO_http"},
                {text(p.name, "Наименование"),
                 text(p.fullName, "Полное наименование"),
                 text(p.legalAddress, "Юридический адрес организации"),
                 text(p.postalAddress, "Почтовый адрес организации"),
                 text(p.actualAddress, "Фактический адрес организации"),
                 text(p.phones, "Телефоны"),
                 text(p.email, "E-mail"),
                 text(p.http, "Http"),
                 text(p.director, "Ф.И.О. руководителя"),
                 text(p.workingHours, "Режим работы организации"),
                 text(p.receptionHours, "Часы приема граждан"),
                 text(p.dispatchHours, "Часы работы диспетчерских служб"),
                 text(p.premisesArea, "Площадь убираемых помещений"),
                 text(p.inn, "ИНН"),
                 text(p.ogrn, "ОГРН"),
                 text(p.kpp, "КПП"),
                 date(p.ogrnDate),
                 text(p.registeringAuthority, "Наименование регистрирующего органа"),
                 text(p.associationName, "Наименование СРО"),
                 text(p.associationAddress, "Адрес СРО"),
                 text(p.associationHttp, "Http СРО")});

    // Only the chosen regime's rates have columns; under a simplified regime
    // its tax stands where the profit tax stands under the traditional one.
    const model::Taxes& t = o.taxes;
    const bool traditional = t.regime == model::TaxRegime::Traditional;
    const bool withMinimum = t.regime == model::TaxRegime::IncomeLessExpenses;
    writeOneRow(
        w, "sved_nalog",
        {"tip", "nalog", "prib", "imush", "min_usn", "pens", "fss", "foms", "tfoms", "trans"},
        {integer(int(t.regime)), number(traditional ? t.vat : 0, "Ставка НДС"),
         traditional ? number(t.profitTax, "Ставка налога на прибыль")
                     : number(t.simplifiedTax, "Налоговая ставка УСН"),
         number(traditional ? t.propertyTax : 0, "Ставка налога на имущество"),
         number(withMinimum ? t.simplifiedMinimum : 0, "Минимальная ставка УСН"),
         number(t.pension, "Тариф страхового взноса в Пенс. Фонд РФ"),
         number(t.social, "Тариф страхового взноса в ФСС РФ"),
         number(t.medical, "Тариф страхового взноса в ФОМС РФ"),
         number(t.territorial, "Тариф страхового взноса в ТФОМС РФ"),
         number(t.transportPerHorsepower, "Ставка транспортного налога")});
}

struct DeflatorRow {
    const char* name;
    double model::Deflators::*value;
    const char* field;
};

constexpr DeflatorRow kDeflators[] = {
    {"defl_mat", &model::Deflators::materials, "Индекс-дефлятор: материалы"},
    {"defl_gsm", &model::Deflators::fuel, "Индекс-дефлятор: ГСМ"},
    {"defl_inv", &model::Deflators::tools, "Индекс-дефлятор: инвентарь"},
    {"defl_trud", &model::Deflators::protection, "Индекс-дефлятор: охрана труда"},
    {"defl_canc", &model::Deflators::stationery, "Индекс-дефлятор: канцелярия"},
};

const char* managementKey(model::ManagementWay way) {
    switch (way) {
    case model::ManagementWay::SeparateService:
        return "1";
    case model::ManagementWay::SpreadOverWorks:
        return "2";
    case model::ManagementWay::None:
        break;
    }
    return "";
}

// Sets the `const` row `name` to `value`, adding the row when the file has none.
void writeConstant(Writer& w, const char* name, double value, const char* field) {
    number(value, field);
    const Value val = ascii(QString::number(value, 'g', 15).toStdString());
    w.run("UPDATE const SET val = ? WHERE name = ?", {val, ascii(name)});
    if (w.changes() == 0)
        w.run("INSERT INTO const (val, name) VALUES (?, ?)", {val, ascii(name)});
}

void writeParameters(Writer& w, const Organisation& o) {
    const model::Parameters& p = o.parameters;
    writeOneRow(w, "tabl_parametr",
                {"period_rachet_nachalo", "period_rachet_konec", "numer_zona", "rentabel_plan",
                 "sposob_upravleny_name"},
                {date(p.periodStart), date(p.periodEnd), text(p.climateZone, "Температурная зона"),
                 numberText(p.plannedProfitability, "Планируемая рентабельность"),
                 ascii(managementKey(p.management))});
    for (const DeflatorRow& row : kDeflators)
        writeConstant(w, row.name, p.deflators.*row.value, row.field);
    writeConstant(w, "mrot", p.minimumWage, "МРОТ");
}

// The base rate is the `const` row "koef1"; each grade a row of tarif_setka
// named by its number. A grade the file lacks gets a row with the next id.
void writePayScale(Writer& w, const model::PayScale& scale) {
    writeConstant(w, "koef1", scale.baseRate, "Базовая ставка");
    for (size_t i = 0; i < scale.gradeCoefficients.size(); ++i) {
        const Value grade = ascii(std::to_string(i + 1));
        const Value coefficient = number(scale.gradeCoefficients[i], "Коэффициент разряда");
        w.run("UPDATE tarif_setka SET koef = ? WHERE name = ?", {coefficient, grade});
        if (w.changes() == 0)
            w.run("INSERT INTO tarif_setka (id, name, koef) "
                  "VALUES ((SELECT coalesce(max(id), 0) + 1 FROM tarif_setka), ?, ?)",
                  {grade, coefficient});
    }
}

// Replaces the lines of one kind that belong to `jid` (every line, for the
// tables without one) with `lines`; a line with id 0 gets the next free id.
template <class Line, class Make>
void replaceLines(Writer& w, const char* table, std::optional<std::int64_t> jid,
                  std::vector<Line>& lines, std::initializer_list<const char*> columns,
                  Make valuesOf) {
    std::vector<const char*> all{"id"};
    if (jid)
        all.push_back("jid");
    all.insert(all.end(), columns.begin(), columns.end());
    const std::string sql = insertSql(table, all);
    // A new work has no lines to delete, and as jid has no index the search
    // would read the whole table for every work a change adds.
    if (!jid)
        w.run(std::string("DELETE FROM ") + table, {});
    else if (!w.isNewWork(*jid))
        w.run(std::string("DELETE FROM ") + table + " WHERE jid = ?", {integer(*jid)});
    for (Line& line : lines) {
        Values values{line.id ? integer(line.id) : null()};
        if (jid)
            values.push_back(integer(*jid));
        for (Value& v : valuesOf(line))
            values.push_back(std::move(v));
        w.run(sql, values);
        if (line.id == 0)
            line.id = int(w.lastId());
    }
}

void replaceProvisions(Writer& w, const char* table, std::optional<std::int64_t> jid,
                       std::vector<model::ProvisionLine>& lines) {
    replaceLines(w, table, jid, lines,
                 {"name", "ed_izm", "norma_ed", "norma_per", "cost", "pid", "prim"},
                 [](const model::ProvisionLine& l) {
                     return Values{text(l.name, "Наименование"),
                                   text(l.unit, "Ед. изм."),
                                   number(l.normQuantity, "Норма выдачи"),
                                   numberOrNull(l.normYears, "Срок носки, лет"),
                                   number(l.price, "Цена"),
                                   integer(l.positionId),
                                   text(l.note, "Примечание")};
                 });
}

constexpr int kSupplements = 3;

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
    replaceLines(
        w, "oplata_truda", jid, c.wages,
        {"name_prof", "razryad", "oklad", "dsumma1", "dsumma2", "dsumma3", "prem", "skoef", "rkoef",
         "k_nev", "god_norma", "chisl", "name_pod", "norma_kv_m"},
        [](const model::WageLine& l) {
            if (l.supplements.size() > kSupplements)
                throw StoreError(StoreFailure::NotNumber, "у должности «" +
                                                              l.position.toStdString() +
                                                              "» больше трёх надбавок");
            Values v{text(l.position, "Должность"), integer(l.grade), number(l.salary, "Оклад")};
            for (std::size_t i = 0; i < kSupplements; ++i)
                v.push_back(i < l.supplements.size() ? number(l.supplements[i], "Надбавка")
                                                     : null());
            for (Value& x :
                 Values{number(l.bonus, "Премия"), number(l.northern, "Северная надбавка"),
                        number(l.district, "Районный коэффициент"),
                        number(l.absence, "Коэффициент невыходов"),
                        number(l.yearHours, "Годовая норма рабочего времени"),
                        number(l.staff, "Численность"), text(l.unit, "Структурное подразделение"),
                        number(l.staffPerArea, "Норма обслуживания")})
                v.push_back(std::move(x));
            return v;
        });
    repointProvisions(c, positions);
    replaceLines(w, "TABL_MATERIAL", jid, c.materials, {"NAME", "ED_IZM", "NORM", "COST", "PRIM"},
                 [](const model::MaterialLine& l) {
                     return Values{text(l.name, "Наименование материала"), text(l.unit, "Ед. изм."),
                                   number(l.norm, "Норма расхода"), number(l.price, "Цена"),
                                   text(l.note, "Примечание")};
                 });
    replaceLines(w, "tabl_gsm", jid, c.fuel, {"name", "gsm", "ed_izm", "kolvo", "cost", "prim"},
                 [](const model::FuelLine& l) {
                     return Values{text(l.vehicle, "Машина, механизм"),
                                   text(l.fuel, "Вид ГСМ"),
                                   text(l.unit, "Ед. изм."),
                                   number(l.quantity, "Количество"),
                                   number(l.price, "Цена"),
                                   text(l.note, "Примечание")};
                 });
    replaceLines(w, "tabl_amort", jid, c.assets,
                 {"name", "cost", "srok", "prim", "auto", "sil", "osago"},
                 [](const model::AssetLine& l) {
                     return Values{text(l.name, "Наименование основного средства"),
                                   number(l.cost, "Балансовая стоимость"),
                                   numberText(l.serviceYears, "Срок полезного использования"),
                                   text(l.note, "Примечание"),
                                   text(l.vehicle, "Марка транспортного средства"),
                                   number(l.horsepower, "Мощность двигателя"),
                                   number(l.motorInsurance, "ОСАГО")};
                 });
    replaceLines(w, "tabl_to", jid, c.repair, {"name", "cost", "prim"},
                 [](const model::RepairLine& l) {
                     return Values{text(l.name, "Наименование"), number(l.cost, "Стоимость"),
                                   text(l.note, "Примечание")};
                 });
    replaceProvisions(w, "tabl_inv", jid, c.tools);
    replaceProvisions(w, "tabl_trud", jid, c.protection);
    replaceLines(w, "tabl_rashody", jid, c.other, {"name", "summa", "prim"},
                 [](const model::ExpenseLine& l) {
                     return Values{text(l.name, "Наименование"), number(l.sum, "Сумма"),
                                   text(l.note, "Примечание")};
                 });
}

bool isPeriodic(const model::Work& work) {
    return work.kind == model::WorkKind::Periodic;
}

const char* repairKind(model::WorkKind kind) {
    switch (kind) {
    case model::WorkKind::Minor:
        return "1";
    case model::WorkKind::Current:
        return "2";
    case model::WorkKind::Capital:
        return "3";
    case model::WorkKind::Utility:
        return "4";
    case model::WorkKind::Periodic:
        break;
    }
    return "";
}

void writeWork(Writer& w, std::int64_t building, model::Work& work) {
    const bool isNew = work.id == 0;
    if (isNew)
        work.id = int(w.newWorkId());
    const Value id = integer(work.id);
    Values values{integer(building),
                  text(work.group, "Группа работ"),
                  text(work.name, "Наименование работы"),
                  text(work.unit, "Ед. изм."),
                  number(work.volume, "Объем"),
                  number(work.norm, "Норма времени"),
                  text(work.note, "Примечание"),
                  integer(work.contractor)};
    if (isPeriodic(work)) {
        const double repetitions = model::repetitionsAYear(work);
        for (Value& v :
             Values{number(work.days, "Количество дней"), text(work.periodName, "Периодичность"),
                    numberText(work.periodNorm, "Норма периодичности"),
                    number(repetitions, "Повторяемость")})
            values.push_back(std::move(v));
        values.push_back(id);
        w.run("DELETE FROM TABL_REMONT_DEL WHERE id = ?", {id});
        w.run(updateSql("TABL_RABOT",
                        {"id_house", "gruppa", "name", "ed_izm", "objem", "norma", "primechany",
                         "podryad", "kol_dney", "period_p", "period_n", "povtor"},
                        " WHERE id = ?"),
              values);
        if (w.changes() == 0)
            w.run(insertSql("TABL_RABOT",
                            {"id_house", "gruppa", "name", "ed_izm", "objem", "norma", "primechany",
                             "podryad", "kol_dney", "period_p", "period_n", "povtor", "id"}),
                  values);
    } else {
        values.push_back(ascii(repairKind(work.kind)));
        values.push_back(id);
        w.run("DELETE FROM TABL_RABOT WHERE id = ?", {id});
        w.run(updateSql("TABL_REMONT_DEL",
                        {"id_house", "gruppa", "name", "ed_izm", "objem", "norma", "primechany",
                         "podryad", "tip"},
                        " WHERE id = ?"),
              values);
        if (w.changes() == 0)
            w.run(insertSql("TABL_REMONT_DEL", {"id_house", "gruppa", "name", "ed_izm", "objem",
                                                "norma", "primechany", "podryad", "tip", "id"}),
                  values);
    }
    writeLines(w, work.id, work.costs, isNew);
}

void writeBuilding(Writer& w, model::Building& b) {
    const bool isNew = b.id == 0;
    if (isNew)
        b.id = int(w.newBuildingId());
    const model::Characteristics& c = b.characteristics;
    const Values values{text(b.city, "Город"),
                        text(b.street, "Улица"),
                        text(b.number, "Номер дома"),
                        text(c.category, "Степень благоустройства"),
                        number(c.serviceYears, "Срок эксплуатации"),
                        number(c.wear, "Износ"),
                        integer(c.floors),
                        integer(c.entrances),
                        integer(c.lifts),
                        integer(c.flats),
                        number(c.residentialArea, "Площадь жилых помещений"),
                        integer(c.residents),
                        number(c.nonResidentialArea, "Площадь нежилых помещений"),
                        integer(b.id)};
    w.run(updateSql("TABL_HARAKTER_DOM",
                    {"GOROD_NAME", "ULICA_NAME", "DOM_NUMER", "STEPENY_NAME", "SROK_EKSPL", "IZNOS",
                     "ETAGY", "PODJEZDY", "LIFTY", "KVARTIRY", "PLOSHAD_KV", "KOL_GILC",
                     "PLOSHAD_NEG"},
                    " WHERE ID = ?"),
          values);
    if (w.changes() == 0)
        w.run(insertSql("TABL_HARAKTER_DOM",
                        {"GOROD_NAME", "ULICA_NAME", "DOM_NUMER", "STEPENY_NAME", "SROK_EKSPL",
                         "IZNOS", "ETAGY", "PODJEZDY", "LIFTY", "KVARTIRY", "PLOSHAD_KV",
                         "KOL_GILC", "PLOSHAD_NEG", "ID"}),
              values);
    // A new building (a copy of another, say) comes with its works.
    if (isNew)
        for (model::Work& work : b.works) {
            work.id = 0;
            writeWork(w, b.id, work);
        }
}

void deleteWork(Writer& w, std::int64_t id) {
    for (const char* table : kWorkTables)
        w.run(std::string("DELETE FROM ") + table + " WHERE jid = ?", {integer(id)});
    w.run("DELETE FROM TABL_RABOT WHERE id = ?", {integer(id)});
    w.run("DELETE FROM TABL_REMONT_DEL WHERE id = ?", {integer(id)});
}

void deleteBuilding(Writer& w, std::int64_t id) {
    for (const char* table : kWorkTables)
        w.run(std::string("DELETE FROM ") + table +
                  " WHERE jid IN (SELECT id FROM TABL_RABOT WHERE id_house = ?1 UNION "
                  "SELECT id FROM TABL_REMONT_DEL WHERE id_house = ?1)",
              {integer(id)});
    w.run("DELETE FROM TABL_RABOT WHERE id_house = ?", {integer(id)});
    w.run("DELETE FROM TABL_REMONT_DEL WHERE id_house = ?", {integer(id)});
    w.run("DELETE FROM tabl_temp_house WHERE hid = ?", {integer(id)});
    w.run("DELETE FROM TABL_HARAKTER_DOM WHERE ID = ?", {integer(id)});
}

void writeManagement(Writer& w, model::ManagementLine& m) {
    writeLines(w, 0, m.costs);
    // Every kind's lines in one table, told apart by kind.
    w.run("DELETE FROM tabl_proch", {});
    const std::string insert = insertSql("tabl_proch", {"id", "tip", "name", "summa", "prim"});
    for (int kind = 0; kind < model::managementExpenseKinds; ++kind)
        for (model::ExpenseLine& line : m.expenses[size_t(kind)]) {
            w.run(insert, {line.id ? integer(line.id) : null(), integer(kind),
                           text(line.name, "Наименование"), number(line.sum, "Сумма"),
                           text(line.note, "Примечание")});
            if (line.id == 0)
                line.id = int(w.lastId());
        }
    replaceProvisions(w, "tabl_canc", std::nullopt, m.stationery);
}

void writeFunds(Writer& w, Organisation& o) {
    replaceLines(w, "razv_org", std::nullopt, o.organisationFunds,
                 {"name", "amort", "celev", "prib", "zaem", "prim"},
                 [](const model::DevelopmentFund& f) {
                     // A sum given without its sources is counted as from profit.
                     const bool bySources = f.fromDepreciation != 0 || f.targeted != 0 ||
                                            f.fromProfit != 0 || f.borrowed != 0;
                     return Values{text(f.name, "Наименование"),
                                   number(f.fromDepreciation, "За счет амортизации"),
                                   number(f.targeted, "Целевые средства"),
                                   number(bySources ? f.fromProfit : f.sum, "За счет прибыли"),
                                   number(f.borrowed, "Заемные средства"),
                                   text(f.note, "Примечание")};
                 });
    replaceLines(w, "razv_soc", std::nullopt, o.socialFunds, {"name", "cost", "prim"},
                 [](const model::DevelopmentFund& f) {
                     return Values{text(f.name, "Наименование"), number(f.sum, "Сумма"),
                                   text(f.note, "Примечание")};
                 });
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
    w.run("INSERT INTO log (dt, txt) VALUES (?, ?)",
          {text(QString::fromStdString(journal.when), "Журнал"),
           text(QString::fromStdString(journal.text), "Журнал")});
}

} // namespace

void writeChange(Database& db, Organisation& edited, const Change& change,
                 const JournalEntry& journal) {
    Transaction transaction(db.handle());
    Writer w(db);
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
        writeWork(w, b->id, *work);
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
        writePayScale(w, edited.payScale);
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

void writeOrganisation(Database& db, Organisation& organisation, const JournalEntry& journal) {
    Transaction transaction(db.handle());
    Writer w(db);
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

model::TaxRegime regimeOf(std::int64_t tip) {
    switch (tip) {
    case 2:
        return model::TaxRegime::IncomeLessExpenses;
    case 3:
        return model::TaxRegime::Income;
    default:
        return model::TaxRegime::Traditional;
    }
}

void readParticulars(sqlite3* db, Organisation& o) {
    Statement row(db, "SELECT name, full_name, ur_address, post_address, fact_address, phones, "
                      "email, http, fio_ruk, rejim_rab, priem_hours, disp_hours, pom_sq, INN, "
                      "OGRN, KPP, OGRN_date, reg_organ, CPO_name, CPO_address, CPO_http "
                      "FROM sved_ob_org");
    if (row.step()) {
        model::Particulars& p = o.particulars;
        QString* texts[] = {&p.name,          &p.fullName,     &p.legalAddress,   &p.postalAddress,
                            &p.actualAddress, &p.phones,       &p.email,          &p.http,
                            &p.director,      &p.workingHours, &p.receptionHours, &p.dispatchHours,
                            &p.premisesArea,  &p.inn,          &p.ogrn,           &p.kpp};
        for (int i = 0; i < int(std::size(texts)); ++i)
            *texts[i] = qtext(row, i);
        p.ogrnDate = qdate(row, 16);
        p.registeringAuthority = qtext(row, 17);
        p.associationName = qtext(row, 18);
        p.associationAddress = qtext(row, 19);
        p.associationHttp = qtext(row, 20);
    }
    Statement taxes(db, "SELECT tip, nalog, prib, imush, min_usn, pens, fss, foms, tfoms, trans "
                        "FROM sved_nalog");
    if (taxes.step()) {
        model::Taxes& t = o.taxes;
        t.regime = regimeOf(taxes.integer(0));
        if (t.regime == model::TaxRegime::Traditional) {
            t.vat = taxes.real(1);
            t.profitTax = taxes.real(2);
            t.propertyTax = taxes.real(3);
        } else {
            t.simplifiedTax = taxes.real(2);
            t.simplifiedMinimum = taxes.real(4);
        }
        t.pension = taxes.real(5);
        t.social = taxes.real(6);
        t.medical = taxes.real(7);
        t.territorial = taxes.real(8);
        t.transportPerHorsepower = taxes.real(9);
    }
}

void readParameters(sqlite3* db, Organisation& o) {
    model::Parameters& p = o.parameters;
    Statement row(db, "SELECT period_rachet_nachalo, period_rachet_konec, numer_zona, "
                      "rentabel_plan, sposob_upravleny_name FROM tabl_parametr");
    if (row.step()) {
        p.periodStart = qdate(row, 0);
        p.periodEnd = qdate(row, 1);
        p.climateZone = qtext(row, 2);
        p.plannedProfitability = qtext(row, 3);
        const QString way = qtext(row, 4).trimmed();
        p.management = way == QLatin1String("1")   ? model::ManagementWay::SeparateService
                       : way == QLatin1String("2") ? model::ManagementWay::SpreadOverWorks
                                                   : model::ManagementWay::None;
    }
    Statement constants(db, "SELECT name, val FROM const");
    while (constants.step()) {
        const std::string name = constants.text(0);
        const std::optional<double> read = model::readNumber(qtext(constants, 1));
        const bool ok = read.has_value();
        const double value = read.value_or(0);
        if (name == "koef1") {
            o.payScale.baseRate = ok ? value : 0;
            continue;
        }
        if (name == "mrot") {
            p.minimumWage = ok ? value : 0;
            continue;
        }
        for (const DeflatorRow& row : kDeflators)
            if (name == row.name)
                p.deflators.*row.value = ok && std::isfinite(value) ? value : 1;
    }
    // Grades are named by their number; the row named "0" is no grade.
    Statement grades(db, "SELECT name, koef FROM tarif_setka");
    std::map<int, double> coefficients;
    while (grades.step()) {
        const int grade = qtext(grades, 0).trimmed().toInt();
        if (grade >= 1)
            coefficients[grade] = grades.real(1);
    }
    if (!coefficients.empty()) {
        o.payScale.gradeCoefficients.assign(size_t(coefficients.rbegin()->first), 0);
        for (const auto& [grade, coefficient] : coefficients)
            o.payScale.gradeCoefficients[size_t(grade - 1)] = coefficient;
    }
}

void readBuildings(sqlite3* db, Organisation& o) {
    Statement row(db, "SELECT ID, GOROD_NAME, ULICA_NAME, DOM_NUMER, STEPENY_NAME, SROK_EKSPL, "
                      "IZNOS, ETAGY, PODJEZDY, LIFTY, KVARTIRY, PLOSHAD_KV, KOL_GILC, PLOSHAD_NEG "
                      "FROM TABL_HARAKTER_DOM ORDER BY ID");
    while (row.step()) {
        model::Building b;
        b.id = int(row.integer(0));
        b.city = qtext(row, 1);
        b.street = qtext(row, 2);
        b.number = qtext(row, 3);
        model::Characteristics& c = b.characteristics;
        c.category = qtext(row, 4);
        c.serviceYears = row.real(5);
        c.wear = row.real(6);
        c.floors = int(row.integer(7));
        c.entrances = int(row.integer(8));
        c.lifts = int(row.integer(9));
        c.flats = int(row.integer(10));
        c.residentialArea = row.real(11);
        c.residents = int(row.integer(12));
        c.nonResidentialArea = row.real(13);
        o.buildings.push_back(std::move(b));
    }
}

model::WorkKind kindOf(const QString& tip) {
    const int kind = tip.trimmed().toInt();
    switch (kind) {
    case 1:
        return model::WorkKind::Minor;
    case 2:
        return model::WorkKind::Current;
    case 3:
        return model::WorkKind::Capital;
    case 4:
        return model::WorkKind::Utility;
    default:
        return model::WorkKind::Periodic; // not a repair kind: not read
    }
}

void readWorks(sqlite3* db, Organisation& o) {
    std::unordered_map<std::int64_t, model::Building*> buildings;
    for (model::Building& b : o.buildings)
        buildings.emplace(b.id, &b);
    Statement periodic(db, "SELECT id, id_house, gruppa, name, ed_izm, objem, norma, primechany, "
                           "podryad, kol_dney, period_p, period_n FROM TABL_RABOT");
    while (periodic.step()) {
        const auto b = buildings.find(periodic.integer(1));
        if (b == buildings.end())
            continue;
        model::Work w;
        w.id = int(periodic.integer(0));
        w.kind = model::WorkKind::Periodic;
        w.group = qtext(periodic, 2);
        w.name = qtext(periodic, 3);
        w.unit = qtext(periodic, 4);
        w.volume = periodic.real(5);
        w.norm = periodic.real(6);
        w.note = qtext(periodic, 7);
        w.contractor = periodic.integer(8) != 0;
        w.days = periodic.real(9);
        w.periodName = qtext(periodic, 10);
        w.periodNorm = qtext(periodic, 11);
        b->second->works.push_back(std::move(w));
    }
    Statement repair(db, "SELECT id, id_house, gruppa, name, ed_izm, objem, norma, primechany, "
                         "podryad, tip FROM TABL_REMONT_DEL");
    while (repair.step()) {
        const auto b = buildings.find(repair.integer(1));
        const model::WorkKind kind = kindOf(qtext(repair, 9));
        if (b == buildings.end() || kind == model::WorkKind::Periodic)
            continue;
        model::Work w;
        w.id = int(repair.integer(0));
        w.kind = kind;
        w.group = qtext(repair, 2);
        w.name = qtext(repair, 3);
        w.unit = qtext(repair, 4);
        w.volume = repair.real(5);
        w.norm = repair.real(6);
        w.note = qtext(repair, 7);
        w.contractor = repair.integer(8) != 0;
        b->second->works.push_back(std::move(w));
    }
    for (model::Building& b : o.buildings)
        std::stable_sort(b.works.begin(), b.works.end(),
                         [](const model::Work& x, const model::Work& y) { return x.id < y.id; });
}

// Reads every row of `sql` (id, jid, then the line's columns) into the lines
// of the work it names, in the order of their ids.
template <class Line, class Read>
void readLines(sqlite3* db, const char* sql,
               const std::unordered_map<std::int64_t, CostLines*>& owners,
               std::vector<Line> CostLines::*kind, Read read) {
    Statement row(db, sql);
    while (row.step()) {
        const auto owner = owners.find(row.integer(1));
        if (owner == owners.end())
            continue;
        Line line;
        line.id = int(row.integer(0));
        read(row, line);
        (owner->second->*kind).push_back(std::move(line));
    }
}

void readProvision(const Statement& row, model::ProvisionLine& l) {
    l.name = qtext(row, 2);
    l.unit = qtext(row, 3);
    l.normQuantity = row.real(4);
    l.normYears = enteredNumber(row, 5);
    l.price = row.real(6);
    l.positionId = int(row.integer(7));
    l.note = qtext(row, 8);
}

void readCostLines(sqlite3* db, Organisation& o) {
    std::unordered_map<std::int64_t, CostLines*> owners;
    owners.emplace(0, &o.management.costs);
    for (model::Building& b : o.buildings)
        for (model::Work& w : b.works)
            owners.emplace(w.id, &w.costs);
    readLines(
        db,
        "SELECT id, jid, name_prof, razryad, oklad, dsumma1, dsumma2, dsumma3, prem, "
        "skoef, rkoef, k_nev, god_norma, chisl, name_pod, norma_kv_m FROM oplata_truda ORDER BY id",
        owners, &CostLines::wages, [](const Statement& r, model::WageLine& l) {
            l.position = qtext(r, 2);
            l.grade = int(r.integer(3));
            l.salary = r.real(4);
            for (int i = 5; i < 8; ++i)
                if (!r.isNull(i))
                    l.supplements.push_back(r.real(i));
            l.bonus = r.real(8);
            l.northern = r.real(9);
            l.district = r.real(10);
            l.absence = r.isNull(11) ? 1 : r.real(11);
            l.yearHours = r.real(12);
            l.staff = r.real(13);
            l.unit = qtext(r, 14);
            l.staffPerArea = r.real(15);
        });
    readLines(db, "SELECT ID, JID, NAME, ED_IZM, NORM, COST, PRIM FROM TABL_MATERIAL ORDER BY ID",
              owners, &CostLines::materials, [](const Statement& r, model::MaterialLine& l) {
                  l.name = qtext(r, 2);
                  l.unit = qtext(r, 3);
                  l.norm = r.real(4);
                  l.price = r.real(5);
                  l.note = qtext(r, 6);
              });
    readLines(db, "SELECT id, jid, name, gsm, ed_izm, kolvo, cost, prim FROM tabl_gsm ORDER BY id",
              owners, &CostLines::fuel, [](const Statement& r, model::FuelLine& l) {
                  l.vehicle = qtext(r, 2);
                  l.fuel = qtext(r, 3);
                  l.unit = qtext(r, 4);
                  l.quantity = r.real(5);
                  l.price = r.real(6);
                  l.note = qtext(r, 7);
              });
    readLines(db,
              "SELECT id, jid, name, cost, srok, prim, auto, sil, osago FROM tabl_amort "
              "ORDER BY id",
              owners, &CostLines::assets, [](const Statement& r, model::AssetLine& l) {
                  l.name = qtext(r, 2);
                  l.cost = r.real(3);
                  l.serviceYears = qtext(r, 4);
                  l.note = qtext(r, 5);
                  l.vehicle = qtext(r, 6);
                  l.horsepower = r.real(7);
                  l.motorInsurance = r.real(8);
              });
    readLines(db, "SELECT id, jid, name, cost, prim FROM tabl_to ORDER BY id", owners,
              &CostLines::repair, [](const Statement& r, model::RepairLine& l) {
                  l.name = qtext(r, 2);
                  l.cost = r.real(3);
                  l.note = qtext(r, 4);
              });
    readLines(db,
              "SELECT id, jid, name, ed_izm, norma_ed, norma_per, cost, pid, prim FROM tabl_inv "
              "ORDER BY id",
              owners, &CostLines::tools, readProvision);
    readLines(db,
              "SELECT id, jid, name, ed_izm, norma_ed, norma_per, cost, pid, prim FROM tabl_trud "
              "ORDER BY id",
              owners, &CostLines::protection, readProvision);
    readLines(db, "SELECT id, jid, name, summa, prim FROM tabl_rashody ORDER BY id", owners,
              &CostLines::other, [](const Statement& r, model::ExpenseLine& l) {
                  l.name = qtext(r, 2);
                  l.sum = r.real(3);
                  l.note = qtext(r, 4);
              });
}

void readManagement(sqlite3* db, Organisation& o) {
    Statement expenses(db, "SELECT id, tip, name, summa, prim FROM tabl_proch ORDER BY id");
    while (expenses.step()) {
        const std::int64_t kind = expenses.integer(1);
        if (kind < 0 || kind >= model::managementExpenseKinds)
            continue;
        o.management.expenses[size_t(kind)].push_back(
            {int(expenses.integer(0)), qtext(expenses, 2), expenses.real(3), qtext(expenses, 4)});
    }
    Statement stationery(db, "SELECT id, 0, name, ed_izm, norma_ed, norma_per, cost, pid, prim "
                             "FROM tabl_canc ORDER BY id");
    while (stationery.step()) {
        model::ProvisionLine line;
        line.id = int(stationery.integer(0));
        readProvision(stationery, line);
        o.management.stationery.push_back(std::move(line));
    }
}

void readFunds(sqlite3* db, Organisation& o) {
    Statement own(db, "SELECT id, name, amort, celev, prib, zaem, prim FROM razv_org ORDER BY id");
    while (own.step()) {
        model::DevelopmentFund f;
        f.id = int(own.integer(0));
        f.name = qtext(own, 1);
        f.fromDepreciation = own.real(2);
        f.targeted = own.real(3);
        f.fromProfit = own.real(4);
        f.borrowed = own.real(5);
        f.sum = f.fromDepreciation + f.targeted + f.fromProfit + f.borrowed;
        f.note = qtext(own, 6);
        o.organisationFunds.push_back(std::move(f));
    }
    Statement social(db, "SELECT id, name, cost, prim FROM razv_soc ORDER BY id");
    while (social.step()) {
        model::DevelopmentFund f;
        f.id = int(social.integer(0));
        f.name = qtext(social, 1);
        f.sum = social.real(2);
        f.note = qtext(social, 3);
        o.socialFunds.push_back(std::move(f));
    }
}

} // namespace

Organisation readOrganisation(const Database& db) {
    Organisation o;
    sqlite3* h = db.handle();
    TextCache cache;
    texts = &cache;
    struct Forget {
        ~Forget() { texts = nullptr; }
    } forget;
    // One read transaction: every table as of the same moment.
    execute(h, "BEGIN");
    try {
        readParticulars(h, o);
        readParameters(h, o);
        readBuildings(h, o);
        readWorks(h, o);
        readCostLines(h, o);
        readManagement(h, o);
        readFunds(h, o);
    } catch (...) {
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    execute(h, "COMMIT");
    return o;
}

// --- results -------------------------------------------------------------------------

namespace {

constexpr const char* kResultTables[] = {
    "ot_oplata",  "ot_mat",     "ot_gsm",  "ot_amort",  "ot_to",     "ot_inv",         "ot_trud",
    "ot_rashody", "ot_vneexpl", "ot_prib", "ot_nalogi", "tabl_temp", "tabl_temp_house"};

// The columns of the totals by cost item; the direct costs are not kept.
struct ItemColumn {
    CostItem item;
    const char* column;
};

constexpr ItemColumn kItemColumns[] = {
    {CostItem::ManagementShare, "obsh"},    {CostItem::DeductedProfit, "prib_ot4"},
    {CostItem::RetainedProfit, "prib_ost"}, {CostItem::Social, "soc_nujdy"},
    {CostItem::Depreciation, "amort"},      {CostItem::Fuel, "gsm"},
    {CostItem::Materials, "mat"},           {CostItem::Tools, "oborud"},
    {CostItem::Protection, "ohrana"},       {CostItem::Wages, "oplata"},
    {CostItem::Other, "rashody"},           {CostItem::Repair, "remont"},
    {CostItem::NonOperating, "vneexpl"}};

// An insert of `leading` columns followed by the totals' columns.
std::string totalsInsert(const char* table, std::vector<const char*> leading) {
    for (const ItemColumn& c : kItemColumns)
        leading.push_back(c.column);
    return insertSql(table, leading);
}

Values itemValues(const ItemFigures& figures) {
    Values values;
    for (const ItemColumn& c : kItemColumns)
        values.push_back(figure(figures.amounts[size_t(c.item)]));
    return values;
}

template <class T> const T* at(const std::vector<T>& list, std::size_t i) {
    return i < list.size() ? &list[i] : nullptr;
}

void writeProvisionResults(Writer& w, const char* table, std::int64_t jid,
                           const std::vector<model::ProvisionLine>& lines,
                           const std::vector<ProvisionFigures>& figures) {
    const std::string sql = insertSql(table, {"jid", "name", "ed_izm", "norma_k", "norma_p",
                                              "rashod", "kolvo", "prof", "cost", "summa", "prim"});
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const model::ProvisionLine& l = lines[i];
        const ProvisionFigures f = at(figures, i) ? figures[i] : ProvisionFigures{};
        w.run(sql,
              {integer(jid), text(l.name, "Наименование"), text(l.unit, "Ед. изм."),
               number(l.normQuantity, "Норма выдачи"), numberOrNull(l.normYears, "Срок носки, лет"),
               figure(f.perYear), figure(f.headcount), text(f.position, "Должность"),
               number(l.price, "Цена"), figure(f.sum), text(l.note, "Примечание")});
    }
}

void writeWorkResults(Writer& w, const model::Taxes& taxes, const WorkFigures& f,
                      const CostLines* lines) {
    const std::int64_t jid = f.id;
    Values temp{integer(jid)};
    for (Value& v : itemValues(f.items))
        temp.push_back(std::move(v));
    w.run(totalsInsert("tabl_temp", {"jid"}), temp);
    if (jid != 0)
        w.run("UPDATE TABL_RABOT SET summa = ?, tarif = ? WHERE id = ?",
              {figure(f.items.total), figure(f.items.tariff), integer(jid)});

    if (lines) {
        const CostLines& c = *lines;
        const std::string wage =
            insertSql("ot_oplata", {"jid", "prof", "razryad", "chislen", "stavka", "tzatraty",
                                    "zp_full", "zp_month", "zp_year", "soc_month", "soc_year"});
        for (std::size_t i = 0; i < c.wages.size(); ++i) {
            const WageFigures r = at(f.wages, i) ? f.wages[i] : WageFigures{};
            w.run(wage,
                  {integer(jid), text(c.wages[i].position, "Должность"), integer(c.wages[i].grade),
                   figure(r.headcount), figure(r.rate), figure(r.labour), figure(r.wage),
                   figure(r.month), figure(r.year), figure(r.socialMonth), figure(r.socialYear)});
        }
        const std::string material =
            insertSql("ot_mat", {"jid", "name", "ed_izm", "kolvo", "cost", "cost_year", "prim"});
        for (std::size_t i = 0; i < c.materials.size(); ++i) {
            const model::MaterialLine& l = c.materials[i];
            w.run(material,
                  {integer(jid), text(l.name, "Наименование материала"), text(l.unit, "Ед. изм."),
                   figure(at(f.materialQuantities, i) ? f.materialQuantities[i] : 0),
                   number(l.price, "Цена"), figure(at(f.materialSums, i) ? f.materialSums[i] : 0),
                   text(l.note, "Примечание")});
        }
        const std::string fuel = insertSql(
            "ot_gsm", {"jid", "name1", "name2", "ed_izm", "kolvo", "cost", "cost_year", "prim"});
        for (std::size_t i = 0; i < c.fuel.size(); ++i) {
            const model::FuelLine& l = c.fuel[i];
            w.run(fuel, {integer(jid), text(l.vehicle, "Машина, механизм"), text(l.fuel, "Вид ГСМ"),
                         text(l.unit, "Ед. изм."), number(l.quantity, "Количество"),
                         number(l.price, "Цена"), figure(at(f.fuelSums, i) ? f.fuelSums[i] : 0),
                         text(l.note, "Примечание")});
        }
        const std::string asset =
            insertSql("ot_amort", {"jid", "name", "cost", "srok", "norma", "summa", "prim"});
        for (std::size_t i = 0; i < c.assets.size(); ++i) {
            const model::AssetLine& l = c.assets[i];
            w.run(asset,
                  {integer(jid), text(l.name, "Наименование основного средства"),
                   number(l.cost, "Балансовая стоимость"),
                   numberOrNull(l.serviceYears, "Срок полезного использования"),
                   figure(at(f.assetNormPercents, i) ? f.assetNormPercents[i] : 0),
                   figure(at(f.assetSums, i) ? f.assetSums[i] : 0), text(l.note, "Примечание")});
        }
        const std::string repair = insertSql("ot_to", {"jid", "name", "cost", "prim"});
        for (const model::RepairLine& l : c.repair)
            w.run(repair, {integer(jid), text(l.name, "Наименование"), number(l.cost, "Стоимость"),
                           text(l.note, "Примечание")});
        writeProvisionResults(w, "ot_inv", jid, c.tools, f.tools);
        writeProvisionResults(w, "ot_trud", jid, c.protection, f.protection);
        const std::string other = insertSql("ot_rashody", {"jid", "name", "summa", "prim"});
        for (const model::ExpenseLine& l : c.other)
            w.run(other, {integer(jid), text(l.name, "Наименование"), number(l.sum, "Сумма"),
                          text(l.note, "Примечание")});
    }

    // The taxes: VAT, profit and property tax under the traditional regime
    // only; under a simplified one its own tax stands as the profit tax.
    const bool traditional = taxes.regime == model::TaxRegime::Traditional;
    const double vatRate = traditional ? taxes.vat : 0;
    const double profitRate = traditional ? taxes.profitTax : taxes.simplifiedTax;
    const double propertyRate = traditional ? taxes.propertyTax : 0;
    const Value vatName = text(QStringLiteral("НДС"), "Налог");
    const Value transportName = text(QStringLiteral("Транспортный налог"), "Налог");
    const Value propertyName = text(QStringLiteral("Налог на имущество"), "Налог");
    const Value insuranceName = text(QStringLiteral("ОСАГО"), "Налог");
    const Value profitName = text(
        traditional ? QStringLiteral("Налог на прибыль") : QStringLiteral("Налог по УСН"), "Налог");
    w.run(
        insertSql("ot_vneexpl", {"jid", "name1", "stavka1", "summa1", "name2", "stavka2", "summa2",
                                 "name3", "stavka3", "summa3", "name4", "stavka4", "summa4"}),
        {integer(jid), vatName, number(vatRate, "Ставка НДС"), figure(f.vat), transportName,
         number(taxes.transportPerHorsepower, "Ставка транспортного налога"), figure(f.transport),
         propertyName, number(propertyRate, "Ставка налога на имущество"), figure(f.property),
         insuranceName, integer(0), figure(f.motorInsurance)});
    w.run(insertSql("ot_prib", {"jid", "name1", "stavka1", "summa1", "name2", "stavka2", "summa2"}),
          {integer(jid), vatName, number(vatRate, "Ставка НДС"), figure(f.profitVat), profitName,
           number(profitRate, "Ставка налога на прибыль"), figure(f.profitTax)});
    const std::string tax = insertSql("ot_nalogi", {"jid", "name", "stavka", "summa"});
    w.run(tax, {integer(jid), vatName, number(vatRate, "Ставка НДС"), figure(f.vat + f.profitVat)});
    w.run(tax, {integer(jid), transportName, number(taxes.transportPerHorsepower, "Ставка"),
                figure(f.transport)});
    w.run(tax, {integer(jid), propertyName, number(propertyRate, "Ставка"), figure(f.property)});
    w.run(tax, {integer(jid), insuranceName, integer(0), figure(f.motorInsurance)});
    w.run(tax, {integer(jid), profitName, number(profitRate, "Ставка"), figure(f.profitTax)});
}

} // namespace

void writeResults(Database& db, const Organisation& organisation, const Results& results,
                  const JournalEntry& journal,
                  const std::function<void(int done, int total)>& progress) {
    std::unordered_map<std::int64_t, const CostLines*> lines;
    lines.emplace(0, &organisation.management.costs);
    for (const model::Building& b : organisation.buildings)
        for (const model::Work& w : b.works)
            lines.emplace(w.id, &w.costs);

    Transaction transaction(db.handle());
    Writer w(db);
    for (const char* table : kResultTables)
        w.run(std::string("DELETE FROM ") + table, {});
    const int total = int(results.works.size());
    for (int i = 0; i < total; ++i) {
        const WorkFigures& f = results.works[size_t(i)];
        const auto found = lines.find(f.id);
        writeWorkResults(w, organisation.taxes, f, found == lines.end() ? nullptr : found->second);
        if (progress && ((i + 1) % 256 == 0 || i + 1 == total))
            progress(i + 1, total);
    }
    const std::string house = totalsInsert("tabl_temp_house", {"hid", "summa"});
    for (const BuildingFigures& b : results.buildings) {
        Values values{integer(b.id), figure(b.total.total)};
        for (Value& v : itemValues(b.total))
            values.push_back(std::move(v));
        w.run(house, values);
    }
    journalRow(w, journal);
    transaction.commit();
}

} // namespace store
