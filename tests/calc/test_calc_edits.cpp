// The breakdown tabs' "Добавить", "Изменить" and "Удалить" and the tariffs
// window's recalculation, over an in-memory document: what each commits,
// what is refused and what the user is told.

#include "CalcTest.h"
#include "Organisations.h"
#include "tests/support/MemoryDocument.h"
#include "windows/calc/linedialog.h"
#include "windows/calc/tarify.h"
#include "windows/calc/uprav.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <functional>
#include <memory>

namespace {

using Fields = std::vector<std::pair<const char*, const char*>>;
using Check = std::function<void(const model::Organisation&)>;

// The first work of the first building, the one the tariffs window's tabs edit when no work row
// has been chosen: addLine expects such commits to name building 1 and work 1. Indexing is
// unchecked, so the organisation must hold at least one building with at least one work.
const model::Work& sampleWork(const model::Organisation& org) {
    return org.buildings[0].works[0];
}

// A dialog's field: its editor's text, or a position's chosen id.
QString fieldText(LineDialog* dialog, const char* name) {
    // Editors are found by object name. A combo box yields its item data, which is the id and not
    // the shown text, so a position is compared by id.
    QWidget* editor = dialog->findChild<QWidget*>(QString::fromLatin1(name));
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        return combo->currentData().toString();
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        return edit->text();
    // Neither kind of editor matches, so this marker text makes the caller's QCOMPARE fail and
    // name the missing field.
    return QStringLiteral("<no field %1>").arg(QLatin1String(name));
}

// Sets fields in the given order. A failed QVERIFY2 returns only from fill, so the calling test
// carries on and may report later failures too.
void fill(LineDialog* dialog, const Fields& fields) {
    for (const auto& [name, text] : fields) {
        QWidget* editor = dialog->findChild<QWidget*>(QString::fromLatin1(name));
        QVERIFY2(editor, name);
        // For a combo box the text is read as an integer id, and the item whose data equals it is
        // chosen. If no item matches, findData gives -1, which clears the selection.
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->setCurrentIndex(combo->findData(QString::fromUtf8(text).toInt()));
        else
            static_cast<QLineEdit*>(editor)->setText(QString::fromUtf8(text));
    }
}

// Assumes the dialog has one button box with an Ok button. The click goes through the dialog's own
// accept handling, so validation and commit run as they would for a user.
void pressOk(LineDialog* dialog) {
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

// One add case: the window, the tab's grid and add button, every field, and
// what the new line must hold.
struct AddCase {
    // The data-row name shown in the test report.
    const char* name;
    // True opens TfrmUprav, false opens TfrmTarify; see open().
    bool management;
    // Object name of the tab's grid, used to count its rows before and after the add.
    const char* grid;
    // Object name of the add button that opens the empty LineDialog.
    const char* button;
    // The first pair's text is also what the new grid row must show in column 1.
    Fields fields;
    // Runs on the committed organisation and checks the new line's stored values.
    Check check;
};

// Built once and returned by reference, so addLine_data and addLine index the same vector.
const std::vector<AddCase>& addCases() {
    static const std::vector<AddCase> cases = {
        {"work: wage line",
         false,
         "StringGrid2",
         "BitBtn7",
         {{"position", "Дворник"},
          {"grade", "3"},
          {"salary", "9000.5"},
          {"supplements", "1000; 250.5"},
          {"bonus", "20"},
          {"northern", "50"},
          {"district", "15"},
          {"absence", "1.1"},
          {"yearHours", "1973"}},
         [](const model::Organisation& org) {
             // Two wage lines now means the sample work had one before. The new line gets id 2.
             const model::WageLine& l = sampleWork(org).costs.wages.back();
             QCOMPARE(sampleWork(org).costs.wages.size(), size_t(2));
             QCOMPARE(l.id, 2);
             QCOMPARE(l.position, QStringLiteral("Дворник"));
             QCOMPARE(l.grade, 3);
             QCOMPARE(l.salary, 9000.5);
             QCOMPARE(l.supplements, std::vector<double>({1000, 250.5}));
             QCOMPARE(l.bonus, 20.0);
             QCOMPARE(l.northern, 50.0);
             QCOMPARE(l.district, 15.0);
             QCOMPARE(l.absence, 1.1);
             QCOMPARE(l.yearHours, 1973.0);
         }},
        {"work: material",
         false,
         "StringGrid3",
         "BitBtn10",
         {{"name", "ветошь"},
          {"unit", "кг"},
          {"norm", "0.004"},
          {"price", "35.2"},
          {"note", "х/б"}},
         [](const model::Organisation& org) {
             const model::MaterialLine& l = sampleWork(org).costs.materials.back();
             // Id 3 comes after the sample work's two material lines.
             QCOMPARE(l.id, 3);
             QCOMPARE(l.name, QStringLiteral("ветошь"));
             QCOMPARE(l.unit, QStringLiteral("кг"));
             QCOMPARE(l.norm, 0.004);
             QCOMPARE(l.price, 35.2);
             QCOMPARE(l.note, QStringLiteral("х/б"));
         }},
        {"work: fuel",
         false,
         "StringGrid4",
         "BitBtn13",
         {{"vehicle", "МТЗ-82"},
          {"fuel", "ДТ"},
          {"unit", "л."},
          {"quantity", "1200"},
          {"price", "48.9"},
          {"note", "уборка снега"}},
         [](const model::Organisation& org) {
             const model::FuelLine& l = sampleWork(org).costs.fuel.back();
             // Id 1 because the sample work has no fuel lines.
             QCOMPARE(l.id, 1);
             QCOMPARE(l.vehicle, QStringLiteral("МТЗ-82"));
             QCOMPARE(l.fuel, QStringLiteral("ДТ"));
             QCOMPARE(l.unit, QStringLiteral("л."));
             QCOMPARE(l.quantity, 1200.0);
             QCOMPARE(l.price, 48.9);
             QCOMPARE(l.note, QStringLiteral("уборка снега"));
         }},
        {"work: asset",
         false,
         "StringGrid5",
         "BitBtn16",
         {{"name", "трактор"},
          {"cost", "24000"},
          {"serviceYears", "2.5"},
          {"note", "№ 7"},
          {"vehicle", "МТЗ-82"},
          {"horsepower", "80"},
          {"motorInsurance", "2500"}},
         [](const model::Organisation& org) {
             const model::AssetLine& l = sampleWork(org).costs.assets.back();
             QCOMPARE(l.name, QStringLiteral("трактор"));
             QCOMPARE(l.cost, 24000.0);
             // The service life is kept as the text typed, so it is compared as a string.
             QCOMPARE(l.serviceYears, QStringLiteral("2.5"));
             QCOMPARE(l.note, QStringLiteral("№ 7"));
             QCOMPARE(l.vehicle, QStringLiteral("МТЗ-82"));
             QCOMPARE(l.horsepower, 80.0);
             QCOMPARE(l.motorInsurance, 2500.0);
         }},
        {"work: repair",
         false,
         "StringGrid6",
         "BitBtn19",
         {{"name", "ремонт пылесоса"}, {"cost", "1500"}, {"note", "раз в год"}},
         [](const model::Organisation& org) {
             const model::RepairLine& l = sampleWork(org).costs.repair.back();
             QCOMPARE(l.name, QStringLiteral("ремонт пылесоса"));
             QCOMPARE(l.cost, 1500.0);
             QCOMPARE(l.note, QStringLiteral("раз в год"));
         }},
        {"work: tool",
         false,
         "StringGrid8",
         "BitBtn4",
         {{"name", "совок"},
          {"unit", "шт."},
          {"normQuantity", "2"},
          {"normYears", "3"},
          {"price", "150"},
          {"positionId", "1"},
          {"note", "пластик"}},
         [](const model::Organisation& org) {
             const model::ProvisionLine& l = sampleWork(org).costs.tools.back();
             // Id 3 comes after the sample work's two tool lines.
             QCOMPARE(l.id, 3);
             QCOMPARE(l.name, QStringLiteral("совок"));
             QCOMPARE(l.unit, QStringLiteral("шт."));
             QCOMPARE(l.normQuantity, 2.0);
             QCOMPARE(l.normYears, QStringLiteral("3"));
             QCOMPARE(l.price, 150.0);
             QCOMPARE(l.positionId, 1);
             QCOMPARE(l.note, QStringLiteral("пластик"));
         }},
        {"work: protection, no position",
         false,
         "StringGrid9",
         "BitBtn23",
         {{"name", "фартук"},
          {"unit", "шт."},
          {"normQuantity", "1"},
          {"normYears", "0.5"},
          {"price", "200"},
          {"positionId", "0"},
          {"note", ""}},
         [](const model::Organisation& org) {
             // Id 5 comes after the sample work's four protection lines.
             const model::ProvisionLine& l = sampleWork(org).costs.protection.back();
             QCOMPARE(l.id, 5);
             QCOMPARE(l.name, QStringLiteral("фартук"));
             QCOMPARE(l.normYears, QStringLiteral("0.5"));
             QCOMPARE(l.price, 200.0);
             // The combo's id 0 is stored as is: a line provided for no position.
             QCOMPARE(l.positionId, 0);
         }},
        {"work: other",
         false,
         "StringGrid10",
         "BitBtn27",
         {{"name", "дезинфекция"}, {"sum", "3000"}, {"note", "по договору"}},
         [](const model::Organisation& org) {
             const model::ExpenseLine& l = sampleWork(org).costs.other.back();
             QCOMPARE(l.name, QStringLiteral("дезинфекция"));
             QCOMPARE(l.sum, 3000.0);
             QCOMPARE(l.note, QStringLiteral("по договору"));
         }},
        {"management: wage line",
         true,
         "StringGrid2",
         "BitBtn7",
         {{"position", "Директор"},
          {"grade", "0"},
          {"salary", "50000"},
          {"supplements", ""},
          {"bonus", "25"},
          {"northern", "0"},
          {"district", "15"},
          {"yearHours", "1986"},
          {"staff", "1"}},
         [](const model::Organisation& org) {
             // Management wage lines take a staff field and the tariffs one an absence field. Each
             // case fills only the fields its dialog has.
             const model::WageLine& l = org.management.costs.wages.back();
             QCOMPARE(l.id, 2);
             QCOMPARE(l.position, QStringLiteral("Директор"));
             QCOMPARE(l.salary, 50000.0);
             // An empty supplements text gives an empty list, not a list holding one zero.
             QVERIFY(l.supplements.empty());
             QCOMPARE(l.bonus, 25.0);
             QCOMPARE(l.district, 15.0);
             QCOMPARE(l.yearHours, 1986.0);
             QCOMPARE(l.staff, 1.0);
         }},
        {"management: fuel",
         true,
         "StringGrid4",
         "BitBtn13",
         {{"vehicle", "УАЗ"},
          {"fuel", "АИ-92"},
          {"unit", "л."},
          {"quantity", "900"},
          {"price", "45"},
          {"note", ""}},
         [](const model::Organisation& org) {
             const model::FuelLine& l = org.management.costs.fuel.back();
             QCOMPARE(l.vehicle, QStringLiteral("УАЗ"));
             QCOMPARE(l.price, 45.0);
         }},
        {"management: asset",
         true,
         "StringGrid5",
         "BitBtn16",
         {{"name", "автомобиль"},
          {"cost", "300000"},
          {"serviceYears", "3"},
          {"note", ""},
          {"vehicle", "УАЗ"},
          {"horsepower", "112"},
          {"motorInsurance", "4000"}},
         [](const model::Organisation& org) {
             const model::AssetLine& l = org.management.costs.assets.back();
             QCOMPARE(l.serviceYears, QStringLiteral("3"));
             QCOMPARE(l.vehicle, QStringLiteral("УАЗ"));
             QCOMPARE(l.horsepower, 112.0);
             QCOMPARE(l.motorInsurance, 4000.0);
         }},
        {"management: repair",
         true,
         "StringGrid6",
         "BitBtn19",
         {{"name", "ремонт офиса"}, {"cost", "70000"}, {"note", ""}},
         [](const model::Organisation& org) {
             QCOMPARE(org.management.costs.repair.back().cost, 70000.0);
         }},
        {"management: tool",
         true,
         "StringGrid8",
         "BitBtn4",
         {{"name", "калькулятор"},
          {"unit", "шт."},
          {"normQuantity", "1"},
          {"normYears", "5"},
          {"price", "600"},
          {"positionId", "1"},
          {"note", ""}},
         [](const model::Organisation& org) {
             QCOMPARE(org.management.costs.tools.back().positionId, 1);
             QCOMPARE(org.management.costs.tools.back().normYears, QStringLiteral("5"));
         }},
        {"management: protection",
         true,
         "StringGrid9",
         "BitBtn23",
         {{"name", "аптечка"},
          {"unit", "шт."},
          {"normQuantity", "1"},
          {"normYears", "1"},
          {"price", "800"},
          {"positionId", "1"},
          {"note", ""}},
         [](const model::Organisation& org) {
             QCOMPARE(org.management.costs.protection.back().price, 800.0);
         }},
        {"management: stationery",
         true,
         "StringGrid14",
         "BitBtn39",
         {{"name", "ручки"},
          {"unit", "уп."},
          {"normQuantity", "4"},
          {"normYears", "1"},
          {"price", "120"},
          {"positionId", "1"},
          {"note", "синие"}},
         [](const model::Organisation& org) {
             const model::ProvisionLine& l = org.management.stationery.back();
             QCOMPARE(l.id, 2);
             QCOMPARE(l.name, QStringLiteral("ручки"));
             QCOMPARE(l.normQuantity, 4.0);
             QCOMPARE(l.positionId, 1);
             QCOMPARE(l.note, QStringLiteral("синие"));
         }},
        {"management: postage",
         true,
         "StringGrid3",
         "BitBtn9",
         {{"name", "телефон"}, {"sum", "6000"}, {"note", "городской"}},
         [](const model::Organisation& org) {
             // Postage goes to the first slot of management.expenses. A size of 2 means it held
             // one line before, the "почта" line that deleteAfterConfirmation deletes.
             const model::ExpenseLine& l = org.management.expenses[0].back();
             QCOMPARE(org.management.expenses[0].size(), size_t(2));
             QCOMPARE(l.id, 2);
             QCOMPARE(l.name, QStringLiteral("телефон"));
             QCOMPARE(l.sum, 6000.0);
         }},
        {"management: other kind",
         true,
         "StringGrid22",
         "BitBtn75",
         {{"name", "членский взнос"}, {"sum", "15000"}, {"note", ""}},
         [](const model::Organisation& org) {
             // StringGrid22's add button writes to slot 11. The check on slot 10 makes sure the
             // neighbouring kind is left untouched.
             QCOMPARE(org.management.expenses[11].back().name, QStringLiteral("членский взнос"));
             QVERIFY(org.management.expenses[10].empty());
         }},
    };
    return cases;
}

// A document that watches the tariffs window's progress bar while it
// recalculates.
class WatchedDocument : public MemoryDocument {
public:
    using MemoryDocument::MemoryDocument;

    // Wraps the base recalculation's progress callback. It first forwards each step to the
    // window's callback, then records the bar as the window left it. It returns error in place of
    // the base's result, so a test can make recalculation fail.
    QString recalculate(const std::function<void(int, int)>& progress) override {
        MemoryDocument::recalculate([&](int done, int total) {
            progress(done, total);
            // Each entry reads visibility, then value/maximum, e.g. "shown 1/2".
            seen << QStringLiteral("%1 %2/%3")
                        .arg(bar->isVisible() ? "shown" : "hidden")
                        .arg(bar->value())
                        .arg(bar->maximum());
        });
        return error;
    }

    // Must be set after the window is opened and before recalculation starts, because every
    // progress step dereferences it.
    QProgressBar* bar = nullptr;
    // One entry per progress step, in the order the steps came.
    QStringList seen;
    // Returned as the recalculation's result. recalculationErrorIsShown sets it and expects it to
    // be the only message shown.
    QString error;
};

} // namespace

// QtTest runs init before each slot and cleanup after it, so every slot starts with a fresh
// desktop and a fresh document and with no window open.
class TestCalcEdits : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void addLine_data();
    void addLine();
    void changeLineKeepsWhatIsNotEdited();
    void serviceAreaNorm();
    void refusedFieldIsNamed_data();
    void refusedFieldIsNamed();
    void numbersTypedWithCommaAndSpaces();
    void newWageLineStartsWithANorm();
    void wageDialogShowsTheGradesRate();
    void deleteAfterConfirmation();
    void commitRefusalLeavesEverything();
    void lineOfTheChosenWork();
    void changeAndDeleteNeedALine();
    void readOnlyDocumentsSayWhy();
    void cancelWritesNothing();
    void recalculateDrivesTheProgressBar();
    void recalculationErrorIsShown();

private:
    QWidget* open(bool management, model::Document& doc);
    LineDialog* click(const char* button);

    // Collects what the windows tell the user: messages, confirmation questions, and read-only
    // notices. Its answer field decides how confirmations are answered.
    std::unique_ptr<RecordingDesktop> desktop_;
    // The document most tests edit. Its commits and lastChange show what was written.
    std::unique_ptr<MemoryDocument> document;
    // Holds the one open window. Opening another window destroys the previous one.
    std::unique_ptr<QWidget> window;
};

void TestCalcEdits::init() {
    desktop_ = std::make_unique<RecordingDesktop>();
    // withManagement gives a sample whose management part has lines too, which the management
    // cases edit and delete.
    model::Organisation org = withManagement();
    document = std::make_unique<MemoryDocument>(org);
}

void TestCalcEdits::cleanup() {
    // The window goes first, as at the other explicit resets, because it was built on the
    // document.
    window.reset();
    document.reset();
    desktop_.reset();
}

// The window is built on doc, so doc must outlive it. If the window is never exposed, this only
// warns; the test goes on anyway.
QWidget* TestCalcEdits::open(bool management, model::Document& doc) {
    if (management)
        window = std::make_unique<TfrmUprav>(doc);
    else
        window = std::make_unique<TfrmTarify>(doc);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("the window was not exposed");
    return window.get();
}

// Clicks a tool button; the dialog it opened, if any.
LineDialog* TestCalcEdits::click(const char* button) {
    // Returns null when there is no such button, and also when the click opened no dialog. The
    // refusal tests use the null result to mean "refused".
    auto* b = window->findChild<QPushButton*>(QString::fromLatin1(button));
    if (!b)
        return nullptr;
    b->click();
    // A dialog closed before is deleted only later.
    for (LineDialog* dialog : window->findChildren<LineDialog*>())
        if (dialog->isVisible())
            return dialog;
    return nullptr;
}

// Each row carries only an index into addCases, and addLine looks the case up again.
void TestCalcEdits::addLine_data() {
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < addCases().size(); ++i)
        QTest::newRow(addCases()[i].name) << int(i);
}

// Opens the case's window, adds through the dialog, then checks the commit, the stored line and
// the grid.
void TestCalcEdits::addLine() {
    QFETCH(int, index);
    const AddCase& c = addCases()[size_t(index)];
    open(c.management, *document);
    StringGrid* g = grid(window.get(), c.grid);
    const int rowsBefore = g->rowCount();
    // A QPointer lets the test see when the dialog is deleted after OK.
    QPointer<LineDialog> dialog = click(c.button);
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    fill(dialog, c.fields);
    pressOk(dialog);
    // No message means no field was refused. If there is one, the joined text is shown in the
    // failure.
    QVERIFY2(desktop_->messages.isEmpty(), qPrintable(desktop_->messages.join('\n')));
    // One OK makes exactly one commit.
    QCOMPARE(document->commits, 1);
    if (c.management) {
        QCOMPARE(document->lastChange.part, model::Change::Management);
    } else {
        QCOMPARE(document->lastChange.part, model::Change::Work);
        QCOMPARE(document->lastChange.building, 1);
        QCOMPARE(document->lastChange.work, 1);
    }
    c.check(document->organisation());
    // Deletion happens later, in the event loop, so QTRY_VERIFY waits for it.
    QTRY_VERIFY(dialog.isNull());
    // The window shows the new line above the total.
    QCOMPARE(g->rowCount(), rowsBefore + 1);
    // The new row takes the total row's old place. For example, materials have a header, two lines
    // and a total, so rowCount is 4 with the total at row 3. After the add, rowCount is 5 and row
    // 3 holds "ветошь".
    QCOMPARE(g->cell(1, rowsBefore - 1), QString::fromUtf8(c.fields.front().second));
}

// "Изменить" shows every input of the line chosen in the grid, those no
// grid shows included, and commits the edit with the rest unchanged.
void TestCalcEdits::changeLineKeepsWhatIsNotEdited() {
    open(false, *document);
    StringGrid* wages = grid(window.get(), "StringGrid2");
    // Column 1, row 1 is the first line under the header: the cleaner's wage line.
    wages->selectCellAt(1, 1);
    // BitBtn8 is the wage tab's change button.
    LineDialog* dialog = click("BitBtn8");
    QVERIFY(dialog);
    const Fields shown = {{"position", "Уборщица"}, {"grade", "4"},      {"salary", "10000"},
                          {"supplements", ""},      {"bonus", "15"},     {"northern", "0"},
                          {"district", "0"},        {"absence", "1.12"}, {"yearHours", "1986"}};
    // The absence coefficient and year norm appear in no grid column, yet the dialog must show
    // them.
    for (const auto& [name, text] : shown)
        QCOMPARE(fieldText(dialog, name), QString::fromUtf8(text));
    // An absence coefficient of 1.2: labour 7 300 × 1.2 = 8 760 hours,
    // headcount 8 760 / 1 986 = 4.41087613293051.
    fill(dialog, {{"absence", "1,2"}});
    QCOMPARE(fieldText(dialog, "absence"), QStringLiteral("1,2")); // set, not typed
    // The field is emptied first because keyClicks adds to the existing text.
    fill(dialog, {{"absence", ""}});
    QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("absence")),
                     QStringLiteral("1,2"));
    QCOMPARE(fieldText(dialog, "absence"), QStringLiteral("1.2")); // a typed comma is a point
    pressOk(dialog);
    QCOMPARE(document->commits, 1);
    // The edited line is still the front one and keeps id 1, so the change was made in place.
    const model::WageLine& l = sampleWork(document->organisation()).costs.wages.front();
    QCOMPARE(l.absence, 1.2);
    QCOMPARE(l.position, QStringLiteral("Уборщица"));
    QCOMPARE(l.grade, 4);
    QCOMPARE(l.salary, 10000.0);
    QCOMPARE(l.bonus, 15.0);
    QCOMPARE(l.yearHours, 1986.0);
    QCOMPARE(l.id, 1);
    // Column 2 shows the headcount at full precision, and column 3 shows labour hours to two
    // decimals.
    QCOMPARE(wages->cell(2, 1), QStringLiteral("4.41087613293051"));
    QCOMPARE(wages->cell(3, 1), QStringLiteral("8760.00"));

    // A provision line shows its norm and position.
    grid(window.get(), "StringGrid9")->selectCellAt(1, 4);
    dialog = click("BitBtn22");
    QVERIFY(dialog);
    const Fields soap = {{"name", "мыло хозяйственное"},
                         {"unit", "кг"},
                         {"normQuantity", "4.8"},
                         {"normYears", "1"},
                         {"price", "12"},
                         {"positionId", "1"},
                         {"note", ""}};
    for (const auto& [name, text] : soap)
        QCOMPARE(fieldText(dialog, name), QString::fromUtf8(text));
    auto* position = dialog->findChild<QComboBox*>(QStringLiteral("positionId"));
    // The position combo has two entries. It shows the position's name, while its data holds id 1.
    QCOMPARE(position->count(), 2);
    QCOMPARE(position->currentText(), QStringLiteral("Уборщица"));
    // Rejecting closes the dialog with no commit.
    dialog->reject();
}

// The wage line's headcount by a norm of service area: entered as m² per
// worker, held as workers per m², shown in the grid with the rule; 0 goes
// back to the work's labour.
void TestCalcEdits::serviceAreaNorm() {
    open(false, *document);
    StringGrid* wages = grid(window.get(), "StringGrid2");
    wages->selectCellAt(1, 1);
    LineDialog* dialog = click("BitBtn8");
    QVERIFY(dialog);
    // "0" means no service-area norm: headcount comes from the work's labour.
    QCOMPARE(fieldText(dialog, "serviceArea"), QStringLiteral("0"));
    fill(dialog, {{"serviceArea", "850"}});
    pressOk(dialog);
    QVERIFY2(desktop_->messages.isEmpty(), qPrintable(desktop_->messages.join('\n')));
    // A typed 850 m² per worker is stored as its reciprocal, workers per m².
    QCOMPARE(sampleWork(document->organisation()).costs.wages.front().staffPerArea, 1.0 / 850);
    // 500 m² / 850 = 0.588235294117647 of a cleaner, x 1 986 = 1 168.2352... hours.
    QCOMPARE(wages->cell(1, 1),
             QStringLiteral("Уборщица (по норме обслуживания: 850 м² на одного работника)"));
    QCOMPARE(wages->cell(2, 1), QStringLiteral("0.588235294117647"));
    // 1168.2352... hours rounded to two decimals.
    QCOMPARE(wages->cell(3, 1), QStringLiteral("1168.24"));

    // The line is selected again before the change button is pressed a second time.
    wages->selectCellAt(1, 1);
    dialog = click("BitBtn8");
    QVERIFY(dialog);
    QCOMPARE(fieldText(dialog, "serviceArea"), QStringLiteral("850"));
    // Setting 0 takes the line back to headcount by labour.
    fill(dialog, {{"serviceArea", "0"}});
    pressOk(dialog);
    QCOMPARE(sampleWork(document->organisation()).costs.wages.front().staffPerArea, 0.0);
    QCOMPARE(wages->cell(1, 1), QStringLiteral("Уборщица"));
    // Labour 7 300 × absence 1.12 = 8 176 hours. Divided by 1 986, that gives 4.11681772406848.
    QCOMPARE(wages->cell(2, 1), QStringLiteral("4.11681772406848"));
}

void TestCalcEdits::refusedFieldIsNamed_data() {
    // Columns: which window, which add button, which field gets the bad text, and the label the
    // refusal must quote.
    QTest::addColumn<bool>("management");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("label");
    // Buttons and field names are object names in Latin-1. The typed text and labels are Russian,
    // so they are read as UTF-8.
    auto row = [](const char* name, bool management, const char* button, const char* field,
                  const char* text, const char* label) {
        QTest::newRow(name) << management << QString::fromLatin1(button)
                            << QString::fromLatin1(field) << QString::fromUtf8(text)
                            << QString::fromUtf8(label);
    };
    // A point between thousands mixed with a decimal comma is refused.
    row("comma and point", false, "BitBtn7", "salary", "10.000,50",
        "Оклад, руб./мес. (0 — по тарифной сетке)");
    row("thousands not in threes", false, "BitBtn10", "price", "1 00", "Цена за ед.изм., руб.");
    // A working-time norm of zero is refused, and so is an empty one.
    row("working-time norm 0", false, "BitBtn7", "yearHours", "0",
        "Годовая норма рабочего времени, чел.час");
    row("working-time norm empty", false, "BitBtn7", "yearHours", "",
        "Годовая норма рабочего времени, чел.час");
    row("letters", false, "BitBtn10", "norm", "два", "Норма расх. на объем работы в ед.изм.");
    row("negative", false, "BitBtn7", "absence", "-1.1", "Коэффициент невыходов");
    // The grade must be a whole number.
    row("fraction for a grade", false, "BitBtn7", "grade", "4.5", "Разряд");
    // The whole field is refused when any one of its ";"-separated parts is not a number.
    row("one supplement of two", false, "BitBtn7", "supplements", "100; сто",
        "Надбавки, руб./мес. (через «;»)");
    // A number that overflows to infinity is refused like text.
    row("infinite", false, "BitBtn13", "quantity", "1e999", "Кол-во в ед.изм., в год");
    row("service life", false, "BitBtn16", "serviceYears", "5 лет", "Срок эксплуатации, лет");
    row("norm years", false, "BitBtn4", "normYears", "1/2", "Норма обесп., период (лет)");
    row("management staff", true, "BitBtn7", "staff", "два", "Численность, чел.");
    row("expense sum", true, "BitBtn9", "sum", "12.000,00", "Сумма, руб./год");
    // The name field is refused for characters outside code page 1251.
    row("text outside code page 1251", false, "BitBtn10", "name", "щётка ⌀30", "Наименование");
}

// Only the bad field is set; every other field keeps the dialog's default. The refusal must be one
// message quoting the field's label, with no commit, and the dialog must stay open with the text
// as it was entered.
void TestCalcEdits::refusedFieldIsNamed() {
    QFETCH(bool, management);
    QFETCH(QString, button);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, label);
    open(management, *document);
    LineDialog* dialog = click(qPrintable(button));
    QVERIFY(dialog);
    // Every field in the table is a line edit, so findChild with QLineEdit finds it.
    dialog->findChild<QLineEdit*>(field)->setText(text);
    pressOk(dialog);
    QCOMPARE(desktop_->messages.size(), 1);
    QVERIFY2(desktop_->messages.first().contains(QStringLiteral("«%1»").arg(label)),
             qPrintable(desktop_->messages.first()));
    QCOMPARE(document->commits, 0);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->findChild<QLineEdit*>(field)->text(), text);
}

// The one rule for numbers: a comma or a point before the decimals, spaces
// between thousands.
void TestCalcEdits::numbersTypedWithCommaAndSpaces() {
    // The add dialog's defaults fill the other fields, so they must pass on their own.
    open(false, *document);
    LineDialog* dialog = click("BitBtn7");
    QVERIFY(dialog);
    fill(dialog,
         {{"position", "Дворник"}, {"salary", "10 000,50"}, {"supplements", "1 000; 250,5"}});
    pressOk(dialog);
    QVERIFY2(desktop_->messages.isEmpty(), qPrintable(desktop_->messages.join('\n')));
    const model::WageLine& added = sampleWork(document->organisation()).costs.wages.back();
    QCOMPARE(added.salary, 10000.5);
    QCOMPARE(added.supplements, std::vector<double>({1000, 250.5}));
}

// A new wage line takes the norm of the wage line added last in the file; in
// a file with none, the 40-hour week's norm of the period's year by the
// calendar (2013: 1970 hours, as published).
void TestCalcEdits::newWageLineStartsWithANorm() {
    open(false, *document);
    LineDialog* dialog = click("BitBtn7");
    QVERIFY(dialog);
    // This is the norm of the sample's existing wage line.
    QCOMPARE(fieldText(dialog, "yearHours"), QStringLiteral("1986")); // the sample's wage line
    dialog->reject();

    // A copy of the organisation with every wage line removed, from each building's works and from
    // management, so no earlier norm is left to copy.
    model::Organisation none = document->organisation();
    for (model::Building& b : none.buildings)
        for (model::Work& w : b.works)
            w.costs.wages.clear();
    none.management.costs.wages.clear();
    // Only the period's year chooses the calendar norm.
    none.parameters.periodStart = QDate(2013, 1, 1);
    MemoryDocument empty(none);
    // Opening again replaces the window on document with one on empty.
    open(false, empty);
    dialog = click("BitBtn7");
    QVERIFY(dialog);
    QCOMPARE(fieldText(dialog, "yearHours"), QStringLiteral("1970"));
    dialog->reject();
    window.reset(); // before the document it shows
}

// The wage dialog shows the monthly rate of the grade as it is typed: the
// base rate times the grade's coefficient, or the salary when there is one.
void TestCalcEdits::wageDialogShowsTheGradesRate() {
    // A copy with a pay scale: base rate 4 500 and coefficients for grades 1 to 3.
    model::Organisation org = document->organisation();
    org.payScale.baseRate = 4500;
    org.payScale.gradeCoefficients = {1.0, 1.2, 1.35};
    MemoryDocument scaled(org);
    open(false, scaled);
    LineDialog* dialog = click("BitBtn7");
    QVERIFY(dialog);
    auto* rate = dialog->findChild<QLabel*>(QStringLiteral("PayRate"));
    QVERIFY(rate);
    // Only the pay-scale button's presence is checked; it is not clicked.
    QVERIFY(dialog->findChild<QPushButton*>(QStringLiteral("PayScaleButton")));
    // A salary of 0 means "by the pay scale", so the label shows the grade's rate.
    fill(dialog, {{"grade", "2"}, {"salary", "0"}});
    QCOMPARE(rate->text(),
             QStringLiteral("5\u00A0400.00р. (по тарифной сетке, 2 разряд)")); // 4500 × 1.2
    fill(dialog, {{"grade", "3"}});
    QCOMPARE(rate->text(),
             QStringLiteral("6\u00A0075.00р. (по тарифной сетке, 3 разряд)")); // 4500 × 1.35
    // A salary other than zero replaces the scale rate in the label.
    fill(dialog, {{"salary", "12 000"}});
    QCOMPARE(rate->text(), QStringLiteral("12\u00A0000.00р. (оклад)"));
    // Grade 4 has no coefficient, since only three are given, so the label starts with "нет".
    fill(dialog, {{"salary", ""}, {"grade", "4"}});
    QVERIFY(rate->text().startsWith(QStringLiteral("нет")));
    dialog->reject();
    window.reset(); // before the document it shows
}

void TestCalcEdits::deleteAfterConfirmation() {
    open(false, *document);
    StringGrid* materials = grid(window.get(), "StringGrid3");
    materials->selectCellAt(1, 1);
    // The recording desktop answers the next confirmation with No.
    desktop_->answer = QMessageBox::No;
    // BitBtn5 deletes the selected material line. The question names it, and No writes nothing.
    click("BitBtn5");
    QCOMPARE(desktop_->questions, QStringList{QStringLiteral("Удалить строку «вода»?")});
    QCOMPARE(document->commits, 0);

    // The cleaner's headcount is what her two tools and four protection
    // lines are provided for.
    grid(window.get(), "StringGrid2")->selectCellAt(1, 1);
    // BitBtn6 deletes the selected wage line. Its question also counts the provision lines tied to
    // that position.
    click("BitBtn6");
    QCOMPARE(desktop_->questions.last(),
             QStringLiteral("Удалить строку «Уборщица»?\nНа эту должность рассчитаны строки "
                            "обеспечения (инструмент, охрана труда, канцелярские товары): 6. "
                            "Без нее их суммы станут нулевыми."));
    QCOMPARE(document->commits, 0);

    // From here on, confirmations are answered Yes.
    desktop_->answer = QMessageBox::Yes;
    click("BitBtn5");
    QCOMPARE(document->commits, 1);
    QCOMPARE(document->lastChange.part, model::Change::Work);
    const auto& left = sampleWork(document->organisation()).costs.materials;
    QCOMPARE(left.size(), size_t(1));
    QCOMPARE(left.front().name, QStringLiteral("моющее средство"));
    // The grid follows: the detergent alone, 200.
    QCOMPARE(materials->rowCount(), 3);
    // Column 6 of the total row now holds the detergent's 200 alone.
    QCOMPARE(materials->cell(6, 2), QStringLiteral("200.00р."));

    // The management line's postage.
    open(true, *document);
    grid(window.get(), "StringGrid3")->selectCellAt(1, 1);
    // The answer is still Yes, so the postage line is deleted with its plain question.
    click("BitBtn5");
    QCOMPARE(desktop_->questions.last(), QStringLiteral("Удалить строку «почта»?"));
    QCOMPARE(document->lastChange.part, model::Change::Management);
    QVERIFY(document->organisation().management.expenses[0].empty());
    // The management window's StringGrid10 drops to 0 at column 2, row 1 once the postage line is
    // gone.
    QCOMPARE(grid(window.get(), "StringGrid10")->cell(2, 1), QStringLiteral("0"));
}

void TestCalcEdits::commitRefusalLeavesEverything() {
    open(false, *document);
    StringGrid* materials = grid(window.get(), "StringGrid3");
    // A snapshot of every cell, to show that a refused commit changes nothing on screen.
    const QStringList before = allCells(materials);
    LineDialog* dialog = click("BitBtn10");
    QVERIFY(dialog);
    fill(dialog, {{"name", "ветошь"}, {"norm", "1"}, {"price", "10"}});
    // Set after filling, so only the commit fails and not the checks on the input.
    document->commitError = QStringLiteral("Диск переполнен: изменения не записаны.");
    pressOk(dialog);
    // The document's text is shown word for word, as the only message.
    QCOMPARE(desktop_->messages,
             QStringList{QStringLiteral("Диск переполнен: изменения не записаны.")});
    QVERIFY(dialog->isVisible());
    // The user's input survives the refusal, so OK can be pressed again.
    QCOMPARE(fieldText(dialog, "name"), QStringLiteral("ветошь"));
    QCOMPARE(sampleWork(document->organisation()).costs.materials.size(), size_t(2));
    QCOMPARE(allCells(materials), before);
    // Once the document takes it, OK goes through.
    pressOk(dialog);
    QCOMPARE(sampleWork(document->organisation()).costs.materials.size(), size_t(3));

    // A refused delete leaves the line.
    materials->selectCellAt(1, 1);
    document->commitError = QStringLiteral("Файл пропал.");
    // A delete whose commit is refused shows the document's text, and the line stays.
    click("BitBtn5");
    QCOMPARE(desktop_->messages.last(), QStringLiteral("Файл пропал."));
    QCOMPARE(sampleWork(document->organisation()).costs.materials.size(), size_t(3));
}

// The tabs edit the work whose row was chosen in the tariff grid.
void TestCalcEdits::lineOfTheChosenWork() {
    // A document with a second building. No window is open yet, so replacing the document is
    // allowed here.
    document = std::make_unique<MemoryDocument>(withSecondBuilding());
    open(false, *document);
    // Picks the building by its address in the left tree.
    clickNode(child<QTreeWidget>(window.get(), "TreeView1"), QStringLiteral("Республики, 5"));
    auto* groups = child<QTreeWidget>(window.get(), "TreeView2");
    // Picks the first child of the fifth top-level group.
    groups->setCurrentItem(groups->topLevelItem(4)->child(0));
    // Clicking the tariff grid's cell at column 12, row 3 chooses the work whose lines the tabs
    // then edit.
    clickCell(grid(window.get(), "StringGrid13"), 12, 3);
    LineDialog* dialog = click("BitBtn19");
    QVERIFY(dialog);
    fill(dialog, {{"name", "водостоки"}, {"cost", "5000"}});
    pressOk(dialog);
    QCOMPARE(document->lastChange.part, model::Change::Work);
    // The change names building 2 and work 3, while the stored work is at index 1 of buildings[1].
    // These are ids, not positions.
    QCOMPARE(document->lastChange.building, 2);
    QCOMPARE(document->lastChange.work, 3);
    const model::Work& repair = document->organisation().buildings[1].works[1];
    QCOMPARE(repair.costs.repair.size(), size_t(2));
    // Id 2 comes after the chosen work's one repair line.
    QCOMPARE(repair.costs.repair.back().id, 2);
    // Repair 15 000: VAT 2 700, profit 750, deducted 135 + 150; 18 735.
    QCOMPARE(grid(window.get(), "StringGrid13")->cell(3, 3), QStringLiteral("18735.00"));
    // The repair tab shows the chosen work's repair sum, with the no-break-space grouping.
    QCOMPARE(grid(window.get(), "StringGrid6")->cell(2, 3), QStringLiteral("15\u00A0000.00р."));
}

void TestCalcEdits::changeAndDeleteNeedALine() {
    open(false, *document);
    // With the total row selected, neither change nor delete has a line to act on.
    grid(window.get(), "StringGrid3")->selectCellAt(1, 3); // the total row
    QVERIFY(!click("BitBtn9"));
    QVERIFY(!click("BitBtn5"));
    // BitBtn12 is the fuel tab's change button. The sample has no fuel lines, so nothing can be
    // selected there.
    QVERIFY(!click("BitBtn12")); // fuel: no lines at all
    // Each refusal is a message, not a confirmation question, and no dialog opens.
    QCOMPARE(desktop_->messages,
             QStringList({QStringLiteral("Выберите в таблице строку, которую нужно изменить."),
                          QStringLiteral("Выберите в таблице строку, которую нужно удалить."),
                          QStringLiteral("Выберите в таблице строку, которую нужно изменить.")}));
    QVERIFY(desktop_->questions.isEmpty());
    QCOMPARE(document->commits, 0);
}

void TestCalcEdits::readOnlyDocumentsSayWhy() {
    // Seven buttons: the wage tab's add, change and delete, the material add, and the
    // other-expenses tab's three buttons.
    const char* const tariffButtons[] = {"BitBtn7",  "BitBtn8",  "BitBtn6", "BitBtn10",
                                         "BitBtn27", "BitBtn26", "BitBtn25"};
    // The shared sample is read-only and says why. A reason that is not empty is a precondition of
    // the checks below.
    const QString sampleReason = model::sampleDocument().readOnlyReason();
    QVERIFY(!sampleReason.isEmpty());
    open(false, model::sampleDocument());
    grid(window.get(), "StringGrid2")->selectCellAt(1, 1);
    for (const char* button : tariffButtons)
        QVERIFY2(!click(button), button);
    // Each of the seven clicks gives one notice with the document's reason. No dialog, question or
    // message follows.
    QCOMPARE(desktop_->notices, QStringList(7, sampleReason));
    QVERIFY(desktop_->questions.isEmpty());
    QVERIFY(desktop_->messages.isEmpty());

    desktop_->notices.clear();
    // The member document becomes read-only with its own reason, which the management window must
    // repeat.
    document->setReadOnly(QStringLiteral("Файл открыт только для чтения."));
    open(true, *document);
    QVERIFY(!click("BitBtn7"));
    QVERIFY(!click("BitBtn39"));
    // One notice per button, with the exact reason text given.
    QCOMPARE(desktop_->notices, QStringList(2, QStringLiteral("Файл открыт только для чтения.")));
    QCOMPARE(document->commits, 0);
}

void TestCalcEdits::cancelWritesNothing() {
    open(true, *document);
    QPointer<LineDialog> dialog = click("BitBtn7");
    QVERIFY(dialog);
    fill(dialog, {{"position", "Юрист"}});
    // Cancel must close the dialog without a commit, even after a field was edited.
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    QTRY_VERIFY(dialog.isNull());
    QCOMPARE(document->commits, 0);
    // The management part still has only its one original wage line.
    QCOMPARE(document->organisation().management.costs.wages.size(), size_t(1));
}

void TestCalcEdits::recalculateDrivesTheProgressBar() {
    // This document lives only as long as this function. The reopen below leaves the window on the
    // sample instead.
    WatchedDocument watched(withSecondBuilding());
    open(false, watched);
    // The bar is taken after the window is built and before the recalculate button is clicked.
    watched.bar = child<QProgressBar>(window.get(), "ProgressBar1");
    QVERIFY(!watched.bar->isVisible());
    // BitBtn29 is the tariffs window's recalculate button.
    child<QPushButton>(window.get(), "BitBtn29")->click();
    QCOMPARE(watched.recalculations, 1);
    // Each snapshot is taken after the window's own callback has run. The bar is visible at every
    // step, and its maximum is this document's total of 2.
    QCOMPARE(watched.seen, QStringList({"shown 0/2", "shown 1/2", "shown 2/2"}));
    // Once recalculation ends, the bar is hidden again.
    QVERIFY(!watched.bar->isVisible());
    QVERIFY(desktop_->messages.isEmpty());
    // The sample: nothing to write, nothing to say.
    open(false, model::sampleDocument());
    child<QPushButton>(window.get(), "BitBtn29")->click();
    QVERIFY(!child<QProgressBar>(window.get(), "ProgressBar1")->isVisible());
    QVERIFY(desktop_->messages.isEmpty());
    QVERIFY(desktop_->notices.isEmpty());
}

void TestCalcEdits::recalculationErrorIsShown() {
    WatchedDocument watched(withSecondBuilding());
    open(false, watched);
    watched.bar = child<QProgressBar>(window.get(), "ProgressBar1");
    // Recalculation runs fully, but its result is this error text.
    watched.error = QStringLiteral("Не удалось записать результаты: диск переполнен.");
    child<QPushButton>(window.get(), "BitBtn29")->click();
    // The error is shown word for word, as the only message.
    QCOMPARE(desktop_->messages, QStringList{watched.error});
    // The bar is hidden after a failed recalculation too.
    QVERIFY(!watched.bar->isVisible());
}

// Creates the application object that the widgets need and runs every private slot, each between
// init and cleanup.
QTEST_MAIN(TestCalcEdits)
#include "test_calc_edits.moc"
