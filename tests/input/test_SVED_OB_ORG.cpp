/*
 * Tests the organisation-details window that the main form opens as an MDI sub-window. The checks
 * cover its default texts, tabs, fixed frame, control geometry, the three tax-regime boxes
 * switched by radio buttons, decimal-comma handling, closing, and being brought forward on a
 * second open. The `defaults` and `rateBoxes` tables feed the data-driven tests. `open()` goes
 * through the fixture with the window's caption, so a second call while the window exists returns
 * that same window. `choose()` switches regimes the way a user would, and `itemIndex()` and the
 * box visibility are read back after it.
 */
#include "InputWindows.h"

#include "windows/input/SVED_OB_ORG.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// The caption from the work-window registry, passed to the fixture each time the window is opened
// or brought forward.
const QString caption = workWindow(WorkWindowId::Organisation).caption();

// One expected default: the field's object name and the text it must show when the window opens.
struct Default {
    const char* field;
    const char* text;
};

// Every text field with its sample value; the e-mail and web addresses are
// checked for their form only.
const Default defaults[] = {
    {"Edit1", "ООО \"RU Didavoveravu\""},
    {"Edit2", "Общество с ограниченной ответственностью \"RU Didavoveravu\""},
    {"Edit3", "625500, г. Тюмень, ул. Ленина, 100"},
    {"Edit4", "625500, г. Тюмень, ул. Ленина, 100"},
    {"Edit5", "625500, г. Тюмень, ул. Ленина, 100"},
    {"Edit6", "(3452)11-11-11"},
    {"Edit9", "Фамилия Имя Отчество"},
    {"Edit10", "с 9.00 до 18.00"},
    {"Edit11", "с 10.00 до 11.00"},
    {"Edit12", "круглосуточно"},
    {"Edit14", "11111111111"},
    {"Edit16", "11111111111"},
    {"Edit15", "11111111111"},
    {"Edit17", "ИФНС по г. Тюмени №14"},
    {"Edit21", "18"},
    {"Edit22", "20"},
    {"Edit23", "2"},
    {"Edit25", "22"},
    {"Edit26", "3.1"},
    {"Edit27", "5.1"},
    {"Edit28", "0"},
    {"Edit29", ""},
    {"Edit41", ""},
    {"Edit31", ""},
    {"Edit32", ""},
    {"Edit33", ""},
    {"Edit34", ""},
    {"Edit35", ""},
    {"Edit37", ""},
    {"Edit38", ""},
    {"Edit39", ""},
    {"Edit40", ""},
    {"Edit18", "1111111111"},
    {"Edit19", "11111111111"},
};

// The rate fields of each regime's box, in their order from top to bottom.
const QStringList rateBoxes[] = {
    {"Edit21", "Edit22", "Edit23", "Edit25", "Edit26", "Edit27", "Edit28"},
    {"Edit29", "Edit41", "Edit31", "Edit32", "Edit33", "Edit34"},
    {"Edit35", "Edit37", "Edit38", "Edit39", "Edit40"},
};

} // namespace

class TestSVED_OB_ORG : public InputWindowTest {
    Q_OBJECT
private slots:
    void opensWithItsDefaults_data();
    void opensWithItsDefaults();
    void opensOnTheFirstTabWithTheTraditionalRegime();
    void opensInAFixedFrame();
    void placesItsControls();
    void regimeSwitchKeepsTheRates();
    void commaFilter_data();
    void commaFilter();
    void buttonsClose_data();
    void buttonsClose();
    void enterAndEscPressNoButton();
    void broughtForwardKeepsEdits();

private:
    // Opens the window through the main form's `CreateSVED_OB_ORG`; if it is already open, the
    // same form comes back (see broughtForwardKeepsEdits).
    TSVED_OB_ORG_CHILD* open() {
        return fixture->open<TSVED_OB_ORG_CHILD>(&TMainForm::CreateSVED_OB_ORG, caption);
    }
    // Clicks a regime on the "Коды" tab, as a user would.
    void choose(TSVED_OB_ORG_CHILD* form, int regime) {
        // The radio buttons sit on the "Коды" tab, so that tab is made current first, where they
        // are shown and can be clicked.
        form->PageControl1->setCurrentIndex(1);
        const QList<QRadioButton*> choices = form->RadioGroup1->findChildren<QRadioButton*>();
        QRadioButton* choice = choices.at(regime);
        // Clicks 8 pixels in from the left edge at half the button's height, over the button's own
        // area.
        QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(8, choice->height() / 2));
    }
};

void TestSVED_OB_ORG::opensWithItsDefaults_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    // One data row per table entry, named after the field, so a failing field is named in the
    // output.
    for (const Default& d : defaults)
        QTest::newRow(d.field) << QString::fromLatin1(d.field) << QString::fromUtf8(d.text);
}

void TestSVED_OB_ORG::opensWithItsDefaults() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QLineEdit* edit = child<QLineEdit>(open(), field);
    QVERIFY(edit);
    QCOMPARE(edit->text(), text);
}

void TestSVED_OB_ORG::opensOnTheFirstTabWithTheTraditionalRegime() {
    TSVED_OB_ORG_CHILD* form = open();
    QVERIFY(form);
    fixture->screenshot(QStringLiteral("SVED_OB_ORG-1"));
    QCOMPARE(form->objectName(), QStringLiteral("SVED_OB_ORG_CHILD"));
    QTabWidget* pages = form->PageControl1;
    QCOMPARE(pages->count(), 3);
    QCOMPARE(pages->currentIndex(), 0);
    QCOMPARE(pages->tabText(0), QStringLiteral("Организация"));
    QCOMPARE(pages->tabText(1), QStringLiteral("Коды"));
    QCOMPARE(pages->tabText(2), QStringLiteral("Дополнительные сведения"));
    QCOMPARE(pages->widget(1)->objectName(), QStringLiteral("TabSheet2"));

    QVERIFY(child<QLineEdit>(form, "Edit7")->text().contains(QLatin1Char('@')));
    for (const char* web : {"Edit8", "Edit20"})
        QVERIFY(child<QLineEdit>(form, web)->text().startsWith(QStringLiteral("http://")));

    auto* date = child<QDateEdit>(form, "DateTimePicker1");
    QCOMPARE(date->date(), QDate(2001, 1, 1));
    // The date is shown in day.month.year form with leading zeros.
    QCOMPARE(date->text(), QStringLiteral("01.01.2001"));

    QCOMPARE(form->RadioGroup1->title(), QStringLiteral("Система налогообложения"));
    QCOMPARE(form->itemIndex(), 0);
    const QList<QRadioButton*> choices = form->RadioGroup1->findChildren<QRadioButton*>();
    QCOMPARE(choices.size(), 3);
    QCOMPARE(choices[0]->text(), QStringLiteral("Традиционная система налогообложения"));
    QCOMPARE(choices[1]->text(),
             QStringLiteral("Упрощенная (доходы, уменьшенные на величину расходов)"));
    QCOMPARE(choices[2]->text(), QStringLiteral("Упрощенная (доходы)"));
    // Only the traditional regime's box is visible at first, and each box's title repeats the
    // label of its radio button.
    QVERIFY(!form->GroupBox3->isHidden());
    QVERIFY(form->GroupBox4->isHidden());
    QVERIFY(form->GroupBox5->isHidden());
    QCOMPARE(form->GroupBox3->title(), choices[0]->text());
    QCOMPARE(form->GroupBox4->title(), choices[1]->text());
    QCOMPARE(form->GroupBox5->title(), choices[2]->text());

    pages->setCurrentIndex(1);
    fixture->screenshot(QStringLiteral("SVED_OB_ORG-2"));
    pages->setCurrentIndex(2);
    fixture->screenshot(QStringLiteral("SVED_OB_ORG-3"));
}

void TestSVED_OB_ORG::opensInAFixedFrame() {
    TSVED_OB_ORG_CHILD* form = open();
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    QVERIFY(sub);
    // The inner form is 600×511; equal minimum and maximum sizes mean the sub-window cannot be
    // resized, and only the minimize button is offered.
    QCOMPARE(form->size(), QSize(600, 511));
    QCOMPARE(sub->minimumSize(), sub->maximumSize());
    QVERIFY(!(sub->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(sub->windowFlags() & Qt::WindowMinimizeButtonHint);
}

void TestSVED_OB_ORG::placesItsControls() {
    TSVED_OB_ORG_CHILD* form = open();
    // Expected geometry of each named control relative to its parent; the three regime boxes share
    // one rectangle, since only one is visible at a time.
    const std::pair<const char*, QRect> places[] = {
        {"PageControl1", {0, 0, 593, 473}},  {"Button1", {176, 479, 104, 25}},
        {"Button2", {288, 479, 104, 25}},    {"GroupBox1", {3, 3, 579, 110}},
        {"RadioGroup1", {3, 128, 579, 105}}, {"GroupBox3", {3, 239, 579, 202}},
        {"GroupBox4", {3, 239, 579, 202}},   {"GroupBox5", {3, 239, 579, 202}},
        {"GroupBox2", {3, 3, 579, 118}},
    };
    for (const auto& [name, place] : places)
        QCOMPARE(child<QWidget>(form, name)->geometry(), place);
    QCOMPARE(form->Button1->text(), QStringLiteral("OK"));
    QCOMPARE(form->Button2->text(), QStringLiteral("Отмена"));

    // Rate fields 121 wide at 280, rows 24 apart.
    for (const QStringList& box : rateBoxes)
        for (int row = 0; row < box.size(); ++row) {
            QLineEdit* rate = child<QLineEdit>(form, box[row]);
            QCOMPARE(rate->x(), 280);
            QCOMPARE(rate->width(), 121);
            // For example, the third field of box 0 (Edit23) must sit 48 pixels below Edit21.
            QCOMPARE(rate->y(), child<QLineEdit>(form, box[0])->y() + 24 * row);
        }
    // The organisation's fields one below the other, to one right edge.
    QLineEdit* first = child<QLineEdit>(form, "Edit1");
    for (int n = 1; n <= 12; ++n) {
        QLineEdit* edit = child<QLineEdit>(form, QStringLiteral("Edit%1").arg(n));
        // Edit1 to Edit12 step 27 pixels, so Edit12 lies 297 below Edit1; the e-mail and web
        // fields are part of this column.
        QCOMPARE(edit->y(), first->y() + 27 * (n - 1));
        QCOMPARE(edit->geometry().right(), first->geometry().right());
    }
    verifyLabelsLevel(form);
}

void TestSVED_OB_ORG::regimeSwitchKeepsTheRates() {
    TSVED_OB_ORG_CHILD* form = open();
    auto* vat = child<QLineEdit>(form, "Edit21");
    auto* incomeRate = child<QLineEdit>(form, "Edit35");
    auto* minimumRate = child<QLineEdit>(form, "Edit41");
    // Changes the first field of the traditional box before leaving it, so the check on returning
    // shows the edit was kept while the box was hidden.
    typed(vat, QStringLiteral("20"));

    choose(form, 2);
    QCOMPARE(form->itemIndex(), 2);
    QVERIFY(form->GroupBox3->isHidden());
    QVERIFY(form->GroupBox4->isHidden());
    QVERIFY(!form->GroupBox5->isHidden());
    for (const QString& name : rateBoxes[2])
        QVERIFY(child<QLineEdit>(form, name)->isVisible());
    // The simplified-income box starts with an empty rate field.
    QVERIFY(incomeRate->text().isEmpty());
    typed(incomeRate, QStringLiteral("6"));

    choose(form, 1);
    QVERIFY(form->GroupBox3->isHidden());
    QVERIFY(!form->GroupBox4->isHidden());
    QVERIFY(form->GroupBox5->isHidden());
    typed(minimumRate, QStringLiteral("1"));

    choose(form, 0);
    QVERIFY(!form->GroupBox3->isHidden());
    QVERIFY(form->GroupBox4->isHidden());
    QVERIFY(form->GroupBox5->isHidden());
    QCOMPARE(vat->text(), QStringLiteral("20"));
    // The other traditional-regime rates still hold their defaults from the `defaults` table, in
    // box order.
    const QStringList others{"20", "2", "22", "3.1", "5.1", "0"};
    for (int i = 1; i < rateBoxes[0].size(); ++i)
        QCOMPARE(child<QLineEdit>(form, rateBoxes[0][i])->text(), others[i - 1]);

    choose(form, 2);
    QCOMPARE(incomeRate->text(), QStringLiteral("6"));
    choose(form, 1);
    QCOMPARE(minimumRate->text(), QStringLiteral("1"));

    // The keyboard moves the choice as well.
    QRadioButton* second = form->findChildren<QRadioButton*>().at(1);
    second->setFocus();
    QTest::keyClick(second, Qt::Key_Down);
    QCOMPARE(form->itemIndex(), 2);
    QVERIFY(!form->GroupBox5->isHidden());
}

void TestSVED_OB_ORG::commaFilter_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("regime");
    QTest::addColumn<QString>("result");
    // Every rate field must turn a typed "5,5" into "5.5"; its regime is chosen first so the field
    // is visible when typed into.
    for (int regime = 0; regime < 3; ++regime)
        for (const QString& rate : rateBoxes[regime])
            QTest::newRow(qPrintable(rate)) << rate << regime << QStringLiteral("5.5");
    // Edit1 to Edit20 are not rate fields and must keep the comma as typed.
    for (int n = 1; n <= 20; ++n) {
        if (n == 13)
            continue; // no field bears that name
        const QString field = QStringLiteral("Edit%1").arg(n);
        QTest::newRow(qPrintable(field)) << field << 0 << QStringLiteral("5,5");
    }
}

void TestSVED_OB_ORG::commaFilter() {
    QFETCH(QString, field);
    QFETCH(int, regime);
    QFETCH(QString, result);
    TSVED_OB_ORG_CHILD* form = open();
    choose(form, regime);
    QLineEdit* edit = child<QLineEdit>(form, field);
    QVERIFY(edit);
    QCOMPARE(typed(edit, QStringLiteral("5,5")), result);
}

void TestSVED_OB_ORG::buttonsClose_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("OK") << QStringLiteral("Button1");
    QTest::newRow("Отмена") << QStringLiteral("Button2");
}

void TestSVED_OB_ORG::buttonsClose() {
    QFETCH(QString, button);
    // A `QPointer` becomes null once the form is destroyed; `QTRY_VERIFY` polls for that, because
    // the window may go away only after the click has returned.
    QPointer<TSVED_OB_ORG_CHILD> form = open();
    typed(child<QLineEdit>(form, "Edit1"), QStringLiteral("OOO X"));
    choose(form, 2);
    QTest::mouseClick(child<QPushButton>(form, button), Qt::LeftButton);
    QTRY_VERIFY(form.isNull());
    QVERIFY(fixture->subWindows().isEmpty());
    // Neither button asks a question before closing, even though a field and the regime were
    // changed.
    QVERIFY(fixture->desktop.asked.isEmpty());

    form = open();
    // A fresh open shows the defaults and the first regime again, so edits made before closing are
    // not kept.
    QCOMPARE(child<QLineEdit>(form, "Edit1")->text(), QStringLiteral("ООО \"RU Didavoveravu\""));
    QCOMPARE(form->itemIndex(), 0);
    QVERIFY(!form->GroupBox3->isHidden());
}

void TestSVED_OB_ORG::enterAndEscPressNoButton() {
    QPointer<TSVED_OB_ORG_CHILD> form = open();
    for (const char* name : {"Edit1", "Edit12"}) {
        QLineEdit* edit = child<QLineEdit>(form, name);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClick(edit, Qt::Key_Escape);
    }
    // Lets any queued close or button action run before checking that the window is still there.
    QCoreApplication::processEvents();
    QVERIFY(!form.isNull());
    QCOMPARE(fixture->subWindows().size(), 1);
}

void TestSVED_OB_ORG::broughtForwardKeepsEdits() {
    TSVED_OB_ORG_CHILD* form = open();
    typed(child<QLineEdit>(form, "Edit14"), QStringLiteral("7203000000"));
    choose(form, 1);
    // Opening a second window and then asking for this one again must return the same form, with
    // the typed INN-like value and the regime choice intact.
    MainForm->CreateSVED_O_RAS(workWindow(WorkWindowId::Parameters).caption());
    QCOMPARE(open(), form);
    QCOMPARE(fixture->subWindows().size(), 2);
    QCOMPARE(child<QLineEdit>(form, "Edit14")->text(), QStringLiteral("7203000000"));
    QCOMPARE(form->itemIndex(), 1);
    QVERIFY(!form->GroupBox4->isHidden());
}

QTEST_MAIN(TestSVED_OB_ORG)
#include "test_SVED_OB_ORG.moc"
