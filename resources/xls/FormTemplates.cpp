// The particulars and list reports: T1, T2, T3, T4 and T13.

#include "resources/xls/Forms.h"
#include "resources/xls/Templates.h"

#include <string>

namespace xls {

namespace {

using namespace forms;
constexpr auto Portrait = Orientation::Portrait;
constexpr auto Landscape = Orientation::Landscape;

// Organisation particulars: a label in A and a text-formatted value cell in B per row.
Workbook T1() {
    Workbook b("T1", "Сведения об организации", Portrait, 99);
    b.sheet.page().left = 0.42;
    b.sheet.page().right = 0.14;
    Sheet& s = b.sheet;
    s.width("A", 33);
    s.width("B", 55);
    // The three lines land in rows 2 to 4, merged as A2:B2, A3:B3 and A4:B4.
    titleMerged(s, 2, "A:B",
                {"ОБЩИЕ СВЕДЕНИЯ ОБ ОРГАНИЗАЦИИ,", "ОСУЩЕСТВЛЯЮЩЕЙ ДЕЯТЕЛЬНОСТЬ В СФЕРЕ",
                 "УПРАВЛЕНИЯ МНОГОКВАРТИРНЫМИ ДОМАМИ"});
    // An empty underlined merge for the period, with its caption directly under it in row 7.
    s.merge("A6:B6", Format::body().size(9).underline().center());
    s.merge("A7:B7", "(период)", Format::caption().center());

    const char* labels[] = {
        "Фирменное наименование:",
        "Полное наименование:",
        "Юридический адрес организации:",
        "Почтовый адрес организации:",
        "Фактический адрес организации:",
        "Телефоны:",
        "E-mail:",
        "http:",
        "ИНН:",
        "КПП:",
        "ОГРН:",
        "Дата присвоения ОГРН:",
        "Наименование органа, принявшего решение о регистрации:",
        "Режим работы организации:",
        "Часы приема граждан:",
        "Часы работы диспетчерских служб:",
        "Наименование СРО или иного объединения, в котором состоит организация",
        "Адрес СРО или иного объединения:",
        "http:// СРО или иного объединения:",
        "Ф.И.О. руководителя:",
    };
    // Twenty labels fill rows 9 to 28; the boxed B cell beside each takes the text number format,
    // so an entry made there stays text rather than being read as a number.
    int row = 9;
    for (const char* label : labels) {
        s.text("A" + std::to_string(row), label, tableCell().left_().vcenter().wrap());
        s.blank("B" + std::to_string(row), tableCell(fmt::Text).left_().vcenter().wrap());
        ++row;
    }
    // Row 21 holds label index 12 (9 + 12), the registering-authority label, which wraps at this
    // width.
    s.height(21, 27);
    s.height(25, 38.25); // the longest label takes three lines
    // With checked false only "Составил:" and its line are written, in rows 33 and 34.
    signatures(s, 33, false);
    return b;
}

// Staffing table, unified form T-3.
Workbook T2() {
    Workbook b("T2", "1", Landscape, 37, Macros::All);
    Sheet& s = b.sheet;
    // One width per column A to N; the loops below assume 14 columns, so widening the table means
    // adding a width here too.
    const double widths[] = {6, 22, 22, 8, 11, 12, 16, 11, 11, 11, 16, 16, 16, 18};
    for (int c = 0; c < 14; ++c)
        s.width(columnName(c), widths[c]);

    // Row 2 is tall enough for the two-line caption wrapped in L2:N2.
    s.height(2, 41.25);
    s.merge("L2:N2",
            "Унифицированая форма №Т-3\nУтверждена постановлением Госкомстата России от "
            "05.01.2004 №1",
            Format::caption().right_().wrap());
    const Format box = tableCell().center();
    s.text("N3", "Код", box);
    s.text("M4", "Форма по ОКУД", Format::body().right_());
    s.text("N4", "0301017", box);
    s.text("M5", "по ОКПО", Format::body().right_());
    s.blank("N5", tableCell(fmt::Text).center());
    s.merge("B5:E5", Format::body().borders(Line::None, Line::None, Line::None, Line::Thin));
    s.text("B6", "наименование организации", Format::caption());

    // E7:F8 form a small boxed table: headings in row 7, then document number 1 and a short-date
    // blank in row 8; the title shares row 8 in column B.
    s.text("E7", "Номер документа", tableCell().center().wrap());
    s.text("F7", "Дата\nсоставления", tableCell().center().wrap());
    s.number("E8", 1, box);
    s.blank("F8", tableCell(fmt::ShortDate).center());
    titleCentered(s, 8, "B", {"ШТАТНОЕ РАСПИСАНИЕ"});
    s.height(7, 25.5);

    s.text("M8", "УТВЕРЖДЕНО");
    s.text("M9", "Приказом организации от \"___\" ____________ 20__ г. № __");
    s.text("M10", "Штат в количестве ______ единиц");
    s.text("C10", "на период с \"___\" ____________ 20__ г. по \"___\" ____________ 20__ г.");
    s.text("N12", "(руб.)", Format::body().right_());

    const char* headings[] = {
        "№ п/п",
        "Структурное подразделение",
        "Профессия, должность",
        "Разряд",
        "Количество штатных единиц ",
        "Должностной оклад",
        "Должностной оклад на количество штатных единиц \n(гр. 6 х гр. 5)",
        "Надбавка (1)",
        "Надбавка (2)",
        "Надбавка (3)",
        "Премия\n(гр.7 + гр.8 + гр.9 + гр.10) х ставка премии",
        "Северная надбавка\n(гр.7 + гр.8 + гр.9 + гр.10 + гр.11) х ставка надбавки",
        "Районный коэффициент\n(гр.7 + гр.8 + гр.9 + гр.10 + гр.11) х ставка коэфф.",
        "Всего месячный  ФОТ\nгр.7 + гр.8 + гр.9 + гр.10 + гр.11 + гр. 12 + гр. 13",
    };
    // Per column: the data row's and the total row's number formats.
    const char* dataFormats[] = {
        fmt::General,     fmt::General,     fmt::General,     fmt::General,     fmt::Accounting2,
        fmt::Accounting0, fmt::Accounting0, fmt::Accounting0, fmt::Accounting0, fmt::Accounting0,
        fmt::Accounting0, fmt::Accounting0, fmt::Accounting0, fmt::Accounting2};
    // Row 13 takes the headings, row 14 the column numbers 1 to 14 (c + 1), row 15 the one data
    // row and row 16 the total row, both of the last two as boxed blanks in the column's format.
    for (int c = 0; c < 14; ++c) {
        s.text(columnName(c) + "13", headings[c], heading(false));
        s.number(columnName(c) + "14", c + 1, tableCell().center());
        s.blank(columnName(c) + "15", tableCell(dataFormats[c]));
        s.blank(columnName(c) + "16", tableCell(dataFormats[c]));
    }
    s.height(13, 89.25);

    // Total row: the columns that are not totalled print "X".
    s.text("B16", "ВСЕГО", tableCell());
    // These cells are written after the loop has already placed boxed blanks in row 16.
    for (const char* cell : {"C16", "D16", "F16"})
        s.text(cell, "X", tableCell().right_());
    s.formula("E16", "=SUM(E15:E15)/2", tableCell(fmt::Accounting2));

    // The pattern for bold subtotal rows.
    for (int c = 2; c < 14; ++c)
        s.blank(columnName(c) + "17",
                Format::body().bold().num(c < 4 ? fmt::Accounting0 : fmt::Accounting2Dash));

    // The caption's leading spaces place its two parts under the two underscore runs of B18.
    s.text("B18", "Ответственное лицо: ______________________      ______________________");
    s.text("B19",
           "                                          (личная подпись)"
           "                   (расшифровка подписи)",
           Format::caption());

    // The rates that columns K, L and M apply, per row; hidden.
    const char* rates[] = {"Премия", "Сев.н.", "Коэф."};
    // columnName(15 + i) gives P, Q and R, the range hidden afterwards; each gets a heading in row
    // 13 and a two-decimal blank in data row 15.
    for (int i = 0; i < 3; ++i) {
        s.text(columnName(15 + i) + "13", rates[i], heading(false));
        s.blank(columnName(15 + i) + "15", tableCell(fmt::Dec2));
    }
    s.hideColumns("P:R");
    return b;
}

// Building characteristics: one row per building.
Workbook T3() {
    Workbook b("T3", "1", Landscape, 81);
    Sheet& s = b.sheet;
    s.width("A", 36);
    s.width("B", 18);
    s.width("C:K", 13);
    // Each block stacks its word, signature line and date line one row apart: A2 to A4 and J3 to
    // J5.
    approval(s, "A2", Agreed);
    approval(s, "J3", Approve);
    // Title rows 8 and 9 span A:K; the period line follows in A11:K11 with its caption in A12:K12.
    titleMerged(s, 8, "A:K", {"СВЕДЕНИЯ О ТЕХНИЧЕСКОЙ ХАРАКТЕРИСТИКЕ", "МНОГОКВАРТИРНЫХ ДОМОВ"});
    blankLine(s, "A11:K11", "(период)", HAlign::Center, " _____________");

    const char* headings[] = {
        "Адрес",
        "Степень благоустройства дома",
        "Срок эксплуатации здания, лет",
        "Средний уровень износа дома, %",
        "Этажи, кол-во",
        "Подъезды, кол-во",
        "Лифт, кол-во",
        "Квартиры, кол-во",
        "Площадь жилых помещений (общая площадь квартир), кв.м",
        "Общее количество зарегистрированных жильцов, чел.",
        "Площадь нежилых помещений, не входящих в состав общего имущества, кв.м",
    };
    // Row 14 holds the headings and row 15 the data row: address (A) and improvement degree (B) as
    // text, C to K as two-decimal numbers.
    for (int c = 0; c < 11; ++c) {
        s.text(columnName(c) + "14", headings[c], heading(false));
        s.blank(columnName(c) + "15", tableCell(c < 2 ? fmt::Text : fmt::Dec2));
    }
    s.height(14, 76.5);
    // checked defaults to true, so the block fills rows 18 to 21.
    signatures(s, 18);
    return b;
}

// Planned works and services: one row per work or service, formatted after row 14.
Workbook T4() {
    Workbook b("T4", "1", Portrait, 63, Macros::AllUnwrapped);
    Sheet& s = b.sheet;
    s.width("A", 6);
    s.width("B", 48);
    s.width("C:F", 11);
    s.width("G:H", 15);
    s.width("I", 20);
    approval(s, "A2", Agreed);
    titleMerged(
        s, 8, "A:I",
        {"СВЕДЕНИЯ", "О ПЛАНИРУЕМЫХ РАБОТАХ, УСЛУГАХ", "ПО СОДЕРЖАНИЮ И РЕМОНТУ ОБЩЕГО ИМУЩЕСТВА"});
    blankLine(s, "A12:I12", "(период)");

    // The format row and the data row share the number formats.
    const char* formats[] = {fmt::General,  fmt::General, fmt::General, fmt::Grouped2, fmt::General,
                             fmt::Grouped2, fmt::Money,   fmt::Money,   fmt::General};
    // Row 14 gets a number-formatted blank only in D, F, G and H, the columns whose format is not
    // General; row 17 is the boxed data row for all nine columns.
    for (int c = 0; c < 9; ++c) {
        if (formats[c] != fmt::General)
            s.blank(columnName(c) + "14", Format::body().num(formats[c]));
        s.blank(columnName(c) + "17", tableCell(formats[c]));
    }

    // Two-row heading: single headings merge down rows 15 and 16, while "объем" and
    // "периодичность" each span two columns in row 15 with unit and value beneath in row 16.
    const Format h = heading();
    s.merge("A15:A16", "№ п/п", h);
    s.merge("B15:B16", "Наименование работ и услуг", h);
    s.merge("C15:D15", "объем", h);
    s.text("C16", "ед. изм.", h);
    s.text("D16", "значение", h);
    s.merge("E15:F15", "периодичность", h);
    s.text("E16", "ед. изм.", h);
    s.text("F16", "значение", h);
    s.merge("G15:G16", "Сумма, руб./год", h);
    s.merge("H15:H16", "Тариф, руб./мес.", h);
    s.merge("I15:I16", "Примечания", h);
    s.height(15, 25.5);
    s.height(16, 25.5);
    signatures(s, 20);
    return b;
}

// Tax summary: one row per tax of a work or service, formatted after row 13.
Workbook T13() {
    Workbook b("T13", "1", Portrait, 49, Macros::FillAndCopy);
    Sheet& s = b.sheet;
    s.width("A", 6);
    s.width("B:D", 34);
    s.width("E", 10);
    s.width("F", 16);
    s.width("G", 20);
    approval(s, "A2", Approve);
    // Two left-aligned lines in A8 and A9; the period line is the single cell A10 with its caption
    // in A11.
    titleLeft(s, 8, {"НАЛОГИ, СБОРЫ И ОТЧИСЛЕНИЯ ", "(сводная расшифровка)"});
    blankLine(s, "A10", "(период)", HAlign::Left);
    // Row 13 carries only the formats of the rate (E) and sum (F) columns.
    s.blank("E13", Format::body().num(fmt::Dec2));
    s.blank("F13", Format::body().num(fmt::Money));

    const char* headings[] = {"№ п/п",
                              "Группа работ, услуг",
                              "Наименование работы, услуги",
                              "Наименование налогов, сборов и отчислений",
                              "Ставка, %",
                              "Сумма, руб./год",
                              "Примечания"};
    // Each heading starts from the thin box of heading() with top and bottom raised to Medium, and
    // A and G also take a medium outer side, so A14:G14 is framed by one medium rectangle.
    for (int c = 0; c < 7; ++c) {
        Format h = heading();
        h.top = h.bottom = Line::Medium;
        if (c == 0)
            h.left = Line::Medium;
        if (c == 6)
            h.right = Line::Medium;
        s.text(columnName(c) + "14", headings[c], h);
    }
    s.height(14, 25.5);
    return b;
}

} // namespace

// The forms are built afresh on each call, in the order T1, T2, T3, T4, T13.
std::vector<Workbook> formTemplates() {
    return {T1(), T2(), T3(), T4(), T13()};
}

} // namespace xls
