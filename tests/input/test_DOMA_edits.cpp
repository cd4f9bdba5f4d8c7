// The objects window on a writable document: buildings and their works
// added, changed, copied and deleted through its buttons and dialogs, the
// lists filtered by name.

#include "InputWindows.h"

#include "model/sample.h"
#include "tests/support/MemoryDocument.h"
#include "toolkit/StringGrid.h"
#include "windows/input/DOMA.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

namespace {

// Every work built here gets norm 0.5 and exactly one material cost line, so labour hours come out
// as volume × repetitions × 0.5, and a copied building's works can be checked for their cost line.
model::Work work(int id, model::WorkKind kind, const char* group, const char* name, double volume) {
    model::Work w;
    w.id = id;
    w.kind = kind;
    w.group = QString::fromUtf8(group);
    w.name = QString::fromUtf8(name);
    w.volume = volume;
    w.norm = 0.5;
    w.costs.materials = {{3, QStringLiteral("песок"), QStringLiteral("кг"), 1, 2, {}}};
    return w;
}

// The sample building (id 1), a second one in Tyumen with works of three
// kinds, and one in another city.
model::Organisation organisation() {
    // The added buildings carry ids 7 and 3, and the works carry ids 10–12; the tests expect a new
    // building to get id 8 and a new work to get 13, one above the largest id in use.
    model::Organisation o = model::sampleOrganisation();
    model::Building mira;
    mira.id = 7;
    mira.city = QStringLiteral("Тюмень");
    mira.street = QStringLiteral("Мира");
    mira.number = QStringLiteral("5");
    mira.characteristics.floors = 5;
    mira.works = {work(10, model::WorkKind::Periodic, "Уборка территории", "Уборка снега", 200),
                  work(11, model::WorkKind::Minor, "Электрика", "Замена ламп", 40),
                  work(12, model::WorkKind::Utility, "", "Водоснабжение", 12000)};
    // Only the periodic work gets a period: once a day with times "1" over 150 days gives 150
    // repetitions, and 200 × 150 × 0.5 = 15000 hours, as showsTheDocument checks.
    mira.works[0].days = 150;
    mira.works[0].periodName = QStringLiteral("раз в сутки");
    mira.works[0].periodNorm = QStringLiteral("1");
    model::Building ishim;
    ishim.id = 3;
    ishim.city = QStringLiteral("Ишим");
    ishim.street = QStringLiteral("Ленина");
    ishim.number = QStringLiteral("1");
    // Push order fixes the indexes the tests rely on: `buildings[0]` is the sample, `[1]` is Мира,
    // 5 (id 7) and `[2]` is Ишим (id 3).
    o.buildings.push_back(mira);
    o.buildings.push_back(ishim);
    return o;
}

// What a dialog looked like when it was answered.
struct Answered {
    // Object name of the modal dialog that was found, such as "AddressDialog" or "WorkDialog".
    QString dialog;
    // True when `accept()` left the dialog visible, which means it refused the input and had to be
    // cancelled.
    bool stayedOpen = false;
    QString repetitions; // what the work dialog showed as the repetitions a year
};

// Fills the next dialog's fields (by object name) and presses its "OK"; a
// dialog that refuses and stays open is then cancelled.
void answerDialog(const QList<QPair<QString, QString>>& fields, Answered* seen) {
    // The zero-delay timer runs only once the event loop turns, which happens inside the modal
    // dialog opened by the following click, so this must be called before that click. If no modal
    // dialog is active, it warns and returns, leaving `seen` as it was, which may still hold a
    // previous answer.
    QTimer::singleShot(0, qApp, [fields, seen] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            qWarning("no dialog");
            return;
        }
        seen->dialog = dialog->objectName();
        // A field whose object name belongs to a combo box gets its current text set; any other
        // name is taken to be a line edit.
        for (const auto& [name, text] : fields)
            if (auto* box = dialog->findChild<QComboBox*>(name))
                box->setCurrentText(text);
            else
                child<QLineEdit>(dialog, name)->setText(text);
        // The repetitions label is read after the fields are filled, so it shows what the entered
        // period, times and days yield.
        if (auto* shown = dialog->findChild<QLabel*>(QStringLiteral("Repetitions")))
            seen->repetitions = shown->text();
        dialog->accept();
        // When validation refuses, the dialog stays open; `reject()` then ends its modal loop so
        // the click returns and the test can go on.
        seen->stayedOpen = dialog->isVisible();
        if (seen->stayedOpen)
            dialog->reject();
    });
}

// Returns the first childless item in preorder whose text matches, so city and street group nodes
// are never picked; returns null when nothing matches.
QTreeWidgetItem* leaf(QTreeWidget* tree, const QString& text) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0) == text && (*it)->childCount() == 0)
            return *it;
    return nullptr;
}

// Walks every item of the tree in preorder, not only the top level, so the list interleaves
// cities, street groups and buildings.
QStringList topTexts(QTreeWidget* tree) {
    QStringList texts;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        texts << (*it)->text(0);
    return texts;
}

// Row 0 is the header, so reading starts at row 1; `cell` takes the column first, then the row.
QStringList column(StringGrid* grid, int col) {
    QStringList texts;
    for (int r = 1; r < grid->rowCount(); ++r)
        texts << grid->cell(col, r);
    return texts;
}

QAbstractButton* button(QWidget* form, const char* name) {
    return child<QAbstractButton>(form, QLatin1String(name));
}

} // namespace

class TestObjectsEdits : public InputWindowTest {
    Q_OBJECT
private slots:
    void showsTheDocument();
    void houseNumbersInNumberOrder();
    void addBuilding();
    void addressRefused();
    void changeAddress();
    void copyBuildingWithItsWorks();
    void deleteBuildingAfterTheQuestion();
    void characteristics();
    void periodicWorks();
    void periodicityCountsRepetitions_data();
    void periodicityCountsRepetitions();
    void unknownPeriodKeepsDaysTimesTimes();
    void repairAndUtilityWorks();
    void filterIgnoresCase();
    void sampleSaysNoDatabaseIsOpen();
    void readOnlyWritesNothing();
    void commitRefusalIsShown();
    void changedRefills();

private:
    // The window reads and writes the given document; the `unique_ptr` destroys it when the test
    // ends.
    std::unique_ptr<TfrmDOMA> open(MemoryDocument& document) {
        auto form = std::make_unique<TfrmDOMA>(document);
        form->show();
        return form;
    }
    // Making a building's leaf current is how the tests choose which building the form shows.
    static void select(TfrmDOMA* form, const QString& text) {
        form->TreeView1->setCurrentItem(leaf(form->TreeView1, text));
    }
};

void TestObjectsEdits::showsTheDocument() {
    MemoryDocument document(organisation());
    auto form = open(document);
    // Cities come in alphabetical order; each street group shows its building count in brackets,
    // followed by its buildings.
    QCOMPARE(topTexts(form->TreeView1),
             QStringList({"Ишим", "Ленина (1)", "Ленина, 1", "Тюмень", "Ленина (1)", "Ленина, 100",
                          "Мира (1)", "Мира, 5"}));
    // The first building of the tree is shown until another is chosen.
    QCOMPARE(form->Edit1->text(), QStringLiteral("Ишим, Ленина, 1"));
    // Ишим's building has no works, so the periodic grid's first row is blank.
    QCOMPARE(form->StringGrid2->cell(1, 1), QString());

    select(form.get(), QStringLiteral("Мира, 5"));
    QCOMPARE(form->shownBuilding(), 7);
    // Each of the six address fields shows the chosen building's full address.
    for (QLineEdit* edit :
         {form->Edit1, form->Edit2, form->Edit3, form->Edit4, form->Edit5, form->Edit6})
        QCOMPARE(edit->text(), QStringLiteral("Тюмень, Мира, 5"));
    // Only the floor count (5) was set among Мира's characteristics, so the other rows show empty
    // or 0.
    QCOMPARE(column(form->StringGrid1, 2),
             QStringList({"", "0", "0", "5", "0", "0", "0", "0", "0", "0", "0", "7"}));
    // Header plus one row: only the periodic work is listed here, while the minor work goes to
    // StringGrid3 and the utility to StringGrid6.
    QCOMPARE(form->StringGrid2->rowCount(), 2);
    QCOMPARE(form->StringGrid2->cell(1, 1), QStringLiteral("Уборка снега"));
    QCOMPARE(form->StringGrid2->cell(7, 1), QStringLiteral("150"));   // 150 days × 1
    QCOMPARE(form->StringGrid2->cell(9, 1), QStringLiteral("15000")); // 200 × 150 × 0.5
    QCOMPARE(topTexts(form->TreeView2), QStringList({"Уборка территории"}));
    QCOMPARE(form->StringGrid3->cell(1, 1), QStringLiteral("Замена ламп"));
    QCOMPARE(form->StringGrid3->cell(5, 1), QStringLiteral("20")); // 40 × 0.5
    QCOMPARE(topTexts(form->TreeView3), QStringList({"Электрика"}));
    // No work of the Current kind exists, so the repair grid stays empty.
    QCOMPARE(form->StringGrid4->cell(1, 1), QString());
    QCOMPARE(form->StringGrid6->cell(1, 1), QStringLiteral("Водоснабжение"));
    QCOMPARE(form->StringGrid6->cell(2, 1), QStringLiteral("12000"));
}

void TestObjectsEdits::houseNumbersInNumberOrder() {
    model::Organisation org;
    for (const char* number : {"10", "2а", "12/1", "2", "9", "2Б"}) {
        model::Building b;
        b.id = int(org.buildings.size()) + 1;
        b.city = QStringLiteral("Тюмень");
        b.street = QStringLiteral("Мира");
        b.number = QString::fromUtf8(number);
        org.buildings.push_back(b);
    }
    MemoryDocument document(org);
    auto form = open(document);
    // House numbers sort by their numeric part first, then by the letter or suffix, so 10 follows
    // 9 rather than coming before 2.
    QCOMPARE(topTexts(form->TreeView1),
             QStringList({"Тюмень", "Мира (6)", "Мира, 2", "Мира, 2а", "Мира, 2Б", "Мира, 9",
                          "Мира, 10", "Мира, 12/1"}));
}

void TestObjectsEdits::addBuilding() {
    MemoryDocument document(organisation());
    auto form = open(document);
    Answered seen;
    answerDialog({{"City", "Тюмень"}, {"Street", "Ямская"}, {"Number", "12/1"}}, &seen);
    // Button2 opens the address dialog, whose answer `answerDialog` has already queued.
    QTest::mouseClick(button(form.get(), "Button2"), Qt::LeftButton);
    QCOMPARE(seen.dialog, QStringLiteral("AddressDialog"));
    QCOMPARE(document.commits, 1);
    QCOMPARE(document.lastChange.part, model::Change::Building);
    // A new building is reported with building 0; changes to an existing one carry its id (7 in
    // changeAddress).
    QCOMPARE(document.lastChange.building, 0);
    const model::Building& added = document.organisation().buildings.back();
    QCOMPARE(added.id, 8); // above every id in use
    QCOMPARE(added.street, QStringLiteral("Ямская"));
    QVERIFY(added.works.empty());
    QCOMPARE(form->shownBuilding(), 8);
    QCOMPARE(form->Edit1->text(), QStringLiteral("Тюмень, Ямская, 12/1"));
    QCOMPARE(form->TreeView1->currentItem()->text(0), QStringLiteral("Ямская, 12/1"));
    // An accepted address shows no message.
    QVERIFY(fixture->desktop.told.isEmpty());
}

void TestObjectsEdits::addressRefused() {
    MemoryDocument document(organisation());
    auto form = open(document);
    Answered seen;
    // A street of a non-Cyrillic character must be refused, with a message that names the «Улица»
    // field, and nothing is committed.
    answerDialog({{"City", "Тюмень"}, {"Street", "中"}, {"Number", "1"}}, &seen);
    QTest::mouseClick(button(form.get(), "Button2"), Qt::LeftButton);
    QVERIFY(seen.stayedOpen);
    QCOMPARE(fixture->desktop.told.size(), 1);
    QVERIFY(fixture->desktop.told[0].text.contains(QStringLiteral("«Улица»")));
    QCOMPARE(document.commits, 0);

    // An empty street is refused the same way; `seen` is reused, and `stayedOpen` is set again by
    // this second dialog.
    answerDialog({{"City", "Тюмень"}, {"Street", ""}, {"Number", "1"}}, &seen);
    QTest::mouseClick(button(form.get(), "Button2"), Qt::LeftButton);
    QVERIFY(seen.stayedOpen);
    QVERIFY(fixture->desktop.told[1].text.contains(QStringLiteral("«Улица»")));
    QCOMPARE(document.commits, 0);
}

void TestObjectsEdits::changeAddress() {
    MemoryDocument document(organisation());
    auto form = open(document);
    select(form.get(), QStringLiteral("Мира, 5"));
    Answered seen;
    // Only the number is given, yet the city and street stay, so the dialog must start from the
    // building's current address.
    answerDialog({{"Number", "5а"}}, &seen);
    QTest::mouseClick(button(form.get(), "BitBtn24"), Qt::LeftButton);
    QCOMPARE(document.lastChange.part, model::Change::Building);
    QCOMPARE(document.lastChange.building, 7);
    QCOMPARE(document.organisation().buildings[1].number, QStringLiteral("5а"));
    // Changing the address keeps the building's three works.
    QCOMPARE(document.organisation().buildings[1].works.size(), size_t(3));
    QCOMPARE(form->Edit1->text(), QStringLiteral("Тюмень, Мира, 5а"));
    QVERIFY(leaf(form->TreeView1, QStringLiteral("Мира, 5а")));
}

void TestObjectsEdits::copyBuildingWithItsWorks() {
    MemoryDocument document(organisation());
    auto form = open(document);
    select(form.get(), QStringLiteral("Мира, 5"));
    Answered seen;
    answerDialog({{"Number", "7"}}, &seen);
    QTest::mouseClick(button(form.get(), "BitBtn2"), Qt::LeftButton);
    QCOMPARE(document.lastChange.part, model::Change::Building);
    // A copy is reported like a new building, with building 0.
    QCOMPARE(document.lastChange.building, 0);
    const auto& buildings = document.organisation().buildings;
    QCOMPARE(buildings.size(), size_t(4));
    const model::Building& copy = buildings.back();
    const model::Building& original = buildings[1];
    QCOMPARE(copy.id, 8);
    QCOMPARE(copy.number, QStringLiteral("7"));
    QCOMPARE(copy.characteristics.floors, 5);
    QCOMPARE(copy.works.size(), original.works.size());
    for (size_t i = 0; i < copy.works.size(); ++i) {
        QCOMPARE(copy.works[i].name, original.works[i].name);
        // Every copied work keeps its name and its cost line but gets a new id, while the
        // original's ids stay as they were.
        QVERIFY(copy.works[i].id > 12); // new works, above every work id
        QCOMPARE(copy.works[i].costs.materials.size(), size_t(1));
    }
    QCOMPARE(original.works[0].id, 10);
    QCOMPARE(form->shownBuilding(), 8);
    // The Мира street group now counts two buildings.
    QCOMPARE(topTexts(form->TreeView1).filter(QStringLiteral("Мира (2)")).size(), 1);
}

void TestObjectsEdits::deleteBuildingAfterTheQuestion() {
    MemoryDocument document(organisation());
    auto form = open(document);
    select(form.get(), QStringLiteral("Мира, 5"));
    // The desktop's preset answer stands in for the user's reply to the delete question; "No" must
    // leave the document uncommitted.
    fixture->desktop.answer = QMessageBox::No;
    QTest::mouseClick(button(form.get(), "SpeedButton2"), Qt::LeftButton);
    QCOMPARE(fixture->desktop.asked.size(), 1);
    QVERIFY(fixture->desktop.asked[0].text.contains(QStringLiteral("Тюмень, Мира, 5")));
    QCOMPARE(document.commits, 0);

    fixture->desktop.answer = QMessageBox::Yes;
    QTest::mouseClick(button(form.get(), "SpeedButton2"), Qt::LeftButton);
    QCOMPARE(document.lastChange.part, model::Change::BuildingRemoved);
    QCOMPARE(document.lastChange.building, 7);
    QCOMPARE(document.organisation().buildings.size(), size_t(2));
    QVERIFY(!leaf(form->TreeView1, QStringLiteral("Мира, 5")));
    // Once its building is deleted, the form falls back to the first building of the tree.
    QCOMPARE(form->shownBuilding(), 3); // the first one in the tree
    QCOMPARE(form->Edit1->text(), QStringLiteral("Ишим, Ленина, 1"));
}

void TestObjectsEdits::characteristics() {
    MemoryDocument document(organisation());
    auto form = open(document);
    select(form.get(), QStringLiteral("Мира, 5"));
    Answered seen;
    // A wear of 150 is refused with a message about wear, and a fractional floor count with one
    // asking for a whole number; neither is committed.
    answerDialog({{"Wear", "150"}}, &seen);
    QTest::mouseClick(button(form.get(), "BitBtn3"), Qt::LeftButton);
    QVERIFY(seen.stayedOpen);
    QVERIFY(fixture->desktop.told.last().text.contains(QStringLiteral("износа")));
    answerDialog({{"Floors", "2.5"}}, &seen);
    QTest::mouseClick(button(form.get(), "BitBtn3"), Qt::LeftButton);
    QVERIFY(seen.stayedOpen);
    QVERIFY(fixture->desktop.told.last().text.contains(QStringLiteral("целое")));
    QCOMPARE(document.commits, 0);

    answerDialog({{"Category", "жилой дом"},
                  {"ServiceYears", "40"},
                  {"Wear", "35.5"},
                  {"Floors", "9"},
                  {"Entrances", "4"},
                  {"Lifts", "4"},
                  {"Flats", "0"},
                  {"ResidentialArea", "3500.5"},
                  {"Residents", "120"},
                  {"NonResidentialArea", ""}},
                 &seen);
    QTest::mouseClick(button(form.get(), "BitBtn3"), Qt::LeftButton);
    QVERIFY(!seen.stayedOpen);
    QCOMPARE(document.lastChange.part, model::Change::Building);
    QCOMPARE(document.lastChange.building, 7);
    // The empty non-residential area is stored and shown as 0.
    QCOMPARE(column(form->StringGrid1, 2), QStringList({"жилой дом", "40", "35.5", "9", "4", "4",
                                                        "0", "3500.5", "120", "0", "3500.5", "7"}));
    QCOMPARE(document.organisation().buildings[1].area(), 3500.5);
    // Saving the characteristics keeps the building's works.
    QCOMPARE(document.organisation().buildings[1].works.size(), size_t(3));

    // BitBtn4 asks a question containing "Очистить" and then clears the characteristics, leaving
    // the floor count at 0 and the category empty.
    QTest::mouseClick(button(form.get(), "BitBtn4"), Qt::LeftButton);
    QVERIFY(fixture->desktop.asked.last().text.contains(QStringLiteral("Очистить")));
    QCOMPARE(document.organisation().buildings[1].characteristics.floors, 0);
    QCOMPARE(document.organisation().buildings[1].characteristics.category, QString());
}

void TestObjectsEdits::periodicWorks() {
    MemoryDocument document(organisation());
    auto form = open(document);
    // The sample building's periodic works are on tab 1.
    select(form.get(), QStringLiteral("Ленина, 100"));
    form->PageControl1->setCurrentIndex(1);

    Answered seen;
    answerDialog({{"Name", "Мытье окон"},
                  {"Unit", "кв.м."},
                  {"Volume", "100"},
                  {"Days", "52"},
                  {"PeriodName", "раз в неделю"},
                  {"PeriodNorm", "1"},
                  {"Norm", "0.5"},
                  {"Group", "Окна"},
                  {"Note", "летом"}},
                 &seen);
    QTest::mouseClick(button(form.get(), "BitBtn7"), Qt::LeftButton);
    QCOMPARE(seen.dialog, QStringLiteral("WorkDialog"));
    QCOMPARE(document.lastChange.part, model::Change::Work);
    QCOMPARE(document.lastChange.building, 1);
    // A new work is reported with work 0, together with its building's id.
    QCOMPARE(document.lastChange.work, 0);
    const model::Work& added = document.organisation().buildings[0].works.back();
    QCOMPARE(added.id, 13);
    QCOMPARE(added.kind, model::WorkKind::Periodic);
    QCOMPARE(added.periodName, QStringLiteral("раз в неделю"));
    QCOMPARE(added.note, QStringLiteral("летом"));
    QCOMPARE(form->StringGrid2->rowCount(), 3);
    QCOMPARE(form->StringGrid2->cell(0, 2), QStringLiteral("13"));
    QCOMPARE(form->StringGrid2->cell(7, 2), QStringLiteral("52"));
    // The weekly period with times 1 gives 52 repetitions.
    QCOMPARE(form->StringGrid2->cell(9, 2), QStringLiteral("2600")); // 100 × 52 × 0.5
    // Group names in the tree are sorted, so the new "Окна" group comes first.
    QCOMPARE(topTexts(form->TreeView2), QStringList({"Окна", "Уборка мест общего пользования"}));

    // A row must be chosen before "Изменить".
    form->StringGrid2->setCurrentIndex({});
    QTest::mouseClick(button(form.get(), "BitBtn8"), Qt::LeftButton);
    QVERIFY(fixture->desktop.told.last().text.contains(QStringLiteral("Выберите")));

    // Row 1 holds the sample building's own periodic work, whose id is 1.
    form->StringGrid2->selectCellAt(1, 1);
    answerDialog({{"Volume", "1000"}, {"Days", "400"}}, &seen);
    QTest::mouseClick(button(form.get(), "BitBtn8"), Qt::LeftButton);
    QVERIFY(seen.stayedOpen); // a year has no 400 days
    // After the refusal, a second dialog is answered with a valid volume and the days left as they
    // were.
    answerDialog({{"Volume", "1000"}}, &seen);
    QTest::mouseClick(button(form.get(), "BitBtn8"), Qt::LeftButton);
    QCOMPARE(document.lastChange.part, model::Change::Work);
    QCOMPARE(document.lastChange.work, 1);
    const model::Work& changed = document.organisation().buildings[0].works.front();
    QCOMPARE(changed.volume, 1000.0);
    QCOMPARE(changed.costs.wages.size(), size_t(1));                  // its cost lines stay
    QCOMPARE(form->StringGrid2->cell(9, 1), QStringLiteral("14600")); // 1000 × 730 × 0.02

    form->StringGrid2->selectCellAt(1, 2);
    // BitBtn6 asks a question naming the work and then deletes it; a removal is reported with the
    // removed work's id (13), unlike an addition, which reports 0.
    QTest::mouseClick(button(form.get(), "BitBtn6"), Qt::LeftButton);
    QVERIFY(fixture->desktop.asked.last().text.contains(QStringLiteral("Мытье окон")));
    QCOMPARE(document.lastChange.part, model::Change::WorkRemoved);
    QCOMPARE(document.lastChange.work, 13);
    QCOMPARE(document.organisation().buildings[0].works.size(), size_t(1));
    QCOMPARE(form->StringGrid2->rowCount(), 2);
    // Removing the only work of the "Окна" group also removes that group from the tree.
    QCOMPARE(topTexts(form->TreeView2), QStringList({"Уборка мест общего пользования"}));
}

// Each periodicity, worked by hand: repetitions a year, then labour hours =
// volume 10 × repetitions × norm 0.5.
void TestObjectsEdits::periodicityCountsRepetitions_data() {
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("times");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("repetitions");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("hours");
    // Columns: period text, times, days, repetitions in the grid, label text, hours. For example,
    // once a day, twice, over 250 days gives 500 repetitions, and 10 × 500 × 0.5 = 2500 hours.
    QTest::newRow("per day") << "раз в сутки"
                             << "2"
                             << "250"
                             << "500"
                             << "500 (дней × раз)"
                             << "2500";
    QTest::newRow("per week") << "раз в неделю"
                              << "3"
                              << "156"
                              << "156"
                              << "156 (52 недели × раз)"
                              << "780";
    QTest::newRow("per month") << "раз в месяц"
                               << "2"
                               << ""
                               << "24"
                               << "24 (12 месяцев × раз)"
                               << "120";
    // The times value "1,5" uses a decimal comma: 4 quarters × 1.5 gives 6 repetitions and 30
    // hours.
    QTest::newRow("per quarter") << "раз в квартал"
                                 << "1,5"
                                 << ""
                                 << "6"
                                 << "6 (4 квартала × раз)"
                                 << "30";
    // With a yearly period, the 365 days do not count: twice a year gives 2 repetitions, and the
    // label shows no formula.
    QTest::newRow("per year") << "раз в год"
                              << "2"
                              << "365"
                              << "2"
                              << "2"
                              << "10";
    QTest::newRow("by a schedule") << "дней в году"
                                   << "1"
                                   << "120"
                                   << "120"
                                   << "120 (дней × раз)"
                                   << "600";
}

void TestObjectsEdits::periodicityCountsRepetitions() {
    QFETCH(QString, period);
    QFETCH(QString, times);
    QFETCH(QString, days);
    QFETCH(QString, repetitions);
    QFETCH(QString, shown);
    QFETCH(QString, hours);
    MemoryDocument document(organisation());
    auto form = open(document);
    // Each row adds one work to the sample building's periodic list; the new work is row 2, read
    // from columns 5 (period), 7 (repetitions) and 9 (hours).
    select(form.get(), QStringLiteral("Ленина, 100"));
    form->PageControl1->setCurrentIndex(1);
    Answered seen;
    answerDialog({{"Name", "Работа"},
                  {"Volume", "10"},
                  {"PeriodName", period},
                  {"PeriodNorm", times},
                  {"Days", days},
                  {"Norm", "0.5"}},
                 &seen);
    QTest::mouseClick(button(form.get(), "BitBtn7"), Qt::LeftButton);
    QVERIFY(!seen.stayedOpen);
    QCOMPARE(seen.repetitions, shown);
    const model::Work& added = document.organisation().buildings[0].works.back();
    QCOMPARE(added.periodName, period);
    QCOMPARE(form->StringGrid2->cell(5, 2), period);
    QCOMPARE(form->StringGrid2->cell(7, 2), repetitions);
    QCOMPARE(form->StringGrid2->cell(9, 2), hours);
}

// A work written before the list, with a period text it does not know,
// keeps the rule it was counted by: days × times (156 × 3), and the dialog
// keeps its text until the user chooses another.
void TestObjectsEdits::unknownPeriodKeepsDaysTimesTimes() {
    model::Organisation org = organisation();
    model::Work& old = org.buildings[0].works.front();
    old.periodName = QStringLiteral("неделя");
    old.periodNorm = QStringLiteral("3");
    old.days = 156;
    MemoryDocument document(org);
    auto form = open(document);
    select(form.get(), QStringLiteral("Ленина, 100"));
    form->PageControl1->setCurrentIndex(1);
    QCOMPARE(form->StringGrid2->cell(7, 1), QStringLiteral("468"));

    form->StringGrid2->selectCellAt(1, 1);
    Answered seen;
    // No fields are given, so the dialog is accepted as it was opened, and the unknown period text
    // must survive the save.
    answerDialog({}, &seen);
    QTest::mouseClick(button(form.get(), "BitBtn8"), Qt::LeftButton);
    QCOMPARE(seen.repetitions, QStringLiteral("468 (дней × раз)"));
    QCOMPARE(document.organisation().buildings[0].works.front().periodName,
             QStringLiteral("неделя"));

    form->StringGrid2->selectCellAt(1, 1);
    // Choosing a known period switches to its rule: 52 weeks × 3 gives 156.
    answerDialog({{"PeriodName", "раз в неделю"}}, &seen);
    QTest::mouseClick(button(form.get(), "BitBtn8"), Qt::LeftButton);
    QCOMPARE(seen.repetitions, QStringLiteral("156 (52 недели × раз)"));
    QCOMPARE(form->StringGrid2->cell(7, 1), QStringLiteral("156"));
}

void TestObjectsEdits::repairAndUtilityWorks() {
    MemoryDocument document(organisation());
    auto form = open(document);
    // Ишим's building (id 3) is `buildings[2]`.
    select(form.get(), QStringLiteral("Ленина, 1"));
    QCOMPARE(form->shownBuilding(), 3);
    QCOMPARE(form->StringGrid4->rowCount(), 4); // three empty rows, as laid out

    Answered seen;
    answerDialog({{"Name", "Ремонт кровли"},
                  {"Unit", "кв.м."},
                  {"Volume", "300"},
                  {"Norm", "2"},
                  {"Group", "Кровля"}},
                 &seen);
    // BitBtn13 adds a Current-kind work: 300 × norm 2 gives 600 hours with no repetitions.
    QTest::mouseClick(button(form.get(), "BitBtn13"), Qt::LeftButton);
    const model::Work& roof = document.organisation().buildings[2].works.back();
    QCOMPARE(roof.kind, model::WorkKind::Current);
    // After the first repair work is added, the three blank rows give way to one row.
    QCOMPARE(form->StringGrid4->rowCount(), 2);
    QCOMPARE(form->StringGrid4->cell(5, 1), QStringLiteral("600"));
    QCOMPARE(topTexts(form->TreeView4), QStringList({"Кровля"}));

    answerDialog({{"Name", "Отопление"}, {"Volume", "250000.5"}}, &seen);
    // BitBtn19 adds a utility work, whose volume is shown exactly as entered.
    QTest::mouseClick(button(form.get(), "BitBtn19"), Qt::LeftButton);
    const model::Work& heat = document.organisation().buildings[2].works.back();
    QCOMPARE(heat.kind, model::WorkKind::Utility);
    QCOMPARE(form->StringGrid6->cell(2, 1), QStringLiteral("250000.5"));

    form->StringGrid6->selectCellAt(1, 1);
    // Deleting the utility leaves only the roof work.
    QTest::mouseClick(button(form.get(), "BitBtn17"), Qt::LeftButton);
    QCOMPARE(document.lastChange.part, model::Change::WorkRemoved);
    QCOMPARE(document.organisation().buildings[2].works.size(), size_t(1));
}

void TestObjectsEdits::filterIgnoresCase() {
    model::Organisation o = organisation();
    o.buildings[0].works.push_back(
        work(20, model::WorkKind::Periodic, "Уборка мест общего пользования", "Уборка лифта", 6));
    MemoryDocument document(o);
    auto form = open(document);
    select(form.get(), QStringLiteral("Ленина, 100"));
    form->PageControl1->setCurrentIndex(1);
    QCOMPARE(form->StringGrid2->rowCount(), 3);

    struct Filter {
        const char* typed;
        QStringList names;
    };
    // Matching ignores case and looks inside names; no match leaves a single blank row, and empty
    // text shows every work.
    const Filter filters[] = {
        {"мытье", {"Мытье вестибюля, лестничных площадок и маршей, коридоров"}},
        {"ЛИФТ", {"Уборка лифта"}},
        {"снег", {""}},
        {"", {"Мытье вестибюля, лестничных площадок и маршей, коридоров", "Уборка лифта"}},
    };
    for (const Filter& f : filters) {
        form->ComboBox1->setEditText(QString::fromUtf8(f.typed));
        QCOMPARE(column(form->StringGrid2, 1), f.names);
    }
    // The combo box's hint text counts as no filter, so all works return.
    form->ComboBox1->setEditText(QStringLiteral("Фильтр по наименованию работ"));
    QCOMPARE(form->StringGrid2->rowCount(), 3);
    // Filtering only changes what is shown and commits nothing.
    QCOMPARE(document.commits, 0);
}

// With no database the buttons that would write say so and change nothing.
void TestObjectsEdits::sampleSaysNoDatabaseIsOpen() {
    // Built without a document, the form works on the sample document, which is read-only because
    // no database is open.
    TfrmDOMA form;
    form.show();
    const QString reason = model::sampleDocument().readOnlyReason();
    QVERIFY(reason.contains(QStringLiteral("База данных не открыта")));
    const char* writers[] = {
        "Button2",  "BitBtn24", "BitBtn2",  "SpeedButton2", "BitBtn3",  "BitBtn4",  "BitBtn7",
        "BitBtn8",  "BitBtn6",  "BitBtn10", "BitBtn9",      "BitBtn5",  "BitBtn13", "BitBtn12",
        "BitBtn11", "BitBtn16", "BitBtn15", "BitBtn14",     "BitBtn19", "BitBtn18", "BitBtn17"};
    for (const char* name : writers) {
        fixture->desktop.told.clear();
        // `click()` fires the button even when it sits on a tab that is not current, where a mouse
        // click could not reach it.
        button(&form, name)->click();
        QCOMPARE(fixture->desktop.told.size(), 1);
        // Each writing button shows exactly one message, the read-only reason, and asks no
        // question.
        QCOMPARE(fixture->desktop.told[0].text, reason);
    }
    QVERIFY(fixture->desktop.asked.isEmpty());
    QCOMPARE(form.Edit1->text(), QStringLiteral("Тюмень, Ленина, 100"));
}

void TestObjectsEdits::readOnlyWritesNothing() {
    const QString reason = QStringLiteral("Файл открыт только для чтения.");
    MemoryDocument document(organisation());
    document.setReadOnly(reason);
    auto form = open(document);
    select(form.get(), QStringLiteral("Мира, 5"));
    // A read-only reason set on the document is shown in place of any edit, even before the delete
    // question would be asked.
    for (const char* name : {"Button2", "SpeedButton2", "BitBtn3", "BitBtn7", "BitBtn17"}) {
        button(form.get(), name)->click();
        QCOMPARE(fixture->desktop.told.last().text, reason);
    }
    QCOMPARE(document.commits, 0);
    QVERIFY(fixture->desktop.asked.isEmpty());
}

void TestObjectsEdits::commitRefusalIsShown() {
    MemoryDocument document(organisation());
    // The document's commit then fails with this text, which the form must show.
    document.commitError = QStringLiteral("Диск переполнен.");
    auto form = open(document);
    select(form.get(), QStringLiteral("Мира, 5"));
    QTest::mouseClick(button(form.get(), "SpeedButton2"), Qt::LeftButton);
    QCOMPARE(fixture->desktop.told.last().text, QStringLiteral("Диск переполнен."));
    // After a failed commit, the building stays in the document and the tree and remains the one
    // shown.
    QCOMPARE(document.organisation().buildings.size(), size_t(3));
    QVERIFY(leaf(form->TreeView1, QStringLiteral("Мира, 5")));
    QCOMPARE(form->shownBuilding(), 7);
}

void TestObjectsEdits::changedRefills() {
    MemoryDocument document(organisation());
    auto form = open(document);
    select(form.get(), QStringLiteral("Мира, 5"));
    model::Organisation other = organisation();
    other.buildings[1].works[0].name = QStringLiteral("Уборка наледи");
    // Removing the sample building moves Мира to index 0; the form still shows it, because it
    // follows the building's id rather than its position.
    other.buildings.erase(other.buildings.begin());
    document.replace(other);
    QVERIFY(!leaf(form->TreeView1, QStringLiteral("Ленина, 100")));
    QCOMPARE(form->shownBuilding(), 7);
    QCOMPARE(form->StringGrid2->cell(1, 1), QStringLiteral("Уборка наледи"));
}

QTEST_MAIN(TestObjectsEdits)
#include "test_DOMA_edits.moc"
