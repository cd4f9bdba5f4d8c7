#include "windows/calc/tarify.h"

#include "toolkit/Fonts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/Hints.h"
#include "toolkit/TreeView.h"
#include "windows/calc/catalogue.h"
#include "windows/calc/controls.h"
#include "windows/calc/figures.h"

#include <QFrame>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

const std::vector<ButtonRole> tabButtonRoles = {
    {"Добавить", Glyph::Add},
    {"Изменить", Glyph::Change},
    {"Удалить", Glyph::Delete},
    {"Отчет", Glyph::Report},
};

const QSize sheetClient(485, 232);
const QRect toolPanelPlace(3, 3, 479, 33);
const QRect gridPlace(3, 39, 479, 190);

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

} // namespace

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
    BitBtn29 = addBitBtn(Panel1, "BitBtn29", QRect(36, 4, 33, 33),
                         {"Пересчитать все работы во всех объектах", Glyph::Recalculate});
    Edit1 = new QLineEdit(QStringLiteral("Тюмень, Ленина (1), Ленина, 100"), Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEnabled(false);
    place(Edit1, QRect(75, 10, 578, 21), AnchorLeft | AnchorTop | AnchorRight);
    // Lies over the address field; nothing in the window shows it.
    ProgressBar1 = new QProgressBar(Panel1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();
    place(ProgressBar1, QRect(75, 10, 578, 21), AnchorLeft | AnchorTop | AnchorRight);
}

void TfrmTarify::composeTrees() {
    TreeView1 = addTree(this, "TreeView1", QRect(0, 47, 161, 514),
                        AnchorLeft | AnchorTop | AnchorBottom, "Список домов");
    auto* city = new QTreeWidgetItem(TreeView1, QStringList{QStringLiteral("Тюмень")});
    addNode(addNode(city, QStringLiteral("Ленина (1)")), QStringLiteral("Ленина, 100"));

    TreeView2 =
        addTree(this, "TreeView2", QRect(167, 47, 161, 251), AnchorsTopLeft, "Группы работ");
    for (const char* group : {"Управление", "Содержание (период. обсл.)",
                              "Содержание (мелкий рем.)", "Текущий ремонт", "Капитальный ремонт"})
        new QTreeWidgetItem(TreeView2, QStringList{QString::fromUtf8(group)});
    addNode(TreeView2->topLevelItem(1), shownGroup());
    connect(TreeView2, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem*> selected = TreeView2->selectedItems();
        if (!selected.isEmpty())
            TreeView2Change(TreeView2, selected.first());
    });
}

void TfrmTarify::composeTabs() {
    PageControl1 = addPageControl(this, "PageControl1", QRect(167, 304, 493, 260), AnchorsAll);
    for (const BreakdownTab& tab : tabs)
        addBreakdownTab(PageControl1, sheetClient, tab, toolPanelPlace, tabButtonRoles);
    PageControl1->setCurrentIndex(0);
    PageControl1->hide();
}

// The tab grids show the building's first work.
void TfrmTarify::FormCreate() {
    const Shown shown = shownFigures();
    const model::Work& work = shown.inputs.buildings[0].works[0];
    const engine::WorkResult& result = shown.results.buildings[0].works[0];
    const model::CostLines& lines = work.costs;
    const engine::LineResults r = engine::workLines(shown.inputs, shown.results, 0, 0);
    const model::Taxes& taxes = shown.inputs.taxes;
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

void TfrmTarify::fill1() {
    fillGroup(shownGroup());
}

void TfrmTarify::fill2() {
    fillGroup(std::nullopt);
}

QString TfrmTarify::shownGroup() {
    return shownInputs().buildings[0].works[0].group;
}

void TfrmTarify::fillGroup(const std::optional<QString>& group) {
    fillGrid(StringGrid13, tariffGrid(shownFigures(), 0, group));
}

void TfrmTarify::TreeView2Change(QObject*, QTreeWidgetItem* Node) {
    clearGrid(StringGrid13);
    PageControl1->hide();
    if (Node->text(0) == shownGroup())
        fill1();
    else
        fill2();
}

// Rows 1 and 2 are the group and its total; a work's row shows the tab area
// on the tab of the selected cost item.
void TfrmTarify::StringGrid7SelectCell(QObject*, int ACol, int ARow, bool&) {
    if (ARow <= 2) {
        PageControl1->hide();
        return;
    }
    PageControl1->show();
    bringTabForward(PageControl1, tabForColumn(SummaryWindow::Tariffs, ACol));
}
