/*
 * Edits the cost lines of an organisation generically. Each line type is described by a table of
 * Field entries pairing a member pointer with a label and a LineField::Type. findCosts resolves a
 * LinePlace to a work's or management's cost lines, and visit picks the list and its field table
 * and hands both to a generic lambda. lineFields turns a line, or a fresh default one, into one
 * text per field; setLine reads texts back field by field into a copy and stores it only if every
 * field reads. The remaining functions count, name or remove lines and list positions.
 */
#include "windows/calc/costlines.h"

#include "engine/format.h"
#include "model/number.h"
#include "model/workingtime.h"
#include "toolkit/CodePage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <variant>

namespace {

using Type = LineField::Type;

// A field of a line of type Line: which member it shows and how.
template <class Line> struct Field {
    const char* name;
    const char* label;
    Type type;
    // The variant's alternative decides how fieldText formats the value and which std::get
    // setField uses, so each entry's type must match its member's kind: Text and NumberText need a
    // QString member, Number, Positive and ServiceArea a double, Integer and Position an int,
    // Numbers a vector.
    std::variant<QString Line::*, double Line::*, int Line::*, std::vector<double> Line::*> member;
};

template <class Line> using Fields = std::vector<Field<Line>>;

// The first field of every line is the name the user knows it by.
const Fields<model::WageLine> wageFields = {
    {"position", "Должность, профессия", Type::Text, &model::WageLine::position},
    {"grade", "Разряд", Type::Integer, &model::WageLine::grade},
    {"salary", "Оклад, руб./мес. (0 — по тарифной сетке)", Type::Number, &model::WageLine::salary},
    {"supplements", "Надбавки, руб./мес. (через «;»)", Type::Numbers,
     &model::WageLine::supplements},
    {"bonus", "Премия, %", Type::Number, &model::WageLine::bonus},
    {"northern", "Северная надбавка, %", Type::Number, &model::WageLine::northern},
    {"district", "Районный коэффициент, %", Type::Number, &model::WageLine::district},
    {"absence", "Коэффициент невыходов", Type::Number, &model::WageLine::absence},
    {"yearHours", "Годовая норма рабочего времени, чел.час", Type::Positive,
     &model::WageLine::yearHours},
    // Headcount from the work's labour, or by a norm of service area: the
    // work's volume over the area one worker serves.
    {"serviceArea",
     "Численность по норме обслуживания, м² на одного работника (0 — по "
     "трудозатратам работы)",
     Type::ServiceArea, &model::WageLine::staffPerArea},
};

// The management line's staff is entered, not derived from labour hours with
// an absence coefficient and a working-time norm, which it may leave empty.
const Fields<model::WageLine> managementWageFields = [] {
    Fields<model::WageLine> fields;
    for (Field<model::WageLine> field : wageFields) {
        // The absence field is dropped by comparing member pointers, the service-area field by its
        // type.
        if (field.member == decltype(field.member)(&model::WageLine::absence) ||
            field.type == Type::ServiceArea)
            continue;
        // yearHours becomes a plain Number so that an empty or zero norm is accepted on the
        // management line.
        if (field.type == Type::Positive)
            field.type = Type::Number;
        fields.push_back(field);
    }
    // The entered headcount comes last, after the fields kept from wageFields.
    fields.push_back({"staff", "Численность, чел.", Type::Number, &model::WageLine::staff});
    return fields;
}();

const Fields<model::MaterialLine> materialFields = {
    {"name", "Наименование", Type::Text, &model::MaterialLine::name},
    {"unit", "Ед.изм.", Type::Text, &model::MaterialLine::unit},
    {"norm", "Норма расх. на объем работы в ед.изм.", Type::Number, &model::MaterialLine::norm},
    {"price", "Цена за ед.изм., руб.", Type::Number, &model::MaterialLine::price},
    {"note", "Примечание", Type::Text, &model::MaterialLine::note},
};

const Fields<model::FuelLine> fuelFields = {
    {"vehicle", "Наименование средства", Type::Text, &model::FuelLine::vehicle},
    {"fuel", "Вид топлива", Type::Text, &model::FuelLine::fuel},
    {"unit", "Ед.изм.", Type::Text, &model::FuelLine::unit},
    {"quantity", "Кол-во в ед.изм., в год", Type::Number, &model::FuelLine::quantity},
    {"price", "Цена за ед.изм., руб.", Type::Number, &model::FuelLine::price},
    {"note", "Примечание", Type::Text, &model::FuelLine::note},
};

const Fields<model::AssetLine> assetFields = {
    {"name", "Наименование средства", Type::Text, &model::AssetLine::name},
    {"cost", "Балансовая (остаточная) стоимость, руб", Type::Number, &model::AssetLine::cost},
    {"serviceYears", "Срок эксплуатации, лет", Type::NumberText, &model::AssetLine::serviceYears},
    {"note", "Примечание", Type::Text, &model::AssetLine::note},
    {"vehicle", "Марка транспортного средства", Type::Text, &model::AssetLine::vehicle},
    {"horsepower", "Мощность двигателя, л.с.", Type::Number, &model::AssetLine::horsepower},
    {"motorInsurance", "ОСАГО, руб./год", Type::Number, &model::AssetLine::motorInsurance},
};

const Fields<model::RepairLine> repairFields = {
    {"name", "Наименование вида работ (основного средства)", Type::Text, &model::RepairLine::name},
    {"cost", "Сумма ТО и ремонта, руб/год", Type::Number, &model::RepairLine::cost},
    {"note", "Примечание", Type::Text, &model::RepairLine::note},
};

// Tools, protective clothing and stationery: so much per so many years for
// each worker of a position.
const Fields<model::ProvisionLine> provisionFields = {
    {"name", "Наименование", Type::Text, &model::ProvisionLine::name},
    {"unit", "Ед.изм.", Type::Text, &model::ProvisionLine::unit},
    {"normQuantity", "Норма обесп., кол-во", Type::Number, &model::ProvisionLine::normQuantity},
    {"normYears", "Норма обесп., период (лет)", Type::NumberText, &model::ProvisionLine::normYears},
    {"price", "Цена за ед.изм., руб.", Type::Number, &model::ProvisionLine::price},
    {"positionId", "Должность, профессия", Type::Position, &model::ProvisionLine::positionId},
    {"note", "Примечание", Type::Text, &model::ProvisionLine::note},
};

const Fields<model::ExpenseLine> expenseFields = {
    {"name", "Наименование расходов", Type::Text, &model::ExpenseLine::name},
    {"sum", "Сумма, руб./год", Type::Number, &model::ExpenseLine::sum},
    {"note", "Примечание", Type::Text, &model::ExpenseLine::note},
};

// The cost lines of the place's work or of the management line; none when
// the work is gone.
template <class Org>
auto findCosts(Org& org, const LinePlace& place) -> decltype(&org.management.costs) {
    // The management line takes precedence, and the building and work ids are then ignored.
    if (place.management)
        return &org.management.costs;
    // The first building with the id and its first work with the id win; if either is missing the
    // result is null.
    for (auto& building : org.buildings)
        if (building.id == place.building)
            for (auto& work : building.works)
                if (work.id == place.work)
                    return &work.costs;
    return nullptr;
}

// Calls `f` with the place's list of lines and the fields of its lines.
template <class Org, class F> void visit(Org& org, const LinePlace& place, F&& f) {
    auto* costs = findCosts(org, place);
    // For a missing place `f` is never called, so each caller's starting value stands: a count of
    // 0, an id of 0, an empty name, no fields.
    if (!costs)
        return;
    switch (place.list) {
    case LineList::Wages:
        // Wage lines on the management line use the reduced table built above.
        f(costs->wages, place.management ? managementWageFields : wageFields);
        return;
    case LineList::Materials:
        f(costs->materials, materialFields);
        return;
    case LineList::Fuel:
        f(costs->fuel, fuelFields);
        return;
    case LineList::Assets:
        f(costs->assets, assetFields);
        return;
    case LineList::Repair:
        f(costs->repair, repairFields);
        return;
    case LineList::Tools:
        f(costs->tools, provisionFields);
        return;
    case LineList::Protection:
        f(costs->protection, provisionFields);
        return;
    case LineList::Other:
        f(costs->other, expenseFields);
        return;
    case LineList::Stationery:
        // Stationery and expenses always come from management whatever place.management says;
        // expenses are picked by expenseKind with a checked index.
        f(org.management.stationery, provisionFields);
        return;
    case LineList::Expenses:
        f(org.management.expenses.at(size_t(place.expenseKind)), expenseFields);
        return;
    }
}

// Returns the first line with the id, or nullptr when none has it.
template <class Lines> auto findLine(Lines& lines, int id) -> decltype(&lines.front()) {
    for (auto& line : lines)
        if (line.id == id)
            return &line;
    return nullptr;
}

// m² per worker from workers per m² and back; 0 stands for no norm.
double reciprocal(double value) {
    // Zero and negative values map to 0. A norm of 250 m² per worker is stored as 0.004 workers
    // per m², and 0.004 shows back as 250.
    return value > 0 ? 1 / value : 0;
}

template <class Line> QString fieldText(const Line& line, const Field<Line>& field) {
    return std::visit(
        [&](auto member) -> QString {
            // The member pointer is applied to the line; the branch below is chosen at compile
            // time from the member's type.
            const auto& value = line.*member;
            using Value = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, QString>)
                return value;
            else if constexpr (std::is_same_v<Value, double>)
                return format::number(field.type == Type::ServiceArea ? reciprocal(value) : value);
            else if constexpr (std::is_same_v<Value, int>)
                return QString::number(value);
            else {
                // Numbers are joined with "; ", which the Numbers case of setField splits on ';'
                // again.
                QStringList parts;
                for (double v : value)
                    parts << format::number(v);
                return parts.join(QStringLiteral("; "));
            }
        },
        field.member);
}

// A number as the user types it, by the one rule of model::readNumber, not
// negative; an empty text is 0.
std::optional<double> readNumber(const QString& text) {
    // A blank text reads as 0, so clearing a number field sets it to zero instead of failing.
    if (text.trimmed().isEmpty())
        return 0.0;
    const std::optional<double> value = model::readNumber(text);
    // A negative number is rejected just like one that does not read.
    if (!value || *value < 0)
        return std::nullopt;
    return value;
}

// The first character of `text` that code page 1251, the database's text
// encoding, lacks; empty when there is none.
QString outsideCodePage(const QString& text) {
    const qsizetype at = firstOutsideCodePage1251(text);
    if (at < 0)
        return {};
    // A high surrogate is taken with its pair so that the message shows the whole character.
    return text.mid(at, text.at(at).isHighSurrogate() ? 2 : 1);
}

QString numberError(const QString& label) {
    return QStringLiteral("Поле «%1» должно содержать неотрицательное число (дробная часть "
                          "отделяется запятой или точкой), например 12,5.")
        .arg(label);
}

// Sets `field` of `line` from `text`; the message naming the field if the
// text does not read.
template <class Line>
QString setField(Line& line, const Field<Line>& field, const QString& text,
                 const Positions& known) {
    const QString label = QString::fromUtf8(field.label);
    // Each case returns an empty string on success and leaves the line unchanged on failure.
    switch (field.type) {
    case Type::Text:
        if (const QString missing = outsideCodePage(text); !missing.isEmpty())
            return QStringLiteral("Поле «%1» содержит символ «%2», которого нет в кодировке "
                                  "Windows-1251: база данных не может его хранить.")
                .arg(label, missing);
        line.*std::get<QString Line::*>(field.member) = text.trimmed();
        return {};
    case Type::NumberText:
        // NumberText must read as a number but is stored as the trimmed text itself, not as a
        // value.
        if (!readNumber(text))
            return numberError(label);
        line.*std::get<QString Line::*>(field.member) = text.trimmed();
        return {};
    case Type::Number:
    case Type::Positive: {
        const std::optional<double> value = readNumber(text);
        // For a Positive field an unreadable text, a blank (read as 0) and zero all get this
        // message rather than numberError.
        if (field.type == Type::Positive && (!value || *value <= 0))
            return QStringLiteral("Поле «%1» должно содержать число больше нуля: без него "
                                  "не определить численность и заработную плату.")
                .arg(label);
        if (!value)
            return numberError(label);
        line.*std::get<double Line::*>(field.member) = *value;
        return {};
    }
    case Type::ServiceArea: {
        const std::optional<double> value = readNumber(text);
        if (!value)
            return numberError(label);
        // The user enters m² per worker; the line stores its reciprocal, with 0 kept as 0 for no
        // norm.
        line.*std::get<double Line::*>(field.member) = reciprocal(*value);
        return {};
    }
    case Type::Integer: {
        const std::optional<double> value = readNumber(text);
        // Fractions such as 2,5 and values above the int range are refused; a blank reads as 0.
        if (!value || *value != std::floor(*value) || *value > std::numeric_limits<int>::max())
            return QStringLiteral("Поле «%1» должно содержать целое неотрицательное число.")
                .arg(label);
        line.*std::get<int Line::*>(field.member) = int(*value);
        return {};
    }
    case Type::Numbers: {
        std::vector<double> values;
        // Empty parts are skipped, so "1000;;250,5;" gives {1000, 250.5} and an empty text gives
        // an empty list.
        for (const QString& part : text.split(QLatin1Char(';'))) {
            if (part.trimmed().isEmpty())
                continue;
            const std::optional<double> value = readNumber(part);
            if (!value)
                return QStringLiteral("Поле «%1» должно содержать неотрицательные числа через "
                                      "«;» (дробная часть отделяется запятой или точкой), "
                                      "например 1000; 250,5.")
                    .arg(label);
            values.push_back(*value);
        }
        line.*std::get<std::vector<double> Line::*>(field.member) = values;
        return {};
    }
    case Type::Position: {
        bool ok = false;
        // The text must hold a position id; 0 is accepted without being among the known positions,
        // and an empty text fails toInt.
        const int id = text.toInt(&ok);
        const bool isKnown = std::any_of(known.begin(), known.end(), [id](const auto& position) {
            return position.first == id;
        });
        if (!ok || (id != 0 && !isKnown))
            return QStringLiteral("В поле «%1» выберите должность из списка.").arg(label);
        line.*std::get<int Line::*>(field.member) = id;
        return {};
    }
    }
    // Reached only for a type value outside the cases above.
    return {};
}

} // namespace

// Only the cost items listed here have their own list of lines; any other item gives no list.
std::optional<LineList> linesOf(model::CostItem item) {
    switch (item) {
    case model::CostItem::Wages:
        return LineList::Wages;
    case model::CostItem::Materials:
        return LineList::Materials;
    case model::CostItem::Fuel:
        return LineList::Fuel;
    case model::CostItem::Depreciation:
        return LineList::Assets;
    case model::CostItem::Repair:
        return LineList::Repair;
    case model::CostItem::Tools:
        return LineList::Tools;
    case model::CostItem::Protection:
        return LineList::Protection;
    case model::CostItem::Other:
        return LineList::Other;
    default:
        return std::nullopt;
    }
}

bool placeExists(const model::Organisation& org, const LinePlace& place) {
    return findCosts(org, place) != nullptr;
}

int lineCount(const model::Organisation& org, const LinePlace& place) {
    int count = 0;
    // The count stays 0 when the place no longer exists.
    visit(org, place, [&](const auto& lines, const auto&) { count = int(lines.size()); });
    return count;
}

int lineId(const model::Organisation& org, const LinePlace& place, int index) {
    int id = 0;
    visit(org, place, [&](const auto& lines, const auto&) {
        // An index outside the list leaves the id at 0.
        if (index >= 0 && size_t(index) < lines.size())
            id = lines[size_t(index)].id;
    });
    return id;
}

QString lineName(const model::Organisation& org, const LinePlace& place, int id) {
    QString name;
    visit(org, place, [&](const auto& lines, const auto& fields) {
        // The name is the text of the first field, which each table puts first.
        if (const auto* line = findLine(lines, id))
            name = fieldText(*line, fields.front());
    });
    return name;
}

Positions positions(const model::Organisation& org, const LinePlace& place) {
    // For stationery the positions come from management's wage lines whatever place.management
    // says.
    const model::CostLines* costs =
        place.list == LineList::Stationery ? &org.management.costs : findCosts(org, place);
    Positions known;
    if (costs)
        for (const model::WageLine& line : costs->wages)
            known.emplace_back(line.id, line.position);
    return known;
}

int provisionsFor(const model::Organisation& org, const LinePlace& place, int id) {
    const model::CostLines* costs = findCosts(org, place);
    // Only wage lines have provisions tied to them; tools and protection of the same cost lines
    // count, plus stationery on the management line.
    if (place.list != LineList::Wages || !costs)
        return 0;
    auto count = [id](const std::vector<model::ProvisionLine>& lines) {
        return int(std::count_if(lines.begin(), lines.end(),
                                 [id](const auto& line) { return line.positionId == id; }));
    };
    return count(costs->tools) + count(costs->protection) +
           (place.management ? count(org.management.stationery) : 0);
}

namespace {

// The working-time norm a new wage line starts with: that of the wage line
// added last in the file (the highest id), or else the calendar's norm of a
// 40-hour week for the calculation period's year.
double newLineYearHours(const model::Organisation& org) {
    const model::WageLine* last = nullptr;
    // The wage line with the highest id and a positive norm wins, searched over every work and the
    // management line.
    auto consider = [&last](const model::CostLines& costs) {
        for (const model::WageLine& line : costs.wages)
            if (line.yearHours > 0 && (!last || line.id > last->id))
                last = &line;
    };
    for (const model::Building& building : org.buildings)
        for (const model::Work& work : building.works)
            consider(work.costs);
    consider(org.management.costs);
    if (last)
        return last->yearHours;
    // The fallback also depends on today's date.
    return model::defaultYearHours(org.parameters.periodStart, QDate::currentDate());
}

} // namespace

std::vector<LineField> lineFields(const model::Organisation& org, const LinePlace& place, int id) {
    std::vector<LineField> result;
    const Positions known = positions(org, place);
    visit(org, place, [&](const auto& lines, const auto& fields) {
        using Line = std::decay_t<decltype(lines.front())>;
        // An id of 0 asks for a new line.
        const Line* found = id ? findLine(lines, id) : nullptr;
        Line fresh;
        // A new line is provided for the work's first position.
        if constexpr (std::is_same_v<Line, model::ProvisionLine>)
            if (!known.empty())
                fresh.positionId = known.front().first;
        if constexpr (std::is_same_v<Line, model::WageLine>)
            fresh.yearHours = newLineYearHours(org);
        // The fresh defaults are used when the id is 0 or no line has it.
        const Line& line = found ? *found : fresh;
        for (const auto& field : fields)
            result.push_back({QString::fromLatin1(field.name), QString::fromUtf8(field.label),
                              field.type, fieldText(line, field)});
    });
    return result;
}

QString setLine(model::Organisation& org, const LinePlace& place, int id,
                const QStringList& texts) {
    // Checked before visit so that a missing work gets its own message, apart from a missing line.
    if (!placeExists(org, place))
        return QStringLiteral("Работа не найдена: возможно, ее удалили в другом окне.");
    const Positions known = positions(org, place);
    QString error;
    visit(org, place, [&](auto& lines, const auto& fields) {
        using Line = std::decay_t<decltype(lines.front())>;
        Line* found = id ? findLine(lines, id) : nullptr;
        if (id && !found) {
            error = QStringLiteral("Строка не найдена: возможно, ее удалили в другом окне.");
            return;
        }
        // The copy is edited, so a field that fails to read leaves the stored line untouched.
        Line line = found ? *found : Line{};
        for (size_t i = 0; i < fields.size() && error.isEmpty(); ++i)
            error = setField(line, fields[i], texts.value(int(i)), known);
        if (!error.isEmpty())
            return;
        if (found)
            *found = line;
        else
            lines.push_back(line);
    });
    return error;
}

void removeLine(model::Organisation& org, const LinePlace& place, int id) {
    visit(org, place, [&](auto& lines, const auto&) {
        // Only the first line with the id is removed; if no line has it, nothing changes.
        for (auto it = lines.begin(); it != lines.end(); ++it)
            if (it->id == id) {
                lines.erase(it);
                return;
            }
    });
}

model::Change lineChange(const LinePlace& place) {
    // A management place reports a management change; any other reports a change of its building's
    // work.
    if (place.management)
        return {model::Change::Management};
    return {model::Change::Work, place.building, place.work};
}
