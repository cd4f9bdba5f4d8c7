// The cost-item breakdown reports T14 to T27 and T221 to T2212.

#include "resources/xls/Forms.h"
#include "resources/xls/Templates.h"

namespace xls {

namespace {

using namespace forms;
constexpr auto Portrait = Orientation::Portrait;

Workbook T14() {
    Workbook b("T14", "1", Portrait, 47, Macros::FillAndCopy);
    Sheet& s = b.sheet;
    titleLeft(s, 8, {"ЗАТРАТЫ НА ОПЛАТУ ТРУДА И ОТЧИСЛЕНИЯ НА СОЦИАЛЬНЫЕ НУЖДЫ"});
    return b;
}

Workbook T15() {
    Workbook b("T15", "1", Portrait, 74, Macros::FillAndCopy);
    Sheet& s = b.sheet;
    titleLeft(s, 8, {"ЗАТРАТЫ НА МАТЕРИАЛЫ"});
    return b;
}

Workbook T16() {
    Workbook b("T16", "1", Portrait, 74, Macros::FillAndCopy);
    Sheet& s = b.sheet;
    titleLeft(s, 8, {"ЗАТРАТЫ НА ТОПЛИВО И ГСМ"});
    return b;
}

Workbook T17() {
    Workbook b("T17", "1", Portrait, 74, Macros::FillAndCopy);
    Sheet& s = b.sheet;
    titleLeft(s, 8, {"АМОРТИЗАЦИЯ"});
    return b;
}

Workbook T18() {
    Workbook b("T18", "1", Portrait, 100, Macros::FillAndCopy);
    Sheet& s = b.sheet;
    titleLeft(s, 8, {"РАСХОДЫ НА РЕМОНТ И ТЕХНИЧЕСКОЕ ОБСЛУЖИВАНИЕ"});
    return b;
}

Workbook T19() {
    Workbook b("T19", "1", Portrait, 69, Macros::FillAndCopy);
    Sheet& s = b.sheet;
    titleLeft(
        s, 8,
        {"РАСХОДЫ НА ИНСТРУМЕНТЫ И ОБОРУДОВАНИЕ,", " ХОЗЯЙСТВЕННЫЙ И УБОРОЧНЫЙ ИНВЕНТАРЬ, МБП"});
    return b;
}

Workbook T20() {
    Workbook b("T20", "1", Portrait, 57, Macros::FillAndCopy);
    Sheet& s = b.sheet;
    titleLeft(s, 8, {"РАСХОДЫ НА ОХРАНУ ТРУДА"});
    return b;
}

Workbook T21() {
    Workbook b("T21", "1", Portrait, 100, Macros::FillAndCopy);
    Sheet& s = b.sheet;
    titleLeft(s, 8, {"ПРОЧИЕ ПРЯМЫЕ РАСХОДЫ"});
    return b;
}

Workbook T22() {
    Workbook b("T22", "1", Portrait, 90);
    Sheet& s = b.sheet;
    titleLeft(s, 8, {"ПРОЧИЕ ПРЯМЫЕ РАСХОДЫ"});
    return b;
}

Workbook T23() {
    Workbook b("T23", "1", Portrait, 100);
    Sheet& s = b.sheet;
    titleLeft(s, 7, {"ОБЩЕЭКСПЛУАТАЦИОННЫЕ РАСХОДЫ", "(РАСХОДЫ НА УПРАВЛЕНИЕ)"});
    return b;
}

Workbook T24() {
    Workbook b("T24", "1", Portrait, 75);
    Sheet& s = b.sheet;
    titleLeft(s, 7, {"НАЛОГИ, СБОРЫ И ОТЧИСЛЕНИЯ", "(ВНЕЭКСПЛУАТАЦИОННЫЕ РАСХОДЫ)"});
    return b;
}

Workbook T25() {
    Workbook b("T25", "1", Portrait, 62);
    Sheet& s = b.sheet;
    titleLeft(s, 8, {"НАЛОГИ, УПЛАЧИВАЕМЫЕ ИЗ ПРИБЫЛИ"});
    return b;
}

Workbook T26() {
    Workbook b("T26", "1", Portrait, 76);
    Sheet& s = b.sheet;
    titleLeft(s, 8, {"СРЕДСТВА НА РАЗВИТИЕ ПРОИЗВОДСТВА"});
    return b;
}

Workbook T27() {
    Workbook b("T27", "1", Portrait, 100);
    Sheet& s = b.sheet;
    titleLeft(s, 8, {"СРЕДСТВА НА СОЦИАЛЬНОЕ РАЗВИТИЕ"});
    return b;
}

Workbook T221() {
    Workbook b("T221", "1", Portrait, 100);
    Sheet& s = b.sheet;
    titleLeft(s, 8, {"ПОЧТОВО-ТЕЛЕГРАФНЫЕ И ТЕЛЕФОННЫЕ РАСХОДЫ"});
    return b;
}

Workbook T222() {
    Workbook b("T222", "1", Portrait, 100);
    Sheet& s = b.sheet;
    titleLeft(s, 8, {"РАСХОДЫ НА СОДЕРЖАНИЕ ВЫЧИСЛИТЕЛЬНОЙ ТЕХНИКИ"});
    return b;
}

Workbook T223() {
    Workbook b("T223", "1", Portrait, 69);
    Sheet& s = b.sheet;
    titleLeft(s, 8, {"РАСХОДЫ НА КАНЦЕЛЯРСКИЕ ТОВАРЫ"});
    return b;
}

Workbook T224() {
    Workbook b("T224", "общ_ком", Portrait, 100);
    Sheet& s = b.sheet;
    titleLeft(s, 8, {"РАСХОДЫ НА КОМАНДИРОВКИ И ПЕРЕМЕЩЕНИЯ"});
    return b;
}

Workbook T225() {
    Workbook b("T225", "1", Portrait, 100);
    Sheet& s = b.sheet;
    titleLeft(s, 8, {"ТРАНСПОРТНЫЕ РАСХОДЫ"});
    return b;
}

Workbook T226() {
    Workbook b("T226", "1", Portrait, 100);
    Sheet& s = b.sheet;
    titleLeft(s, 7, {"ЗАТРАТЫ НА ОПЛАТУ КОНСУЛЬТАЦИОННЫХ,", "ИНФОРМАЦИОННЫХ И АУДИТОРСКИХ УСЛУГ"});
    return b;
}

Workbook T227() {
    Workbook b("T227", "1", Portrait, 100);
    Sheet& s = b.sheet;
    titleLeft(s, 8, {"ПРЕДСТАВИТЕЛЬСКИЕ РАСХОДЫ"});
    return b;
}

Workbook T228() {
    Workbook b("T228", "1", Portrait, 100);
    Sheet& s = b.sheet;
    titleLeft(s, 7, {"РАСХОДЫ НА СОДЕРЖАНИЕ ЗДАНИЙ (ОФИСА),", "И СООРУЖЕНИЙ"});
    return b;
}

Workbook T229() {
    Workbook b("T229", "1", Portrait, 100);
    Sheet& s = b.sheet;
    titleLeft(s, 8, {"РАСХОДЫ НА ПОДГОТОВКУ И ПЕРЕПОДГОТОВКУ КАДРОВ"});
    return b;
}

Workbook T2210() {
    Workbook b("T2210", "1", Portrait, 100);
    Sheet& s = b.sheet;
    titleLeft(s, 7, {"РАСХОДЫ НА ОПЛАТУ ПРОЦЕНТОВ ПО КРЕДИТАМ,", "ССУДАМ, УСЛУГ БАНКОВ"});
    return b;
}

Workbook T2211() {
    Workbook b("T2211", "1", Portrait, 100);
    Sheet& s = b.sheet;
    titleLeft(s, 8, {"РАСХОДЫ, СВЯЗАННЫЕ С РЕКЛАМОЙ"});
    return b;
}

Workbook T2212() {
    Workbook b("T2212", "1", Portrait, 100);
    Sheet& s = b.sheet;
    titleLeft(s, 8, {"ПРОЧИЕ РАСХОДЫ (УПРАВЛЕНИЕ)"});
    return b;
}

} // namespace

std::vector<Workbook> breakdownTemplates() {
    return {T14(),  T15(),  T16(),  T17(),  T18(),  T19(),   T20(),   T21(),  T22(),
            T23(),  T24(),  T25(),  T26(),  T27(),  T221(),  T222(),  T223(), T224(),
            T225(), T226(), T227(), T228(), T229(), T2210(), T2211(), T2212()};
}

} // namespace xls
