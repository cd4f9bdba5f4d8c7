/*
 * Holds the breakdown column sets and builds the summary grids' columns from the cost-item
 * catalogue. A summary grid has four leading columns, then one column per cost item shown in its
 * window. summaryHeadings and tabForColumn both walk summaryItems, so a column's heading and its
 * tab stay in step. Breakdown and total rows are built as plain GridTables and GridRows, and
 * fillGrid lays them into a grid and fits it.
 */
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

// These are ID, name, tariff and total. tabForColumn subtracts this count, so column 4 maps to the
// first item.
constexpr int leadingColumns = 4;

// The tariffs window shows every cost item, and the management window only those flagged
// inManagement.
bool shownIn(SummaryWindow window, const model::CostItemDef& item) {
    return window == SummaryWindow::Tariffs || item.inManagement;
}

} // namespace

const ColumnSetDef& columnSet(ColumnSet set) {
    // The array's 11 entries follow ColumnSet's 11 values in order, so a new set needs an entry in
    // both, at the same place.
    return columnSets[size_t(set)];
}

std::vector<model::CostItem> summaryItems(SummaryWindow window) {
    // Items keep the catalogue's order, which is the left-to-right order of the summary columns.
    std::vector<model::CostItem> items;
    for (const model::CostItemDef& item : model::costItems())
        if (shownIn(window, item))
            items.push_back(item.item);
    return items;
}

std::optional<model::CostItem> tabForColumn(SummaryWindow window, int col) {
    const std::vector<model::CostItem> items = summaryItems(window);
    // For example, column 6 gives index 2, the third item shown in the window. Columns 0 to 3 give
    // a negative index and no tab.
    const int index = col - leadingColumns;
    if (index < 0 || index >= int(items.size()))
        return std::nullopt;
    const model::CostItemDef& item = model::costItem(items[size_t(index)]);
    if (!item.hasTab)
        return std::nullopt;
    // The result is the item named by tabItem, which need not be the column's own item.
    return item.tabItem;
}

GridRow summaryHeadings(SummaryWindow window, const QString& nameHeading) {
    GridRow headings = {QStringLiteral("ID"), nameHeading, QStringLiteral("Тариф, руб/м2/мес"),
                        QStringLiteral("Всего, руб")};
    for (model::CostItem item : summaryItems(window))
        headings.push_back(QString::fromUtf8(model::costItem(item).heading));
    return headings;
}

GridTable breakdownTable(ColumnSet set, const GridTable& rows, const CellTexts& headingChanges) {
    GridRow headings = columnSet(set).headings;
    // Each column given must be below the set's heading count.
    for (const auto& [col, text] : headingChanges)
        headings[size_t(col)] = text;
    GridTable table = {headings};
    // Rows are appended as given. layTable pads short ones with empty cells.
    table.insert(table.end(), rows.begin(), rows.end());
    return table;
}

GridRow totalRow(ColumnSet set, const CellTexts& cells) {
    const ColumnSetDef& def = columnSet(set);
    // The row has one cell per heading. Repair's total row, for example, has 4 cells, and
    // NonOperating's has 3 with its name in column 0, since that set has no ID column.
    GridRow row(def.headings.size());
    row[size_t(def.nameCol)] = QStringLiteral("ИТОГО");
    // Cells are written after the name, so a cell given for nameCol replaces "ИТОГО".
    for (const auto& [col, text] : cells)
        row[size_t(col)] = text;
    return row;
}

void fillGrid(StringGrid* grid, const GridTable& table) {
    layTable(*grid, table);
    // Fitting has to follow laying, because autoSizeGrid measures the texts already in the cells.
    autoSizeGrid(grid);
}
