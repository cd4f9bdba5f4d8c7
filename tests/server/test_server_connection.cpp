// The connection to a real PostgreSQL server: refusals named by what failed,
// passwords asked or read from a password file, bound parameters, transactions,
// a lost connection and notifications.

#include "ServerFixture.h"

#include <QTemporaryDir>

#include <poll.h>

using fixture::psql;

// Registers ServerFailure with Qt's meta-type system, so that it can be a data column in
// refusals_data and be compared with QCOMPARE in refusals.
Q_DECLARE_METATYPE(ServerFailure)

class TestServerConnection : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void refusals_data();
    void refusals();
    void passwordFile();
    void boundValuesStayValues_data();
    void boundValuesStayValues();
    void oneStatementPerCall();
    void transactions();
    void lostConnection();
    void notifications();
};

namespace {

const QString kDatabase = "connection_test";

} // namespace

// Runs once before every slot: the database is dropped and made again, so each run starts with an
// empty notes table. The clerk gets a password and full rights on notes, while the other slots
// connect as the fixture's superuser, who needs no password.
void TestServerConnection::initTestCase() {
    fixture::freshDatabase(kDatabase);
    fixture::freshLogin("clerk", "right-password");
    psql(kDatabase, "CREATE TABLE notes (id integer, body text)");
    psql(kDatabase, "GRANT ALL ON notes TO clerk");
}

// Each row is one reason a connection is refused. It carries the ServerFailure the error must
// report and a fragment that the message must contain.
void TestServerConnection::refusals_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<ServerFailure>("failure");
    QTest::addColumn<QString>("named"); // what the message must name

    const QString server = ZHILMER_TEST_SERVER;
    // A host beginning with "/" is read by libpq as a socket directory. Nothing listens in this
    // one, so the failure must be Unreachable rather than a refusal by a server.
    QTest::newRow("no server at that address")
        << "/tmp/zhilmer-no-server-here" << kDatabase << "clerk"
        << "right-password" << ServerFailure::Unreachable << "не отвечает";
    // The clerk has a password and none is given; with PGPASSFILE pointed at nothing, the server's
    // demand must surface as PasswordNeeded.
    QTest::newRow("no password given") << server << kDatabase << "clerk"
                                       << "" << ServerFailure::PasswordNeeded << "требует пароль";
    QTest::newRow("wrong password")
        << server << kDatabase << "clerk"
        << "wrong" << ServerFailure::PasswordRefused << "не принял пароль";
    // The database name itself, in guillemets, must appear in the message.
    QTest::newRow("no such database")
        << server << "no_such_db"
        << "clerk"
        << "right-password" << ServerFailure::NoDatabase << "«no_such_db»";
}

void TestServerConnection::refusals() {
    QFETCH(QString, host);
    QFETCH(QString, database);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(ServerFailure, failure);
    QFETCH(QString, named);
    // No password file may answer for the missing password.
    qputenv("PGPASSFILE", "/nonexistent/pgpass");
    const ServerAddress address{host.toStdString(), {}, database.toStdString(), user.toStdString()};
    try {
        // The constructor connects; every refusal must arrive as a ServerError, so reaching QFAIL
        // means the server let the session in.
        ServerConnection connection(address, password.toStdString());
        QFAIL("connected");
    } catch (const ServerError& error) {
        QCOMPARE(error.serverFailure(), failure);
        QVERIFY2(QString::fromUtf8(error.what()).contains(named), error.what());
    }
    // Puts the environment back so that the later slots use libpq's default password file lookup.
    qunsetenv("PGPASSFILE");
}

// With no password typed, libpq takes it from the password file, which only
// its owner may read; the program never holds it.
void TestServerConnection::passwordFile() {
    // The directory and the password file in it are removed when the slot returns.
    QTemporaryDir home;
    QFile file(home.filePath("pgpass"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A libpq password file line is host:port:database:user:password, and "*" matches any port.
    file.write(QByteArray(ZHILMER_TEST_SERVER) + ":*:" + kDatabase.toUtf8() +
               ":clerk:right-password\n");
    file.close();
    // libpq ignores a password file that group or others can read, so the file is narrowed to its
    // owner before use.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    qputenv("PGPASSFILE", QFile::encodeName(file.fileName()));
    try {
        // The password passed is empty, so the file is the only source left.
        ServerConnection connection(fixture::address(kDatabase, "clerk"), "");
        QCOMPARE(connection.user(), std::string("clerk"));
    } catch (const ServerError& error) {
        // technical() adds the server's own detail to the readable message, so the reason for the
        // failure shows in the report.
        QFAIL(qPrintable(QString::fromUtf8(error.what()) + " " +
                         QString::fromUtf8(error.technical())));
    }
    qunsetenv("PGPASSFILE");
}

void TestServerConnection::boundValuesStayValues_data() {
    QTest::addColumn<QString>("body");
    // Each body would break a statement if it were pasted into SQL text: quotes, a second
    // statement, escapes and placeholders, and nothing at all.
    QTest::newRow("quotes") << "ООО \"Дом\" 'Ёлка' № 5";
    QTest::newRow("a statement") << "x'); DROP TABLE notes; --";
    QTest::newRow("backslashes and dollars") << "C:\\путь $1 $$ %s";
    QTest::newRow("empty") << "";
}

// What a user types goes as a value, whatever it holds, and comes back as it
// went: psql reads it as stored.
void TestServerConnection::boundValuesStayValues() {
    QFETCH(QString, body);
    ServerConnection connection(fixture::address(kDatabase), "");
    // The table keeps its rows between data rows, so it is emptied before each insert.
    connection.run("DELETE FROM notes", {}, "очистка");
    connection.run("INSERT INTO notes (id, body) VALUES ($1, $2)",
                   {std::string("7"), body.toStdString()}, "запись");
    QCOMPARE(psql(kDatabase, "SELECT count(*) FROM notes"), QString("1"));
    // Compares on the server with a hex-encoded copy of the body, so that psql never has to quote
    // the body itself. "t" is psql's unaligned true. An empty body gives an empty hex string,
    // which decodes to empty text.
    QCOMPARE(psql(kDatabase, "SELECT body = convert_from(decode('" +
                                 QString(body.toUtf8().toHex()) + "', 'hex'), 'UTF8') FROM notes"),
             QString("t"));
    ServerResult read =
        connection.run("SELECT body, id FROM notes WHERE id = $1", {std::string("7")}, "чтение");
    QCOMPARE(read.rows(), 1);
    // column() finds the index by name, so the test does not depend on the order of body and id in
    // the SELECT.
    QCOMPARE(QString::fromStdString(read.text(0, read.column("body"))), body);
    QCOMPARE(read.integer(0, read.column("id")), 7);
}

void TestServerConnection::oneStatementPerCall() {
    ServerConnection connection(fixture::address(kDatabase), "");
    try {
        // Two statements in one call must be refused, and the label must appear in parentheses.
        // The check that follows proves that the DROP never ran.
        connection.run("SELECT 1; DROP TABLE notes", {}, "проверка");
        QFAIL("two statements ran");
    } catch (const ServerError& error) {
        QCOMPARE(error.serverFailure(), ServerFailure::Failed);
        QVERIFY(QString::fromUtf8(error.what()).contains("(проверка)"));
    }
    QCOMPARE(psql(kDatabase, "SELECT count(*) FROM pg_tables WHERE tablename = 'notes'"),
             QString("1"));
    // std::nullopt binds SQL NULL; the cast gives the parameter a type, and the result must read
    // as null, not as empty text.
    ServerResult nothing = connection.run("SELECT $1::text AS v", {std::nullopt}, "NULL");
    QVERIFY(nothing.isNull(0, nothing.column("v")));
}

void TestServerConnection::transactions() {
    ServerConnection connection(fixture::address(kDatabase), "");
    connection.run("DELETE FROM notes", {}, "очистка");
    {
        // Leaves scope without commit, so its insert must be undone; psql, as a separate session,
        // then counts 0.
        ServerTransaction abandoned(connection);
        connection.run("INSERT INTO notes VALUES (1, 'left')", {}, "запись");
    }
    QCOMPARE(psql(kDatabase, "SELECT count(*) FROM notes"), QString("0"));
    ServerTransaction kept(connection);
    connection.run("INSERT INTO notes VALUES (2, 'kept')", {}, "запись");
    // Before commit, the insert is invisible to psql's separate session.
    QCOMPARE(psql(kDatabase, "SELECT count(*) FROM notes"), QString("0"));
    kept.commit();
    QCOMPARE(psql(kDatabase, "SELECT body FROM notes"), QString("kept"));
}

// The server ends the session in the middle of a transaction: the next
// statement says the connection is lost, and the server kept nothing of it.
void TestServerConnection::lostConnection() {
    ServerConnection connection(fixture::address(kDatabase), "");
    connection.run("DELETE FROM notes", {}, "очистка");
    // The backend pid is read before the transaction, so that psql can end exactly this session.
    ServerResult pid = connection.run("SELECT pg_backend_pid() AS pid", {}, "номер сеанса");
    try {
        ServerTransaction transaction(connection);
        connection.run("INSERT INTO notes VALUES (3, 'half')", {}, "запись");
        // Ends this connection's server session from the superuser's psql session, with the
        // transaction still open.
        psql(kDatabase, "SELECT pg_terminate_backend(" +
                            QString::fromStdString(pid.text(0, pid.column("pid"))) + ")");
        // Its label differs from the first insert's, so the message proves that this statement is
        // the one that found the loss.
        connection.run("INSERT INTO notes VALUES (4, 'half')", {}, "запись заметок");
        transaction.commit();
        QFAIL("the lost connection went unnoticed");
    } catch (const ServerError& error) {
        QCOMPARE(error.serverFailure(), ServerFailure::ConnectionLost);
        QVERIFY2(QString::fromUtf8(error.what()).contains("потеряна (запись заметок)"),
                 error.what());
    }
    // The first insert, made before the session ended, was not kept.
    QCOMPARE(psql(kDatabase, "SELECT count(*) FROM notes"), QString("0"));
}

void TestServerConnection::notifications() {
    ServerConnection listener(fixture::address(kDatabase), "");
    // Only a session that is already listening is sent a notification, so LISTEN comes before
    // NOTIFY; nothing may be queued yet.
    listener.run("LISTEN zhilmer_test", {}, "подписка");
    QVERIFY(listener.takeNotifications().empty());
    psql(kDatabase, "NOTIFY zhilmer_test, 'buildings'");
    // Waits up to 10 s for the socket to become readable; poll returns 1 when the one descriptor
    // is ready and 0 on timeout.
    pollfd wait{listener.socket(), POLLIN, 0};
    QCOMPARE(::poll(&wait, 1, 10000), 1);
    const std::vector<ServerNotification> received = listener.takeNotifications();
    QCOMPARE(received.size(), std::size_t(1));
    QCOMPARE(received[0].channel, std::string("zhilmer_test"));
    QCOMPARE(received[0].payload, std::string("buildings"));
}

// The slots need no widgets, so a GUI-less application runs them.
QTEST_GUILESS_MAIN(TestServerConnection)
#include "test_server_connection.moc"
