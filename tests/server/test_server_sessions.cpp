// Several people on one organisation on the private server, each through a
// session of the program: what one writes the others see, a change made
// over one not seen is caught, a recalculation runs whole beside edits, and
// a session killed or a connection cut half-way leaves nothing half-written.
// What the sessions wrote is read back with psql; figures are the sample's
// own, checked by hand.

#include "AnsweringDesktop.h"
#include "ServerFixture.h"

#include "app/Session.h"
#include "model/sample.h"
#include "store/Database.h"
#include "store/OrganisationStore.h"
#include "store/ServerOrganisation.h"
#include "store/ServerTransfer.h"
#include "toolkit/Desktop.h"
#include "windows/input/SVED_O_RAS.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>

#include <csignal>

using fixture::psql;

namespace {

const QString kDatabase = "sessions_test";
const QString kPassword = "pw";

// A person at a machine: a window and the session it works through.
struct Person {
    QWidget window;
    Session session{&window};

    explicit Person(const QString& user) {
        try {
            session.openServer(std::make_unique<ServerConnection>(fixture::address(kDatabase, user),
                                                                  kPassword.toStdString()));
        } catch (const StoreError& error) {
            qFatal("%s could not open the organisation: %s (%s)", qPrintable(user), error.what(),
                   error.technical().c_str());
        } catch (const std::exception& error) {
            qFatal("%s: %s", qPrintable(user), error.what());
        }
    }
    const model::Building& building() const { return session.organisation().buildings.at(0); }
};

// Figures to the kopeck, as the server keeps them.
QString sums() {
    return psql(kDatabase, "SELECT to_char(summa, 'FM9999999990.00') || '|' || "
                           "to_char(tarif, 'FM990.00') FROM tabl_rabot");
}

QString street() {
    return psql(kDatabase, "SELECT ulica_name FROM tabl_harakter_dom");
}

} // namespace

class TestServerSessions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sampleShowsItsFigures();
    void everyFieldAsInTheFile();
    void conflictToldAndNothingLost();
    void conflictOverwrittenWhenChosen();
    void othersSeeChanges();
    void typingKeptUnlessItsPartChanged();
    void roleRefusedByWindowsAndServer();
    void recalculationBesideAnEdit();
    void killedRecalculationLeavesResults();
    void cutConnectionKeepsEdit();
    void serverStoppedMidWrite();
    void newerFormatOnlyRead();
    void carriedAwayAsOneFile();

private:
    AnsweringDesktop desktop_;
    QTemporaryDir folder_;
    QString sampleFile_;
};

// The sample as the program writes it into a file, with its results.
void TestServerSessions::initTestCase() {
    sampleFile_ = folder_.filePath("sample.db");
    AnsweringDesktop desktop;
    desktop.files << sampleFile_;
    setDesktop(&desktop);
    QWidget window;
    Session session(&window);
    session.saveAs();
    setDesktop(nullptr);
    QVERIFY(session.isOpenFile(sampleFile_));
}

// Each test starts from the sample uploaded onto an empty database.
void TestServerSessions::init() {
    desktop_ = AnsweringDesktop();
    setDesktop(&desktop_);
    fixture::freshDatabase(kDatabase);
    const std::unique_ptr<Database> file = Database::open(sampleFile_.toStdString());
    ServerConnection admin(fixture::address(kDatabase), {});
    uploadToServer(*file, admin);
    // The group roles are there once an organisation is.
    for (const char* user : {"econ_anna", "econ_boris"})
        fixture::freshLogin(user, kPassword, "zhilmer_economist");
    fixture::freshLogin("eng_vera", kPassword, "zhilmer_engineer");
}

void TestServerSessions::cleanup() {
    setDesktop(nullptr);
}

// Opened from the server, the sample is what it is in its file, and its
// recalculation there gives the sample's figures.
void TestServerSessions::sampleShowsItsFigures() {
    Person anna("econ_anna");
    const std::unique_ptr<Database> file = Database::open(sampleFile_.toStdString());
    QVERIFY(anna.session.organisation() == store::readOrganisation(*file));
    QVERIFY(anna.session.readOnlyReason().isEmpty());

    psql(kDatabase, "UPDATE tabl_rabot SET summa = 0, tarif = 0");
    QCOMPARE(anna.session.recalculate({}), QString());
    QCOMPARE(sums(), QString("940287.21|7.30"));
    QCOMPARE(psql(kDatabase, "SELECT count(*) FROM ot_oplata"),
             psql(kDatabase, "SELECT count(*) FROM oplata_truda"));
    QVERIFY2(anna.session.journal().first().endsWith(
                 "Пересчитаны все работы во всех объектах (econ_anna)"),
             qPrintable(anna.session.journal().first()));
}

// Every part written through the server and read back is what the same
// write and read give through a file, texts beyond code page 1251 kept.
void TestServerSessions::everyFieldAsInTheFile() {
    Person anna("econ_anna");
    model::Organisation edited = anna.session.organisation();
    edited.particulars.name = QStringLiteral("ООО «Дом — €уро» ✓");
    QCOMPARE(anna.session.commit(edited, {model::Change::Particulars}), QString());
    QCOMPARE(psql(kDatabase, "SELECT name FROM sved_ob_org"), QStringLiteral("ООО «Дом — €уро» ✓"));

    // The sample written anew, part by part, into the template's tables
    // on the server and into a file made from the template.
    QTemporaryDir dir;
    const QByteArray bytes = [] {
        QFile t(QStringLiteral(":/DOC/CLEAR_BD"));
        return t.open(QIODevice::ReadOnly) ? t.readAll() : QByteArray();
    }();
    QVERIFY(!bytes.isEmpty());
    const std::string blank = dir.filePath("blank.db").toStdString();
    Database::create(blank, {bytes.constData(), size_t(bytes.size())});
    fixture::freshDatabase(kDatabase);
    ServerConnection admin(fixture::address(kDatabase), {});
    uploadToServer(*Database::open(blank), admin);
    store::ServerLink link(admin);
    model::Organisation sample = model::sampleOrganisation();
    store::writeOrganisation(link, sample, {"01.01.2013 00:00:00", "Записан пример расчета"});

    model::Organisation again = model::sampleOrganisation();
    const std::unique_ptr<Database> file = Database::open(blank);
    store::writeOrganisation(*file, again, {"01.01.2013 00:00:00", "Записан пример расчета"});
    QVERIFY(store::readOrganisation(link) == store::readOrganisation(*file));
    QCOMPARE(psql(kDatabase, "SELECT count(*) FROM tabl_material"),
             QString::number(sample.buildings[0].works[0].costs.materials.size()));
    QCOMPARE(psql(kDatabase, "SELECT string_agg(name, ',' ORDER BY id) FROM tabl_material"),
             QStringList([&] {
                 QStringList names;
                 for (const model::MaterialLine& m : sample.buildings[0].works[0].costs.materials)
                     names << m.name;
                 return names;
             }())
                 .join(','));
}

// Two economists edit the one building: the second is told who changed it
// first and when, and answering "no" keeps the first one's change.
void TestServerSessions::conflictToldAndNothingLost() {
    Person anna("econ_anna");
    Person boris("econ_boris");

    model::Organisation byAnna = anna.session.organisation();
    byAnna.buildings[0].street = QStringLiteral("Анны");
    QCOMPARE(anna.session.commit(byAnna, {model::Change::Building, byAnna.buildings[0].id}),
             QString());

    model::Organisation byBoris = boris.session.organisation(); // not yet refreshed
    QVERIFY(byBoris.buildings[0].street != QStringLiteral("Анны"));
    byBoris.buildings[0].street = QStringLiteral("Бориса");
    const QString told =
        boris.session.commit(byBoris, {model::Change::Building, byBoris.buildings[0].id});
    QVERIFY2(told.contains("пользователь «econ_anna» изменил те же данные (дома, "),
             qPrintable(told));
    QCOMPARE(desktop_.questions.size(), 1);
    QVERIFY(desktop_.questions[0].contains("Записать ваши изменения поверх изменений "
                                           "пользователя «econ_anna»?"));
    QCOMPARE(street(), QStringLiteral("Анны"));
    QCOMPARE(boris.building().street, QStringLiteral("Анны"));

    // Seen now, Boris's next edit goes through.
    model::Organisation next = boris.session.organisation();
    next.buildings[0].characteristics.floors = 12;
    QCOMPARE(boris.session.commit(next, {model::Change::Building, next.buildings[0].id}),
             QString());
    QCOMPARE(psql(kDatabase, "SELECT ulica_name || '|' || etagy FROM tabl_harakter_dom"),
             QStringLiteral("Анны|12"));
}

// Answering "yes", the user's edit is made again over the other's.
void TestServerSessions::conflictOverwrittenWhenChosen() {
    Person anna("econ_anna");
    Person boris("econ_boris");
    model::Organisation byAnna = anna.session.organisation();
    byAnna.particulars.director = QStringLiteral("Аннина");
    QCOMPARE(anna.session.commit(byAnna, {model::Change::Particulars}), QString());

    model::Organisation byBoris = boris.session.organisation();
    byBoris.particulars.director = QStringLiteral("Борисов");
    desktop_.answers << QMessageBox::Yes;
    QCOMPARE(boris.session.commit(byBoris, {model::Change::Particulars}), QString());
    QCOMPARE(desktop_.questions.size(), 1);
    QCOMPARE(psql(kDatabase, "SELECT fio_ruk FROM sved_ob_org"), QStringLiteral("Борисов"));
    QCOMPARE(boris.session.organisation().particulars.director, QStringLiteral("Борисов"));
}

// What one session writes, another shows without being asked: the server
// tells it, and its windows refill.
void TestServerSessions::othersSeeChanges() {
    Person anna("econ_anna");
    Person boris("econ_boris");
    QSignalSpy refilled(&boris.session, &model::Document::changed);
    model::Organisation byAnna = anna.session.organisation();
    byAnna.buildings[0].street = QStringLiteral("Новая");
    QCOMPARE(anna.session.commit(byAnna, {model::Change::Building, byAnna.buildings[0].id}),
             QString());
    QTRY_COMPARE(boris.building().street, QStringLiteral("Новая"));
    QVERIFY(refilled.count() >= 1);
    // Anna's own change does not make her read again.
    QSignalSpy own(&anna.session, &model::Document::changed);
    QTest::qWait(200);
    QCOMPARE(own.count(), 0);
}

// A window with typing not yet saved keeps it when another user changes
// something else, and shows the other's values when they changed its part.
void TestServerSessions::typingKeptUnlessItsPartChanged() {
    Person anna("econ_anna");
    Person boris("econ_boris");
    TForm_SVED_O_RAS parameters(anna.session, &anna.window);
    parameters.Edit1->setText(QStringLiteral("17"));

    model::Organisation byBoris = boris.session.organisation();
    byBoris.buildings[0].street = QStringLiteral("Бориса");
    QCOMPARE(boris.session.commit(byBoris, {model::Change::Building, byBoris.buildings[0].id}),
             QString());
    QTRY_COMPARE(anna.building().street, QStringLiteral("Бориса"));
    QCOMPARE(parameters.Edit1->text(), QStringLiteral("17"));

    byBoris = boris.session.organisation();
    byBoris.parameters.plannedProfitability = QStringLiteral("9");
    QCOMPARE(boris.session.commit(byBoris, {model::Change::Parameters}), QString());
    QTRY_COMPARE(parameters.Edit1->text(), QStringLiteral("9"));
}

// An engineer may change the works but not their prices: the session says
// so before anything is sent, and the server refuses even when asked directly.
void TestServerSessions::roleRefusedByWindowsAndServer() {
    Person vera("eng_vera");
    QVERIFY(vera.session.refusal(model::Area::Works).isEmpty());
    QVERIFY(vera.session.refusal(model::Area::Buildings).isEmpty());
    for (const model::Area area :
         {model::Area::CostLines, model::Area::Parameters, model::Area::Particulars,
          model::Area::PayScale, model::Area::Funds})
        QVERIFY2(vera.session.refusal(area).startsWith("Ваша роль на сервере — «Инженер»"),
                 qPrintable(vera.session.refusal(area)));

    // The volume of a work, its lines as they were: written.
    model::Organisation edited = vera.session.organisation();
    model::Work& work = edited.buildings[0].works[0];
    work.volume = 800;
    QCOMPARE(vera.session.commit(edited, {model::Change::Work, edited.buildings[0].id, work.id}),
             QString());
    QCOMPARE(psql(kDatabase, "SELECT objem FROM tabl_rabot"), QString("800"));

    // A building of her own, without works yet.
    model::Organisation added = vera.session.organisation();
    model::Building building;
    building.city = QStringLiteral("Тюмень");
    building.street = QStringLiteral("Инженерная");
    added.buildings.push_back(building);
    QCOMPARE(vera.session.commit(added, {model::Change::Building, 0}), QString());
    QCOMPARE(psql(kDatabase, "SELECT count(*) FROM tabl_harakter_dom WHERE ulica_name = "
                             "'Инженерная'"),
             QString("1"));

    // A price: refused by the session, and by the server behind it.
    edited = vera.session.organisation();
    model::Work& priced = edited.buildings[0].works[0];
    priced.costs.materials.at(0).price += 1;
    const QString refused =
        vera.session.commit(edited, {model::Change::Work, edited.buildings[0].id, priced.id});
    QVERIFY2(refused.contains("цены и нормы статей затрат"), qPrintable(refused));
    try {
        vera.session.server()->write(edited,
                                     {model::Change::Work, edited.buildings[0].id, priced.id},
                                     {"01.01.2013", "попытка"});
        QFAIL("the server took a price from an engineer");
    } catch (const ServerError& error) {
        QCOMPARE(error.serverFailure(), ServerFailure::NotAllowed);
    }
    QCOMPARE(psql(kDatabase, "SELECT count(*) FROM log WHERE txt = 'попытка'"), QString("0"));
}

namespace {

// Starts the second session's recalculation and waits until it is writing.
void startRecalculation(QProcess& other, const QString& user, int pauseMs) {
    other.start(ZHILMER_RECALCULATOR, {kDatabase, user, kPassword, QString::number(pauseMs)});
    QVERIFY(other.waitForStarted());
    QVERIFY(other.waitForReadyRead(60000));
    QCOMPARE(other.readLine().trimmed(), QByteArray("writing"));
}

} // namespace

// One session recalculates while another changes the calculation: the
// edit waits for the recalculation's write at most and is no conflict with
// it; the results are those of the organisation as the recalculation read
// it, never a mix, and the next recalculation takes the edit.
void TestServerSessions::recalculationBesideAnEdit() {
    psql(kDatabase, "UPDATE tabl_rabot SET summa = 0, tarif = 0");
    Person anna("econ_anna");
    QProcess boris;
    startRecalculation(boris, "econ_boris", 1500);

    model::Organisation edited = anna.session.organisation();
    edited.buildings[0].works[0].costs.wages.at(0).salary *= 2;
    QCOMPARE(anna.session.commit(edited, {model::Change::Work, edited.buildings[0].id,
                                          edited.buildings[0].works[0].id}),
             QString());
    QVERIFY(boris.waitForFinished(60000));
    QCOMPARE(boris.exitCode(), 0);
    QCOMPARE(sums(), QString("940287.21|7.30"));

    QCOMPARE(anna.session.recalculate({}), QString());
    QVERIFY(sums() != QString("940287.21|7.30"));
}

// A session killed in the middle of its recalculation leaves the results
// as they were, and its lock goes with it: the next recalculation runs.
void TestServerSessions::killedRecalculationLeavesResults() {
    psql(kDatabase, "UPDATE tabl_rabot SET summa = 1, tarif = 2");
    const QString resultRows = psql(kDatabase, "SELECT count(*) FROM ot_mat");
    QProcess boris;
    startRecalculation(boris, "econ_boris", 60000);
    ::kill(pid_t(boris.processId()), SIGKILL);
    QVERIFY(boris.waitForFinished(10000));

    QTRY_COMPARE_WITH_TIMEOUT(
        psql(kDatabase, "SELECT count(*) FROM pg_stat_activity WHERE usename = 'econ_boris'"),
        QString("0"), 10000);
    QCOMPARE(sums(), QString("1.00|2.00"));
    QCOMPARE(psql(kDatabase, "SELECT count(*) FROM ot_mat"), resultRows);
    Person anna("econ_anna");
    QCOMPARE(anna.session.recalculate({}), QString());
    QCOMPARE(sums(), QString("940287.21|7.30"));
}

// The connection cut while an edit is written: the user is told, the edit
// stays with the window to write again, and the server holds nothing of it.
void TestServerSessions::cutConnectionKeepsEdit() {
    Person anna("econ_anna");
    const model::Organisation before = anna.session.organisation();
    psql(kDatabase,
         "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE usename = 'econ_anna'");
    model::Organisation edited = before;
    edited.particulars.director = QStringLiteral("Не записан");
    const QString told = anna.session.commit(edited, {model::Change::Particulars});
    QVERIFY2(told.contains("Связь с сервером") && told.contains("потеряна"), qPrintable(told));
    QVERIFY(anna.session.organisation() == before);
    QVERIFY(psql(kDatabase, "SELECT fio_ruk FROM sved_ob_org") != QStringLiteral("Не записан"));

    // Cut in the middle of a recalculation: the old results stay.
    psql(kDatabase, "UPDATE tabl_rabot SET summa = 1, tarif = 2");
    Person boris("econ_boris");
    const QString failed = boris.session.recalculate([](int, int) {
        psql(kDatabase, "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                        "WHERE usename = 'econ_boris'");
    });
    QVERIFY2(failed.contains("потеряна"), qPrintable(failed));
    QCOMPARE(sums(), QString("1.00|2.00"));
}

// The server stopped as by a crash while a recalculation writes, then while
// an edit is written: the user is told what failed, the edit stays with the
// window, and the server, back again, holds the results and data as before.
void TestServerSessions::serverStoppedMidWrite() {
    const auto server = [](const char* command) {
        return QProcess::execute(ZHILMER_SERVER_SCRIPT, {command, ZHILMER_TEST_SERVER});
    };
    // Back for the tests after this one, whatever happens here.
    auto resume = qScopeGuard([&] { server("resume"); });
    psql(kDatabase, "UPDATE tabl_rabot SET summa = 1, tarif = 2");
    Person anna("econ_anna");
    const model::Organisation before = anna.session.organisation();
    const QString failed = anna.session.recalculate([&](int, int) { server("halt"); });
    QVERIFY2(failed.contains("Связь с сервером") && failed.contains("потеряна"),
             qPrintable(failed));

    model::Organisation edited = before;
    edited.particulars.director = QStringLiteral("Не записан");
    const QString told = anna.session.commit(edited, {model::Change::Particulars});
    QVERIFY2(told.contains("потеряна"), qPrintable(told));
    QVERIFY(anna.session.organisation() == before);

    resume.dismiss();
    QCOMPARE(server("resume"), 0);
    QCOMPARE(sums(), QString("1.00|2.00"));
    QVERIFY(psql(kDatabase, "SELECT fio_ruk FROM sved_ob_org") != QStringLiteral("Не записан"));
    QCOMPARE(psql(kDatabase, "SELECT count(*) FROM log WHERE txt LIKE 'Пересчитаны%'"),
             psql(kDatabase, "SELECT count(*) FROM log WHERE txt LIKE 'Пересчитаны%' AND "
                             "author <> 'econ_anna'"));
}

// An organisation a newer version of the program made is only read.
void TestServerSessions::newerFormatOnlyRead() {
    psql(kDatabase, "UPDATE zhilmer_format SET format = format + 1");
    Person anna("econ_anna");
    QVERIFY(anna.session.readOnly());
    QVERIFY(anna.session.readOnlyReason().contains("более новая версия"));
    QCOMPARE(anna.session.refusal(model::Area::Buildings), anna.session.readOnlyReason());
    model::Organisation edited = anna.session.organisation();
    edited.particulars.director = QStringLiteral("Не записан");
    QCOMPARE(anna.session.commit(edited, {model::Change::Particulars}),
             anna.session.readOnlyReason());
    QVERIFY(psql(kDatabase, "SELECT fio_ruk FROM sved_ob_org") != QStringLiteral("Не записан"));
}

// "Сохранить базу данных как" carries the server's organisation away as
// one file; a text the file's code page lacks is refused by name.
void TestServerSessions::carriedAwayAsOneFile() {
    Person anna("econ_anna");
    QTemporaryDir dir;
    desktop_.files << dir.filePath("away.db");
    anna.session.saveAs();
    QVERIFY(anna.session.server()); // still on the server
    const std::unique_ptr<Database> away = Database::open(dir.filePath("away.db").toStdString());
    QVERIFY(store::readOrganisation(*away) == anna.session.organisation());

    psql(kDatabase, "UPDATE sved_ob_org SET name = 'Дом ✓'");
    desktop_.files << dir.filePath("refused.db");
    anna.session.saveAs();
    QCOMPARE(desktop_.messages.size(), 1);
    QVERIFY2(desktop_.messages[0].contains("«✓» (U+2713)"), qPrintable(desktop_.messages[0]));
    QVERIFY(!QFile::exists(dir.filePath("refused.db")));
}

QTEST_MAIN(TestServerSessions)
#include "test_server_sessions.moc"
