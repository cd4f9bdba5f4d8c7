// The organisation window on a writable document: what is typed reaches the
// document on "OK", and what cannot be written is refused with the field
// named and the window kept open.

#include "InputWindows.h"

#include "model/sample.h"
#include "tests/support/MemoryDocument.h"
#include "windows/input/SVED_OB_ORG.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <functional>
#include <memory>

namespace {

using Read = std::function<QString(const model::Organisation&)>;

// Builds a reader for one QString member of Particulars through a pointer to member, so text
// fields and rates can share one Case table.
Read text(QString model::Particulars::*member) {
    return [member](const model::Organisation& o) { return o.particulars.*member; };
}
// Formats the double with QString::number's default six significant digits. A committed 2.2 reads
// back as "2.2", and a rate left at 0 reads "0", so the expected text in a case is not always what
// was typed.
Read rate(double model::Taxes::*member) {
    return [member](const model::Organisation& o) { return QString::number(o.taxes.*member); };
}

// A field typed into, with the regime chosen first (-1: left as it is), and
// where the committed organisation keeps it.
struct Case {
    // objectName of the QLineEdit, looked up with child().
    const char* field;
    // Index of the radio button in RadioGroup1 that choose() clicks. In the committed taxes it
    // becomes regime value index + 1.
    int regime;
    const char* typed;
    Read read;
    // The text the reader must return from the committed organisation. It differs from the typed
    // text where a comma or an empty field is normalised.
    const char* kept;
};

using P = model::Particulars;
using T = model::Taxes;

// Entries with regime -1 are the particulars texts. Rates come in three blocks, one per radio
// button. The same Taxes members (pension, social, medical, territorial) are reached through
// different edits under each regime. Two entries check normalisation: "2,2" typed key by key is
// kept as 2.2, and an empty Edit28 is kept as 0.
const Case cases[] = {
    {"Edit1", -1, "ООО «Ёлка» № 5", text(&P::name), "ООО «Ёлка» № 5"},
    {"Edit2", -1, "Общество \"Ёлка\"", text(&P::fullName), "Общество \"Ёлка\""},
    {"Edit3", -1, "625000, Тюмень", text(&P::legalAddress), "625000, Тюмень"},
    {"Edit4", -1, "а/я 12", text(&P::postalAddress), "а/я 12"},
    {"Edit5", -1, "ул. Мира, 1", text(&P::actualAddress), "ул. Мира, 1"},
    {"Edit6", -1, "22-22-22", text(&P::phones), "22-22-22"},
    {"Edit7", -1, "a@b.ru", text(&P::email), "a@b.ru"},
    {"Edit8", -1, "http://b.ru", text(&P::http), "http://b.ru"},
    {"Edit9", -1, "Иванов И. И.", text(&P::director), "Иванов И. И."},
    {"Edit10", -1, "с 8.00", text(&P::workingHours), "с 8.00"},
    {"Edit11", -1, "по средам", text(&P::receptionHours), "по средам"},
    {"Edit12", -1, "днём", text(&P::dispatchHours), "днём"},
    {"Edit14", -1, "7202000000", text(&P::inn), "7202000000"},
    {"Edit15", -1, "1027200000000", text(&P::ogrn), "1027200000000"},
    {"Edit16", -1, "720201001", text(&P::kpp), "720201001"},
    {"Edit17", -1, "ИФНС № 3", text(&P::registeringAuthority), "ИФНС № 3"},
    {"Edit18", -1, "СРО «Дом»", text(&P::associationName), "СРО «Дом»"},
    {"Edit19", -1, "Тюмень", text(&P::associationAddress), "Тюмень"},
    {"Edit20", -1, "http://sro.ru", text(&P::associationHttp), "http://sro.ru"},
    {"Edit21", 0, "10", rate(&T::vat), "10"},
    {"Edit22", 0, "15.5", rate(&T::profitTax), "15.5"},
    {"Edit23", 0, "2,2", rate(&T::propertyTax), "2.2"},
    {"Edit25", 0, "100", rate(&T::pension), "100"},
    {"Edit26", 0, "0", rate(&T::social), "0"},
    {"Edit27", 0, "5.25", rate(&T::medical), "5.25"},
    {"Edit28", 0, "", rate(&T::territorial), "0"},
    {"Edit29", 1, "15", rate(&T::simplifiedTax), "15"},
    {"Edit41", 1, "1", rate(&T::simplifiedMinimum), "1"},
    {"Edit31", 1, "20", rate(&T::pension), "20"},
    {"Edit32", 1, "2.9", rate(&T::social), "2.9"},
    {"Edit33", 1, "3.1", rate(&T::medical), "3.1"},
    {"Edit34", 1, "0.5", rate(&T::territorial), "0.5"},
    {"Edit35", 2, "6", rate(&T::simplifiedTax), "6"},
    {"Edit37", 2, "14", rate(&T::pension), "14"},
    {"Edit38", 2, "1", rate(&T::social), "1"},
    {"Edit39", 2, "2", rate(&T::medical), "2"},
    {"Edit40", 2, "3", rate(&T::territorial), "3"},
};

// transportPerHorsepower has no field in the window. Setting it to 25 lets everyFieldIsKept check
// that committing leaves untouched members as they were.
model::Organisation withTransport() {
    model::Organisation o = model::sampleOrganisation();
    o.taxes.transportPerHorsepower = 25;
    return o;
}

} // namespace

class TestOrganisationEdits : public InputWindowTest {
    Q_OBJECT
private slots:
    void everyFieldIsKept();
    void onlyTheChosenRegimeIsKept();
    void theDateIsKept();
    void refused_data();
    void refused();
    void commitRefusalKeepsTheEdits();
    void cancelWritesNothing();
    void readOnly();
    void changedRefills();

private:
    // The form is shown so that mouse clicks reach it and isVisible() can tell whether "OK" closed
    // it.
    std::unique_ptr<TSVED_OB_ORG_CHILD> open(MemoryDocument& document) {
        auto form = std::make_unique<TSVED_OB_ORG_CHILD>(document);
        form->show();
        return form;
    }
    static void choose(TSVED_OB_ORG_CHILD* form, int regime) {
        // Tab 1 is made current before clicking, so that the radio buttons are showing when the
        // click is sent.
        form->PageControl1->setCurrentIndex(1);
        // On the button's circle: its caption may end before the middle.
        QRadioButton* choice = form->RadioGroup1->findChildren<QRadioButton*>().at(regime);
        // Index regime follows the order findChildren returns. Clicking at x = 6, half the height
        // down, hits the indicator whatever the caption's length.
        QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(6, choice->height() / 2));
    }
};

// Each field entered as a user would, "OK": the document holds what was
// typed, the window has closed, the transport rate (no field) is kept.
void TestOrganisationEdits::everyFieldIsKept() {
    // Each case gets a new document and a new window, so one case's commit cannot leak into the
    // next, and commits can be checked to be exactly 1.
    for (const Case& c : cases) {
        MemoryDocument document(withTransport());
        auto form = open(document);
        // The regime is chosen before typing because the rate edits for a regime are reached only
        // after it is selected.
        if (c.regime >= 0)
            choose(form.get(), c.regime);
        auto* edit = child<QLineEdit>(form.get(), QLatin1String(c.field));
        // The tab holding the edit is found through isAncestorOf and made current, so the edit is
        // on screen when keys are typed into it.
        for (int tab = 0; tab < form->PageControl1->count(); ++tab)
            if (form->PageControl1->widget(tab)->isAncestorOf(edit))
                form->PageControl1->setCurrentIndex(tab);
        // Rates are typed key by key, through the decimal-point filter; the
        // texts, Cyrillic, are entered as a paste would.
        if (c.regime >= 0)
            typed(edit, QString::fromUtf8(c.typed));
        else
            edit->setText(QString::fromUtf8(c.typed));
        // Button1 is "OK". told collects the messages the window shows, so an empty list means
        // nothing was refused.
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QVERIFY2(fixture->desktop.told.isEmpty(), c.field);
        QVERIFY2(document.commits == 1, c.field);
        // Rate edits are committed under the same Particulars change as the texts.
        QCOMPARE(document.lastChange.part, model::Change::Particulars);
        QCOMPARE(c.read(document.organisation()), QString::fromUtf8(c.kept));
        // The regime kept is the chosen index + 1: choosing button 2 stores 3, which
        // onlyTheChosenRegimeIsKept shows is Income. Text-only cases leave the sample's
        // Traditional regime in place.
        QCOMPARE(int(document.organisation().taxes.regime),
                 c.regime >= 0 ? c.regime + 1 : int(model::TaxRegime::Traditional));
        QCOMPARE(document.organisation().taxes.transportPerHorsepower, 25.0);
        // A successful commit is expected to hide the window.
        QVERIFY2(!form->isVisible(), c.field);
    }
}

// Switching to the simplified regime (income) drops the traditional rates:
// the window says so before "OK", and the document keeps only the new ones.
void TestOrganisationEdits::onlyTheChosenRegimeIsKept() {
    MemoryDocument document(model::sampleOrganisation());
    auto form = open(document);
    // RegimeNote stays hidden until the regime differs from the one the document holds.
    auto* note = child<QLabel>(form.get(), QStringLiteral("RegimeNote"));
    QVERIFY(note->isHidden());
    choose(form.get(), 2);
    QVERIFY(note->isVisible());
    QVERIFY(note->text().contains(QStringLiteral("только ставки выбранной")));
    // The sample uses the traditional regime, so the income box's edits open empty.
    QCOMPARE(child<QLineEdit>(form.get(), QStringLiteral("Edit37"))->text(), QString());
    typed(child<QLineEdit>(form.get(), QStringLiteral("Edit35")), QStringLiteral("6"));
    QTest::mouseClick(form->Button1, Qt::LeftButton);

    // Only the income rate is kept. The traditional rates (VAT, profit tax, pension) come back as
    // 0 rather than keeping the sample's values.
    const model::Taxes& taxes = document.organisation().taxes;
    QCOMPARE(taxes.regime, model::TaxRegime::Income);
    QCOMPARE(taxes.simplifiedTax, 6.0);
    QCOMPARE(taxes.vat, 0.0);
    QCOMPARE(taxes.profitTax, 0.0);
    QCOMPARE(taxes.pension, 0.0);

    // Opened again, the income box shows its rates and the others are empty.
    auto again = open(document);
    // Reopening over the committed document selects the income box (GroupBox5) and hides
    // GroupBox3. The note stays hidden because the regime now matches the document.
    QVERIFY(!again->GroupBox5->isHidden());
    QVERIFY(again->GroupBox3->isHidden());
    QCOMPARE(child<QLineEdit>(again.get(), QStringLiteral("Edit35"))->text(), QStringLiteral("6"));
    QCOMPARE(child<QLineEdit>(again.get(), QStringLiteral("Edit21"))->text(), QString());
    QVERIFY(child<QLabel>(again.get(), QStringLiteral("RegimeNote"))->isHidden());

    // The sample never says it: nothing is kept there at all.
    TSVED_OB_ORG_CHILD sample;
    sample.show();
    QTest::mouseClick(sample.RadioGroup1->findChildren<QRadioButton*>().at(1), Qt::LeftButton);
    QVERIFY(child<QLabel>(&sample, QStringLiteral("RegimeNote"))->isHidden());
}

void TestOrganisationEdits::theDateIsKept() {
    MemoryDocument document(model::sampleOrganisation());
    auto form = open(document);
    // The picker opens on the sample's registration date.
    QCOMPARE(form->DateTimePicker1->date(), QDate(2001, 1, 1));
    form->DateTimePicker1->setDate(QDate(2015, 3, 9));
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(document.organisation().particulars.ogrnDate, QDate(2015, 3, 9));

    // A date never given stays unset when the user leaves the picker alone.
    model::Organisation undated = model::sampleOrganisation();
    // A null QDate in the document must survive a commit untouched, and must not take the picker's
    // shown value.
    undated.particulars.ogrnDate = QDate();
    MemoryDocument second(undated);
    auto other = open(second);
    QTest::mouseClick(other->Button1, Qt::LeftButton);
    // Even with nothing edited, "OK" commits once here.
    QCOMPARE(second.commits, 1);
    QVERIFY(second.organisation().particulars.ogrnDate.isNull());
}

void TestOrganisationEdits::refused_data() {
    // field is the edit's objectName, regime as in Case (-1: untouched), pasted is the bad text,
    // named is the caption the message must contain, and tab is the page holding the field.
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("regime");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("named");
    QTest::addColumn<int>("tab");
    // The bad values are set with setText, as a paste would, so they get past the key-by-key
    // decimal-point filter.
    QTest::newRow("not a number") << "Edit21" << 0 << "abc"
                                  << "Ставка НДС, %" << 1;
    QTest::newRow("a comma and a point pasted") << "Edit35" << 2 << "5,5.0"
                                                << "Налоговая ставка УСН, %" << 1;
    QTest::newRow("rate 150") << "Edit22" << 0 << "150"
                              << "Ставка налога на прибыль, %" << 1;
    QTest::newRow("rate below 0") << "Edit41" << 1 << "-1"
                                  << "Минимальная ставка УСН, %" << 1;
    // An exponent is refused even though it would parse as a number.
    QTest::newRow("an exponent") << "Edit26" << 0 << "1e1"
                                 << "ФСС" << 1;
    // These two rows show that characters outside what the document can store are refused for text
    // fields too.
    QTest::newRow("Chinese") << "Edit1" << -1 << "ООО 中"
                             << "Организация: Наименование" << 0;
    QTest::newRow("emoji") << "Edit18" << -1 << "СРО 😀"
                           << "Дополнительные сведения: Наименование" << 2;
}

// The message names the field; nothing is written; the window stays open
// with what was typed, on the field's tab, the focus in the field.
void TestOrganisationEdits::refused() {
    QFETCH(QString, field);
    QFETCH(int, regime);
    QFETCH(QString, pasted);
    QFETCH(QString, named);
    QFETCH(int, tab);
    MemoryDocument document(model::sampleOrganisation());
    auto form = open(document);
    if (regime >= 0)
        choose(form.get(), regime);
    auto* edit = child<QLineEdit>(form.get(), field);
    edit->setText(pasted);
    // The test moves to the other tab so that it can check the refusal brings the field's tab
    // back.
    form->PageControl1->setCurrentIndex(tab == 0 ? 1 : 0);

    QTest::mouseClick(form->Button1, Qt::LeftButton);
    // Exactly one message is shown, so validation stops at the first bad field.
    QCOMPARE(fixture->desktop.told.size(), 1);
    QVERIFY2(fixture->desktop.told[0].text.contains(named),
             qPrintable(fixture->desktop.told[0].text));
    QCOMPARE(document.commits, 0);
    QVERIFY(form->isVisible());
    QCOMPARE(edit->text(), pasted);
    QCOMPARE(form->PageControl1->currentIndex(), tab);
    // Focus is put in the refused edit so the user can correct it at once.
    QCOMPARE(form->focusWidget(), edit);
}

void TestOrganisationEdits::commitRefusalKeepsTheEdits() {
    MemoryDocument document(model::sampleOrganisation());
    // With commitError set, the message shown is that text unchanged, and the organisation keeps
    // the sample's name.
    document.commitError = QStringLiteral("Диск переполнен: изменения не записаны.");
    auto form = open(document);
    auto* name = child<QLineEdit>(form.get(), QStringLiteral("Edit1"));
    name->setText(QStringLiteral("ООО Новое"));
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(fixture->desktop.told.size(), 1);
    QCOMPARE(fixture->desktop.told[0].text,
             QStringLiteral("Диск переполнен: изменения не записаны."));
    QVERIFY(form->isVisible());
    // The edit survives the failed commit, so the user can try again without retyping.
    QCOMPARE(name->text(), QStringLiteral("ООО Новое"));
    QCOMPARE(document.organisation().particulars.name,
             model::sampleOrganisation().particulars.name);

    // The next attempt goes through.
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(document.organisation().particulars.name, QStringLiteral("ООО Новое"));
    QVERIFY(!form->isVisible());
}

void TestOrganisationEdits::cancelWritesNothing() {
    MemoryDocument document(model::sampleOrganisation());
    auto form = open(document);
    child<QLineEdit>(form.get(), QStringLiteral("Edit1"))->setText(QStringLiteral("Другое"));
    // Even an invalid rate produces no message on "Отмена" (Button2): validation runs only for
    // "OK".
    typed(child<QLineEdit>(form.get(), QStringLiteral("Edit21")), QStringLiteral("abc"));
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    QCOMPARE(document.commits, 0);
    QVERIFY(fixture->desktop.told.isEmpty());
    QVERIFY(!form->isVisible());
}

void TestOrganisationEdits::readOnly() {
    const QString reason = QStringLiteral("Файл открыт только для чтения.");
    MemoryDocument document(model::sampleOrganisation());
    // The reason given to setReadOnly becomes both Button1's tooltip and ReadOnlyNote's text.
    document.setReadOnly(reason);
    auto form = open(document);
    QVERIFY(!form->Button1->isEnabled());
    QCOMPARE(form->Button1->toolTip(), reason);
    auto* note = child<QLabel>(form.get(), QStringLiteral("ReadOnlyNote"));
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), reason);
    // Button2 stays enabled so a read-only window can still be closed.
    QVERIFY(form->Button2->isEnabled());

    // Writable again (another file opened): "OK" comes back.
    document.setReadOnly(QString());
    // The window is only checked after replace(). The test does not expect it to react to
    // setReadOnly alone.
    document.replace(model::sampleOrganisation());
    QVERIFY(form->Button1->isEnabled());
    QVERIFY(note->isHidden());

    // The sample is not written either, but its "OK" just closes.
    TSVED_OB_ORG_CHILD sample;
    // A form with no document keeps "OK" enabled, since there is no read-only state to show.
    QVERIFY(sample.Button1->isEnabled());
    QVERIFY(child<QLabel>(&sample, QStringLiteral("ReadOnlyNote"))->isHidden());
}

void TestOrganisationEdits::changedRefills() {
    MemoryDocument document(model::sampleOrganisation());
    auto form = open(document);
    model::Organisation other = model::sampleOrganisation();
    other.particulars.name = QStringLiteral("ООО Другое");
    // The taxes are cleared before setting the regime, so every rate except simplifiedMinimum is 0
    // and shows as an empty edit.
    other.taxes = {};
    other.taxes.regime = model::TaxRegime::IncomeLessExpenses;
    other.taxes.simplifiedMinimum = 1;
    document.replace(other);
    QCOMPARE(child<QLineEdit>(form.get(), QStringLiteral("Edit1"))->text(),
             QStringLiteral("ООО Другое"));
    // itemIndex() is the regime value minus 1: IncomeLessExpenses selects button 1 and shows
    // GroupBox4.
    QCOMPARE(form->itemIndex(), 1);
    QVERIFY(!form->GroupBox4->isHidden());
    QCOMPARE(child<QLineEdit>(form.get(), QStringLiteral("Edit41"))->text(), QStringLiteral("1"));
    QCOMPARE(child<QLineEdit>(form.get(), QStringLiteral("Edit21"))->text(), QString());
}

QTEST_MAIN(TestOrganisationEdits)
#include "test_SVED_OB_ORG_edits.moc"
