// The cost, tariff and estimate reports: T5 and T6 (full cost of a building),
// T7, T8 and T9 (tariffs by cost item), T10 (local estimate of one work), T11
// (income and expenses of a building by month).

#include "reports/Filling.h"

#include "engine/format.h"

#include <map>

namespace reports::detail {

namespace {

using model::CostItem;

using model::workKindNames;

// Columns D to U of a tariff row: the tariff, the total, the profit, the
// full cost, the non-operating costs, the direct costs and their items.
void tariffFigures(xls::Sheet& s, int row, const engine::Items& i) {
    const double profit = i[CostItem::DeductedProfit] + i[CostItem::RetainedProfit];
    const double direct = i[CostItem::Direct];
    const double nonOperating = i[CostItem::NonOperating];
    const double figures[] = {i.tariff,
                              i.total,
                              profit,
                              i[CostItem::DeductedProfit],
                              i[CostItem::RetainedProfit],
                              direct + nonOperating,
                              nonOperating,
                              direct,
                              i[CostItem::Wages],
                              i[CostItem::Social],
                              i[CostItem::Materials],
                              i[CostItem::Fuel],
                              i[CostItem::Depreciation],
                              i[CostItem::Repair],
                              i[CostItem::Tools],
                              i[CostItem::Protection],
                              i[CostItem::Other],
                              i[CostItem::ManagementShare]};
    int column = 3;
    for (double f : figures)
        number(s, column++, row, f);
}

struct TariffRow {
    QString number;
    QString name;
    bool bold = false;
    bool work = false; // also named in the hidden work column
    engine::Items items;
};

// The management line as a service of its own, its share for `area`.
bool managementShare(const Input& in, double area, double allArea, engine::Items& share) {
    const engine::Items& m = in.result.management.items;
    if (in.organisation.parameters.management != model::ManagementWay::SeparateService ||
        m.total == 0)
        return false;
    const double part = allArea > 0 ? area / allArea : 0;
    share = engine::Items{};
    for (size_t k = 0; k < m.amounts.size(); ++k)
        share.amounts[k] = m.amounts[k] * part;
    share.total = m.total * part;
    share = tariffOn(share, area);
    return true;
}

double allArea(const model::Organisation& org) {
    double a = 0;
    for (const model::Building& b : org.buildings)
        a += b.area();
    return a;
}

// The rows of a set of buildings: the management line where it is a service
// of its own, then per kind a bold row, per group a bold row and per work a
// row (works only for one building). The figures are summed over the set,
// the tariffs on the set's area.
std::vector<TariffRow> tariffRows(const Input& in, const std::vector<size_t>& buildings,
                                  bool perWork, engine::Items& total) {
    double area = 0;
    for (size_t b : buildings)
        area += in.organisation.buildings[b].area();
    std::vector<TariffRow> rows;
    total = engine::Items{};
    engine::Items share;
    if (managementShare(in, area, allArea(in.organisation), share)) {
        rows.push_back({QStringLiteral("1."), QString::fromUtf8("Управление"), true, false, share});
        total += share;
    }
    for (int kind = 0; kind < model::workKindCount; ++kind) {
        // Groups in the order of their first work; works in the buildings' order.
        std::vector<QString> groups;
        std::map<QString, engine::Items> groupItems;
        std::map<QString, std::vector<TariffRow>> groupWorks;
        engine::Items kindItems;
        for (size_t b : buildings) {
            const model::Building& building = in.organisation.buildings[b];
            for (size_t w = 0; w < building.works.size(); ++w) {
                const model::Work& work = building.works[w];
                if (int(work.kind) != kind)
                    continue;
                const engine::Items& items = in.result.buildings[b].works[w].items;
                if (!groupItems.count(work.group))
                    groups.push_back(work.group);
                groupItems[work.group] += items;
                kindItems += items;
                if (perWork)
                    groupWorks[work.group].push_back(
                        {{}, work.name, false, true, tariffOn(items, area)});
            }
        }
        if (groups.empty())
            continue;
        const QString k = QString::number(rows.size() + 1) + QLatin1Char('.');
        rows.push_back(
            {k, QString::fromUtf8(workKindNames[kind]), true, false, tariffOn(kindItems, area)});
        total += kindItems;
        int g = 0;
        for (const QString& group : groups) {
            const QString gn = k + QString::number(++g) + QLatin1Char('.');
            rows.push_back({gn, group, true, false, tariffOn(groupItems[group], area)});
            int n = 0;
            for (TariffRow& r : groupWorks[group]) {
                r.number = gn + QString::number(++n) + QLatin1Char('.');
                rows.push_back(r);
            }
        }
    }
    total = tariffOn(total, area);
    return rows;
}

// Writes the rows from `first` on, each like row `first` (bold), a work row
// regular.
void writeTariffRows(xls::Sheet& s, int first, const std::vector<TariffRow>& rows) {
    spread(s, first, int(rows.size()));
    int row = first;
    for (const TariffRow& r : rows) {
        text(s, 0, row, r.number);
        text(s, 1, row, r.name);
        if (r.work)
            text(s, 2, row, r.name);
        tariffFigures(s, row, r.items);
        if (!r.bold)
            s.restyle(row, 0, 20, [](xls::Format& f) { f.bold(false); });
        ++row;
    }
}

QString areaText(double area) {
    return format::plain(area);
}

void T7(const Input& in, xls::Sheet& s) {
    const model::Building& b = building(in);
    s.setText("A13", utf8(b.address()));
    s.setText("A15", utf8(engine::periodText(in.organisation.parameters)));
    s.setText("A17", utf8(QString::fromUtf8("Общая площадь жилых помещений в многоквартирном доме: "
                                            "%1 кв.м")
                              .arg(areaText(b.characteristics.residentialArea))));
    s.setText("A18",
              utf8(QString::fromUtf8("Общая площадь нежилых помещений в многоквартирном доме: "
                                     "%1 кв.м")
                       .arg(areaText(b.characteristics.nonResidentialArea))));
    engine::Items total;
    const auto rows = tariffRows(in, {size_t(in.target.building)}, true, total);
    tariffFigures(s, 22, total);
    // The data start at the bold pattern row 24; row 23 parts them from the total.
    writeTariffRows(s, 24, rows);
}

QString normalName(const QString& name) {
    return name.simplified().toLower();
}

void T8(const Input& in, xls::Sheet& s) {
    const model::Organisation& org = in.organisation;
    s.setText("A13", utf8(engine::periodText(org.parameters)));
    const double area = allArea(org);

    // The classification rows 22 to 53 by number and by name.
    std::map<QString, int> byNumber, byName;
    for (int row = 22; row <= 53; ++row) {
        const xls::Cell* number = s.cells().find(xls::CellRef{row - 1, 0});
        const xls::Cell* name = s.cells().find(xls::CellRef{row - 1, 1});
        if (!number || !name)
            continue;
        byNumber[QString::fromStdString(number->text)] = row;
        byName[normalName(QString::fromStdString(name->text))] = row;
    }
    std::map<int, engine::Items> sums;
    // Adds to the row and to every row whose number starts its number.
    auto add = [&](int row, const engine::Items& items) {
        const auto number = QString::fromStdString(s.cells().at(xls::CellRef{row - 1, 0}).text);
        for (const auto& [n, r] : byNumber)
            if (number.startsWith(n))
                sums[r] += items;
    };
    const QString kindRow[] = {QStringLiteral("2.1."), QStringLiteral("2.1."),
                               QStringLiteral("2.2."), QStringLiteral("2.3."), QString()};
    for (size_t b = 0; b < org.buildings.size(); ++b)
        for (size_t w = 0; w < org.buildings[b].works.size(); ++w) {
            const model::Work& work = org.buildings[b].works[w];
            const engine::Items& items = in.result.buildings[b].works[w].items;
            if (const auto it = byName.find(normalName(work.group)); it != byName.end())
                add(it->second, items);
            else if (const QString& k = kindRow[int(work.kind)]; !k.isEmpty())
                add(byNumber.at(k), items);
        }
    engine::Items management;
    if (managementShare(in, area, area, management))
        sums[byNumber.at(QStringLiteral("1."))] = management;
    tariffFigures(s, 21, tariffOn(in.result.total, area));
    for (int row = 22; row <= 53; ++row)
        tariffFigures(s, row, tariffOn(sums[row], area));
}

void T9(const Input& in, xls::Sheet& s) {
    const model::Organisation& org = in.organisation;
    std::vector<size_t> chosen;
    for (size_t b = 0; b < org.buildings.size(); ++b)
        if (org.buildings[b].characteristics.category.simplified() ==
            in.target.improvement.simplified())
            chosen.push_back(b);
    if (chosen.empty())
        throw std::invalid_argument("no building of that degree of improvement");
    s.setText("A13", utf8(in.target.improvement));
    s.setText("A16", utf8(engine::periodText(org.parameters)));
    engine::Items total;
    const auto rows = tariffRows(in, chosen, false, total);
    tariffFigures(s, 22, total);
    if (!rows.empty()) {
        s.insertRows(23, int(rows.size()), 22);
        int row = 23;
        for (const TariffRow& r : rows) {
            text(s, 0, row, r.number);
            text(s, 1, row, r.name);
            tariffFigures(s, row, r.items);
            if (!r.bold)
                s.restyle(row, 0, 20, [](xls::Format& f) { f.bold(false); });
            ++row;
        }
    }
}

// The local estimate: the nine cost items of the work as estimate lines
// inserted above the totals, in the look of the format row 24 with the
// table's lines.
void T10(const Input& in, xls::Sheet& s) {
    const model::Building& b = building(in);
    const model::Work& w = work(in);
    const engine::Items& items =
        in.result.buildings[size_t(in.target.building)].works[size_t(in.target.work)].items;
    s.setText("A7", utf8(b.address()));
    s.setText("A11", utf8(areaText(b.characteristics.residentialArea)));
    s.setText("A13", utf8(areaText(b.characteristics.nonResidentialArea)));
    s.setText("A19", utf8(w.name));
    s.setText("A22", utf8(engine::periodText(in.organisation.parameters)));

    constexpr int FormatRow = 24, Totals = 26, Lines = 9;
    s.insertRows(Totals, Lines, FormatRow);
    const struct {
        const char* label;
        CostItem item;
    } lines[Lines] = {
        {"Оплата труда", CostItem::Wages},
        {"Отчисления на социальные нужды", CostItem::Social},
        {"Материалы", CostItem::Materials},
        {"Топливо и ГСМ", CostItem::Fuel},
        {"Амортизация", CostItem::Depreciation},
        {"Ремонт и техническое обслуживание", CostItem::Repair},
        {"Инструменты и оборудование (МБП)", CostItem::Tools},
        {"Охрана труда", CostItem::Protection},
        {"Прочие прямые расходы", CostItem::Other},
    };
    for (int i = 0; i < Lines; ++i) {
        const int row = Totals + i;
        s.restyle(row, 0, 6, [](xls::Format& f) { f.box(); });
        number(s, 0, row, i + 1);
        s.setText(cell(1, row), lines[i].label);
        s.setText(cell(2, row), "руб.");
        number(s, 5, row, items[lines[i].item]);
    }
    const int shift = Lines;
    formula(s, 5, 26 + shift, "=SUM(F26:F34)");
    number(s, 5, 27 + shift, items[CostItem::ManagementShare]);
    number(s, 5, 29 + shift, items[CostItem::NonOperating]);
    const double area = b.area();
    const double fullCost = items[CostItem::Direct] + items[CostItem::NonOperating];
    number(s, 5, 31 + shift, area > 0 ? fullCost / area / 12 : 0);
    number(s, 5, 33 + shift, items[CostItem::DeductedProfit]);
    number(s, 5, 34 + shift, items[CostItem::RetainedProfit]);
    number(s, 5, 36 + shift, items.tariff);
    number(s, 5, 47 + shift, engine::textNumber(in.organisation.parameters.plannedProfitability));
}

// The works of a building summed by kind; the management line's share of the
// building where it is a service of its own.
struct ByKind {
    engine::Items kinds[model::workKindCount];
    engine::Items management; // zero unless a service of its own
    engine::Items all;        // every work and the management share
};

ByKind byKind(const Input& in) {
    const model::Building& b = building(in);
    const engine::BuildingResult& r = in.result.buildings[size_t(in.target.building)];
    ByKind k;
    for (size_t w = 0; w < b.works.size(); ++w) {
        k.kinds[int(b.works[w].kind)] += r.works[w].items;
        k.all += r.works[w].items;
    }
    managementShare(in, b.area(), allArea(in.organisation), k.management);
    k.all += k.management;
    return k;
}

// The nine items of a maintenance or repair group, in the forms' order.
const CostItem NineItems[] = {CostItem::Wages, CostItem::Social,       CostItem::Materials,
                              CostItem::Fuel,  CostItem::Depreciation, CostItem::Repair,
                              CostItem::Tools, CostItem::Protection,   CostItem::Other};
// The eight of the management line (it has no materials).
const CostItem EightItems[] = {CostItem::Wages,        CostItem::Social, CostItem::Fuel,
                               CostItem::Depreciation, CostItem::Repair, CostItem::Tools,
                               CostItem::Protection,   CostItem::Other};

template <size_t N>
void itemColumn(xls::Sheet& s, int column, int firstRow, const CostItem (&items)[N],
                const engine::Items& figures) {
    for (size_t i = 0; i < N; ++i)
        number(s, column, firstRow + int(i), figures[items[i]]);
}

void costHead(const Input& in, xls::Sheet& s) {
    const model::Building& b = building(in);
    s.setText("A2", utf8(QString::fromUtf8("Организация ") + in.organisation.particulars.name));
    s.setText("A11", utf8(b.address()));
    s.setText("A13", utf8(engine::periodText(in.organisation.parameters)));
    number(s, 2, 19, b.characteristics.residentialArea);
    number(s, 2, 20, b.characteristics.nonResidentialArea);
}

// Full cost, free form: management, maintenance, current and capital repair
// by item.
void T5(const Input& in, xls::Sheet& s) {
    costHead(in, s);
    const ByKind k = byKind(in);
    engine::Items maintenance = k.kinds[int(model::WorkKind::Periodic)];
    maintenance += k.kinds[int(model::WorkKind::Minor)];
    itemColumn(s, 2, 23, EightItems, k.management);
    itemColumn(s, 2, 32, NineItems, maintenance);
    itemColumn(s, 2, 42, NineItems, k.kinds[int(model::WorkKind::Current)]);
    itemColumn(s, 2, 52, NineItems, k.kinds[int(model::WorkKind::Capital)]);
    engine::Items shown = k.all; // without the utilities, which the form does not show
    const engine::Items& utility = k.kinds[int(model::WorkKind::Utility)];
    number(s, 2, 61, shown[CostItem::ManagementShare] - utility[CostItem::ManagementShare]);
    number(s, 2, 63, shown[CostItem::NonOperating] - utility[CostItem::NonOperating]);
    number(s, 2, 67, shown[CostItem::DeductedProfit] - utility[CostItem::DeductedProfit]);
    number(s, 2, 68, shown[CostItem::RetainedProfit] - utility[CostItem::RetainedProfit]);
    number(s, 2, 80, engine::textNumber(in.organisation.parameters.plannedProfitability));
}

// Which group of form 6-ж a work belongs to, by its group's name: 1 repair
// of the structure, 2 engineering systems, 3 sanitary upkeep of the building
// and its grounds.
int formGroup(const QString& group) {
    const QString g = group.toLower();
    for (const char* w : {"убор", "благоустр", "озелен", "мусор", "дезинс", "дератиз", "тбо",
                          "придомов", "санитар"})
        if (g.contains(QString::fromUtf8(w)))
            return 3;
    for (const char* w : {"систем", "оборудован", "лифт", "вентиляц", "водо", "электр", "отоплен",
                          "газ", "дымоудал", "хвс", "гвс", "канализ"})
        if (g.contains(QString::fromUtf8(w)))
            return 2;
    return 1;
}

// Full cost in the layout of form 6-ж.
void T6(const Input& in, xls::Sheet& s) {
    costHead(in, s);
    const model::Building& b = building(in);
    const engine::BuildingResult& r = in.result.buildings[size_t(in.target.building)];
    engine::Items groups[3], capital, shown;
    for (size_t w = 0; w < b.works.size(); ++w) {
        const model::Work& work = b.works[w];
        const engine::Items& items = r.works[w].items;
        if (work.kind == model::WorkKind::Utility)
            continue;
        shown += items;
        if (work.kind == model::WorkKind::Capital)
            capital += items;
        else
            groups[formGroup(work.group) - 1] += items;
    }
    engine::Items management;
    managementShare(in, b.area(), allArea(in.organisation), management);
    shown += management;
    for (int g = 0; g < 3; ++g)
        itemColumn(s, 2, 23 + 10 * g, NineItems, groups[g]);
    const double capitalDirect = capital[CostItem::Direct] - capital[CostItem::ManagementShare];
    number(s, 2, 52, capitalDirect);
    number(s, 2, 57, shown[CostItem::ManagementShare] + management[CostItem::Direct]);
    number(s, 2, 59, shown[CostItem::NonOperating]);
    number(s, 2, 63, shown[CostItem::DeductedProfit]);
    number(s, 2, 64, shown[CostItem::RetainedProfit]);
    number(s, 2, 75, engine::textNumber(in.organisation.parameters.plannedProfitability));
}

// Income and expenses of a building: the year in C, the months follow by the
// template's formulas.
void T11(const Input& in, xls::Sheet& s) {
    const model::Building& b = building(in);
    s.setText("A12", utf8(b.address()));
    s.setText("A15", utf8(engine::periodText(in.organisation.parameters)));
    const QDate start = in.organisation.parameters.periodStart.isValid()
                            ? in.organisation.parameters.periodStart
                            : QDate(QDate::currentDate().year(), 1, 1);
    static const char* const months[] = {"январь",   "февраль", "март",   "апрель",
                                         "май",      "июнь",    "июль",   "август",
                                         "сентябрь", "октябрь", "ноябрь", "декабрь"};
    for (int m = 0; m < 12; ++m) {
        const QDate d = start.addMonths(m);
        text(s, 3 + m, 18,
             QString::fromUtf8(months[d.month() - 1]) + QLatin1Char(' ') +
                 QString::number(d.year()));
    }
    const ByKind k = byKind(in);
    using K = model::WorkKind;
    engine::Items maintenance = k.kinds[int(K::Periodic)];
    maintenance += k.kinds[int(K::Minor)];
    number(s, 2, 21, k.management.total);
    number(s, 2, 22, maintenance.total);
    number(s, 2, 23, k.kinds[int(K::Current)].total);
    number(s, 2, 24, k.kinds[int(K::Capital)].total);
    number(s, 2, 25, k.kinds[int(K::Utility)].total);
    itemColumn(s, 2, 29, NineItems, k.management);
    itemColumn(s, 2, 39, NineItems, maintenance);
    itemColumn(s, 2, 49, NineItems, k.kinds[int(K::Current)]);
    itemColumn(s, 2, 59, NineItems, k.kinds[int(K::Capital)]);
    const engine::Items& utility = k.kinds[int(K::Utility)];
    number(s, 2, 68, utility[CostItem::Direct] - utility[CostItem::ManagementShare]);
    number(s, 2, 69, k.all[CostItem::ManagementShare]);
    number(s, 2, 71, k.all[CostItem::NonOperating]);
}

} // namespace

bool fillCost(const Report& r, const Input& in, xls::Workbook& book) {
    xls::Sheet& s = book.sheet;
    if (r.name == "T7")
        T7(in, s);
    else if (r.name == "T8")
        T8(in, s);
    else if (r.name == "T9")
        T9(in, s);
    else if (r.name == "T10")
        T10(in, s);
    else if (r.name == "T5")
        T5(in, s);
    else if (r.name == "T6")
        T6(in, s);
    else if (r.name == "T11")
        T11(in, s);
    else
        return false;
    return true;
}

} // namespace reports::detail
