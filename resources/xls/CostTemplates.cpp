// The cost, tariff and estimate reports T5 to T11.

#include "resources/xls/Forms.h"
#include "resources/xls/Templates.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace xls {

namespace {

using namespace forms;
constexpr auto Portrait = Orientation::Portrait;
constexpr auto Landscape = Orientation::Landscape;

// at("C", 17) gives "C17".
std::string at(std::string_view column, int row) {
    return std::string(column) + std::to_string(row);
}

// How many lines a text takes in a column of the given width (characters).
int linesIn(std::string_view utf8, double width) {
    // Only lead bytes are counted (continuation bytes have the top bits 10), so a two-byte
    // Cyrillic letter counts once; with width 3, "abcd" gives 2 lines.
    int lines = 1, chars = 0;
    for (unsigned char ch : utf8) {
        if (ch == '\n') {
            ++lines;
            chars = 0;
        } else if ((ch & 0xC0) != 0x80 && ++chars > width) {
            ++lines;
            chars = 1;
        }
    }
    return lines;
}

// A number cell when the text is a whole number ("10"), a text cell otherwise ("16.1.").
void numberOrText(Sheet& s, const std::string& cell, std::string_view n, const Format& f) {
    // Only an all-digit text becomes a number, so "10" is numeric while "16.1." and "1." stay
    // text; an empty text gives a formatted blank.
    if (n.empty())
        s.blank(cell, f);
    else if (std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; }))
        s.number(cell, std::atoi(std::string(n).c_str()), f);
    else
        s.text(cell, n, f);
}

// A value cell: nullptr is an input (an empty formatted cell), "=..." a
// formula, anything else a text.
void value(Sheet& s, const std::string& cell, const char* v, const Format& f) {
    // Input (nullptr) and Empty ("") both end here as formatted blank cells; they differ only in
    // what the table means by them.
    if (v == nullptr || *v == '\0')
        s.blank(cell, f);
    else if (*v == '=')
        s.formula(cell, v, f);
    else
        s.text(cell, v, f);
}

// Input marks a cell the user fills in, Empty a cell that stays blank; value() writes both the
// same way.
constexpr const char* Input = nullptr;
constexpr const char* Empty = "";
constexpr bool Bold = true;

// ---------------------------------------------------------------------------
// Full cost, T5 and T6: number (A), indicator (B) and amount (C) per row.

struct CostLine {
    int row;
    const char* number; // "" for none
    const char* label;
    const char* amount; // Input, Empty, a formula or a text
    bool bold = false;
    const char* numFmt = nullptr; // nullptr: the table's money format
};

// One line, or a run of consecutive item rows: the items of a group, all inputs.
struct CostLines {
    std::vector<CostLine> lines;
    // Not explicit, so a brace list of four to six values in costLines builds a single line.
    CostLines(int row, const char* number, const char* label, const char* amount, bool bold = false,
              const char* numFmt = nullptr)
        : lines{{row, number, label, amount, bold, numFmt}} {}
    // {23, ListM} fills rows 23 to 30 with the eight management items, numbered "" and left as
    // inputs.
    CostLines(int firstRow, std::initializer_list<const char*> labels) {
        for (const char* label : labels)
            lines.push_back({firstRow++, "", label, Input});
    }
};

// Parts are joined in the order given; their rows are not checked, so the caller keeps them from
// overlapping.
std::vector<CostLine> costLines(std::initializer_list<CostLines> parts) {
    std::vector<CostLine> all;
    for (const CostLines& p : parts)
        all.insert(all.end(), p.lines.begin(), p.lines.end());
    return all;
}

// The cost items of the management group.
const std::initializer_list<const char*> ListM = {
    "Затраты на оплату труда",
    "Отчисления на социальные нужды",
    "Топливо и ГСМ",
    "Амортизация",
    "Ремонт и техническое обслуживание",
    "Инструменты и оборудование (МБП)",
    "Охрана труда",
    "Прочие расходы",
};
// The cost items of the maintenance and repair groups.
const std::initializer_list<const char*> ListN = {
    "Затраты на оплату труда",
    "Отчисления на социальные нужды",
    "Материалы",
    "Топливо и ГСМ",
    "Амортизация",
    "Ремонт и техническое обслуживание",
    "Инструменты и оборудование (МБП)",
    "Охрана труда",
    "Прочие расходы",
};
// The maintenance list with a different last item, used for the capital repair group of T5.
const std::initializer_list<const char*> ListNCapital = {
    "Затраты на оплату труда",
    "Отчисления на социальные нужды",
    "Материалы",
    "Топливо и ГСМ",
    "Амортизация",
    "Ремонт и техническое обслуживание",
    "Инструменты и оборудование (МБП)",
    "Охрана труда",
    "Прочие прямые расходы",
};
// The cost items of a work group of form 6-ж after its wage line.
const std::initializer_list<const char*> ListW = {
    "Отчисления на социальные нужды",
    "Материалы",
    "Топливо и ГСМ",
    "Амортизация",
    "Ремонт и техническое обслуживание",
    "Инструменты и оборудование (МБП)",
    "Охрана труда",
    "Прочие расходы",
};

// Used both as column B's width and as the wrap width for the row heights, so the two agree.
constexpr double CostLabelWidth = 79;

// The common head of T5 and T6: organisation and branch lines, the title
// lines, the address and period blanks and the two heading rows.
void costHead(Sheet& s, std::string_view form) {
    s.width("A", 6);
    s.width("B", CostLabelWidth);
    s.width("C", 18);
    // Sixty underscores leave a line to be written on.
    const std::string line(60, '_');
    s.merge("A2:C2", "Организация " + line, Format::body().left_());
    s.merge("A3:C3", "Отрасль (вид деятельности) " + line, Format::body().left_());
    s.height(2, 15);
    s.height(3, 15);
    titleMerged(s, 6, "A:C",
                {"ПОЛНАЯ СЕБЕСТОИМОСТЬ",
                 "СОДЕРЖАНИЯ И РЕМОНТА ОБЩЕГО ИМУЩЕСТВА СОБСТВЕННИКОВ ПОМЕЩЕНИЙ",
                 "В МНОГОКВАРТИРНОМ ДОМЕ"});
    s.merge("A9:C9", form, Format::caption().center());
    blankLine(s, "A11:C11", "(адрес)");
    blankLine(s, "A13:C13", "(период)");

    // Row 16 holds the headings and row 17 numbers the columns 1 to 3.
    const char* headings[] = {"№ п/п", "Показатели", "Сумма, руб."};
    for (int c = 0; c < 3; ++c) {
        s.text(at(columnName(c), 16), headings[c], heading());
        s.number(at(columnName(c), 17), c + 1, heading());
    }
    s.height(16, 25.5);
}

// The indicator table; group number cells merged down over their items.
void costTable(Sheet& s, const std::vector<CostLine>& lines, const Format& money,
               std::initializer_list<const char*> groups) {
    for (const CostLine& l : lines) {
        // Each cell gets its own copy of a format, so one line's bold never leaks into the next.
        Format number = tableCell().center().vcenter().bold(l.bold);
        numberOrText(s, at("A", l.row), l.number, number);
        s.text(at("B", l.row), l.label, tableCell().left_().vcenter().wrap().bold(l.bold));
        Format amount = money;
        amount.bold(l.bold);
        // Area and percentage lines replace the table's money format here.
        if (l.numFmt)
            amount.num(l.numFmt);
        value(s, at("C", l.row), l.amount, amount);
        if (const int n = linesIn(l.label, CostLabelWidth); n > 1)
            s.height(l.row, 12.75 * n);
    }
    // Runs after the loop because it reads the format of the cell already written at the range's
    // first corner, e.g. A22 for "A22:A30".
    for (const char* range : groups) // in the look of the group row's number
        s.merge(range, s.formatOf(s.cells().at(Range::parse(range).first)));
}

// The planned profitability on a hidden row under the signatures.
void plannedProfitability(Sheet& s, int row, std::string_view label, bool zero) {
    // The value cell is what the net profitability formula of T5 (C80) and T6 (C75) looks up.
    s.text(at("B", row), label);
    if (zero)
        s.number(at("C", row), 0, Format::body().num(fmt::Dec2));
    else
        s.blank(at("C", row), Format::body().num(fmt::Dec2));
    s.hideRow(row);
}

// The two signature lines sit on row and row + 1.
void headSignatures(Sheet& s, int row) {
    const std::string line(28, '_');
    s.text(at("A", row), "Руководитель организации " + line, Format::caption());
    s.text(at("A", row + 1), "Главный бухгалтер " + line, Format::caption());
}

Workbook T5() {
    Workbook b("T5", "1", Landscape, 100);
    // T5 alone narrows its left and right margins to 0.71.
    b.sheet.page().left = b.sheet.page().right = 0.71;
    Sheet& s = b.sheet;
    costHead(s, "(произвольная форма)");
    const char* Area = fmt::Dec2;
    // In the table below, row 18 totals the two areas and each group row sums its items; the cost
    // and tariff rows divide the yearly total by the area and by 12, guarded against zero area, so
    // 1,200,000 over 10,000 sq m gives 10 a month. The number cells of groups 1 to 4 and of the
    // profit rows are merged over their items.
    const char* Percent = fmt::Dec2;
    // clang-format off
    costTable(s, costLines({
        {18, "", "НАТУРАЛЬНЫЕ ПОКАЗАТЕЛИ (кв.м)", "=SUM(C19:C20)", Bold, Area},
        {19, "", "Среднеэксплуатируемая приведенная общая площадь жилых помещений", Input, false, Area},
        {20, "", "Среднеэксплуатируемая приведенная общая площадь нежилых помещений", Input, false, Area},
        {21, "", "ПОЛНАЯ СЕБЕСТОИМОСТЬ СОДЕРЖАНИЯ И РЕМОНТА (руб.)", Empty, Bold},
        {22, "1", "Управление, всего\nв т.ч.:", "=SUM(C23:C30)", Bold},
        {23, ListM},
        {31, "2", "Содержание общего имущества, всего\nв т.ч.:", "=SUM(C32:C40)", Bold},
        {32, ListN},
        {41, "3", "Текущий ремонт, всего\nв т.ч.:", "=SUM(C42:C50)", Bold},
        {42, ListN},
        {51, "4", "Капитальный ремонт общего имущества, всего\nв т.ч.:", "=SUM(C52:C60)", Bold},
        {52, ListNCapital},
        {61, "5", "Общеэксплуатационные расходы", Input},
        {62, "6", "Всего расходов по эксплуатации", "=SUM(C61,C51,C41,C31,C22)", Bold},
        {63, "7", "Внеэксплуатационные расходы (налоги, сборы и отчисления)", Input},
        {64, "8", "Расходы по полной себестоимости", "=SUM(C62,C63)", Bold},
        {65, "9", "Себестоимость содержания и ремонта 1 кв.м общей площади жилых и нежилых помещений", "=IF(C18=0,0,C64/C18/12)"},
        {66, "10", "Прибыль (валовая)", "=SUM(C67:C68)", Bold},
        {67, "", "Прибыль отчисляемая (налоги уплачиваемые из прибыли)", Input},
        {68, "", "Прибыль остающаяся в распоряжении организации (чистая)", Input},
        {69, "11", "Всего доходов (потребность организации в финансовых средствах)", "=C64+C66", Bold},
        {70, "12", "Экономически обоснованный тариф для населения с учетом рентабельности", "=IF(C18=0,0,C69/C18/12)", Bold},
        {71, "", "Справочно:", Empty},
        {72, "", "Полная рентабельность (%)", "=IF(C64=0,0,C66/C64*100)", false, Percent},
        {73, "", "Чистая рентабельность (%)", "=IF(C80=0,IF(C64=0,0,C68/C64*100),C80)", false, Percent},
    }), Format::body().box().num(fmt::Money), {"A22:A30", "A31:A40", "A41:A50", "A51:A60", "A66:A68"});
    // clang-format on
    headSignatures(s, 76);
    // Row 80 is the one C73 reads; with it at 0, C73 falls back to C68 / C64 * 100.
    plannedProfitability(s, 80, "Планируемый уровень рентабельности", true);
    return b;
}

Workbook T6() {
    Workbook b("T6", "1", Portrait, 73);
    Sheet& s = b.sheet;
    costHead(s, "(по форме 6-ж)");
    // Here row 18 has no total, so the cost and tariff rows divide by C19 + C20 directly. Each
    // work group is its wage line and the eight ListW items, ten rows with the group row, and rows
    // 53 to 56 carry this mark instead of an input.
    const char* NotApplicable = "х"; // Cyrillic
    // clang-format off
    costTable(s, costLines({
        {18, "", "НАТУРАЛЬНЫЕ ПОКАЗАТЕЛИ (кв.м)", Empty, Bold},
        {19, "", "Среднеэксплуатируемая приведенная общая площадь жилых помещений", Input},
        {20, "", "Среднеэксплуатируемая приведенная общая площадь нежилых помещений", Input},
        {21, "", "ПОЛНАЯ СЕБЕСТОИМОСТЬ СОДЕРЖАНИЯ И РЕМОНТА (руб.)", Empty, Bold},
        {22, "1", "Ремонт и обслуживание конструктивных элементов жилых зданий, всего\nв т.ч.:", "=SUM(C23:C31)"},
        {23, "", "Заработная плата рабочих, выполняющих ремонт конструктивных элементов жилых зданий", Input},
        {24, ListW},
        {32, "2", "Ремонт и обслуживание внутридомового инженерного оборудования, всего\nв т.ч.:", "=SUM(C33:C41)"},
        {33, "", "Заработная плата рабочих, выполняющих ремонт и обслуживание внутридомового инженерного оборудования", Input},
        {34, ListW},
        {42, "3", "Благоустройство и обеспечение санитарного состояния жилых зданий и придомовой территории, всего\nв т.ч.:", "=SUM(C43:C51)"},
        {43, "", "Заработная плата рабочих, занятых благоустройством и обеспечением санитарного состояния жилых зданий и придомовой территории", Input},
        {44, ListW},
        {52, "4", "Ремонтный фонд (капитальный ремонт жилищного фонда)", Input},
        {53, "5", "Прочие прямые затраты", NotApplicable},
        {54, "", "Оплата работ по управлению жилищным фондом (СЗ, ДЕЗ)", NotApplicable},
        {55, "", "Отчисления на страхование имущества", NotApplicable},
        {56, "", "Другие расходы", NotApplicable},
        {57, "6", "Общеэксплуатационные расходы", Input},
        {58, "7", "Всего расходов по эксплуатации", "=C22+C32+C42+C52+C57", Bold},
        {59, "8", "Внеэксплуатационные расходы", Input},
        {60, "9", "Расходы по полной себестоимости", "=C58+C59", Bold},
        {61, "10", "Себестоимость содержания и ремонта 1 кв.м общей площади жилых и нежилых помещений", "=IF(C19+C20=0,0,(C60)/(C19+C20)/12)"},
        {62, "11", "Прибыль (валовая)", "=SUM(C63:C64)", Bold},
        {63, "", "Прибыль отчисляемая (налоги уплачиваемые из прибыли)", Input},
        {64, "", "Прибыль остающаяся в распоряжении организации", Input},
        {65, "12", "Всего доходов (потребность организации в финансовых средствах)", "=C60+C62", Bold},
        {66, "13", "Экономически обоснованный тариф для населения с учетом рентабельности", "=IF(C19+C20=0,0,((C65)/12/(C19+C20)))", Bold},
        {67, "", "Справочно:", Empty},
        {68, "", "Полная рентабельность (%)", "=IF(C60=0,0,(C62/C60*100))"},
        {69, "", "Чистая рентабельности (%)", "=IF(C60=0,0,(IF(C75>0,C75,C64/C60*100)))"},
    }), Format::body().box().center().num(fmt::Grouped2), {"A22:A31", "A32:A41", "A42:A51", "A53:A56", "A62:A64"});
    // clang-format on
    headSignatures(s, 72);
    // Left blank, so C69 takes the planned value from C75 only once it is filled in and positive.
    plannedProfitability(s, 75, "План. Рентабельность", false);
    return b;
}

// ---------------------------------------------------------------------------
// Tariff calculations T7, T8 and T9: one 21-column table (A to U) in Arial 8.

constexpr double Small = 8;
// Columns are counted from 0, so the number loops from 3 cover D to U.
constexpr int TariffColumns = 21;

// The table headings on rows first and first + 1.
void tariffHeadings(Sheet& s, int first) {
    const Format h = heading(true, Small);
    const int second = first + 1;
    // A heading that spans both heading rows of one column.
    auto single = [&](const char* column, const char* text) {
        s.merge(at(column, first) + ":" + at(column, second), text, h);
    };
    single("A", "№ п/п");
    single("B", "Вид и группа работ, услуг");
    single("C", "Наименование работ, услуг");
    single("D", "Стоимость на 1 кв.м общей площади (руб./мес.)");
    single("E", "Всего потребность организации в финансовых средствах");
    s.merge(at("F", first) + ":" + at("H", first), "Прибыль (валовая)", h);
    single("I", "Расходы по полной себестоимости");
    single("J", "Внеэксплуатационные расходы (налоги, сборы и отчисления)");
    single("K", "Итого расходов по эксплуатации");
    s.merge(at("L", first) + ":" + at("U", first), "Прямые затраты", h);
    const char* lower[] = {
        "Всего",
        "Прибыль отчисляемая (налоги, уплачиваемые из прибыли)",
        "Прибыль остающаяся в распоряжении организации",
        nullptr,
        nullptr,
        nullptr,
        "Оплата труда",
        "Отчисления на социальные нужды",
        "Материалы",
        "Топливо и ГСМ",
        "Амортизация",
        "Ремонт и техническое обслуживание",
        "Инструменты и оборудование (МБП)",
        "Охрана труда",
        "Прочие прямые расходы",
        "Общеэксплуатационные расходы",
    };
    for (int i = 0; i < 16; ++i)
        if (lower[i])
            s.text(at(columnName(5 + i), second), lower[i], h);
    s.height(first, 22.5);
    s.height(second, 56.25);
}

// The number formats of columns D to U: one for all (T7) or two-decimal
// accounting in D and E with no-decimal accounting after (T8, T9).
using TariffFormats = const char* (*)(int column);
const char* tariffGrouped(int) {
    return fmt::Grouped2;
}
const char* tariffAccounting(int column) {
    // Columns are counted from 0, so 3 and 4 are D and E.
    return column <= 4 ? fmt::Accounting2 : fmt::Accounting0;
}

// A bordered table row: number and name in A and B, numbers in D to U.
void tariffRow(Sheet& s, int row, const char* number, const char* name, bool bold,
               TariffFormats formats) {
    const Format cell = tableCell(fmt::General, Small).bold(bold);
    // A null number becomes "", which numberOrText writes as a blank.
    numberOrText(s, at("A", row), number ? number : "", Format(cell).center());
    if (name)
        s.text(at("B", row), name, Format(cell).left_().wrap());
    else
        s.blank(at("B", row), cell);
    s.blank(at("C", row), cell);
    // D to U stay blank for the filler, each with the number format the table picks for its
    // column.
    for (int c = 3; c < TariffColumns; ++c)
        s.blank(at(columnName(c), row), Format(cell).num(formats(c)));
}

// Approval blocks, the title lines with the subtitle, the column widths.
void tariffHead(Sheet& s, std::string_view approveAt, HAlign approveAlign,
                std::initializer_list<std::string_view> titles, std::string_view subtitle) {
    s.width("A", 6);
    s.width("B:C", 30);
    s.width("D:U", 11);
    // Both approval blocks start on row 2, one at A2 and one at approveAt, with the titles from
    // row 8 under them.
    approval(s, "A2", Agreed);
    approval(s, approveAt, Approve, approveAlign);
    titleMerged(s, 8, "A:U", titles);
    s.merge("A11:U11", subtitle, Format::caption().center());
}

void roubles(Sheet& s, int row) {
    s.text(at("U", row), "(руб.)", Format::caption().right_());
}

// The name of the bold total row that opens each tariff table.
const char* const Total = "Содержание и ремонт жилого помещения";

Workbook T7() {
    Workbook b("T7", "1", Landscape, 50, Macros::All);
    Sheet& s = b.sheet;
    tariffHead(s, "R2", HAlign::Left,
               {"РАСЧЕТ ЭКОНОМИЧЕСКИ ОБОСНОВАННОГО ТАРИФА",
                "НА СОДЕРЖАНИЕ И РЕМОНТ ОБЩЕГО ИМУЩЕСТВА СОБСТВЕННИКОВ ПОМЕЩЕНИЙ",
                "В МНОГОКВАРТИРНОМ ДОМЕ"},
               "(расчет размера платы за содержание и ремонт жилого помещения)");
    blankLine(s, "A13:U13", "(адрес)");
    blankLine(s, "A15:U15", "(период)");
    s.text("A17", "Общая площадь жилых помещений в многоквартирном доме: _______________ кв.м");
    s.text("A18", "Общая площадь нежилых помещений в многоквартирном доме: _____________ кв.м");
    roubles(s, 19);
    tariffHeadings(s, 20);
    tariffRow(s, 22, nullptr, Total, Bold, tariffGrouped);
    // Its name cell stays blank, so only the formats of the row are set.
    tariffRow(s, 24, nullptr, nullptr, Bold, tariffGrouped); // the bold pattern row
    // Column C stays in the table layout but is hidden in T7 only.
    s.hideColumns("C");
    signatures(s, 25, true, "A:R");
    return b;
}

Workbook T8() {
    Workbook b("T8", "1", Landscape, 50);
    Sheet& s = b.sheet;
    tariffHead(s, "U2", HAlign::Right,
               {"РАСЧЕТ СРЕДНЕГО ЭКОНОМИЧЕСКИ ОБОСНОВАННОГО ТАРИФА",
                "НА СОДЕРЖАНИЕ И РЕМОНТ ОБЩЕГО ИМУЩЕСТВА СОБСТВЕННИКОВ ПОМЕЩЕНИЙ",
                "ПО ВСЕМ МНОГОКВАРТИРНЫМ ДОМАМ, НАХОДЯЩИМСЯ В УПРАВЛЕНИИ"},
               "(расчет среднего размера платы за содержание и ремонт жилого помещения по работам "
               "и услугам и статья затрат)");
    blankLine(s, "A13:U13", "(период)");
    roubles(s, 18);
    tariffHeadings(s, 19);
    // The total row sits one row higher than in T7 and T9, because T8 has one period line and no
    // area lines.
    tariffRow(s, 21, nullptr, Total, Bold, tariffAccounting);

    // The classification of works and services.
    struct Work {
        const char* number;
        const char* name;
    };
    const Work works[] = {
        {"1.", "Управление"},
        {"2.", "Содержание и ремонт общего имущества"},
        {"2.1.", "Содержание общего имущества"},
        {"2.1.1.", "Содержание придомовой территории"},
        {"2.1.1.1.", "Уборка придомовой территории"},
        {"2.1.1.2.", "Благоустройство придомовой территории"},
        {"2.1.1.3.", "Озеленение придомовой территории"},
        {"2.1.2.", "Содержание мест общего пользования"},
        {"2.1.2.1.", "Уборка мест общего пользования"},
        {"2.1.2.2.", "Обслуживание мусоропроводов"},
        {"2.1.2.3.", "Дезинсекция и дератизация"},
        {"2.1.3.", "Техническое обслуживание лифтов"},
        {"2.1.4.", "Вывоз ТБО"},
        {"2.1.5.", "Техническое обслуживание инженерного оборудования и конструктивных элементов "
                   "здания"},
        {"2.1.5.1.", "Техническое обслуживание конструктивных элементов здания"},
        {"2.1.5.2.", "Техническое обслуживание системы вентиляции"},
        {"2.1.5.3.", "Техническое обслуживание системы дымоудаления"},
        {"2.1.5.4.", "Техническое обслуживание систем водоснабжения и водоотведения (в т.ч. "
                     "аварийное обслуживание)"},
        {"2.1.5.5.", "Техническое обслуживание системы электроснабжения (в т.ч. аварийное "
                     "обслуживание)"},
        {"2.1.5.6.", "Техническое обслуживание системы отопления (в т.ч. аварийное обслуживание)"},
        {"2.1.5.7.", "Техническое обслуживание системы газоснабжения (в т.ч. аварийное "
                     "обслуживание)"},
        {"2.2.", "Текущий ремонт общего имущества"},
        {"2.2.1.", "Текущий ремонт конструктивных элементов здания"},
        {"2.2.2.", "Текущий ремонт системы вентиляции"},
        {"2.2.3.", "Текущий ремонт системы дымоудаления"},
        {"2.2.4.", "Текущий ремонт внутренней системы электроснабжения и электротехнических "
                   "устройств"},
        {"2.2.5.", "Текущий ремонт внутренней системы ХВС"},
        {"2.2.6.", "Текущий ремонт внутренней системы ГВС"},
        {"2.2.7.", "Текущий ремонт внутренней системы водоотведения, канализации"},
        {"2.2.8.", "Текущий ремонт внутренней системы отопления"},
        {"2.2.9.", "Текущий ремонт внутренней системы газоснабжения"},
        {"2.3.", "Капитальный ремонт общего имущества"},
    };
    // The 32 works fill rows 22 to 53, leaving two empty rows before the signatures on row 56.
    int row = 22;
    for (const Work& w : works) {
        tariffRow(s, row, w.number, w.name, false, tariffAccounting);
        // 30 is column B's width; each line of the small font takes 11.25 points.
        if (const int n = linesIn(w.name, 30); n > 1)
            s.height(row, 11.25 * n);
        ++row;
    }
    signatures(s, 56, true, "A:R");
    return b;
}

Workbook T9() {
    Workbook b("T9", "1", Landscape, 50, Macros::All);
    Sheet& s = b.sheet;
    tariffHead(s, "U2", HAlign::Right,
               {"РАСЧЕТ СРЕДНЕГО ЭКОНОМИЧЕСКИ ОБОСНОВАННОГО ТАРИФА",
                "НА СОДЕРЖАНИЕ И РЕМОНТ ОБЩЕГО ИМУЩЕСТВА СОБСТВЕННИКОВ ПОМЕЩЕНИЙ",
                "ПО МНОГОКВАРТИРНЫМ ДОМАМ СО СТЕПЕНЬЮ БЛАГОУСТРОЙСТВА"},
               "(расчет среднего размера платы за содержание и ремонт жилого помещения по работам "
               "и услугам)");
    blankLine(s, "A13:U13", "(степень благоустройства)");
    blankLine(s, "A16:U16", "(период)");
    roubles(s, 19);
    tariffHeadings(s, 20);
    tariffRow(s, 22, nullptr, Total, Bold, tariffAccounting);
    signatures(s, 25, true, "A:R");
    return b;
}

// ---------------------------------------------------------------------------
// Local estimate T10: the estimate lines 1 to 9 are inserted above row 26.

Workbook T10() {
    Workbook b("T10", "1", Portrait, 57, Macros::Estimate);
    Sheet& s = b.sheet;
    s.defaultRowHeight(11.25);
    // Used for column B and, scaled below, for the wrap estimate.
    const double labelWidth = 50;
    s.width("A", 7);
    s.width("B", labelWidth);
    s.width("C", 10);
    s.width("D:E", 12);
    s.width("F", 16);
    s.width("G", 16);

    approval(s, "A2", Agreed);
    approval(s, "G2", Approve, HAlign::Right);
    blankLine(s, "A7:G7", "(адрес многоквартирного дома)", HAlign::Left);
    const Format left = Format::body().left_();
    s.merge("A10:G10", "Площадь жилых помещений (кв.м)", left);
    s.merge("A11:G11", PeriodLine, left);
    s.merge("A12:G12", "Площадь нежилых помещений (кв.м)", left);
    s.merge("A13:G13", PeriodLine, left);
    s.merge("A16:G16", "ЛОКАЛЬНАЯ СМЕТА", Format::title().center());
    s.merge("A17:G17", "(локальный сметный расчет)", Format::caption().center());
    blankLine(s, "A19:G19", "(наименование работы, услуги)");
    blankLine(s, "A22:G22", "(период)");
    for (int row : {7, 10, 11, 12, 13, 19, 22})
        s.height(row, 12.75);
    s.height(16, 15.75);

    // The format row of the estimate lines and the headings.
    const char* formats[] = {fmt::General, fmt::Text,  fmt::Text, fmt::Dec2,
                             fmt::Dec2,    fmt::Money, fmt::Text};
    for (int c = 0; c < 7; ++c)
        s.blank(at(columnName(c), 24), Format::caption().num(formats[c]));
    const char* headings[] = {"№ п/п",
                              "Наименование расходов",
                              "ед. изм.",
                              "кол-во в ед. изм.",
                              "Цена за ед. изм., руб.",
                              "Сумма, руб./год",
                              "Примечание"};
    for (int c = 0; c < 7; ++c)
        s.text(at(columnName(c), 25), headings[c], heading());
    s.height(25, 38.25);

    struct Line {
        int row;
        const char* number;
        const char* label;
        const char* unit;
        const char* sum;       // F: Input or a formula
        // Defaults to "", so value() leaves D blank except on the two profitability rows.
        const char* rate = ""; // D: a profitability formula
    };
    // clang-format off
    const Line lines[] = {
        {26, "10", "Итого прямых затрат по смете (сумма стр. 1-9)", "руб.", Input},
        {27, "11", "Общеэксплуатационные расходы", "руб.", Input},
        {28, "12", "Всего расходов по эксплуатации (сумма стр. 10-11)", "руб.", "=F27+F26"},
        {29, "13", "Внеэксплуатационные расходы (налоги, сборы и отчисления)", "руб.", Input},
        {30, "14", "Всего расходов по смете (сумма стр. 12-13)", "руб.", "=F29+F28"},
        {31, "15", "Итого себестоимость работы, услуги", "руб./кв.м", Input},
        {32, "16", "Прибыль (валовая)", "руб.", "=SUM(F33:F34)"},
        {33, "16.1.", "Прибыль отчисляемая (налоги уплачиваемые из прибыли)", "руб.", Input},
        {34, "16.2.", "Прибыль остающаяся в распоряжении организации", "руб.", Input},
        {35, "17", "ВСЕГО потребность организации в финансовых средствах (сумма стр. 14 и 16)", "руб.", "=F30+F32"},
        {36, "18", "Экономически обоснованный тариф для населения с учетом рентабельности", "руб./кв.м", Input},
        {37, "", "Справочно:", "", Empty},
        {38, "", "Полная рентабельность", "%", Empty, "=IF($F30=0,0,$F32/$F30*100)"},
        {39, "", "Чистая рентабельности", "%", Empty, "=IF($F47=0,IF($F30=0,0,$F34/$F30*100),$F47)"},
    };
    // clang-format on
    const Format cell = tableCell(fmt::General, Small).vcenter();
    // Every row gets an explicit height, 11.25 per line; the wrap estimate lets 1.2 times the
    // column width through before a break, e.g. 60 characters for width 50. The profitability
    // formulas in D38 and D39 work from F30, F32, F34 and the hidden F47.
    for (const Line& l : lines) {
        numberOrText(s, at("A", l.row), l.number, Format(cell).center());
        s.text(at("B", l.row), l.label, Format(cell).left_().wrap());
        // An empty unit gives a blank cell so the border still shows.
        if (*l.unit)
            s.text(at("C", l.row), l.unit, Format(cell).center());
        else
            s.blank(at("C", l.row), cell);
        value(s, at("D", l.row), l.rate, Format(cell).num(fmt::Dec2));
        s.blank(at("E", l.row), Format(cell).num(fmt::Dec2));
        value(s, at("F", l.row), l.sum, Format(cell).num(fmt::Money));
        s.blank(at("G", l.row), Format(cell).num(fmt::Text));
        s.height(l.row, 11.25 * linesIn(l.label, labelWidth * 1.2));
    }
    // After the loop, since A37 to A39 were each written as blanks first.
    s.merge("A37:A39", Format(cell).center());
    signatures(s, 42);

    // F47 is the planned profitability: D39 uses it when it is non-zero and otherwise F34 / F30 *
    // 100.
    s.text("E47", "Плановая рентабельность", Format::caption());
    s.blank("F47", Format::caption().num(fmt::Dec2));
    s.hideRow(47);
    return b;
}

// ---------------------------------------------------------------------------
// Income and expense estimate T11: the year in C, the twelve months in D to O.

struct EstimateLine {
    enum Kind {
        Item,   // the year is an input, each month one twelfth of it
        Group,  // the year and each month total the rows first to last
        Income, // total income: the year totals rows first to last, each month is row 20's
        Spread, // the year by a formula, each month one twelfth of it
        Year,   // the year by a formula, no months
    };
    int row;
    const char* number;
    const char* label;
    Kind kind;
    // The rows that Group and Income lines total, and that Group lines also total month by month.
    int first = 0, last = 0;
    // A formula for the year cell that takes the place of the sum over first to last.
    const char* year = nullptr;
};

// Columns are counted from 0, so 3 is D and 14 is O, twelve months.
constexpr int FirstMonth = 3, LastMonth = 14; // D to O

const std::initializer_list<const char*> ListE = {
    "Оплата труда",
    "Отчисления на социальные нужды",
    "Материалы",
    "Топливо и ГСМ",
    "Амортизация",
    "Ремонт и техническое обслуживание",
    "Инструменты и оборудование",
    "Охрана труда",
    "Прочие расходы",
};

void estimateLine(Sheet& s, const EstimateLine& l) {
    using K = EstimateLine::Kind;
    const bool group = l.kind == K::Group;
    // Income, Spread and Year lines are totals; they and the groups are bold, and only group
    // labels are italic.
    const bool total = l.kind == K::Income || l.kind == K::Spread || l.kind == K::Year;
    const Format cell = tableCell(fmt::Grouped).bold(group || total);
    numberOrText(s, at("A", l.row), l.number, Format(cell).center().vcenter());
    s.text(at("B", l.row), l.label, Format(cell).left_().vcenter().wrap().italic(group));
    // For first 21 and last 25 in column D this gives "=SUM(D21:D25)".
    auto sum = [&](const std::string& c) {
        return "=SUM(" + at(c, l.first) + ":" + at(c, l.last) + ")";
    };
    const std::string year = at("C", l.row);
    // An item's year is left blank for input; any other kind gets its own formula or the sum over
    // its rows.
    if (l.kind == K::Item)
        s.blank(year, cell);
    else
        s.formula(year, l.year ? std::string(l.year) : sum("C"), cell);
    for (int c = FirstMonth; c <= LastMonth; ++c) {
        const std::string m = columnName(c), where = at(m, l.row);
        switch (l.kind) {
        case K::Item:
        case K::Spread:
            // The $ keeps every month on the year cell of its row, e.g. "=$C21/12" in D21 to O21.
            s.formula(where, "=$C" + std::to_string(l.row) + "/12", cell);
            break;
        case K::Group:
            s.formula(where, sum(m), cell);
            break;
        case K::Income:
            // Total income copies each month of row 20, e.g. "=D20", while its year sums rows 21
            // to 25.
            s.formula(where, "=" + at(m, 20), cell);
            break;
        case K::Year:
            s.blank(where, cell);
            break;
        }
    }
}

Workbook T11() {
    Workbook b("T11", "1", Portrait, 100, Macros::CopyFormatsOnly);
    // T11 alone turns printerSettings off.
    b.sheet.page().printerSettings = false;
    Sheet& s = b.sheet;
    s.width("A", 6);
    s.width("B", 36);
    s.width("C", 12);
    s.width("D:O", 10);
    approval(s, "A2", Agreed);
    approval(s, "O2", Approve, HAlign::Right);
    titleMerged(s, 8, "A:O",
                {"СМЕТА", "ДОХОДОВ И РАСХОДОВ", "ПО УПРАВЛЕНИЮ МНОГОКВАРТИРНЫМ ДОМОМ"});
    blankLine(s, "A12:O12", "(адрес)");
    blankLine(s, "A15:O15", "(период)");

    const Format h = heading(false);
    s.text("A18", "№ п/п", h);
    s.text("B18", "Наименование статей", h);
    s.text("C18", "Год", h);
    for (int c = FirstMonth; c <= LastMonth; ++c)
        s.blank(at(columnName(c), 18), h); // the month headings are the filler's
    s.height(18, 25.5);
    // The section rows get table borders from C to O before A:B is merged for their labels.
    for (int row : {19, 27})
        s.format(at("C", row) + ":" + at("O", row), tableCell());
    s.merge("A19:B19", "ДОХОДЫ (руб.): ", tableCell().bold());
    s.merge("A27:B27", "РАСХОДЫ (руб.):", tableCell().bold());

    using K = EstimateLine::Kind;
    // The four group rows (28, 38, 48, 58) each sum the nine item rows below them, which the loop
    // after this list adds.
    std::vector<EstimateLine> lines = {
        {20, "1", "Платежи за жилищно-коммунальные\nуслуги, всего", K::Group, 21, 25},
        {21, "1.1.", "управление", K::Item},
        {22, "1.2.", "содержание ", K::Item},
        {23, "1.3.", "текущий ремонт", K::Item},
        {24, "1.4.", "капитальный ремонт", K::Item},
        {25, "1.5.", "коммунальные услуги", K::Item},
        {26, "2", "ВСЕГО ДОХОДОВ", K::Income, 21, 25},
        {28, "3", "Управление, всего:", K::Group, 29, 37},
        {38, "4", "Содержание общего имущества,  всего:", K::Group, 39, 47},
        {48, "5", " Текущий ремонт, всего:", K::Group, 49, 57},
        {58, "6", " Капитальный ремонт, всего:", K::Group, 59, 67},
        {68, "7", " Коммунальные услуги, всего:", K::Item},
        {69, "8", "Общеэксплуатационные расходы", K::Item},
        {70, "9", "Всего расходов по эксплуатации", K::Spread, 0, 0, "=C38+C48+C58+C68+C69+C28"},
        {71, "10", "Внеэксплуатационные расходы (налоги, сборы и отчисления)", K::Item},
        {72, "11", "ВСЕГО РАСХОДЫ", K::Year, 0, 0, "=SUM(C70:C71)"},
        {73, "12", "РЕЗУЛЬТАТ + прибыль, – убыток ", K::Year, 0, 0, "=C26-C72"},
    };
    // The nine expense items of each group, numbered "3.1." to "6.9.".
    static const std::vector<std::string> numbers = [] {
        std::vector<std::string> n;
        for (int group = 3; group <= 6; ++group)
            for (int item = 1; item <= 9; ++item)
                n.push_back(std::to_string(group) + "." + std::to_string(item) + ".");
        return n;
    }();
    // Item k of group g lands on row 29 + 10g + k, e.g. group 1 item 0 on row 39 just below its
    // group row 38. The numbers point into the static vector, whose strings outlive the lines, so
    // the stored pointers stay valid.
    for (int group = 0; group < 4; ++group) {
        int item = 0;
        for (const char* label : ListE) {
            lines.push_back(
                {29 + 10 * group + item, numbers[9 * group + item].c_str(), label, K::Item});
            ++item;
        }
    }
    // Each line writes only its own row, so the appended items need no sorting; 36 is column B's
    // width.
    for (const EstimateLine& l : lines) {
        estimateLine(s, l);
        if (const int n = linesIn(l.label, 36); n > 1)
            s.height(l.row, 12.75 * n);
    }
    signatures(s, 76);
    return b;
}

} // namespace

// Builds each workbook afresh, in the order T5 to T11.
std::vector<Workbook> costTemplates() {
    return {T5(), T6(), T7(), T8(), T9(), T10(), T11()};
}

} // namespace xls
