#pragma once

#include <vector>

// The cost items the calculation windows break costs down by, in the order
// of the summary grids' columns after their four leading columns.

namespace model {

enum class CostItem {
    DeductedProfit,
    RetainedProfit,
    NonOperating,
    Wages,
    Social,
    Materials,
    Fuel,
    Depreciation,
    Repair,
    Tools,
    Protection,
    Other,
    ManagementShare,
    Direct,
};

constexpr int costItemCount = int(CostItem::Direct) + 1;

struct CostItemDef {
    CostItem item;
    const char* heading; // summary grid heading
    bool hasTab;         // a tab breaks it down
    CostItem tabItem;    // the item whose tab it brings forward (social: wages)
    bool inManagement;   // the management window shows this column
};

// Every item, in summary-grid order.
const std::vector<CostItemDef>& costItems();

const CostItemDef& costItem(CostItem item);

} // namespace model
