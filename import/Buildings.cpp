/*
 * Turns the rows of a buildings register sheet into checked buildings and merges them into an
 * organisation. Headings are folded and matched against word rules to give each field its column;
 * headingRow picks the heading row among the first rows, and readRows reads every non-blank row
 * below it through RowReader, collecting refusals instead of stopping at the first fault.
 * Addresses are compared through addressKey, both for repeats within the sheet and, in merge,
 * against the organisation's buildings. A row counts as accepted only while it has no refusal.
 */
#include "import/Buildings.h"

#include "import/Numbers.h"
#include "store/Cp1251.h"

#include <QHash>

#include <bitset>
#include <cmath>

namespace importing {

namespace {

// The largest whole figure (floors, flats, residents) a building may have.
constexpr double mostUnits = 1e6;
// Upper bound for years in service, and also the widest span allowed from the year built back from
// the period's start.
constexpr double mostServiceYears = 1000;

// One field's display name and the word sets that recognise its heading; a heading that holds
// every word of any one set, as substrings, belongs to the field.
struct FieldRule {
    Field field;
    const char* name;
    // Words a heading holds, all of them ("площад" and "жил"), after
    // lowering the case and writing "е" for "ё"; several rules per field.
    std::vector<QStringList> headings;
};

// In the order headings are tried: a rule with more words comes before one
// whose words it includes ("площадь нежилых" before "площадь жилых" before
// "жилых помещений").
const std::vector<FieldRule>& rules() {
    // The order matters because matching is by substring: "площадь нежилых помещений" also holds
    // "площад" and "жил", and "площадь квартир" holds "квартир", so both area rules must come
    // before Flats.
    static const std::vector<FieldRule> list{
        {Field::NonResidentialArea, "Площадь нежилых помещений", {{"площад", "нежил"}}},
        {Field::ResidentialArea,
         "Площадь жилых помещений",
         {{"площад", "жил"}, {"площад", "квартир"}}},
        {Field::YearBuilt, "Год постройки", {{"год", "постро"}, {"год", "ввод"}}},
        {Field::ServiceYears,
         "Срок эксплуатации, лет",
         {{"срок", "эксплуат"}, {"лет", "эксплуат"}}},
        {Field::Wear, "Износ, %", {{"износ"}}},
        {Field::Residents, "Количество проживающих", {{"прожива"}, {"жител"}, {"зарегистрир"}}},
        {Field::Flats, "Количество квартир", {{"квартир"}, {"жилых помещ"}}},
        {Field::Lifts, "Количество лифтов", {{"лифт"}}},
        {Field::Entrances, "Количество подъездов", {{"подъезд"}}},
        {Field::Floors, "Этажность", {{"этаж"}}},
        {Field::City, "Город", {{"город"}, {"населен"}}},
        {Field::Street, "Улица", {{"улиц"}, {"проспект"}, {"переул"}}},
        {Field::Number, "Номер дома", {{"дом"}}},
    };
    return list;
}

// Appends `text` to `into` with its spaces simplified, its letters in lower
// case and "е" for "ё", in one pass: every building's address goes through it.
void appendFolded(QString& into, const QString& text) {
    // space marks a pending gap: it is set only once something was written after start, and
    // written out only before the next non-space character, so leading and trailing spaces vanish
    // and any run becomes one space; "  Новая   Улица " gives "новая улица".
    bool space = false;
    const qsizetype start = into.size();
    for (const QChar c : text) {
        if (c.isSpace()) {
            space = into.size() > start;
            continue;
        }
        if (space)
            into += QLatin1Char(' ');
        space = false;
        // Lowering first lets "Ё" fold to "е" as well.
        const QChar lower = c.toLower();
        into += lower == QChar(0x0451) ? QChar(0x0435) : lower; // ё -> е
    }
}

QString folded(const QString& text) {
    QString result;
    result.reserve(text.size());
    appendFolded(result, text);
    return result;
}

// Substring tests on the folded heading, so "площад" matches "площадь" and "площади" alike.
bool holdsAll(const QString& heading, const QStringList& words) {
    return std::all_of(words.begin(), words.end(),
                       [&](const QString& word) { return heading.contains(word); });
}

// The first rule the heading answers, or none.
const FieldRule* ruleFor(const QString& heading) {
    if (heading.isEmpty())
        return nullptr;
    for (const FieldRule& rule : rules())
        if (std::any_of(rule.headings.begin(), rule.headings.end(),
                        [&](const auto& words) { return holdsAll(heading, words); }))
            return &rule;
    return nullptr;
}

// Whether the database can keep the text: every character in code page 1251.
bool fitsCodePage(const QString& text) {
    // The characters of the code page's upper half, found once; the one
    // byte it leaves undefined reads as U+FFFD, which it cannot keep.
    static const std::bitset<0x10000> upperHalf = [] {
        // Decodes each byte from 0x80 to 0xFF once, on the first call, and keeps the characters
        // they give; anything below 0x80 always fits.
        std::string bytes;
        for (int b = 0x80; b <= 0xFF; ++b)
            bytes += char(b);
        const QString characters =
            QString::fromStdString(fromCp1251(bytes)).remove(QChar(0xFFFD));
        std::bitset<0x10000> kept;
        for (const QChar c : characters)
            kept.set(c.unicode());
        return kept;
    }();
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() < 0x80 || upperHalf.test(c.unicode()); });
}

// A negative column, for a field without a heading, or a row shorter than the headings reads as
// one shared empty cell.
const Cell& cellAt(const Row& row, int column) {
    static const Cell empty;
    return column >= 0 && std::size_t(column) < row.size() ? row[std::size_t(column)] : empty;
}

// Checks and reads the cells of one row into `result`.
class RowReader {
public:
    RowReader(const Row& cells, const Columns& columns, RowResult& result)
        : cells_(cells), columns_(columns), result_(result) {}

    // simplified trims and collapses inner whitespace; an empty result leaves the field not given.
    // A refused text is still returned, the refusal alone rejecting the row.
    QString text(Field field) {
        const int column = columns_[std::size_t(field)];
        const QString value = cellAt(cells_, column).text.simplified();
        if (value.isEmpty())
            return value;
        result_.given.set(std::size_t(field));
        if (!fitsCodePage(value))
            refuse(column, QStringLiteral("«%1»: в тексте есть знаки, которых нет в кодовой "
                                          "странице 1251")
                               .arg(value));
        return value;
    }

    // The field's number, 0 when its cell is empty or refused.
    double number(Field field, double most, bool whole) {
        // Checks run in order and report only the first failure: not a number, negative,
        // fractional where whole, above most. A floor count of 2.5 is refused as not whole, a wear
        // of 120 as greater than 100. A refused cell still counts as given.
        const int column = columns_[std::size_t(field)];
        const Cell& cell = cellAt(cells_, column);
        if (column < 0 || cell.isEmpty())
            return 0;
        result_.given.set(std::size_t(field));
        const std::optional<double> value = numberOf(cell);
        if (!value)
            refuse(column, QStringLiteral("«%1» — не число").arg(cell.text.trimmed()));
        else if (*value < 0)
            refuse(column, QStringLiteral("%1 — отрицательное число").arg(cell.text.trimmed()));
        else if (whole && *value != std::floor(*value))
            refuse(column, QStringLiteral("%1 — не целое число").arg(cell.text.trimmed()));
        else if (*value > most)
            refuse(column, QStringLiteral("%1 — больше %2").arg(cell.text.trimmed()).arg(most));
        else
            return *value;
        return 0;
    }

    // mostUnits keeps the value within int range before the cast.
    int whole(Field field) { return int(number(field, mostUnits, true)); }

    bool given(Field field) const { return result_.given.test(std::size_t(field)); }
    int column(Field field) const { return columns_[std::size_t(field)]; }

    // Each call adds a refusal, so one row may collect several.
    void refuse(int column, const QString& reason) { result_.refusals.push_back({column, reason}); }

private:
    const Row& cells_;
    const Columns& columns_;
    RowResult& result_;
};

// Each missing address part is refused at its own column, which is -1, the row as a whole, when
// the sheet has no such heading.
void readAddress(RowReader& read, model::Building& b) {
    b.city = read.text(Field::City);
    b.street = read.text(Field::Street);
    b.number = read.text(Field::Number);
    for (Field part : {Field::City, Field::Street, Field::Number})
        if (!read.given(part))
            read.refuse(
                read.column(part),
                QStringLiteral("адрес не полон: не указано поле «%1»").arg(fieldName(part)));
}

// Years in service as given, or counted from the year built to the start of
// the period.
double serviceYears(RowReader& read, const QDate& periodStart) {
    // A filled years-in-service cell wins, even when refused and read as 0; the year built is then
    // not read at all.
    const double given = read.number(Field::ServiceYears, mostServiceYears, false);
    if (read.given(Field::ServiceYears))
        return given;
    // Without a valid period start the count runs to the current year.
    const int startYear = periodStart.isValid() ? periodStart.year() : QDate::currentDate().year();
    const int built = read.whole(Field::YearBuilt);
    // A year built of 0 counts as absent and gives 0 without a refusal.
    if (!read.given(Field::YearBuilt) || built == 0)
        return 0;
    // For a start year Y the year built must lie between Y − 1000 and Y; a building from year Y
    // gets 0 years, one from Y − 40 gets 40.
    if (built > startYear || built < startYear - int(mostServiceYears)) {
        read.refuse(read.column(Field::YearBuilt),
                    QStringLiteral("год постройки %1 не ранее %2 и не позднее начала периода (%3)")
                        .arg(built)
                        .arg(startYear - int(mostServiceYears))
                        .arg(startYear));
        return 0;
    }
    return startYear - built;
}

RowResult readRow(const Row& cells, int row, const Columns& columns, const QDate& periodStart) {
    RowResult result;
    result.row = row;
    RowReader read(cells, columns, result);
    model::Building& b = result.building;
    readAddress(read, b);
    model::Characteristics& c = b.characteristics;
    c.floors = read.whole(Field::Floors);
    c.entrances = read.whole(Field::Entrances);
    c.lifts = read.whole(Field::Lifts);
    c.flats = read.whole(Field::Flats);
    // Areas have no upper bound but must still be non-negative numbers.
    c.residentialArea = read.number(Field::ResidentialArea, HUGE_VAL, false);
    c.nonResidentialArea = read.number(Field::NonResidentialArea, HUGE_VAL, false);
    c.residents = read.whole(Field::Residents);
    c.serviceYears = serviceYears(read, periodStart);
    // This must run after serviceYears: set earlier, the given bit would make serviceYears skip
    // the year built. Set here, it makes update overwrite service years counted from a year built.
    if (read.given(Field::YearBuilt))
        result.given.set(std::size_t(Field::ServiceYears));
    c.wear = read.number(Field::Wear, 100, false);
    return result;
}

// A row without any cells is blank as well.
bool isBlank(const Row& row) {
    return std::all_of(row.begin(), row.end(), [](const Cell& c) { return c.isEmpty(); });
}

// Overwrites the fields `given` names.
void update(model::Building& b, const RowResult& row) {
    // Only fields whose cell was filled are copied; the address and every field left empty in the
    // row keep their old values.
    const model::Characteristics& from = row.building.characteristics;
    model::Characteristics& c = b.characteristics;
    auto take = [&](Field field, auto& to, const auto& value) {
        if (row.given.test(std::size_t(field)))
            to = value;
    };
    take(Field::Floors, c.floors, from.floors);
    take(Field::Entrances, c.entrances, from.entrances);
    take(Field::Lifts, c.lifts, from.lifts);
    take(Field::Flats, c.flats, from.flats);
    take(Field::ResidentialArea, c.residentialArea, from.residentialArea);
    take(Field::NonResidentialArea, c.nonResidentialArea, from.nonResidentialArea);
    take(Field::Residents, c.residents, from.residents);
    take(Field::ServiceYears, c.serviceYears, from.serviceYears);
    take(Field::Wear, c.wear, from.wear);
}

} // namespace

// Each Field value has a rule in rules(), so the empty result only comes for a value outside the
// enum.
QString fieldName(Field field) {
    for (const FieldRule& rule : rules())
        if (rule.field == field)
            return QString::fromUtf8(rule.name);
    return {};
}

// A heading answers at most one rule, so each column goes to one field; when two headings name the
// same field, the leftmost keeps it.
Columns matchHeadings(const Row& headings) {
    Columns columns;
    columns.fill(-1);
    for (std::size_t i = 0; i < headings.size(); ++i)
        if (const FieldRule* rule = ruleFor(folded(headings[i].text)))
            if (int& column = columns[std::size_t(rule->field)]; column < 0)
                column = int(i);
    return columns;
}

// A register often has a title above its headings: of its first rows, the
// headings are the row that names most fields, else its first row.
int headingRow(const Sheet& sheet) {
    // Only the first 20 rows are tried; a later row never becomes the headings.
    constexpr std::size_t rowsTried = 20;
    int best = -1;
    int bestMatches = 0;
    for (std::size_t i = 0; i < std::min(sheet.rows.size(), rowsTried); ++i) {
        if (isBlank(sheet.rows[i]))
            continue;
        const Columns columns = matchHeadings(sheet.rows[i]);
        const int matches = int(
            std::count_if(columns.begin(), columns.end(), [](int column) { return column >= 0; }));
        // The first non-blank row is taken even with no match, and ties keep the earlier row.
        if (best < 0 || matches > bestMatches) {
            best = int(i);
            bestMatches = matches;
        }
    }
    return best;
}

QString addressKey(const model::Building& b) {
    QString key;
    // The two '\n' separators keep the parts apart, so city "a" with street "bc" differs from "ab"
    // with "c"; the reserve counts them.
    key.reserve(b.city.size() + b.street.size() + b.number.size() + 2);
    appendFolded(key, b.city);
    key += QLatin1Char('\n');
    appendFolded(key, b.street);
    key += QLatin1Char('\n');
    appendFolded(key, b.number);
    return key;
}

std::vector<RowResult> readRows(const Sheet& sheet, const Columns& columns,
                                const QDate& periodStart) {
    std::vector<RowResult> results;
    results.reserve(sheet.rows.size());
    QHash<QString, int> firstRowOf; // address -> the sheet row that gave it first
    // When headingRow gives -1, the cast and increment wrap to 0, so reading starts at the sheet's
    // first row.
    for (std::size_t i = std::size_t(headingRow(sheet)) + 1; i < sheet.rows.size(); ++i) {
        if (isBlank(sheet.rows[i]))
            continue;
        RowResult row = readRow(sheet.rows[i], int(i), columns, periodStart);
        const QString key = addressKey(row.building);
        // Only accepted rows claim an address, so a refused row does not block a later good one; a
        // repeat is refused at the house-number column, naming the first row counted from 1.
        if (row.accepted()) {
            if (const auto first = firstRowOf.constFind(key); first != firstRowOf.constEnd())
                row.refusals.push_back(
                    {columns[std::size_t(Field::Number)],
                     QStringLiteral("адрес повторяет строку %1").arg(*first + 1)});
            else
                firstRowOf.insert(key, int(i));
        }
        results.push_back(std::move(row));
    }
    return results;
}

Merge merge(model::Organisation& organisation, const std::vector<RowResult>& rows,
            bool updateExisting) {
    // If the organisation already holds one address twice, the later index wins. Buildings added
    // below are not entered here, so repeats within rows must already be refused, as readRows
    // does.
    QHash<QString, std::size_t> existing;
    for (std::size_t i = 0; i < organisation.buildings.size(); ++i)
        existing.insert(addressKey(organisation.buildings[i]), i);
    Merge merged;
    for (const RowResult& row : rows) {
        if (!row.accepted())
            continue;
        const auto found = existing.constFind(addressKey(row.building));
        if (found == existing.constEnd()) {
            organisation.buildings.push_back(row.building);
            ++merged.added;
        } else if (updateExisting) {
            update(organisation.buildings[*found], row);
            ++merged.updated;
        } else {
            ++merged.skipped;
        }
    }
    return merged;
}

} // namespace importing
