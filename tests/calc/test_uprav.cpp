/*
 * A Qt Test case that opens the overhead calculation window inside a freshly shown main form
 * before each test function. It then checks the window's layout, tab captions, grid contents and
 * options, and its buttons. init finds the form's two tab widgets and stores them in the fields,
 * and every test reads those fields. Several tests click grid cells and check which tab or sub-tab
 * becomes current. The data-driven tests take one `_data` row per case.
 */
#include "CalcTest.h"
#include "windows/calc/uprav.h"

#include <QPushButton>

namespace {

// The work window's caption is passed to openForm along with the TMainForm::CreateUprav slot that
// creates the form.
const QString caption = workWindow(WorkWindowId::Overhead).caption();

// The twelve captions of PageControl2, in tab order. openingState compares against the whole list,
// and expenseRowRule indexes it by the sub-tab it expects.
const QStringList subTabCaptions = {
    "Почт. и телеф. расх.",  "Содержание ВТ",  "Канц. товары",
    "Команд. и перемещ.",    "Трансп. расх.",  "Затраты на оплату конс.",
    "Представит. расх.",     "Содерж. зданий", "Подг. и переподг. кадров",
    "Оплата проц. по кред.", "Расх. на рекл.", "Прочие"};

} // namespace

class TestUprav : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void placesAndAnchors_data();
    void placesAndAnchors();
    void openingState();
    void buttons();
    void summaryGrid();
    void tabRulePerColumn_data();
    void tabRulePerColumn();
    void expenseGrid();
    void expenseRowRule_data();
    void expenseRowRule();
    void idColumns_data();
    void idColumns();
    void taxTabs();

private:
    // These four pointers are set again in init for every test function; cleanup deletes only
    // main.
    TMainForm* main = nullptr;
    TfrmUprav* form = nullptr;
    QTabWidget* pages = nullptr;
    QTabWidget* subPages = nullptr;
};

// Qt Test calls init before each test function and each data row, so every case starts from a
// newly opened form with tab 0 and sub-tab 0 current. A failed QVERIFY here returns before the
// remaining pointers are set.
void TestUprav::init() {
    main = new TMainForm;
    main->resize(1000, 800);
    main->show();
    form = openForm<TfrmUprav>(*main, &TMainForm::CreateUprav, caption);
    QVERIFY(form);
    // Waits until the form is exposed, so the geometry and isVisible checks see the form as laid
    // out.
    QVERIFY(QTest::qWaitForWindowExposed(form));
    pages = child<QTabWidget>(form, "PageControl1");
    subPages = child<QTabWidget>(form, "PageControl2");
    QVERIFY(pages && subPages);
}

void TestUprav::cleanup() {
    delete main;
}

void TestUprav::placesAndAnchors_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("designed");
    QTest::addColumn<QRect>("grown"); // after the window grows by 40 x 30
    // The rows show the anchoring. BitBtn27 keeps 33 x 33 at the origin. StringGrid23 widens by 40
    // (543 to 583) but keeps its height of 72. PageControl1 grows by 40 x 30 (543 x 492 to 583 x
    // 522).
    QTest::newRow("BitBtn27") << "BitBtn27" << QRect(0, 0, 33, 33) << QRect(0, 0, 33, 33);
    QTest::newRow("StringGrid23") << "StringGrid23" << QRect(0, 32, 543, 72)
                                  << QRect(0, 32, 583, 72);
    QTest::newRow("PageControl1") << "PageControl1" << QRect(0, 104, 543, 492)
                                  << QRect(0, 104, 583, 522);
}

void TestUprav::placesAndAnchors() {
    QFETCH(QString, name);
    QFETCH(QRect, designed);
    QFETCH(QRect, grown);
    auto* widget = form->findChild<QWidget*>(name);
    QVERIFY(widget);
    // The form opens at 544 x 595 and is then resized to 584 x 625, which is 40 wider and 30
    // taller and gives the grown rectangles.
    QCOMPARE(form->size(), QSize(544, 595));
    QCOMPARE(widget->geometry(), designed);
    form->resize(584, 625);
    QCOMPARE(widget->geometry(), grown);
}

void TestUprav::openingState() {
    QVERIFY(pages->isVisible());
    const QStringList captions = {
        "Оплата труда",          "Топливо и ГСМ",   "Амортизация",
        "Ремонт и ТО",           "Инстр. и обор.",  "Охрана труда",
        "Прочие прямые расходы", "Внеэкспл. расх.", "Прибыль отчисляемая"};
    QCOMPARE(pages->count(), captions.size());
    for (int i = 0; i < captions.size(); ++i)
        QCOMPARE(pages->tabText(i), captions[i]);
    QCOMPARE(pages->currentIndex(), 0);
    QCOMPARE(subPages->parentWidget()->objectName(), QStringLiteral("TabSheet9"));
    QCOMPARE(subPages->count(), subTabCaptions.size());
    for (int i = 0; i < subTabCaptions.size(); ++i)
        QCOMPARE(subPages->tabText(i), subTabCaptions[i]);
    QCOMPARE(subPages->currentIndex(), 0);
    // 22 grids in all: the summary grid plus the grids on the tabs and sub-tabs.
    QCOMPARE(form->findChildren<StringGrid*>().size(), 22);
}

void TestUprav::buttons() {
    const QList<QPushButton*> all = form->findChildren<QPushButton*>();
    // 97 buttons split by tooltip as 18 × 3 (add, edit, delete) + 22 + 21 (report pair) = 97, and
    // each button must be 33 x 33.
    QCOMPARE(all.size(), 97);
    QCOMPARE(distinctPictures(all), 4);
    QMap<QString, int> hints;
    for (QPushButton* button : all) {
        ++hints[button->toolTip()];
        QCOMPARE(button->size(), QSize(33, 33));
    }
    QCOMPARE(hints.value("Добавить"), 18);
    QCOMPARE(hints.value("Изменить"), 18);
    QCOMPARE(hints.value("Удалить"), 18);
    QCOMPARE(hints.value("Создать отчет"), 22);
    QCOMPARE(hints.value("Создать отчет в разрезе объектов"), 21);
    // Two-button panels keep the report pair.
    auto* panel = child<QWidget>(form, "Panel21");
    QCOMPARE(child<QPushButton>(panel, "BitBtn26")->toolTip(), QStringLiteral("Создать отчет"));
    // BitBtn97 sits at x 33, directly after the first 33-pixel button of its panel.
    QCOMPARE(child<QPushButton>(panel, "BitBtn97")->pos(), QPoint(33, 0));
    QCOMPARE(child<QPushButton>(panel, "BitBtn97")->toolTip(),
             QStringLiteral("Создать отчет в разрезе объектов"));
    // x 132 is four button widths, 4 × 33.
    QCOMPARE(child<QPushButton>(form, "BitBtn29")->pos(), QPoint(132, 0));
    // Every one of the 97 buttons is clicked while desktop records the file names offered. No
    // click may switch away from tab 0.
    RecordingDesktop desktop;
    for (QPushButton* button : all)
        button->click();
    QCOMPARE(pages->currentIndex(), 0);
    // Every report button offers to save a breakdown of the management line,
    // the second of each pair its part of each building.
    QCOMPARE(desktop.proposedFiles.size(), 43);
    QCOMPARE(
        desktop.proposedFiles.filter(QRegularExpression(QStringLiteral(" Управление \\d"))).size(),
        22);
    QCOMPARE(desktop.proposedFiles.filter(QStringLiteral(" Управление в разрезе объектов ")).size(),
             21);
}

void TestUprav::summaryGrid() {
    StringGrid* summary = grid(form, "StringGrid23");
    QCOMPARE(summary->colCount(), 15);
    QCOMPARE(summary->rowCount(), 2);
    QCOMPARE(summary->fixedCols(), 0);
    // Exactly these two flags. Unlike the grids in idColumns, this one has no ColSizing.
    QCOMPARE(summary->options(), StringGrid::GridLines | StringGrid::RangeSelect);
    QCOMPARE(summary->cell(1, 0), QStringLiteral("Наим. работы/услуги"));
    QCOMPARE(summary->cell(1, 1), QStringLiteral("Управление"));
    QCOMPARE(summary->cell(9, 0), QStringLiteral("Топливо и ГСМ"));
    QCOMPARE(summary->cell(14, 0), QStringLiteral("Прочие прямые расх."));
    // allCells gathers every cell's text, so none of the listed captions may appear anywhere in
    // the grid.
    const QStringList headings = allCells(summary);
    for (const char* absent : {"Материалы", "Общеэкспл. расх.", "Сумма прямых расходов"})
        QVERIFY(!headings.contains(QString::fromUtf8(absent)));
    // In row 1, every column except 1, which holds "Управление", shows 0.00.
    for (int c = 0; c < 15; ++c)
        if (c != 1)
            QCOMPARE(summary->cell(c, 1), QStringLiteral("0.00"));
}

void TestUprav::tabRulePerColumn_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("tab"); // empty: the tab stays as it was
    // One entry per summary column, 0 to 14. Columns 7 and 8 both lead to "Оплата труда", and an
    // empty entry means the click changes nothing.
    const QStringList tabs = {"",
                              "",
                              "",
                              "",
                              "Прибыль отчисляемая",
                              "",
                              "Внеэкспл. расх.",
                              "Оплата труда",
                              "Оплата труда",
                              "Топливо и ГСМ",
                              "Амортизация",
                              "Ремонт и ТО",
                              "Инстр. и обор.",
                              "Охрана труда",
                              "Прочие прямые расходы"};
    for (int col = 0; col < tabs.size(); ++col)
        QTest::addRow("column %d", col) << col << tabs[col];
}

void TestUprav::tabRulePerColumn() {
    QFETCH(int, col);
    QFETCH(QString, tab);
    StringGrid* summary = grid(form, "StringGrid23");
    // Tab 5 is "Охрана труда", the tab expected when the column's entry is empty.
    pages->setCurrentIndex(5);
    // Column 0 is hidden: only the keyboard reaches it.
    if (col == 0)
        summary->selectCellAt(0, 1);
    else
        clickCell(summary, col, 1);
    QVERIFY(pages->isVisible());
    QCOMPARE(currentTab(pages), tab.isEmpty() ? QStringLiteral("Охрана труда") : tab);
}

void TestUprav::expenseGrid() {
    StringGrid* expenses = grid(form, "StringGrid10");
    QCOMPARE(expenses->colCount(), 4);
    QCOMPARE(expenses->rowCount(), 14);
    QCOMPARE(expenses->cell(2, 0), QStringLiteral("Сумма (руб./год)"));
    QCOMPARE(expenses->cell(3, 0), QString());
    // The fourth column is blank in all 14 rows, including the header.
    for (int r = 0; r < 14; ++r)
        QCOMPARE(expenses->cell(3, r), QString());
    for (int r = 1; r <= 12; ++r) {
        // The hidden column 0 numbers the twelve expense rows 0 to 11, so row r holds r - 1.
        QCOMPARE(expenses->cell(0, r), QString::number(r - 1));
        QCOMPARE(expenses->cell(2, r), QStringLiteral("0"));
    }
    // Row 13 is the total row: no number, the caption "ИТОГО" and a two-decimal sum.
    QCOMPARE(expenses->cell(0, 13), QString());
    QCOMPARE(expenses->cell(1, 13), QStringLiteral("ИТОГО"));
    QCOMPARE(expenses->cell(2, 13), QStringLiteral("0.00"));
    QCOMPARE(expenses->cell(1, 3), QStringLiteral("Канцелярские товары"));
    QVERIFY(expenses->isColumnHidden(0));
    // The visible fourth column is fitted to nothing: 15 pixels.
    QCOMPARE(expenses->colWidth(3), 15);
}

void TestUprav::expenseRowRule_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("subTab");   // -1: unchanged
    QTest::addColumn<int>("gridCols"); // of the sub-tab's grid
    for (int r = 1; r <= 12; ++r)
        QTest::addRow("row %d", r) << r << (r % 2 ? 1 : 2) << r - 1 << (r == 3 ? 11 : 4);
    QTest::addRow("total row") << 13 << 1 << -1 << 4;
}

void TestUprav::expenseRowRule() {
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, subTab);
    QFETCH(int, gridCols);
    pages->setCurrentIndex(6);
    // Sub-tab 7 is preset so that the total row, which changes nothing, has a known expected
    // index.
    subPages->setCurrentIndex(7);
    clickCell(grid(form, "StringGrid10"), col, row);
    const int expected = subTab < 0 ? 7 : subTab;
    QCOMPARE(subPages->currentIndex(), expected);
    QCOMPARE(currentTab(subPages), subTabCaptions[expected]);
    StringGrid* shown = subPages->currentWidget()->findChild<StringGrid*>();
    if (subTab >= 0)
        QCOMPARE(shown->colCount(), gridCols);
    QCOMPARE(shown->rowCount(), 2);
    QCOMPARE(shown->cell(1, 1), QStringLiteral("ИТОГО"));
    // The 11-column grid keeps its total in column 9, and the 4-column grids keep theirs in column
    // 2.
    QCOMPARE(shown->cell(shown->colCount() == 11 ? 9 : 2, 1), QStringLiteral("0.00"));
    if (shown->colCount() == 4)
        QCOMPARE(shown->cell(3, 0), QStringLiteral("Примечание"));
    // Clicking an expense row never moves the outer tab away from 6.
    QCOMPARE(pages->currentIndex(), 6);
}

void TestUprav::idColumns_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("fixedCols");
    QTest::addColumn<bool>("rowsAndTab");
    // Each tuple is (name, column count, fixed columns, rowsAndTab). Only StringGrid2 and
    // StringGrid3 add RowSizing and TabMovesCell. StringGrid11 alone has no fixed column.
    const QList<std::tuple<const char*, int, int, bool>> grids = {
        {"StringGrid2", 11, 1, true},  {"StringGrid4", 8, 1, false},
        {"StringGrid5", 7, 1, false},  {"StringGrid6", 4, 1, false},
        {"StringGrid8", 11, 1, false}, {"StringGrid9", 11, 1, false},
        {"StringGrid10", 4, 1, false}, {"StringGrid11", 3, 0, false},
        {"StringGrid12", 4, 1, false}, {"StringGrid14", 11, 1, false},
        {"StringGrid3", 4, 1, true},   {"StringGrid13", 4, 1, false},
        {"StringGrid1", 4, 1, false},  {"StringGrid22", 4, 1, false},
    };
    for (const auto& [name, cols, fixedCols, rowsAndTab] : grids)
        QTest::newRow(name) << QString::fromLatin1(name) << cols << fixedCols << rowsAndTab;
}

void TestUprav::idColumns() {
    QFETCH(QString, name);
    QFETCH(int, cols);
    QFETCH(int, fixedCols);
    QFETCH(bool, rowsAndTab);
    auto* g = form->findChild<StringGrid*>(name);
    QVERIFY(g);
    QCOMPARE(g->colCount(), cols);
    QCOMPARE(g->fixedCols(), fixedCols);
    StringGrid::Options options =
        StringGrid::GridLines | StringGrid::RangeSelect | StringGrid::ColSizing;
    if (rowsAndTab)
        options |= StringGrid::RowSizing | StringGrid::TabMovesCell;
    QCOMPARE(g->options(), options);
    // StringGrid11 is the only listed grid without an "ID" heading and a hidden first column.
    // Every other grid must have both.
    const bool hasId = name != QLatin1String("StringGrid11");
    QCOMPARE(g->cell(0, 0) == QLatin1String("ID"), hasId);
    QCOMPARE(g->isColumnHidden(0), hasId);
    for (int r = 0; r < g->rowCount(); ++r)
        QCOMPARE(g->rowHeight(r), 16);
}

void TestUprav::taxTabs() {
    StringGrid* profit = grid(form, "StringGrid12");
    QCOMPARE(profit->cell(1, 0), QStringLiteral("Наименование налогов, сборов и отчисл."));
    QCOMPARE(profit->rowCount(), 4);
    const QStringList names = {"НДС", "Налог на прибыль", "ИТОГО"};
    // The total row shows " - " in place of a rate.
    const QStringList rates = {"18", "20", " - "};
    for (int r = 1; r <= 3; ++r) {
        QCOMPARE(profit->cell(0, r), QString());
        QCOMPARE(profit->cell(1, r), names[r - 1]);
        QCOMPARE(profit->cell(2, r), rates[r - 1]);
        QCOMPARE(profit->cell(3, r), QStringLiteral("0.00"));
    }
    StringGrid* nonOperating = grid(form, "StringGrid11");
    QCOMPARE(nonOperating->rowCount(), 6);
    QCOMPARE(nonOperating->cell(0, 0), QStringLiteral("Наименование налогов, сборов и отчислений"));
    QCOMPARE(nonOperating->cell(0, 5), QStringLiteral("ИТОГО"));
    // Its first column is wider than 15 pixels, the width that StringGrid10's empty fourth column
    // is given.
    QVERIFY(nonOperating->colWidth(0) > 15);
    const QStringList nonOperatingRates = {"18", " - ", "2", " - ", " - "};
    for (int r = 1; r <= 5; ++r) {
        QCOMPARE(nonOperating->cell(1, r), nonOperatingRates[r - 1]);
        QCOMPARE(nonOperating->cell(2, r), QStringLiteral("0.00"));
    }
    StringGrid* wages = grid(form, "StringGrid2");
    QCOMPARE(wages->rowCount(), 2);
    // In the wage total row, column 2 uses three decimals, columns 0, 4 and 5 stay empty, and the
    // rest show 0.00.
    const QStringList wageTotals = {"",     "ИТОГО", "0.000", "0.00", "",    "",
                                    "0.00", "0.00",  "0.00",  "0.00", "0.00"};
    for (int c = 0; c < 11; ++c)
        QCOMPARE(wages->cell(c, 1), wageTotals[c]);
}

QTEST_MAIN(TestUprav)
#include "test_uprav.moc"
