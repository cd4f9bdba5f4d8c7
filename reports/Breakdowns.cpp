// The cost-item breakdowns: one row per cost line of each work of a building
// (or of the management line) with a total row (T14 to T21), the taxes (T24,
// T25, and T13's rows), the management's other costs (T22, T221 to T2212),
// its totals (T23) and the development funds (T26, T27).

#include "reports/Filling.h"

#include <map>
#include <numeric>
#include <tuple>

namespace reports::detail {

namespace {

using model::CostItem;

// Captions of the management expense kinds, indexed by kind; T22 writes one row per entry in this
// order, so the order must follow the kinds' indices. The array's size is fixed by
// managementExpenseKinds, so it can't take more initialisers than there are kinds.
const char* const ExpenseKinds[model::managementExpenseKinds] = {
    "Почтово-телеграфные и телефонные расходы",
    "Содержание вычислительной техники",
    "Канцелярские товары",
    "Командировки и перемещения",
    "Транспортные расходы",
    "Затраты на оплату консультационных, информационных и аудиторских услуг",
    "Представительские расходы",
    "Содержание зданий (офиса), сооружений",
    "Подготовка и переподготовка кадров",
    "Оплата процентов по кредитам, ссудам, услуг банков",
    "Расходы, связанные с рекламой",
    "Прочие расходы",
};

// The sources hold the Cyrillic captions as UTF-8 literals, so each goes through fromUtf8 before
// it is written.
QString u(const char* s) {
    return QString::fromUtf8(s);
}

// One owner of cost lines: a work of the building, or the management line
// (or its part that falls on one building: every amount, quantity and
// headcount of its lines taken `part` times).
struct Owner {
    QString group;
    QString name;
    // Borrowed from the organisation in Input; an Owner must not outlive it.
    const model::CostLines* costs;
    // A copy of the calculated lines, so the owners built for the whole management share none of
    // their results' storage.
    engine::LineResults lines;
    // Set only for management owners; T21 uses it to list the management's expense lines by kind
    // instead of the work's other lines.
    const model::ManagementLine* management = nullptr;
    // 1 for a work and for the whole management line; a building's share when the management is
    // split by buildings.
    double part = 1;
};

bool byBuildings(const Input& in) {
    return in.target.lines == Lines::ManagementByBuildings;
}

// The management line's part of each building, in the buildings' order.
std::vector<double> managementParts(const Input& in) {
    // One part per building index, from engine::managementPart, so parts[b] matches
    // organisation.buildings[b].
    std::vector<double> parts;
    for (size_t b = 0; b < in.organisation.buildings.size(); ++b)
        parts.push_back(engine::managementPart(in.organisation, in.result, b));
    return parts;
}

// Building, and any value not listed, falls out of the switch into the address of the target
// building.
QString scopeText(const Input& in) {
    switch (in.target.lines) {
    case Lines::Management:
        return u("Управление (общеэксплуатационные расходы)");
    case Lines::ManagementByBuildings:
        return u("Управление (общеэксплуатационные расходы) в разрезе объектов");
    case Lines::Building:
        break;
    }
    return u("Объект: ") + building(in).address();
}

// Yields the rows' owners in one of three shapes: the whole management line once, the management
// line once per building scaled by that building's part, or each work of the target building with
// part 1.
std::vector<Owner> owners(const Input& in) {
    std::vector<Owner> list;
    const model::ManagementLine& m = in.organisation.management;
    if (in.target.lines == Lines::Management) {
        // Aggregate order is group, name, costs, lines, management, part; the group is left empty
        // and the part keeps its default of 1.
        list.push_back({{}, u("Управление"), &m.costs, in.result.management, &m});
        return list;
    }
    if (byBuildings(in)) {
        const std::vector<double> parts = managementParts(in);
        for (size_t b = 0; b < parts.size(); ++b)
            list.push_back({in.organisation.buildings[b].address(), u("Управление"), &m.costs,
                            in.result.management, &m, parts[b]});
        return list;
    }
    const model::Building& b = building(in);
    // Each work's results come from engine::workLines by building and work index, so works line up
    // with the calculated results by position.
    for (size_t w = 0; w < b.works.size(); ++w)
        list.push_back(
            {b.works[w].group, b.works[w].name, &b.works[w].costs,
             engine::workLines(in.organisation, in.result, size_t(in.target.building), w)});
    return list;
}

// One table row: texts and numbers from column D on.
struct Value {
    bool isText = false;
    QString text;
    double number = 0;
    // Implicit constructors let a row be written as one braced list mixing texts and numbers.
    Value(const QString& t) : isText(true), text(t) {}
    Value(double n) : number(n) {}
};

struct Table {
    // First data row; the numbered rows go from here down.
    int dataRow;
    // Last column the bold style of the total row reaches.
    int lastColumn;
    std::vector<int> sums; // the columns the total row sums
};

// The sum of column c from row first to the row above `total`; 0 with no rows.
void columnTotal(xls::Sheet& s, int c, int first, int total) {
    // With rows 15 to 17 and the total on 18, the total is the SUM over 15 to 17; with no rows the
    // total row is the data row itself, so a plain 0 is written instead of a formula over an empty
    // range.
    if (total > first)
        formula(s, c, total, "=SUM(" + cell(c, first) + ":" + cell(c, total - 1) + ")");
    else
        number(s, c, total, 0);
}

// The rows from the data row on, then a bold total row; the scope in the row
// under the period caption.
void writeTable(const Input& in, xls::Sheet& s, const Table& t, int scopeRow,
                const std::vector<std::pair<const Owner*, std::vector<Value>>>& rows) {
    // Every table in breakdown passes 12; a scope row of 0 or less skips the scope line.
    if (scopeRow > 0)
        s.setText(cell(0, scopeRow), utf8(scopeText(in)));
    const int first = t.dataRow;
    // spread is asked for one row per data row plus one for the total, and the row before the one
    // it returns takes the total.
    const int total = spread(s, first, int(rows.size()) + 1) - 1;
    int row = first;
    for (const auto& [owner, values] : rows) {
        // Row numbers count from 1 at the data row.
        number(s, 0, row, row - first + 1);
        text(s, 1, row, owner->group);
        text(s, 2, row, owner->name);
        // Values fill columns from D (index 3) onward, one per value, in the order the row lists
        // them.
        int column = 3;
        for (const Value& v : values) {
            if (v.isText)
                text(s, column, row, v.text);
            else
                number(s, column, row, v.number);
            ++column;
        }
        ++row;
    }
    text(s, 1, total, u("ИТОГО"));
    // Only the columns listed in sums get a total; the others stay blank on the total row.
    for (int c : t.sums)
        columnTotal(s, c, first, total);
    s.restyle(total, 0, t.lastColumn, [](xls::Format& f) { f.bold(); });
}

using Rows = std::vector<std::pair<const Owner*, std::vector<Value>>>;

QString rateText(double v) {
    // Fifteen significant digits in 'g' format give a short exact text: 3.1 stays "3.1" and 18
    // stays "18". taxRows turns the text back into a number, and an empty rate means no rate cell
    // at all.
    return QString::number(v, 'g', 15);
}

// Lines and results are paired by index up to the shorter list. Per-year quantity, headcount and
// sum are scaled by the owner's part, but the norm quantity and price are not. The sum is the
// ninth value, so it lands in column index 11, the column T19 and T20 total.
void provisionRows(const std::vector<model::ProvisionLine>& lines,
                   const std::vector<engine::ProvisionResult>& results, const Owner& o,
                   Rows& rows) {
    for (size_t i = 0; i < lines.size() && i < results.size(); ++i) {
        const model::ProvisionLine& l = lines[i];
        const engine::ProvisionResult& r = results[i];
        rows.push_back(
            {&o,
             {l.name, l.unit, l.normQuantity, engine::textNumber(l.normYears), r.perYear * o.part,
              l.price, r.position, r.headcount * o.part, r.sum * o.part, l.note}});
    }
}

// Gathers the rows of every owner for the one kind of cost line the form name picks, then writes
// them with that form's layout. Quantities, sums and headcounts are scaled by the owner's part,
// while prices, grades and rates are not. Material and fuel prices are multiplied by their
// deflators, so the price shown is the one the sum was calculated with.
void breakdown(const std::string& name, const Input& in, xls::Sheet& s) {
    const std::vector<Owner> list = owners(in);
    const model::Deflators& defl = in.organisation.parameters.deflators;
    Rows rows;
    for (const Owner& o : list) {
        const model::CostLines& c = *o.costs;
        const engine::LineResults& r = o.lines;
        const double k = o.part;
        if (name == "T14")
            for (size_t i = 0; i < c.wages.size() && i < r.wages.size(); ++i) {
                const engine::WageResult& w = r.wages[i];
                // Columns D to M are position, headcount, labour, grade, rate, wage, month, year
                // and the two social figures; indices 9 to 12 (month to social a month) are the
                // ones T14 totals.
                rows.push_back({&o,
                                {c.wages[i].position, w.headcount * k, w.labour * k,
                                 double(c.wages[i].grade), w.rate, w.wage, w.month * k, w.year * k,
                                 w.socialYear * k, w.socialMonth * k}});
            }
        else if (name == "T15")
            for (size_t i = 0; i < c.materials.size() && i < r.materials.size(); ++i) {
                const model::MaterialLine& m = c.materials[i];
                rows.push_back({&o,
                                {m.name, m.unit, r.materials[i].quantity * k,
                                 m.price * defl.materials, r.materials[i].sum * k, m.note}});
            }
        else if (name == "T16")
            for (size_t i = 0; i < c.fuel.size() && i < r.fuel.size(); ++i) {
                const model::FuelLine& f = c.fuel[i];
                rows.push_back({&o,
                                {f.vehicle, f.fuel, f.unit, f.quantity * k, f.price * defl.fuel,
                                 r.fuel[i] * k, f.note}});
            }
        else if (name == "T17")
            for (size_t i = 0; i < c.assets.size() && i < r.assets.size(); ++i) {
                const model::AssetLine& a = c.assets[i];
                rows.push_back({&o,
                                {a.name, a.cost * k, engine::textNumber(a.serviceYears),
                                 r.assets[i].normPercent / 100, r.assets[i].sum * k, a.note}});
            }
        else if (name == "T18")
            for (size_t i = 0; i < c.repair.size() && i < r.repair.size(); ++i)
                rows.push_back({&o, {c.repair[i].name, r.repair[i] * k, c.repair[i].note}});
        else if (name == "T19")
            provisionRows(c.tools, r.tools, o, rows);
        else if (name == "T20")
            provisionRows(c.protection, r.protection, o, rows);
        else if (name == "T21") {
            // A management owner lists the expense lines of every kind in kind order; a work owner
            // lists its other lines.
            if (o.management)
                for (int k = 0; k < model::managementExpenseKinds; ++k)
                    for (const model::ExpenseLine& e : o.management->expenses[size_t(k)])
                        rows.push_back({&o, {e.name, e.sum * k, e.note}});
            else
                for (const model::ExpenseLine& e : c.other)
                    rows.push_back({&o, {e.name, e.sum, e.note}});
        }
    }
    // Per form: its data row, last column, summed columns, the free row for the scope.
    static const std::map<std::string, std::pair<Table, int>> tables = {
        {"T14", {{15, 12, {9, 10, 11, 12}}, 12}},
        {"T15", {{15, 8, {7}}, 12}},
        {"T16", {{15, 9, {8}}, 12}},
        {"T17", {{15, 8, {7}}, 12}},
        {"T18", {{15, 5, {4}}, 12}},
        {"T19", {{15, 12, {11}}, 12}},
        {"T20", {{15, 12, {11}}, 12}},
        {"T21", {{15, 5, {4}}, 12}},
    };
    // at() throws std::out_of_range for a name missing from the table, so only the eight form
    // names listed there may reach this point.
    const auto& [table, scopeRow] = tables.at(name);
    // The period caption goes into A10 on every one of these forms.
    s.setText("A10", utf8(engine::periodText(in.organisation.parameters)));
    writeTable(in, s, table, scopeRow, rows);
}

// Names, sums and notes.
using ListLines = std::vector<std::tuple<QString, double, QString>>;

// Rows of numbered lines in columns A (number), B (name), C (sum) and D
// (the note, when the form has one) from the data row, with a bold total row.
void listRows(xls::Sheet& s, int dataRow, int lastColumn, int noteColumn, const ListLines& lines) {
    // Same layout as writeTable: one row per line plus a total row, with the total on the row
    // before the one spread returns.
    const int total = spread(s, dataRow, int(lines.size()) + 1) - 1;
    int row = dataRow;
    for (const auto& [name, sum, note] : lines) {
        number(s, 0, row, row - dataRow + 1);
        text(s, 1, row, name);
        number(s, 2, row, sum);
        // Callers pass -1 where the form has no note column.
        if (noteColumn > 0)
            text(s, noteColumn, row, note);
        ++row;
    }
    text(s, 1, total, u("ИТОГО"));
    columnTotal(s, 2, dataRow, total);
    s.restyle(total, 0, lastColumn, [](xls::Format& f) { f.bold(); });
}

// By buildings, a list of the management's other costs has a row per
// building: its address and its part of `sum`, the list's total.
ListLines buildingRows(const Input& in, xls::Sheet& s, double sum) {
    // Writes the scope into A11 as it builds the rows. For example, a sum of 1200 with parts 0.25
    // and 0.75 gives rows of 300 and 900.
    s.setText("A11", utf8(scopeText(in)));
    const std::vector<double> parts = managementParts(in);
    ListLines lines;
    for (size_t b = 0; b < parts.size(); ++b)
        lines.emplace_back(in.organisation.buildings[b].address(), sum * parts[b], QString());
    return lines;
}

void T22(const Input& in, xls::Sheet& s) {
    s.setText("A9", utf8(engine::periodText(in.organisation.parameters)));
    const auto& kinds = in.result.management.expenseKinds;
    ListLines lines;
    if (byBuildings(in))
        lines = buildingRows(in, s, std::accumulate(kinds.begin(), kinds.end(), 0.0));
    else
        for (int k = 0; k < model::managementExpenseKinds; ++k)
            lines.emplace_back(u(ExpenseKinds[k]), kinds[size_t(k)], QString());
    // Data from row 15, bold through column C, no note column.
    listRows(s, 15, 2, -1, lines);
}

// kind is zero-based; by buildings, that kind's calculated sum is split; otherwise the
// management's own lines of that kind are listed with their entered sums and notes in column D
// from row 13.
void subItem(int kind, const Input& in, xls::Sheet& s) {
    s.setText("A9", utf8(engine::periodText(in.organisation.parameters)));
    ListLines lines;
    if (byBuildings(in))
        lines = buildingRows(in, s, in.result.management.expenseKinds[size_t(kind)]);
    else
        for (const model::ExpenseLine& e : in.organisation.management.expenses[size_t(kind)])
            lines.emplace_back(e.name, e.sum, e.note);
    listRows(s, 13, 3, 3, lines);
}

// The index of stationery among the expense kinds, the third caption in ExpenseKinds; T223 splits
// this kind's calculated sum among the buildings.
constexpr int stationeryKind = 2;

// The stationery of the management line: provision lines; by buildings, the
// address and the part of the sum.
void T223(const Input& in, xls::Sheet& s) {
    s.setText("A9", utf8(engine::periodText(in.organisation.parameters)));
    const auto& lines = in.organisation.management.stationery;
    const auto& results = in.result.management.stationery;
    const bool perBuilding = byBuildings(in);
    const ListLines parts =
        perBuilding ? buildingRows(in, s, in.result.management.expenseKinds[stationeryKind])
                    : ListLines{};
    // By buildings, one row per building; otherwise lines and results are paired up to the shorter
    // list.
    const int count = perBuilding ? int(parts.size()) : int(std::min(lines.size(), results.size()));
    const int first = 15;
    const int total = spread(s, first, count + 1) - 1;
    for (int i = 0; i < count; ++i) {
        const int row = first + i;
        number(s, 0, row, i + 1);
        if (perBuilding) {
            text(s, 1, row, std::get<0>(parts[size_t(i)]));
            // Column J (index 9) holds the sum in both layouts, so the one total below serves
            // both.
            number(s, 9, row, std::get<1>(parts[size_t(i)]));
            // A building row has only its address and share; the provision columns are left empty.
            continue;
        }
        const model::ProvisionLine& l = lines[size_t(i)];
        const engine::ProvisionResult& r = results[size_t(i)];
        text(s, 1, row, l.name);
        text(s, 2, row, l.unit);
        number(s, 3, row, l.normQuantity);
        number(s, 4, row, engine::textNumber(l.normYears));
        number(s, 5, row, r.perYear);
        number(s, 6, row, l.price);
        text(s, 7, row, r.position);
        number(s, 8, row, r.headcount);
        number(s, 9, row, r.sum);
        text(s, 10, row, l.note);
    }
    text(s, 1, total, u("ИТОГО"));
    columnTotal(s, 9, first, total);
    s.restyle(total, 0, 10, [](xls::Format& f) { f.bold(); });
}

void T23(const Input& in, xls::Sheet& s) {
    const engine::LineResults& m = in.result.management;
    s.setText("A9", utf8(engine::periodText(in.organisation.parameters)));
    // The template's rows from 13 expect these items in exactly this order, then each expense kind
    // on the rows right after them.
    const CostItem items[] = {CostItem::Wages,        CostItem::Social, CostItem::Fuel,
                              CostItem::Depreciation, CostItem::Repair, CostItem::Tools,
                              CostItem::Protection,   CostItem::Other};
    int row = 13;
    for (CostItem item : items)
        number(s, 2, row++, m.items[item]);
    for (double kind : m.expenseKinds)
        number(s, 2, row++, kind);
    // The last three items go to fixed rows 34 to 36, whatever row the expense kinds ended on.
    number(s, 2, 34, m.items[CostItem::NonOperating]);
    number(s, 2, 35, m.items[CostItem::RetainedProfit]);
    number(s, 2, 36, m.items[CostItem::DeductedProfit]);
}

// Funds have no notes, so where the form has a note column (T27, column D) it stays empty.
void funds(const Input& in, xls::Sheet& s, const std::vector<model::DevelopmentFund>& list,
           int dataRow, int lastColumn, int noteColumn) {
    s.setText("A9", utf8(engine::periodText(in.organisation.parameters)));
    ListLines lines;
    for (const model::DevelopmentFund& f : list)
        lines.emplace_back(f.name, f.sum, QString());
    listRows(s, dataRow, lastColumn, noteColumn, lines);
}

} // namespace

// Lists each owner's taxes as rows of number, group, name, tax, rate and sum in columns A to F,
// and returns the row after them. VAT and property tax appear only under the traditional regime,
// while transport tax and motor insurance always do. For example, under a simplified regime one
// work gives two non-operating rows. Under that regime the simplified tax is read from the
// profitTax field.
int taxRows(const Input& in, xls::Sheet& s, int first, int formatRow, bool nonOperating,
            bool deducted) {
    const model::Taxes& t = in.organisation.taxes;
    const bool traditional = t.regime == model::TaxRegime::Traditional;
    const std::vector<Owner> list = owners(in);
    struct Tax {
        const Owner* owner;
        QString name;
        QString rate;
        double sum;
    };
    std::vector<Tax> taxes;
    for (const Owner& o : list) {
        const engine::NonOperatingResult& n = o.lines.nonOperating;
        const engine::DeductedResult& d = o.lines.deducted;
        const double k = o.part;
        if (nonOperating) {
            if (traditional)
                taxes.push_back({&o, u("НДС"), rateText(t.vat), n.vat * k});
            // No rate for transport tax or motor insurance, so their rate cell stays empty.
            taxes.push_back({&o, u("Транспортный налог"), {}, n.transport * k});
            if (traditional)
                taxes.push_back(
                    {&o, u("Налог на имущество"), rateText(t.propertyTax), n.property * k});
            taxes.push_back({&o, u("ОСАГО"), {}, n.motorInsurance * k});
        }
        if (deducted) {
            if (traditional) {
                taxes.push_back({&o, u("НДС с прибыли"), rateText(t.vat), d.vat * k});
                taxes.push_back(
                    {&o, u("Налог на прибыль"), rateText(t.profitTax), d.profitTax * k});
            } else
                taxes.push_back({&o, u("Единый налог по упрощенной системе"),
                                 rateText(t.simplifiedTax), d.profitTax * k});
        }
    }
    // In place, spread makes room for the rows at the formatted row; otherwise each row copies the
    // formats of the row above formatRow, columns A to G, falling back to the body format for a
    // cell that isn't there.
    const bool inPlace = formatRow == first;
    if (inPlace)
        spread(s, first, int(taxes.size()));
    int row = first;
    for (const Tax& tax : taxes) {
        if (!inPlace)
            for (int c = 0; c <= 6; ++c) {
                const xls::Cell* model = s.cells().find(xls::CellRef{formatRow - 1, c});
                s.format(cell(c, row), model ? s.formatOf(*model) : xls::Format::body());
            }
        s.restyle(row, 0, 6, [](xls::Format& f) { f.box(); });
        number(s, 0, row, row - first + 1);
        text(s, 1, row, tax.owner->group);
        text(s, 2, row, tax.owner->name);
        text(s, 3, row, tax.name);
        if (!tax.rate.isEmpty())
            number(s, 4, row, tax.rate.toDouble());
        number(s, 5, row, tax.sum);
        ++row;
    }
    // In place, at least one row counts even with no taxes, so the total after an empty list lands
    // below the template's row: 16 for a first row of 15.
    return inPlace ? first + std::max(int(taxes.size()), 1) : row;
}

// Dispatches on the report name; for any name it does not handle it writes nothing and returns
// false.
bool fillBreakdown(const Report& r, const Input& in, xls::Workbook& book) {
    xls::Sheet& s = book.sheet;
    const std::string& n = r.name;
    if (n == "T14" || n == "T15" || n == "T16" || n == "T17" || n == "T18" || n == "T19" ||
        n == "T20" || n == "T21")
        breakdown(n, in, s);
    else if (n == "T22")
        T22(in, s);
    else if (n == "T223")
        T223(in, s);
    else if (n.rfind("T22", 0) == 0 && n.size() > 3) {
        subItem(std::stoi(n.substr(3)) - 1, in, s);
    } else if (n == "T23")
        T23(in, s);
    else if (n == "T24") {
        s.setText("A9", utf8(engine::periodText(in.organisation.parameters)));
        s.setText("A11", utf8(scopeText(in)));
        // T24 sums column F from row 15 down to the row taxRows returns; T25 has no total row.
        const int total = taxRows(in, s, 15, 15, true, false);
        s.hideRow(total, false);
        columnTotal(s, 5, 15, total);
    } else if (n == "T25") {
        s.setText("A9", utf8(engine::periodText(in.organisation.parameters)));
        s.setText("A11", utf8(scopeText(in)));
        taxRows(in, s, 15, 15, false, true);
    } else if (n == "T26")
        funds(in, s, in.organisation.organisationFunds, 15, 6, -1);
    else if (n == "T27")
        funds(in, s, in.organisation.socialFunds, 13, 3, 3);
    else
        return false;
    return true;
}

} // namespace reports::detail
