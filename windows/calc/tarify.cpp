/*
 * Shows tariffs through a tree of buildings grouped by city and street, a tree of the chosen
 * building's work groups under their kinds, a grid of one group's works, and tabs that break one
 * work's costs into lines. The document is calculated into shown_, which every fill reads. refresh
 * runs on each document change and keeps the chosen building, group and work wherever they still
 * exist. Building, group and work are held by id, and grid rows are mapped to work ids through
 * rowWorks_. The trees are rebuilt only when their shape text changes, so a selection survives
 * refreshes. Tab buttons pass line edits to editLine and send report requests out as signals.
 */
#include "windows/calc/tarify.h"

#include "toolkit/Desktop.h"
#include "toolkit/Fonts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/Hints.h"
#include "toolkit/TreeView.h"
#include "windows/calc/catalogue.h"
#include "windows/calc/controls.h"
#include "windows/calc/costlines.h"
#include "windows/calc/figures.h"
#include "windows/calc/linedialog.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Order matters: positions 0 to 2 are LineAction's Add, Change and Delete, and position 3 is the
// report. connectTabButtons aligns each tab's buttons to the end of this list.
const std::vector<ButtonRole> tabButtonRoles = {
    {"Добавить", Glyph::Add},
    {"Изменить", Glyph::Change},
    {"Удалить", Glyph::Delete},
    {"Отчет", Glyph::Report},
};

// Every tab's sheet size, with the places of its tool panel and of the grid below it.
const QSize sheetClient(485, 232);
const QRect toolPanelPlace(3, 3, 479, 33);
const QRect gridPlace(3, 39, 479, 190);

// The first tab shows the work's parameters; it has no cost item, no panel and a grid that fills
// the sheet. The last two tabs have one button each, which the end alignment makes the report
// button. Grid names must match those in fillTabs.
const std::vector<BreakdownTab> tabs = {
    {"TabSheet1",
     std::nullopt,
     "Параметры",
     nullptr,
     {},
     "StringGrid1",
     QRect(3, 3, 479, 226),
     AnchorsAll,
     rowSizingAndTab},
    {"TabSheet2",
     model::CostItem::Wages,
     "Оплата труда",
     "Panel3",
     {"BitBtn7", "BitBtn8", "BitBtn6", "BitBtn44"},
     "StringGrid2",
     gridPlace,
     AnchorsAll,
     rowSizingAndTab},
    {"TabSheet3",
     model::CostItem::Materials,
     "Материалы",
     "Panel4",
     {"BitBtn10", "BitBtn9", "BitBtn5", "BitBtn43"},
     "StringGrid3",
     gridPlace},
    {"TabSheet4",
     model::CostItem::Fuel,
     "Топливо и ГСМ",
     "Panel5",
     {"BitBtn13", "BitBtn12", "BitBtn11", "BitBtn42"},
     "StringGrid4",
     gridPlace},
    {"TabSheet5",
     model::CostItem::Depreciation,
     "Амортизация",
     "Panel6",
     {"BitBtn16", "BitBtn15", "BitBtn14", "BitBtn41"},
     "StringGrid5",
     gridPlace},
    {"TabSheet6",
     model::CostItem::Repair,
     "Ремонт и ТО",
     "Panel7",
     {"BitBtn19", "BitBtn18", "BitBtn17", "BitBtn1"},
     "StringGrid6",
     gridPlace},
    {"TabSheet7",
     model::CostItem::Tools,
     "Инстр. и обор.",
     "Panel2",
     {"BitBtn4", "BitBtn3", "BitBtn2", "BitBtn20"},
     "StringGrid8",
     gridPlace},
    {"TabSheet8",
     model::CostItem::Protection,
     "Охрана труда",
     "Panel8",
     {"BitBtn23", "BitBtn22", "BitBtn21", "BitBtn24"},
     "StringGrid9",
     gridPlace},
    {"TabSheet9",
     model::CostItem::Other,
     "Прочие прямые расходы",
     "Panel9",
     {"BitBtn27", "BitBtn26", "BitBtn25", "BitBtn28"},
     "StringGrid10",
     gridPlace},
    {"TabSheet10",
     model::CostItem::NonOperating,
     "Внеэкспл. расх.",
     "Panel11",
     {"BitBtn31"},
     "StringGrid11",
     gridPlace,
     AnchorsAll,
     {},
     0},
    {"TabSheet11",
     model::CostItem::DeductedProfit,
     "Прибыль отчисляемая",
     "Panel10",
     {"BitBtn30"},
     "StringGrid12",
     gridPlace,
     AnchorsAll,
     {},
     0},
};

// The hint is shown on the tree; place applies the rectangle and the anchors.
QTreeWidget* addTree(QWidget* parent, const char* name, const QRect& rect, Anchors anchors,
                     const char* hint) {
    auto* tree = new QTreeWidget(parent);
    tree->setObjectName(QString::fromLatin1(name));
    setupTreeView(tree);
    setHint(tree, QString::fromUtf8(hint), false);
    place(tree, rect, anchors);
    return tree;
}

QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& text) {
    return new QTreeWidgetItem(parent, QStringList{text});
}

// The top nodes of the work-group tree: the management line, then the kinds
// of works whose groups lie below them; utilities only where the building
// has some.
const char* const managementNode = "Управление";
// Sets the order of the kind nodes in the tree and in groupsByKind; kindCaption looks captions up
// here.
const std::pair<model::WorkKind, const char*> kindNodes[] = {
    {model::WorkKind::Periodic, "Содержание (период. обсл.)"},
    {model::WorkKind::Minor, "Содержание (мелкий рем.)"},
    {model::WorkKind::Current, "Текущий ремонт"},
    {model::WorkKind::Capital, "Капитальный ремонт"},
    {model::WorkKind::Utility, "Коммунальные услуги"},
};

// The node data: a building's id, a kind node's kind.
constexpr int dataRole = Qt::UserRole;

// Counts the buildings with the same city and street, so one street name in two cities is counted
// apart. Three buildings on a street give "street (3)".
QString streetNode(const model::Organisation& org, const model::Building& building) {
    const auto count =
        std::count_if(org.buildings.begin(), org.buildings.end(), [&](const auto& b) {
            return b.city == building.city && b.street == building.street;
        });
    return QStringLiteral("%1 (%2)").arg(building.street).arg(count);
}

QString buildingNode(const model::Building& building) {
    return building.street + QStringLiteral(", ") + building.number;
}

// The groups of each kind of works of `building`, in the order of their works.
std::vector<std::pair<model::WorkKind, QStringList>> groupsByKind(const model::Building& building) {
    // Each group is listed once, where its first work occurs. Every kind except utilities is kept
    // even without groups, so those kind nodes always appear.
    std::vector<std::pair<model::WorkKind, QStringList>> groups;
    for (const auto& [kind, caption] : kindNodes) {
        QStringList names;
        for (const model::Work& work : building.works)
            if (work.kind == kind && !names.contains(work.group))
                names << work.group;
        if (kind != model::WorkKind::Utility || !names.isEmpty())
            groups.emplace_back(kind, names);
    }
    return groups;
}

// An empty caption for a kind that is not in the table.
const char* kindCaption(model::WorkKind kind) {
    for (const auto& [k, caption] : kindNodes)
        if (k == kind)
            return caption;
    return "";
}

// What a node of the work-group tree stands for: its top node's place and,
// below it, the group's name.
QStringList nodePath(const QTreeWidgetItem* node) {
    // A node is identified by its texts so it can be found again after the tree is rebuilt. A null
    // node gives an empty list, which no node's path equals.
    if (!node)
        return {};
    if (!node->parent())
        return {node->text(0)};
    return {node->parent()->text(0), node->text(0)};
}

} // namespace

// The tabs must exist before FormCreate, because refresh fills their grids, which it finds by
// name.
TfrmTarify::TfrmTarify(model::Document& document, QWidget* parent)
    : QWidget(parent), document_(document) {
    setObjectName(QStringLiteral("frmTarify"));
    setFont(tahoma8());
    resize(663, 566);
    composeToolBar();
    composeTrees();
    StringGrid13 = addGrid(this, "StringGrid13", QRect(334, 47, 322, 251),
                           AnchorLeft | AnchorTop | AnchorRight,
                           StringGrid::GridLines | StringGrid::RangeSelect, 1);
    StringGrid13->setFrozenCols(2); // the work's name stays in view
    // The grid's veto flag is not used here; any cell may be selected.
    connect(StringGrid13, &StringGrid::selectCell, this, [this](int col, int row) {
        bool canSelect = true;
        StringGrid7SelectCell(StringGrid13, col, row, canSelect);
    });
    composeTabs();
    FormCreate();
}

void TfrmTarify::composeToolBar() {
    Panel1 = addPanel(this, "Panel1", QRect(0, 0, 660, 41), AnchorLeft | AnchorTop | AnchorRight);
    BitBtn33 = addBitBtn(Panel1, "BitBtn33", QRect(3, 4, 33, 33),
                         {"Обновить дерево объектов", Glyph::Refresh});
    // Rebuilds everything from a fresh calculation, as a document change does.
    connect(BitBtn33, &QPushButton::clicked, this, [this] { refresh(); });
    BitBtn29 = addBitBtn(Panel1, "BitBtn29", QRect(36, 4, 33, 33),
                         {"Пересчитать все работы во всех объектах", Glyph::Recalculate});
    connect(BitBtn29, &QPushButton::clicked, this, [this] { BitBtn29Click(); });
    OwnersSummary =
        addBitBtn(Panel1, "OwnersSummary", QRect(69, 4, 33, 33),
                  {"Сводка для собрания собственников по этому объекту", Glyph::Report});
    // The summary is built elsewhere; this window only asks for it.
    connect(OwnersSummary, &QPushButton::clicked, this, [this] { emit ownersSummaryRequested(); });
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // Display only: the address is written by fillBuildingsTree.
    Edit1->setEnabled(false);
    place(Edit1, QRect(108, 10, 545, 21), AnchorLeft | AnchorTop | AnchorRight);
    // Lies over the address field while a recalculation runs.
    ProgressBar1 = new QProgressBar(Panel1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();
    // Takes the address field's rectangle, so that showing the bar covers the field.
    place(ProgressBar1, QRect(108, 10, 545, 21), AnchorLeft | AnchorTop | AnchorRight);
}

void TfrmTarify::composeTrees() {
    TreeView1 = addTree(this, "TreeView1", QRect(0, 47, 161, 514),
                        AnchorLeft | AnchorTop | AnchorBottom, "Список домов");
    // Only the first selected item counts. The trees are rebuilt under signal blockers, so
    // rebuilding does not reach these handlers.
    connect(TreeView1, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem*> selected = TreeView1->selectedItems();
        if (!selected.isEmpty())
            TreeView1Change(TreeView1, selected.first());
    });
    TreeView2 =
        addTree(this, "TreeView2", QRect(167, 47, 161, 251), AnchorsTopLeft, "Группы работ");
    connect(TreeView2, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem*> selected = TreeView2->selectedItems();
        if (!selected.isEmpty())
            TreeView2Change(TreeView2, selected.first());
    });
}

void TfrmTarify::composeTabs() {
    // The tab area stays hidden until a work row is selected in the grid.
    PageControl1 = addPageControl(this, "PageControl1", QRect(167, 304, 493, 260), AnchorsAll);
    for (const BreakdownTab& tab : tabs)
        addBreakdownTab(PageControl1, sheetClient, tab, toolPanelPlace, tabButtonRoles);
    PageControl1->setCurrentIndex(0);
    PageControl1->hide();
    connectTabButtons();
}

// The first three buttons of a tab that lists cost lines add, change and
// delete a line of the work the tabs show; the last asks for the report of
// the tab's cost item for the building shown.
void TfrmTarify::connectTabButtons() {
    // The parameters tab has no cost item, so it gets no buttons.
    for (const BreakdownTab& tab : tabs) {
        if (!tab.item)
            continue;
        // When the item has no editable line list, only the report button is connected.
        const std::optional<LineList> list = linesOf(*tab.item);
        auto* grid = PageControl1->findChild<StringGrid*>(QString::fromLatin1(tab.grid));
        const QString caption = QString::fromUtf8(tab.caption);
        // Aligns the tab's buttons to the end of the roles. With four buttons, 4 - 4 = 0, so the
        // roles are 0 to 3; with one button, 4 - 1 = 3, so the only button is the report.
        const size_t firstRole = tabButtonRoles.size() - tab.buttons.size();
        for (size_t i = 0; i < tab.buttons.size(); ++i) {
            const size_t role = firstRole + i;
            auto* button =
                PageControl1->findChild<QPushButton*>(QString::fromLatin1(tab.buttons[i]));
            // Any role past Delete is the report.
            if (role > size_t(LineAction::Delete)) {
                const BreakdownRequest request{tab.item};
                connect(button, &QPushButton::clicked, this,
                        [this, request] { emit reportRequested(request); });
            } else if (list) {
                // The grid pointer is captured, so the selected line is read when the button is
                // clicked, not when it is connected.
                connect(button, &QPushButton::clicked, this, [this, role, list, caption, grid] {
                    editLines(LineAction(role), *list, caption, grid);
                });
            }
        }
    }
}

void TfrmTarify::FormCreate() {
    connect(&document_, &model::Document::changed, this, [this] { refresh(); });
    refresh();
}

void TfrmTarify::refresh() {
    // Replaces the figures every other fill reads.
    shown_.emplace(calculated(document_));
    // A building that has been removed, or none chosen yet, falls back to the first building, or
    // to id 0 when there are none.
    if (!buildingIndex()) {
        const auto& buildings = shown_->inputs.buildings;
        building_ = buildings.empty() ? 0 : buildings.front().id;
    }
    fillBuildingsTree();
    fillGroupsTree();
    const std::optional<size_t> b = buildingIndex();
    // Drops the grid's group when the building is gone or the group no longer has works.
    if (gridGroup_ && (!b || groupWorks(shown_->inputs.buildings[*b], *gridGroup_).empty()))
        gridGroup_.reset();
    // The grid is refilled only once something has filled it; the first refresh leaves it empty.
    if (gridFilled_)
        fillGroup(gridGroup_);
    // Runs last, so it sees the building fixed above.
    fillTabs();
}

// A linear search by id, so a building stays chosen when others are added, removed or reordered.
std::optional<size_t> TfrmTarify::buildingIndex() const {
    const auto& buildings = shown_->inputs.buildings;
    for (size_t i = 0; i < buildings.size(); ++i)
        if (buildings[i].id == building_)
            return i;
    return std::nullopt;
}

// City, street and building, each node under the one before; the address
// field shows the shown building's address, without the tree's counts.
void TfrmTarify::fillBuildingsTree() {
    const model::Organisation& org = shown_->inputs;
    QStringList shape;
    for (const model::Building& b : org.buildings)
        shape << QStringLiteral("%1\t%2\t%3\t%4").arg(b.id).arg(b.city, b.street, b.number);
    const std::optional<size_t> shown = buildingIndex();
    // Updated on every call, even when the tree is kept.
    Edit1->setText(shown ? QStringLiteral("%1, %2, %3")
                               .arg(org.buildings[*shown].city, org.buildings[*shown].street,
                                    org.buildings[*shown].number)
                         : QString());
    if (shape == buildingsShape_)
        return;
    buildingsShape_ = shape;
    // After a rebuild the shown building is reselected only if something was selected before. The
    // signal blocker keeps both the rebuild and the reselection from calling TreeView1Change.
    const bool selected = !TreeView1->selectedItems().isEmpty();
    const QSignalBlocker blocker(TreeView1);
    TreeView1->clear();
    QMap<QString, QTreeWidgetItem*> cities;
    QMap<QStringList, QTreeWidgetItem*> streets;
    for (const model::Building& b : org.buildings) {
        // The map reference starts as null for a new city; the node created for it is stored back
        // through the reference.
        QTreeWidgetItem*& city = cities[b.city];
        if (!city)
            city = new QTreeWidgetItem(TreeView1, QStringList{b.city});
        // Keyed by city and street together, so one street name in two cities gets two nodes.
        QTreeWidgetItem*& street = streets[QStringList{b.city, b.street}];
        if (!street)
            street = addNode(city, streetNode(org, b));
        QTreeWidgetItem* node = addNode(street, buildingNode(b));
        // Only building nodes carry an id; TreeView1Change ignores nodes without one.
        node->setData(0, dataRole, b.id);
        if (selected && b.id == building_) {
            node->setSelected(true);
            for (QTreeWidgetItem* up = node; up; up = up->parent())
                up->setExpanded(true);
        }
    }
}

// The shown building's groups of works under their kinds.
void TfrmTarify::fillGroupsTree() {
    const std::optional<size_t> b = buildingIndex();
    // Without a building, the tree shows the management node and the four kind nodes other than
    // utilities, with no groups.
    static const model::Building none;
    const auto groups = groupsByKind(b ? shown_->inputs.buildings[*b] : none);
    // The management node is always present, so it is left out of the shape.
    QStringList shape;
    for (const auto& [kind, names] : groups)
        shape << QString::fromUtf8(kindCaption(kind)) + QLatin1Char('\t') +
                     names.join(QLatin1Char('\t'));
    if (shape == groupsShape_)
        return;
    groupsShape_ = shape;
    // The chosen path is read before clear destroys the nodes.
    const QList<QTreeWidgetItem*> selected = TreeView2->selectedItems();
    const QStringList chosen = nodePath(selected.isEmpty() ? nullptr : selected.first());
    const QSignalBlocker blocker(TreeView2);
    TreeView2->clear();
    // Compares by the node's own text and its parent's text, so groups with the same name under
    // two kinds stay apart.
    auto restore = [&](QTreeWidgetItem* node) {
        if (nodePath(node) != chosen)
            return;
        node->setSelected(true);
        for (QTreeWidgetItem* up = node; up; up = up->parent())
            up->setExpanded(true);
    };
    // The management node carries no data; TreeView2Change treats every parentless node as no
    // group.
    restore(new QTreeWidgetItem(TreeView2, QStringList{QString::fromUtf8(managementNode)}));
    for (const auto& [kind, names] : groups) {
        auto* kindNode =
            new QTreeWidgetItem(TreeView2, QStringList{QString::fromUtf8(kindCaption(kind))});
        // Stored so that TreeView2Change can read a group's kind from its parent node.
        kindNode->setData(0, dataRole, int(kind));
        restore(kindNode);
        for (const QString& name : names)
            restore(addNode(kindNode, name));
    }
}

void TfrmTarify::fill1() {
    // Keeps the grid's group, or else takes the building's first group that has works.
    fillGroup(gridGroup_ ? gridGroup_ : firstGroup());
}

void TfrmTarify::fill2() {
    // Fills the grid with no group, so rowWorks_ ends up empty.
    fillGroup(std::nullopt);
}

std::optional<WorkGroup> TfrmTarify::firstGroup() const {
    const std::optional<size_t> b = buildingIndex();
    if (!b)
        return std::nullopt;
    // Kinds are tried in the order of kindNodes; the first kind that has a group gives its first
    // group.
    for (const auto& [kind, names] : groupsByKind(shown_->inputs.buildings[*b]))
        if (!names.isEmpty())
            return WorkGroup{kind, names.front()};
    return std::nullopt;
}

void TfrmTarify::fillGroup(const std::optional<WorkGroup>& group) {
    static const model::Building noBuilding;
    static const engine::BuildingResult noResult;
    const std::optional<size_t> b = buildingIndex();
    const model::Building& building = b ? shown_->inputs.buildings[*b] : noBuilding;
    // The results list parallels the buildings list, so one index serves both.
    const engine::BuildingResult& result = b ? shown_->results.buildings[*b] : noResult;
    gridFilled_ = true;
    gridGroup_ = group;
    // Holds the work ids in the grid's row order, from row 3 on. StringGrid7SelectCell and openOn
    // map rows to works through it.
    rowWorks_.clear();
    if (group)
        for (size_t i : groupWorks(building, *group))
            rowWorks_.push_back(building.works[i].id);
    fillGrid(StringGrid13, tariffGrid(building, result, group));
}

void TfrmTarify::showWork(int building, int work) {
    // The same work already shown leaves the tabs as they are.
    if (tabsFilled_ && building == tabsBuilding_ && work == tabsWork_)
        return;
    tabsBuilding_ = building;
    tabsWork_ = work;
    fillTabs();
}

// The tab grids show the lines of the chosen work; when it is gone, of the
// shown building's first work.
void TfrmTarify::fillTabs() {
    const model::Organisation& org = shown_->inputs;
    std::optional<std::pair<size_t, size_t>> at;
    // Looks the work up by building id and work id. When it is missing, the shown building's first
    // work is used; with neither, the grids are filled from empty defaults.
    for (size_t b = 0; b < org.buildings.size() && !at; ++b)
        for (size_t w = 0; w < org.buildings[b].works.size(); ++w)
            if (org.buildings[b].id == tabsBuilding_ && org.buildings[b].works[w].id == tabsWork_)
                at.emplace(b, w);
    if (!at) {
        const std::optional<size_t> b = buildingIndex();
        if (b && !org.buildings[*b].works.empty())
            at.emplace(*b, 0);
    }
    // Stores the ids that were resolved, so that line edits target the work the tabs actually
    // show. When no work is found, both ids become 0.
    tabsBuilding_ = at ? org.buildings[at->first].id : 0;
    tabsWork_ = at ? org.buildings[at->first].works[at->second].id : 0;
    tabsFilled_ = true;

    static const model::Work noWork;
    const model::Work& work = at ? org.buildings[at->first].works[at->second] : noWork;
    const engine::WorkResult result =
        at ? shown_->results.buildings[at->first].works[at->second] : engine::WorkResult{};
    // Line figures come only for a found work; otherwise an empty result.
    const engine::LineResults r =
        at ? engine::workLines(org, shown_->results, at->first, at->second) : engine::LineResults{};
    const model::CostLines& lines = work.costs;
    const model::Taxes& taxes = org.taxes;
    // The names must match the grid names in `tabs`. findChild searches the whole window.
    const std::pair<const char*, GridTable> grids[] = {
        {"StringGrid1", workParameters(work, result)},
        {"StringGrid2", wagesGrid(lines, r, Amounts::Money)},
        {"StringGrid3", materialsGrid(lines, r)},
        {"StringGrid4", fuelGrid(lines, r, Amounts::Money)},
        {"StringGrid5", assetsGrid(lines, r, Amounts::Money)},
        {"StringGrid6", repairGrid(lines, r, Amounts::Money)},
        {"StringGrid8", toolsGrid(lines, r, Amounts::Money)},
        {"StringGrid9", protectionGrid(lines, r, Amounts::Money)},
        {"StringGrid10", otherGrid(lines, r)},
        {"StringGrid11", nonOperatingGrid(taxes, r, Amounts::Money)},
        {"StringGrid12", deductedGrid(taxes, r.deducted, Amounts::Money)},
    };
    for (const auto& [name, table] : grids)
        fillGrid(findChild<StringGrid*>(QString::fromLatin1(name)), table);
}

// A city or street node carries no id, so it changes nothing.
void TfrmTarify::TreeView1Change(QObject*, QTreeWidgetItem* Node) {
    const QVariant id = Node->data(0, dataRole);
    if (!id.isValid())
        return; // a city or a street
    building_ = id.toInt();
    // Clearing the selection first makes the rebuilt group tree select nothing.
    groupsShape_.clear(); // another building: its groups, none chosen
    TreeView2->clearSelection();
    fillBuildingsTree();
    fillGroupsTree();
    clearGrid(StringGrid13);
    PageControl1->hide();
    // The grid gets no group, and the tabs are pointed at work id 0. When no work has that id,
    // fillTabs shows the building's first work.
    fill2();
    showWork(building_, 0);
}

void TfrmTarify::TreeView2Change(QObject*, QTreeWidgetItem* Node) {
    clearGrid(StringGrid13);
    PageControl1->hide();
    // A child node is a group, whose kind comes from its parent. The management and kind nodes
    // fill the grid with no group.
    if (Node->parent())
        fillGroup(
            WorkGroup{model::WorkKind(Node->parent()->data(0, dataRole).toInt()), Node->text(0)});
    else
        fill2();
}

// Rows 1 and 2 are the building and the group's total; a work's row shows
// the tab area on the tab of the selected cost item, with that work's lines.
void TfrmTarify::StringGrid7SelectCell(QObject*, int ACol, int ARow, bool&) {
    // Row 0 and the two total rows hide the tabs.
    if (ARow <= 2) {
        PageControl1->hide();
        return;
    }
    // Row 3 is the first work: row 5 shows rowWorks_[2]. Rows beyond the list keep the current
    // work.
    if (size_t(ARow - 3) < rowWorks_.size())
        showWork(building_, rowWorks_[size_t(ARow - 3)]);
    PageControl1->show();
    // The selected column picks the tab of its cost item.
    bringTabForward(PageControl1, tabForColumn(SummaryWindow::Tariffs, ACol));
}

void TfrmTarify::editLines(LineAction action, LineList list, const QString& caption,
                           StringGrid* grid) {
    // Edits the work shown in the tabs, not the grid row. The line index comes from the tab grid,
    // or -1 when no line is selected.
    editLine(this, document_, action, LinePlace{list, false, tabsBuilding_, tabsWork_}, caption,
             selectedLine(grid));
}

// Recalculates every work of every building, the progress bar over the
// address field showing how far it got.
void TfrmTarify::BitBtn29Click() {
    // Starts at 0 of 1 until the first callback. repaint draws at once, because the recalculation
    // runs inside this call.
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    ProgressBar1->repaint();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const QString error = document_.recalculate([this](int done, int total) {
        // Keeps the range from collapsing to 0..0, which a progress bar shows as busy instead of
        // as progress.
        ProgressBar1->setRange(0, std::max(total, 1));
        ProgressBar1->setValue(done);
        ProgressBar1->repaint();
    });
    // The cursor is restored before any message, so the message box does not show a wait cursor.
    QGuiApplication::restoreOverrideCursor();
    ProgressBar1->hide();
    // A failed recalculation emits no recalculated signal.
    if (!error.isEmpty()) {
        desktop().message(this, QMessageBox::Warning, QStringLiteral("Пересчет"), error);
        return;
    }
    emit recalculated();
}

void TfrmTarify::openOn(int buildingId, int workId) {
    // Like choosing a building in the tree, but then also opens one of its works.
    building_ = buildingId;
    groupsShape_.clear();
    TreeView2->clearSelection();
    fillBuildingsTree();
    fillGroupsTree();
    const std::optional<size_t> b = buildingIndex();
    const model::Work* work = nullptr;
    // Finds the work by id within the chosen building only.
    if (b)
        for (const model::Work& w : shown_->inputs.buildings[*b].works)
            if (w.id == workId)
                work = &w;
    // No such work: the grid gets no group and the tabs are hidden.
    if (!work) {
        fill2();
        PageControl1->hide();
        showWork(building_, 0);
        return;
    }
    fillGroup(WorkGroup{work->kind, work->group});
    const auto row = std::find(rowWorks_.begin(), rowWorks_.end(), workId);
    // Column 1 of row 3 plus the work's place in its group: the third work of its group is row 5.
    StringGrid13->selectCellAt(1, 3 + int(row - rowWorks_.begin()));
    showWork(building_, workId);
    PageControl1->show();
}
