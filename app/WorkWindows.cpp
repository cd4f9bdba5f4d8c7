/*
 * Holds the single table of the six work windows, built once on first use as a function-local
 * static, and looks entries up by id. Each entry ties a menu item and its caption and hint to the
 * caption its window opens under, the help page, the main window's click handler, and a factory
 * made from make for that window's class.
 */
#include "app/WorkWindows.h"

#include "app/MAIN.h"
#include "windows/calc/pribyl.h"
#include "windows/calc/tarify.h"
#include "windows/calc/uprav.h"
#include "windows/input/DOMA.h"
#include "windows/input/SVED_OB_ORG.h"
#include "windows/input/SVED_O_RAS.h"

namespace {

// One template stands in for each window class's constructor, so every entry's create field has
// the same signature; the new widget goes to the caller.
template <class Window> QWidget* make(model::Document& document) {
    return new Window(document);
}

} // namespace

const std::array<WorkWindow, 6>& workWindows() {
    // Entries must stay in WorkWindowId's order, because workWindow indexes this array by the
    // enum's value: Tariffs, the fourth value (3), reads windows[3].
    static const std::array<WorkWindow, 6> windows = {{
        {WorkWindowId::Organisation, WorkWindow::Data, "SVEDOBORG1", "Сведения об организации",
         "Показать сведения об организации", "Сведения об организации", "org.html",
         &TMainForm::SVEDOBORG1Click, &make<TSVED_OB_ORG_CHILD>},
        {WorkWindowId::Parameters, WorkWindow::Data, "N3", "Параметры расчета",
         "Показать расчетные периоды и их параметры", "Параметры расчета", "params.html",
         &TMainForm::N3Click, &make<TForm_SVED_O_RAS>},
        // The menu item's caption ends with a blank; the window's does not.
        {WorkWindowId::Objects, WorkWindow::Data, "N2", "Объекты, работы и услуги ",
         "Показать дома в виде дерева", "Объекты, работы и услуги", "houses.html",
         &TMainForm::N2Click, &make<TfrmDOMA>},
        {WorkWindowId::Tariffs, WorkWindow::Calculations, "Nfhbas1", "Тарифы", "", "Тарифы",
         "tarify.html", &TMainForm::Nfhbas1Click, &make<TfrmTarify>},
        {WorkWindowId::Profit, WorkWindow::Calculations, "N9", "Прибыль", "", "Прибыль",
         "profit.html", &TMainForm::N9Click, &make<TfrmPribyl>},
        {WorkWindowId::Overhead, WorkWindow::Calculations, "N7",
         "Управление (общеэксплуатационные расходы)", "",
         "Управление (общеэксплуатационные расходы)", "uprav.html", &TMainForm::N7Click,
         &make<TfrmUprav>},
    }};
    return windows;
}

const WorkWindow& workWindow(WorkWindowId id) {
    // The id must be one of the enum's six values; the array is indexed without a check.
    return workWindows()[size_t(id)];
}
