#include "windows/calc/catalogue.h"

#include "toolkit/GridHelpers.h"
#include "toolkit/StringGrid.h"

#include <array>

namespace {

// Indexed by ColumnSet.
const std::array<ColumnSetDef, 11> columnSets = {{
    {{"ID", "Должность, профессия", "Норм. числ., чел.", "Трудозатраты, чел.час", "Разряд",
      "Тарифная ставка, руб.", "З/П с учетом премий и надб., руб.", "З/П на числ., руб./мес.",
      "З/П на числ., руб./год", "Отчисл. на соц. нужды, руб./год",
      "Отчисл. на соц. нужды, руб./мес."},
     1,
     8},
    {{"ID", "Наименование", "Ед.изм.", "Норма расх. на объем работы в ед.изм.", "Кол-во в ед.изм.",
      "Цена за ед.изм.", "Сумма, руб./год", "Примечание"},
     1,
     6},
    {{"ID", "Наименование средства", "Вид топлива", "Ед.изм.", "Кол-во в ед.изм.",
      "Цена за ед.изм.", "Сумма, руб./год", "Примечание"},
     1,
     6},
    {{"ID", "Наименование средства", "Балансовая (остаточная) стоимость, руб",
      "Срок эксплуатации, лет", "Норма аморт. отчислений, %", "Сумма аморт. отчислений, руб./год",
      "Примечание"},
     1,
     5},
    {{"ID", "Наименование вида работ (основного средства)", "Сумма ТО и ремонта, руб/год",
      "Примечание"},
     1,
     2},
    {{"ID", "Наименование инвентаря", "Ед.изм.", "Норма обесп., кол-во",
      "Норма обесп., период (лет)", "Расход инвентаря, в год", "Цена за ед.изм., руб.",
      "Должность, профессия", "Нормативная числ., чел.", "Сумма, руб./год", "Примечание"},
     1,
     9},
    {{"ID", "Наименование средства/спецпитания", "Ед.изм.", "Норма обесп., кол-во",
      "Норма обесп., период (лет)", "Расход средства/спецпитания, в год", "Цена за ед.изм., руб.",
      "Должность, профессия", "Нормативная числ., чел.", "Сумма, руб./год", "Примечание"},
     1,
     9},
    {{"ID", "Наименование товара", "Ед.изм.", "Норма обесп., кол-во", "Норма обесп., период (лет)",
      "Расход товара, в год", "Цена за ед.изм., руб.", "Должность, профессия",
      "Нормативная числ., чел.", "Сумма, руб./год", "Примечание"},
     1,
     9},
    // The sum and note headings of the expense set vary by use; these are
    // the tariffs window's.
    {{"ID", "Наименование расходов", "Сумма, руб./год", "Примечание"}, 1, 2},
    {{"Наименование налогов, сборов и отчислений", "Ставка", "Сумма, руб./год"}, 0, 2},
    {{"ID", "Наименование налогов, сборов и отчислений", "Ставка", "Сумма, руб./год"}, 1, 3},
}};

const std::vector<CostItem> catalogue = {
    {"Прибыль отч.", "Прибыль отчисляемая", true},
    {"Прибыль ост.", nullptr, true},
    {"Внеэкспл. расх.", "Внеэкспл. расх.", true},
    {"Оплата труда", "Оплата труда", true},
    // Social charges are columns of the wages set, so they bring the wages tab.
    {"Отч. на соц. нужды", "Оплата труда", true},
    {"Материалы", "Материалы", false},
    {"Топливо и ГСМ", "Топливо и ГСМ", true},
    {"Амортизация", "Амортизация", true},
    {"Ремонт и ТО", "Ремонт и ТО", true},
    {"Инстр. и оборуд.", "Инстр. и обор.", true},
    {"Охрана труда", "Охрана труда", true},
    {"Прочие прямые расх.", "Прочие прямые расходы", true},
    {"Общеэкспл. расх.", nullptr, false},
    {"Сумма прямых расходов", nullptr, false},
};

constexpr int leadingColumns = 4;

bool shownIn(SummaryWindow window, const CostItem& item) {
    return window == SummaryWindow::Tariffs || item.inManagement;
}

} // namespace

const ColumnSetDef& columnSet(ColumnSet set) {
    return columnSets[size_t(set)];
}

const std::vector<CostItem>& costItems() {
    return catalogue;
}

const CostItem* costItemAt(SummaryWindow window, int col) {
    int column = leadingColumns;
    for (const CostItem& item : catalogue) {
        if (!shownIn(window, item))
            continue;
        if (column == col)
            return &item;
        ++column;
    }
    return nullptr;
}

const char* tabForColumn(SummaryWindow window, int col) {
    const CostItem* item = costItemAt(window, col);
    return item ? item->tab : nullptr;
}

GridRow summaryHeadings(SummaryWindow window, const char* nameHeading) {
    GridRow headings = {"ID", nameHeading, "Тариф, руб/м2/мес", "Всего, руб"};
    for (const CostItem& item : catalogue)
        if (shownIn(window, item))
            headings.push_back(item.heading);
    return headings;
}

GridTable breakdownTable(ColumnSet set, const GridTable& rows, const CellTexts& headingChanges) {
    GridRow headings = columnSet(set).headings;
    for (const auto& [col, text] : headingChanges)
        headings[size_t(col)] = text;
    GridTable table = {headings};
    table.insert(table.end(), rows.begin(), rows.end());
    return table;
}

GridTable totalRowOnly(ColumnSet set, const CellTexts& totals, const CellTexts& headingChanges) {
    const ColumnSetDef& def = columnSet(set);
    GridRow total(def.headings.size(), "");
    total[size_t(def.nameCol)] = "ИТОГО";
    for (const auto& [col, text] : totals)
        total[size_t(col)] = text;
    return breakdownTable(set, {total}, headingChanges);
}

void fillGrid(StringGrid* grid, const GridTable& table) {
    layTable(*grid, table);
    autoSizeGrid(grid);
}
