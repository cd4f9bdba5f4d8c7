/*
 * Describes every table of the database files as a list of Field entries, one per column: name and
 * kind, a role (key, owner, member or unused), a label that conversion errors name, a write
 * function giving the record's Value and, where the record can be filled back, a read function
 * taking a Row and a column index. F<R> builds these from member lambdas made with MEMBER; small
 * helpers map regimes, management ways and work kinds to the files' codes. Each accessor returns a
 * function-local static built on its first call.
 */
#include "store/Tables.h"

#include "model/periodicity.h"
#include "store/Link.h"
#include "store/StoreError.h"

#include <type_traits>

namespace store {

namespace {

using enum ColumnType;
using model::CostItem;

// A member of the record, as an lvalue for reading and writing alike.
#define MEMBER(path)                                                                               \
    [](auto& r) -> auto& {                                                                         \
        return r.path;                                                                             \
    }

// The fields of a table of records R, one kind of column each.
template <class R> struct F {
    // The record's id: a write gives a new record its id before the record
    // is written.
    static Field<R> key(const char* name) {
        // Writes the record's id as an integer and reads it back truncated to int.
        return {{name, Key},
                Role::Key,
                "",
                [](const R& r) { return integerValue(r.id); },
                [](const Row& s, int i, R& r) { r.id = int(s.integer(i)); }};
    }
    // A key the file always gives: rows of results, of the journal.
    static Field<R> givenKey(const char* name) { return {{name, Key}, Role::Key, "", {}, {}}; }
    // Owner and unused fields carry no label and neither a write nor a read function, so no member
    // of the record is read from or written to those columns.
    static Field<R> owner(Column column) { return {column, Role::Owner, "", {}, {}}; }
    static Field<R> unused(Column column) { return {column, Role::Unused, "", {}, {}}; }

    // A member, written by `write` and read by `read`; a member the record
    // only refers to (a line beside its results) is only ever written.
    template <class M, class Write, class Read>
    static Field<R> member(Column column, const char* label, M m, Write write, Read read) {
        // The write closure always exists; a read is added only when M, applied to an R&, yields a
        // reference to non-const. A member that is itself const, such as one reached through a
        // const reference, yields a const reference, so its field stays write-only.
        Field<R> field{column, Role::Member, label, [=](const R& r) { return write(m(r)); }, {}};
        if constexpr (!std::is_const_v<std::remove_reference_t<std::invoke_result_t<M, R&>>>)
            field.read = [=](const Row& s, int i, R& r) { read(s, i, m(r)); };
        return field;
    }
    // The label goes to textValue, so a text that cannot be stored is reported under the field's
    // name.
    template <class M> static Field<R> text(Column column, const char* label, M m) {
        return member(
            column, label, m, [label](const QString& v) { return textValue(v, label); },
            [](const Row& s, int i, QString& v) { v = s.text(i); });
    }
    // Numbers pass their label to numberValue in the same way and read back as reals.
    template <class M> static Field<R> number(Column column, const char* label, M m) {
        return member(
            column, label, m, [label](double v) { return numberValue(v, label); },
            [](const Row& s, int i, double& v) { v = s.real(i); });
    }
    // Integers have no label and read back truncated to int.
    template <class M> static Field<R> integer(Column column, M m) {
        return member(
            column, "", m, [](int v) { return integerValue(v); },
            [](const Row& s, int i, int& v) { v = int(s.integer(i)); });
    }
    // A flag writes 1 or 0 and reads any nonzero value as true.
    template <class M> static Field<R> flag(Column column, M m) {
        return member(
            column, "", m, [](bool v) { return integerValue(v ? 1 : 0); },
            [](const Row& s, int i, bool& v) { v = s.integer(i) != 0; });
    }
    // Dates go through dateValue on writing and readDate on reading.
    template <class M> static Field<R> date(Column column, M m) {
        return member(
            column, "", m, [](const QDate& v) { return dateValue(v); },
            [](const Row& s, int i, QDate& v) { v = readDate(s, i); });
    }
    // A number entered as text, kept in a text column.
    template <class M> static Field<R> numberText(Column column, const char* label, M m) {
        // The text column keeps the entry as typed, checked by numberTextValue on writing and read
        // back unchanged.
        return member(
            column, label, m, [label](const QString& v) { return numberTextValue(v, label); },
            [](const Row& s, int i, QString& v) { v = s.text(i); });
    }
    // A number entered as text, kept in a numeric column (NULL when empty).
    template <class M> static Field<R> numberOrNull(Column column, const char* label, M m) {
        // numberOrNullValue checks the entry on writing; readEnteredNumber fills the text member
        // back from the stored value.
        return member(
            column, label, m, [label](const QString& v) { return numberOrNullValue(v, label); },
            [](const Row& s, int i, QString& v) { v = readEnteredNumber(s, i); });
    }
    // A calculated figure, only ever written.
    template <class Figure> static Field<R> figure(Column column, Figure figureOf) {
        // Figures have no label and no read; figureValue converts whatever figureOf returns.
        return {column, Role::Member, "", [=](const R& r) { return figureValue(figureOf(r)); }, {}};
    }
    // A fixed text, only ever written.
    static Field<R> fixed(Column column, const char* text) {
        // The text is converted from UTF-8 once, when the field is built, and every fixed field is
        // named "Налог" in messages whatever its text.
        const QString value = QString::fromUtf8(text);
        return {
            column, Role::Member, "Налог", [=](const R&) { return textValue(value, "Налог"); }, {}};
    }
    // A member of its own conversion, given the label to name it by.
    static Field<R> custom(Column column, const char* label,
                           std::function<Value(const R&, const char* label)> write,
                           std::function<void(const Row&, int, R&)> read = {}) {
        // The label is bound into the write closure so the conversion can name it; read defaults
        // to none, which makes the field write-only.
        return {column, Role::Member, label,
                [label, write = std::move(write)](const R& r) { return write(r, label); },
                std::move(read)};
    }
};

// --- the organisation --------------------------------------------------------------

bool isTraditional(const model::Taxes& t) {
    return t.regime == model::TaxRegime::Traditional;
}

// Code 2 reads as income less expenses and 3 as income; any other code, 0 and 1 included, reads as
// the traditional regime.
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

// Writes "1" for a separate service and "2" for spreading over works; no management way writes an
// empty text.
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

model::ManagementWay managementWayOf(const QString& key) {
    // Trimmed first, so " 1 " still reads as a separate service; any other text reads as none.
    const QString way = key.trimmed();
    return way == QLatin1String("1")   ? model::ManagementWay::SeparateService
           : way == QLatin1String("2") ? model::ManagementWay::SpreadOverWorks
                                       : model::ManagementWay::None;
}

// Codes 1 to 4 are the repair kinds; periodic servicing gets an empty text, since its works have a
// table of their own.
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

// A code that is no repair kind reads as periodic servicing, which the
// repair table does not hold: such a row is not read.
model::WorkKind kindOf(const QString& tip) {
    // toInt gives 0 for text that is no number, so such a code reads as periodic as well.
    switch (tip.trimmed().toInt()) {
    case 1:
        return model::WorkKind::Minor;
    case 2:
        return model::WorkKind::Current;
    case 3:
        return model::WorkKind::Capital;
    case 4:
        return model::WorkKind::Utility;
    default:
        return model::WorkKind::Periodic;
    }
}

// One column per supplement, dsumma1 to dsumma3.
constexpr std::size_t kSupplements = 3;

// Supplement `i` of a wage line: a line has at most three, each in a column of
// its own, and an empty column is no supplement.
Field<model::WageLine> supplement(const char* column, std::size_t i) {
    using L = model::WageLine;
    return F<L>::custom(
        {column, Numeric}, "Надбавка",
        [i](const L& l, const char* label) {
            // Each of the three columns checks the count on writing, so a line with four
            // supplements cannot be written at all.
            if (l.supplements.size() > kSupplements)
                throw StoreError(StoreFailure::NotNumber, "у должности «" +
                                                              l.position.toStdString() +
                                                              "» больше трёх надбавок");
            // Column i holds supplement i, or NULL when the line has fewer: two supplements fill
            // dsumma1 and dsumma2 and leave dsumma3 NULL.
            return i < l.supplements.size() ? numberValue(l.supplements[i], label) : nullValue();
        },
        [](const Row& s, int index, L& l) {
            // Each non-NULL column is appended in the order the columns are read, so NULL columns
            // leave no gap: dsumma1 NULL and dsumma2 500 give supplements {500}.
            if (!s.isNull(index))
                l.supplements.push_back(s.real(index));
        });
}

// A provision line's fields by column name: tools, protection and
// stationery keep the same columns in different orders.
Field<model::ProvisionLine> provision(const char* column) {
    using P = F<model::ProvisionLine>;
    // Matches the column name exactly; a name not listed becomes positionId, which in the three
    // lists used here is only pid.
    const std::string name = column;
    if (name == "prim")
        return P::text({column, Text}, "Примечание", MEMBER(note));
    if (name == "cost")
        return P::number({column, Numeric}, "Цена", MEMBER(price));
    if (name == "ed_izm")
        return P::text({column, Text}, "Ед. изм.", MEMBER(unit));
    if (name == "id")
        return P::key(column);
    if (name == "jid")
        return P::owner({column, Numeric});
    if (name == "name")
        return P::text({column, Text}, "Наименование", MEMBER(name));
    if (name == "norma_ed")
        return P::number({column, Numeric}, "Норма выдачи", MEMBER(normQuantity));
    if (name == "norma_per")
        return P::numberOrNull({column, Numeric}, "Срок носки, лет", MEMBER(normYears));
    return P::integer({column, Numeric}, MEMBER(positionId)); // pid
}

TableOf<model::ProvisionLine> provisionTable(const char* name,
                                             std::initializer_list<const char*> columns) {
    // The fields follow the order of `columns`; each caller keeps the result in its own static.
    TableOf<model::ProvisionLine> table{name, {}};
    for (const char* column : columns)
        table.fields.push_back(provision(column));
    return table;
}

// --- the results ---------------------------------------------------------------------

double vatRate(const model::Taxes& t) {
    // VAT has a rate only under the traditional regime; under either simplified regime it writes
    // 0.
    return isTraditional(t) ? t.vat : 0;
}

double profitRate(const model::Taxes& t) {
    // Under a simplified regime that regime's own rate stands where the profit tax stands.
    return isTraditional(t) ? t.profitTax : t.simplifiedTax;
}

// Property tax, like VAT, is 0 outside the traditional regime.
double propertyRate(const model::Taxes& t) {
    return isTraditional(t) ? t.propertyTax : 0;
}

QString profitTaxName(const model::Taxes& t) {
    return isTraditional(t) ? QStringLiteral("Налог на прибыль") : QStringLiteral("Налог по УСН");
}

// The totals by cost item; the direct costs are not kept.
Field<model::Items> item(const char* column, CostItem costItem) {
    // One numeric figure per cost item, taken out of Items by its CostItem index.
    return F<model::Items>::figure({column, Numeric},
                                   [costItem](const model::Items& i) { return i[costItem]; });
}

} // namespace

// Every column is a text but the OGRN date.
const TableOf<model::Particulars>& particularsTable() {
    using P = F<model::Particulars>;
    // Read from last to first, these are the fields of the organisation window.
    static const TableOf<model::Particulars> table{
        "sved_ob_org",
        {P::text({"CPO_http", Text}, "Http СРО", MEMBER(associationHttp)),
         P::text({"CPO_address", Text}, "Адрес СРО", MEMBER(associationAddress)),
         P::text({"CPO_name", Text}, "Наименование СРО", MEMBER(associationName)),
         P::text({"reg_organ", Text}, "Наименование регистрирующего органа",
                 MEMBER(registeringAuthority)),
         P::date({"OGRN_date", Text}, MEMBER(ogrnDate)),
         P::text({"KPP", Text}, "КПП", MEMBER(kpp)),
         P::text({"OGRN", Text}, "ОГРН", MEMBER(ogrn)),
         P::text({"INN", Text}, "ИНН", MEMBER(inn)),
         P::text({"pom_sq", Text}, "Площадь убираемых помещений", MEMBER(premisesArea)),
         P::text({"disp_hours", Text}, "Часы работы диспетчерских служб", MEMBER(dispatchHours)),
         P::text({"priem_hours", Text}, "Часы приема граждан", MEMBER(receptionHours)),
         P::text({"rejim_rab", Text}, "Режим работы организации", MEMBER(workingHours)),
         P::text({"fio_ruk", Text}, "Ф.И.О. руководителя", MEMBER(director)),
         P::text({"http", Text}, "Http", MEMBER(http)),
         P::text({"email", Text}, "E-mail", MEMBER(email)),
         P::text({"phones", Text}, "Телефоны", MEMBER(phones)),
         P::text({"fact_address", Text}, "Фактический адрес организации", MEMBER(actualAddress)),
         P::text({"post_address", Text}, "Почтовый адрес организации", MEMBER(postalAddress)),
         P::text({"ur_address", Text}, "Юридический адрес организации", MEMBER(legalAddress)),
         P::text({"full_name", Text}, "Полное наименование", MEMBER(fullName)),
         P::text({"name", Text}, "Наименование", MEMBER(name))}};
    return table;
}

const TableOf<model::Taxes>& taxesTable() {
    using T = model::Taxes;
    using P = F<T>;
    // Only the chosen regime's rates have columns; under a simplified regime
    // its tax stands where the profit tax stands under the traditional one.
    static const TableOf<T> table{
        "sved_nalog",
        {P::custom(
             {"min_usn", Numeric}, "Минимальная ставка УСН",
             [](const T& t, const char* label) {
                 // The minimum is written only under income less expenses and 0 otherwise, while
                 // reading always takes the stored value back.
                 const bool withMinimum = t.regime == model::TaxRegime::IncomeLessExpenses;
                 return numberValue(withMinimum ? t.simplifiedMinimum : 0, label);
             },
             [](const Row& s, int i, T& t) { t.simplifiedMinimum = s.real(i); }),
         P::number({"foms", Numeric}, "Тариф страхового взноса в ФОМС РФ", MEMBER(medical)),
         P::number({"fss", Numeric}, "Тариф страхового взноса в ФСС РФ", MEMBER(social)),
         P::custom(
             {"imush", Numeric}, "Ставка налога на имущество",
             [](const T& t, const char* label) { return numberValue(propertyRate(t), label); },
             [](const Row& s, int i, T& t) { t.propertyTax = s.real(i); }),
         P::custom(
             {"nalog", Numeric}, "Ставка НДС",
             [](const T& t, const char* label) { return numberValue(vatRate(t), label); },
             [](const Row& s, int i, T& t) { t.vat = s.real(i); }),
         P::number({"pens", Numeric}, "Тариф страхового взноса в Пенс. Фонд РФ", MEMBER(pension)),
         P::custom(
             {"prib", Numeric}, "Ставка налога на прибыль",
             [](const T& t, const char* label) {
                 // Under a simplified regime prib holds that regime's rate, and the label changes
                 // so that a bad value is reported as the simplified rate.
                 return numberValue(profitRate(t),
                                    isTraditional(t) ? label : "Налоговая ставка УСН");
             },
             [](const Row& s, int i, T& t) { t.profitTax = s.real(i); }),
         P::number({"tfoms", Numeric}, "Тариф страхового взноса в ТФОМС РФ", MEMBER(territorial)),
         P::custom(
             {"tip", Numeric}, "Налоговый режим",
             [](const T& t, const char*) { return integerValue(int(t.regime)); },
             [](const Row& s, int i, T& t) { t.regime = regimeOf(s.integer(i)); }),
         P::number({"trans", Numeric}, "Ставка транспортного налога",
                   MEMBER(transportPerHorsepower))},
        // The columns read as the traditional regime's; the regime read
        // tells which of them are its own.
        [](T& t) {
            // Under the traditional regime any minimum read from min_usn is cleared, since only
            // income less expenses has one.
            if (isTraditional(t)) {
                t.simplifiedMinimum = 0;
                return;
            }
            // Example: regime code 3 with prib 6 first reads profitTax 6; here it moves to
            // simplifiedTax 6, and vat, profitTax and propertyTax all become 0.
            t.simplifiedTax = t.profitTax;
            t.vat = t.profitTax = t.propertyTax = 0;
        }};
    return table;
}

const TableOf<model::Parameters>& parametersTable() {
    using T = model::Parameters;
    using P = F<T>;
    // sposob_upravleny_name holds the code managementKey writes, "1", "2" or empty.
    static const TableOf<T> table{
        "tabl_parametr",
        {P::text({"numer_zona", Text}, "Температурная зона", MEMBER(climateZone)),
         P::date({"period_rachet_konec", Text}, MEMBER(periodEnd)),
         P::date({"period_rachet_nachalo", Text}, MEMBER(periodStart)),
         P::numberText({"rentabel_plan", Text}, "Планируемая рентабельность",
                       MEMBER(plannedProfitability)),
         P::custom(
             {"sposob_upravleny_name", Text}, "Способ управления",
             [](const T& p, const char*) { return asciiValue(managementKey(p.management)); },
             [](const Row& s, int i, T& p) { p.management = managementWayOf(s.text(i)); })}};
    return table;
}

const TableOf<model::Building>& buildingsTable() {
    using P = F<model::Building>;
    // The two period columns of a building row are neither read nor written; floors, entrances,
    // lifts, flats and residents are whole numbers read back truncated to int.
    static const TableOf<model::Building> table{
        "TABL_HARAKTER_DOM",
        {P::key("ID"), P::text({"GOROD_NAME", Text}, "Город", MEMBER(city)),
         P::text({"ULICA_NAME", Text}, "Улица", MEMBER(street)),
         P::text({"DOM_NUMER", Text}, "Номер дома", MEMBER(number)),
         P::unused({"PERIOD_RACHET_NACHALO", Text}), P::unused({"PERIOD_RACHET_KONEC", Text}),
         P::text({"STEPENY_NAME", Text}, "Степень благоустройства",
                 MEMBER(characteristics.category)),
         P::number({"SROK_EKSPL", Numeric}, "Срок эксплуатации",
                   MEMBER(characteristics.serviceYears)),
         P::number({"IZNOS", Numeric}, "Износ", MEMBER(characteristics.wear)),
         P::integer({"ETAGY", Numeric}, MEMBER(characteristics.floors)),
         P::integer({"PODJEZDY", Numeric}, MEMBER(characteristics.entrances)),
         P::integer({"LIFTY", Numeric}, MEMBER(characteristics.lifts)),
         P::integer({"KVARTIRY", Numeric}, MEMBER(characteristics.flats)),
         P::number({"PLOSHAD_KV", Numeric}, "Площадь жилых помещений",
                   MEMBER(characteristics.residentialArea)),
         P::integer({"KOL_GILC", Numeric}, MEMBER(characteristics.residents)),
         P::number({"PLOSHAD_NEG", Numeric}, "Площадь нежилых помещений",
                   MEMBER(characteristics.nonResidentialArea))}};
    return table;
}

// The works of periodic servicing; their sum and tariff are results.
const TableOf<model::Work>& periodicWorksTable() {
    using W = model::Work;
    using P = F<W>;
    // tip2, tarif, summa and tip are neither read nor written here; povtor is only written.
    static const TableOf<W> table{
        "TABL_RABOT",
        {P::unused({"tip2", Text}), P::unused({"tarif", Numeric}), P::unused({"summa", Numeric}),
         P::unused({"tip", Text}), P::flag({"podryad", Numeric}, MEMBER(contractor)),
         P::numberText({"period_n", Text}, "Норма периодичности", MEMBER(periodNorm)),
         P::text({"ed_izm", Text}, "Ед. изм.", MEMBER(unit)),
         P::text({"gruppa", Text}, "Группа работ", MEMBER(group)), P::key("id"),
         P::owner({"id_house", Numeric}),
         P::number({"kol_dney", Numeric}, "Количество дней", MEMBER(days)),
         P::text({"name", Text}, "Наименование работы", MEMBER(name)),
         P::number({"objem", Numeric}, "Объем", MEMBER(volume)),
         P::text({"period_p", Text}, "Периодичность", MEMBER(periodName)),
         P::custom({"povtor", Numeric}, "Повторяемость",
                   [](const W& w, const char* label) {
                       // The repetitions a year come from the work itself through
                       // model::repetitionsAYear.
                       return numberValue(model::repetitionsAYear(w), label);
                   }),
         P::text({"primechany", Text}, "Примечание", MEMBER(note)),
         P::number({"norma", Numeric}, "Норма времени", MEMBER(norm))}};
    return table;
}

// The works of every other kind, told apart by `tip`.
const TableOf<model::Work>& repairWorksTable() {
    using W = model::Work;
    using P = F<W>;
    // tip, through repairKind and kindOf, is the only field telling the kinds apart.
    static const TableOf<W> table{
        "TABL_REMONT_DEL",
        {P::text({"ed_izm", Text}, "Ед. изм.", MEMBER(unit)),
         P::text({"gruppa", Text}, "Группа работ", MEMBER(group)), P::key("id"),
         P::owner({"id_house", Numeric}),
         P::text({"name", Text}, "Наименование работы", MEMBER(name)),
         P::number({"norma", Numeric}, "Норма времени", MEMBER(norm)),
         P::number({"objem", Numeric}, "Объем", MEMBER(volume)),
         P::flag({"podryad", Numeric}, MEMBER(contractor)),
         P::text({"primechany", Text}, "Примечание", MEMBER(note)),
         P::custom(
             {"tip", Text}, "Вид работ",
             [](const W& w, const char*) { return asciiValue(repairKind(w.kind)); },
             [](const Row& s, int i, W& w) { w.kind = kindOf(s.text(i)); })}};
    return table;
}

const TableOf<model::WageLine>& wagesTable() {
    using L = model::WageLine;
    using P = F<L>;
    // Of the supplement columns only dsumma1 to dsumma3 carry the record; doplata, dstavka and the
    // stored sums oplata and summa are unused. The owner column jid is a text here, as in
    // materials, fuel and assets.
    static const TableOf<L> table{
        "oplata_truda",
        {P::number({"norma_kv_m", Numeric}, "Норма обслуживания", MEMBER(staffPerArea)),
         P::unused({"real_chisl", Numeric}), P::unused({"oplata", Numeric}),
         P::number({"chisl", Numeric}, "Численность", MEMBER(staff)), P::unused({"doplata1", Text}),
         P::unused({"doplata2", Text}), P::unused({"doplata3", Text}),
         P::unused({"dstavka1", Numeric}), P::unused({"dstavka2", Numeric}),
         P::unused({"dstavka3", Numeric}), supplement("dsumma1", 0), supplement("dsumma2", 1),
         supplement("dsumma3", 2),
         P::number({"god_norma", Numeric}, "Годовая норма рабочего времени", MEMBER(yearHours)),
         P::key("id"), P::owner({"jid", Text}),
         // No coefficient stored counts as full attendance.
         P::custom(
             {"k_nev", Numeric}, "Коэффициент невыходов",
             [](const L& l, const char* label) { return numberValue(l.absence, label); },
             [](const Row& s, int i, L& l) { l.absence = s.isNull(i) ? 1 : s.real(i); }),
         P::text({"name_pod", Text}, "Структурное подразделение", MEMBER(unit)),
         P::text({"name_prof", Text}, "Должность", MEMBER(position)),
         P::unused({"norm_chisl", Numeric}), P::number({"oklad", Numeric}, "Оклад", MEMBER(salary)),
         P::number({"prem", Numeric}, "Премия", MEMBER(bonus)), P::unused({"rab_ned", Numeric}),
         P::integer({"razryad", Numeric}, MEMBER(grade)),
         P::number({"rkoef", Numeric}, "Районный коэффициент", MEMBER(district)),
         P::number({"skoef", Numeric}, "Северная надбавка", MEMBER(northern)),
         P::unused({"summa", Numeric})}};
    return table;
}

const TableOf<model::MaterialLine>& materialsTable() {
    using P = F<model::MaterialLine>;
    // JID, the owner column, is a text here.
    static const TableOf<model::MaterialLine> table{
        "TABL_MATERIAL",
        {P::owner({"JID", Text}), P::number({"COST", Numeric}, "Цена", MEMBER(price)),
         P::text({"ED_IZM", Text}, "Ед. изм.", MEMBER(unit)), P::key("ID"),
         P::text({"NAME", Text}, "Наименование материала", MEMBER(name)),
         P::number({"NORM", Numeric}, "Норма расхода", MEMBER(norm)),
         P::text({"PRIM", Text}, "Примечание", MEMBER(note))}};
    return table;
}

const TableOf<model::FuelLine>& fuelTable() {
    using P = F<model::FuelLine>;
    // name holds the vehicle or machine and gsm the kind of fuel; raspr is unused, as in repair,
    // other and assets.
    static const TableOf<model::FuelLine> table{
        "tabl_gsm",
        {P::number({"kolvo", Numeric}, "Количество", MEMBER(quantity)),
         P::unused({"raspr", Numeric}), P::number({"cost", Numeric}, "Цена", MEMBER(price)),
         P::text({"ed_izm", Text}, "Ед. изм.", MEMBER(unit)),
         P::text({"gsm", Text}, "Вид ГСМ", MEMBER(fuel)), P::key("id"), P::owner({"jid", Text}),
         P::text({"name", Text}, "Машина, механизм", MEMBER(vehicle)),
         P::text({"prim", Text}, "Примечание", MEMBER(note))}};
    return table;
}

const TableOf<model::RepairLine>& repairTable() {
    using P = F<model::RepairLine>;
    // A repair line is a named cost with a note.
    static const TableOf<model::RepairLine> table{
        "tabl_to",
        {P::number({"cost", Numeric}, "Стоимость", MEMBER(cost)), P::key("id"),
         P::owner({"jid", Numeric}), P::text({"name", Text}, "Наименование", MEMBER(name)),
         P::text({"prim", Text}, "Примечание", MEMBER(note)), P::unused({"raspr", Numeric})}};
    return table;
}

const TableOf<model::ProvisionLine>& protectionTable() {
    // Protection and tools share the provision fields, each in its own column order.
    static const TableOf<model::ProvisionLine> table =
        provisionTable("tabl_trud", {"cost", "ed_izm", "id", "jid", "name", "norma_ed", "norma_per",
                                     "pid", "prim"});
    return table;
}

const TableOf<model::ProvisionLine>& toolsTable() {
    static const TableOf<model::ProvisionLine> table =
        provisionTable("tabl_inv", {"prim", "cost", "ed_izm", "id", "jid", "name", "norma_ed",
                                    "norma_per", "pid"});
    return table;
}

const TableOf<model::ExpenseLine>& otherTable() {
    using P = F<model::ExpenseLine>;
    // A plain sum per line, owned through jid.
    static const TableOf<model::ExpenseLine> table{
        "tabl_rashody",
        {P::key("id"), P::owner({"jid", Numeric}),
         P::text({"name", Text}, "Наименование", MEMBER(name)),
         P::text({"prim", Text}, "Примечание", MEMBER(note)), P::unused({"raspr", Numeric}),
         P::number({"summa", Numeric}, "Сумма", MEMBER(sum))}};
    return table;
}

const TableOf<model::AssetLine>& assetsTable() {
    using P = F<model::AssetLine>;
    // srok here is a text column holding the entry as typed, while ot_amort keeps it numeric, NULL
    // when empty.
    static const TableOf<model::AssetLine> table{
        "tabl_amort",
        {P::unused({"trans", Numeric}), P::unused({"raspr", Numeric}),
         P::text({"auto", Text}, "Марка транспортного средства", MEMBER(vehicle)),
         P::number({"cost", Numeric}, "Балансовая стоимость", MEMBER(cost)), P::key("id"),
         P::owner({"jid", Text}),
         P::text({"name", Text}, "Наименование основного средства", MEMBER(name)),
         P::number({"osago", Numeric}, "ОСАГО", MEMBER(motorInsurance)),
         P::text({"prim", Text}, "Примечание", MEMBER(note)),
         P::number({"sil", Numeric}, "Мощность двигателя", MEMBER(horsepower)),
         P::numberText({"srok", Text}, "Срок полезного использования", MEMBER(serviceYears))}};
    return table;
}

// Every kind of the management line's expenses in one table, told apart by
// kind.
const TableOf<model::ExpenseLine>& managementExpensesTable() {
    using P = F<model::ExpenseLine>;
    // tip takes the owner's role, so the kind of expense stands where other tables have jid.
    static const TableOf<model::ExpenseLine> table{
        "tabl_proch",
        {P::key("id"), P::text({"name", Text}, "Наименование", MEMBER(name)),
         P::text({"prim", Text}, "Примечание", MEMBER(note)),
         P::number({"summa", Numeric}, "Сумма", MEMBER(sum)), P::owner({"tip", Numeric})}};
    return table;
}

const TableOf<model::ProvisionLine>& stationeryTable() {
    // Stationery lists no jid column, so its lines have no owner field.
    static const TableOf<model::ProvisionLine> table = provisionTable(
        "tabl_canc", {"cost", "ed_izm", "id", "name", "norma_ed", "norma_per", "pid", "prim"});
    return table;
}

const TableOf<model::DevelopmentFund>& organisationFundsTable() {
    using D = model::DevelopmentFund;
    using P = F<D>;
    // With any source nonzero, prib holds fromProfit, and the sum is recomputed from the four
    // sources on reading.
    static const TableOf<D> table{
        "razv_org",
        {P::number({"amort", Numeric}, "За счет амортизации", MEMBER(fromDepreciation)),
         P::number({"celev", Numeric}, "Целевые средства", MEMBER(targeted)), P::key("id"),
         P::text({"name", Text}, "Наименование", MEMBER(name)),
         // A sum given without its sources is counted as from profit.
         P::custom(
             {"prib", Numeric}, "За счет прибыли",
             [](const D& f, const char* label) {
                 const bool bySources = f.fromDepreciation != 0 || f.targeted != 0 ||
                                        f.fromProfit != 0 || f.borrowed != 0;
                 // Example: a fund of sum 1000 with every source 0 writes prib 1000; reading gives
                 // fromProfit 1000 and sum 0 + 0 + 1000 + 0 = 1000 back.
                 return numberValue(bySources ? f.fromProfit : f.sum, label);
             },
             [](const Row& s, int i, D& f) { f.fromProfit = s.real(i); }),
         P::text({"prim", Text}, "Примечание", MEMBER(note)),
         P::number({"zaem", Numeric}, "Заемные средства", MEMBER(borrowed))},
        [](D& f) { f.sum = f.fromDepreciation + f.targeted + f.fromProfit + f.borrowed; }};
    return table;
}

const TableOf<model::DevelopmentFund>& socialFundsTable() {
    using P = F<model::DevelopmentFund>;
    // Social funds keep only a sum, in cost, with no sources.
    static const TableOf<model::DevelopmentFund> table{
        "razv_soc",
        {P::number({"cost", Numeric}, "Сумма", MEMBER(sum)), P::key("id"),
         P::text({"name", Text}, "Наименование", MEMBER(name)),
         P::text({"prim", Text}, "Примечание", MEMBER(note))}};
    return table;
}

const std::vector<ConstantRow>& constantRows() {
    using O = model::Organisation;
    // Each row gives a name, a label, an accessor to the organisation's double, and a default: 1
    // for each deflator and 0 for the minimum wage and the base rate.
    static const std::vector<ConstantRow> rows{
        {"defl_mat", "Индекс-дефлятор: материалы",
         [](O& o) -> double& { return o.parameters.deflators.materials; }, 1},
        {"defl_gsm", "Индекс-дефлятор: ГСМ",
         [](O& o) -> double& { return o.parameters.deflators.fuel; }, 1},
        {"defl_inv", "Индекс-дефлятор: инвентарь",
         [](O& o) -> double& { return o.parameters.deflators.tools; }, 1},
        {"defl_trud", "Индекс-дефлятор: охрана труда",
         [](O& o) -> double& { return o.parameters.deflators.protection; }, 1},
        {"defl_canc", "Индекс-дефлятор: канцелярия",
         [](O& o) -> double& { return o.parameters.deflators.stationery; }, 1},
        {"mrot", "МРОТ", [](O& o) -> double& { return o.parameters.minimumWage; }, 0},
        {"koef1", "Базовая ставка", [](O& o) -> double& { return o.payScale.baseRate; }, 0},
    };
    return rows;
}

// --- results ---------------------------------------------------------------------------

const TableOf<WageFigures>& wageResultsTable() {
    using P = F<WageFigures>;
    // Keyed by ids the file gives; position and grade come from the line and every other column
    // from the calculated figures.
    static const TableOf<WageFigures> table{
        "ot_oplata",
        {P::figure({"chislen", Numeric}, [](const WageFigures& r) { return r.figures.headcount; }),
         P::givenKey("id"), P::owner({"jid", Numeric}),
         P::text({"prof", Text}, "Должность", MEMBER(line.position)),
         P::integer({"razryad", Numeric}, MEMBER(line.grade)),
         P::figure({"soc_month", Numeric},
                   [](const WageFigures& r) { return r.figures.socialMonth; }),
         P::figure({"soc_year", Numeric},
                   [](const WageFigures& r) { return r.figures.socialYear; }),
         P::figure({"stavka", Numeric}, [](const WageFigures& r) { return r.figures.rate; }),
         P::figure({"tzatraty", Numeric}, [](const WageFigures& r) { return r.figures.labour; }),
         P::figure({"zp_full", Numeric}, [](const WageFigures& r) { return r.figures.wage; }),
         P::figure({"zp_month", Numeric}, [](const WageFigures& r) { return r.figures.month; }),
         P::figure({"zp_year", Numeric}, [](const WageFigures& r) { return r.figures.year; })}};
    return table;
}

const TableOf<MaterialFigures>& materialResultsTable() {
    using R = MaterialFigures;
    using P = F<R>;
    // The price, unit, name and note come from the line; the yearly cost and quantity are figures.
    static const TableOf<R> table{
        "ot_mat",
        {P::number({"cost", Numeric}, "Цена", MEMBER(line.price)),
         P::figure({"cost_year", Numeric}, [](const R& r) { return r.figures.sum; }),
         P::text({"ed_izm", Text}, "Ед. изм.", MEMBER(line.unit)), P::givenKey("id"),
         P::owner({"jid", Numeric}),
         P::figure({"kolvo", Numeric}, [](const R& r) { return r.figures.quantity; }),
         P::text({"name", Text}, "Наименование материала", MEMBER(line.name)),
         P::text({"prim", Text}, "Примечание", MEMBER(line.note))}};
    return table;
}

const TableOf<FuelFigures>& fuelResultsTable() {
    using R = FuelFigures;
    using P = F<R>;
    // The figures are the yearly cost itself, not a structure.
    static const TableOf<R> table{
        "ot_gsm",
        {P::number({"cost", Numeric}, "Цена", MEMBER(line.price)),
         P::figure({"cost_year", Numeric}, [](const R& r) { return r.figures; }),
         P::text({"ed_izm", Text}, "Ед. изм.", MEMBER(line.unit)), P::givenKey("id"),
         P::owner({"jid", Numeric}),
         P::number({"kolvo", Numeric}, "Количество", MEMBER(line.quantity)),
         P::text({"name1", Text}, "Машина, механизм", MEMBER(line.vehicle)),
         P::text({"name2", Text}, "Вид ГСМ", MEMBER(line.fuel)),
         P::text({"prim", Text}, "Примечание", MEMBER(line.note))}};
    return table;
}

const TableOf<AssetFigures>& assetResultsTable() {
    using R = AssetFigures;
    using P = F<R>;
    // norma is the depreciation percent figure and srok is numeric, NULL when empty.
    static const TableOf<R> table{
        "ot_amort",
        {P::number({"cost", Numeric}, "Балансовая стоимость", MEMBER(line.cost)), P::givenKey("id"),
         P::owner({"jid", Numeric}),
         P::text({"name", Text}, "Наименование основного средства", MEMBER(line.name)),
         P::figure({"norma", Numeric}, [](const R& r) { return r.figures.normPercent; }),
         P::text({"prim", Text}, "Примечание", MEMBER(line.note)),
         P::numberOrNull({"srok", Numeric}, "Срок полезного использования",
                         MEMBER(line.serviceYears)),
         P::figure({"summa", Numeric}, [](const R& r) { return r.figures.sum; })}};
    return table;
}

const TableOf<model::RepairLine>& repairResultsTable() {
    using P = F<model::RepairLine>;
    // Only the line's own values, no calculated figure.
    static const TableOf<model::RepairLine> table{
        "ot_to",
        {P::number({"cost", Numeric}, "Стоимость", MEMBER(cost)), P::givenKey("id"),
         P::owner({"jid", Numeric}), P::text({"name", Text}, "Наименование", MEMBER(name)),
         P::text({"prim", Text}, "Примечание", MEMBER(note))}};
    return table;
}

namespace {

// A provision's result fields by column name: tools and protection keep the
// same columns in different orders.
Field<ProvisionFigures> provisionResult(const char* column) {
    using R = ProvisionFigures;
    using P = F<R>;
    // Same dispatch as provision: a name not listed writes figures.sum, which in the two lists
    // here is only summa.
    const std::string name = column;
    if (name == "name")
        return P::text({column, Text}, "Наименование", MEMBER(line.name));
    if (name == "cost")
        return P::number({column, Numeric}, "Цена", MEMBER(line.price));
    if (name == "ed_izm")
        return P::text({column, Text}, "Ед. изм.", MEMBER(line.unit));
    if (name == "id")
        return P::givenKey(column);
    if (name == "jid")
        return P::owner({column, Numeric});
    if (name == "kolvo")
        return P::figure({column, Numeric}, [](const R& r) { return r.figures.headcount; });
    if (name == "norma_k")
        return P::number({column, Numeric}, "Норма выдачи", MEMBER(line.normQuantity));
    if (name == "norma_p")
        return P::numberOrNull({column, Numeric}, "Срок носки, лет", MEMBER(line.normYears));
    if (name == "prim")
        return P::text({column, Text}, "Примечание", MEMBER(line.note));
    // The position comes from the figures, not from the line.
    if (name == "prof")
        return P::text({column, Text}, "Должность", MEMBER(figures.position));
    if (name == "rashod")
        return P::figure({column, Numeric}, [](const R& r) { return r.figures.perYear; });
    return P::figure({column, Numeric}, [](const R& r) { return r.figures.sum; }); // summa
}

TableOf<ProvisionFigures> provisionResultsTable(const char* name,
                                                std::initializer_list<const char*> columns) {
    // The fields follow the order of `columns`.
    TableOf<ProvisionFigures> table{name, {}};
    for (const char* column : columns)
        table.fields.push_back(provisionResult(column));
    return table;
}

} // namespace

const TableOf<ProvisionFigures>& toolResultsTable() {
    // Tools and protection results keep the same columns, listed in each file's order.
    static const TableOf<ProvisionFigures> table =
        provisionResultsTable("ot_inv", {"cost", "ed_izm", "id", "jid", "kolvo", "name", "norma_k",
                                         "norma_p", "prim", "prof", "rashod", "summa"});
    return table;
}

const TableOf<ProvisionFigures>& protectionResultsTable() {
    static const TableOf<ProvisionFigures> table =
        provisionResultsTable("ot_trud", {"name", "cost", "ed_izm", "id", "jid", "kolvo", "norma_k",
                                          "norma_p", "prim", "prof", "rashod", "summa"});
    return table;
}

const TableOf<model::ExpenseLine>& otherResultsTable() {
    using P = F<model::ExpenseLine>;
    // Copies of the other-expense lines under ids the file gives.
    static const TableOf<model::ExpenseLine> table{
        "ot_rashody",
        {P::givenKey("id"), P::owner({"jid", Numeric}),
         P::text({"name", Text}, "Наименование", MEMBER(name)),
         P::text({"prim", Text}, "Примечание", MEMBER(note)),
         P::number({"summa", Numeric}, "Сумма", MEMBER(sum))}};
    return table;
}

// The taxes among the non-operating costs: VAT, profit and property tax
// under the traditional regime only.
const TableOf<WorkTaxes>& nonOperatingTable() {
    using R = WorkTaxes;
    using P = F<R>;
    // summa4 and name2 carry no type, so each keeps its values' own class.
    static const TableOf<R> table{
        "ot_vneexpl",
        {P::figure({"summa4", Untyped},
                   [](const R& r) { return r.figures.nonOperating.motorInsurance; }),
         P::figure({"summa3", Numeric}, [](const R& r) { return r.figures.nonOperating.property; }),
         P::figure({"summa2", Numeric},
                   [](const R& r) { return r.figures.nonOperating.transport; }),
         P::custom({"stavka4", Numeric}, "Ставка",
                   [](const R&, const char*) { return integerValue(0); }),
         P::custom({"stavka3", Numeric}, "Ставка налога на имущество",
                   [](const R& r, const char* label) {
                       // Property tax rate is 0 outside the traditional regime, as is VAT's in
                       // stavka1.
                       return numberValue(propertyRate(r.taxes), label);
                   }),
         P::custom({"stavka2", Numeric}, "Ставка транспортного налога",
                   [](const R& r, const char* label) {
                       // The transport rate is written under every regime.
                       return numberValue(r.taxes.transportPerHorsepower, label);
                   }),
         P::fixed({"name4", Text}, "ОСАГО"), P::fixed({"name3", Text}, "Налог на имущество"),
         P::fixed({"name2", Untyped}, "Транспортный налог"), P::givenKey("id"),
         P::owner({"jid", Numeric}), P::fixed({"name1", Text}, "НДС"),
         P::custom(
             {"stavka1", Numeric}, "Ставка НДС",
             [](const R& r, const char* label) { return numberValue(vatRate(r.taxes), label); }),
         P::figure({"summa1", Numeric}, [](const R& r) { return r.figures.nonOperating.vat; })}};
    return table;
}

// The taxes paid out of the profit; under a simplified regime its own tax
// stands as the profit tax.
const TableOf<WorkTaxes>& deductedTable() {
    using R = WorkTaxes;
    using P = F<R>;
    // name2 and stavka2 follow the regime: the profit tax under the traditional one, the
    // simplified tax otherwise.
    static const TableOf<R> table{
        "ot_prib",
        {P::givenKey("id"), P::owner({"jid", Numeric}), P::fixed({"name1", Text}, "НДС"),
         P::custom({"name2", Text}, "Налог",
                   [](const R& r, const char* label) {
                       return textValue(profitTaxName(r.taxes), label);
                   }),
         P::custom(
             {"stavka1", Numeric}, "Ставка НДС",
             [](const R& r, const char* label) { return numberValue(vatRate(r.taxes), label); }),
         P::custom(
             {"stavka2", Numeric}, "Ставка налога на прибыль",
             [](const R& r, const char* label) { return numberValue(profitRate(r.taxes), label); }),
         P::figure({"summa1", Numeric}, [](const R& r) { return r.figures.deducted.vat; }),
         P::figure({"summa2", Numeric}, [](const R& r) { return r.figures.deducted.profitTax; })}};
    return table;
}

const TableOf<TaxSum>& taxSumsTable() {
    using P = F<TaxSum>;
    // One row per tax, as taxSums builds them.
    static const TableOf<TaxSum> table{
        "ot_nalogi",
        {P::givenKey("id"), P::owner({"jid", Numeric}),
         P::text({"name", Text}, "Налог", MEMBER(name)),
         P::number({"stavka", Numeric}, "Ставка", MEMBER(rate)),
         P::figure({"summa", Numeric}, [](const TaxSum& t) { return t.sum; })}};
    return table;
}

// Five rows in a fixed order: VAT, transport tax, property tax, OSAGO and the profit tax. VAT adds
// its non-operating and deducted parts; OSAGO has rate 0; under a simplified regime VAT and
// property rates are 0 and the last row is named "Налог по УСН" with that regime's rate.
std::vector<TaxSum> taxSums(const model::Taxes& taxes, const model::LineResults& figures) {
    return {
        {QStringLiteral("НДС"), vatRate(taxes), figures.nonOperating.vat + figures.deducted.vat},
        {QStringLiteral("Транспортный налог"), taxes.transportPerHorsepower,
         figures.nonOperating.transport},
        {QStringLiteral("Налог на имущество"), propertyRate(taxes), figures.nonOperating.property},
        {QStringLiteral("ОСАГО"), 0, figures.nonOperating.motorInsurance},
        {profitTaxName(taxes), profitRate(taxes), figures.deducted.profitTax}};
}

const TableOf<model::Items>& workTotalsTable() {
    using P = F<model::Items>;
    // Per-work totals by cost item, owned through jid, with no total column.
    static const TableOf<model::Items> table{
        "tabl_temp",
        {item("obsh", CostItem::ManagementShare), item("prib_ot4", CostItem::DeductedProfit),
         item("prib_ost", CostItem::RetainedProfit), item("soc_nujdy", CostItem::Social),
         item("amort", CostItem::Depreciation), item("gsm", CostItem::Fuel), P::givenKey("id"),
         P::owner({"jid", Numeric}), item("mat", CostItem::Materials),
         item("oborud", CostItem::Tools), item("ohrana", CostItem::Protection),
         item("oplata", CostItem::Wages), item("rashody", CostItem::Other),
         item("remont", CostItem::Repair), item("vneexpl", CostItem::NonOperating)}};
    return table;
}

const TableOf<model::Items>& buildingTotalsTable() {
    using P = F<model::Items>;
    // Per-building totals, owned through hid, with the total in summa.
    static const TableOf<model::Items> table{
        "tabl_temp_house",
        {P::figure({"summa", Numeric}, [](const model::Items& i) { return i.total; }),
         item("obsh", CostItem::ManagementShare), item("amort", CostItem::Depreciation),
         item("gsm", CostItem::Fuel), P::owner({"hid", Numeric}), P::givenKey("id"),
         item("mat", CostItem::Materials), item("oborud", CostItem::Tools),
         item("ohrana", CostItem::Protection), item("oplata", CostItem::Wages),
         item("prib_ost", CostItem::RetainedProfit), item("prib_ot4", CostItem::DeductedProfit),
         item("rashody", CostItem::Other), item("remont", CostItem::Repair),
         item("soc_nujdy", CostItem::Social), item("vneexpl", CostItem::NonOperating)}};
    return table;
}

const TableOf<JournalRow>& journalTable() {
    using P = F<JournalRow>;
    // Both columns report under the label "Журнал"; the ids are the file's own.
    static const TableOf<JournalRow> table{"log",
                                           {P::text({"dt", Text}, "Журнал", MEMBER(when)),
                                            P::givenKey("id"),
                                            P::text({"txt", Text}, "Журнал", MEMBER(text))}};
    return table;
}

#undef MEMBER

} // namespace store
