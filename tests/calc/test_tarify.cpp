/*
 * Opens the tariffs window from a fresh, shown main form for every slot, then checks how widgets
 * are placed and follow a resize, the opening state, both trees, every button and the eleven tab
 * grids. Most slots pick a work group by clicking it in TreeView2, which refills StringGrid13,
 * then click or arrow through that grid's cells. The current cell decides whether PageControl1
 * shows and which tab comes forward: a work row shows it, and rows 1 and 2 hide it. Since init and
 * cleanup run around every slot and data row, no selection or tab carries over.
 */
#include "CalcTest.h"
#include "windows/calc/tarify.h"

#include <QFrame>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// openForm looks the window up under this caption, and reopening() relies on it to get the same
// window back.
const QString caption = workWindow(WorkWindowId::Tariffs).caption();
// The sample group is the only child of "Содержание (период. обсл.)", and its one work shows on
// grid row 3.
const QString sampleGroup = QStringLiteral("Уборка мест общего пользования");
const QString sampleWork =
    QStringLiteral("Мытье вестибюля, лестничных площадок и маршей, коридоров");

} // namespace

class TestTarify : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void placesAndAnchors_data();
    void placesAndAnchors();
    void openingState();
    void trees();
    void buttons();
    void tabGrids_data();
    void tabGrids();
    void groupSwitchingLeavesNothingOfRow3();
    void groupSelectionHidesTabArea();
    void tabRulePerColumn_data();
    void tabRulePerColumn();
    void rowsOneAndTwoHideTabArea();
    void ruleBeforeAnyGroup();
    void arrowKeysFollowTheRule();
    void otherGroupNeverShowsTabArea();
    void buildingsTreeAndButtonsChangeNothing();
    void reopening();

private:
    // Selects a group by a real mouse click, so the window reacts just as it does to the user.
    void selectGroup(const QString& text);

    // The window and the grids found in it belong to main and are destroyed when cleanup deletes
    // it, which is why cleanup only clears form.
    TMainForm* main = nullptr;
    TfrmTarify* form = nullptr;
    StringGrid* tariffs = nullptr;
    QTabWidget* pages = nullptr;
};

void TestTarify::init() {
    main = new TMainForm;
    // The 1000 x 800 main form leaves room for the window's designed 663 x 566.
    main->resize(1000, 800);
    main->show();
    form = openForm<TfrmTarify>(*main, &TMainForm::CreateTARIFY, caption);
    QVERIFY(form);
    // Later slots click on item and cell rectangles, so the window must be exposed before they
    // run.
    QVERIFY(QTest::qWaitForWindowExposed(form));
    tariffs = grid(form, "StringGrid13");
    pages = child<QTabWidget>(form, "PageControl1");
    QVERIFY(tariffs && pages);
}

void TestTarify::cleanup() {
    delete main;
    form = nullptr;
}

void TestTarify::selectGroup(const QString& text) {
    auto* tree = child<QTreeWidget>(form, "TreeView2");
    // The search is recursive, so nested groups are found too, and it must find exactly one item,
    // or clicking the first match could pick the wrong group.
    const QList<QTreeWidgetItem*> found =
        tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(found.size(), 1);
    // The item is scrolled into view first, because its visual rectangle is only good to click
    // inside the viewport.
    tree->scrollToItem(found.first());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualItemRect(found.first()).center());
    // Checks that the click really selected the item.
    QCOMPARE(tree->selectedItems(), found);
}

void TestTarify::placesAndAnchors_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("designed");
    // Growing 663 x 566 by 40 x 30 gives 703 x 596.
    QTest::addColumn<QRect>("grown"); // after the window grows by 40 x 30
    auto row = [](const char* name, QRect designed, QRect grown) {
        QTest::newRow(name) << QString::fromLatin1(name) << designed << grown;
    };
    // What the rows show: Panel1, Edit1, ProgressBar1 and StringGrid13 only widen by 40; TreeView1
    // only grows taller, 514 to 544; PageControl1 grows both ways, 493 x 260 to 533 x 290; the
    // buttons and TreeView2 stay where they are.
    row("Panel1", {0, 0, 660, 41}, {0, 0, 700, 41});
    row("BitBtn33", {3, 4, 33, 33}, {3, 4, 33, 33});
    row("BitBtn29", {36, 4, 33, 33}, {36, 4, 33, 33});
    row("OwnersSummary", {69, 4, 33, 33}, {69, 4, 33, 33});
    row("Edit1", {108, 10, 545, 21}, {108, 10, 585, 21});
    // The progress bar covers exactly the same rectangle as Edit1.
    row("ProgressBar1", {108, 10, 545, 21}, {108, 10, 585, 21});
    row("TreeView1", {0, 47, 161, 514}, {0, 47, 161, 544});
    row("TreeView2", {167, 47, 161, 251}, {167, 47, 161, 251});
    row("StringGrid13", {334, 47, 322, 251}, {334, 47, 362, 251});
    row("PageControl1", {167, 304, 493, 260}, {167, 304, 533, 290});
}

void TestTarify::placesAndAnchors() {
    QFETCH(QString, name);
    QFETCH(QRect, designed);
    QFETCH(QRect, grown);
    auto* widget = form->findChild<QWidget*>(name);
    QVERIFY(widget);
    // init runs again for each data row, so every row starts from the designed size before
    // resizing.
    QCOMPARE(form->size(), QSize(663, 566));
    QCOMPARE(widget->geometry(), designed);
    form->resize(703, 596);
    QCOMPARE(widget->geometry(), grown);
}

void TestTarify::openingState() {
    QCOMPARE(form->font().pixelSize(), 11);
    QCOMPARE(tariffs->colCount(), 5);
    QCOMPARE(tariffs->rowCount(), 5);
    QCOMPARE(tariffs->fixedRows(), 1);
    QCOMPARE(tariffs->fixedCols(), 1);
    QCOMPARE(tariffs->options(), StringGrid::GridLines | StringGrid::RangeSelect);
    // The grid is 5 x 5 and every cell is empty until a group is chosen.
    for (const QString& text : allCells(tariffs))
        QVERIFY(text.isEmpty());
    // The tab area starts hidden, with its first tab current.
    QVERIFY(!pages->isVisible());
    QCOMPARE(pages->count(), 11);
    QCOMPARE(currentTab(pages), QStringLiteral("Параметры"));
    const QStringList captions = {"Параметры",       "Оплата труда",       "Материалы",
                                  "Топливо и ГСМ",   "Амортизация",        "Ремонт и ТО",
                                  "Инстр. и обор.",  "Охрана труда",       "Прочие прямые расходы",
                                  "Внеэкспл. расх.", "Прибыль отчисляемая"};
    for (int i = 0; i < pages->count(); ++i) {
        QCOMPARE(pages->tabText(i), captions[i]);
        // The sheets are named TabSheet1 to TabSheet11 in tab order, and tabGrids_data finds the
        // grids' parents by these names.
        QCOMPARE(pages->widget(i)->objectName(), QStringLiteral("TabSheet%1").arg(i + 1));
    }
    auto* edit = child<QLineEdit>(form, "Edit1");
    QCOMPARE(edit->text(), QStringLiteral("Тюмень, Ленина, 100"));
    // The address is shown but cannot be edited.
    QVERIFY(!edit->isEnabled());
    QVERIFY(!child<QProgressBar>(form, "ProgressBar1")->isVisible());
}

void TestTarify::trees() {
    auto* buildings = child<QTreeWidget>(form, "TreeView1");
    auto* groups = child<QTreeWidget>(form, "TreeView2");
    QCOMPARE(buildings->topLevelItemCount(), 1);
    QTreeWidgetItem* city = buildings->topLevelItem(0);
    QCOMPARE(city->text(0), QStringLiteral("Тюмень"));
    QCOMPARE(city->child(0)->text(0), QStringLiteral("Ленина (1)"));
    QCOMPARE(city->child(0)->child(0)->text(0), QStringLiteral("Ленина, 100"));
    const QStringList top = {"Управление", "Содержание (период. обсл.)", "Содержание (мелкий рем.)",
                             "Текущий ремонт", "Капитальный ремонт"};
    QCOMPARE(groups->topLevelItemCount(), top.size());
    for (int i = 0; i < top.size(); ++i) {
        QCOMPARE(groups->topLevelItem(i)->text(0), top[i]);
        // Of the top groups, only the second has a child, the sample group, and none starts
        // expanded.
        QCOMPARE(groups->topLevelItem(i)->childCount(), i == 1 ? 1 : 0);
        QVERIFY(!groups->topLevelItem(i)->isExpanded());
    }
    QCOMPARE(groups->topLevelItem(1)->child(0)->text(0), sampleGroup);
    // At opening no group is selected.
    QVERIFY(groups->selectedItems().isEmpty());
    QVERIFY(!city->isExpanded());
    for (QTreeWidget* tree : {buildings, groups}) {
        QCOMPARE(tree->indentation(), 19);
        QVERIFY(tree->toolTip().isEmpty());
        QCOMPARE(tree->editTriggers(), QAbstractItemView::NoEditTriggers);
    }
    QCOMPARE(buildings->statusTip(), QStringLiteral("Список домов"));
    QCOMPARE(groups->statusTip(), QStringLiteral("Группы работ"));

    // Selecting a node expands it.
    selectGroup(top[1]);
    QVERIFY(groups->topLevelItem(1)->isExpanded());
}

void TestTarify::buttons() {
    const QList<QPushButton*> all = form->findChildren<QPushButton*>();
    // The window has 37 buttons but only 6 distinct pictures among them.
    QCOMPARE(all.size(), 37);
    QCOMPARE(distinctPictures(all), 6);
    const QMap<QString, QStringList> byHint = {
        {"Обновить дерево объектов", {"BitBtn33"}},
        {"Пересчитать все работы во всех объектах", {"BitBtn29"}},
        {"Сводка для собрания собственников по этому объекту", {"OwnersSummary"}},
        {"Добавить",
         {"BitBtn7", "BitBtn10", "BitBtn13", "BitBtn16", "BitBtn19", "BitBtn4", "BitBtn23",
          "BitBtn27"}},
        {"Изменить",
         {"BitBtn8", "BitBtn9", "BitBtn12", "BitBtn15", "BitBtn18", "BitBtn3", "BitBtn22",
          "BitBtn26"}},
        {"Удалить",
         {"BitBtn6", "BitBtn5", "BitBtn11", "BitBtn14", "BitBtn17", "BitBtn2", "BitBtn21",
          "BitBtn25"}},
        {"Отчет",
         {"BitBtn44", "BitBtn43", "BitBtn42", "BitBtn41", "BitBtn1", "BitBtn20", "BitBtn24",
          "BitBtn28", "BitBtn31", "BitBtn30"}},
    };
    // Every listed name must be found with its hint and its 33 x 33 size and 24 x 24 icon. The
    // lists name 1 + 1 + 1 + 8 + 8 + 8 + 10 = 37 distinct buttons, matching the total, so each
    // button in the window carries one of these seven hints.
    int counted = 0;
    for (auto it = byHint.begin(); it != byHint.end(); ++it) {
        for (const QString& name : it.value()) {
            auto* button = form->findChild<QPushButton*>(name);
            QVERIFY2(button, qPrintable(name));
            QCOMPARE(button->toolTip(), it.key());
            QCOMPARE(button->size(), QSize(33, 33));
            QCOMPARE(button->iconSize(), QSize(24, 24));
            ++counted;
        }
    }
    QCOMPARE(counted, 37);
    // Tool panel buttons stand at top 0, from left 0 in steps of 33.
    auto* panel = child<QWidget>(form, "Panel9");
    QCOMPARE(panel->size(), QSize(479, 33));
    // In this order the buttons sit at x = 0, 33, 66 and 99.
    const QStringList order = {"BitBtn27", "BitBtn26", "BitBtn25", "BitBtn28"};
    for (int i = 0; i < order.size(); ++i)
        QCOMPARE(panel->findChild<QPushButton*>(order[i])->pos(), QPoint(33 * i, 0));
    // The tab contents keep their margins to the tab sheet whatever its size.
    pages->show();
    // The loop starts at the second tab, so the first tab is left out of the margin check.
    for (int i = 1; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        QWidget* sheet = pages->widget(i);
        // The tool panel is taken as the first frame whose name begins with "Panel".
        auto* toolPanel =
            sheet->findChildren<QFrame*>(QRegularExpression(QStringLiteral("^Panel"))).value(0);
        auto* tabGrid = sheet->findChild<StringGrid*>();
        QCOMPARE(toolPanel->geometry().topLeft(), QPoint(3, 3));
        QCOMPARE(toolPanel->height(), 33);
        // The grid's top is 39 = the panel's 3-pixel top margin + its 33-pixel height + a 3-pixel
        // gap.
        QCOMPARE(tabGrid->geometry().topLeft(), QPoint(3, 39));
        // right() is the last pixel inside the widget, hence the - 1, and it leaves a 3-pixel
        // margin on the right and at the bottom.
        QCOMPARE(sheet->width() - toolPanel->geometry().right() - 1, 3);
        QCOMPARE(sheet->width() - tabGrid->geometry().right() - 1, 3);
        QCOMPARE(sheet->height() - tabGrid->geometry().bottom() - 1, 3);
    }
}

void TestTarify::tabGrids_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("fixedCols");
    // If rowsAndTab is set, the grid also allows row sizing and Tab moves between cells; idHidden
    // means column 0 is hidden.
    QTest::addColumn<bool>("rowsAndTab");
    QTest::addColumn<bool>("idHidden");
    auto row = [](const char* name, const char* sheet, int cols, int rows, int fixedCols,
                  bool rowsAndTab, bool idHidden) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(sheet) << cols
                            << rows << fixedCols << rowsAndTab << idHidden;
    };
    row("StringGrid1", "TabSheet1", 2, 11, 1, true, false);
    row("StringGrid2", "TabSheet2", 11, 3, 1, true, true);
    row("StringGrid3", "TabSheet3", 8, 4, 1, false, true);
    row("StringGrid4", "TabSheet4", 8, 2, 1, false, true);
    row("StringGrid5", "TabSheet5", 7, 2, 1, false, true);
    row("StringGrid6", "TabSheet6", 4, 2, 1, false, true);
    // From the seventh tab on, grid numbers and sheet numbers differ: there is no StringGrid7, and
    // StringGrid8 lies on TabSheet7.
    row("StringGrid8", "TabSheet7", 11, 4, 1, false, true);
    row("StringGrid9", "TabSheet8", 11, 6, 1, false, true);
    row("StringGrid10", "TabSheet9", 4, 2, 1, false, true);
    // StringGrid11 has no fixed column and its first column stays visible.
    row("StringGrid11", "TabSheet10", 3, 6, 0, false, false);
    row("StringGrid12", "TabSheet11", 4, 4, 0, false, true);
}

void TestTarify::tabGrids() {
    QFETCH(QString, name);
    QFETCH(QString, sheet);
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(int, fixedCols);
    QFETCH(bool, rowsAndTab);
    QFETCH(bool, idHidden);
    auto* g = form->findChild<StringGrid*>(name);
    QVERIFY(g);
    QCOMPARE(g->parentWidget()->objectName(), sheet);
    QCOMPARE(g->colCount(), cols);
    QCOMPARE(g->rowCount(), rows);
    QCOMPARE(g->fixedRows(), 1);
    QCOMPARE(g->fixedCols(), fixedCols);
    StringGrid::Options options =
        StringGrid::GridLines | StringGrid::RangeSelect | StringGrid::ColSizing;
    if (rowsAndTab)
        options |= StringGrid::RowSizing | StringGrid::TabMovesCell;
    QCOMPARE(g->options(), options);
    // A hidden first column reports a width of -1.
    QCOMPARE(g->colWidth(0) == -1, idHidden);
    QCOMPARE(g->isColumnHidden(0), idHidden);
    // Every column from 1 on is sized to its widest text, but never narrower than 10, plus 5
    // pixels: an all-empty column gets 10 + 5 = 15.
    for (int c = 1; c < cols; ++c)
        QCOMPARE(g->colWidth(c), qMax(10,
                                      [&] {
                                          int widest = 0;
                                          for (int r = 0; r < rows; ++r)
                                              widest = qMax(widest, g->textWidth(g->cell(c, r)));
                                          return widest;
                                      }()) +
                                     5);
    for (int r = 0; r < rows; ++r)
        QCOMPARE(g->rowHeight(r), 16);
    // Every breakdown ends in its total row.
    if (name != QLatin1String("StringGrid1"))
        QCOMPARE(g->cell(name == QLatin1String("StringGrid11") ? 0 : 1, rows - 1),
                 QStringLiteral("ИТОГО"));
}

void TestTarify::groupSwitchingLeavesNothingOfRow3() {
    // A group without works gives 18 columns and 3 rows: the headings, the group row, and a total
    // row of zeros.
    selectGroup(QStringLiteral("Содержание (период. обсл.)"));
    QCOMPARE(tariffs->colCount(), 18);
    QCOMPARE(tariffs->rowCount(), 3);
    QCOMPARE(tariffs->cell(1, 2), QStringLiteral("Итого по группе"));
    for (int c = 2; c < 18; ++c)
        QCOMPARE(tariffs->cell(c, 2), QStringLiteral("0.00"));

    selectGroup(sampleGroup);
    // The sample group adds its one work as a fourth row.
    QCOMPARE(tariffs->rowCount(), 4);
    const QStringList headings = {"ID",
                                  "Наименование",
                                  "Тариф, руб/м2/мес",
                                  "Всего, руб",
                                  "Прибыль отч.",
                                  "Прибыль ост.",
                                  "Внеэкспл. расх.",
                                  "Оплата труда",
                                  "Отч. на соц. нужды",
                                  "Материалы",
                                  "Топливо и ГСМ",
                                  "Амортизация",
                                  "Ремонт и ТО",
                                  "Инстр. и оборуд.",
                                  "Охрана труда",
                                  "Прочие прямые расх.",
                                  "Общеэкспл. расх.",
                                  "Сумма прямых расходов"};
    const QStringList group = {"",          "Управление и эксплуатация недвижимости",
                               "7.30",      "940287.21",
                               "14303.81",  "37641.60",
                               "135509.77", "568120.85",
                               "171572.50", "230.00",
                               "0.00",      "0.00",
                               "0.00",      "5763.54",
                               "7145.15",   "0.00",
                               "0.00",      "752832.04"};
    for (int c = 0; c < 18; ++c) {
        QCOMPARE(tariffs->cell(c, 0), headings[c]);
        QCOMPARE(tariffs->cell(c, 1), group[c]);
    }
    QCOMPARE(tariffs->cell(1, 2), QStringLiteral("Итого по группе"));
    // The hidden ID column holds the work's id, 1.00.
    QCOMPARE(tariffs->cell(0, 3), QStringLiteral("1.00"));
    QCOMPARE(tariffs->cell(1, 3), sampleWork);
    QVERIFY(tariffs->isColumnHidden(0));
    // With only one work in the group, the group row, the total row and the work row show the same
    // figures in every figure column.
    for (int c = 2; c < 18; ++c) {
        QCOMPARE(tariffs->cell(c, 2), tariffs->cell(c, 1));
        QCOMPARE(tariffs->cell(c, 3), tariffs->cell(c, 1));
    }
    // Only the work row has an ID; the group and total rows leave it empty.
    QCOMPARE(tariffs->cell(0, 1), QString());
    QCOMPARE(tariffs->cell(0, 2), QString());

    selectGroup(QStringLiteral("Управление"));
    QCOMPARE(tariffs->rowCount(), 3);
    // The grid's row count includes the fixed heading row, while the model's does not: 3 rows here
    // against 2 in the model.
    QCOMPARE(tariffs->model()->rowCount(), 2);
    const QStringList texts = allCells(tariffs);
    // Going back to a group without works leaves nothing of the old row 3, neither the work's name
    // nor its ID.
    QVERIFY(!texts.contains(sampleWork));
    QVERIFY(!texts.contains(QStringLiteral("1.00")));
    QCOMPARE(tariffs->cell(2, 2), QStringLiteral("0.00"));
    for (int r = 0; r < 3; ++r)
        QCOMPARE(tariffs->rowHeight(r), 16);
}

void TestTarify::groupSelectionHidesTabArea() {
    selectGroup(sampleGroup);
    // Column 9 of the work row brings the Материалы tab forward.
    clickCell(tariffs, 9, 3);
    QVERIFY(pages->isVisible());
    selectGroup(QStringLiteral("Текущий ремонт"));
    QVERIFY(!pages->isVisible());
    // Selecting the group again keeps the tab area hidden; only a click on a cell shows it.
    selectGroup(sampleGroup);
    QVERIFY(!pages->isVisible());
    // The hidden tab area keeps its tab.
    clickCell(tariffs, 5, 3);
    QCOMPARE(currentTab(pages), QStringLiteral("Материалы"));
}

void TestTarify::tabRulePerColumn_data() {
    QTest::addColumn<int>("col");
    // The list is indexed by grid column. Column 0, the hidden ID, is skipped by the loop, and an
    // empty text means the column leaves the tab as it was.
    QTest::addColumn<QString>("tab"); // empty: the tab stays as it was
    const QStringList tabs = {"",
                              "",
                              "",
                              "",
                              "Прибыль отчисляемая",
                              "",
                              "Внеэкспл. расх.",
                              "Оплата труда",
                              "Оплата труда",
                              "Материалы",
                              "Топливо и ГСМ",
                              "Амортизация",
                              "Ремонт и ТО",
                              "Инстр. и обор.",
                              "Охрана труда",
                              "Прочие прямые расходы",
                              "",
                              ""};
    for (int col = 1; col < tabs.size(); ++col)
        QTest::addRow("column %d", col) << col << tabs[col];
}

void TestTarify::tabRulePerColumn() {
    QFETCH(int, col);
    QFETCH(QString, tab);
    selectGroup(sampleGroup);
    clickCell(tariffs, col, 3);
    QVERIFY(pages->isVisible());
    // On a fresh window, a column without a tab leaves the opening tab, Параметры, current.
    QCOMPARE(currentTab(pages), tab.isEmpty() ? QStringLiteral("Параметры") : tab);

    // A column without a tab leaves the last tab brought forward.
    clickCell(tariffs, 14, 3);
    clickCell(tariffs, col, 2);
    QVERIFY(!pages->isVisible());
    clickCell(tariffs, col, 3);
    QCOMPARE(currentTab(pages), tab.isEmpty() ? QStringLiteral("Охрана труда") : tab);
}

void TestTarify::rowsOneAndTwoHideTabArea() {
    selectGroup(sampleGroup);
    // Columns with and without a tab alike: a click on row 1 or row 2 always hides the area.
    for (int col : {1, 4, 8, 17}) {
        clickCell(tariffs, col, 3);
        QVERIFY(pages->isVisible());
        clickCell(tariffs, col, 1);
        QVERIFY(!pages->isVisible());
        clickCell(tariffs, col, 3);
        clickCell(tariffs, col, 2);
        QVERIFY(!pages->isVisible());
    }
}

// Before any group is chosen, the 5 x 5 empty grid already follows the rule: rows 3 and 4 show the
// area, with column 4 bringing forward Прибыль отчисляемая, while rows 1 and 2 hide it.
void TestTarify::ruleBeforeAnyGroup() {
    clickCell(tariffs, 2, 3);
    QVERIFY(pages->isVisible());
    QCOMPARE(currentTab(pages), QStringLiteral("Параметры"));
    clickCell(tariffs, 1, 1);
    QVERIFY(!pages->isVisible());
    clickCell(tariffs, 4, 4);
    QVERIFY(pages->isVisible());
    QCOMPARE(currentTab(pages), QStringLiteral("Прибыль отчисляемая"));
    clickCell(tariffs, 3, 2);
    QVERIFY(!pages->isVisible());
}

void TestTarify::arrowKeysFollowTheRule() {
    selectGroup(sampleGroup);
    clickCell(tariffs, 9, 3);
    QCOMPARE(currentTab(pages), QStringLiteral("Материалы"));
    // The keys move the current cell as a click would. Right goes from column 9 to 10 (Топливо и
    // ГСМ). Up goes to row 2 and hides the area. Left stays on row 2, so the area stays hidden.
    // Down comes back to row 3 at column 9 (Материалы). Left then gives column 8 (Оплата труда).
    QTest::keyClick(tariffs, Qt::Key_Right);
    QCOMPARE(currentTab(pages), QStringLiteral("Топливо и ГСМ"));
    QTest::keyClick(tariffs, Qt::Key_Up);
    QVERIFY(!pages->isVisible());
    QTest::keyClick(tariffs, Qt::Key_Left);
    QVERIFY(!pages->isVisible());
    QTest::keyClick(tariffs, Qt::Key_Down);
    QVERIFY(pages->isVisible());
    QCOMPARE(currentTab(pages), QStringLiteral("Материалы"));
    QTest::keyClick(tariffs, Qt::Key_Left);
    QCOMPARE(currentTab(pages), QStringLiteral("Оплата труда"));
}

void TestTarify::otherGroupNeverShowsTabArea() {
    // Капитальный ремонт has no works, so its grid has only rows 1 and 2 below the headings, and
    // no cell or Down key press reaches a work row.
    selectGroup(QStringLiteral("Капитальный ремонт"));
    for (int row : {1, 2})
        for (int col = 1; col < 18; ++col) {
            clickCell(tariffs, col, row);
            QVERIFY(!pages->isVisible());
        }
    QTest::keyClick(tariffs, Qt::Key_Down);
    QVERIFY(!pages->isVisible());
}

void TestTarify::buildingsTreeAndButtonsChangeNothing() {
    selectGroup(sampleGroup);
    const QStringList before = allCells(tariffs);
    auto* buildings = child<QTreeWidget>(form, "TreeView1");
    QTest::mouseClick(buildings->viewport(), Qt::LeftButton, {},
                      buildings->visualItemRect(buildings->topLevelItem(0)).center());
    QVERIFY(buildings->topLevelItem(0)->isExpanded());
    // The recording desktop collects every file that a click proposes to save and every list
    // question, instead of showing dialogs.
    RecordingDesktop desktop;
    for (QPushButton* button : form->findChildren<QPushButton*>())
        button->click();
    QCOMPARE(allCells(tariffs), before);
    QVERIFY(!pages->isVisible());
    // Each tab's report button offers to save its breakdown of the building
    // shown, the toolbar's the owners' summary of it; nothing asks which
    // building.
    QCOMPARE(desktop.proposedFiles.size(), 11);
    QCOMPARE(
        desktop.proposedFiles.filter(QStringLiteral("Сводка для собрания собственников ")).size(),
        1);
    for (const QString& name : desktop.proposedFiles)
        QVERIFY2(name.contains(QStringLiteral(" Тюмень, Ленина, 100 ")), qPrintable(name));
    QVERIFY(desktop.listQuestions.isEmpty());
}

void TestTarify::reopening() {
    selectGroup(sampleGroup);
    clickCell(tariffs, 13, 3);
    // Opening again under the same caption returns the window that is already open and adds no
    // second subwindow.
    QCOMPARE(openForm<TfrmTarify>(*main, &TMainForm::CreateTARIFY, caption), form);
    QCOMPARE(main->mdiArea()->subWindowList().size(), 1);
    // The reopened window keeps its state: the sample group's 4 rows, and the tab area showing
    // Инстр. и обор. from the column 13 click.
    QCOMPARE(tariffs->rowCount(), 4);
    QVERIFY(pages->isVisible());
    QCOMPARE(currentTab(pages), QStringLiteral("Инстр. и обор."));

    // The QPointer turns null once the window is destroyed after closing, which QTRY_VERIFY waits
    // for.
    QPointer<TfrmTarify> closed = form;
    main->mdiArea()->activeSubWindow()->close();
    QTRY_VERIFY(closed.isNull());
    form = openForm<TfrmTarify>(*main, &TMainForm::CreateTARIFY, caption);
    QVERIFY(form && form != closed);
    // A window opened after the close starts over: the 5-row empty grid and a hidden tab area.
    QCOMPARE(grid(form, "StringGrid13")->rowCount(), 5);
    QVERIFY(!child<QTabWidget>(form, "PageControl1")->isVisible());
}

QTEST_MAIN(TestTarify)
#include "test_tarify.moc"
