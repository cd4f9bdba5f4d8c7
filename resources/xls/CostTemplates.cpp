// The cost, tariff and estimate reports T5 to T11.

#include "resources/xls/Forms.h"
#include "resources/xls/Templates.h"

namespace xls {

namespace {

using namespace forms;
constexpr auto Portrait = Orientation::Portrait;
constexpr auto Landscape = Orientation::Landscape;

Workbook T5() {
    Workbook b("T5", "1", Landscape, 100);
    b.sheet.page().left = b.sheet.page().right = 0.71;
    Sheet& s = b.sheet;
    titleMerged(s, 6, "A:C",
                {"ПОЛНАЯ СЕБЕСТОИМОСТЬ",
                 "СОДЕРЖАНИЯ И РЕМОНТА ОБЩЕГО ИМУЩЕСТВА СОБСТВЕННИКОВ ПОМЕЩЕНИЙ",
                 "В МНОГОКВАРТИРНОМ ДОМЕ"});
    s.merge("A9:C9", "(произвольная форма)", Format::caption().center());
    return b;
}

Workbook T6() {
    Workbook b("T6", "1", Portrait, 73);
    Sheet& s = b.sheet;
    titleMerged(s, 6, "A:C",
                {"ПОЛНАЯ СЕБЕСТОИМОСТЬ",
                 "СОДЕРЖАНИЯ И РЕМОНТА ОБЩЕГО ИМУЩЕСТВА СОБСТВЕННИКОВ ПОМЕЩЕНИЙ",
                 "В МНОГОКВАРТИРНОМ ДОМЕ"});
    s.merge("A9:C9", "(по форме 6-ж)", Format::caption().center());
    return b;
}

Workbook T7() {
    Workbook b("T7", "1", Landscape, 50, Macros::All);
    Sheet& s = b.sheet;
    titleMerged(s, 8, "A:U",
                {"РАСЧЕТ ЭКОНОМИЧЕСКИ ОБОСНОВАННОГО ТАРИФА",
                 "НА СОДЕРЖАНИЕ И РЕМОНТ ОБЩЕГО ИМУЩЕСТВА СОБСТВЕННИКОВ ПОМЕЩЕНИЙ",
                 "В МНОГОКВАРТИРНОМ ДОМЕ"});
    s.merge("A11:U11", "(расчет размера платы за содержание и ремонт жилого помещения)",
            Format::caption().center());
    return b;
}

Workbook T8() {
    Workbook b("T8", "1", Landscape, 50);
    Sheet& s = b.sheet;
    titleMerged(s, 8, "A:U",
                {"РАСЧЕТ СРЕДНЕГО ЭКОНОМИЧЕСКИ ОБОСНОВАННОГО ТАРИФА",
                 "НА СОДЕРЖАНИЕ И РЕМОНТ ОБЩЕГО ИМУЩЕСТВА СОБСТВЕННИКОВ ПОМЕЩЕНИЙ",
                 "ПО ВСЕМ МНОГОКВАРТИРНЫМ ДОМАМ, НАХОДЯЩИМСЯ В УПРАВЛЕНИИ"});
    s.merge("A11:U11",
            "(расчет среднего размера платы за содержание и ремонт жилого помещения по работам "
            "и услугам и статья затрат)",
            Format::caption().center());
    return b;
}

Workbook T9() {
    Workbook b("T9", "1", Landscape, 50, Macros::All);
    Sheet& s = b.sheet;
    titleMerged(s, 8, "A:U",
                {"РАСЧЕТ СРЕДНЕГО ЭКОНОМИЧЕСКИ ОБОСНОВАННОГО ТАРИФА",
                 "НА СОДЕРЖАНИЕ И РЕМОНТ ОБЩЕГО ИМУЩЕСТВА СОБСТВЕННИКОВ ПОМЕЩЕНИЙ",
                 "ПО МНОГОКВАРТИРНЫМ ДОМАМ СО СТЕПЕНЬЮ БЛАГОУСТРОЙСТВА"});
    s.merge("A11:U11",
            "(расчет среднего размера платы за содержание и ремонт жилого помещения по работам "
            "и услугам)",
            Format::caption().center());
    return b;
}

Workbook T10() {
    Workbook b("T10", "1", Portrait, 57, Macros::Estimate);
    Sheet& s = b.sheet;
    s.defaultRowHeight(11.25);
    s.merge("A16:G16", "ЛОКАЛЬНАЯ СМЕТА", Format::title().center());
    s.merge("A17:G17", "(локальный сметный расчет)", Format::caption().center());
    return b;
}

Workbook T11() {
    Workbook b("T11", "1", Portrait, 100, Macros::CopyFormatsOnly);
    b.sheet.page().printerSettings = false;
    Sheet& s = b.sheet;
    titleMerged(s, 8, "A:O",
                {"СМЕТА", "ДОХОДОВ И РАСХОДОВ", "ПО УПРАВЛЕНИЮ МНОГОКВАРТИРНЫМ ДОМОМ"});
    return b;
}

} // namespace

std::vector<Workbook> costTemplates() {
    return {T5(), T6(), T7(), T8(), T9(), T10(), T11()};
}

} // namespace xls
