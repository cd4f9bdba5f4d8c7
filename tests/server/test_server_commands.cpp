// "Файл" › "Выгрузить на сервер..." and "Подключиться к серверу..." driven
// through the main window's menu and the server dialog, against the private
// server; what they wrote is read back with psql and sqlite3.

#include "AnsweringDesktop.h"
#include "ServerFixture.h"

#include "app/MAIN.h"
#include "app/ServerDialog.h"
#include "app/Session.h"
#include "toolkit/Desktop.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

using fixture::psql;

namespace {

const QString kDatabase = "commands_test";

struct Typed {
    QString database;
    QString user;
    QString password;
};

// Fills the server dialog once it shows, and presses "Подключиться".
void answerServerDialog(const Typed& typed) {
    QTimer::singleShot(0, [typed] {
        auto* dialog = qobject_cast<ServerDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            answerServerDialog(typed); // not shown yet
            return;
        }
        dialog->hostEdit()->setText(ZHILMER_TEST_SERVER);
        dialog->portEdit()->setValue(5432);
        dialog->databaseEdit()->setText(typed.database);
        dialog->userEdit()->setText(typed.user);
        dialog->passwordEdit()->setText(typed.password);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
}

} // namespace

class TestServerCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void dialogNeedsAddress();
    void uploadThenCarryAway();
    void uploadWithNoDatabaseOpen();
    void wrongPasswordNamed();

private:
    AnsweringDesktop desktop_;
    std::unique_ptr<QTemporaryDir> folder_;
};

void TestServerCommands::init() {
    desktop_ = AnsweringDesktop();
    setDesktop(&desktop_);
    folder_ = std::make_unique<QTemporaryDir>();
    fixture::freshDatabase(kDatabase);
    fixture::freshLogin("command_user", "pw");
}

void TestServerCommands::cleanup() {
    setDesktop(nullptr);
}

// "Подключиться" waits for the server, the database and the user; the
// password field hides what is typed and the address, never the password,
// is there the next time.
void TestServerCommands::dialogNeedsAddress() {
    ServerDialog dialog(QStringLiteral("Подключение к серверу"));
    QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    dialog.databaseEdit()->clear();
    QVERIFY(!ok->isEnabled());
    dialog.hostEdit()->setText("db.example");
    dialog.databaseEdit()->setText("org");
    dialog.userEdit()->setText("ivanov");
    QVERIFY(ok->isEnabled());
    dialog.userEdit()->setText("  ");
    QVERIFY(!ok->isEnabled());
    dialog.userEdit()->setText("ivanov");
    dialog.portEdit()->setValue(5433);
    dialog.passwordEdit()->setText("secret");
    QCOMPARE(dialog.passwordEdit()->echoMode(), QLineEdit::Password);
    dialog.rememberAddress();

    ServerDialog next(QStringLiteral("Подключение к серверу"));
    QCOMPARE(next.address().host, std::string("db.example"));
    QCOMPARE(next.address().port, std::string("5433"));
    QCOMPARE(next.address().database, std::string("org"));
    QCOMPARE(next.address().user, std::string("ivanov"));
    QCOMPARE(next.password(), std::string());
    QFile saved(QSettings(QSettings::UserScope, "ZHILMER", "zhilmer").fileName());
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray kept = saved.readAll();
    QVERIFY(kept.contains("db.example"));
    QVERIFY(!kept.contains("secret"));
}

// The sample saved as a file goes onto the server; connecting as an
// engineer, the session works on the server's organisation, and "save as"
// carries it away as one file.
void TestServerCommands::uploadThenCarryAway() {
    TMainForm form;
    const QString source = folder_->filePath("sample.db");
    desktop_.files << source;
    form.findChild<QAction*>(QStringLiteral("N19"))->trigger(); // the sample into a file
    QVERIFY(form.session()->isOpenFile(source));

    answerServerDialog({kDatabase, fixture::kAdmin, {}});
    form.findChild<QAction*>(QStringLiteral("UploadToServer1"))->trigger();
    QVERIFY2(desktop_.messages.size() == 1 && desktop_.messages[0].contains("выгружена"),
             qPrintable(desktop_.messages.join('\n')));
    QCOMPARE(psql(kDatabase, "SELECT count(*) FROM tabl_harakter_dom"),
             QString::number(form.session()->organisation().buildings.size()));

    psql(kDatabase, "GRANT zhilmer_engineer TO command_user");
    answerServerDialog({kDatabase, "command_user", "pw"});
    form.findChild<QAction*>(QStringLiteral("ConnectServer1"))->trigger();
    QVERIFY(desktop_.questions.isEmpty());
    QCOMPARE(desktop_.messages.size(), 2);
    QVERIFY2(desktop_.messages[1].contains("роль «Инженер». Может изменять: дома, работы, "
                                           "результаты расчета"),
             qPrintable(desktop_.messages[1]));
    QVERIFY(form.session()->server());
    QVERIFY(!form.session()->database());

    // Carried away as one file, the session staying on the server.
    const QString copy = folder_->filePath("from server.db");
    desktop_.files << copy;
    form.findChild<QAction*>(QStringLiteral("N19"))->trigger(); // "Сохранить базу данных как"
    QVERIFY(form.session()->server());
    QProcess sqlite;
    sqlite.start(ZHILMER_SQLITE,
                 {copy, "SELECT count(*) FROM TABL_HARAKTER_DOM; PRAGMA integrity_check"});
    QVERIFY(sqlite.waitForFinished(60000));
    QCOMPARE(QString::fromUtf8(sqlite.readAllStandardOutput()).split('\n').mid(0, 2),
             (QStringList{QString::number(form.session()->organisation().buildings.size()), "ok"}));
}

void TestServerCommands::uploadWithNoDatabaseOpen() {
    TMainForm form;
    form.findChild<QAction*>(QStringLiteral("UploadToServer1"))->trigger();
    QCOMPARE(desktop_.messages.size(), 1);
    QVERIFY(desktop_.messages[0].startsWith("Откройте файл базы данных"));
}

// A refused password is named, and nothing is made on the server.
void TestServerCommands::wrongPasswordNamed() {
    TMainForm form;
    answerServerDialog({kDatabase, "command_user", "wrong"});
    form.findChild<QAction*>(QStringLiteral("ConnectServer1"))->trigger();
    QCOMPARE(desktop_.messages.size(), 1);
    QVERIFY2(desktop_.messages[0].contains("не принял пароль пользователя «command_user»"),
             qPrintable(desktop_.messages[0]));
    QVERIFY(desktop_.questions.isEmpty());
    QCOMPARE(psql(kDatabase, "SELECT count(*) FROM pg_tables WHERE schemaname = 'public'"),
             QString("0"));
}

QTEST_MAIN(TestServerCommands)
#include "test_server_commands.moc"
