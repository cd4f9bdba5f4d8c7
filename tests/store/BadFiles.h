#pragma once

// Database files that the program must refuse, open read-only or recover,
// made in the test from the build's template. The files are changed with
// Python's sqlite3 module, not with the program's own code.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <memory>
#include <sys/stat.h>

namespace badfiles {

inline QString templatePath() {
    return QStringLiteral(ZHILMER_TEMPLATE);
}

// Runs a Python program with the given arguments; its standard output.
inline QString python(const QString& program, const QStringList& arguments = {}) {
    QProcess process;
    process.start(QStringLiteral(ZHILMER_PYTHON),
                  QStringList{QStringLiteral("-c"), program} + arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qWarning() << "python failed:" << process.readAllStandardError();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Runs SQL on a file through Python's sqlite3 module.
inline void sql(const QString& file, const QString& statements) {
    python(QStringLiteral("import sys, sqlite3\n"
                          "db = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                          "db.executescript(sys.argv[2])\n"
                          "db.close()\n"),
           {file, statements});
}

// One value read back through Python's sqlite3 module, texts as their code
// page 1251 bytes decoded.
inline QString query(const QString& file, const QString& select) {
    return python(QStringLiteral("import sys, sqlite3\n"
                                 "db = sqlite3.connect('file:' + sys.argv[1] + '?mode=ro', "
                                 "uri=True)\n"
                                 "db.text_factory = lambda b: b.decode('cp1251')\n"
                                 "for row in db.execute(sys.argv[2]):\n"
                                 "    print('|'.join(str(v) for v in row))\n"),
                  {file, select});
}

inline QString copyTemplate(const QString& file) {
    QFile::remove(file);
    QFile::copy(templatePath(), file);
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                    QFile::ReadOther);
    return file;
}

inline void writeBytes(const QString& file, const QByteArray& bytes) {
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
}

// A program that holds a lock on the file until it is killed: "immediate"
// lets others read, "exclusive" lets nobody in.
inline std::unique_ptr<QProcess> holdLock(const QString& file, const QString& kind) {
    auto process = std::make_unique<QProcess>();
    process->start(QStringLiteral(ZHILMER_PYTHON),
                   {QStringLiteral("-c"),
                    QStringLiteral("import sys, sqlite3, time\n"
                                   "db = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                   "db.execute('BEGIN ' + sys.argv[2])\n"
                                   "db.execute(\"INSERT INTO log (dt, txt) VALUES ('x', 'x')\")\n"
                                   "print('ready', flush=True)\n"
                                   "time.sleep(120)\n"),
                    file, kind});
    process->waitForReadyRead(30000);
    return process;
}

// The program's own writer killed in the middle of a transaction that has
// already reached the file: the file holds half-written pages and a hot
// journal.
inline void killWriter(const QString& file) {
    QProcess writer;
    writer.start(QStringLiteral(ZHILMER_STORE_WRITER), {file});
    QVERIFY(writer.waitForReadyRead(60000));
    QVERIFY(QFile::exists(file + QStringLiteral("-journal")));
    writer.kill(); // SIGKILL: nothing is cleaned up
    writer.waitForFinished();
}

enum class Outcome { Refused, ReadOnly, Opened };

struct Case {
    const char* name;
    Outcome outcome;
    const char* message; // a part of what the user is told, or nothing
};

// The bad cases: how each file is made is in makeFile below.
inline const Case kCases[] = {
    {"not SQLite", Outcome::Refused,
     "не является базой данных ZHILMER: это не файл базы данных SQLite"},
    {"empty file", Outcome::Refused, "не является базой данных ZHILMER: файл пуст"},
    {"other schema", Outcome::Refused,
     "не является базой данных ZHILMER: в нём нет таблицы «sved_ob_org»"},
    {"missing column", Outcome::Refused, "в таблице «log» нет столбца «txt»"},
    {"two rows in a one-row table", Outcome::Refused,
     "в таблице «sved_nalog» должна быть одна строка, а их 2"},
    {"truncated", Outcome::Refused, "повреждена"},
    {"corrupt page", Outcome::Refused, "повреждена"},
    {"read-only file", Outcome::ReadOnly, "только для чтения: запись в этот файл запрещена"},
    {"read-only folder", Outcome::ReadOnly,
     "только для чтения: запись в папку этого файла запрещена"},
    {"newer format", Outcome::ReadOnly,
     "только для чтения: файл создан более новой версией программы"},
    {"killed mid-write", Outcome::Opened, ""},
};

// Makes the case's file in `dir`; returns its path. Locks are made apart,
// since they last only while their program runs.
inline QString makeFile(const QString& name, const QString& dir) {
    const QString file = dir + QStringLiteral("/case.db");
    if (name == QLatin1String("not SQLite")) {
        writeBytes(file, "Это просто текст, а не база данных.\r\n");
    } else if (name == QLatin1String("empty file")) {
        writeBytes(file, QByteArray());
    } else if (name == QLatin1String("other schema")) {
        sql(file, QStringLiteral("CREATE TABLE notes (txt TEXT); INSERT INTO notes VALUES ('a');"));
    } else if (name == QLatin1String("missing column")) {
        sql(copyTemplate(file), QStringLiteral("ALTER TABLE log DROP COLUMN txt;"));
    } else if (name == QLatin1String("two rows in a one-row table")) {
        sql(copyTemplate(file), QStringLiteral("INSERT INTO sved_nalog SELECT * FROM sved_nalog;"));
    } else if (name == QLatin1String("truncated")) {
        QFile::resize(copyTemplate(file), 90000);
    } else if (name == QLatin1String("corrupt page")) {
        QFile out(copyTemplate(file));
        if (out.open(QIODevice::ReadWrite)) {
            out.seek(100 * 1024);
            out.write(QByteArray(10 * 1024, '\xab'));
        }
    } else if (name == QLatin1String("read-only file")) {
        QFile::setPermissions(copyTemplate(file),
                              QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    } else if (name == QLatin1String("read-only folder")) {
        const QString folder = dir + QStringLiteral("/locked");
        QDir().mkpath(folder);
        const QString inner = copyTemplate(folder + QStringLiteral("/case.db"));
        ::chmod(QFile::encodeName(folder).constData(), 0555);
        return inner;
    } else if (name == QLatin1String("newer format")) {
        sql(copyTemplate(file),
            QStringLiteral("INSERT INTO const (name, val) VALUES ('db_format', '2');"));
    } else if (name == QLatin1String("killed mid-write")) {
        killWriter(copyTemplate(file));
    }
    return file;
}

// Lets the temporary folder be removed again after a read-only case.
inline void restoreFolder(const QString& dir) {
    ::chmod(QFile::encodeName(dir + QStringLiteral("/locked")).constData(), 0755);
}

} // namespace badfiles
