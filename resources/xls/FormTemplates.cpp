// The particulars and list reports: T1, T2, T3, T4 and T13.

#include "resources/xls/Forms.h"
#include "resources/xls/Templates.h"

namespace xls {

namespace {

using namespace forms;
constexpr auto Portrait = Orientation::Portrait;
constexpr auto Landscape = Orientation::Landscape;

Workbook T1() {
    Workbook b("T1", "Сведения об организации", Portrait, 99);
    b.sheet.page().left = 0.42;
    b.sheet.page().right = 0.14;
    Sheet& s = b.sheet;
    titleMerged(s, 2, "A:B",
                {"ОБЩИЕ СВЕДЕНИЯ ОБ ОРГАНИЗАЦИИ,", "ОСУЩЕСТВЛЯЮЩЕЙ ДЕЯТЕЛЬНОСТЬ В СФЕРЕ",
                 "УПРАВЛЕНИЯ МНОГОКВАРТИРНЫМИ ДОМАМИ"});
    return b;
}

Workbook T2() {
    Workbook b("T2", "1", Landscape, 37, Macros::All);
    Sheet& s = b.sheet;
    titleCentered(s, 8, "B", {"ШТАТНОЕ РАСПИСАНИЕ"});
    return b;
}

Workbook T3() {
    Workbook b("T3", "1", Landscape, 81);
    Sheet& s = b.sheet;
    titleMerged(s, 8, "A:K", {"СВЕДЕНИЯ О ТЕХНИЧЕСКОЙ ХАРАКТЕРИСТИКЕ", "МНОГОКВАРТИРНЫХ ДОМОВ"});
    return b;
}

Workbook T4() {
    Workbook b("T4", "1", Portrait, 63, Macros::AllUnwrapped);
    Sheet& s = b.sheet;
    titleMerged(
        s, 8, "A:I",
        {"СВЕДЕНИЯ", "О ПЛАНИРУЕМЫХ РАБОТАХ, УСЛУГАХ", "ПО СОДЕРЖАНИЮ И РЕМОНТУ ОБЩЕГО ИМУЩЕСТВА"});
    return b;
}

Workbook T13() {
    Workbook b("T13", "1", Portrait, 49, Macros::FillAndCopy);
    Sheet& s = b.sheet;
    titleLeft(s, 8, {"НАЛОГИ, СБОРЫ И ОТЧИСЛЕНИЯ ", "(сводная расшифровка)"});
    return b;
}

} // namespace

std::vector<Workbook> formTemplates() {
    return {T1(), T2(), T3(), T4(), T13()};
}

} // namespace xls
