#pragma once

// The private test server that the fixture "pg_server" started, and psql as
// the independent reader of what the program wrote there.

#include "store/ServerConnection.h"

#include <QProcess>
#include <QString>
#include <QtTest>

namespace fixture {

// The superuser, admitted over the socket without a password.
inline constexpr const char* kAdmin = "zhilmer_admin";

inline ServerAddress address(const QString& database, const QString& user = kAdmin) {
    return {ZHILMER_TEST_SERVER, {}, database.toStdString(), user.toStdString()};
}

struct PsqlRun {
    int exitCode;
    QString output; // the rows, one a line, fields split by "|"
    QString errors;
};

// Runs each command in turn with psql as `user` (with `password`, never
// asked) on `database`, stopping at the first error.
inline PsqlRun psqlAs(const QString& user, const QString& password, const QString& database,
                      const QStringList& commands) {
    QProcess psql;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PGPASSWORD", password);
    environment.insert("PGCLIENTENCODING", "UTF8");
    environment.remove("PGPASSFILE");
    psql.setProcessEnvironment(environment);
    QStringList arguments{
        "-X", "-w", "-q", "-At",   "-v", "ON_ERROR_STOP=1", "-h", ZHILMER_TEST_SERVER,
        "-U", user, "-d", database};
    for (const QString& command : commands)
        arguments << "-c" << command;
    psql.start(ZHILMER_PSQL, arguments);
    psql.waitForFinished(60000);
    return {psql.exitCode(), QString::fromUtf8(psql.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(psql.readAllStandardError())};
}

// Runs SQL as the superuser; a failure fails the test.
inline QString psql(const QString& database, const QString& sql) {
    const PsqlRun run = psqlAs(kAdmin, {}, database, QStringList{sql});
    if (run.exitCode != 0)
        qFatal("psql failed on %s: %s", qPrintable(sql), qPrintable(run.errors));
    return run.output;
}

// A new empty database of that name, replacing one left by an earlier run.
inline void freshDatabase(const QString& name) {
    psql("postgres", "DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    psql("postgres", "CREATE DATABASE " + name + " ENCODING 'UTF8' TEMPLATE template0");
}

// A login role with a password (replacing one of that name).
inline void freshLogin(const QString& name, const QString& password, const QString& memberOf = {}) {
    psql("postgres", "DROP ROLE IF EXISTS " + name);
    psql("postgres", "CREATE ROLE " + name + " LOGIN PASSWORD '" + password + "'" +
                         (memberOf.isEmpty() ? QString() : " IN ROLE " + memberOf));
}

} // namespace fixture
