/*
 * Builds, on the first call, one static table of the fourteen cost items and looks an item up by
 * its enum value. The lookup indexes the table by the enumerator's number, so the rows must stay
 * in the enum's order.
 */
#include "model/costitems.h"

#include <cstddef>

namespace model {

const std::vector<CostItemDef>& costItems() {
    using enum CostItem;
    // A function-local static, so the table is built once and the returned reference stays valid.
    // Each row holds the item, its heading, whether a tab breaks it down, the item whose tab it
    // brings forward, and whether the management window shows it.
    static const std::vector<CostItemDef> items = {
        {DeductedProfit, "Прибыль отч.", true, DeductedProfit, true},
        {RetainedProfit, "Прибыль ост.", false, RetainedProfit, true},
        {NonOperating, "Внеэкспл. расх.", true, NonOperating, true},
        {Wages, "Оплата труда", true, Wages, true},
        // Social charges are columns of the wages set, so they bring the wages tab.
        {Social, "Отч. на соц. нужды", true, Wages, true},
        {Materials, "Материалы", true, Materials, false},
        {Fuel, "Топливо и ГСМ", true, Fuel, true},
        {Depreciation, "Амортизация", true, Depreciation, true},
        {Repair, "Ремонт и ТО", true, Repair, true},
        {Tools, "Инстр. и оборуд.", true, Tools, true},
        {Protection, "Охрана труда", true, Protection, true},
        {Other, "Прочие прямые расх.", true, Other, true},
        {ManagementShare, "Общеэкспл. расх.", false, ManagementShare, false},
        {Direct, "Сумма прямых расходов", false, Direct, false},
    };
    return items;
}

const CostItemDef& costItem(CostItem item) {
    // costItem(CostItem::Fuel) is index 6, the Fuel row. Reordering the rows without the enum
    // would return another item's row with no error.
    return costItems()[std::size_t(item)];
}

} // namespace model
