/*
 * Builds the window of buildings and their works: a city and street tree of buildings on the left,
 * and six tabs for the building shown (general characteristics, then one grid of works per kind).
 * The controls are made from the constant design tables below, then looked up by object name into
 * the form's members. `building_` holds the id of the building shown; `FormCreate` refills the
 * tree first, which may move `building_`, and then every tab. Each edit first asks `writable` for
 * every area it touches, then edits a copy of the organisation and hands it to the document's
 * `commit` with a `Change`. Outside the sample, `FormCreate` is connected to the document's
 * `changed` signal.
 */
#include "windows/input/DOMA.h"

#include "engine/engine.h"
#include "engine/format.h"
#include "model/applyworks.h"
#include "model/number.h"
#include "model/periodicity.h"
#include "toolkit/Anchors.h"
#include "toolkit/Desktop.h"
#include "toolkit/Fonts.h"
#include "toolkit/Glyphs.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/GridTable.h"
#include "toolkit/Hints.h"
#include "toolkit/StringGrid.h"
#include "toolkit/TreeView.h"
#include "windows/input/ApplyWorksDialog.h"
#include "windows/input/ChildFrame.h"
#include "windows/input/Editing.h"
#include "windows/input/FieldsDialog.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <set>

namespace {

// The designed client area of the whole window: the form is resized to it and its `ChildFrame` is
// given it.
constexpr QSize clientSize(621, 388);
// The client area of a page of PageControl1 as the window was designed.
constexpr QSize pageSize(445, 308);
// Tool panels and address fields stretch with the window's width; trees stretch with its height.
constexpr Anchors leftTopRight = AnchorLeft | AnchorTop | AnchorRight;
constexpr Anchors leftTopBottom = AnchorLeft | AnchorTop | AnchorBottom;

// A 33 x 33 tool button with a hint and a 24 x 24 picture; a speed button
// takes no focus.
struct ToolButton {
    const char* name;
    int left;
    const char* hint;
    Glyph picture;
    // A speed button is made as a `QToolButton` without focus, any other as a push button.
    bool speed = false;
};

// The tool bar above the building tree, left to right in 33-pixel steps from 3 to 135.
constexpr ToolButton treeButtons[] = {
    {"Button2", 3, "Добавить новый объект", Glyph::AddObject},
    {"BitBtn24", 36, "Изменить адрес объекта", Glyph::Change},
    {"BitBtn2", 69, "Копировать объект", Glyph::Copy},
    {"SpeedButton2", 102, "Удалить объект", Glyph::Delete, true},
    {"BitBtn1", 135, "Обновить дерево объектов", Glyph::Refresh},
};
// The "Применить к другим домам..." button shares this top, so it lines up with these buttons.
constexpr int treeButtonTop = 3;

// A control of a tool panel: its object name, its left edge and its width; a null name means the
// tab has no such control.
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
    // Unused entries are value-initialised with a null name, and `createTabs` skips those.
    // `connectButtons` wires the first three entries of every tab after the first without checking
    // them, so each of those tabs needs at least three buttons; only the fourth is tested for a
    // null name.
    ToolButton buttons[4];
    Field filter;
    Field address;
    // Null for the tabs without a group tree: the general one and the utilities.
    const char* tree;
    const char* grid;
    QRect gridAt;
};

// `addFilterBox` is called, and `fillWorks` reads a filter, only where `name` is not null.
constexpr Field noFilter{nullptr, 0, 0};
// The grid's place on a tab with a group tree: to the right of the 151-pixel tree.
constexpr QRect besideTree(160, 42, 282, 263);

// Index 0 is the general tab; index `tab` from 1 to 5 lists works of `tabKinds[tab - 1]`. The
// order matters elsewhere: `addGrid` tells tabs 0 and 1 apart by address, and `fillWorks` treats
// tabs 2 to 4 as the repair kinds.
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

// The title of every message box the window shows.
const QString title = QStringLiteral("Объекты, работы и услуги");
// The text a filter box shows while it filters nothing.
const QString noFilterText = QStringLiteral("Фильтр по наименованию работ");

// The kind of works each tab after the general one lists.
constexpr model::WorkKind tabKinds[] = {model::WorkKind::Periodic, model::WorkKind::Minor,
                                        model::WorkKind::Current, model::WorkKind::Capital,
                                        model::WorkKind::Utility};

// The grids as the window was designed; creation replaces all of it.
constexpr int designedColWidths[] = {111, 106, 134, 153, 64};
// The row counts a grid gets at creation: 11 on the general tab, 5 on every other.
constexpr int designedRowsOfGeneralInfo = 11;
constexpr int designedRows = 5;

// The rows of the general characteristics: name, unit and the value's text.
struct Characteristic {
    const char* name;
    const char* unit;
    QString (*value)(const model::Characteristics&);
};
// The rows of the general tab in this order. `BitBtn3Click` asks for the same characteristics in
// the same order, and `fillBuilding` adds two more rows after these: the total area and the id.
const Characteristic characteristics[] = {
    {"Категория объекта недвижимости", " - ", [](const auto& c) { return c.category; }},
    {"Срок эксплуатации", "лет", [](const auto& c) { return format::number(c.serviceYears); }},
    {"Средний уровень износа объекта", "%", [](const auto& c) { return format::number(c.wear); }},
    {"Этажи", "кол-во", [](const auto& c) { return QString::number(c.floors); }},
    {"Входы и выходы", "кол-во", [](const auto& c) { return QString::number(c.entrances); }},
    {"Лифты", "кол-во", [](const auto& c) { return QString::number(c.lifts); }},
    {"Квартиры", "ед.", [](const auto& c) { return QString::number(c.flats); }},
    {"Площадь жилых помещений (общая площадь квартир)", "кв.м.",
     [](const auto& c) { return format::number(c.residentialArea); }},
    {"Количество проживающих", "чел.", [](const auto& c) { return QString::number(c.residents); }},
    {"Площадь нежилых помещений", "кв.м.",
     [](const auto& c) { return format::number(c.nonResidentialArea); }},
};

// Eleven columns, in the order of the periodic case of `workRow`.
const GridRow periodicHeadings = {"ID",
                                  "Наименование",
                                  "Ед.изм.",
                                  "Объем",
                                  "Кол-во дней данной работы/услуги в году",
                                  "Периодичность выполнения (период)",
                                  "Периодичность выполнения (норма)",
                                  "Повторяемость в течение года (раз)",
                                  "Норма времени на ед.изм. (чел.час)",
                                  "Затраты времени на весь объем (чел.час)",
                                  "Примечание"};
// Seven columns, in the order of the repair case of `workRow`.
const GridRow repairHeadings = {"ID",
                                "Наименование",
                                "Ед.изм.",
                                "Годовой объем работы/услуги",
                                "Норма времени на ед.изм. (чел.час)",
                                "Среднегодовые затраты (чел.час)",
                                "Примечание"};
// Four columns, in the order of the utility case of `workRow`.
const GridRow utilityHeadings = {"ID", "Наименование", "Сумма, руб/год", "Примечание"};

// Works of a repair kind: headings and three empty rows.
const GridTable repairWorks = {repairHeadings, {}, {}, {}};

// A work's row in the grid of its kind, with its repetitions a year and its
// labour hours as the calculation takes them.
GridRow workRow(const model::Work& w) {
    // The id is always the first column: `currentWork` reads it back from there to find the work a
    // row shows.
    const QString id = QString::number(w.id);
    switch (w.kind) {
    case model::WorkKind::Periodic: {
        // Worked out once, then shown and also used for the labour hours of the whole volume.
        const double repetitions = engine::repetitions(w);
        return {id,
                w.name,
                w.unit,
                format::number(w.volume),
                format::number(w.days),
                w.periodName,
                w.periodNorm,
                format::number(repetitions),
                format::number(w.norm),
                format::number(engine::labourHours(w, repetitions)),
                w.note};
    }
    // A utility has only a yearly sum (kept in `volume`), with no unit, norm or hours.
    case model::WorkKind::Utility:
        return {id, w.name, format::number(w.volume), w.note};
    // Minor, current and capital repairs: the volume is already yearly, so the labour hours are
    // taken for a single repetition.
    default:
        return {id,
                w.name,
                w.unit,
                format::number(w.volume),
                format::number(w.norm),
                format::number(engine::labourHours(w, 1)),
                w.note};
    }
}

// The fields of the address dialog, filled from `b`.
std::vector<FieldsDialog::Field> addressFields(const model::Building& b) {
    // `askAddress` reads these back by position: city 0, street 1, number 2.
    return {{"City", QStringLiteral("Город"), FieldsDialog::RequiredText, b.city},
            {"Street", QStringLiteral("Улица"), FieldsDialog::RequiredText, b.street},
            {"Number", QStringLiteral("Дом"), FieldsDialog::RequiredText, b.number}};
}

// Where the work dialog of periodic servicing has its periodicity, times and
// days, one after the other: after the name, unit and volume.
constexpr int workPeriodField = 3;

// The largest whole figure a characteristic may take.
constexpr double mostUnits = 1e6;

// Push buttons are not auto-default, so Enter pressed elsewhere in the window does not press them.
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

// A raised panel that stretches across the width of its parent.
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
    // `setupTreeView` gives the tree its read-only look and its selection that stays visible.
    auto* tree = new QTreeWidget(parent);
    tree->setObjectName(QLatin1String(name));
    setupTreeView(tree);
    place(tree, at, anchors);
    return tree;
}

// The address field of a tool panel: disabled, so it takes no focus.
QLineEdit* addAddressField(QWidget* panel, const Field& field) {
    // It starts with a placeholder address; `fillBuilding` writes the address of the building
    // shown.
    auto* edit = new QLineEdit(QStringLiteral("Адрес объекта"), panel);
    edit->setObjectName(QLatin1String(field.name));
    edit->setEnabled(false);
    place(edit, QRect(field.left, 6, field.width, 21), leftTopRight);
    return edit;
}

// An editable box whose typed text filters the works. `NoInsert` keeps that text from being added
// to the box's list.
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
    // Every grid has grid lines, range selection and columns the user can size.
    StringGrid::Options options =
        StringGrid::GridLines | StringGrid::RangeSelect | StringGrid::ColSizing;
    // The general characteristics and the periodic servicing also let the
    // user size rows and move between cells with Tab.
    if (&tab == &tabs[0] || &tab == &tabs[1])
        options |= StringGrid::RowSizing | StringGrid::TabMovesCell;
    grid->setOptions(options);
    // The designed row counts; `layTable` replaces them when the grid is filled.
    grid->setRowCount(&tab == &tabs[0] ? designedRowsOfGeneralInfo : designedRows);
    for (int c = 0; c < int(std::size(designedColWidths)); ++c)
        grid->setColWidth(c, designedColWidths[c]);
    // The names of the general characteristics stay in view.
    if (&tab == &tabs[0])
        grid->setFrozenCols(1);
    place(grid, tab.gridAt, AnchorsAll);
    return grid;
}

// Sets `control` to null when the form has no child of that type and name.
template <class Control> void findControl(QWidget* form, Control*& control, const char* name) {
    control = form->findChild<Control*>(QLatin1String(name));
}

} // namespace

// The tree and tabs are built before `FormCreate` fills them. The signals are connected only after
// that first fill, so the first fill triggers none of the handlers.
TfrmDOMA::TfrmDOMA(model::Document& document, QWidget* parent)
    : QWidget(parent), document_(document) {
    setObjectName(QStringLiteral("frmDOMA"));
    setFont(tahoma8());
    resize(clientSize);

    createTreeToolBar();
    TreeView1 = addTree(this, "TreeView1", {0, 47, 168, 333}, leftTopBottom);

    createTabs();
    // The frame object is a child of the form, so it lives as long as the form does; the window
    // stays sizeable and opens where the frame puts it.
    new ChildFrame(this, clientSize, ChildFrame::Sizeable, ChildFrame::DefaultPosition);
    FormCreate();

    // The built-in sample stays as composed: the user cannot pick another
    // building or filter its one work.
    if (!document_.isSample()) {
        connect(TreeView1, &QTreeWidget::currentItemChanged, this, &TfrmDOMA::TreeView1Change);
        // Filter box `i` belongs to tab `i + 1`: the periodic, minor, current and capital tabs.
        QComboBox* filters[] = {ComboBox1, ComboBox2, ComboBox3, ComboBox4};
        for (int i = 0; i < int(std::size(filters)); ++i)
            connect(filters[i], &QComboBox::editTextChanged, this, [this, i] { fillWorks(i + 1); });
        // After a commit elsewhere changes the document, the tree and the tabs are filled again.
        connect(&document_, &model::Document::changed, this, &TfrmDOMA::FormCreate);
    }
    // The buttons are wired even for the sample; the sample's refresh handlers skip their work
    // themselves.
    connectButtons();
}

void TfrmDOMA::connectButtons() {
    // Finds a button by its designed object name and runs `handler` on each click.
    auto onClick = [this](const char* name, auto handler) {
        connect(findChild<QAbstractButton*>(QLatin1String(name)), &QAbstractButton::clicked, this,
                handler);
    };
    onClick("Button2", [this] { Button2Click(); });
    onClick("BitBtn24", [this] { BitBtn24Click(); });
    onClick("BitBtn2", [this] { BitBtn2Click(); });
    onClick("SpeedButton2", [this] { SpeedButton2Click(); });
    onClick("BitBtn1", [this] { BitBtn1Click(); });
    onClick("ApplyToBuildings", [this] { applyToOtherBuildings(); });
    onClick("BitBtn3", [this] { BitBtn3Click(); });
    onClick("BitBtn4", [this] { BitBtn4Click(); });
    // On every works tab, the buttons are add, change and delete, then refresh groups where the
    // tab has a fourth button (all but the utilities).
    for (int tab = 1; tab < int(std::size(tabs)); ++tab) {
        const ToolButton* buttons = tabs[tab].buttons;
        onClick(buttons[0].name, [this, tab] { addWork(tab); });
        onClick(buttons[1].name, [this, tab] { changeWork(tab); });
        onClick(buttons[2].name, [this, tab] { deleteWork(tab); });
        if (buttons[3].name)
            onClick(buttons[3].name, [this, tab] { refreshGroups(tab); });
    }
}

void TfrmDOMA::createTreeToolBar() {
    Panel1 = addPanel(this, "Panel1", {0, 0, 620, 41});
    for (const ToolButton& button : treeButtons)
        addToolButton(Panel1, button, treeButtonTop);
    // Placed at left 171, just after the last tree button, which ends at 135 + 33 = 168.
    auto* apply = new QPushButton(QStringLiteral("Применить к другим домам..."), Panel1);
    apply->setObjectName(QStringLiteral("ApplyToBuildings"));
    apply->setAutoDefault(false);
    setHint(apply, QStringLiteral("Применить к другим домам|Скопировать выбранную работу или "
                                  "группу работ со статьями затрат в отмеченные дома"));
    place(apply, QRect(171, treeButtonTop, 190, 33));
}

void TfrmDOMA::createTabs() {
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    place(PageControl1, {167, 47, 453, 336}, AnchorsAll);
    for (const Tab& tab : tabs) {
        // Made without a parent; `addTab` puts it in the tab widget.
        auto* page = new QWidget;
        page->setObjectName(QLatin1String(tab.sheet));
        page->resize(pageSize);
        PageControl1->addTab(page, QString::fromUtf8(tab.caption));

        // Each tab's tool panel is 33 pixels high, and its grid starts below it.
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

    // The controls made inside the pages are only found by name once every page exists.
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

    // Only the group tree of the periodic tab is sorted by the tree itself.
    TreeView2->setSortingEnabled(true);
    TreeView2->sortByColumn(0, Qt::AscendingOrder);
}

void TfrmDOMA::FormCreate() {
    // The tree comes first: it may move `building_` to another building, which `fillBuilding` then
    // shows.
    fillTree();
    fillBuilding();
}

void TfrmDOMA::fillpro(StringGrid* grid) {
    // A repair grid with no works still shows its headings and three empty rows; their blank id
    // cells read as no work in `currentWork`.
    layTable(*grid, repairWorks);
    autoSizeGrid(grid);
}

const model::Building* TfrmDOMA::building() const {
    // Null when `building_` is 0 or the building no longer exists.
    for (const model::Building& b : document_.organisation().buildings)
        if (b.id == building_)
            return &b;
    return nullptr;
}

// The buildings by city and street, each street with the count of its
// buildings; the building shown stays shown while it exists, else the first
// one in the tree is.
void TfrmDOMA::fillTree() {
    const std::vector<const model::Building*> sorted =
        buildingsInAddressOrder(document_.organisation().buildings);
    // When the building shown is gone (removed, say), the first one in address order is shown
    // instead, or none (0) when there are no buildings.
    if (!building())
        building_ = sorted.empty() ? 0 : sorted.front()->id;

    // Keeps `TreeView1Change` from reacting while the tree is cleared and its current item is set.
    filling_ = true;
    TreeView1->clear();
    QTreeWidgetItem* city = nullptr;
    QTreeWidgetItem* street = nullptr;
    QTreeWidgetItem* shown = nullptr;
    for (const model::Building* b : sorted) {
        // Each city and each street gets one node per run of equal names, so the grouping relies
        // on `sorted` keeping each run together.
        if (!city || city->text(0) != b->city) {
            city = new QTreeWidgetItem(TreeView1, QStringList{b->city});
            street = nullptr;
        }
        // The bare street name is kept under `UserRole + 1`, because the node's text gets the
        // count later. Only building nodes hold an id under `UserRole`, so `TreeView1Change`
        // ignores clicks on city and street nodes.
        if (!street || street->data(0, Qt::UserRole + 1).toString() != b->street) {
            street = new QTreeWidgetItem(city);
            street->setData(0, Qt::UserRole + 1, b->street);
        }
        auto* node =
            new QTreeWidgetItem(street, QStringList{b->street + QStringLiteral(", ") + b->number});
        node->setData(0, Qt::UserRole, b->id);
        if (b->id == building_)
            shown = node;
    }
    for (int c = 0; c < TreeView1->topLevelItemCount(); ++c) {
        QTreeWidgetItem* cityNode = TreeView1->topLevelItem(c);
        for (int i = 0; i < cityNode->childCount(); ++i) {
            QTreeWidgetItem* streetNode = cityNode->child(i);
            // For example, a street with three buildings reads «Ленина (3)».
            streetNode->setText(0, QStringLiteral("%1 (%2)")
                                       .arg(streetNode->data(0, Qt::UserRole + 1).toString())
                                       .arg(streetNode->childCount()));
        }
    }
    TreeView1->expandAll();
    // In the sample no building node is made current.
    if (shown && !document_.isSample())
        TreeView1->setCurrentItem(shown);
    filling_ = false;
}

// The address fields and the six tabs for the building shown.
void TfrmDOMA::fillBuilding() {
    const model::Building* b = building();
    // With no building, every field and value is blank.
    const QString text = b ? b->address() : QString();
    for (QLineEdit* field : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6})
        field->setText(text);

    // A general table whose headings are the parameter, its unit and its value.
    GridTable general{{"Параметр", "Ед.изм.", "Значение"}};
    for (const Characteristic& c : characteristics)
        general.push_back({QString::fromUtf8(c.name), QString::fromUtf8(c.unit),
                           b ? c.value(b->characteristics) : QString()});
    // Derived, never entered: the area every tariff of the building is divided by.
    general.push_back({QStringLiteral("Общая площадь помещений"), QStringLiteral("кв.м."),
                       b ? format::number(b->area()) : QString()});
    // Shown for reference only; `BitBtn3Click` does not ask for it.
    general.push_back({QStringLiteral("ID (служебный параметр)"), QStringLiteral("комм."),
                       b ? QString::number(b->id) : QString()});
    layTable(*StringGrid1, general);
    autoSizeGrid(StringGrid1);

    // Every works tab is refilled, and also its group tree where it has one.
    for (int tab = 1; tab < int(std::size(tabs)); ++tab) {
        fillWorks(tab);
        fillGroups(tab);
    }
}

// The works of the tab's kind whose names hold the filter text, in any case.
void TfrmDOMA::fillWorks(int tab) {
    // `tab` runs from 1 to 5 and picks the kind of its works.
    const model::WorkKind kind = tabKinds[tab - 1];
    auto* grid = findChild<StringGrid*>(QLatin1String(tabs[tab].grid));
    QString filter;
    // Tabs without a filter box keep an empty filter.
    if (tabs[tab].filter.name) {
        filter = findChild<QComboBox*>(QLatin1String(tabs[tab].filter.name))->currentText();
        if (filter == noFilterText)
            filter.clear();
    }
    // The headings are chosen by kind: periodic, utility, or those of the three repair kinds.
    GridTable table{kind == model::WorkKind::Periodic  ? periodicHeadings
                    : kind == model::WorkKind::Utility ? utilityHeadings
                                                       : repairHeadings};
    if (const model::Building* b = building())
        for (const model::Work& w : b->works)
            if (w.kind == kind && w.name.contains(filter.trimmed(), Qt::CaseInsensitive))
                table.push_back(workRow(w));
    // Only on the minor, current and capital tabs does an empty result (headings only) become the
    // repair template with three blank rows.
    if (table.size() == 1 && tab >= 2 && tab <= 4) {
        fillpro(grid);
        return;
    }
    layTable(*grid, table);
    autoSizeGrid(grid);
}

// The groups of the tab's works, each once, in alphabetical order.
void TfrmDOMA::fillGroups(int tab) {
    // Tabs without a group tree have no groups to show.
    if (!tabs[tab].tree)
        return;
    const model::WorkKind kind = tabKinds[tab - 1];
    std::vector<QString> groups;
    // Works with no group are left out. The linear search keeps each group name once, however many
    // works share it.
    if (const model::Building* b = building())
        for (const model::Work& w : b->works)
            if (w.kind == kind && !w.group.isEmpty() &&
                std::find(groups.begin(), groups.end(), w.group) == groups.end())
                groups.push_back(w.group);
    // Sorted with `lessText`, after duplicates are already gone.
    std::sort(groups.begin(), groups.end(), lessText);
    auto* tree = findChild<QTreeWidget*>(QLatin1String(tabs[tab].tree));
    tree->clear();
    for (const QString& group : groups)
        new QTreeWidgetItem(tree, QStringList{group});
}

void TfrmDOMA::TreeView1Change() {
    QTreeWidgetItem* node = TreeView1->currentItem();
    // City and street nodes, and any change made while the tree is filled, leave the building
    // shown as it is.
    if (filling_ || !node || !node->data(0, Qt::UserRole).isValid())
        return;
    const int id = node->data(0, Qt::UserRole).toInt();
    // Picking the building already shown refills nothing.
    if (id == building_)
        return;
    building_ = id;
    fillBuilding();
}

// Stops at the first area the document refuses, and shows its reason; true when no area is
// refused, which includes an empty `areas`.
bool TfrmDOMA::writable(const std::vector<model::Area>& areas) {
    for (const model::Area area : areas)
        if (const QString reason = document_.refusal(area); !reason.isEmpty()) {
            desktop().message(this, QMessageBox::Information, title, reason);
            return false;
        }
    return true;
}

bool TfrmDOMA::commit(const std::function<void(model::Organisation&)>& edit,
                      const model::Change& change) {
    // The edit works on a copy, so when `commit` returns an error the document keeps what it held
    // before.
    model::Organisation edited = document_.organisation();
    edit(edited);
    const QString error = document_.commit(edited, change);
    if (error.isEmpty())
        return true;
    desktop().message(this, QMessageBox::Warning, title, error);
    return false;
}

namespace {

// The building with id `id` inside `o`, for editing in place; null when `o` has none.
model::Building* stored(model::Organisation& o, int id) {
    for (model::Building& b : o.buildings)
        if (b.id == id)
            return &b;
    return nullptr;
}

std::set<int> buildingIds(const model::Organisation& o) {
    std::set<int> ids;
    for (const model::Building& b : o.buildings)
        ids.insert(b.id);
    return ids;
}

// Asks for an address in a dialog titled `caption`, starting from `b`'s;
// false when the user cancels.
bool askAddress(QWidget* parent, const QString& caption, model::Building& b) {
    FieldsDialog dialog(parent, caption, addressFields(b));
    dialog.setObjectName(QStringLiteral("AddressDialog"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    b.city = dialog.text(0);
    b.street = dialog.text(1);
    b.number = dialog.text(2);
    return true;
}

// The repetitions a year the work dialog's periodicity fields give, with how
// they are counted; a blank while a field does not read.
QString repetitionsShown(const FieldsDialog& dialog) {
    // A scratch work that holds only the dialog's periodicity, times and days, so that the model
    // can count its repetitions.
    model::Work w;
    w.periodName = dialog.text(workPeriodField);
    w.periodNorm = dialog.text(workPeriodField + 1);
    // The count of times must read as a number. Blank days count as 0, while days that are typed
    // but do not read leave a dash.
    const std::optional<double> times = model::readNumber(w.periodNorm);
    const std::optional<double> days = dialog.text(workPeriodField + 2).isEmpty()
                                           ? 0.0
                                           : model::readNumber(dialog.text(workPeriodField + 2));
    if (!times || !days)
        return QStringLiteral("—");
    w.days = *days;
    const QString repetitions = format::number(model::repetitionsAYear(w));
    // The text after the figure says how the figure arises from the periodicity; a yearly one is
    // shown as the bare figure.
    switch (model::periodicityOf(w.periodName)) {
    case model::Periodicity::Daily:
    case model::Periodicity::Schedule:
    case model::Periodicity::Unknown:
        return QStringLiteral("%1 (дней × раз)").arg(repetitions);
    case model::Periodicity::Weekly:
        return QStringLiteral("%1 (52 недели × раз)").arg(repetitions);
    case model::Periodicity::Monthly:
        return QStringLiteral("%1 (12 месяцев × раз)").arg(repetitions);
    case model::Periodicity::Quarterly:
        return QStringLiteral("%1 (4 квартала × раз)").arg(repetitions);
    case model::Periodicity::Yearly:
        return repetitions;
    }
    return repetitions;
}

// Asks for a work of `w`'s kind in a dialog titled `caption`, starting from
// `w`; false when the user cancels.
bool askWork(QWidget* parent, const QString& caption, model::Work& w) {
    using F = FieldsDialog;
    // A new work starts with its figures blank.
    auto shown = [&w](double value) { return w.id == 0 ? QString() : format::number(value); };
    // Fields are added in a fixed order and read back below by a running index, so the two lists
    // must change together. A utility has name, sum and note; the others add unit, volume, norm
    // and group, and periodic works also add periodicity, times and days.
    std::vector<F::Field> fields{{"Name", QStringLiteral("Наименование"), F::RequiredText, w.name}};
    const bool periodic = w.kind == model::WorkKind::Periodic;
    const bool utility = w.kind == model::WorkKind::Utility;
    if (utility) {
        fields.push_back({"Volume", QStringLiteral("Сумма, руб/год"), F::Number, shown(w.volume)});
    } else {
        fields.push_back({"Unit", QStringLiteral("Ед.изм."), F::Text, w.unit});
        fields.push_back(
            {"Volume",
             periodic ? QStringLiteral("Объем") : QStringLiteral("Годовой объем работы/услуги"),
             F::Number, shown(w.volume)});
        if (periodic) {
            // A new work starts done once a day; the days count only per day
            // and by a schedule.
            const QString period = w.id == 0 ? model::periodicityNames().front() : w.periodName;
            fields.push_back({"PeriodName", QStringLiteral("Периодичность"), F::Choice, period, -1,
                              model::periodicityNames()});
            fields.push_back({"PeriodNorm", QStringLiteral("Сколько раз"), F::NumberText,
                              w.id == 0 ? QStringLiteral("1") : w.periodNorm});
            // The days are whole numbers, capped at 366.
            fields.push_back({"Days", QStringLiteral("Кол-во дней данной работы/услуги в году"),
                              F::Whole, shown(w.days), 366});
        }
        fields.push_back({"Norm", QStringLiteral("Норма времени на ед.изм. (чел.час)"), F::Number,
                          shown(w.norm)});
        fields.push_back({"Group", QStringLiteral("Группа работ"), F::Text, w.group});
    }
    fields.push_back({"Note", QStringLiteral("Примечание"), F::Text, w.note});

    F dialog(parent, caption, fields);
    dialog.setObjectName(QStringLiteral("WorkDialog"));
    // A read-only line that the dialog works out from the other fields it shows, for periodic
    // works only.
    if (periodic)
        dialog.addDerived("Repetitions", QStringLiteral("Повторяемость в течение года (раз)"),
                          [](const F& shown) { return repetitionsShown(shown); });
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Reads the answers in the same order in which the fields were added.
    int i = 0;
    w.name = dialog.text(i++);
    if (utility) {
        w.volume = dialog.number(i++);
    } else {
        w.unit = dialog.text(i++);
        w.volume = dialog.number(i++);
        if (periodic) {
            w.periodName = dialog.text(i++);
            w.periodNorm = dialog.text(i++);
            w.days = dialog.number(i++);
        }
        w.norm = dialog.number(i++);
        w.group = dialog.text(i++);
    }
    w.note = dialog.text(i++);
    return true;
}

// A work carries cost lines when they differ from an empty set of lines.
bool hasCostLines(const model::Work& w) {
    return w.costs != model::CostLines{};
}

// What an edit changes besides a building when it copies or removes
// `works` with it: the works, and the cost lines they carry.
std::vector<model::Area> carriedBy(const std::vector<model::Work>& works) {
    // Copying or removing no works touches neither area.
    std::vector<model::Area> areas;
    if (!works.empty())
        areas.push_back(model::Area::Works);
    if (std::any_of(works.begin(), works.end(), hasCostLines))
        areas.push_back(model::Area::CostLines);
    return areas;
}

// Null when the building or the work is missing; a work id of 0 finds nothing unless some stored
// work holds 0.
model::Work* findWork(model::Organisation& o, int building, int work) {
    if (model::Building* b = stored(o, building))
        for (model::Work& w : b->works)
            if (w.id == work)
                return &w;
    return nullptr;
}

// `work`, or, when no row of a grid is chosen (0), 0 after asking the user
// to choose one.
int chosenWork(QWidget* form, int work) {
    if (work == 0)
        desktop().message(form, QMessageBox::Information, title,
                          QStringLiteral("Выберите работу или услугу в списке."));
    return work;
}

} // namespace

// Adds `b` as a new building with its works new too, and shows it. The cost
// lines keep their ids: a new work's lines get new ones when written, and by
// the old ones a tool or protection line still finds the wage line it is
// provided for.
void TfrmDOMA::addBuilding(model::Building b) {
    b.id = 0;
    for (model::Work& w : b.works)
        w.id = 0;
    const std::set<int> before = buildingIds(document_.organisation());
    if (!commit([&b](model::Organisation& o) { o.buildings.push_back(b); },
                {model::Change::Building, 0}))
        return;
    for (const model::Building& added : document_.organisation().buildings)
        if (!before.count(added.id))
            building_ = added.id;
    FormCreate();
}

// A blank building, so the dialog starts with empty address fields.
void TfrmDOMA::Button2Click() {
    if (!writable({model::Area::Buildings}))
        return;
    model::Building b;
    if (askAddress(this, QStringLiteral("Добавить новый объект"), b))
        addBuilding(b);
}

void TfrmDOMA::BitBtn24Click() {
    // Changing the address needs a building to be shown, and the buildings area must be writable.
    if (!writable({model::Area::Buildings}) || !building())
        return;
    model::Building b = *building();
    if (!askAddress(this, QStringLiteral("Изменить адрес объекта"), b))
        return;
    // Only the address is written back into the stored building; its characteristics and works
    // stay as they are.
    commit(
        [&b](model::Organisation& o) {
            model::Building* kept = stored(o, b.id);
            kept->city = b.city;
            kept->street = b.street;
            kept->number = b.number;
        },
        {model::Change::Building, b.id});
}

// The copy starts with the same address, for the user to change.
void TfrmDOMA::BitBtn2Click() {
    // A copy brings the works and their cost lines too, so those areas must be writable as well.
    if (!writable({model::Area::Buildings}) || !building() ||
        !writable(carriedBy(building()->works)))
        return;
    model::Building b = *building();
    if (askAddress(this, QStringLiteral("Копировать объект"), b))
        addBuilding(b);
}

void TfrmDOMA::SpeedButton2Click() {
    // Removing a building removes its works and their cost lines too, so those areas must be
    // writable as well.
    if (!writable({model::Area::Buildings}) || !building() ||
        !writable(carriedBy(building()->works)))
        return;
    const model::Building& b = *building();
    // The id is kept apart, because the commit's lambda runs on a copy of the organisation, not on
    // `b`.
    const int id = b.id;
    if (desktop().question(this, QStringLiteral("Удалить объект"),
                           QStringLiteral("Удалить объект «%1» со всеми его работами и услугами?")
                               .arg(b.address())) != QMessageBox::Yes)
        return;
    commit(
        [id](model::Organisation& o) {
            std::erase_if(o.buildings, [id](const model::Building& x) { return x.id == id; });
        },
        {model::Change::BuildingRemoved, id});
}

// Refreshing re-reads the whole document, except in the sample.
void TfrmDOMA::BitBtn1Click() {
    if (!document_.isSample())
        FormCreate();
}

void TfrmDOMA::BitBtn3Click() {
    if (!writable({model::Area::Buildings}) || !building())
        return;
    const model::Building& b = *building();
    const model::Characteristics& c = b.characteristics;
    const int id = b.id;
    // Whole characteristics are shown without decimals.
    auto whole = [](int value) { return QString::number(value); };
    // Limits: service years up to 1000, wear up to 100 %, counts up to `mostUnits`; the areas have
    // no cap.
    FieldsDialog dialog(
        this, QStringLiteral("Сведения об объекте"),
        {{"Category", QStringLiteral("Категория объекта недвижимости"), FieldsDialog::Text,
          c.category},
         {"ServiceYears", QStringLiteral("Срок эксплуатации, лет"), FieldsDialog::Number,
          format::number(c.serviceYears), 1000},
         {"Wear", QStringLiteral("Средний уровень износа объекта, %"), FieldsDialog::Number,
          format::number(c.wear), 100},
         {"Floors", QStringLiteral("Этажи"), FieldsDialog::Whole, whole(c.floors), mostUnits},
         {"Entrances", QStringLiteral("Входы и выходы"), FieldsDialog::Whole, whole(c.entrances),
          mostUnits},
         {"Lifts", QStringLiteral("Лифты"), FieldsDialog::Whole, whole(c.lifts), mostUnits},
         {"Flats", QStringLiteral("Квартиры, ед."), FieldsDialog::Whole, whole(c.flats), mostUnits},
         {"ResidentialArea",
          QStringLiteral("Площадь жилых помещений (общая площадь квартир), кв.м."),
          FieldsDialog::Number, format::number(c.residentialArea)},
         {"Residents", QStringLiteral("Количество проживающих, чел."), FieldsDialog::Whole,
          whole(c.residents), mostUnits},
         {"NonResidentialArea", QStringLiteral("Площадь нежилых помещений, кв.м."),
          FieldsDialog::Number, format::number(c.nonResidentialArea)}});
    dialog.setObjectName(QStringLiteral("CharacteristicsDialog"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The answers are read back by position, in the order the fields were given; the whole figures
    // are cut to `int`.
    model::Characteristics read;
    read.category = dialog.text(0);
    read.serviceYears = dialog.number(1);
    read.wear = dialog.number(2);
    read.floors = int(dialog.number(3));
    read.entrances = int(dialog.number(4));
    read.lifts = int(dialog.number(5));
    read.flats = int(dialog.number(6));
    read.residentialArea = dialog.number(7);
    read.residents = int(dialog.number(8));
    read.nonResidentialArea = dialog.number(9);
    // Only the characteristics are replaced; the address and the works stay.
    commit([id, &read](model::Organisation& o) { stored(o, id)->characteristics = read; },
           {model::Change::Building, id});
}

void TfrmDOMA::BitBtn4Click() {
    if (!writable({model::Area::Buildings}) || !building())
        return;
    const int id = building_;
    if (desktop().question(
            this, QStringLiteral("Очистить сведения"),
            QStringLiteral("Очистить сведения об объекте «%1»?").arg(building()->address())) !=
        QMessageBox::Yes)
        return;
    // Sets every characteristic back to its default value.
    commit([id](model::Organisation& o) { stored(o, id)->characteristics = {}; },
           {model::Change::Building, id});
}

int TfrmDOMA::currentWork(int tab) const {
    auto* grid = findChild<StringGrid*>(QLatin1String(tabs[tab].grid));
    const QModelIndex current = grid->currentIndex();
    // The current row counts from below the fixed rows, so the fixed rows are added to find the
    // cell. A blank or non-numeric id cell reads as 0, meaning no work.
    return current.isValid() ? grid->cell(0, current.row() + grid->fixedRows()).toInt() : 0;
}

void TfrmDOMA::addWork(int tab) {
    if (!writable({model::Area::Works}) || !building())
        return;
    model::Work w;
    // The kind comes from the tab; `w.id` is 0, so the dialog starts with blank figures.
    w.kind = tabKinds[tab - 1];
    if (!askWork(this, QStringLiteral("Добавить"), w))
        return;
    const int id = building_;
    // The change is logged for the building shown, with no work id yet (0).
    commit([id, &w](model::Organisation& o) { stored(o, id)->works.push_back(w); },
           {model::Change::Work, id, 0});
}

void TfrmDOMA::changeWork(int tab) {
    if (!writable({model::Area::Works}) || !building())
        return;
    const int id = building_;
    // The work is looked up in a copy, so that `w` can be edited in the dialog without touching
    // the document.
    model::Organisation current = document_.organisation();
    model::Work* found = findWork(current, id, chosenWork(this, currentWork(tab)));
    if (!found)
        return;
    model::Work w = *found;
    if (!askWork(this, QStringLiteral("Изменить"), w))
        return;
    // The stored work with the same id is overwritten as a whole.
    commit([id, &w](model::Organisation& o) { *findWork(o, id, w.id) = w; },
           {model::Change::Work, id, w.id});
}

// The work's cost lines go with it, so a role that may not change those
// cannot delete a work that has any.
void TfrmDOMA::deleteWork(int tab) {
    if (!writable({model::Area::Works}) || !building())
        return;
    const int id = building_;
    model::Organisation current = document_.organisation();
    const model::Work* found = findWork(current, id, chosenWork(this, currentWork(tab)));
    // No chosen work, or one the role may not remove with its cost lines, ends here; `chosenWork`
    // has already asked for a row when none was chosen.
    if (!found || (hasCostLines(*found) && !writable({model::Area::CostLines})))
        return;
    // The id and the name are taken from the copy before the question, because the commit edits
    // another copy.
    const int work = found->id;
    if (desktop().question(this, QStringLiteral("Удалить"),
                           QStringLiteral("Удалить «%1»?").arg(found->name)) != QMessageBox::Yes)
        return;
    commit(
        [id, work](model::Organisation& o) {
            std::erase_if(stored(o, id)->works,
                          [work](const model::Work& w) { return w.id == work; });
        },
        {model::Change::WorkRemoved, id, work});
}

void TfrmDOMA::refreshGroups(int tab) {
    // The group tree is refilled, except in the sample.
    if (!document_.isSample())
        fillGroups(tab);
}

// The group chosen in the group tree of the works' tab on view, else the work
// of its grid's current row: what the dialog offers first.
ApplyWorksDialog::Start TfrmDOMA::applyStart() const {
    const int tab = PageControl1->currentIndex();
    // On the general tab there is nothing to preselect: the periodic kind, no group and no work,
    // so the dialog offers its first entry.
    if (tab < 1)
        return {};
    // The kind of the tab on view and the id of its grid's current work (0 when no row is chosen).
    ApplyWorksDialog::Start start{tabKinds[tab - 1], {}, currentWork(tab)};
    if (tabs[tab].tree)
        if (QTreeWidgetItem* group =
                findChild<QTreeWidget*>(QLatin1String(tabs[tab].tree))->currentItem())
            start.group = group->text(0);
    return start;
}

// Copies the works chosen into the buildings ticked in one commit, which
// writes them and its journal line in one transaction. The copies carry
// their cost lines, so a role that may not change those cannot apply them.
void TfrmDOMA::applyToOtherBuildings() {
    if (!writable({model::Area::Works}) || !building() || !writable(carriedBy(building()->works)))
        return;
    // With no works to copy, or with no other building to copy them into, the dialog is not
    // opened, and a message says which of the two it is.
    if (building()->works.empty() || document_.organisation().buildings.size() < 2) {
        desktop().message(this, QMessageBox::Information, title,
                          building()->works.empty()
                              ? QStringLiteral("В доме «%1» нет работ, которые можно применить "
                                               "к другим домам.")
                                    .arg(building()->address())
                              : QStringLiteral("Других домов нет: добавьте их в дерево объектов."));
        return;
    }
    ApplyWorksDialog dialog(document_.organisation(), building_, applyStart(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The copies are made on a copy of the organisation; when nothing was added, nothing is
    // committed.
    model::Organisation edited = document_.organisation();
    const model::AppliedWorks applied =
        model::applyWorks(edited, dialog.works(), dialog.targets(), dialog.sameName());
    if (applied.added == 0) {
        desktop().message(this, QMessageBox::Information, title,
                          QStringLiteral("Ничего не добавлено: в отмеченных домах уже есть "
                                         "работы с теми же наименованиями (оставлено %1).")
                              .arg(applied.kept));
        return;
    }
    // The journal names what was applied and lists the works that the copies replaced.
    model::Change change{model::Change::Works};
    change.source = dialog.chosenName();
    change.removed = applied.removed;
    if (const QString error = document_.commit(edited, change); !error.isEmpty()) {
        desktop().message(this, QMessageBox::Warning, title, error);
        return;
    }
    // Reports the buildings reached, the works added, how many of those replaced works already
    // there, and how many old works were kept instead of new ones.
    desktop().message(
        this, QMessageBox::Information, title,
        QStringLiteral("Работы применены к домам: %1. Добавлено работ: %2, из них заменили "
                       "прежние: %3; оставлено прежних вместо новых: %4.")
            .arg(applied.buildings)
            .arg(applied.added)
            .arg(applied.replaced)
            .arg(applied.kept));
}
