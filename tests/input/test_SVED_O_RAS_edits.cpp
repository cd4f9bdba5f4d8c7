// The parameters window on a writable document: "Yes" to its question
// writes what was typed and recalculates; "No" and refused fields write
// nothing.

#include "InputWindows.h"

#include "model/sample.h"
#include "tests/support/MemoryDocument.h"
#include "windows/input/SVED_O_RAS.h"

#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>

#include <functional>
#include <memory>

namespace {

using Set = std::function<void(TForm_SVED_O_RAS*)>;
using Read = std::function<QString(const model::Parameters&)>;

// Makes a setter that types keys into the form's edit named by a pointer to the QLineEdit* member.
// The comma filter applies to what is typed.
Set type(QLineEdit* TForm_SVED_O_RAS::*field, const char* keys) {
    return [=](TForm_SVED_O_RAS* form) { typed(form->*field, QString::fromUtf8(keys)); };
}
// Reads one deflator as QString::number text, six significant digits by default.
Read deflator(double model::Deflators::*member) {
    return [=](const model::Parameters& p) { return QString::number(p.deflators.*member); };
}

// One field changed in the window, and the committed parameters as text.
struct Case {
    // Used as the failure message and to tell the period cases apart by their "period" prefix.
    const char* name;
    Set set;
    Read read;
    const char* kept;
};

using F = TForm_SVED_O_RAS;
using D = model::Deflators;

// In both period cases the end is recomputed from the new start: 01.01.2013 gives 31.12.2013, and
// 29.02.2012 gives 28.02.2013. Profitability is kept as text, so "7,5" typed is stored as "7.5".
// Management is the combo index as an integer, the empty item being 0. The minimum wage "16 242,5"
// loses its space, gets a point for the comma, and is read with precision 15 so the stored value
// is not rounded for display.
const Case cases[] = {
    // The end follows the start: the period stays a year.
    {"period start", [](F* form) { form->DateTimePicker1->setDate(QDate(2013, 1, 1)); },
     [](const model::Parameters& p) {
         return p.periodStart.toString(QStringLiteral("dd.MM.yyyy")) + " - " +
                p.periodEnd.toString(QStringLiteral("dd.MM.yyyy"));
     },
     "01.01.2013 - 31.12.2013"},
    {"period start in a leap year",
     [](F* form) { form->DateTimePicker1->setDate(QDate(2012, 2, 29)); },
     [](const model::Parameters& p) {
         return p.periodStart.toString(QStringLiteral("dd.MM.yyyy")) + " - " +
                p.periodEnd.toString(QStringLiteral("dd.MM.yyyy"));
     },
     "29.02.2012 - 28.02.2013"},
    {"profitability", type(&F::Edit1, "7,5"),
     [](const model::Parameters& p) { return p.plannedProfitability; }, "7.5"},
    {"management spread over works", [](F* form) { form->ComboBox1->setCurrentIndex(2); },
     [](const model::Parameters& p) { return QString::number(int(p.management)); },
     "2"}, // ManagementWay::SpreadOverWorks
    {"management none", [](F* form) { form->ComboBox1->setCurrentIndex(0); },
     [](const model::Parameters& p) { return QString::number(int(p.management)); }, "0"},
    {"materials", type(&F::Edit2, "1.055"), deflator(&D::materials), "1.055"},
    {"fuel", type(&F::Edit3, "1,1"), deflator(&D::fuel), "1.1"},
    {"tools", type(&F::Edit4, "0.9"), deflator(&D::tools), "0.9"},
    {"protection", type(&F::Edit5, "2"), deflator(&D::protection), "2"},
    {"stationery", type(&F::Edit6, "1.07"), deflator(&D::stationery), "1.07"},
    {"minimum wage", type(&F::Edit7, "16 242,5"),
     [](const model::Parameters& p) { return QString::number(p.minimumWage, 'g', 15); }, "16242.5"},
};

// A document whose recalculation takes `steps` tenths of a second.
class SlowDocument : public MemoryDocument {
public:
    using MemoryDocument::MemoryDocument;
    // Reports progress steps + 1 times, from 0 to steps, sleeping 100 ms after each, so the
    // default 10 steps last about 1.1 s. Each report checks for a visible QProgressDialog.
    QString recalculate(const std::function<void(int, int)>& progress) override {
        for (int done = 0; done <= steps; ++done) {
            progress(done, steps);
            if (findProgressShown())
                sawProgress = true;
            QThread::msleep(100);
        }
        // The base call is made with a no-op progress callback after the slow part. The test
        // expects recalculations to read 1 afterwards.
        return MemoryDocument::recalculate([](int, int) {});
    }
    // Scans top-level widgets because the progress dialog is not reachable from the form by name.
    static bool findProgressShown() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<QProgressDialog*>(top) && top->isVisible())
                return true;
        return false;
    }
    int steps = 10;
    // Set once a dialog was seen during any report, so a dialog that appears late still counts.
    bool sawProgress = false;
};

} // namespace

class TestParametersEdits : public InputWindowTest {
    Q_OBJECT
private slots:
    void everyFieldIsKept();
    void deflatorOneShowsBlank();
    void noWritesNothing();
    void unchangedWritesNothing();
    void refused_data();
    void refused();
    void commitRefusalKeepsTheEdits();
    void readOnly();
    void aLongRecalculationShowsItsProgress();
    void changedRefills();

private:
    std::unique_ptr<TForm_SVED_O_RAS> open(MemoryDocument& document) {
        auto form = std::make_unique<TForm_SVED_O_RAS>(document);
        form->show();
        return form;
    }
};

void TestParametersEdits::everyFieldIsKept() {
    for (const Case& c : cases) {
        MemoryDocument document(model::sampleOrganisation());
        auto form = open(document);
        c.set(form.get());
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        // Exactly one question is asked per "OK". asked is cleared because the fixture outlives
        // each loop pass.
        QCOMPARE(fixture->desktop.asked.size(), 1);
        fixture->desktop.asked.clear();
        QVERIFY2(fixture->desktop.told.isEmpty(), c.name);
        QVERIFY2(document.commits == 1, c.name);
        QCOMPARE(document.lastChange.part, model::Change::Parameters);
        // Exactly one recalculation follows the one commit, and the change is tagged Parameters.
        QVERIFY2(document.recalculations == 1, c.name);
        QCOMPARE(c.read(document.organisation().parameters), QString::fromUtf8(c.kept));
        // Outside the period cases the end date must stay the sample's, so other edits do not
        // recompute the period.
        if (!QByteArray(c.name).startsWith("period"))
            QCOMPARE(document.organisation().parameters.periodEnd,
                     model::sampleOrganisation().parameters.periodEnd);
        QVERIFY2(!form->isVisible(), c.name);
    }
}

// A deflator of 1 shows as a blank field, and a blank field keeps 1.
void TestParametersEdits::deflatorOneShowsBlank() {
    model::Organisation o = model::sampleOrganisation();
    // 1.055 shows as typed, while exactly 1 is shown as an empty edit.
    o.parameters.deflators.materials = 1.055;
    o.parameters.deflators.fuel = 1;
    MemoryDocument document(o);
    auto form = open(document);
    QCOMPARE(form->Edit2->text(), QStringLiteral("1.055"));
    QCOMPARE(form->Edit3->text(), QString());
    form->Edit2->clear();
    // A lone space counts as blank, so Edit3 keeps 1, just as a cleared Edit2 goes back to 1.
    typed(form->Edit3, QStringLiteral(" "));
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(document.organisation().parameters.deflators.materials, 1.0);
    QCOMPARE(document.organisation().parameters.deflators.fuel, 1.0);
}

void TestParametersEdits::noWritesNothing() {
    MemoryDocument document(model::sampleOrganisation());
    auto form = open(document);
    typed(form->Edit1, QStringLiteral("12"));
    fixture->desktop.answer = QMessageBox::No;
    // "No" to the question writes and recalculates nothing, yet still closes the window.
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(document.commits, 0);
    QCOMPARE(document.recalculations, 0);
    QVERIFY(!form->isVisible());
}

// "OK" and "Yes" with nothing changed: nothing written, journalled or
// recalculated.
void TestParametersEdits::unchangedWritesNothing() {
    MemoryDocument document(model::sampleOrganisation());
    auto form = open(document);
    fixture->desktop.answer = QMessageBox::Yes;
    // Answering "Yes" with no edit made is not a change: no commit and no recalculation, but the
    // window closes.
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(document.commits, 0);
    QCOMPARE(document.recalculations, 0);
    QVERIFY(!form->isVisible());
}

void TestParametersEdits::refused_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("named");
    // Each row pastes a bad value with setText, past the key filter. named is the text the message
    // must contain to point at the field.
    QTest::newRow("profitability a word") << "Edit1"
                                          << "пять"
                                          << "рентабельности";
    QTest::newRow("profitability below 0") << "Edit1"
                                           << "-5"
                                           << "рентабельности";
    QTest::newRow("a comma and a point pasted") << "Edit2"
                                                << "1,0.5"
                                                << "Материалы";
    QTest::newRow("minimum wage a word") << "Edit7"
                                         << "МРОТ"
                                         << "МРОТ, руб./мес.";
    // A deflator of 0 is refused, though blank means 1.
    QTest::newRow("deflator 0") << "Edit3"
                                << "0"
                                << "Топливо и ГСМ";
    QTest::newRow("deflator below 0") << "Edit4"
                                      << "-1"
                                      << "Инструменты и обор.";
    QTest::newRow("deflator not a number") << "Edit6"
                                           << "x"
                                           << "Канцелярские товары";
}

void TestParametersEdits::refused() {
    QFETCH(QString, field);
    QFETCH(QString, pasted);
    QFETCH(QString, named);
    MemoryDocument document(model::sampleOrganisation());
    auto form = open(document);
    auto* edit = child<QLineEdit>(form.get(), field);
    edit->setText(pasted);
    // Validation happens before the question, so a refusal produces a message in told and the
    // window stays open.
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(fixture->desktop.told.size(), 1);
    QVERIFY2(fixture->desktop.told[0].text.contains(named),
             qPrintable(fixture->desktop.told[0].text));
    QCOMPARE(document.commits, 0);
    QCOMPARE(document.recalculations, 0);
    QVERIFY(form->isVisible());
    QCOMPARE(edit->text(), pasted);
    // Focus goes to the refused edit. This window has no tabs, so no page check is needed.
    QCOMPARE(form->focusWidget(), edit);
}

void TestParametersEdits::commitRefusalKeepsTheEdits() {
    MemoryDocument document(model::sampleOrganisation());
    document.commitError = QStringLiteral("Файл исчез во время записи.");
    auto form = open(document);
    typed(form->Edit1, QStringLiteral("9"));
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(fixture->desktop.told.size(), 1);
    QCOMPARE(fixture->desktop.told[0].text, QStringLiteral("Файл исчез во время записи."));
    // With the commit failing there is no recalculation, so recalculation runs only after a
    // successful write.
    QCOMPARE(document.recalculations, 0);
    QVERIFY(form->isVisible());
    QCOMPARE(form->Edit1->text(), QStringLiteral("9"));
    // plannedProfitability is compared as text: the sample's "5" stays while the edit still shows
    // "9".
    QCOMPARE(document.organisation().parameters.plannedProfitability, QStringLiteral("5"));
}

void TestParametersEdits::readOnly() {
    const QString reason = QStringLiteral("База данных создана более новой версией программы.");
    MemoryDocument document(model::sampleOrganisation());
    document.setReadOnly(reason);
    auto form = open(document);
    // The reason appears as Button1's tooltip and as ReadOnlyNote, as in the organisation window.
    QVERIFY(!form->Button1->isEnabled());
    QCOMPARE(form->Button1->toolTip(), reason);
    auto* note = child<QLabel>(form.get(), QStringLiteral("ReadOnlyNote"));
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), reason);

    // A form with no document keeps "OK" enabled and the note hidden.
    TForm_SVED_O_RAS sample;
    QVERIFY(sample.Button1->isEnabled());
    QVERIFY(child<QLabel>(&sample, QStringLiteral("ReadOnlyNote"))->isHidden());
}

// Over a second the progress bar appears; a quick one shows none.
void TestParametersEdits::aLongRecalculationShowsItsProgress() {
    SlowDocument slow(model::sampleOrganisation());
    auto form = open(slow);
    typed(form->Edit1, QStringLiteral("7"));
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(slow.recalculations, 1);
    QVERIFY(slow.sawProgress);
    // The dialog must be gone once the recalculation returns.
    QVERIFY(!SlowDocument::findProgressShown());

    SlowDocument quick(model::sampleOrganisation());
    // With one step the recalculation lasts about 0.2 s, too short for any progress report to find
    // the dialog shown.
    quick.steps = 1;
    auto other = open(quick);
    typed(other->Edit1, QStringLiteral("7"));
    QTest::mouseClick(other->Button1, Qt::LeftButton);
    QCOMPARE(quick.recalculations, 1);
    QVERIFY(!quick.sawProgress);
}

void TestParametersEdits::changedRefills() {
    MemoryDocument document(model::sampleOrganisation());
    auto form = open(document);
    model::Organisation other = model::sampleOrganisation();
    other.parameters.periodStart = QDate(2020, 2, 1);
    other.parameters.plannedProfitability = QStringLiteral("12");
    other.parameters.management = model::ManagementWay::SpreadOverWorks;
    other.parameters.deflators.stationery = 1.2;
    // replace() alone must refill the open window: the date, the profitability text, the combo
    // index 2 for SpreadOverWorks, and 1.2 in the stationery edit.
    document.replace(other);
    QCOMPARE(form->DateTimePicker1->date(), QDate(2020, 2, 1));
    QCOMPARE(form->Edit1->text(), QStringLiteral("12"));
    QCOMPARE(form->ComboBox1->currentIndex(), 2);
    QCOMPARE(form->Edit6->text(), QStringLiteral("1.2"));
}

QTEST_MAIN(TestParametersEdits)
#include "test_SVED_O_RAS_edits.moc"
