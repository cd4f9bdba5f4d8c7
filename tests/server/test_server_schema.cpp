// The organisation's schema on a real server: made on an empty database only,
// with PostgreSQL's types, its format mark, a revision per part that every
// change counts, NOTIFY for other sessions and a journal that names its
// author; other databases are told apart. Read back with psql.

#include "ServerFixture.h"

#include "store/ServerSchema.h"

#include <poll.h>
#include <set>

using fixture::psql;

Q_DECLARE_METATYPE(ServerSchemaState)

class TestServerSchema : public QObject {
    Q_OBJECT
private slots:
    void everyTableInOnePart();
    void createdOnEmptyDatabase();
    void typesAndTexts_data();
    void typesAndTexts();
    void otherDatabases_data();
    void otherDatabases();
    void refusesNonUtf8Database();
    void changesAreCountedAndAnnounced();
};

namespace {

const QString kDatabase = "schema_test";

// The superuser over the socket, with no password. The caller owns the connection, and a temporary
// closes at the end of its statement.
std::unique_ptr<ServerConnection> connectAsAdmin(const QString& database) {
    return std::make_unique<ServerConnection>(fixture::address(database), "");
}

// Drops and recreates the database, then makes the organisation's schema on it.
void createOrganisation(const QString& database) {
    fixture::freshDatabase(database);
    createSchema(*connectAsAdmin(database));
}

} // namespace

void TestServerSchema::everyTableInOnePart() {
    // Multisets keep duplicates, so equality means each template table is in exactly one part,
    // with none missing or extra.
    std::multiset<std::string> inParts;
    for (const ServerPart& part : serverParts())
        for (const char* table : part.tables)
            inParts.insert(table);
    std::multiset<std::string> inTemplate;
    for (const Table& table : templateTables())
        inTemplate.insert(table.name);
    QVERIFY(inParts == inTemplate);
}

void TestServerSchema::createdOnEmptyDatabase() {
    createOrganisation(kDatabase);
    // Two tables beyond the template's: zhilmer_format and zhilmer_revision.
    QCOMPARE(psql(kDatabase, "SELECT count(*) FROM pg_tables WHERE schemaname = 'public'"),
             QString::number(templateTables().size() + 2));
    QCOMPARE(psql(kDatabase, "SELECT format FROM zhilmer_format"), QString("1"));
    // Each part gets one revision row, starting at 0.
    QCOMPARE(psql(kDatabase, "SELECT count(*) FROM zhilmer_revision WHERE revision = 0"),
             QString::number(serverParts().size()));
    // Every table counts its changes.
    QCOMPARE(psql(kDatabase,
                  "SELECT count(DISTINCT event_object_table)"
                  " FROM information_schema.triggers WHERE trigger_name = 'zhilmer_changed'"),
             QString::number(templateTables().size()));
    // Made once: a second time is refused and changes nothing.
    try {
        // A second createSchema on the same database must fail as NotOrganisation, and the format
        // table must still hold one row.
        createSchema(*connectAsAdmin(kDatabase));
        QFAIL("made twice");
    } catch (const ServerError& error) {
        QCOMPARE(error.serverFailure(), ServerFailure::NotOrganisation);
        QVERIFY(QString::fromUtf8(error.what()).contains("уже хранит организацию"));
    }
    QCOMPARE(psql(kDatabase, "SELECT count(*) FROM zhilmer_format"), QString("1"));
}

void TestServerSchema::typesAndTexts_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("type");
    // The expected information_schema data_type for each column; "untyped" and "text kept as text"
    // must come out as text.
    QTest::newRow("key") << "tabl_harakter_dom"
                         << "id"
                         << "bigint";
    QTest::newRow("text") << "tabl_harakter_dom"
                          << "gorod_name"
                          << "text";
    QTest::newRow("number") << "tabl_harakter_dom"
                            << "ploshad_kv"
                            << "double precision";
    QTest::newRow("untyped") << "ot_vneexpl"
                             << "summa4"
                             << "text";
    QTest::newRow("text kept as text") << "tabl_rabot"
                                       << "period_n"
                                       << "text";
    QTest::newRow("journal's author") << "log"
                                      << "author"
                                      << "text";
}

// Reads the database that createdOnEmptyDatabase made; QtTest runs the slots in declaration order,
// so that slot has run first.
void TestServerSchema::typesAndTexts() {
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, type);
    QCOMPARE(
        psql(kDatabase, "SELECT data_type FROM information_schema.columns WHERE table_name = '" +
                            table + "' AND column_name = '" + column + "'"),
        type);
}

void TestServerSchema::otherDatabases_data() {
    QTest::addColumn<QString>("change");    // made on a fresh organisation; empty: none
    QTest::addColumn<bool>("organisation"); // whether there is an organisation at all
    QTest::addColumn<ServerSchemaState>("state");
    QTest::newRow("empty") << "" << false << ServerSchemaState::Empty;
    QTest::newRow("someone else's tables")
        << "CREATE TABLE invoices (id int)" << false << ServerSchemaState::Foreign;
    QTest::newRow("organisation") << "" << true << ServerSchemaState::Organisation;
    // Additions are tolerated, whereas a missing column or format mark makes the database Foreign.
    QTest::newRow("extra table and column tolerated")
        << "CREATE TABLE notes (id int); ALTER TABLE tabl_rabot ADD COLUMN extra text" << true
        << ServerSchemaState::Organisation;
    // A higher format mark is NewerFormat; checkOrganisation then returns true instead of
    // throwing.
    QTest::newRow("newer format") << "UPDATE zhilmer_format SET format = 2" << true
                                  << ServerSchemaState::NewerFormat;
    QTest::newRow("no format mark")
        << "DROP TABLE zhilmer_format" << true << ServerSchemaState::Foreign;
    QTest::newRow("a column missing")
        << "ALTER TABLE tabl_parametr DROP COLUMN numer_zona" << true << ServerSchemaState::Foreign;
}

void TestServerSchema::otherDatabases() {
    QFETCH(QString, change);
    QFETCH(bool, organisation);
    QFETCH(ServerSchemaState, state);
    // Every data row reuses one database name and recreates it first.
    const QString database = "schema_other";
    if (organisation)
        createOrganisation(database);
    else
        fixture::freshDatabase(database);
    if (!change.isEmpty())
        psql(database, change);
    std::unique_ptr<ServerConnection> connection = connectAsAdmin(database);
    QCOMPARE(inspectSchema(*connection), state);
    // For these two states, checkOrganisation returns a flag that is true only for the newer
    // format. For the others, it must throw NotOrganisation with the database's name.
    if (state == ServerSchemaState::Organisation || state == ServerSchemaState::NewerFormat) {
        QCOMPARE(checkOrganisation(*connection), state == ServerSchemaState::NewerFormat);
        return;
    }
    try {
        checkOrganisation(*connection);
        QFAIL("opened");
    } catch (const ServerError& error) {
        QCOMPARE(error.serverFailure(), ServerFailure::NotOrganisation);
        QVERIFY(QString::fromUtf8(error.what()).contains("«schema_other»"));
    }
}

void TestServerSchema::refusesNonUtf8Database() {
    const QString database = "schema_latin";
    psql("postgres", "DROP DATABASE IF EXISTS " + database + " WITH (FORCE)");
    // PostgreSQL requires a locale that matches the encoding, hence the C locale; template0 allows
    // an encoding different from the template's.
    psql("postgres", "CREATE DATABASE " + database +
                         " ENCODING 'LATIN1' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0");
    try {
        // createSchema must refuse with a message naming UTF-8, and it must leave no table behind.
        createSchema(*connectAsAdmin(database));
        QFAIL("made");
    } catch (const ServerError& error) {
        QVERIFY2(QString::fromUtf8(error.what()).contains("UTF-8"), error.what());
    }
    QCOMPARE(psql(database, "SELECT count(*) FROM pg_tables WHERE schemaname = 'public'"),
             QString("0"));
}

// Another session's change counts into its part's revision with who made it,
// and is announced to those listening; the journal names its author.
void TestServerSchema::changesAreCountedAndAnnounced() {
    // A fresh organisation, so every part's revision starts at 0.
    createOrganisation(kDatabase);
    fixture::freshLogin("schema_writer", "pw");
    // The writer gets only INSERT on the two tables, as a login with no group role.
    psql(kDatabase, "GRANT INSERT ON log, tabl_harakter_dom TO schema_writer");
    std::unique_ptr<ServerConnection> listener = connectAsAdmin(kDatabase);
    // Listening starts before the other session's insert, so the announcement is not missed.
    listener->run("LISTEN zhilmer_change", {}, "подписка");

    const fixture::PsqlRun insert =
        fixture::psqlAs("schema_writer", "pw", kDatabase,
                        {"INSERT INTO tabl_harakter_dom (id, gorod_name) VALUES (1, 'Тюмень')"});
    QVERIFY2(insert.exitCode == 0, qPrintable(insert.errors));
    pollfd wait{listener->socket(), POLLIN, 0};
    QCOMPARE(::poll(&wait, 1, 10000), 1);
    const std::vector<ServerNotification> received = listener->takeNotifications();
    QCOMPARE(received.size(), std::size_t(1));
    // The payload is the part's name; tabl_harakter_dom belongs to "buildings".
    QCOMPARE(received[0].payload, std::string("buildings"));

    // Only "buildings" moved, to 1, and it names schema_writer as the one who changed it; every
    // other part stays at 0 with no author.
    for (const PartRevision& revision : partRevisions(*listener)) {
        QCOMPARE(revision.revision, revision.part == "buildings" ? 1 : 0);
        QCOMPARE(revision.changedBy, revision.part == "buildings" ? "schema_writer" : "");
    }
    // The change time was set and, formatted by the server, reads as DD.MM.YYYY HH24:MI:SS.
    QVERIFY(QRegularExpression(R"(^\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d$)")
                .match(psql(kDatabase, "SELECT to_char(changed_at, 'DD.MM.YYYY HH24:MI:SS')"
                                       " FROM zhilmer_revision WHERE part = 'buildings'"))
                .hasMatch());

    fixture::psqlAs("schema_writer", "pw", kDatabase,
                    {"INSERT INTO log (id, dt, txt) VALUES (1, '18.12.2026', 'Добавлен дом')"});
    // The insert gave no author, yet the row names schema_writer, so the database fills in the
    // session's user.
    QCOMPARE(psql(kDatabase, "SELECT author || ' ' || txt FROM log"),
             QString("schema_writer Добавлен дом"));
}

QTEST_GUILESS_MAIN(TestServerSchema)
#include "test_server_schema.moc"
