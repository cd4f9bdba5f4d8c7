/*
 * Drives the parameters window as the main form opens it, inside an MDI sub-window. The tests
 * check its initial contents, layout, tab order and reuse, and what "OK", "Отмена", Enter, Escape
 * and comma keys do. Each window is reached through open(), which asks the fixture to run
 * TMainForm::CreateSVED_O_RAS with the window's caption. Opening it again while it is up returns
 * the same form and activates its sub-window rather than making a second one. "OK" asks a question
 * through the fixture's desktop and closes the window whatever the answer; the reopened window
 * starts from its defaults again.
 */
#include "InputWindows.h"

#include "windows/input/SVED_O_RAS.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>

namespace {

// The caption comes from the work-window table. It is passed to every open so the fixture can find
// an already open window by it.
const QString caption = workWindow(WorkWindowId::Parameters).caption();

} // namespace

class TestSVED_O_RAS : public InputWindowTest {
    Q_OBJECT
private slots:
    void opensWithItsInitialContents();
    void opensFixedAtTheTopLeftOfTheFrame();
    void placesEveryControl_data();
    void placesEveryControl();
    void tabOrder();
    void listFilledOnceAcrossActivations();
    void openedOverAMaximizedWindow();
    void okAsksThenCloses_data();
    void okAsksThenCloses();
    void okShowsTheQuestionBox();
    void cancelClosesWithoutAsking();
    void enterAndEscPressNoButton();
    void commaBecomesPoint_data();
    void commaBecomesPoint();
    void broughtForwardKeepsEdits();

private:
    TForm_SVED_O_RAS* open() {
        return fixture->open<TForm_SVED_O_RAS>(&TMainForm::CreateSVED_O_RAS, caption);
    }
};

void TestSVED_O_RAS::opensWithItsInitialContents() {
    TForm_SVED_O_RAS* form = open();
    QVERIFY(form);
    fixture->screenshot(QStringLiteral("SVED_O_RAS"));
    QCOMPARE(form->objectName(), QStringLiteral("Form_SVED_O_RAS"));
    QCOMPARE(form->font().pixelSize(), 11);
    // The date and the profitability "5" are the window's built-in defaults; no document is given
    // here.
    QCOMPARE(form->DateTimePicker1->date(), QDate(2012, 6, 1));
    // The Russian short form, whatever the machine's locale.
    QCOMPARE(form->DateTimePicker1->text(), QStringLiteral("01.06.2012"));
    QCOMPARE(form->Edit1->text(), QStringLiteral("5"));
    // Empty deflator edits are the blank state the window opens in.
    for (QLineEdit* deflator : {form->Edit2, form->Edit3, form->Edit4, form->Edit5, form->Edit6})
        QVERIFY(deflator->text().isEmpty());

    QComboBox* list = form->ComboBox1;
    QVERIFY(!list->isEditable());
    // Item 0 is an empty choice. The window opens on item 1, so the empty item is never the
    // default.
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->itemText(0), QString());
    QCOMPARE(list->itemText(1), QStringLiteral("Отдельная услуга"));
    QCOMPARE(list->itemText(2), QStringLiteral("Общеэсплуатационные расходы"));
    QCOMPARE(list->currentIndex(), 1);
    QCOMPARE(list->currentText(), QStringLiteral("Отдельная услуга"));

    QCOMPARE(form->GroupBox1->title(), QStringLiteral("Индекс-дефляторы цен на:"));
    QCOMPARE(form->Button1->text(), QStringLiteral("OK"));
    QCOMPARE(form->Button2->text(), QStringLiteral("Отмена"));
    verifyLabelsLevel(form);
}

void TestSVED_O_RAS::opensFixedAtTheTopLeftOfTheFrame() {
    TForm_SVED_O_RAS* form = open();
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    QVERIFY(sub);
    // The designed client size. min == max on the sub-window fixes its size, and the maximize
    // button is removed while minimize and the system menu stay.
    QCOMPARE(form->size(), QSize(442, 279));
    QCOMPARE(sub->pos(), QPoint(0, 0));
    QCOMPARE(sub->minimumSize(), sub->maximumSize());
    QVERIFY(!(sub->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(sub->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(sub->windowFlags() & Qt::WindowSystemMenuHint);
}

void TestSVED_O_RAS::placesEveryControl_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    // geometry() is relative to each control's parent. The small offsets of Edit2–Edit6 are
    // measured inside GroupBox1, not the form.
    const std::pair<const char*, QRect> places[] = {
        {"DateTimePicker1", {264, 8, 169, 21}}, {"Edit1", {264, 35, 169, 21}},
        {"ComboBox1", {264, 62, 169, 21}},      {"Edit7", {264, 89, 169, 21}},
        {"Button1", {276, 247, 75, 25}},        {"Button2", {357, 247, 75, 25}},
        {"GroupBox1", {8, 116, 425, 125}},      {"Edit2", {95, 28, 105, 21}},
        {"Edit3", {95, 55, 105, 21}},           {"Edit4", {334, 28, 83, 21}},
        {"Edit5", {334, 55, 83, 21}},           {"Edit6", {333, 81, 84, 21}},
    };
    for (const auto& [name, place] : places)
        QTest::newRow(name) << QString::fromLatin1(name) << place;
}

void TestSVED_O_RAS::placesEveryControl() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QWidget* control = child<QWidget>(open(), name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), place);
}

void TestSVED_O_RAS::tabOrder() {
    TForm_SVED_O_RAS* form = open();
    const QStringList expected{"DateTimePicker1", "Edit1",   "ComboBox1", "Edit7",
                               "Button1",         "Button2", "Edit2",     "Edit3",
                               "Edit4",           "Edit5",   "Edit6"};
    QStringList order;
    // Walks the whole focus chain from the picker back to itself. Only the first appearance of
    // each expected name is kept, so unlisted widgets in the chain (labels, the sub-window, inner
    // editors) do not affect the result.
    QWidget* w = form->DateTimePicker1;
    do {
        if (expected.contains(w->objectName()) && !order.contains(w->objectName()))
            order.append(w->objectName());
        w = w->nextInFocusChain();
    } while (w != form->DateTimePicker1);
    QCOMPARE(order, expected);
}

void TestSVED_O_RAS::listFilledOnceAcrossActivations() {
    TForm_SVED_O_RAS* form = open();
    // Item 2 is picked before another window is activated. If reactivation refilled the list, the
    // count would grow or the choice would be lost.
    form->ComboBox1->setCurrentIndex(2);
    // Opening the organisation window takes activation away, so the next open() has to bring this
    // sub-window forward.
    MainForm->CreateSVED_OB_ORG(workWindow(WorkWindowId::Organisation).caption());
    QVERIFY(MainForm->mdiArea()->activeSubWindow() != form->parentWidget());
    QCOMPARE(open(), form);
    QCOMPARE(MainForm->mdiArea()->activeSubWindow(), form->parentWidget());
    MainForm->mdiArea()->activatePreviousSubWindow();
    MainForm->mdiArea()->activateNextSubWindow();
    QCOMPARE(form->ComboBox1->count(), 3);
    QCOMPARE(form->ComboBox1->currentText(), QStringLiteral("Общеэсплуатационные расходы"));
}

// Opened while another window is maximized, the window keeps its designed
// size instead of a maximized frame around it, and its list is full.
void TestSVED_O_RAS::openedOverAMaximizedWindow() {
    MainForm->CreateDOMA(workWindow(WorkWindowId::Objects).caption());
    // A new sub-window opened while the active one is maximized would normally be maximized too.
    // The window must refuse that and keep its fixed size.
    MainForm->mdiArea()->activeSubWindow()->showMaximized();
    TForm_SVED_O_RAS* form = open();
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    QVERIFY(!sub->isMaximized());
    QCOMPARE(form->size(), QSize(442, 279));
    QCOMPARE(form->ComboBox1->count(), 3);
    QCOMPARE(form->ComboBox1->currentText(), QStringLiteral("Отдельная услуга"));
}

void TestSVED_O_RAS::okAsksThenCloses_data() {
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("Yes") << QMessageBox::Yes;
    QTest::newRow("No") << QMessageBox::No;
}

void TestSVED_O_RAS::okAsksThenCloses() {
    QFETCH(QMessageBox::StandardButton, answer);
    // The fixture's desktop answers the question without showing a box.
    fixture->desktop.answer = answer;
    QPointer<TForm_SVED_O_RAS> form = open();
    form->Edit1->setText(QStringLiteral("12"));
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(fixture->desktop.asked.size(), 1);
    QCOMPARE(fixture->desktop.asked[0].text, QStringLiteral("Изменить параметры расчета?"));
    // QTRY_VERIFY keeps processing events until the QPointer goes null, since the form may be
    // destroyed only after control returns to the event loop.
    QTRY_VERIFY(form.isNull());
    QVERIFY(fixture->subWindows().isEmpty());

    TForm_SVED_O_RAS* reopened = open();
    // The reopened window is back at its defaults, so nothing typed before "OK" was kept by the
    // window itself, whichever answer was given.
    QCOMPARE(reopened->Edit1->text(), QStringLiteral("5"));
    QCOMPARE(reopened->ComboBox1->currentIndex(), 1);
}

// The real question box: question icon, Yes and No; answering No closes
// the window all the same.
void TestSVED_O_RAS::okShowsTheQuestionBox() {
    // With no fixture desktop the window shows a real QMessageBox.
    setDesktop(nullptr);
    QPointer<TForm_SVED_O_RAS> form = open();
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    // The click on Button1 blocks inside the box's modal loop. The zero-delay timer fires inside
    // that loop, reads the box and presses No, letting the click return. A failed QVERIFY here
    // only leaves the lambda.
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        text = box->text();
        icon = box->icon();
        buttons = box->standardButtons();
        QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
    });
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(text, QStringLiteral("Изменить параметры расчета?"));
    QCOMPARE(icon, QMessageBox::Question);
    QCOMPARE(buttons, QMessageBox::Yes | QMessageBox::No);
    QTRY_VERIFY(form.isNull());
    QVERIFY(fixture->subWindows().isEmpty());
}

void TestSVED_O_RAS::cancelClosesWithoutAsking() {
    QPointer<TForm_SVED_O_RAS> form = open();
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    QVERIFY(fixture->desktop.asked.isEmpty());
    QTRY_VERIFY(form.isNull());
    QVERIFY(fixture->subWindows().isEmpty());
}

void TestSVED_O_RAS::enterAndEscPressNoButton() {
    QPointer<TForm_SVED_O_RAS> form = open();
    // Return and Enter are sent to an edit, to the last deflator and to the combo box, followed by
    // Escape. None may act as a default or cancel button.
    for (QWidget* focus : {static_cast<QWidget*>(form->Edit1), static_cast<QWidget*>(form->Edit6),
                           static_cast<QWidget*>(form->ComboBox1)}) {
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Return);
        QTest::keyClick(focus, Qt::Key_Enter);
        QTest::keyClick(focus, Qt::Key_Escape);
    }
    // Any close or question posted by those keys would have come through after this, so the checks
    // below see it.
    QCoreApplication::processEvents();
    QVERIFY(fixture->desktop.asked.isEmpty());
    QVERIFY(!form.isNull());
    QCOMPARE(fixture->subWindows().size(), 1);
}

void TestSVED_O_RAS::commaBecomesPoint_data() {
    QTest::addColumn<QString>("field");
    for (const char* field : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6"})
        QTest::newRow(field) << QString::fromLatin1(field);
}

void TestSVED_O_RAS::commaBecomesPoint() {
    QFETCH(QString, field);
    QLineEdit* edit = child<QLineEdit>(open(), field);
    QVERIFY(edit);
    // typed() returns the edit's text after key-by-key input. Each comma key becomes a point
    // whatever the surrounding text, so "a,b," turns into "a.b.".
    QCOMPARE(typed(edit, QStringLiteral("2,5")), QStringLiteral("2.5"));
    QCOMPARE(typed(edit, QStringLiteral("a,b,")), QStringLiteral("a.b."));
    edit->clear();
    // insert() goes round the key filter, so text entered this way keeps its comma. The edits
    // windows must then refuse or parse such text on "OK".
    edit->insert(QStringLiteral("2,5")); // pasted text keeps its comma
    QCOMPARE(edit->text(), QStringLiteral("2,5"));
}

void TestSVED_O_RAS::broughtForwardKeepsEdits() {
    TForm_SVED_O_RAS* form = open();
    typed(form->Edit1, QStringLiteral("7"));
    form->DateTimePicker1->setDate(QDate(2013, 1, 1));
    // Opening again brings the existing form forward with the typed value and the changed date
    // intact.
    QCOMPARE(open(), form);
    QCOMPARE(fixture->subWindows().size(), 1);
    QCOMPARE(form->Edit1->text(), QStringLiteral("7"));
    QCOMPARE(form->DateTimePicker1->date(), QDate(2013, 1, 1));
}

QTEST_MAIN(TestSVED_O_RAS)
#include "test_SVED_O_RAS.moc"
