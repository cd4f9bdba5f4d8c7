// The calculation windows over a document other than the built-in sample:
// the trees, the tariff grid and the breakdown tabs follow what is chosen,
// and every figure is checked to the cent against a case worked out by hand.

#include "CalcTest.h"
#include "Organisations.h"
#include "tests/support/MemoryDocument.h"
#include "windows/calc/pribyl.h"
#include "windows/calc/tarify.h"
#include "windows/calc/uprav.h"

#include <QLineEdit>
#include <memory>

namespace {

// Both of the second building's groups bear this name, one under each kind. Tests pick them by
// position under the kind nodes with setCurrentItem, because clickNode needs exactly one match.
const QString roofGroup = QStringLiteral("Кровля");

// The second building's works, worked out by hand (taxes of the sample:
// VAT 18 %, profit tax 20 %, property tax 2 %, contributions 30.2 %; planned
// profitability 5 %; transport tax 25 a horsepower; area 1 200 m²).
//
// Work 2, "Очистка кровли от снега":
//   repetitions 100 × 1 = 100; hours 100 m² × 100 × 0.5 = 5 000;
//   labour 5 000 × 1.2 = 6 000; headcount 6 000 / 2 000 = 3;
//   wage (20 000 + 1 000) × 1.10 = 23 100; a month × 3 = 69 300; a year 831 600;
//   contributions 831 600 × 30.2 % = 251 143.20 (20 928.60 a month);
//   sand 0.5 × 100 = 50 kg × 40 = 2 000; fuel 100 × 50 = 5 000;
//   depreciation 100 / 4 = 25 % of 12 000 = 3 000; repair 1 000;
//   shovels 2 / 2 = 1 a year × 500 × 3 = 1 500; mittens 1 × 100 × 3 = 300;
//   other 500;
//   direct 831 600 + 251 143.20 + 2 000 + 5 000 + 3 000 + 1 000 + 1 500 + 300
//          + 500 = 1 096 043.20;
//   VAT 18 % = 197 287.776; transport 100 × 25 = 2 500; property 2 % of
//   12 000 = 240; insurance 3 000; non-operating 203 027.776;
//   retained profit 5 % = 54 802.16; out of it VAT 9 864.3888, profit tax
//   10 960.432, deducted 20 824.8208;
//   total 1 096 043.20 + 203 027.776 + 54 802.16 + 20 824.8208 = 1 374 697.9568;
//   tariff 1 374 697.9568 / 1 200 / 12 = 95.465...
// Work 3, "Ремонт кровли": direct 10 000; VAT 1 800; profit 500; deducted
//   90 + 100 = 190; total 12 490; tariff 12 490 / 1 200 / 12 = 0.867...
// The building: total 1 387 187.9568, tariff 96.332...
const QStringList roofWork = {"95.47",     "1374697.96", "20824.82",  "54802.16",
                              "203027.78", "831600.00",  "251143.20", "2000.00",
                              "5000.00",   "3000.00",    "1000.00",   "1500.00",
                              "300.00",    "500.00",     "0.00",      "1096043.20"};
// The sixteen figures come in the order of the tariff grid's columns 2 to 17. Here only repair
// (position 10), the VAT share of the non-operating taxes (1 800), profit (500 and 190) and direct
// costs are non-zero.
const QStringList roofRepair = {"0.87", "12490.00", "190.00", "500.00",  "1800.00",  "0.00",
                                "0.00", "0.00",     "0.00",   "0.00",    "10000.00", "0.00",
                                "0.00", "0.00",     "0.00",   "10000.00"};
// The column-by-column sum of roofWork and roofRepair: deducted 20 824.82 + 190 = 21 014.82,
// retained 54 802.16 + 500 = 55 302.16, and repair 1 000 + 10 000 = 11 000. The tariff 96.33 comes
// from the unrounded 1 387 187.9568 / 1 200 / 12.
const QStringList secondBuilding = {"96.33",     "1387187.96", "21014.82",  "55302.16",
                                    "204827.78", "831600.00",  "251143.20", "2000.00",
                                    "5000.00",   "3000.00",    "11000.00",  "1500.00",
                                    "300.00",    "500.00",     "0.00",      "1106043.20"};
// A group row with no works under the chosen building.
const QStringList zeros = QStringList(16, QStringLiteral("0.00"));

// Puts the name first so the list matches rowTexts from column 1: the name, then the sixteen
// figures.
QStringList withName(const QString& name, const QStringList& figures) {
    return QStringList{name} + figures;
}

} // namespace

// Each test builds its own document and window. The windows are built over *document, so cleanup
// destroys the window before the document.
class TestCalcDocuments : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void buildingsTreeFromDocument();
    void choosingBuildingShowsItsTotalAndGroups();
    void groupsOfOneNameInTwoKinds();
    void workRowFillsTheTabs_data();
    void workRowFillsTheTabs();
    void sampleWithTwiceTheVolume();
    void managementLine();
    void profitOverAllWorks();
    void refillOnChangeKeepsTheChoice();
    void emptyOrganisation();

private:
    TfrmTarify* openTariffs(const model::Organisation& org);

    std::unique_ptr<MemoryDocument> document;
    std::unique_ptr<QWidget> window;
};

// Window first: it was made over the document and must not outlive it.
void TestCalcDocuments::cleanup() {
    window.reset();
    document.reset();
}

// Replaces any earlier document and window. The form is shown and waited for, because clickCell
// and clickNode click at visual rects in the viewport. A nullptr result makes the caller's QVERIFY
// fail.
TfrmTarify* TestCalcDocuments::openTariffs(const model::Organisation& org) {
    document = std::make_unique<MemoryDocument>(org);
    auto* form = new TfrmTarify(*document);
    window.reset(form);
    form->show();
    if (!QTest::qWaitForWindowExposed(form))
        return nullptr;
    return form;
}

// Cities keep the order in which buildings first appear, not alphabetical order (Тобольск would
// sort before Тюмень). A building added later joins its street's node: Ленина, 102 is pushed last,
// yet it sits beside the sample's Ленина, 100, and the street's node counts two.
void TestCalcDocuments::buildingsTreeFromDocument() {
    model::Organisation org = withSecondBuilding();
    // A third building in another city, and one more on Ленина.
    model::Building tobolsk;
    tobolsk.id = 7;
    tobolsk.city = QStringLiteral("Тобольск");
    tobolsk.street = QStringLiteral("Мира");
    tobolsk.number = QStringLiteral("1а");
    model::Building lenina = tobolsk;
    lenina.id = 8;
    lenina.city = QStringLiteral("Тюмень");
    lenina.street = QStringLiteral("Ленина");
    lenina.number = QStringLiteral("102");
    org.buildings.push_back(tobolsk);
    org.buildings.push_back(lenina);
    TfrmTarify* form = openTariffs(org);
    QVERIFY(form);
    auto* tree = child<QTreeWidget>(form, "TreeView1");
    QCOMPARE(tree->topLevelItemCount(), 2);
    QTreeWidgetItem* tyumen = tree->topLevelItem(0);
    QCOMPARE(tyumen->text(0), QStringLiteral("Тюмень"));
    QCOMPARE(tyumen->childCount(), 2);
    QCOMPARE(tyumen->child(0)->text(0), QStringLiteral("Ленина (2)"));
    QCOMPARE(tyumen->child(0)->child(0)->text(0), QStringLiteral("Ленина, 100"));
    QCOMPARE(tyumen->child(0)->child(1)->text(0), QStringLiteral("Ленина, 102"));
    QCOMPARE(tyumen->child(1)->text(0), QStringLiteral("Республики (1)"));
    QCOMPARE(tyumen->child(1)->child(0)->text(0), QStringLiteral("Республики, 5"));
    QCOMPARE(tree->topLevelItem(1)->text(0), QStringLiteral("Тобольск"));
    QCOMPARE(tree->topLevelItem(1)->child(0)->child(0)->text(0), QStringLiteral("Мира, 1а"));
    // The first building is shown in Edit1 without any tree node being selected.
    QVERIFY(tree->selectedItems().isEmpty());
    QCOMPARE(child<QLineEdit>(form, "Edit1")->text(), QStringLiteral("Тюмень, Ленина, 100"));

    // A city or a street chooses nothing.
    clickNode(tree, QStringLiteral("Тобольск"));
    QCOMPARE(child<QLineEdit>(form, "Edit1")->text(), QStringLiteral("Тюмень, Ленина, 100"));
    // Only a building node changes Edit1, to "city, street, number".
    clickNode(tree, QStringLiteral("Мира, 1а"));
    QCOMPARE(child<QLineEdit>(form, "Edit1")->text(), QStringLiteral("Тобольск, Мира, 1а"));
}

// First makes the tabs visible: choosing the sample group and clicking the work row. Then choosing
// another building hides the tabs, drops the group choice and refills the tariff grid.
void TestCalcDocuments::choosingBuildingShowsItsTotalAndGroups() {
    TfrmTarify* form = openTariffs(withSecondBuilding());
    QVERIFY(form);
    StringGrid* tariffs = grid(form, "StringGrid13");
    auto* pages = child<QTabWidget>(form, "PageControl1");
    auto* groups = child<QTreeWidget>(form, "TreeView2");
    clickNode(groups, QStringLiteral("Уборка мест общего пользования"));
    // Row 3 is the work row: headings, building, group total, then the work.
    clickCell(tariffs, 9, 3);
    QVERIFY(pages->isVisible());

    clickNode(child<QTreeWidget>(form, "TreeView1"), QStringLiteral("Республики, 5"));
    QCOMPARE(child<QLineEdit>(form, "Edit1")->text(), QStringLiteral("Тюмень, Республики, 5"));
    QVERIFY(!pages->isVisible());
    // Headings, building and group total only: no group is chosen in the new building, so there is
    // no work row.
    QCOMPARE(tariffs->rowCount(), 3);
    QCOMPARE(rowTexts(tariffs, 1),
             withName(QStringLiteral("Управление и эксплуатация недвижимости"), secondBuilding));
    QCOMPARE(rowTexts(tariffs, 2), withName(QStringLiteral("Итого по группе"), zeros));

    // Its groups under their kinds, none chosen; the sample's group is gone.
    QVERIFY(groups->selectedItems().isEmpty());
    // Five kind nodes. In this building the periodic work's group sits under node 1 and the
    // capital repair's under node 4, which groupsOfOneNameInTwoKinds confirms by the figures they
    // bring.
    QCOMPARE(groups->topLevelItemCount(), 5);
    QCOMPARE(groups->topLevelItem(1)->childCount(), 1);
    QCOMPARE(groups->topLevelItem(1)->child(0)->text(0), roofGroup);
    QCOMPARE(groups->topLevelItem(2)->childCount(), 0);
    QCOMPARE(groups->topLevelItem(3)->childCount(), 0);
    QCOMPARE(groups->topLevelItem(4)->child(0)->text(0), roofGroup);
    QVERIFY(groups
                ->findItems(QStringLiteral("Уборка мест общего пользования"),
                            Qt::MatchExactly | Qt::MatchRecursive)
                .isEmpty());

    // The tabs now show the building's first work.
    QCOMPARE(grid(form, "StringGrid1")->cell(1, 1), QStringLiteral("Очистка кровли от снега"));
}

// Picked with setCurrentItem rather than clickNode, because both groups read "Кровля".
void TestCalcDocuments::groupsOfOneNameInTwoKinds() {
    TfrmTarify* form = openTariffs(withSecondBuilding());
    QVERIFY(form);
    StringGrid* tariffs = grid(form, "StringGrid13");
    auto* groups = child<QTreeWidget>(form, "TreeView2");
    clickNode(child<QTreeWidget>(form, "TreeView1"), QStringLiteral("Республики, 5"));

    groups->setCurrentItem(groups->topLevelItem(1)->child(0));
    QCOMPARE(tariffs->rowCount(), 4);
    QCOMPARE(rowTexts(tariffs, 1),
             withName(QStringLiteral("Управление и эксплуатация недвижимости"), secondBuilding));
    QCOMPARE(rowTexts(tariffs, 2), withName(QStringLiteral("Итого по группе"), roofWork));
    // The hidden key column holds the work id to two decimals: work 2 reads "2.00".
    QCOMPARE(tariffs->cell(0, 3), QStringLiteral("2.00"));
    QCOMPARE(rowTexts(tariffs, 3), withName(QStringLiteral("Очистка кровли от снега"), roofWork));

    groups->setCurrentItem(groups->topLevelItem(4)->child(0));
    QCOMPARE(tariffs->rowCount(), 4);
    QCOMPARE(rowTexts(tariffs, 2), withName(QStringLiteral("Итого по группе"), roofRepair));
    QCOMPARE(tariffs->cell(0, 3), QStringLiteral("3.00"));
    QCOMPARE(rowTexts(tariffs, 3), withName(QStringLiteral("Ремонт кровли"), roofRepair));

    // A kind's own node is not a group.
    groups->setCurrentItem(groups->topLevelItem(4));
    // The kind node yields the three-row layout with a zero group total, as if no group were
    // chosen.
    QCOMPARE(tariffs->rowCount(), 3);
    QCOMPARE(rowTexts(tariffs, 2), withName(QStringLiteral("Итого по группе"), zeros));
}

// Texts are compared from column 1, as rowTexts does by default. StringGrid1 rows follow the
// parameter list of tariffTabGrids: row 0 is the group, row 7 the repetitions and row 9 the hours.
void TestCalcDocuments::workRowFillsTheTabs_data() {
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("texts"); // from column 1 on
    auto row = [](const char* name, const char* gridName, int r, const QStringList& texts) {
        QTest::newRow(name) << QString::fromLatin1(gridName) << r << texts;
    };
    // An empty text, for note cells and for wage-total cells that have no grade or salary.
    const QString none;
    row("parameters", "StringGrid1", 0, {"Кровля"});
    row("parameters: repetitions", "StringGrid1", 7, {"100"});
    row("parameters: hours", "StringGrid1", 9, {"5000"});
    // The headcount of exactly 3 shows as "3" here, while the tool and protection rows show it to
    // three places, "3.000".
    row("wage line", "StringGrid2", 1,
        {"Кровельщик", "3", "6000.00", "5", "20\u00A0000.00р.", "23\u00A0100.00р.",
         "69\u00A0300.00р.", "831\u00A0600.00р.", "251\u00A0143.20р.", "20\u00A0928.60р."});
    row("wage total", "StringGrid2", 2,
        {"ИТОГО", "3", "6000.00", none, none, "23\u00A0100.00р.", "69\u00A0300.00р.",
         "831\u00A0600.00р.", "251\u00A0143.20р.", "20\u00A0928.60р."});
    row("material", "StringGrid3", 1,
        {"песок", "кг", "0.5", "50", "40.00р.", "2\u00A0000.00р.", none});
    row("fuel", "StringGrid4", 1,
        {"трактор", "ДТ", "л.", "100", "50.00р.", "5\u00A0000.00р.", none});
    // The rate 25 is 100 / 4, and 25 % of 12 000 is 3 000.
    row("asset", "StringGrid5", 1,
        {"трактор", "12\u00A0000.00р.", "4", "25", "3\u00A0000.00р.", none});
    row("repair", "StringGrid6", 1, {"ремонт трактора", "1\u00A0000.00р.", none});
    // Two shovels every 2 years make 1 a year × 500 × 3 workers = 1 500.
    row("tool", "StringGrid8", 1,
        {"лопата", "шт.", "2", "2", "1", "500.00р.", "Кровельщик", "3.000", "1\u00A0500.00р.",
         none});
    row("protection", "StringGrid9", 1,
        {"рукавицы", "пар", "1", "1", "1", "100.00р.", "Кровельщик", "3.000", "300.00р.", none});
    row("other", "StringGrid10", 1, {"вывоз снега", "500.00р.", none});
    // 197 287.776 rounds to 197 287.78.
    row("non-operating VAT", "StringGrid11", 1, {"18", "197\u00A0287.78р."});
    row("transport tax", "StringGrid11", 2, {" - ", "2\u00A0500.00р."});
    row("property tax", "StringGrid11", 3, {"2", "240.00р."});
    row("motor insurance", "StringGrid11", 4, {" - ", "3\u00A0000.00р."});
    row("non-operating total", "StringGrid11", 5, {" - ", "203\u00A0027.78р."});
    // 9 864.3888, 10 960.432 and 20 824.8208 round to .39, .43 and .82.
    row("VAT out of profit", "StringGrid12", 1, {"НДС", "18", "9\u00A0864.39р."});
    row("profit tax", "StringGrid12", 2, {"Налог на прибыль", "20", "10\u00A0960.43р."});
    row("deducted total", "StringGrid12", 3, {"ИТОГО", " - ", "20\u00A0824.82р."});
}

// The tabs first show the sample work (volume 500). Then the second building is chosen, its
// periodic roof group picked and its work row clicked. The test checks that the tabs have moved to
// work 2 and that the selection properties follow.
void TestCalcDocuments::workRowFillsTheTabs() {
    QFETCH(QString, grid);
    QFETCH(int, row);
    QFETCH(QStringList, texts);
    TfrmTarify* form = openTariffs(withSecondBuilding());
    QVERIFY(form);
    // Chosen in the sample's building, the tabs show the sample work.
    clickNode(child<QTreeWidget>(form, "TreeView2"),
              QStringLiteral("Уборка мест общего пользования"));
    // Written as ::grid because the fetched QString named grid hides the helper.
    QCOMPARE(::grid(form, "StringGrid1")->cell(1, 3), QStringLiteral("500"));

    clickNode(child<QTreeWidget>(form, "TreeView1"), QStringLiteral("Республики, 5"));
    auto* groups = child<QTreeWidget>(form, "TreeView2");
    groups->setCurrentItem(groups->topLevelItem(1)->child(0));
    StringGrid* tariffs = ::grid(form, "StringGrid13");
    // Column 7 of the work row; any figure cell of that row opens the tabs.
    clickCell(tariffs, 7, 3);
    QVERIFY(child<QTabWidget>(form, "PageControl1")->isVisible());
    QCOMPARE(rowTexts(form->findChild<StringGrid*>(grid), row), texts);
    // A report of one work takes the one the tabs show.
    QCOMPARE(form->property("selectedBuildingId").toInt(), 2);
    QCOMPARE(form->property("selectedWorkId").toInt(), 2);
}

// The sample work with 1 000 m² instead of 500: hours, headcount, wages,
// materials, tools and protection all double, and with them every money
// figure. Each is the doubled unrounded figure rounded, which is not always
// twice the rounded one: 568 120.8459... × 2 = 1 136 241.6918... reads
// 1 136 241.69, where 2 × 568 120.85 would be 1 136 241.70.
void TestCalcDocuments::sampleWithTwiceTheVolume() {
    model::Organisation org = model::sampleOrganisation();
    // Only the volume changes, so every figure that depends on it doubles.
    org.buildings[0].works[0].volume = 1000;
    TfrmTarify* form = openTariffs(org);
    QVERIFY(form);
    // hours 1 000 × 730 × 0.02 = 14 600; labour × 1.12 = 16 352;
    // headcount 16 352 / 1 986 = 8.23363544813696;
    // wages 11 500 × 8.2336... = 94 686.8077 a month, 1 136 241.6918 a year;
    // contributions 30.2 % = 343 144.9909 (28 595.4159 a month);
    // water 2 × 1 000 = 2 000 l × 0.03 = 60; detergent 0.002 × 1 000 = 2 kg × 200 = 400;
    // tools 1 400 × 8.2336... = 11 527.0896; protection 1 735.6 × 8.2336... =
    // 14 290.2977; direct 1 505 664.0701; VAT 271 019.5326; profit 75 283.2035;
    // deducted 13 550.9766 + 15 056.6407 = 28 607.6173; total 1 880 574.4235;
    // tariff / 10 734 / 12 = 14.5998.
    form->fill1();
    StringGrid* tariffs = grid(form, "StringGrid13");
    const QStringList doubled = {"14.60",     "1880574.42", "28607.62",  "75283.20",
                                 "271019.53", "1136241.69", "343144.99", "460.00",
                                 "0.00",      "0.00",       "0.00",      "11527.09",
                                 "14290.30",  "0.00",       "0.00",      "1505664.07"};
    // With one work, the building, group and work rows carry the same figures. Starting at column
    // 2 skips the name.
    for (int r = 1; r <= 3; ++r)
        QCOMPARE(rowTexts(tariffs, r, 2), doubled);

    QCOMPARE(rowTexts(grid(form, "StringGrid2"), 1),
             QStringList({"Уборщица", "8.23363544813696", "16352.00", "4", "10\u00A0000.00р.",
                          "11\u00A0500.00р.", "94\u00A0686.81р.", "1\u00A0136\u00A0241.69р.",
                          "343\u00A0144.99р.", "28\u00A0595.42р."}));
    StringGrid* materials = grid(form, "StringGrid3");
    QCOMPARE(materials->cell(4, 1), QStringLiteral("2000"));
    QCOMPARE(materials->cell(6, 1), QStringLiteral("60.00р."));
    QCOMPARE(materials->cell(4, 2), QStringLiteral("2"));
    QCOMPARE(materials->cell(6, 2), QStringLiteral("400.00р."));
    QCOMPARE(materials->cell(6, 3), QStringLiteral("460.00р."));
    // The tools grid shows the headcount 8.2336... to three places.
    QCOMPARE(grid(form, "StringGrid8")->cell(8, 1), QStringLiteral("8.234"));
    QCOMPARE(grid(form, "StringGrid8")->cell(9, 3), QStringLiteral("11\u00A0527.09р."));
    QCOMPARE(grid(form, "StringGrid9")->cell(9, 5), QStringLiteral("14\u00A0290.30р."));
    QCOMPARE(grid(form, "StringGrid12")->cell(3, 3), QStringLiteral("28\u00A0607.62р."));
    QCOMPARE(grid(form, "StringGrid1")->cell(1, 9), QStringLiteral("14600"));
}

// Two accountants: 30 000 × 2 = 60 000 a month, 720 000 a year; contributions
// 30.2 % = 217 440 (18 120 a month); postage 12 000 and stationery 10 packs ×
// 50 × 2 = 1 000: other 13 000; direct 950 440; VAT 171 079.20; profit
// 47 522; deducted 8 553.96 + 9 504.40 = 18 058.36; total 1 187 099.56;
// tariff on the sample's 10 734 m²: 1 187 099.56 / 10 734 / 12 = 9.216.
void TestCalcDocuments::managementLine() {
    // Not shown or waited for: only cell texts are read, with no clicks.
    document = std::make_unique<MemoryDocument>(withManagement());
    auto* form = new TfrmUprav(*document);
    window.reset(form);
    // Read from column 0, which holds "0.00" as in managementSummary. The tariff 9.22 is 9.216
    // rounded.
    QCOMPARE(rowTexts(grid(form, "StringGrid23"), 1, 0),
             QStringList({"0.00", "Управление", "9.22", "1187099.56", "18058.36", "47522.00",
                          "171079.20", "720000.00", "217440.00", "0.00", "0.00", "0.00", "0.00",
                          "0.00", "13000.00"}));
    // Hours are 1 986 × 2 = 3 972, and the grade is "0". Money texts here carry no "р.".
    QCOMPARE(rowTexts(grid(form, "StringGrid2"), 1),
             QStringList({"Бухгалтер", "2.000", "3972.00", "0", "30000.00", "30000.00", "60000.00",
                          "720000.00", "217440.00", "18120.00"}));
    StringGrid* kinds = grid(form, "StringGrid10");
    // Row 1 is the first kind (postage, 12 000) and row 3 the third (stationery, 10 × 50 × 2 = 1
    // 000). Row 13, the total, reads 13 000.00.
    QCOMPARE(kinds->cell(2, 1), QStringLiteral("12000"));
    QCOMPARE(kinds->cell(2, 3), QStringLiteral("1000"));
    QCOMPARE(kinds->cell(2, 13), QStringLiteral("13000.00"));
    QCOMPARE(rowTexts(grid(form, "StringGrid3"), 1), QStringList({"почта", "12000.00", QString()}));
    QCOMPARE(rowTexts(grid(form, "StringGrid14"), 1),
             QStringList({"бумага", "пачка", "10", "1", "10", "50.00", "Бухгалтер", "2.000",
                          "1000.00", QString()}));
    QCOMPARE(grid(form, "StringGrid11")->cell(2, 1), QStringLiteral("171079.20"));
    QCOMPARE(grid(form, "StringGrid12")->cell(3, 3), QStringLiteral("18058.36"));
    // Every other kind keeps its empty layout.
    QCOMPARE(grid(form, "StringGrid22")->rowCount(), 2);
    QCOMPARE(grid(form, "StringGrid22")->cell(2, 1), QStringLiteral("0.00"));
}

// The sample's work and the second building's two: retained profit
// 37 641.6018 + 54 802.16 + 500 = 92 943.7618; deducted 14 303.8087 +
// 20 824.8208 + 190 = 35 318.6295, of it VAT 6 775.4883 + 9 864.3888 + 90 =
// 16 729.8771 and profit tax 7 528.3204 + 10 960.432 + 100 = 18 588.7524.
void TestCalcDocuments::profitOverAllWorks() {
    // Profit covers every work of the document, so no building or group is chosen.
    document = std::make_unique<MemoryDocument>(withSecondBuilding());
    auto* form = new TfrmPribyl(*document);
    window.reset(form);
    // The first cell is retained plus deducted: 92 943.7618 + 35 318.6295 = 128 262.3913.
    QCOMPARE(rowTexts(grid(form, "StringGrid2"), 1, 0),
             QStringList({"128262.39", "35318.63", "92943.76", "5.00", "92943.76"}));
    StringGrid* taxes = grid(form, "StringGrid4");
    QCOMPARE(taxes->cell(3, 1), QStringLiteral("16\u00A0729.88р."));
    QCOMPARE(taxes->cell(3, 2), QStringLiteral("18\u00A0588.75р."));
    QCOMPARE(taxes->cell(3, 3), QStringLiteral("35\u00A0318.63р."));

    // Planned profitability 10 %: the profit doubles, 185 887.5235 retained
    // (not twice the 92 943.76 shown).
    model::Organisation org = withSecondBuilding();
    org.parameters.plannedProfitability = QStringLiteral("10");
    // The open window refills from the replaced document without being reopened.
    document->replace(org);
    // Column 2 holds the retained profit and column 3 the planned rate.
    QCOMPARE(grid(form, "StringGrid2")->cell(2, 1), QStringLiteral("185887.52"));
    QCOMPARE(grid(form, "StringGrid2")->cell(3, 1), QStringLiteral("10.00"));
}

// A replaced document must keep the chosen building, group and tab, and a removed building must
// fall back to the first one.
void TestCalcDocuments::refillOnChangeKeepsTheChoice() {
    TfrmTarify* form = openTariffs(withSecondBuilding());
    QVERIFY(form);
    clickNode(child<QTreeWidget>(form, "TreeView1"), QStringLiteral("Республики, 5"));
    auto* groups = child<QTreeWidget>(form, "TreeView2");
    groups->setCurrentItem(groups->topLevelItem(4)->child(0));
    StringGrid* tariffs = grid(form, "StringGrid13");
    // Grid column 12 holds figure 10, the repair sum, and clicking it opens the repair tab.
    clickCell(tariffs, 12, 3);
    auto* pages = child<QTabWidget>(form, "PageControl1");
    QCOMPARE(currentTab(pages), QStringLiteral("Ремонт и ТО"));

    // The repair of the roof costs 20 000 instead of 10 000: every figure of
    // the work doubles, 24 980 in all; the building's total grows by 12 490.
    model::Organisation org = withSecondBuilding();
    // buildings[1] is the second building, and works[1] is its roof repair, work 3.
    org.buildings[1].works[1].costs.repair[0].cost = 20000;
    document->replace(org);
    QCOMPARE(groups->currentItem(), groups->topLevelItem(4)->child(0));
    // Column 3 is the total: 2 × 12 490 = 24 980 for the group and the work rows. The building's
    // total becomes 1 387 187.9568 + 12 490 = 1 399 677.9568.
    QCOMPARE(tariffs->cell(3, 2), QStringLiteral("24980.00"));
    QCOMPARE(tariffs->cell(3, 3), QStringLiteral("24980.00"));
    QCOMPARE(tariffs->cell(3, 1), QStringLiteral("1399677.96"));
    QVERIFY(pages->isVisible());
    QCOMPARE(currentTab(pages), QStringLiteral("Ремонт и ТО"));
    QCOMPARE(grid(form, "StringGrid6")->cell(2, 1), QStringLiteral("20\u00A0000.00р."));
    QCOMPARE(child<QLineEdit>(form, "Edit1")->text(), QStringLiteral("Тюмень, Республики, 5"));

    // The building removed: the first one is shown, with no group chosen.
    org.buildings.pop_back();
    document->replace(org);
    QCOMPARE(child<QLineEdit>(form, "Edit1")->text(), QStringLiteral("Тюмень, Ленина, 100"));
    // The Ленина street node now holds only the sample's building.
    QCOMPARE(child<QTreeWidget>(form, "TreeView1")->topLevelItem(0)->child(0)->childCount(), 1);
    QVERIFY(groups->selectedItems().isEmpty());
    QCOMPARE(tariffs->rowCount(), 3);
    // The building row shows the sample's total again, and there are no group rows.
    QCOMPARE(tariffs->cell(3, 1), QStringLiteral("940287.21"));
    QCOMPARE(grid(form, "StringGrid1")->cell(1, 1),
             QStringLiteral("Мытье вестибюля, лестничных площадок и маршей, коридоров"));
}

// With no buildings, the building tree and Edit1 are empty, yet the five kind nodes remain. A
// chosen group and a refill give zero figures, and the wage grid keeps only its headings and total
// row.
void TestCalcDocuments::emptyOrganisation() {
    model::Organisation org = model::sampleOrganisation();
    org.buildings.clear();
    TfrmTarify* form = openTariffs(org);
    QVERIFY(form);
    QCOMPARE(child<QTreeWidget>(form, "TreeView1")->topLevelItemCount(), 0);
    QCOMPARE(child<QLineEdit>(form, "Edit1")->text(), QString());
    auto* groups = child<QTreeWidget>(form, "TreeView2");
    QCOMPARE(groups->topLevelItemCount(), 5);
    clickNode(groups, QStringLiteral("Текущий ремонт"));
    StringGrid* tariffs = grid(form, "StringGrid13");
    // From column 2, skipping the name: sixteen zeros.
    QCOMPARE(rowTexts(tariffs, 1, 2), zeros);
    form->fill1();
    QCOMPARE(tariffs->rowCount(), 3);
    QCOMPARE(grid(form, "StringGrid2")->rowCount(), 2);
    // Column 8 of the wage grid is the year's wages, 568 120.85р. in the sample's work row.
    QCOMPARE(grid(form, "StringGrid2")->cell(8, 1), QStringLiteral("0.00р."));
}

QTEST_MAIN(TestCalcDocuments)
#include "test_calc_documents.moc"
