// The cost-item breakdown reports: the per-work breakdowns T14 to T21, T24
// and T25, the management breakdowns T22, T221 to T2212 and T23, and the
// profit-use forms T26 and T27.
//
// They share one frame: "Утверждаю" at A2, the title lines left in column A,
// the period blank, the headings, one data row under them and the signature
// block. Each form is a Layout (its column set as a table) laid out by
// breakdown(); the few rows that only one form has are added after it.

#include "resources/xls/Forms.h"
#include "resources/xls/Templates.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace xls {

namespace {

using namespace forms;

// One table column: its heading (in the second heading row when a group heading
// stands over it), width in characters, and the data row's number format and weight.
struct Column {
    std::string_view heading;
    double width;
    // The data row's number format; formatRow writes a format-row cell only for columns whose
    // format differs from fmt::General or that are bold.
    std::string_view num = fmt::General;
    bool bold = false;
};

// A heading that stands in the first heading row over the columns first to last.
struct Group {
    std::string_view heading;
    // Inclusive bounds. When a column falls in more than one group, groupOf uses the first group
    // listed.
    int first, last; // column indexes, 0-based
};

// A form's whole frame. The defaults put the title on row 8, the period on rows 9 and 10, the
// headings on row 14, the data row right under them and the signatures on row 18.
struct Layout {
    std::string name;
    std::string sheetName = "1";
    int scale = 100;
    Macros macros = Macros::None;
    // Each title takes the next row down from here. The two-line titles of T23 and T24 start on
    // row 7 so they end on row 8, above the default period row.
    int titleRow = 8;
    std::vector<std::string_view> titles = {};
    // PeriodLine goes on this row and "(период)" on the row after it.
    int periodRow = 9;
    // The upper heading row; with groups the column headings go on the row below it.
    int headingRow = 14;
    std::vector<Column> columns = {};
    std::vector<Group> groups = {};       // not empty: two heading rows
    std::vector<double> headingRows = {}; // heights of the heading rows; empty: fitted to the texts
    bool mediumFrame = true;
    // lineAt splits this at the colon and appends the row number to both halves. For example,
    // "A:H" on row 10 becomes "A10:H10".
    std::string_view titleColumns = {}; // "A:H": the title and period rows merged across them
    // False: breakdown writes no data row, so the form adds its own rows below the headings.
    bool dataRow = true;
    int signatureRow = 18;
};

// The column's name from columnName, followed by the 1-based row number.
std::string cellAt(int column, int row) {
    return columnName(column) + std::to_string(row);
}

// A rectangular reference "first:last" built from two cellAt references.
std::string rangeOf(int firstColumn, int firstRow, int lastColumn, int lastRow) {
    return cellAt(firstColumn, firstRow) + ":" + cellAt(lastColumn, lastRow);
}

// A line of the title or period: in column A or merged across the title's columns.
void lineAt(Sheet& s, const Layout& l, int row, std::string_view text, const Format& f) {
    const std::string_view span = l.titleColumns;
    // With no span, the line goes into the column A cell alone.
    if (span.empty()) {
        s.text(cellAt(0, row), text, f);
        return;
    }
    const auto colon = span.find(':');
    const std::string r = std::to_string(row);
    s.merge(std::string(span.substr(0, colon)) + r + ":" + std::string(span.substr(colon + 1)) + r,
            text, f);
}

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx), so Cyrillic letters count
// once even though each takes two bytes. For example, "ед." is 5 bytes but 3 characters.
size_t characters(std::string_view utf8) {
    return size_t(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// A row height in points that shows every wrapped bold heading of the row whole.
double fittedHeight(const std::vector<std::pair<std::string_view, double>>& headings) {
    // Starts at one line, so a row with no collected headings, or only short ones, still gets one
    // line's height.
    double lines = 1;
    // Each heading's line count is taken as about 1.25 characters of wrapped text per unit of
    // width, over the width less one. For example, "Сумма (руб./год)" has 16 characters and width
    // 12: 16 × 1.25 / 11 ≈ 1.82, rounded up to 2 lines, giving 12.75 × 2 + 1.5 = 27 points.
    for (const auto& [text, width] : headings)
        lines = std::max(lines, std::ceil(double(characters(text)) * 1.25 / (width - 1)));
    return 12.75 * lines + 1.5;
}

// The headings with their cell formats: bold, centred, wrapping, thin lines
// inside and, in a medium frame, medium lines on the outer edges.
void headings(Sheet& s, const Layout& l) {
    const int top = l.headingRow;
    // Without groups both names refer to the same row, and the block is one row high.
    const int bottom = top + (l.groups.empty() ? 0 : 1);
    const int last = int(l.columns.size()) - 1;
    // Returns a pointer into l.groups, or null for a column outside every group.
    auto groupOf = [&](int c) -> const Group* {
        for (const Group& g : l.groups)
            if (c >= g.first && c <= g.last)
                return &g;
        return nullptr;
    };

    // The texts and widths that decide each heading row's fitted height. A column merged down both
    // rows is added to neither list, so it sets neither row's height.
    std::vector<std::pair<std::string_view, double>> upper, lower;
    for (int c = 0; c <= last; ++c) {
        const Column& column = l.columns[size_t(c)];
        if (const Group* g = groupOf(c)) {
            // The group heading is merged over the top row once, at the group's first column. Its
            // width is the sum of the spanned columns, so its wrap estimate covers the whole span;
            // in T19 that is 8 + 8 = 16 for columns 5 and 6.
            if (c == g->first) {
                s.merge(rangeOf(g->first, top, g->last, top), g->heading, heading());
                double width = 0;
                for (int k = g->first; k <= g->last; ++k)
                    width += l.columns[size_t(k)].width;
                upper.emplace_back(g->heading, width);
            }
            s.text(cellAt(c, bottom), column.heading, heading());
            lower.emplace_back(column.heading, column.width);
        } else if (bottom != top) {
            s.merge(rangeOf(c, top, c, bottom), column.heading, heading());
        } else {
            s.text(cellAt(c, top), column.heading, heading());
            upper.emplace_back(column.heading, column.width);
        }
    }

    const Line outer = l.mediumFrame ? Line::Medium : Line::Thin;
    // A second pass sets every cell's lines by its place in the block. The block's outer edges get
    // the outer line and every edge between cells gets a thin one. For example, in a two-row block
    // the top-left cell has outer left and top lines and thin right and bottom lines.
    for (int row = top; row <= bottom; ++row)
        for (int c = 0; c <= last; ++c) {
            Format f = heading();
            f.left = c == 0 ? outer : Line::Thin;
            f.right = c == last ? outer : Line::Thin;
            f.top = row == top ? outer : Line::Thin;
            f.bottom = row == bottom ? outer : Line::Thin;
            s.format(cellAt(c, row), f);
        }

    // Heights given in headingRows apply row by row from the top. Any row past the end of the list
    // is fitted. T19 gives only the upper row (51), so its lower row is fitted from the grouped
    // headings.
    for (int row = top; row <= bottom; ++row) {
        const size_t i = size_t(row - top);
        s.height(row, i < l.headingRows.size() ? l.headingRows[i]
                                               : fittedHeight(row == top ? upper : lower));
    }
}

// A data row cell: thin lines at the sides and the bottom; the top line is the heading's.
Format dataCell(const Column& c) {
    // The heading block's bottom line serves as this cell's top line, so none is set here.
    return Format::body()
        .num(std::string(c.num))
        .bold(c.bold)
        .borders(Line::Thin, Line::Thin, Line::None, Line::Thin);
}

// A format row cell: the data row's number format and weight, no lines.
Format patternCell(const Column& c) {
    return Format::body().num(std::string(c.num)).bold(c.bold);
}

// The first row under the headings. It is 15 for the default heading row 14 without groups, and 15
// for T19, whose two heading rows start at 13.
int dataRowOf(const Layout& l) {
    return l.headingRow + (l.groups.empty() ? 1 : 2);
}

// Gives the cells of row that carry a number format or bold type the look of the data row
// without its lines.
void formatRow(Sheet& s, const Layout& l, int row) {
    // Columns left General and not bold get no cell at all on this row.
    for (size_t c = 0; c < l.columns.size(); ++c) {
        const Column& column = l.columns[c];
        if (column.num != fmt::General || column.bold)
            s.blank(cellAt(int(c), row), patternCell(column));
    }
}

// Lays out the shared frame in order: column widths, the approval block at A2, the titles, the
// period lines, the headings, the optional data row, then the signatures. Every row position comes
// from the Layout.
Workbook breakdown(const Layout& l) {
    Workbook b(l.name, l.sheetName, Orientation::Portrait, l.scale, l.macros);
    Sheet& s = b.sheet;
    for (size_t c = 0; c < l.columns.size(); ++c)
        s.width(columnName(int(c)), l.columns[c].width);

    approval(s, "A2", Approve);
    int row = l.titleRow;
    for (std::string_view title : l.titles)
        lineAt(s, l, row++, title, Format::title().left_());
    lineAt(s, l, l.periodRow, PeriodLine, Format::caption().left_());
    lineAt(s, l, l.periodRow + 1, "(период)", Format::caption().left_());

    headings(s, l);
    // Blank cells that carry the data row's formats and lines.
    if (l.dataRow)
        for (size_t c = 0; c < l.columns.size(); ++c)
            s.blank(cellAt(int(c), dataRowOf(l)), dataCell(l.columns[c]));
    signatures(s, l.signatureRow);
    return b;
}

// Shortcuts for the macro setting and the headings that several forms share.
constexpr auto FillAndCopy = Macros::FillAndCopy;
constexpr const char* NumberHeading = "№ п/п";
constexpr const char* GroupHeading = "Группа работ, услуг";
constexpr const char* WorkHeading = "Наименование работы, услуги";

// The data row is 15, so row 16 gets the same number formats and bold type without lines.
Workbook T14() {
    const Layout l{
        .name = "T14",
        .scale = 47,
        .macros = FillAndCopy,
        .titles = {"ЗАТРАТЫ НА ОПЛАТУ ТРУДА И ОТЧИСЛЕНИЯ НА СОЦИАЛЬНЫЕ НУЖДЫ"},
        .periodRow = 10,
        .columns = {{NumberHeading, 5, fmt::Int},
                    {GroupHeading, 22, fmt::Text, true},
                    {"Работа", 28, fmt::Text},
                    {"Наименование должности, профессии работника", 22, fmt::Text},
                    {"нормативная численность (чел.)", 13, fmt::Dec2},
                    {"трудозатраты (чел. час)", 13, fmt::Dec2},
                    {"разряд", 9, fmt::Dec2},
                    {"тарифная ставка, должностной оклад (руб.)", 14, fmt::Dec2},
                    {"размер заработной платы с учетом всех доплат, надбавок и премий (руб.)", 17,
                     fmt::Dec2},
                    {"сумма заработной платы на численность (руб./мес.)", 15, fmt::Dec2},
                    {"сумма заработной платы на численность (руб./год)", 15, fmt::Dec2},
                    {"отчисления на социальные нужды (руб./год)", 15, fmt::Dec2},
                    {"отчисления на социальные нужды (руб./мес.)", 15, fmt::Dec2}},
    };
    Workbook b = breakdown(l);
    formatRow(b.sheet, l, 16);
    return b;
}

// Its title and period lines are merged across A:H instead of sitting in column A.
Workbook T15() {
    return breakdown({
        .name = "T15",
        .scale = 74,
        .macros = FillAndCopy,
        .titles = {"ЗАТРАТЫ НА МАТЕРИАЛЫ"},
        .periodRow = 10,
        .columns = {{NumberHeading, 5},
                    {GroupHeading, 22},
                    {"Работа", 28},
                    {"Наименование материала", 24},
                    {"ед. изм.", 8},
                    {"кол-во в ед. изм.", 10},
                    {"Цена за ед.изм. (руб.)", 11},
                    {"Сумма (руб./год)", 12},
                    {"Примечание", 14}},
        .titleColumns = "A:H",
    });
}

Workbook T16() {
    return breakdown({
        .name = "T16",
        .scale = 74,
        .macros = FillAndCopy,
        .titles = {"ЗАТРАТЫ НА ТОПЛИВО И ГСМ"},
        .periodRow = 10,
        .columns = {{NumberHeading, 5},
                    {GroupHeading, 18},
                    {WorkHeading, 22},
                    {"Наименование транспорта, оборудования, машин и механизмов", 20},
                    {"Наименование вида топлива, ГСМ", 14},
                    {"ед. изм.", 8},
                    {"кол-во в ед. изм.", 10},
                    {"Цена за ед.изм. (руб.)", 11},
                    {"Сумма (руб./год)", 12},
                    {"Примечания", 14}},
        .titleColumns = "A:J",
    });
}

// mediumFrame is false, so the heading block's outer edges are thin like its inner lines.
Workbook T17() {
    return breakdown({
        .name = "T17",
        .scale = 74,
        .macros = FillAndCopy,
        .titles = {"АМОРТИЗАЦИЯ"},
        .periodRow = 10,
        .columns = {{NumberHeading, 5},
                    {GroupHeading, 20},
                    {WorkHeading, 24},
                    {"Наименование основного средства", 22},
                    {"балансовая (остаточная) стоимость (руб.)", 14},
                    {"срок эксплуатации (лет)", 12},
                    {"норма амортизационных отчислений (%)", 14, fmt::Percent2},
                    {"сумма амортизационных отчислений (руб./год)", 14},
                    {"Примечание", 14}},
        .mediumFrame = false,
    });
}

// No scale is set, so the layout's default of 100 applies.
Workbook T18() {
    return breakdown({
        .name = "T18",
        .macros = FillAndCopy,
        .titles = {"РАСХОДЫ НА РЕМОНТ И ТЕХНИЧЕСКОЕ ОБСЛУЖИВАНИЕ"},
        .periodRow = 10,
        .columns = {{NumberHeading, 5},
                    {GroupHeading, 20},
                    {WorkHeading, 26},
                    {"Наименование видов работ", 26},
                    {"Сумма, руб./год", 12, fmt::Int},
                    {"Примечание", 14, fmt::Int}},
    });
}

// The heading rows are 13 and 14, with "Норма обеспеченности" over columns 5 and 6, so the data
// row is 15.
Workbook T19() {
    return breakdown({
        .name = "T19",
        .scale = 69,
        .macros = FillAndCopy,
        .titles = {"РАСХОДЫ НА ИНСТРУМЕНТЫ И ОБОРУДОВАНИЕ,",
                   " ХОЗЯЙСТВЕННЫЙ И УБОРОЧНЫЙ ИНВЕНТАРЬ, МБП"},
        .periodRow = 10,
        .headingRow = 13,
        .columns = {{NumberHeading, 5},
                    {GroupHeading, 18},
                    {WorkHeading, 22},
                    {"Наименование инвентаря", 20},
                    {"Ед. изм.", 7},
                    {"кол-во", 8},
                    {"период", 8},
                    {"Расход инвентаря в год", 11},
                    {"Цена за ед. изм., руб.", 11, fmt::Dec2},
                    {"Должность, профессия", 14, fmt::Dec2},
                    {"Кол-во рабочих", 9, fmt::Dec2},
                    {"Сумма, руб./год", 11, fmt::Dec2},
                    {"Примечание", 14, fmt::Text}},
        .groups = {{"Норма обеспеченности", 5, 6}},
        .headingRows = {51},
    });
}

// Both heading heights are fixed. The first three data-row cells are bold, so formatRow would
// write them even though their format is General.
Workbook T20() {
    return breakdown({
        .name = "T20",
        .scale = 57,
        .macros = FillAndCopy,
        .titles = {"РАСХОДЫ НА ОХРАНУ ТРУДА"},
        .periodRow = 10,
        .headingRow = 13,
        .columns = {{NumberHeading, 5, fmt::General, true},
                    {GroupHeading, 18, fmt::General, true},
                    {WorkHeading, 22, fmt::General, true},
                    {"Наименование средства инд. защиты, спецпитания", 22},
                    {"Ед. изм.", 7},
                    {"кол-во", 8},
                    {"период", 8},
                    {"Расход средства инд. защиты, спецпитания в год", 14, fmt::Dec2},
                    {"Цена за ед. изм., руб.", 11, fmt::Dec2},
                    {"Должность, профессия", 14, fmt::Dec2},
                    {"Нормативная численность, чел.", 12, fmt::Dec2},
                    {"Сумма, руб./год", 12, fmt::Grouped2},
                    {"Примечания", 14, fmt::Grouped2}},
        .groups = {{"Норма обеспеченности", 5, 6}},
        .headingRows = {31.5, 33.75},
    });
}

Workbook T21() {
    return breakdown({
        .name = "T21",
        .macros = FillAndCopy,
        .titles = {"ПРОЧИЕ ПРЯМЫЕ РАСХОДЫ"},
        .periodRow = 10,
        .columns = {{NumberHeading, 5},
                    {GroupHeading, 20},
                    {WorkHeading, 26},
                    {"Наименование расходов", 26},
                    {"Сумма, руб./год", 12, fmt::Int},
                    {"Примечание", 14, fmt::Int}},
        .headingRows = {25.5},
    });
}

// No macros and a single data row of three columns.
Workbook T22() {
    return breakdown({
        .name = "T22",
        .scale = 90,
        .titles = {"ПРОЧИЕ ПРЯМЫЕ РАСХОДЫ"},
        .columns = {{NumberHeading, 5},
                    {"Наименование расходов", 50},
                    {"Сумма, руб./год", 14, fmt::Int}},
    });
}

// The overhead summary: fixed rows of cost items; direct costs sum items 1 to 8
// (their sub-items 8.1. to 8.12. break item 8 down), the total adds rows 34 to 36.
Workbook T23() {
    // No data row is laid out; the item rows below start right under the single heading row 12.
    Workbook b = breakdown({
        .name = "T23",
        .titleRow = 7,
        .titles = {"ОБЩЕЭКСПЛУАТАЦИОННЫЕ РАСХОДЫ", "(РАСХОДЫ НА УПРАВЛЕНИЕ)"},
        .headingRow = 12,
        .columns = {{NumberHeading, 6}, {"Статьи затрат", 72}, {"Сумма, руб./год", 18}},
        .mediumFrame = false,
        .dataRow = false,
        .signatureRow = 40,
    });
    // One fixed row of the summary. A row with a formula is a total: its label and amount are
    // bold.
    struct Item {
        std::string_view number; // empty: a row without a number
        std::string_view label;
        std::string_view formula = {}; // empty: an input amount
    };
    const Item items[] = {
        {"1", "Затраты на оплату труда"},
        {"2", "Отчисления на социальные нужды"},
        {"3", "Топливо и ГСМ"},
        {"4", "Амортизация"},
        {"5", "Ремонт и техническое обслуживание"},
        {"6", "Инструменты и оборудование (МБП)"},
        {"7", "Охрана труда"},
        {"8", "Прочие прямые расходы"},
        {"8.1.", "Почтово-телеграфные и телефонные расходы"},
        {"8.2.", "Содержание вычислительной техники"},
        {"8.3.", "Канцелярские товары"},
        {"8.4.", "Командировки и перемещения"},
        {"8.5.", "Транспортные расходы"},
        {"8.6.", "Затраты на оплату консультационных, информационных и аудиторских услуг"},
        {"8.7.", "Представительские расходы"},
        {"8.8.", "Содержание зданий (офиса), сооружений"},
        {"8.9.", "Подготовка и переподготовка кадров"},
        {"8.10.", "Оплата процентов по кредитам, ссудам, услуг банков"},
        {"8.11.", "Расходы, связанные с рекламой"},
        {"8.12.", "Прочие расходы"},
        {"", "Итого прямых затрат", "=SUM(C13:C20)"},
        {"", "Внеэксплуатационные расходы"},
        {"", "Прибыль, остающаяся в распоряжении организации"},
        {"", "Прибыль отчисляемая (налоги уплачиваемые из прибыли)"},
        {"", "ВСЕГО", "=SUM(C33:C36)"},
    };
    Sheet& s = b.sheet;
    // There are 25 items, filling rows 13 to 37. Items 1 to 8 fall on rows 13 to 20 and the
    // direct-cost total on row 33, which is what the two SUM ranges refer to.
    int row = 13;
    for (const Item& item : items) {
        const std::string r = std::to_string(row++);
        const bool total = !item.formula.empty();
        const Format number = tableCell().center();
        // The number cell: blank when there is no number, a real number for whole items such as
        // "8", and text for dotted sub-items such as "8.1.".
        if (item.number.empty())
            s.blank("A" + r, number);
        else if (item.number.find('.') == std::string_view::npos)
            s.number("A" + r, std::stod(std::string(item.number)), number);
        else
            s.text("A" + r, item.number, number);
        s.text("B" + r, item.label, tableCell().bold(total));
        // Amounts are bordered money cells; input rows stay blank for the user to fill in.
        const Format amount = tableCell(fmt::Money).bold(total);
        if (total)
            s.formula("C" + r, item.formula, amount);
        else
            s.blank("C" + r, amount);
    }
    return b;
}

constexpr const char* TaxHeading = "Наименование налогов, сборов и отчислений";

// The per-work tax forms: no data row, the filler copies the format rows.
const std::vector<Column>& taxColumns() {
    // Built once on first call and returned by reference; each Layout copies the vector into its
    // columns.
    static const std::vector<Column> columns = {
        {NumberHeading, 5},          {GroupHeading, 20},
        {WorkHeading, 26},           {TaxHeading, 26},
        {"Ставка", 9, fmt::Int},     {"Сумма, руб./год", 12, fmt::Int},
        {"Примечания", 14, fmt::Int}};
    return columns;
}

// The two titles fill rows 7 and 8 and the headings stay at row 14. Row 15 is a format row and row
// 16 a total row.
Workbook T24() {
    const Layout l{
        .name = "T24",
        .scale = 75,
        .titleRow = 7,
        .titles = {"НАЛОГИ, СБОРЫ И ОТЧИСЛЕНИЯ", "(ВНЕЭКСПЛУАТАЦИОННЫЕ РАСХОДЫ)"},
        .columns = taxColumns(),
        .dataRow = false,
        .signatureRow = 19,
    };
    Workbook b = breakdown(l);
    Sheet& s = b.sheet;
    formatRow(s, l, 15);
    // The total row, kept hidden until a filler shows it.
    for (size_t c = 0; c < l.columns.size(); ++c)
        s.blank(cellAt(int(c), 16), tableCell(l.columns[c].num));
    // The total's label replaces the blank just written to B16, now in bold.
    s.text("B16", "ВСЕГО", tableCell().bold());
    s.hideRow(16);
    return b;
}

// Rows 15 and 16 are both format rows, with no lines.
Workbook T25() {
    const Layout l{
        .name = "T25",
        .scale = 62,
        .titles = {"НАЛОГИ, УПЛАЧИВАЕМЫЕ ИЗ ПРИБЫЛИ"},
        .columns = taxColumns(),
        .dataRow = false,
    };
    Workbook b = breakdown(l);
    formatRow(b.sheet, l, 15);
    formatRow(b.sheet, l, 16);
    return b;
}

// The four financing sources, columns 3 to 6, sit under one group heading. The headings fill rows
// 13 and 14 and the data row is 15.
Workbook T26() {
    return breakdown({
        .name = "T26",
        .scale = 76,
        .titles = {"СРЕДСТВА НА РАЗВИТИЕ ПРОИЗВОДСТВА"},
        .headingRow = 13,
        .columns = {{NumberHeading, 5},
                    {"Наименование мероприятия", 36},
                    {"Сумма (руб./год)", 13},
                    {"Амортизационные отчисления", 15, fmt::Int},
                    {"Прибыль", 12, fmt::Int},
                    {"Целевое финансирование", 14, fmt::Int},
                    {"Заемные средства", 12, fmt::Int}},
        .groups = {{"Источники финансирования", 3, 6}},
        .mediumFrame = false,
    });
}

// A single heading row on 12, so the data row is 13 and the signatures start on row 16.
Workbook T27() {
    return breakdown({
        .name = "T27",
        .titles = {"СРЕДСТВА НА СОЦИАЛЬНОЕ РАЗВИТИЕ"},
        .headingRow = 12,
        .columns = {{NumberHeading, 5},
                    {"Наименование мероприятия", 40},
                    {"Сумма, руб./год", 14, fmt::Int},
                    {"Примечания", 16, fmt::Int}},
        .mediumFrame = false,
        .signatureRow = 16,
    });
}

// The stationery sub-item: norms of supply per position.
Workbook T223() {
    // The headings fill rows 13 and 14, with a group over columns 3 and 4. The data row is 15 and
    // row 16 is a format row.
    const Layout l{
        .name = "T223",
        .scale = 69,
        .titles = {"РАСХОДЫ НА КАНЦЕЛЯРСКИЕ ТОВАРЫ"},
        .headingRow = 13,
        .columns = {{NumberHeading, 5},
                    {"Наименование товара", 26},
                    {"Ед. изм.", 8},
                    {"кол-во", 8},
                    {"период", 8},
                    {"Расход (кол-во в ед. изм.)", 12, fmt::Dec2},
                    {"Цена за ед. изм.", 10},
                    {"Должность, профессия", 16},
                    {"Кол-во работников", 10},
                    {"Сумма, руб./год", 12},
                    {"Примечания", 14}},
        .groups = {{"Норма обеспеченности", 3, 4}},
        .headingRows = {26.25},
    };
    Workbook b = breakdown(l);
    formatRow(b.sheet, l, 16);
    return b;
}

// The other sub-items of other direct costs of management: one form, four columns.
struct SubItem {
    // Used as the workbook name, and to choose the singular note heading for T221.
    std::string_view name;
    std::string_view sheetName;
    // 7 for the two-line titles, so they end on row 8 above the default period row 9.
    int titleRow;
    std::vector<std::string_view> titles = {};
};

// Every sub-item shares one layout: headings on row 12, the data row on 13 and the signatures on
// 16. The only per-form differences are the name, sheet name, titles and note heading.
Workbook subItem(const SubItem& item) {
    return breakdown({
        .name = std::string(item.name),
        .sheetName = std::string(item.sheetName),
        .titleRow = item.titleRow,
        .titles = item.titles,
        .headingRow = 12,
        .columns = {{NumberHeading, 5},
                    {"Наименование расходов", 50},
                    {"Сумма, руб./год", 14, fmt::Int},
                    {item.name == "T221" ? "Примечание" : "Примечания", 16, fmt::Int}},
        .signatureRow = 16,
    });
}

// The order here is the order of the returned workbooks. T223 has its own layout and is inserted
// by breakdownTemplates.
const SubItem subItems[] = {
    {"T221", "1", 8, {"ПОЧТОВО-ТЕЛЕГРАФНЫЕ И ТЕЛЕФОННЫЕ РАСХОДЫ"}},
    {"T222", "1", 8, {"РАСХОДЫ НА СОДЕРЖАНИЕ ВЫЧИСЛИТЕЛЬНОЙ ТЕХНИКИ"}},
    {"T224", "общ_ком", 8, {"РАСХОДЫ НА КОМАНДИРОВКИ И ПЕРЕМЕЩЕНИЯ"}},
    {"T225", "1", 8, {"ТРАНСПОРТНЫЕ РАСХОДЫ"}},
    {"T226", "1", 7, {"ЗАТРАТЫ НА ОПЛАТУ КОНСУЛЬТАЦИОННЫХ,", "ИНФОРМАЦИОННЫХ И АУДИТОРСКИХ УСЛУГ"}},
    {"T227", "1", 8, {"ПРЕДСТАВИТЕЛЬСКИЕ РАСХОДЫ"}},
    {"T228", "1", 7, {"РАСХОДЫ НА СОДЕРЖАНИЕ ЗДАНИЙ (ОФИСА),", "И СООРУЖЕНИЙ"}},
    {"T229", "1", 8, {"РАСХОДЫ НА ПОДГОТОВКУ И ПЕРЕПОДГОТОВКУ КАДРОВ"}},
    {"T2210", "1", 7, {"РАСХОДЫ НА ОПЛАТУ ПРОЦЕНТОВ ПО КРЕДИТАМ,", "ССУДАМ, УСЛУГ БАНКОВ"}},
    {"T2211", "1", 8, {"РАСХОДЫ, СВЯЗАННЫЕ С РЕКЛАМОЙ"}},
    {"T2212", "1", 8, {"ПРОЧИЕ РАСХОДЫ (УПРАВЛЕНИЕ)"}},
};

} // namespace

// Returns the forms T14 to T27 first, then the sub-items. T223 goes right after T222, so the tail
// runs T221, T222, T223, T224 and on to T2212.
std::vector<Workbook> breakdownTemplates() {
    std::vector<Workbook> books = {T14(), T15(), T16(), T17(), T18(), T19(), T20(),
                                   T21(), T22(), T23(), T24(), T25(), T26(), T27()};
    for (const SubItem& item : subItems) {
        books.push_back(subItem(item));
        if (item.name == "T222")
            books.push_back(T223());
    }
    return books;
}

} // namespace xls
