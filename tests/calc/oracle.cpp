/*
 * Builds, as fixed cell texts, the grids that the tariffs, management overhead and profit windows
 * are expected to show over the sample, so tests can compare a window against them cell by cell.
 * Each public accessor keeps its table in a function-local static that is built on the first call
 * and returned by reference ever after. The tables are put together from breakdownTable, totalRow
 * and summaryHeadings, fed with per-column text overrides. The tariff tables share one row of
 * group figures. The management tables carry bare zero figures, while the tariffs and profit
 * tables write money as "р." texts with no-break spaces.
 */
#include "oracle.h"

#include "windows/calc/catalogue.h"

#include <cstddef>
#include <iterator>

// Money texts carry "р." and a no-break space between thousands and hundreds.
#define NBSP "\u00A0"

// Defined outside the anonymous namespace because oracle.h declares it extern; tests click the
// group node by this exact text.
const char* const sampleGroup = "Уборка мест общего пользования";

namespace {

// A breakdown with no items: the headings and the total row.
GridTable totalRowOnly(ColumnSet set, const CellTexts& totals,
                       const CellTexts& headingChanges = {}) {
    // The total row is the only body row. `totals` maps column indexes to texts, so {{6,
    // "0.00р."}} puts the zero sum of the fuel grid in column 6. `headingChanges` overrides
    // headings the same way and is empty by default.
    return breakdownTable(set, {totalRow(set, totals)}, headingChanges);
}

// The group's one work: it names the work row of the tariff grid and the name row of the
// parameters tab.
const char* const sampleWork = "Мытье вестибюля, лестничных площадок и маршей, коридоров";

// Columns 2 to 17 of the tariff grid's group row: tariff, total, then the
// cost items in catalogue order.
const GridRow groupFigures = {"7.30",      "940287.21", "14303.81",  "37641.60",
                              "135509.77", "568120.85", "171572.50", "230.00",
                              "0.00",      "0.00",      "0.00",      "5763.54",
                              "7145.15",   "0.00",      "0.00",      "752832.04"};

// Puts the key and the name before the sixteen figures, giving the 18 cells of a tariff row
// (columns 0 and 1, then 2 to 17). Building and group rows pass an empty key.
GridRow tariffRow(const char* id, const char* name, const GridRow& figures) {
    GridRow row = {id, name};
    row.insert(row.end(), figures.begin(), figures.end());
    return row;
}

// The building row always carries groupFigures: the sample has one work, so building, group and
// work show the same numbers. Without the work, the group total is sixteen "0.00" cells and no
// work row follows, so the grid has three rows instead of four.
GridTable tariffTable(bool withWork) {
    GridTable table = {summaryHeadings(SummaryWindow::Tariffs, "Наименование"),
                       tariffRow("", "Управление и эксплуатация недвижимости", groupFigures)};
    if (!withWork) {
        table.push_back(tariffRow("", "Итого по группе", GridRow(groupFigures.size(), "0.00")));
        return table;
    }
    table.push_back(tariffRow("", "Итого по группе", groupFigures));
    // The work's key reads "1.00": the key column shows the id with two decimals.
    table.push_back(tariffRow("1.00", sampleWork, groupFigures));
    return table;
}

} // namespace

// Built once on the first call; the reference stays valid for the rest of the program.
const GridTable& tariffSampleGroup() {
    static const GridTable table = tariffTable(true);
    return table;
}

const GridTable& tariffOtherGroup() {
    static const GridTable table = tariffTable(false);
    return table;
}

// The parameters grid, StringGrid1, is a list of name/value pairs rather than a breakdown. Its
// figures hold together: 730 repetitions = 365 days × norm 2, and 7 300 hours = 500 × 730 × 0.02.
const std::vector<SampleGrid>& tariffTabGrids() {
    // The wage row leads back to groupFigures: 11 500 × 4.1168... = 47 343.40 a month and 568
    // 120.85 a year, with contributions of 30.2 % = 171 572.50. The materials give water 2 × 500 =
    // 1 000 l × 0.03 = 30 and detergent 0.002 × 500 = 1 kg × 200 = 200, so 230 in all. The tools
    // come to 3 293.45 + 2 470.09 = 5 763.54 and the protection lines to 7 145.15. The deducted
    // taxes come to 6 775.49 + 7 528.32 = 14 303.81. Each of these matches its column in the group
    // figures.
    static const std::vector<SampleGrid> grids = {
        {"StringGrid1",
         {{"Группа", sampleGroup},
          {"Наименование", sampleWork},
          {"Ед.изм.", "кв.м."},
          {"Объем", "500"},
          {"Кол-во дней данной работы/услуги в году", "365"},
          {"Периодичность выполнения (период)", "раз в сутки"},
          {"Периодичность выполнения (норма)", "2"},
          {"Повторяемость в течение года (раз)", "730"},
          {"Норма времени на ед.изм. (чел.час)", "0.02"},
          {"Затраты времени на весь объем (чел.час)", "7300"},
          {"Примечание", ""}}},
        {"StringGrid2",
         breakdownTable(ColumnSet::Wages,
                        {{"1", "Уборщица", "4.11681772406848", "8176.00", "4", "10" NBSP "000.00р.",
                          "11" NBSP "500.00р.", "47" NBSP "343.40р.", "568" NBSP "120.85р.",
                          "171" NBSP "572.50р.", "14" NBSP "297.71р."},
                         {"", "ИТОГО", "4.11681772406848", "8176.00", "", "", "11" NBSP "500.00р.",
                          "47" NBSP "343.40р.", "568" NBSP "120.85р.", "171" NBSP "572.50р.",
                          "14" NBSP "297.71р."}})},
        {"StringGrid3",
         breakdownTable(ColumnSet::Materials,
                        {{"1", "вода", "л.", "2", "1000", "0.03р.", "30.00р.", ""},
                         {"2", "моющее средство", "кг", "0.002", "1", "200.00р.", "200.00р.", ""},
                         {"", "ИТОГО", "", "", "", "", "230.00р.", ""}})},
        {"StringGrid4", totalRowOnly(ColumnSet::Fuel, {{6, "0.00р."}})},
        {"StringGrid5", totalRowOnly(ColumnSet::Depreciation, {{5, "0.00р."}})},
        {"StringGrid6", totalRowOnly(ColumnSet::Repair, {{2, "0.00р."}})},
        {"StringGrid8",
         breakdownTable(ColumnSet::Tools,
                        {{"1", "швабра", "шт.", "1", "1", "1", "800.00р.", "Уборщица", "4.117",
                          "3" NBSP "293.45р.", ""},
                         {"2", "ведро с системой отжима", "шт.", "1", "1", "1", "600.00р.",
                          "Уборщица", "4.117", "2" NBSP "470.09р.", ""},
                         {"", "ИТОГО", "", "", "", "", "", "", "", "5" NBSP "763.54р.", ""}})},
        {"StringGrid9",
         breakdownTable(ColumnSet::LabourProtection,
                        {{"1", "Халат х/б", "шт.", "1", "1", "1", "850.00р.", "Уборщица", "4.117",
                          "3" NBSP "499.30р.", ""},
                         {"2", "перчатки х/б с пвх", "шт.", "12", "1", "12", "14.00р.", "Уборщица",
                          "4.117", "691.63р.", ""},
                         {"3", "перчатки резиновые", "шт.", "6", "1", "6", "110.00р.", "Уборщица",
                          "4.117", "2" NBSP "717.10р.", ""},
                         {"4", "мыло хозяйственное", "кг", "4.8", "1", "4.8", "12.00р.", "Уборщица",
                          "4.117", "237.13р.", ""},
                         {"", "ИТОГО", "", "", "", "", "", "", "", "7" NBSP "145.15р.", ""}})},
        {"StringGrid10", totalRowOnly(ColumnSet::Expense, {{2, "0.00р."}})},
        {"StringGrid11", breakdownTable(ColumnSet::NonOperating,
                                        {{"НДС, %", "18", "135" NBSP "509.77р."},
                                         {"Транспортный налог, руб./л.с.", " - ", "0.00р."},
                                         {"Налог на имущество, %", "2", "0.00р."},
                                         {"ОСАГО", " - ", "0.00р."},
                                         {"ИТОГО", " - ", "135" NBSP "509.77р."}})},
        {"StringGrid12", breakdownTable(ColumnSet::DeductedProfit,
                                        {{"", "НДС", "18", "6" NBSP "775.49р."},
                                         {"", "Налог на прибыль", "20", "7" NBSP "528.32р."},
                                         {"", "ИТОГО", " - ", "14" NBSP "303.81р."}})},
    };
    return grids;
}

namespace {

// The management window heads the sum column "Сумма (руб./год)".
const CellTexts managementExpenseHeadings = {{2, "Сумма (руб./год)"}};

// Fifteen cells, every one "0.00" except the name in column 1, so column 0 also reads "0.00". The
// sample has no management lines, so every figure is zero.
GridTable managementSummary() {
    GridRow row(15, "0.00");
    row[1] = "Управление";
    return {summaryHeadings(SummaryWindow::Management, "Наим. работы/услуги"), row};
}

// The twelve expense kinds come in a fixed order with ids "0" to "11". Each row is id, name,
// amount "0" and an empty note, and the total row follows them. With the headings at row 0, the
// total lands in row 13; the management test reads that row for the sum.
GridTable managementExpenseKinds() {
    static const char* const kinds[] = {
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
    // The loop runs over std::size(kinds), so ids needs an entry for each kind; both arrays hold
    // twelve.
    static const char* const ids[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"};
    GridTable rows;
    for (std::size_t i = 0; i < std::size(kinds); ++i)
        rows.push_back({ids[i], kinds[i], "0", ""});
    // The total shows two decimals, while the kind rows read a bare "0".
    rows.push_back({"", "ИТОГО", "0.00", ""});
    // The fourth column of this grid has no heading.
    return breakdownTable(ColumnSet::Expense, rows, {{2, "Сумма (руб./год)"}, {3, ""}});
}

} // namespace

// The management window writes zeros without "р.", unlike the tariffs window. The wage total fills
// seven columns, with the headcount to three places ("0.000"). The deducted-profit grid renames
// its column 1 heading.
const std::vector<SampleGrid>& managementGrids() {
    static const std::vector<SampleGrid> grids = {
        {"StringGrid23", managementSummary()},
        {"StringGrid2", totalRowOnly(ColumnSet::Wages, {{2, "0.000"},
                                                        {3, "0.00"},
                                                        {6, "0.00"},
                                                        {7, "0.00"},
                                                        {8, "0.00"},
                                                        {9, "0.00"},
                                                        {10, "0.00"}})},
        {"StringGrid4", totalRowOnly(ColumnSet::Fuel, {{6, "0.00"}})},
        {"StringGrid5", totalRowOnly(ColumnSet::Depreciation, {{5, "0.00"}})},
        {"StringGrid6", totalRowOnly(ColumnSet::Repair, {{2, "0.00"}})},
        {"StringGrid8", totalRowOnly(ColumnSet::Tools, {{9, "0.00"}})},
        {"StringGrid9", totalRowOnly(ColumnSet::LabourProtection, {{9, "0.00"}})},
        {"StringGrid10", managementExpenseKinds()},
        {"StringGrid11",
         breakdownTable(ColumnSet::NonOperating, {{"НДС, %", "18", "0.00"},
                                                  {"Транспортный налог, руб./л.с.", " - ", "0.00"},
                                                  {"Налог на имущество, %", "2", "0.00"},
                                                  {"ОСАГО", " - ", "0.00"},
                                                  {"ИТОГО", " - ", "0.00"}})},
        {"StringGrid12", breakdownTable(ColumnSet::DeductedProfit,
                                        {{"", "НДС", "18", "0.00"},
                                         {"", "Налог на прибыль", "20", "0.00"},
                                         {"", "ИТОГО", " - ", "0.00"}},
                                        {{1, "Наименование налогов, сборов и отчисл."}})},
        {"StringGrid14", totalRowOnly(ColumnSet::Stationery, {{9, "0.00"}})},
    };
    return grids;
}

// The shared layout of the other expense sub-tabs is the headings plus one total row. Only column
// 2 is renamed here; StringGrid10 also blanks column 3.
const GridTable& managementExpenseSubTab() {
    static const GridTable table =
        totalRowOnly(ColumnSet::Expense, {{2, "0.00"}}, managementExpenseHeadings);
    return table;
}

// Headings are written out directly rather than through breakdownTable. The tax rows repeat the
// tariffs tab's deducted-profit figures. The profit row holds 51 945.41 = 14 303.81 deducted + 37
// 641.60 retained, and 37 641.60 appears again as the planned 5 %.
const std::vector<SampleGrid>& profitGrids() {
    static const std::vector<SampleGrid> grids = {
        {"StringGrid4",
         {{"ID", "Наименование налогов, сборов и отчислений", "Ставка", "Сумма руб./год"},
          {"", "НДС, %", "18", "6" NBSP "775.49р."},
          {"", "Налог на прибыль, %", "20", "7" NBSP "528.32р."},
          {"", "ИТОГО", " - ", "14" NBSP "303.81р."}}},
        {"StringGrid2",
         {{"Прибыль (рентабельность), всего, руб.", "Прибыль отчисл., руб.",
           "Всего приб., остающ. в расп. орг., руб.", "Планируемый уровень рент., %",
           "Планируемый уровень рент., руб"},
          {"51945.41", "14303.81", "37641.60", "5.00", "37641.60"}}},
    };
    return grids;
}
