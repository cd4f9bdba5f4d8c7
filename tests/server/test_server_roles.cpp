// What each role may do, as the server enforces it: every case is tried both
// with psql signed in as a member of that role and through the program's
// connection, each in a transaction that is rolled back.

#include "ServerFixture.h"

#include "store/ServerRoles.h"
#include "store/ServerSchema.h"

using fixture::psql;

class TestServerRoles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void enforced_data();
    void enforced();
    void connectedRoles_data();
    void connectedRoles();
};

namespace {

const QString kDatabase = "roles_test";
// One password shared by every test login, used both by psql and by the program's connection.
const QString kPassword = "role-password";

// A login role and the group role that freshLogin makes it a member of.
struct Login {
    const char* name;
    const char* groupRole; // empty: none
};

// One login per group role and one with none; freshLogin adds "IN ROLE" only when groupRole is
// non-empty.
const Login kLogins[] = {
    {"role_director", "zhilmer_director"},
    {"role_economist", "zhilmer_economist"},
    {"role_engineer", "zhilmer_engineer"},
    {"role_nobody", ""},
};

} // namespace

void TestServerRoles::initTestCase() {
    fixture::freshDatabase(kDatabase);
    {
        // The schema is made through the program's own createSchema as the superuser. The braces
        // close that connection before the logins are made.
        ServerConnection admin(fixture::address(kDatabase), "");
        createSchema(admin);
    }
    for (const Login& login : kLogins)
        fixture::freshLogin(login.name, kPassword, login.groupRole);
    // One building row, so that the UPDATE and SELECT cases on buildings have a row to act on.
    psql(kDatabase, "INSERT INTO tabl_harakter_dom (id, gorod_name) VALUES (1, 'Тюмень')");
}

void TestServerRoles::enforced_data() {
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("allowed");

    const QString engineer = "role_engineer";
    const QString economist = "role_economist";
    const QString director = "role_director";
    const QString nobody = "role_nobody";
    struct Case {
        const char* name;
        QString login;
        const char* sql;
        bool allowed;
    };
    // Each statement runs inside a transaction that is rolled back, so the cases leave nothing
    // behind and need no order. The GRANT cases test the right to admit a member: the director
    // may, while the engineer is refused with "must have admin option".
    const Case cases[] = {
        {"engineer reads wages", engineer, "SELECT count(*) FROM oplata_truda", true},
        {"engineer changes a building", engineer, "UPDATE tabl_harakter_dom SET etagy = 9", true},
        {"engineer adds a building", engineer,
         "INSERT INTO tabl_harakter_dom (id, gorod_name) VALUES (2, 'Омск')", true},
        {"engineer adds a work", engineer, "INSERT INTO tabl_rabot (id, name) VALUES (900, 'x')",
         true},
        {"engineer removes a repair", engineer, "DELETE FROM tabl_remont_del", true},
        {"engineer writes results", engineer, "DELETE FROM ot_nalogi", true},
        {"engineer adds to the journal", engineer,
         "INSERT INTO log (id, dt, txt) VALUES (5, '18.12.2026', 'x')", true},
        {"engineer changes wages", engineer, "UPDATE oplata_truda SET oklad = 1", false},
        {"engineer changes a pay grade", engineer, "UPDATE tarif_setka SET koef = 1", false},
        {"engineer changes material prices", engineer, "UPDATE tabl_material SET cost = 1", false},
        {"engineer changes taxes", engineer, "UPDATE sved_nalog SET nalog = 20", false},
        {"engineer changes parameters", engineer, "UPDATE tabl_parametr SET rentabel_plan = '5'",
         false},
        {"engineer changes the organisation", engineer, "UPDATE sved_ob_org SET name = 'x'", false},
        {"engineer rewrites the journal", engineer, "DELETE FROM log", false},
        {"engineer moves a revision", engineer, "UPDATE zhilmer_revision SET revision = 0", false},
        {"engineer admits a user", engineer, "GRANT zhilmer_engineer TO role_nobody", false},
        {"economist changes wages", economist, "UPDATE oplata_truda SET oklad = 1", true},
        {"economist changes taxes", economist, "UPDATE sved_nalog SET nalog = 20", true},
        {"economist changes parameters", economist, "UPDATE const SET val = '1'", true},
        {"economist changes funds", economist, "DELETE FROM razv_org", true},
        {"economist changes roles", economist, "UPDATE roles SET name = 'x'", false},
        {"economist rewrites the journal", economist, "UPDATE log SET txt = 'x'", false},
        {"economist changes the format", economist, "UPDATE zhilmer_format SET format = 9", false},
        {"director changes roles", director, "UPDATE roles SET permits_net = 'X'", true},
        {"director adds a user", director, "INSERT INTO users (id, name) VALUES (1, 'x')", true},
        {"director changes prices", director, "UPDATE tabl_gsm SET cost = 1", true},
        {"director admits an engineer", director, "GRANT zhilmer_engineer TO role_nobody", true},
        {"director rewrites the journal", director, "DELETE FROM log", false},
        {"director changes the format", director, "DELETE FROM zhilmer_format", false},
        {"no role reads buildings", nobody, "SELECT count(*) FROM tabl_harakter_dom", false},
        {"no role adds to the journal", nobody,
         "INSERT INTO log (id, dt, txt) VALUES (6, '18.12.2026', 'x')", false},
    };
    for (const Case& c : cases)
        QTest::newRow(c.name) << c.login << QString(c.sql) << c.allowed;
}

void TestServerRoles::enforced() {
    QFETCH(QString, login);
    QFETCH(QString, sql);
    QFETCH(bool, allowed);

    const fixture::PsqlRun byPsql =
        fixture::psqlAs(login, kPassword, kDatabase, {"BEGIN", sql, "ROLLBACK"});
    QCOMPARE(byPsql.exitCode == 0, allowed);
    // Refused for the right, not for some other fault of the statement.
    if (!allowed)
        QVERIFY2(byPsql.errors.contains("permission denied") ||
                     byPsql.errors.contains("must have admin option"),
                 qPrintable(byPsql.errors));

    ServerConnection connection(fixture::address(kDatabase, login), kPassword.toStdString());
    // Never committed, so whatever an allowed statement changes is rolled back when the slot
    // returns.
    ServerTransaction transaction(connection);
    try {
        connection.run(sql.toStdString(), {}, "проверка прав");
        QVERIFY2(allowed, "the program's connection was let through");
    } catch (const ServerError& error) {
        // If an allowed statement is refused, the server's technical detail is the failure text.
        QVERIFY2(!allowed, error.technical().c_str());
        QCOMPARE(error.serverFailure(), ServerFailure::NotAllowed);
        // A refusal must be classed NotAllowed, and its message must name the login.
        QVERIFY2(QString::fromUtf8(error.what()).contains("Роль пользователя «" + login + "»"),
                 error.what());
    }
}

void TestServerRoles::connectedRoles_data() {
    QTest::addColumn<QString>("login");
    // fileRole is the name describe() gives the role, for example "Инженер" for role_engineer. It
    // is empty for role_nobody, for whom connectedRole finds no role.
    QTest::addColumn<QString>("fileRole"); // empty: none
    QTest::newRow("director") << "role_director"
                              << "Директор";
    QTest::newRow("economist") << "role_economist"
                               << "Экономист";
    QTest::newRow("engineer") << "role_engineer"
                              << "Инженер";
    QTest::newRow("none") << "role_nobody"
                          << "";
}

// The role the program finds for a user, and what it then says the user may
// change, agree with what the server lets through.
void TestServerRoles::connectedRoles() {
    QFETCH(QString, login);
    QFETCH(QString, fileRole);
    ServerConnection connection(fixture::address(kDatabase, login), kPassword.toStdString());
    const std::optional<ServerRole> role = connectedRole(connection);
    // With no role, the empty string is compared with the empty expectation and the slot stops.
    QCOMPARE(QString::fromUtf8(role ? describe(*role).fileName : ""), fileRole);
    if (!role)
        return;
    // For every table of every part, a DELETE is tried; whether it passes must match mayChange for
    // that part.
    for (const ServerPart& part : serverParts()) {
        if (std::string(part.name) == "journal")
            continue; // added to by every role, rewritten by none
        for (const char* table : part.tables) {
            // A fresh transaction for each table is rolled back at the end of the loop body. This
            // undoes a DELETE that passed and keeps one refused statement from aborting the next
            // table's attempt.
            ServerTransaction transaction(connection);
            bool passed = true;
            try {
                // The template's table name is mapped to its server name and quoted before it goes
                // into the statement.
                connection.run("DELETE FROM " + quotedIdentifier(serverName(table)), {},
                               "проверка");
            } catch (const ServerError&) {
                passed = false;
            }
            // The table name is printed when the program's idea of the role disagrees with the
            // server.
            QVERIFY2(passed == mayChange(*role, part.name), table);
        }
    }
}

QTEST_GUILESS_MAIN(TestServerRoles)
#include "test_server_roles.moc"
