// The open database as the document the windows show and edit: what a
// commit writes, byte for byte, read back with Python's sqlite3 module; ids
// above the template's leftovers; the sample written as a real file; a
// recalculation on a changed file; edits that fail and leave everything as
// it was, and a recalculation killed half-way.

#include "BadFiles.h"
#include "tests/support/MemoryDocument.h"

#include "app/MAIN.h"
#include "app/Session.h"
#include "app/WorkWindows.h"
#include "engine/engine.h"
#include "engine/results.h"
#include "model/sample.h"
#include "store/OrganisationStore.h"
#include "toolkit/Desktop.h"
#include "toolkit/StringGrid.h"
#include "windows/calc/payscaledialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <chrono>
#include <cstdio>
#include <sqlite3.h>
#include <thread>

namespace {

// A scripted desktop. chooseFile takes queued answers in order and returns an empty path, like a
// cancelled dialog, once the queue is empty. Every question is answered No. Information messages
// go to notes and all others to warnings, so a test can assert that nothing went wrong.
class AnsweringDesktop : public Desktop {
public:
    QStringList answers;
    QStringList warnings;
    QStringList notes;

    QString chooseFile(QFileDialog&) override {
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QMessageBox::StandardButton question(QWidget*, const QString&, const QString&) override {
        return QMessageBox::No;
    }
    void message(QWidget*, QMessageBox::Icon icon, const QString&, const QString& text) override {
        (icon == QMessageBox::Information ? notes : warnings) << text;
    }
};

// encodeName gives the path in the local 8-bit encoding, so Database::open sees the same file as
// QFile.
std::filesystem::path pathOf(const QString& file) {
    return std::filesystem::path(QFile::encodeName(file).toStdString());
}

// Hashes only the content. A refused commit must leave the bytes identical, and a file that is
// gone stays "missing" before and after.
QByteArray fingerprint(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly)
               ? QCryptographicHash::hash(in.readAll(), QCryptographicHash::Sha1)
               : QByteArray("missing");
}

// Every text a window shows in its edits, lists, trees and grids, in the
// order of its widgets.
QStringList shownTexts(QWidget* window) {
    // Each entry is prefixed with its widget's object name and ':', so a difference points to its
    // widget. sampleFile reads the last ':'-section to compare ids.
    QStringList texts;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const QString name = w->objectName() + QLatin1Char(':');
        // QDateEdit is tested first. The check below skips line edits that belong to a date edit
        // or a combo box, so each text is counted once, through its owner.
        if (auto* edit = qobject_cast<QDateEdit*>(w))
            texts << name + edit->text();
        else if (auto* line = qobject_cast<QLineEdit*>(w)) {
            if (!qobject_cast<QDateEdit*>(w->parentWidget()) &&
                !qobject_cast<QComboBox*>(w->parentWidget()))
                texts << name + line->text();
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // Every item is listed as well as the current one, so lists that differ only in
            // unselected entries still differ.
            texts << name + combo->currentText();
            for (int i = 0; i < combo->count(); ++i)
                texts << name + combo->itemText(i);
        } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                for (int c = 0; c < (*it)->columnCount(); ++c)
                    texts << name + (*it)->text(c);
        } else if (auto* grid = qobject_cast<StringGrid*>(w)) {
            // StringGrid::cell takes the column first, then the row.
            for (int r = 0; r < grid->rowCount(); ++r)
                for (int c = 0; c < grid->colCount(); ++c)
                    texts << name + grid->cell(c, r);
        }
    }
    return texts;
}

// The sample as it reads back from a file: buildings and works numbered
// above the template's leftovers, the pay scale the template's own.
model::Organisation asStored(model::Organisation sample, const model::Organisation& stored) {
    sample.payScale = stored.payScale;
    // Ids are copied only where both sides have the building or the work. Any extra entries keep
    // the sample's ids, so the comparison then fails on them.
    for (size_t b = 0; b < sample.buildings.size() && b < stored.buildings.size(); ++b) {
        sample.buildings[b].id = stored.buildings[b].id;
        for (size_t w = 0; w < sample.buildings[b].works.size(); ++w)
            if (w < stored.buildings[b].works.size())
                sample.buildings[b].works[w].id = stored.buildings[b].works[w].id;
    }
    return sample;
}

// The test's own organisation, a text with quotes, "№" and "Ё" in each text
// field, to be committed part by part.
model::Particulars particulars() {
    // The twenty text fields get "ООО \"Ёлка\" №n", where n is the field's place in this array.
    // roundTrip_data lists the columns in the same order, so the two lists must stay in step.
    model::Particulars p;
    QString* texts[] = {&p.name,
                        &p.fullName,
                        &p.legalAddress,
                        &p.postalAddress,
                        &p.actualAddress,
                        &p.phones,
                        &p.email,
                        &p.http,
                        &p.director,
                        &p.workingHours,
                        &p.receptionHours,
                        &p.dispatchHours,
                        &p.premisesArea,
                        &p.inn,
                        &p.ogrn,
                        &p.kpp,
                        &p.registeringAuthority,
                        &p.associationName,
                        &p.associationAddress,
                        &p.associationHttp};
    for (int i = 0; i < int(std::size(texts)); ++i)
        *texts[i] = QStringLiteral("ООО \"Ёлка\" №%1").arg(i + 1);
    // Expected back as the text "01.02.2003".
    p.ogrnDate = QDate(2003, 2, 1);
    return p;
}

model::Work work() {
    // Id 0 on the work and on its first wage line makes the commit give them new ids.
    model::Work w = model::sampleOrganisation().buildings[0].works[0];
    w.id = 0;
    w.note = QStringLiteral("ёмкость «А»");
    w.contractor = true;
    model::CostLines& c = w.costs;
    c.wages[0].id = 0;
    // Two supplement sums are entered. The third column is expected as NULL in the "wage" row of
    // roundTrip_data.
    c.wages[0].supplements = {100, 250.5};
    c.wages[0].northern = 15;
    c.wages[0].district = 50;
    c.wages[0].unit = QStringLiteral("Участок №1");
    // One worker per 850 m²; the "service-area norm" row reads back round(1 / norma, 9) = 850.0.
    c.wages[0].staffPerArea = 1.0 / 850;
    c.fuel = {{0, QStringLiteral("ГАЗ-53"), QStringLiteral("Бензин АИ-92"), QStringLiteral("л"),
               120.5, 45, QString()}};
    // The first asset has no vehicle; the second is a vehicle, which the "vehicle" row reads back
    // as the asset with the highest id.
    c.assets = {
        {0, QStringLiteral("Газонокосилка"), 5000, QStringLiteral("5"), QString(), {}, 0, 0},
        {0, QStringLiteral("Автомобиль"), 300000, QStringLiteral("10"), QString(),
         QStringLiteral("ГАЗ-53"), 115.5, 4200}};
    c.repair = {{0, QStringLiteral("Ремонт тележки"), 1200, QString()}};
    c.other = {{0, QStringLiteral("Вывоз мусора"), 3400.25, QString()}};
    return w;
}

} // namespace

class TestDocument : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void roundTrip_data();
    void roundTrip();
    void leftovers();
    void sampleFile();
    void doubledVolume();
    void recalculationTakesTheSharedFigures();
    void commasReadAsPoints();
    void unreadableNumberStopsTheRecalculation();
    void payScaleRoundTrip();
    void minimumWageRoundTrip();
    void refusedEdits_data();
    void refusedEdits();
    void killedRecalculation();
    void recalculationOpensTheDataCheck();

private:
    QString newFile(const QString& name);
    // Commits one part through the session; fails the test on a refusal.
    void commit(const model::Organisation& edited, const model::Change& change);
    // The sample written by save-as with no database open, and open.
    QString sampleFile(const QString& name);

    QTemporaryDir* dir_ = nullptr;
    AnsweringDesktop* desktop_ = nullptr;
    TMainForm* form_ = nullptr;
    Session* session_ = nullptr;
};

// init() and cleanup() make a fresh directory, desktop and main form for each test function. The
// QCOMPARE checks that the form's document is the session itself, so edits made through session_
// are what its windows see.
void TestDocument::init() {
    dir_ = new QTemporaryDir;
    desktop_ = new AnsweringDesktop;
    setDesktop(desktop_);
    form_ = new TMainForm;
    session_ = form_->session();
    QCOMPARE(&form_->document(), static_cast<model::Document*>(session_));
}

void TestDocument::cleanup() {
    delete form_;
    setDesktop(nullptr);
    delete desktop_;
    delete dir_;
}

// The answer is queued before N6 is triggered, so the file dialog that N6 opens takes it. QVERIFY2
// returns from the function it is in, so it is wrapped in a void lambda here. The failure is still
// recorded, and newFile returns the path.
QString TestDocument::newFile(const QString& name) {
    const QString file = dir_->filePath(name);
    desktop_->answers << file;
    form_->findChild<QAction*>(QStringLiteral("N6"))->trigger();
    [&] { QVERIFY2(desktop_->warnings.isEmpty(), qPrintable(desktop_->warnings.join('\n'))); }();
    return file;
}

// An empty refusal means the part was written.
void TestDocument::commit(const model::Organisation& edited, const model::Change& change) {
    const QString refusal = session_->commit(edited, change);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
}

// The same pattern for N19, which writes the sample when no database is open.
QString TestDocument::sampleFile(const QString& name) {
    const QString file = dir_->filePath(name);
    desktop_->answers << file;
    form_->findChild<QAction*>(QStringLiteral("N19"))->trigger();
    [&] { QVERIFY2(desktop_->warnings.isEmpty(), qPrintable(desktop_->warnings.join('\n'))); }();
    return file;
}

// Each field as the file holds it: its storage class and its value, texts
// decoded from code page 1251 by Python (which fails on anything else).
void TestDocument::roundTrip_data() {
    // Each row is an SQL statement and its result as badfiles::query gives it: columns joined by
    // '|', rows by line breaks.
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("expected");
    const char* particulars[] = {
        "name", "full_name", "ur_address", "post_address", "fact_address", "phones",  "email",
        "http", "fio_ruk",   "rejim_rab",  "priem_hours",  "disp_hours",   "pom_sq",  "INN",
        "OGRN", "KPP",       "reg_organ",  "CPO_name",     "CPO_address",  "CPO_http"};
    for (int i = 0; i < int(std::size(particulars)); ++i)
        QTest::newRow(particulars[i])
            << QStringLiteral("SELECT typeof(%1), %1 FROM sved_ob_org").arg(particulars[i])
            << QStringLiteral("text|ООО \"Ёлка\" №%1").arg(i + 1);
    // The name's bytes in hex, checked here without decoding, as the file keeps them.
    QTest::newRow("name as bytes") << QStringLiteral("SELECT hex(name) FROM sved_ob_org")
                                   << QStringLiteral("CECECE2022A8EBEAE02220B931");
    QTest::newRow("OGRN_date") << QStringLiteral("SELECT typeof(OGRN_date), OGRN_date FROM "
                                                 "sved_ob_org")
                               << QStringLiteral("text|01.02.2003");
    // The taxes are committed with the Particulars part. The expected row shows 18 stored as an
    // integer and 2.2 as a real.
    QTest::newRow("sved_nalog")
        << QStringLiteral("SELECT tip, typeof(nalog), nalog, prib, typeof(imush), imush, "
                          "min_usn, pens, fss, foms, tfoms, trans FROM sved_nalog")
        << QStringLiteral("1|integer|18|20|real|2.2|0|22|2.9|5.1|0|15.5");
    // Dates are stored as dd.MM.yyyy. Planned profitability is kept as text ("5.5"), and the
    // ManagementWay set in roundTrip reads back as 2.
    QTest::newRow("tabl_parametr")
        << QStringLiteral("SELECT period_rachet_nachalo, period_rachet_konec, numer_zona, "
                          "typeof(rentabel_plan), rentabel_plan, sposob_upravleny_name FROM "
                          "tabl_parametr")
        << QStringLiteral("01.06.2012|31.05.2013|3|text|5.5|2");
    // Only materials (1.055) and fuel (1.1) are set; the other deflators read back as 1.
    QTest::newRow("deflators")
        << QStringLiteral("SELECT group_concat(name || '=' || val, ' ') FROM (SELECT name, val "
                          "FROM const WHERE name LIKE 'defl%' OR val LIKE 'defl%' ORDER BY name)")
        << QStringLiteral("defl_canc=1 defl_gsm=1.1 defl_inv=1 defl_mat=1.055 defl_trud=1");
    QTest::newRow("building")
        << QStringLiteral("SELECT GOROD_NAME, ULICA_NAME, DOM_NUMER, STEPENY_NAME, "
                          "typeof(SROK_EKSPL), SROK_EKSPL, IZNOS, ETAGY, PODJEZDY, LIFTY, "
                          "KVARTIRY, typeof(PLOSHAD_KV), PLOSHAD_KV, KOL_GILC, PLOSHAD_NEG "
                          "FROM TABL_HARAKTER_DOM")
        << QStringLiteral("Тюмень|Ленина|100/2|Ёмкий «В»|integer|3|10.5|12|8|6|240|real|"
                          "10500.5|245|234");
    // The note and the contractor flag come from work(). povtor 730 comes from 365 days at 2 times
    // each.
    QTest::newRow("periodic work")
        << QStringLiteral("SELECT gruppa, name, ed_izm, typeof(objem), objem, kol_dney, "
                          "period_p, typeof(period_n), period_n, povtor, typeof(norma), norma, "
                          "primechany, podryad FROM TABL_RABOT")
        << QStringLiteral("Уборка мест общего пользования|Мытье вестибюля, лестничных площадок "
                          "и маршей, коридоров|кв.м.|integer|500|365|раз в сутки|text|2|730|real|"
                          "0.02|ёмкость «А»|1");
    // Repair works are found through their building, because this table is linked by id_house.
    QTest::newRow("repair work")
        << QStringLiteral("SELECT tip, typeof(tip), name, objem, norma FROM TABL_REMONT_DEL "
                          "WHERE id_house = (SELECT ID FROM TABL_HARAKTER_DOM)")
        << QStringLiteral("2|text|Замена задвижки|3|1.5");
    // jid: an integer wherever the column takes one, its plain text where
    // the column is declared TEXT.
    QTest::newRow("wage")
        << QStringLiteral("SELECT typeof(jid), jid = (SELECT id FROM TABL_RABOT), name_prof, "
                          "razryad, oklad, dsumma1, dsumma2, typeof(dsumma3), prem, skoef, "
                          "rkoef, k_nev, god_norma, name_pod FROM oplata_truda WHERE jid <> 0")
        << QStringLiteral("text|1|Уборщица|4|10000|100|250.5|null|15|15|50|1.12|1986|Участок №1");
    QTest::newRow("service-area norm")
        << QStringLiteral("SELECT typeof(norma_kv_m), round(1 / norma_kv_m, 9) FROM oplata_truda "
                          "WHERE jid <> 0")
        << QStringLiteral("real|850.0");
    // The materials are the sample work's own, with JID stored as text.
    QTest::newRow("materials")
        << QStringLiteral("SELECT typeof(JID), group_concat(NAME || ':' || ED_IZM || ':' || NORM "
                          "|| ':' || COST, ' ') FROM TABL_MATERIAL")
        << QStringLiteral("text|вода:л.:2:0.03 моющее средство:кг:0.002:200");
    QTest::newRow("fuel") << QStringLiteral("SELECT typeof(jid), name, gsm, ed_izm, kolvo, cost "
                                            "FROM tabl_gsm")
                          << QStringLiteral("text|ГАЗ-53|Бензин АИ-92|л|120.5|45");
    QTest::newRow("asset")
        << QStringLiteral("SELECT typeof(jid), name, cost, typeof(srok), srok FROM tabl_amort "
                          "ORDER BY id LIMIT 1")
        << QStringLiteral("text|Газонокосилка|5000|text|5");
    QTest::newRow("vehicle") << QStringLiteral(
                                    "SELECT name, auto, typeof(sil), sil, osago FROM tabl_amort "
                                    "ORDER BY id DESC LIMIT 1")
                             << QStringLiteral("Автомобиль|ГАЗ-53|real|115.5|4200");
    QTest::newRow("repair") << QStringLiteral("SELECT typeof(jid), name, cost FROM tabl_to")
                            << QStringLiteral("integer|Ремонт тележки|1200");
    // Two tool lines, 1 400 in total. The last column is 1 only when every tool line's pid is the
    // id of the work's wage line.
    QTest::newRow("tools")
        << QStringLiteral("SELECT typeof(jid), count(*), sum(cost), min(norma_ed), "
                          "typeof(norma_per), min(pid = (SELECT id FROM oplata_truda WHERE jid "
                          "<> 0)) FROM tabl_inv")
        << QStringLiteral("integer|2|1400|1|integer|1");
    QTest::newRow("protection")
        << QStringLiteral("SELECT typeof(jid), group_concat(name, ';'), sum(norma_ed) FROM "
                          "tabl_trud")
        << QStringLiteral("integer|Халат х/б;перчатки х/б с пвх;перчатки резиновые;мыло "
                          "хозяйственное|23.8");
    QTest::newRow("other") << QStringLiteral("SELECT typeof(jid), name, summa FROM tabl_rashody")
                           << QStringLiteral("integer|Вывоз мусора|3400.25");
    // The management wage line is the one with jid 0.
    QTest::newRow("management wage")
        << QStringLiteral("SELECT typeof(jid), jid, name_prof, chisl FROM oplata_truda WHERE "
                          "jid = 0")
        << QStringLiteral("text|0|Главный инженер|1.5");
    QTest::newRow("management expenses")
        << QStringLiteral("SELECT tip, name, summa FROM tabl_proch")
        << QStringLiteral("3|Аренда офиса №2|12000");
    QTest::newRow("stationery") << QStringLiteral("SELECT name, norma_ed, norma_per FROM tabl_canc")
                                << QStringLiteral("Бумага «Снегурочка»|10|0.5");
    // Two scalar subqueries, so both fund tables come back on one row.
    QTest::newRow("funds")
        << QStringLiteral("SELECT (SELECT name || '|' || amort || '|' || zaem FROM razv_org), "
                          "(SELECT name || '|' || cost FROM razv_soc)")
        << QStringLiteral("Новый трактор|50000|20000|Спортплощадка|7500.5");
}

// Seven parts are committed in turn, each starting again from the session's organisation. That way
// the ids given by earlier commits are kept in later edits.
void TestDocument::roundTrip() {
    QFETCH(QString, select);
    QFETCH(QString, expected);
    const QString file = newFile(QStringLiteral("round.db"));

    model::Organisation o = session_->organisation();
    o.particulars = particulars();
    o.taxes.vat = 18;
    o.taxes.profitTax = 20;
    o.taxes.propertyTax = 2.2;
    o.taxes.pension = 22;
    o.taxes.social = 2.9;
    o.taxes.medical = 5.1;
    o.taxes.transportPerHorsepower = 15.5;
    commit(o, {model::Change::Particulars});
    o = session_->organisation();
    o.parameters.periodStart = QDate(2012, 6, 1);
    o.parameters.periodEnd = QDate(2013, 5, 31);
    o.parameters.climateZone = QStringLiteral("3");
    o.parameters.plannedProfitability = QStringLiteral("5.5");
    o.parameters.management = model::ManagementWay::SpreadOverWorks;
    o.parameters.deflators.materials = 1.055;
    o.parameters.deflators.fuel = 1.1;
    commit(o, {model::Change::Parameters});

    o = session_->organisation();
    // The sample building gets id 0 and no works, so it is committed on its own and the works are
    // added after.
    model::Building b = model::sampleOrganisation().buildings[0];
    b.id = 0;
    b.works.clear();
    b.number = QStringLiteral("100/2");
    b.characteristics.category = QStringLiteral("Ёмкий «В»");
    b.characteristics.wear = 10.5;
    b.characteristics.residentialArea = 10500.5;
    o.buildings.push_back(b);
    commit(o, {model::Change::Building});
    o = session_->organisation();
    // The new building's id, read back after its commit, is what the Work changes below refer to.
    const int building = o.buildings.back().id;
    o.buildings.back().works.push_back(work());
    // A Work change with work id 0 adds a new work to the building.
    commit(o, {model::Change::Work, building, 0});
    o = session_->organisation();
    model::Work repair;
    // A second new work, of kind Current, is read back in the "repair work" row from
    // TABL_REMONT_DEL.
    repair.kind = model::WorkKind::Current;
    repair.name = QStringLiteral("Замена задвижки");
    repair.volume = 3;
    repair.norm = 1.5;
    o.buildings.back().works.push_back(repair);
    commit(o, {model::Change::Work, building, 0});

    o = session_->organisation();
    model::WageLine engineer;
    engineer.position = QStringLiteral("Главный инженер");
    engineer.staff = 1.5;
    o.management.costs.wages = {engineer};
    o.management.expenses[3] = {{0, QStringLiteral("Аренда офиса №2"), 12000, QString()}};
    o.management.stationery = {{0, QStringLiteral("Бумага «Снегурочка»"), QStringLiteral("пачка"),
                                10, QStringLiteral("0.5"), 250, 0, QString()}};
    commit(o, {model::Change::Management});
    o = session_->organisation();
    model::DevelopmentFund tractor;
    tractor.name = QStringLiteral("Новый трактор");
    tractor.fromDepreciation = 50000;
    tractor.borrowed = 20000;
    tractor.sum = 70000;
    model::DevelopmentFund sports;
    sports.name = QStringLiteral("Спортплощадка");
    sports.sum = 7500.5;
    o.organisationFunds = {tractor};
    o.socialFunds = {sports};
    commit(o, {model::Change::Funds});

    // Checks the file itself.
    QCOMPARE(badfiles::query(file, select), expected);
    // What the session holds is what the file holds.
    const std::unique_ptr<Database> db = Database::open(pathOf(file));
    const model::Organisation stored = store::readOrganisation(*db);
    const model::Organisation& held = session_->organisation();
    // Part by part first, so a failure names the part before the whole comparison runs.
    QVERIFY(stored.particulars == held.particulars);
    QVERIFY(stored.taxes == held.taxes);
    QVERIFY(stored.parameters == held.parameters);
    QVERIFY(stored.payScale == held.payScale);
    QCOMPARE(stored.buildings.size(), held.buildings.size());
    QVERIFY(stored.buildings[0].characteristics == held.buildings[0].characteristics);
    for (size_t w = 0; w < held.buildings[0].works.size(); ++w)
        QVERIFY(stored.buildings[0].works[w].costs == held.buildings[0].works[w].costs);
    QVERIFY(stored.buildings == held.buildings);
    QVERIFY(stored.management == held.management);
    QVERIFY(stored == held);
    QCOMPARE(badfiles::query(file, QStringLiteral("SELECT count(*) FROM log")),
             QStringLiteral("8")); // created, and seven edits
}

// A new file holds leftover results of works 0 to 532 and repair works of
// building 11: a new building and work are numbered above them and show
// nothing of them.
void TestDocument::leftovers() {
    // leftovers works on a newly created file.
    const QString file = newFile(QStringLiteral("new.db"));
    QVERIFY(session_->organisation().buildings.empty());
    model::Organisation o = session_->organisation();
    model::Building b;
    b.city = QStringLiteral("Ишим");
    o.buildings.push_back(b);
    commit(o, {model::Change::Building});
    o = session_->organisation();
    model::Work w;
    w.name = QStringLiteral("Покос травы");
    o.buildings[0].works.push_back(w);
    commit(o, {model::Change::Work, o.buildings[0].id, 0});

    const model::Organisation& now = session_->organisation();
    QCOMPARE(now.buildings.size(), size_t(1));
    QCOMPARE(now.buildings[0].works.size(), size_t(1));
    const int building = now.buildings[0].id;
    const int work = now.buildings[0].works[0].id;
    QCOMPARE(badfiles::query(file, QStringLiteral("SELECT ID FROM TABL_HARAKTER_DOM")),
             QString::number(building));
    QCOMPARE(badfiles::query(file, QStringLiteral("SELECT id FROM TABL_RABOT")),
             QString::number(work));
    QVERIFY2(building > 11, qPrintable(QString::number(building)));
    QVERIFY2(work > 532, qPrintable(QString::number(work)));
    QCOMPARE(now.buildings[0].works[0].costs, model::CostLines{});
    QString foreign;
    // Eight result and line tables are queried with jid equal to the new work's id, and
    // tabl_temp_house with the new building's id. Their nine counts are joined, so any row left
    // over shows as a non-zero digit.
    for (const char* table : {"ot_oplata", "ot_amort", "ot_vneexpl", "ot_prib", "ot_nalogi",
                              "tabl_temp", "oplata_truda", "TABL_MATERIAL"})
        foreign += badfiles::query(file, QStringLiteral("SELECT count(*) FROM %1 WHERE jid = %2")
                                             .arg(QLatin1String(table))
                                             .arg(work));
    foreign += badfiles::query(
        file, QStringLiteral("SELECT count(*) FROM tabl_temp_house WHERE hid = %1").arg(building));
    QCOMPARE(foreign, QStringLiteral("000000000"));

    // A work changed keeps its id and its lines' ids; a second work removed
    // takes its lines along, and the building removed its works, their lines
    // and all their results.
    o = session_->organisation();
    o.buildings[0].works[0].name = QStringLiteral("Покос травы и вывоз");
    o.buildings[0].works[0].costs.materials = {
        {0, QStringLiteral("бензин"), QStringLiteral("л"), 0.1, 50, QString()}};
    // A change given the work's own id updates it. The new material line with id 0 gets an id,
    // read back below.
    commit(o, {model::Change::Work, building, work});
    const int line = session_->organisation().buildings[0].works[0].costs.materials[0].id;
    o = session_->organisation();
    o.buildings[0].works[0].costs.materials[0].price = 55;
    o.buildings[0].works.push_back(model::sampleOrganisation().buildings[0].works[0]);
    o.buildings[0].works.back().id = 0;
    // The same organisation is committed twice: first as a change of the existing work (price 55),
    // then as the new work with id 0.
    commit(o, {model::Change::Work, building, work});
    commit(o, {model::Change::Work, building, 0});
    const model::Building& two = session_->organisation().buildings[0];
    QCOMPARE(two.works.size(), size_t(2));
    QCOMPARE(two.works[0].id, work);
    QCOMPARE(two.works[0].costs.materials[0].id, line);
    const int second = two.works[1].id;
    QVERIFY(second > work);
    QCOMPARE(badfiles::query(file, QStringLiteral("SELECT name, (SELECT group_concat(ID || ':' || "
                                                  "COST) FROM TABL_MATERIAL WHERE JID = %1) FROM "
                                                  "TABL_RABOT WHERE id = %1")
                                       .arg(work)),
             QStringLiteral("Покос травы и вывоз|%1:55").arg(line));
    // Recalculating first gives both works results, so removing the second work must also delete
    // its results.
    QCOMPARE(session_->recalculate({}), QString());
    o = session_->organisation();
    o.buildings[0].works.pop_back();
    commit(o, {model::Change::WorkRemoved, building, second});
    const QString rows = QStringLiteral(
        "SELECT (SELECT count(*) FROM TABL_RABOT), (SELECT count(*) FROM TABL_MATERIAL), "
        "(SELECT count(*) FROM tabl_trud), (SELECT count(*) FROM ot_trud), (SELECT count(*) "
        "FROM tabl_temp WHERE jid <> 0), (SELECT count(*) FROM tabl_temp_house)");
    // One work and its one material are left. No protection lines or their results remain, and one
    // work total and one building total are left.
    QCOMPARE(badfiles::query(file, rows), QStringLiteral("1|1|0|0|1|1"));

    o = session_->organisation();
    o.buildings.clear();
    // Removing the building empties all six counts, and the building's own row goes too.
    commit(o, {model::Change::BuildingRemoved, building});
    QCOMPARE(badfiles::query(file, rows), QStringLiteral("0|0|0|0|0|0"));
    QCOMPARE(badfiles::query(file, QStringLiteral("SELECT count(*) FROM TABL_HARAKTER_DOM")),
             QStringLiteral("0"));
}

// Save-as with no database writes the sample: read back it is the sample,
// and every window shows on it what it shows with no database.
void TestDocument::sampleFile() {
    // With no file, the session shows the sample and is read-only for a stated reason. Once saved
    // as a file, it is neither.
    QVERIFY(session_->isSample());
    QVERIFY(!session_->readOnlyReason().isEmpty());
    const QString file = sampleFile(QStringLiteral("sample.db"));
    QCOMPARE(session_->fileName(), file);
    QVERIFY(!session_->isSample());
    QCOMPARE(session_->readOnlyReason(), QString());
    // Only sample.db is left in the directory: no journal or temporary file, hidden or not.
    QVERIFY(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden) ==
            QStringList{QStringLiteral("sample.db")});
    QCOMPARE(badfiles::query(file, QStringLiteral("PRAGMA quick_check")), QStringLiteral("ok"));

    desktop_->answers << file;
    QVERIFY(session_->openFile(file));
    const model::Organisation& stored = session_->organisation();
    // The expected organisation is the sample with the file's ids and the template's pay scale.
    const model::Organisation expected = asStored(model::sampleOrganisation(), stored);
    QVERIFY(stored.particulars == expected.particulars);
    QVERIFY(stored.taxes == expected.taxes);
    QVERIFY(stored.parameters == expected.parameters);
    QCOMPARE(stored.buildings.size(), size_t(1));
    QVERIFY(stored.buildings[0].characteristics == expected.buildings[0].characteristics);
    QVERIFY(stored.buildings[0].works == expected.buildings[0].works);
    QVERIFY(stored == expected);

    // The sample's own figures, as its results stand in the file.
    QCOMPARE(badfiles::query(file, QStringLiteral("SELECT printf('%.2f|%.2f', summa, tarif) "
                                                  "FROM TABL_RABOT")),
             QStringLiteral("940287.21|7.30"));

    // Every window shows the file as it shows the sample, but for the ids
    // the file gave (the objects window's service column and row show them).
    MemoryDocument sampleWithFileIds(expected);
    const QStringList fileIds = {QString::number(stored.buildings[0].id),
                                 QString::number(stored.buildings[0].works[0].id)};
    // Each work window is built three times: on the session, on a memory document holding the
    // expected organisation, and on the sample. The first two must match exactly. Against the
    // sample, an entry may differ only where the sample shows id 1 and the file shows one of its
    // own ids.
    for (const WorkWindow& window : workWindows()) {
        std::unique_ptr<QWidget> onFile(window.create(*session_));
        std::unique_ptr<QWidget> withFileIds(window.create(sampleWithFileIds));
        std::unique_ptr<QWidget> onSample(window.create(model::sampleDocument()));
        const QStringList shown = shownTexts(onFile.get());
        QCOMPARE(shown, shownTexts(withFileIds.get()));
        const QStringList sample = shownTexts(onSample.get());
        QCOMPARE(shown.size(), sample.size());
        for (qsizetype i = 0; i < shown.size(); ++i)
            if (shown[i] != sample[i])
                QVERIFY2(sample[i].endsWith(QLatin1String(":1")) &&
                             fileIds.contains(shown[i].section(QLatin1Char(':'), -1)),
                         qPrintable(shown[i] + QLatin1String(" for ") + sample[i]));
    }
}

// The volume of the sample work doubled outside the program: after a
// recalculation every money figure of the work doubles. Each expected figure
// is twice the sample's unrounded one, rounded: the headcount is
// 500 × 730 × 0.02 × 1.12 / 1986 = 8176/1986; the wages 12 × 11 500 a month
// for it, social contributions 30.2 % of them, materials 2 × 0.03 + 0.002 ×
// 200 per m², tools 1 400 and protection 1 735.60 a year per head; direct
// costs DC their sum, VAT 18 % of DC, retained profit 5 % of DC, deducted
// taxes 38 % of the profit: total 1.249 × DC.
void TestDocument::doubledVolume() {
    const QString file = sampleFile(QStringLiteral("sample.db"));
    // The volume is changed with SQL, outside the program, and the file is opened again so that
    // the session reads the change.
    badfiles::sql(file, QStringLiteral("UPDATE TABL_RABOT SET objem = 1000;"));
    QVERIFY(session_->openFile(file));
    int progressed = 0;
    // Each progress report stores done − total, so 0 afterwards means the last report had done
    // equal to total.
    QCOMPARE(session_->recalculate([&](int done, int total) { progressed = done - total; }),
             QString());
    QCOMPARE(progressed, 0);

    QStringList money;
    for (const char* select :
         {"SELECT printf('%.2f|%.2f', summa, tarif) FROM TABL_RABOT",
          "SELECT printf('%.2f|%.2f|%.2f', zp_month, zp_year, soc_year) FROM ot_oplata",
          "SELECT printf('%.2f', sum(cost_year)) FROM ot_mat",
          "SELECT printf('%.2f', summa) FROM ot_inv ORDER BY id",
          "SELECT printf('%.2f', sum(summa)) FROM ot_trud",
          "SELECT printf('%.2f', summa1) FROM ot_vneexpl WHERE jid <> 0",
          "SELECT printf('%.2f|%.2f', summa1, summa2) FROM ot_prib WHERE jid <> 0",
          "SELECT printf('%.2f|%.2f|%.2f|%.2f', oplata, soc_nujdy, prib_ost, prib_ot4) FROM "
          "tabl_temp WHERE jid <> 0",
          "SELECT printf('%.2f', summa) FROM tabl_temp_house"})
        money += badfiles::query(file, QString::fromLatin1(select)).split(QLatin1Char('\n'));
    // The first entry is twice the sample's 940 287.21 and 7.30. The last is the building total,
    // equal to the only work's summa.
    QCOMPARE(money, QStringList({QStringLiteral("1880574.42|14.60"),
                                 QStringLiteral("94686.81|1136241.69|343144.99"),
                                 QStringLiteral("460.00"), QStringLiteral("6586.91"),
                                 QStringLiteral("4940.18"), QStringLiteral("14290.30"),
                                 QStringLiteral("271019.53"), QStringLiteral("13550.98|15056.64"),
                                 QStringLiteral("1136241.69|343144.99|75283.20|28607.62"),
                                 QStringLiteral("1880574.42")}));
    // The recalculation adds its own line to the journal.
    QCOMPARE(badfiles::query(file, QStringLiteral("SELECT txt FROM log ORDER BY id DESC LIMIT 1")),
             QStringLiteral("Пересчитаны все работы во всех объектах"));
}

// The recalculation writes the document's shared figures, calculated for the
// state it writes: planned profitability 10 % on the sample, retained profit
// 752 832.0350 × 10 % = 75 283.2035, out of it 38 % = 28 607.6173; total
// 752 832.0350 + 135 509.7663 + 75 283.2035 + 28 607.6173 = 992 232.6222,
// tariff / 10 734 / 12 = 7.70.
void TestDocument::recalculationTakesTheSharedFigures() {
    const QString file = sampleFile(QStringLiteral("sample.db"));
    model::Organisation edited = session_->organisation();
    edited.parameters.plannedProfitability = QStringLiteral("10");
    commit(edited, {model::Change::Parameters});
    // The counter is 0 after the commit, so committing calculates nothing. It is 1 by the time
    // progress is reported, so the recalculation computes the shared figures once, before it
    // writes.
    const engine::SharedResults& shared = engine::SharedResults::of(*session_);
    QCOMPARE(shared.calculations(), 0);
    int calculated = -1;
    QCOMPARE(session_->recalculate([&](int, int) { calculated = shared.calculations(); }),
             QString());
    QCOMPARE(calculated, 1);
    QCOMPARE(badfiles::query(file, QStringLiteral("SELECT printf('%.2f|%.2f', summa, tarif) "
                                                  "FROM TABL_RABOT")),
             QStringLiteral("992232.62|7.70"));
    QCOMPARE(badfiles::query(file, QStringLiteral("SELECT printf('%.2f|%.2f', prib_ost, prib_ot4) "
                                                  "FROM tabl_temp WHERE jid <> 0")),
             QStringLiteral("75283.20|28607.62"));
}

// A file written by hand or by another program, its numbers kept as texts
// with a comma (repetitions a period "2,0", planned profitability "5,0"):
// read and recalculated, it gives the sample's own figures.
void TestDocument::commasReadAsPoints() {
    const QString file = sampleFile(QStringLiteral("sample.db"));
    const QString copy = dir_->filePath(QStringLiteral("commas.db"));
    QVERIFY(QFile::copy(file, copy));
    // summa and tarif are zeroed, so the figures checked come from the recalculation and not from
    // the copy.
    badfiles::sql(copy,
                  QStringLiteral("UPDATE TABL_RABOT SET period_n = '2,0', summa = 0, "
                                 "tarif = 0; UPDATE tabl_parametr SET rentabel_plan = '5,0';"));
    QVERIFY(session_->openFile(copy));
    // The comma text is held as it was typed.
    QCOMPARE(session_->organisation().buildings[0].works[0].periodNorm, QStringLiteral("2,0"));
    QCOMPARE(session_->recalculate([](int, int) {}), QString());
    // povtor = 365 days × 2 = 730, and the money figures match the sample's own.
    QCOMPARE(
        badfiles::query(copy, QStringLiteral("SELECT povtor, printf('%.2f|%.2f', summa, tarif) "
                                             "FROM TABL_RABOT")),
        QStringLiteral("730|940287.21|7.30"));
    QCOMPARE(form_->statusBar()->currentMessage(),
             QStringLiteral("Пересчитано: 1 работ в 1 домах"));
}

// A stored number that no rule reads is named with its building, work and
// field, and nothing is written.
void TestDocument::unreadableNumberStopsTheRecalculation() {
    const QString file = sampleFile(QStringLiteral("sample.db"));
    const QString copy = dir_->filePath(QStringLiteral("words.db"));
    QVERIFY(QFile::copy(file, copy));
    // '2x' is read by no rule for numbers.
    badfiles::sql(copy, QStringLiteral("UPDATE TABL_RABOT SET period_n = '2x'"));
    QVERIFY(session_->openFile(copy));
    // The journal's row count before, to show the refused recalculation adds no line.
    const QString before = badfiles::query(copy, QStringLiteral("SELECT count(*) FROM log"));
    const QString refusal = session_->recalculate([](int, int) {});
    QVERIFY2(refusal.contains(QStringLiteral("Дом «Тюмень, Ленина, 100», работа «")) &&
                 refusal.contains(QStringLiteral("«Периодичность выполнения (норма)» содержит "
                                                 "«2x»")),
             qPrintable(refusal));
    QCOMPARE(badfiles::query(copy, QStringLiteral("SELECT count(*) FROM log")), before);
    // The summa is still the sample's, so nothing was written.
    QCOMPARE(badfiles::query(copy, QStringLiteral("SELECT printf('%.2f', summa) FROM TABL_RABOT")),
             QStringLiteral("940287.21"));
}

// The pay scale dialog writes the base rate and the changed grades in one
// transaction with a journal line, and recalculates; read back with SQLite.
void TestDocument::payScaleRoundTrip() {
    const QString file = newFile(QStringLiteral("scale.db"));
    const QString rows = QStringLiteral("SELECT count(*) FROM log");
    // A dialog accepted with nothing changed must write nothing, not even a journal line.
    PayScaleDialog unchanged(form_, *session_);
    const QString before = badfiles::query(file, rows);
    unchanged.accept();
    QCOMPARE(badfiles::query(file, rows), before); // nothing changed: nothing written

    PayScaleDialog dialog(form_, *session_);
    // Eighteen grades. Row 1 is grade 2, with coefficient 1.2.
    QCOMPARE(dialog.grades->rowCount(), 18);
    QCOMPARE(dialog.grades->item(1, 1)->text(), QStringLiteral("1.2"));
    // The base rate is typed with a space and a comma, and is expected in the file as "5000.5".
    dialog.baseRate->setText(QStringLiteral("5 000,5"));
    dialog.grades->item(1, 1)->setText(QStringLiteral("1,25"));
    // 5000.5 × 1.25 = 6250.625, shown to the kopeck
    QCOMPARE(dialog.grades->item(1, 2)->text(), QStringLiteral("6\u00A0250.63р."));
    dialog.accept();
    QVERIFY2(desktop_->warnings.isEmpty(), qPrintable(desktop_->warnings.join('\n')));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(badfiles::query(file, QStringLiteral("SELECT val FROM const WHERE name = 'koef1'")),
             QStringLiteral("5000.5"));
    // Only grade 2 changed; grades 1 and 3 keep 1.1 and 1.3.
    QCOMPARE(badfiles::query(file, QStringLiteral("SELECT name || '=' || koef FROM tarif_setka "
                                                  "WHERE name IN ('1', '2', '3') ORDER BY id")),
             QStringLiteral("1=1.1\n2=1.25\n3=1.3"));
    // The two newest journal lines, newest first: the recalculation follows the pay scale change.
    QCOMPARE(badfiles::query(file, QStringLiteral("SELECT txt FROM log ORDER BY id DESC LIMIT 2")),
             QStringLiteral("Пересчитаны все работы во всех объектах\nИзменена тарифная сетка"));
    QCOMPARE(session_->organisation().payScale.gradeCoefficients[1], 1.25);

    PayScaleDialog refused(form_, *session_);
    // "1.3.0" does not parse. The dialog is rejected, and the warning names grade 3's field and
    // the text.
    refused.grades->item(2, 1)->setText(QStringLiteral("1.3.0"));
    refused.accept();
    QCOMPARE(refused.result(), int(QDialog::Rejected));
    QVERIFY(desktop_->warnings.last().contains(QStringLiteral("«Коэффициент 3 разряда»: «1.3.0»")));
}

// The minimum wage is a const row "mrot", written by the parameters window.
void TestDocument::minimumWageRoundTrip() {
    const QString file = newFile(QStringLiteral("mrot.db"));
    model::Organisation edited = session_->organisation();
    edited.parameters.minimumWage = 5205;
    commit(edited, {model::Change::Parameters});
    QCOMPARE(badfiles::query(file, QStringLiteral("SELECT val FROM const WHERE name = 'mrot'")),
             QStringLiteral("5205"));
    // A copy opened afresh, so the value comes from the file and not from what the session held.
    const QString copy = dir_->filePath(QStringLiteral("mrot-copy.db"));
    QVERIFY(QFile::copy(file, copy));
    QVERIFY(session_->openFile(copy));
    QCOMPARE(session_->organisation().parameters.minimumWage, 5205.0);
}

// An edit the file cannot take: a message naming the field or the cause;
// nothing written, the organisation as it was.
void TestDocument::refusedEdits_data() {
    QTest::addColumn<QString>("message");
    QTest::newRow("text outside code page 1251")
        << QStringLiteral("в поле «Наименование» есть знак «中», которого нет в кодировке "
                          "Windows-1251");
    QTest::newRow("number that does not parse")
        << QStringLiteral("в поле «Планируемая рентабельность» не число: «пять»");
    QTest::newRow("disk full") << QStringLiteral("на диске нет места");
    QTest::newRow("file gone") << QStringLiteral("файл перемещён или удалён");
}

void TestDocument::refusedEdits() {
    QFETCH(QString, message);
    const QString file = sampleFile(QStringLiteral("sample.db"));
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    const model::Organisation before = session_->organisation();
    model::Organisation edited = before;
    model::Change change{model::Change::Particulars};
    // The first two rows fail in conversion, before anything is written. The others add a building
    // of 512 works, too large to fit in the file's free pages.
    if (tag == QLatin1String("text outside code page 1251")) {
        edited.particulars.name = QStringLiteral("ООО 中");
    } else if (tag == QLatin1String("number that does not parse")) {
        edited.parameters.plannedProfitability = QStringLiteral("пять");
        change.part = model::Change::Parameters;
    } else {
        // A building with many works, more than the file's free pages hold.
        model::Building copy = before.buildings[0];
        copy.id = 0;
        copy.works.assign(512, copy.works[0]);
        edited.buildings.push_back(copy);
        change.part = model::Change::Building;
        if (tag == QLatin1String("disk full")) {
            // max_page_count is set to the current page count on the session's own connection, so
            // any growth fails as a full disk would.
            sqlite3* db = session_->database()->handle();
            const QByteArray limit =
                "PRAGMA max_page_count = " +
                badfiles::query(file, QStringLiteral("PRAGMA page_count")).toLatin1();
            QCOMPARE(sqlite3_exec(db, limit.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        } else {
            // The file is removed while the session still has it open.
            QVERIFY(QFile::remove(file));
        }
    }
    // Taken after the setup, so a removed file reads "missing" before and after.
    const QByteArray bytes = fingerprint(file);

    const QString refusal = session_->commit(edited, change);
    QVERIFY2(refusal.startsWith(QStringLiteral("Изменения не сохранены: ")) &&
                 refusal.contains(message),
             qPrintable(refusal));
    // After a refusal, the held organisation and the file's bytes are both as they were, and no
    // rollback journal is left.
    QVERIFY(session_->organisation() == before);
    QCOMPARE(fingerprint(file), bytes);
    QVERIFY(!QFile::exists(file + QStringLiteral("-journal")));
}

namespace {

// The child the next test kills: recalculates `file` and, half-way through
// writing, says so and waits to be killed.
int recalculateAndWait(const char* file) {
    // Runs in a separate process started through main's --recalculate, so the parent can kill it
    // while its write is open.
    const std::unique_ptr<Database> db = Database::open(file);
    const model::Organisation o = store::readOrganisation(*db);
    const model::CalculatedResults figures = engine::calculatedResults(o, engine::calculate(o));
    store::writeResults(*db, o, figures, {"", "killed"}, [](int done, int total) {
        // At half-way the child prints and flushes, so the parent's waitForReadyRead sees the line
        // through the pipe. The minute's sleep keeps the transaction and its journal open until
        // the child is killed.
        if (done >= total / 2) {
            std::puts("half-way");
            std::fflush(stdout);
            std::this_thread::sleep_for(std::chrono::minutes(1));
        }
    });
    return 1; // never reached
}

} // namespace

// Killed half-way through writing the results of a large file, the program
// leaves a hot journal; the next open finds the results last committed.
void TestDocument::killedRecalculation() {
    const QString file = dir_->filePath(QStringLiteral("large.db"));
    QFile templateFile(badfiles::templatePath());
    QVERIFY(templateFile.open(QIODevice::ReadOnly));
    const QByteArray bytes = templateFile.readAll();
    // Built straight from the template's bytes: 40 buildings of 64 works each, 2 560 works in all,
    // so the write takes long enough to be caught half-way.
    Database::create(pathOf(file), std::string_view(bytes.constData(), bytes.size()),
                     [](Database& db) {
                         model::Organisation o = model::sampleOrganisation();
                         model::Building& b = o.buildings[0];
                         b.works.assign(64, b.works[0]);
                         o.buildings.assign(40, b);
                         store::writeOrganisation(db, o, {"", "large"});
                     });
    QVERIFY(session_->openFile(file));
    QCOMPARE(session_->recalculate({}), QString());
    const QString committed = QStringLiteral(
        "SELECT (SELECT count(*) FROM tabl_temp), (SELECT printf('%.2f', sum(summa)) FROM "
        "TABL_RABOT), (SELECT count(*) FROM ot_nalogi), (SELECT count(*) FROM log)");
    const QString before = badfiles::query(file, committed);
    QCOMPARE(before.section(QLatin1Char('|'), 0, 0), QStringLiteral("2561")); // and the management
    // The doubled volumes would change the figures if the child's write ever completed.
    badfiles::sql(file, QStringLiteral("UPDATE TABL_RABOT SET objem = 2 * objem;"));

    QProcess child;
    // The child is this same program, started with --recalculate and the file.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--recalculate"), file});
    QVERIFY(child.waitForReadyRead(120000));
    QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("half-way"));
    // The journal exists while the child waits, so the kill comes mid-transaction.
    QVERIFY(QFile::exists(file + QStringLiteral("-journal")));
    child.kill();
    child.waitForFinished();

    // Opening again rolls back the hot journal. The first three figures must equal those of the
    // last committed recalculation, and the journal must then be gone.
    QVERIFY(session_->openFile(file));
    QCOMPARE(badfiles::query(file, committed).section(QLatin1Char('|'), 0, 2),
             before.section(QLatin1Char('|'), 0, 2));
    QVERIFY(!QFile::exists(file + QStringLiteral("-journal")));
}

// A recalculation that finds something opens the data check on it; one that
// finds nothing opens nothing.
void TestDocument::recalculationOpensTheDataCheck() {
    newFile(QStringLiteral("check.db"));
    auto windowTitles = [this] {
        QStringList titles;
        for (QMdiSubWindow* sub : form_->mdiArea()->subWindowList())
            titles << sub->windowTitle();
        return titles;
    };
    auto recalculate = [this] {
        // Opens the tariffs window and presses its recalculate button.
        form_->findChild<QAction*>(QStringLiteral("Nfhbas1"))->trigger();
        form_->findChild<QPushButton*>(QStringLiteral("BitBtn29"))->click();
    };
    // With no buildings, the check finds nothing, and only the tariffs window is open.
    recalculate();
    QCOMPARE(windowTitles(), QStringList{QStringLiteral("Тарифы")});

    model::Organisation o = session_->organisation();
    model::Building b;
    b.city = QStringLiteral("Тюмень");
    b.street = QStringLiteral("Мира");
    b.number = QStringLiteral("1");
    o.buildings.push_back(b);
    // A building with no works. The data check then opens and lists that building alone.
    commit(o, {model::Change::Building});
    recalculate();
    QCOMPARE(windowTitles(),
             (QStringList{QStringLiteral("Тарифы"), QStringLiteral("Проверка данных")}));
    auto* list = form_->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
    QVERIFY(list);
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Тюмень, Мира, 1"));
}

int main(int argc, char* argv[]) {
    // The child of killedRecalculation runs without a QApplication. Any other command line runs
    // the tests.
    if (argc == 3 && qstrcmp(argv[1], "--recalculate") == 0)
        return recalculateAndWait(argv[2]);
    QApplication app(argc, argv);
    TestDocument test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_document.moc"
