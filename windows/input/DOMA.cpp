#include "windows/input/DOMA.h"

#include "toolkit/Anchors.h"
#include "toolkit/Fonts.h"
#include "toolkit/Glyphs.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/GridTable.h"
#include "toolkit/Hints.h"
#include "toolkit/StringGrid.h"
#include "toolkit/TreeView.h"
#include "windows/input/ChildFrame.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {

constexpr QSize clientSize(621, 388);
// The client area of a page of PageControl1 as the window was designed.
constexpr QSize pageSize(445, 308);
constexpr Anchors leftTopRight = AnchorLeft | AnchorTop | AnchorRight;
constexpr Anchors leftTopBottom = AnchorLeft | AnchorTop | AnchorBottom;

// A 33 x 33 tool button with a hint and a 24 x 24 picture; a speed button
// takes no focus.
struct ToolButton {
    const char* name;
    int left;
    const char* hint;
    Glyph picture;
    bool speed = false;
};

constexpr ToolButton treeButtons[] = {
    {"Button2", 3, "Добавить новый объект", Glyph::AddObject},
    {"BitBtn24", 36, "Изменить адрес объекта", Glyph::Change},
    {"BitBtn2", 69, "Копировать объект", Glyph::Copy},
    {"SpeedButton2", 102, "Удалить объект", Glyph::Delete, true},
    {"BitBtn1", 135, "Обновить дерево объектов", Glyph::Refresh},
};
constexpr int treeButtonTop = 3;

struct Field {
    const char* name;
    int left;
    int width;
};

// A tab of PageControl1: its tool panel with buttons, filter box and address
// field, the group tree of its works where it has one, and its grid.
struct Tab {
    const char* sheet;
    const char* caption;
    const char* panel;
    ToolButton buttons[4];
    Field filter;
    Field address;
    const char* tree;
    const char* grid;
    QRect gridAt;
};

constexpr Field noFilter{nullptr, 0, 0};
constexpr QRect besideTree(160, 42, 282, 263);

constexpr Tab tabs[] = {
    {"TabSheet1",
     "Общие сведения",
     "Panel2",
     {{"BitBtn3", 0, "Добавить или изменить сведения об объекте", Glyph::Change},
      {"BitBtn4", 33, "Очистить сведения об объекте", Glyph::Delete}},
     noFilter,
     {"Edit1", 78, 351},
     nullptr,
     "StringGrid1",
     {3, 40, 439, 265}},
    {"TabSheet2",
     "Содержание (периодическое обслуживание)",
     "Panel3",
     {{"BitBtn7", 0, "Добавить", Glyph::Add},
      {"BitBtn8", 33, "Изменить", Glyph::Change},
      {"BitBtn6", 66, "Удалить", Glyph::Delete},
      {"BitBtn20", 99, "Обновить дерево групп", Glyph::Refresh}},
     {"ComboBox1", 157, 285},
     {"Edit2", 448, 198},
     "TreeView2",
     "StringGrid2",
     besideTree},
    {"TabSheet3",
     "Содержание (мелкий ремонт)",
     "Panel4",
     {{"BitBtn10", 0, "Добавить", Glyph::Add},
      {"BitBtn9", 33, "Изменить", Glyph::Change},
      {"BitBtn5", 66, "Удалить", Glyph::Delete},
      {"BitBtn21", 99, "Обновить дерево групп", Glyph::Refresh}},
     {"ComboBox2", 157, 285},
     {"Edit3", 448, 198},
     "TreeView3",
     "StringGrid3",
     besideTree},
    {"TabSheet4",
     "Текущий ремонт",
     "Panel5",
     {{"BitBtn13", 0, "Добавить", Glyph::Add},
      {"BitBtn12", 33, "Изменить", Glyph::Change},
      {"BitBtn11", 66, "Удалить", Glyph::Delete},
      {"BitBtn22", 99, "Обновить дерево групп", Glyph::Refresh}},
     {"ComboBox3", 157, 285},
     {"Edit4", 448, 198},
     "TreeView4",
     "StringGrid4",
     besideTree},
    {"TabSheet5",
     "Капитальный ремонт",
     "Panel6",
     {{"BitBtn16", 0, "Добавить", Glyph::Add},
      {"BitBtn15", 33, "Изменить", Glyph::Change},
      {"BitBtn14", 66, "Удалить", Glyph::Delete},
      {"BitBtn23", 99, "Обновить дерево групп", Glyph::Refresh}},
     {"ComboBox4", 157, 285},
     {"Edit5", 448, 198},
     "TreeView5",
     "StringGrid5",
     {160, 40, 282, 265}},
    {"TabSheet6",
     "Коммунальные услуги",
     "Panel7",
     {{"BitBtn19", 0, "Добавить", Glyph::Add},
      {"BitBtn18", 33, "Изменить", Glyph::Change},
      {"BitBtn17", 66, "Удалить", Glyph::Delete}},
     noFilter,
     {"Edit6", 117, 312},
     nullptr,
     "StringGrid6",
     {3, 40, 439, 265}},
};

const char* const buildingsTree[] = {"Тюмень", "Ленина (1)", "Ленина, 100"};
const char* const sampleWorkGroup = "Уборка мест общего пользования";
const char* const sampleAddress = "Тюмень, Ленина, 100";

// The grids as the window was designed; creation replaces all of it.
constexpr int designedColWidths[] = {111, 106, 134, 153, 64};
constexpr int designedRowsOfGeneralInfo = 11;
constexpr int designedRows = 5;

const GridTable generalInfo = {
    {"Параметр", "Ед.изм.", "Значение"},
    {"Категория объекта недвижимости", " - ", "офисный центр кат. В"},
    {"Срок эксплуатации", "лет", "3"},
    {"Средний уровень износа объекта", "%", "10"},
    {"Этажи", "кол-во", "12"},
    {"Входы и выходы", "кол-во", "8"},
    {"Лифты", "кол-во", "6"},
    {"Офисы, торговые места, павильоны и т.п.", "ед.", "240"},
    {"Арендопригодная площадь помещений (общая площадь офисов, кабинетов и т.п.)", "кв.м.",
     "10500"},
    {"Общее количество арендаторов", "кол-во", "245"},
    {"Арендопригодная площадь помещений (общая площадь торговых мест, павильонов и т.п.)", "кв.м.",
     "234"},
    {"ID (служебный параметр)", "комм.", "1"},
};

const GridTable periodicServicing = {
    {"ID", "Наименование", "Ед.изм.", "Объем", "Кол-во дней данной работы/услуги в году",
     "Периодичность выполнения (период)", "Периодичность выполнения (норма)",
     "Повторяемость в течение года (раз)", "Норма времени на ед.изм. (чел.час)",
     "Затраты времени на весь объем (чел.час)", "Примечание"},
    {"1", "Мытье вестибюля, лестничных площадок и маршей, коридоров", "кв.м.", "500", "365",
     "раз в сутки", "2", "730", "0.02", "7300", ""},
};

// Works of a repair kind: headings and three empty rows.
const GridTable repairWorks = {
    {"ID", "Наименование", "Ед.изм.", "Годовой объем работы/услуги",
     "Норма времени на ед.изм. (чел.час)", "Среднегодовые затраты (чел.час)", "Примечание"},
    {},
    {},
    {},
};

const GridTable utilities = {
    {"ID", "Наименование", "Сумма, руб/год", "Примечание"},
    {},
};

QWidget* addToolButton(QWidget* panel, const ToolButton& design, int top) {
    QAbstractButton* button;
    if (design.speed) {
        button = new QToolButton(panel);
        button->setFocusPolicy(Qt::NoFocus);
    } else {
        auto* push = new QPushButton(panel);
        push->setAutoDefault(false);
        button = push;
    }
    button->setObjectName(QLatin1String(design.name));
    button->setIcon(glyph(design.picture));
    button->setIconSize(QSize(24, 24));
    setHint(button, QString::fromUtf8(design.hint));
    place(button, QRect(design.left, top, 33, 33));
    return button;
}

QFrame* addPanel(QWidget* parent, const char* name, const QRect& at) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->resize(at.size());
    place(panel, at, leftTopRight);
    return panel;
}

// A read-only tree whose selection stays visible when it loses the focus.
QTreeWidget* addTree(QWidget* parent, const char* name, const QRect& at, Anchors anchors) {
    auto* tree = new QTreeWidget(parent);
    tree->setObjectName(QLatin1String(name));
    setupTreeView(tree);
    place(tree, at, anchors);
    return tree;
}

// The address field of a tool panel: disabled, so it takes no focus.
QLineEdit* addAddressField(QWidget* panel, const Field& field) {
    auto* edit = new QLineEdit(QStringLiteral("Адрес объекта"), panel);
    edit->setObjectName(QLatin1String(field.name));
    edit->setEnabled(false);
    place(edit, QRect(field.left, 6, field.width, 21), leftTopRight);
    return edit;
}

QComboBox* addFilterBox(QWidget* panel, const Field& field) {
    auto* box = new QComboBox(panel);
    box->setObjectName(QLatin1String(field.name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setEditText(QStringLiteral("Фильтр по наименованию работ"));
    place(box, QRect(field.left, 6, field.width, 21));
    return box;
}

StringGrid* addGrid(QWidget* page, const Tab& tab) {
    auto* grid = new StringGrid(page);
    grid->setObjectName(QLatin1String(tab.grid));
    StringGrid::Options options =
        StringGrid::GridLines | StringGrid::RangeSelect | StringGrid::ColSizing;
    // The general characteristics and the periodic servicing also let the
    // user size rows and move between cells with Tab.
    if (&tab == &tabs[0] || &tab == &tabs[1])
        options |= StringGrid::RowSizing | StringGrid::TabMovesCell;
    grid->setOptions(options);
    grid->setRowCount(&tab == &tabs[0] ? designedRowsOfGeneralInfo : designedRows);
    for (int c = 0; c < int(std::size(designedColWidths)); ++c)
        grid->setColWidth(c, designedColWidths[c]);
    // The names of the general characteristics stay in view.
    if (&tab == &tabs[0])
        grid->setFrozenCols(1);
    place(grid, tab.gridAt, AnchorsAll);
    return grid;
}

template <class Control> void findControl(QWidget* form, Control*& control, const char* name) {
    control = form->findChild<Control*>(QLatin1String(name));
}

} // namespace

TfrmDOMA::TfrmDOMA(model::Document& document, QWidget* parent)
    : QWidget(parent), document_(document) {
    setObjectName(QStringLiteral("frmDOMA"));
    setFont(tahoma8());
    resize(clientSize);

    createTreeToolBar();
    TreeView1 = addTree(this, "TreeView1", {0, 47, 168, 333}, leftTopBottom);
    QTreeWidgetItem* node = nullptr;
    for (const char* text : buildingsTree) {
        const QStringList label{QString::fromUtf8(text)};
        node = node ? new QTreeWidgetItem(node, label) : new QTreeWidgetItem(TreeView1, label);
    }
    TreeView1->expandAll();

    createTabs();
    new ChildFrame(this, clientSize, ChildFrame::Sizeable, ChildFrame::DefaultPosition);
    FormCreate();
}

void TfrmDOMA::createTreeToolBar() {
    Panel1 = addPanel(this, "Panel1", {0, 0, 620, 41});
    for (const ToolButton& button : treeButtons)
        addToolButton(Panel1, button, treeButtonTop);
}

void TfrmDOMA::createTabs() {
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    place(PageControl1, {167, 47, 453, 336}, AnchorsAll);
    for (const Tab& tab : tabs) {
        auto* page = new QWidget;
        page->setObjectName(QLatin1String(tab.sheet));
        page->resize(pageSize);
        PageControl1->addTab(page, QString::fromUtf8(tab.caption));

        QFrame* panel = addPanel(page, tab.panel, {0, 0, 439, 33});
        for (const ToolButton& button : tab.buttons)
            if (button.name)
                addToolButton(panel, button, 0);
        if (tab.filter.name)
            addFilterBox(panel, tab.filter);
        addAddressField(panel, tab.address);
        if (tab.tree)
            addTree(page, tab.tree, {3, 42, 151, 263}, leftTopBottom);
        addGrid(page, tab);
    }
    PageControl1->setCurrentIndex(0);

    findControl(this, TreeView2, "TreeView2");
    findControl(this, TreeView3, "TreeView3");
    findControl(this, TreeView4, "TreeView4");
    findControl(this, TreeView5, "TreeView5");
    findControl(this, StringGrid1, "StringGrid1");
    findControl(this, StringGrid2, "StringGrid2");
    findControl(this, StringGrid3, "StringGrid3");
    findControl(this, StringGrid4, "StringGrid4");
    findControl(this, StringGrid5, "StringGrid5");
    findControl(this, StringGrid6, "StringGrid6");
    findControl(this, Edit1, "Edit1");
    findControl(this, Edit2, "Edit2");
    findControl(this, Edit3, "Edit3");
    findControl(this, Edit4, "Edit4");
    findControl(this, Edit5, "Edit5");
    findControl(this, Edit6, "Edit6");
    findControl(this, ComboBox1, "ComboBox1");
    findControl(this, ComboBox2, "ComboBox2");
    findControl(this, ComboBox3, "ComboBox3");
    findControl(this, ComboBox4, "ComboBox4");

    TreeView2->setSortingEnabled(true);
    TreeView2->sortByColumn(0, Qt::AscendingOrder);
    new QTreeWidgetItem(TreeView2, QStringList{QString::fromUtf8(sampleWorkGroup)});
}

void TfrmDOMA::FormCreate() {
    for (QLineEdit* address : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6})
        address->setText(QString::fromUtf8(sampleAddress));

    layTable(*StringGrid1, generalInfo);
    autoSizeGrid(StringGrid1);

    layTable(*StringGrid2, periodicServicing);
    autoSizeGrid(StringGrid2);

    fillpro(StringGrid3);
    fillpro(StringGrid4);
    fillpro(StringGrid5);

    layTable(*StringGrid6, utilities);
    autoSizeGrid(StringGrid6);
}

void TfrmDOMA::fillpro(StringGrid* grid) {
    layTable(*grid, repairWorks);
    autoSizeGrid(grid);
}
