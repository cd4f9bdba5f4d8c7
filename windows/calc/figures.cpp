/*
 * Builds the text grids of the tariffs, management and profit calculation windows from model
 * inputs and engine results. Most breakdown grids walk a list of model lines alongside the
 * engine's results for the same index, turn each pair into one row, then append a total row and
 * pass the rows to breakdownTable for the column set's headings. An Amounts value chooses money
 * texts or plain numbers for each amount. Summary grids list the tariff, the total and then each
 * cost item in the order summaryItems gives for the window. The profit grids read the Shown pair
 * from calculated.
 */
#include "windows/calc/figures.h"

#include "engine/format.h"
#include "engine/results.h"
#include "windows/calc/catalogue.h"

using model::CostItem;

namespace {

// Only the figures a grid treats as amounts go through here; norms, quantities and rates are
// formatted by the callers, whatever the form.
QString amount(double value, Amounts form) {
    return form == Amounts::Money ? format::money(value) : format::plain(value);
}

QString id(int value) {
    return QString::number(value);
}

// A rate of the regime, or " - " where the regime has no such tax.
QString rate(bool applies, double percent) {
    return applies ? format::number(percent) : format::notApplicable();
}

bool traditional(const model::Taxes& taxes) {
    return taxes.regime == model::TaxRegime::Traditional;
}

// `results` is indexed in parallel with `lines`, so it must hold at least as many entries. The
// total is passed in rather than summed here, because tools and protection take it from the cost
// items while stationery sums its own. The total goes into the set's own sum column.
GridTable provisionGrid(ColumnSet set, const std::vector<model::ProvisionLine>& lines,
                        const std::vector<engine::ProvisionResult>& results, double total,
                        Amounts form) {
    GridTable rows;
    for (size_t i = 0; i < lines.size(); ++i) {
        const model::ProvisionLine& l = lines[i];
        const engine::ProvisionResult& r = results[i];
        rows.push_back({id(l.id), l.name, l.unit, format::number(l.normQuantity), l.normYears,
                        format::number(r.perYear), amount(l.price, form), r.position,
                        format::fixed(r.headcount, 3), amount(r.sum, form), l.note});
    }
    rows.push_back(totalRow(set, {{columnSet(set).sumCol, amount(total, form)}}));
    return breakdownTable(set, rows);
}

// Cells run tariff, total, then one per cost item of the window. A default Items gives a row of
// zeros, which is how tariffGrid shows no group.
GridRow itemFigures(const engine::Items& items, SummaryWindow window) {
    GridRow row = {format::plain(items.tariff), format::plain(items.total)};
    for (CostItem item : summaryItems(window))
        row.push_back(format::plain(items[item]));
    return row;
}

// The id and name cells come first, so every summary row has two more cells than itemFigures
// gives.
GridRow summaryRow(const QString& idText, const QString& name, const engine::Items& items,
                   SummaryWindow window) {
    GridRow row = {idText, name};
    const GridRow figures = itemFigures(items, window);
    row.insert(row.end(), figures.begin(), figures.end());
    return row;
}

// Indexed by expense kind, 0 to managementExpenseKinds - 1, in the order expenseKindsGrid numbers
// its rows. The texts are UTF-8 and are read with QString::fromUtf8.
const char* const expenseKindNames[model::managementExpenseKinds] = {
    "Почтово-телеграфные и телефонные расходы",
    "Расходы на содержание вычислительной техники",
    "Канцелярские товары",
    "Расходы на командировки и перемещения",
    "Транспортные расходы",
    "Расходы на оплату консультационных, информационных и аудиторских услуг",
    "Представительские расходы",
    "Расходы на содержание зданий (офиса), сооружений",
    "Расходы на подготовку и переподготовку кадров",
    "Расходы на оплату процентов по кредитам, ссудам, услуг банков",
    "Расходы, связанные с рекламой",
    "Прочие расходы",
};

// The management window heads the sum column of expenses "Сумма (руб./год)".
const QString managementSumHeading = QStringLiteral("Сумма (руб./год)");

// The position, and the rule its headcount follows when it is not the
// work's labour.
QString positionWithRule(const model::WageLine& line) {
    // The model keeps workers per m², so the text shows the reciprocal. For example, 0.002 shows
    // as 500 m² per worker. A value of 0 or less means the headcount follows no area rule.
    if (line.staffPerArea <= 0)
        return line.position;
    return QStringLiteral("%1 (по норме обслуживания: %2 м² на одного работника)")
        .arg(line.position, format::number(1 / line.staffPerArea));
}

} // namespace

// Shown only holds references, so the document and its results must outlive the returned value.
Shown calculated(const model::Document& document) {
    return {document.organisation(), engine::results(document)};
}

// A group is matched on both kind and name, since the same group name may occur under different
// kinds. The returned positions also index the building's work results.
std::vector<size_t> groupWorks(const model::Building& building, const WorkGroup& group) {
    std::vector<size_t> works;
    for (size_t i = 0; i < building.works.size(); ++i)
        if (building.works[i].kind == group.kind && building.works[i].group == group.name)
            works.push_back(i);
    return works;
}

// A fixed two-column table of label and value. Only the repetitions and hours come from the
// engine; the rest are the work's own inputs.
GridTable workParameters(const model::Work& work, const engine::WorkResult& result) {
    return {
        {QStringLiteral("Группа"), work.group},
        {QStringLiteral("Наименование"), work.name},
        {QStringLiteral("Ед.изм."), work.unit},
        {QStringLiteral("Объем"), format::number(work.volume)},
        {QStringLiteral("Кол-во дней данной работы/услуги в году"), format::number(work.days)},
        {QStringLiteral("Периодичность выполнения (период)"), work.periodName},
        {QStringLiteral("Периодичность выполнения (норма)"), work.periodNorm},
        {QStringLiteral("Повторяемость в течение года (раз)"), format::number(result.repetitions)},
        {QStringLiteral("Норма времени на ед.изм. (чел.час)"), format::number(work.norm)},
        {QStringLiteral("Затраты времени на весь объем (чел.час)"), format::number(result.hours)},
        {QStringLiteral("Примечание"), work.note},
    };
}

// The first three rows are always present: headings, the building's total and the group's total.
// Without a group the group row reads all zeros and no work rows follow. With a group, one row
// follows per work, taking results by the same index as building.works.
GridTable tariffGrid(const model::Building& building, const engine::BuildingResult& result,
                     const std::optional<WorkGroup>& group) {
    const engine::Items groupItems =
        group ? result.group(building, group->kind, group->name) : engine::Items{};
    GridTable table = {
        summaryHeadings(SummaryWindow::Tariffs, QStringLiteral("Наименование")),
        summaryRow({}, QStringLiteral("Управление и эксплуатация недвижимости"), result.total,
                   SummaryWindow::Tariffs),
        summaryRow({}, QStringLiteral("Итого по группе"), groupItems, SummaryWindow::Tariffs),
    };
    if (!group)
        return table;
    for (size_t i : groupWorks(building, *group))
        table.push_back(summaryRow(format::plain(building.works[i].id), building.works[i].name,
                                   result.works[i].items, SummaryWindow::Tariffs));
    return table;
}

GridTable wagesGrid(const model::CostLines& lines, const engine::LineResults& r, Amounts form) {
    // In money form the headcount uses the usual number text; in plain form it is fixed to three
    // decimals, for example 0.5 shows as 0.500.
    auto headcount = [form](double h) {
        return form == Amounts::Money ? format::number(h) : format::fixed(h, 3);
    };
    GridTable rows;
    for (size_t i = 0; i < lines.wages.size(); ++i) {
        const model::WageLine& l = lines.wages[i];
        const engine::WageResult& w = r.wages[i];
        rows.push_back({id(l.id), positionWithRule(l), headcount(w.headcount),
                        format::plain(w.labour), QString::number(l.grade), amount(w.rate, form),
                        amount(w.wage, form), amount(w.month, form), amount(w.year, form),
                        amount(w.socialYear, form), amount(w.socialMonth, form)});
    }
    const engine::WageResult& t = r.wageTotal;
    // Only summable columns get a total. The grade (column 4) and the rate (column 5) stay empty
    // in the total row.
    rows.push_back(totalRow(ColumnSet::Wages, {{2, headcount(t.headcount)},
                                               {3, format::plain(t.labour)},
                                               {6, amount(t.wage, form)},
                                               {7, amount(t.month, form)},
                                               {8, amount(t.year, form)},
                                               {9, amount(t.socialYear, form)},
                                               {10, amount(t.socialMonth, form)}}));
    return breakdownTable(ColumnSet::Wages, rows);
}

// Always written as money, whatever the window, since no Amounts is taken.
GridTable materialsGrid(const model::CostLines& lines, const engine::LineResults& r) {
    GridTable rows;
    for (size_t i = 0; i < lines.materials.size(); ++i) {
        const model::MaterialLine& l = lines.materials[i];
        rows.push_back({id(l.id), l.name, l.unit, format::number(l.norm),
                        format::number(r.materials[i].quantity), format::money(l.price),
                        format::money(r.materials[i].sum), l.note});
    }
    rows.push_back(
        totalRow(ColumnSet::Materials, {{6, format::money(r.items[CostItem::Materials])}}));
    return breakdownTable(ColumnSet::Materials, rows);
}

// r.fuel holds one sum per fuel line, in line order. The total comes from the Fuel cost item
// rather than from adding those sums.
GridTable fuelGrid(const model::CostLines& lines, const engine::LineResults& r, Amounts form) {
    GridTable rows;
    for (size_t i = 0; i < lines.fuel.size(); ++i) {
        const model::FuelLine& l = lines.fuel[i];
        rows.push_back({id(l.id), l.vehicle, l.fuel, l.unit, format::number(l.quantity),
                        amount(l.price, form), amount(r.fuel[i], form), l.note});
    }
    rows.push_back(totalRow(ColumnSet::Fuel, {{6, amount(r.items[CostItem::Fuel], form)}}));
    return breakdownTable(ColumnSet::Fuel, rows);
}

GridTable assetsGrid(const model::CostLines& lines, const engine::LineResults& r, Amounts form) {
    GridTable rows;
    for (size_t i = 0; i < lines.assets.size(); ++i) {
        const model::AssetLine& l = lines.assets[i];
        rows.push_back({id(l.id), l.name, amount(l.cost, form), l.serviceYears,
                        format::number(r.assets[i].normPercent), amount(r.assets[i].sum, form),
                        l.note});
    }
    rows.push_back(
        totalRow(ColumnSet::Depreciation, {{5, amount(r.items[CostItem::Depreciation], form)}}));
    return breakdownTable(ColumnSet::Depreciation, rows);
}

// Repair lines have no computed part, so each row shows the line's own cost, and the engine's
// Repair item gives only the total.
GridTable repairGrid(const model::CostLines& lines, const engine::LineResults& r, Amounts form) {
    GridTable rows;
    for (const model::RepairLine& l : lines.repair)
        rows.push_back({id(l.id), l.name, amount(l.cost, form), l.note});
    rows.push_back(totalRow(ColumnSet::Repair, {{2, amount(r.items[CostItem::Repair], form)}}));
    return breakdownTable(ColumnSet::Repair, rows);
}

GridTable toolsGrid(const model::CostLines& lines, const engine::LineResults& r, Amounts form) {
    return provisionGrid(ColumnSet::Tools, lines.tools, r.tools, r.items[CostItem::Tools], form);
}

GridTable protectionGrid(const model::CostLines& lines, const engine::LineResults& r,
                         Amounts form) {
    return provisionGrid(ColumnSet::LabourProtection, lines.protection, r.protection,
                         r.items[CostItem::Protection], form);
}

// Like materialsGrid, always written as money.
GridTable otherGrid(const model::CostLines& lines, const engine::LineResults& r) {
    GridTable rows;
    for (const model::ExpenseLine& l : lines.other)
        rows.push_back({id(l.id), l.name, format::money(l.sum), l.note});
    rows.push_back(totalRow(ColumnSet::Expense, {{2, format::money(r.items[CostItem::Other])}}));
    return breakdownTable(ColumnSet::Expense, rows);
}

// VAT and property tax show their rate only under the traditional regime, otherwise a dash.
// Transport tax, motor insurance and the total always show a dash in the rate column.
GridTable nonOperatingGrid(const model::Taxes& taxes, const engine::LineResults& r, Amounts form) {
    const engine::NonOperatingResult& v = r.nonOperating;
    const QString dash = format::notApplicable();
    return breakdownTable(
        ColumnSet::NonOperating,
        {{QStringLiteral("НДС, %"), rate(traditional(taxes), taxes.vat), amount(v.vat, form)},
         {QStringLiteral("Транспортный налог, руб./л.с."), dash, amount(v.transport, form)},
         {QStringLiteral("Налог на имущество, %"), rate(traditional(taxes), taxes.propertyTax),
          amount(v.property, form)},
         {QStringLiteral("ОСАГО"), dash, amount(v.motorInsurance, form)},
         {QStringLiteral("ИТОГО"), dash, amount(v.total, form)}});
}

// The profit-tax row uses the profit tax rate under the traditional regime and the simplified tax
// rate otherwise. The name column's heading is replaced only when `nameHeading` is not empty. Rows
// leave the first cell empty.
GridTable deductedGrid(const model::Taxes& taxes, const engine::DeductedResult& d, Amounts form,
                       const QString& nameHeading) {
    const double taxRate = traditional(taxes) ? taxes.profitTax : taxes.simplifiedTax;
    CellTexts headingChanges;
    if (!nameHeading.isEmpty())
        headingChanges.push_back({1, nameHeading});
    return breakdownTable(
        ColumnSet::DeductedProfit,
        {{{}, QStringLiteral("НДС"), rate(traditional(taxes), taxes.vat), amount(d.vat, form)},
         {{},
          QStringLiteral("Налог на прибыль"),
          format::number(taxRate),
          amount(d.profitTax, form)},
         {{}, QStringLiteral("ИТОГО"), format::notApplicable(), amount(d.total, form)}},
        headingChanges);
}

GridTable managementSummary(const engine::LineResults& r) {
    // The management line is the line with key 0.
    return {summaryHeadings(SummaryWindow::Management, QStringLiteral("Наим. работы/услуги")),
            summaryRow(format::plain(0), QStringLiteral("Управление"), r.items,
                       SummaryWindow::Management)};
}

// The stationery total is summed here from the per-line results, and amounts are always plain, as
// the management window writes them.
GridTable stationeryGrid(const model::ManagementLine& line, const engine::LineResults& r) {
    double total = 0;
    for (const engine::ProvisionResult& p : r.stationery)
        total += p.sum;
    return provisionGrid(ColumnSet::Stationery, line.stationery, r.stationery, total,
                         Amounts::Plain);
}

// One row per expense kind, with ids 0 to 11 matching the order of expenseKindNames. The total is
// the Other cost item of the management results.
GridTable expenseKindsGrid(const engine::LineResults& r) {
    GridTable rows;
    for (int kind = 0; kind < model::managementExpenseKinds; ++kind)
        rows.push_back({id(kind), QString::fromUtf8(expenseKindNames[kind]),
                        format::number(r.expenseKinds[size_t(kind)]), QString()});
    rows.push_back(totalRow(ColumnSet::Expense, {{2, format::plain(r.items[CostItem::Other])}}));
    // The fourth column of this grid has no heading.
    return breakdownTable(ColumnSet::Expense, rows, {{2, managementSumHeading}, {3, QString()}});
}

// `kind` must lie in 0..managementExpenseKinds - 1. A negative value turns into a huge index when
// cast to size_t.
GridTable expenseKindGrid(const model::ManagementLine& line, const engine::LineResults& r,
                          int kind) {
    GridTable rows;
    for (const model::ExpenseLine& l : line.expenses[size_t(kind)])
        rows.push_back({id(l.id), l.name, format::plain(l.sum), l.note});
    rows.push_back(
        totalRow(ColumnSet::Expense, {{2, format::plain(r.expenseKinds[size_t(kind)])}}));
    return breakdownTable(ColumnSet::Expense, rows, {{2, managementSumHeading}});
}

// Builds its own heading row instead of using breakdownTable, and always writes money. The rate
// rules are those of deductedGrid.
GridTable profitTaxGrid(const Shown& shown) {
    const model::Taxes& taxes = shown.inputs.taxes;
    const engine::DeductedResult& d = shown.results.deducted;
    const double taxRate = traditional(taxes) ? taxes.profitTax : taxes.simplifiedTax;
    return {
        {QStringLiteral("ID"), QStringLiteral("Наименование налогов, сборов и отчислений"),
         QStringLiteral("Ставка"), QStringLiteral("Сумма руб./год")},
        {{}, QStringLiteral("НДС, %"), rate(traditional(taxes), taxes.vat), format::money(d.vat)},
        {{},
         QStringLiteral("Налог на прибыль, %"),
         format::number(taxRate),
         format::money(d.profitTax)},
        {{}, QStringLiteral("ИТОГО"), format::notApplicable(), format::money(d.total)}};
}

// The overall profit is the deducted part plus the retained part; for example, 200 deducted and
// 800 retained gives 1000. The last column repeats the retained sum.
GridTable profitGrid(const Shown& shown) {
    const engine::OrganisationResult& r = shown.results;
    const double deducted = r.deducted.total;
    const double retained = r.total[CostItem::RetainedProfit];
    return {{QStringLiteral("Прибыль (рентабельность), всего, руб."),
             QStringLiteral("Прибыль отчисл., руб."),
             QStringLiteral("Всего приб., остающ. в расп. орг., руб."),
             QStringLiteral("Планируемый уровень рент., %"),
             QStringLiteral("Планируемый уровень рент., руб")},
            {format::plain(deducted + retained), format::plain(deducted), format::plain(retained),
             format::plain(r.plannedProfitability), format::plain(retained)}};
}
