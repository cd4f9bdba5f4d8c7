/*
 * Shows the management overhead line of a document and lets its cost lines be edited. The
 * constructor lays out a summary grid and a report button above a tab control with one tab per
 * cost item; the other direct expenses tab holds a second tab control with one sub-tab per kind.
 * composeTabs wires each tab's buttons to line edits or report requests, and FormCreate then ties
 * refresh to the document's changed signal. refresh recomputes the figures into shown_ and refills
 * every grid, looking each one up by object name, so the grid names in the tables below must match
 * those the layout helpers create.
 */
#include "windows/calc/uprav.h"

#include "toolkit/Fonts.h"
#include "windows/calc/catalogue.h"
#include "windows/calc/controls.h"
#include "windows/calc/costlines.h"
#include "windows/calc/linedialog.h"

#include <QPushButton>
#include <QTabWidget>

namespace {

// The five button roles, in the order a five-button tab uses them; connectButtons gives a tab with
// fewer buttons the last roles of this list, so a two-button tab gets only the two report roles.
const std::vector<ButtonRole> buttonRoles = {
    {"Добавить", Glyph::Add},
    {"Изменить", Glyph::Change},
    {"Удалить", Glyph::Delete},
    {"Создать отчет", Glyph::Report},
    {"Создать отчет в разрезе объектов", Glyph::Report},
};

// Geometry of a main tab's client area, its button panel and its usual grid; the entries below
// that pass a QRect of their own differ from gridPlace.
const QSize sheetClient(535, 464);
const QRect toolPanelPlace(3, 3, 529, 33);
const QRect gridPlace(3, 42, 529, 419);

// One entry per main tab, in tab order, each naming its cost item, which composeTabs dereferences
// to find the tab's line list. The other direct expenses, non-operating and deducted profit tabs
// carry only two buttons, so here they only request reports and edit no lines.
const std::vector<BreakdownTab> tabs = {
    {"TabSheet2",
     model::CostItem::Wages,
     "Оплата труда",
     "Panel3",
     {"BitBtn7", "BitBtn8", "BitBtn6", "BitBtn44", "BitBtn29"},
     "StringGrid2",
     gridPlace,
     AnchorsAll,
     rowSizingAndTab},
    {"TabSheet4",
     model::CostItem::Fuel,
     "Топливо и ГСМ",
     "Panel5",
     {"BitBtn13", "BitBtn12", "BitBtn11", "BitBtn42", "BitBtn30"},
     "StringGrid4",
     gridPlace},
    {"TabSheet5",
     model::CostItem::Depreciation,
     "Амортизация",
     "Panel6",
     {"BitBtn16", "BitBtn15", "BitBtn14", "BitBtn41", "BitBtn31"},
     "StringGrid5",
     QRect(3, 40, 529, 421)},
    {"TabSheet6",
     model::CostItem::Repair,
     "Ремонт и ТО",
     "Panel7",
     {"BitBtn19", "BitBtn18", "BitBtn17", "BitBtn1", "BitBtn32"},
     "StringGrid6",
     gridPlace},
    {"TabSheet7",
     model::CostItem::Tools,
     "Инстр. и обор.",
     "Panel2",
     {"BitBtn4", "BitBtn3", "BitBtn2", "BitBtn20", "BitBtn81"},
     "StringGrid8",
     gridPlace},
    {"TabSheet8",
     model::CostItem::Protection,
     "Охрана труда",
     "Panel8",
     {"BitBtn23", "BitBtn22", "BitBtn21", "BitBtn24", "BitBtn82"},
     "StringGrid9",
     gridPlace},
    {"TabSheet9",
     model::CostItem::Other,
     "Прочие прямые расходы",
     "Panel21",
     {"BitBtn26", "BitBtn97"},
     "StringGrid10",
     QRect(3, 42, 529, 278),
     AnchorLeft | AnchorTop | AnchorRight},
    {"TabSheet10",
     model::CostItem::NonOperating,
     "Внеэкспл. расх.",
     "Panel9",
     {"BitBtn28", "BitBtn83"},
     "StringGrid11",
     gridPlace,
     AnchorsAll,
     {},
     0},
    {"TabSheet11",
     model::CostItem::DeductedProfit,
     "Прибыль отчисляемая",
     "Panel10",
     {"BitBtn25", "BitBtn84"},
     "StringGrid12",
     gridPlace},
};

// Geometry of the sub-tabs inside the other direct expenses tab.
const QSize subSheetClient(528, 107);
const QRect subPanelPlace(3, 3, 522, 33);
const QRect subGridPlace(3, 42, 522, 62);

// In the order of the twelve kinds of other direct expenses.
const std::vector<BreakdownTab> subTabs = {
    {"TabSheet3",
     std::nullopt,
     "Почт. и телеф. расх.",
     "Panel1",
     {"BitBtn9", "BitBtn10", "BitBtn5", "BitBtn33", "BitBtn85"},
     "StringGrid3",
     subGridPlace,
     AnchorsAll,
     rowSizingAndTab},
    {"TabSheet12",
     std::nullopt,
     "Содержание ВТ",
     "Panel4",
     {"BitBtn36", "BitBtn35", "BitBtn34", "BitBtn43", "BitBtn86"},
     "StringGrid13",
     subGridPlace},
    {"TabSheet13",
     std::nullopt,
     "Канц. товары",
     "Panel11",
     {"BitBtn39", "BitBtn38", "BitBtn37", "BitBtn40", "BitBtn96"},
     "StringGrid14",
     subGridPlace},
    {"TabSheet14",
     std::nullopt,
     "Команд. и перемещ.",
     "Panel12",
     {"BitBtn47", "BitBtn46", "BitBtn45", "BitBtn48", "BitBtn87"},
     "StringGrid15",
     QRect(3, 40, 522, 64)},
    {"TabSheet15",
     std::nullopt,
     "Трансп. расх.",
     "Panel13",
     {"BitBtn51", "BitBtn50", "BitBtn49", "BitBtn52", "BitBtn88"},
     "StringGrid16",
     subGridPlace},
    {"TabSheet16",
     std::nullopt,
     "Затраты на оплату конс.",
     "Panel14",
     {"BitBtn55", "BitBtn54", "BitBtn53", "BitBtn56", "BitBtn89"},
     "StringGrid17",
     subGridPlace},
    {"TabSheet17",
     std::nullopt,
     "Представит. расх.",
     "Panel15",
     {"BitBtn59", "BitBtn58", "BitBtn57", "BitBtn60", "BitBtn90"},
     "StringGrid18",
     subGridPlace},
    {"TabSheet18",
     std::nullopt,
     "Содерж. зданий",
     "Panel16",
     {"BitBtn63", "BitBtn62", "BitBtn61", "BitBtn64", "BitBtn91"},
     "StringGrid19",
     subGridPlace},
    {"TabSheet19",
     std::nullopt,
     "Подг. и переподг. кадров",
     "Panel17",
     {"BitBtn67", "BitBtn66", "BitBtn65", "BitBtn68", "BitBtn92"},
     "StringGrid20",
     subGridPlace},
    {"TabSheet20",
     std::nullopt,
     "Оплата проц. по кред.",
     "Panel20",
     {"BitBtn79", "BitBtn78", "BitBtn77", "BitBtn80", "BitBtn93"},
     "StringGrid21",
     subGridPlace},
    {"TabSheet1",
     std::nullopt,
     "Расх. на рекл.",
     "Panel18",
     {"BitBtn71", "BitBtn70", "BitBtn69", "BitBtn72", "BitBtn94"},
     "StringGrid1",
     subGridPlace},
    {"TabSheet21",
     std::nullopt,
     "Прочие",
     "Panel19",
     {"BitBtn75", "BitBtn74", "BitBtn73", "BitBtn76", "BitBtn95"},
     "StringGrid22",
     subGridPlace},
};

// The sub-tab grids of the twelve kinds of other direct expenses, by kind;
// stationery (the third kind) has a column set of its own.
const char* const kindGrids[model::managementExpenseKinds] = {
    "StringGrid3",  "StringGrid13", "StringGrid14", "StringGrid15", "StringGrid16", "StringGrid17",
    "StringGrid18", "StringGrid19", "StringGrid20", "StringGrid21", "StringGrid1",  "StringGrid22"};
// Index of stationery among the kinds: kindGrids[2] is "StringGrid14", which refresh fills with
// stationeryGrid and connectButtons ties to LineList::Stationery, while the other kinds go through
// fillKind and LineList::Expenses. kindGrids must list the grids in the same order as subTabs,
// since buttons are wired by position in subTabs and grids are refilled by name from kindGrids.
constexpr int stationeryKind = 2;

} // namespace

TfrmUprav::TfrmUprav(model::Document& document, QWidget* parent)
    : QWidget(parent), document_(document) {
    setObjectName(QStringLiteral("frmUprav"));
    setFont(tahoma8());
    resize(544, 595);
    // The report of the whole overhead: no cost item, and -1 for the kind, as the main tabs also
    // pass where no kind of other direct expenses is meant.
    BitBtn27 = addBitBtn(this, "BitBtn27", QRect(0, 0, 33, 33), {"Создать отчет", Glyph::Report});
    connect(BitBtn27, &QPushButton::clicked, this, [this] {
        emit reportRequested(BreakdownRequest{std::nullopt, -1, true});
    });
    StringGrid23 =
        addGrid(this, "StringGrid23", QRect(0, 32, 543, 72), AnchorLeft | AnchorTop | AnchorRight,
                StringGrid::GridLines | StringGrid::RangeSelect, 0);
    StringGrid23->setFrozenCols(2); // the work's name stays in view
    // The selection cannot be refused here: canSelect starts true and its value afterwards is not
    // read.
    connect(StringGrid23, &StringGrid::selectCell, this, [this](int col, int row) {
        bool canSelect = true;
        StringGrid7SelectCell(StringGrid23, col, row, canSelect);
    });
    // composeTabs must run before FormCreate, because the first refresh looks up every grid by
    // name and reaches the kind grids through PageControl2.
    composeTabs();
    FormCreate();
}

void TfrmUprav::composeTabs() {
    PageControl1 = addPageControl(this, "PageControl1", QRect(0, 104, 543, 492), AnchorsAll);
    for (const BreakdownTab& tab : tabs)
        addBreakdownTab(PageControl1, sheetClient, tab, toolPanelPlace, buttonRoles);
    // findChild searches all descendants, so the sheet and its grid are found wherever the tab
    // widget keeps its pages.
    auto* expensesSheet = PageControl1->findChild<QWidget*>(QStringLiteral("TabSheet9"));
    StringGrid10 = expensesSheet->findChild<StringGrid*>(QStringLiteral("StringGrid10"));
    connect(StringGrid10, &StringGrid::selectCell, this, [this](int col, int row) {
        bool canSelect = true;
        StringGrid10SelectCell(StringGrid10, col, row, canSelect);
    });
    // The sub-tabs sit on the other direct expenses sheet below StringGrid10, which ends at y 320
    // (42 + 278).
    PageControl2 =
        addPageControl(expensesSheet, "PageControl2", QRect(3, 326, 536, 135), AnchorsAll);
    for (const BreakdownTab& tab : subTabs)
        addBreakdownTab(PageControl2, subSheetClient, tab, subPanelPlace, buttonRoles);
    // Both tab controls open on their first tab: wages, and postal and telephone expenses.
    PageControl2->setCurrentIndex(0);
    PageControl1->setCurrentIndex(0);
    // Every main tab sets its item, so the dereference holds; when linesOf gives no list for the
    // item, the edit buttons stay unconnected and only the report buttons act.
    for (const BreakdownTab& tab : tabs) {
        const std::optional<LineList> list = linesOf(*tab.item);
        connectButtons(tab, list ? std::optional(LinePlace{*list, true}) : std::nullopt,
                       BreakdownRequest{tab.item, -1, true});
    }
    // The sub-tab of kind k is subTabs[k]. Its buttons edit the management line's lines of that
    // kind, with stationery kept in a list of its own, and its reports ask for the other direct
    // expenses item narrowed to that kind.
    for (int kind = 0; kind < model::managementExpenseKinds; ++kind)
        connectButtons(subTabs[size_t(kind)],
                       LinePlace{kind == stationeryKind ? LineList::Stationery : LineList::Expenses,
                                 true, 0, 0, kind},
                       BreakdownRequest{model::CostItem::Other, kind, true});
}

// The first three buttons of a tab that lists cost lines add, change and
// delete a line of the management line; the last two ask for the report of
// the tab, of the management line and of its part of each building.
void TfrmUprav::connectButtons(const BreakdownTab& tab, const std::optional<LinePlace>& place,
                               const BreakdownRequest& report) {
    // The tab's grid, looked up once and used later to find the selected line.
    auto* grid = findChild<StringGrid*>(QString::fromLatin1(tab.grid));
    const QString caption = QString::fromUtf8(tab.caption);
    // Buttons take the last roles. Example: {"BitBtn28", "BitBtn83"} gives firstRole = 5 - 2 = 3,
    // so BitBtn28 asks for the plain report and BitBtn83 (role 4 = size - 1) for the report by
    // buildings; a five-button tab gets roles 0 to 4.
    const size_t firstRole = buttonRoles.size() - tab.buttons.size();
    for (size_t i = 0; i < tab.buttons.size(); ++i) {
        const size_t role = firstRole + i;
        auto* button = findChild<QPushButton*>(QString::fromLatin1(tab.buttons[i]));
        // Roles past Delete are the two reports, and each button gets its own copy of the request
        // with its own byBuildings. Roles up to Delete are cast straight to LineAction, so the
        // first entries of buttonRoles and LineAction must stay in the same order.
        if (role > size_t(LineAction::Delete)) {
            BreakdownRequest request = report;
            request.byBuildings = role == buttonRoles.size() - 1;
            connect(button, &QPushButton::clicked, this,
                    [this, request] { emit reportRequested(request); });
        } else if (place) {
            connect(button, &QPushButton::clicked, this, [this, role, place, caption, grid] {
                // The selected line is read from the grid when the button is clicked, not when it
                // is connected.
                editLine(this, document_, LineAction(role), *place, caption, selectedLine(grid));
            });
        }
    }
}

void TfrmUprav::FormCreate() {
    // Connected before the first refresh, so each later change of the document refills every grid;
    // that first refresh also sets shown_, which fillKind and fillpro depend on.
    connect(&document_, &model::Document::changed, this, [this] { refresh(); });
    refresh();
}

void TfrmUprav::refresh() {
    // emplace replaces the previous figures; the references taken below point into the new shown_
    // and are used only during this call.
    shown_.emplace(calculated(document_));
    const model::ManagementLine& line = shown_->inputs.management;
    const engine::LineResults& r = shown_->results.management;
    const model::Taxes& taxes = shown_->inputs.taxes;
    // Each grid named here receives a whole table; findChild searches every descendant, so grids
    // inside tabs are found too.
    const std::pair<const char*, GridTable> grids[] = {
        {"StringGrid23", managementSummary(r)},
        {"StringGrid2", wagesGrid(line.costs, r, Amounts::Plain)},
        {"StringGrid4", fuelGrid(line.costs, r, Amounts::Plain)},
        {"StringGrid5", assetsGrid(line.costs, r, Amounts::Plain)},
        {"StringGrid6", repairGrid(line.costs, r, Amounts::Plain)},
        {"StringGrid8", toolsGrid(line.costs, r, Amounts::Plain)},
        {"StringGrid9", protectionGrid(line.costs, r, Amounts::Plain)},
        {"StringGrid10", expenseKindsGrid(r)},
        {"StringGrid11", nonOperatingGrid(taxes, r, Amounts::Plain)},
        {"StringGrid12", deductedGrid(taxes, r.deducted, Amounts::Plain,
                                      QStringLiteral("Наименование налогов, сборов и отчисл."))},
        {"StringGrid14", stationeryGrid(line, r)},
    };
    for (const auto& [name, table] : grids)
        fillGrid(findChild<StringGrid*>(QString::fromLatin1(name)), table);
    // The remaining kinds share one layout and are filled kind by kind; stationery was filled
    // above with its own column set.
    for (int kind = 0; kind < model::managementExpenseKinds; ++kind)
        if (kind != stationeryKind)
            fillKind(PageControl2->findChild<StringGrid*>(QString::fromLatin1(kindGrids[kind])),
                     kind);
}

// A grid that is not in kindGrids, or that belongs to stationery, is left as it is. shown_ must
// already hold figures, which the constructor's refresh ensures.
void TfrmUprav::fillpro(StringGrid* grid) {
    const QString name = grid->objectName();
    for (int kind = 0; kind < model::managementExpenseKinds; ++kind)
        if (kind != stationeryKind && name == QLatin1String(kindGrids[kind]))
            fillKind(grid, kind);
}

void TfrmUprav::fillKind(StringGrid* grid, int kind) {
    fillGrid(grid, expenseKindGrid(shown_->inputs.management, shown_->results.management, kind));
}

// The tab area is always on view; the row does not matter.
void TfrmUprav::StringGrid7SelectCell(QObject*, int ACol, int, bool&) {
    // The column picks the tab through tabForColumn's mapping for the management summary.
    bringTabForward(PageControl1, tabForColumn(SummaryWindow::Management, ACol));
}

// Row r of the twelve kinds brings forward the r-th sub-tab; the total row
// none.
void TfrmUprav::StringGrid10SelectCell(QObject*, int, int ARow, bool&) {
    // Row 0 and rows past the sub-tab count, such as the total, bring nothing forward. Example: a
    // click on row 3 shows sub-tab 2, stationery.
    if (ARow >= 1 && ARow <= PageControl2->count())
        PageControl2->setCurrentIndex(ARow - 1);
}
