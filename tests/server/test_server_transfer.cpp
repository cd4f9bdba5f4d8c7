// An organisation carried from a database file to a server and back: every
// table and every column, read on the server with psql and in the files with
// Python's sqlite3; what cannot be carried is refused with nothing written.

#include "ServerFixture.h"

#include "store/Database.h"
#include "store/ServerSchema.h"
#include "store/ServerTransfer.h"

#include <QTemporaryDir>

using fixture::psql;

class TestServerTransfer : public QObject {
    Q_OBJECT
private slots:
    void init();
    void roundTripOfEveryColumn();
    void textOutsideCodePageRefused_data();
    void textOutsideCodePageRefused();
    void uploadNeedsEmptyDatabase();
    void uploadRefusesTextInNumber();

private:
    std::filesystem::path path(const char* name) const {
        return QFile::encodeName(folder_->filePath(name)).toStdString();
    }
    QString pathText(const char* name) const { return folder_->filePath(name); }
    std::filesystem::path makeFilledFile();

    std::unique_ptr<QTemporaryDir> folder_;
};

namespace {

const QString kDatabase = "transfer_test";

std::string templateBytes() {
    QFile file(ZHILMER_TEMPLATE);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no template at %s", ZHILMER_TEMPLATE);
    return file.readAll().toStdString();
}

QString python(const QStringList& arguments, int* exitCode = nullptr) {
    QProcess process;
    process.start(ZHILMER_PYTHON, QStringList{ZHILMER_DB_ROWS} + arguments);
    process.waitForFinished(120000);
    if (exitCode)
        *exitCode = process.exitCode();
    else if (process.exitCode() != 0)
        qFatal("db_rows.py failed: %s", process.readAllStandardError().constData());
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

// The folder's files: a refused transfer leaves no temporary file behind.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

void TestServerTransfer::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    fixture::freshDatabase(kDatabase);
}

// A new file from the template with one more row in every table, each column
// holding a value: code page 1251 texts, reals, integers, large keys.
std::filesystem::path TestServerTransfer::makeFilledFile() {
    const std::filesystem::path source = path("source.db");
    Database::create(source, templateBytes());
    python({"fill", QString::fromStdString(source.string())});
    return source;
}

void TestServerTransfer::roundTripOfEveryColumn() {
    const std::filesystem::path source = makeFilledFile();
    {
        const std::unique_ptr<Database> file = Database::open(source);
        ServerConnection server(fixture::address(kDatabase), "");
        uploadToServer(*file, server);
    }
    // On the server, as psql reads it: every table's rows, texts in UTF-8,
    // numbers to the last bit, and a journal line more, naming who put it
    // there.
    for (const Table& table : templateTables()) {
        const int added = table.name == std::string("log") ? 1 : 0;
        QProcess sqlite;
        sqlite.start(ZHILMER_SQLITE, {pathText("source.db"),
                                      QString("SELECT count(*) FROM \"%1\"").arg(table.name)});
        sqlite.waitForFinished(60000);
        QCOMPARE(psql(kDatabase, QString("SELECT count(*) FROM %1").arg(table.name)).toInt(),
                 sqlite.readAllStandardOutput().trimmed().toInt() + added);
    }
    QCOMPARE(psql(kDatabase, "SELECT oblast_name FROM tabl_temperatur_zona WHERE id = 3"),
             QString("Тюменская"));
    QCOMPARE(psql(kDatabase, "SELECT name FROM tabl_rabot WHERE id > 1000000"),
             QString("«TABL_RABOT.name» № Ёё 'кавычки' \"и\" €"));
    QCOMPARE(psql(kDatabase, "SELECT summa4 FROM ot_vneexpl WHERE id = 7"), QString("0"));
    QCOMPARE(psql(kDatabase, "SELECT koef = 2 FROM tarif_setka WHERE id = 10"), QString("t"));
    QCOMPARE(psql(kDatabase, "SELECT author || ': ' || txt FROM log WHERE txt LIKE 'Организация%'"),
             QString("zhilmer_admin: Организация выгружена на сервер из файла «source.db»"));

    // Filled before the triggers were made, so only the journal line counts
    // as a change; every table counts those after it.
    QCOMPARE(psql(kDatabase, "SELECT string_agg(part, ',' ORDER BY part) FROM zhilmer_revision"
                             " WHERE revision > 0"),
             QString("journal"));
    QCOMPARE(psql(kDatabase, "SELECT count(DISTINCT event_object_table)"
                             " FROM information_schema.triggers"
                             " WHERE trigger_name = 'zhilmer_changed'"),
             QString::number(templateTables().size()));

    // The files' sign-in secrets stay behind.
    QCOMPARE(psql(kDatabase, "SELECT count(*) FROM users WHERE password IS NOT NULL"),
             QString("0"));

    // Back into a new file: the same rows with the same storage classes as
    // the file it came from, but for that journal line and those secrets.
    psql(kDatabase, "DELETE FROM log WHERE txt LIKE 'Организация%'");
    {
        ServerConnection server(fixture::address(kDatabase), "");
        downloadFromServer(server, path("copy.db"), templateBytes());
    }
    int differ = 0;
    const QString difference =
        python({"same", pathText("source.db"), pathText("copy.db"), "users.password"}, &differ);
    QVERIFY2(differ == 0, qPrintable(difference));
}

void TestServerTransfer::textOutsideCodePageRefused_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("named");
    QTest::newRow("a check mark in a work's name")
        << "UPDATE tabl_rabot SET name = 'Уборка ✓' WHERE id = (SELECT min(id) FROM tabl_rabot)"
        << "поле «name» таблицы «TABL_RABOT» (строка 1) содержит символ «✓» (U+2713)";
    QTest::newRow("a letter of another alphabet in the journal")
        << "INSERT INTO log (id, dt, txt) VALUES (100, '18.12.2026', 'Ελλάδα')"
        << "поле «txt» таблицы «log» (строка 1) содержит символ «Ε» (U+0395)";
    QTest::newRow("an emoji in the organisation's name")
        << "UPDATE sved_ob_org SET name = 'УК 🏠'"
        << "поле «name» таблицы «sved_ob_org» (строка 1) содержит символ «🏠» (U+1F3E0)";
}

// A server text that code page 1251 lacks is named with its field and its
// character, and the file is not written at all: an existing file keeps its
// bytes, and no temporary file is left.
void TestServerTransfer::textOutsideCodePageRefused() {
    QFETCH(QString, sql);
    QFETCH(QString, named);
    {
        const std::unique_ptr<Database> file = Database::open(makeFilledFile());
        ServerConnection server(fixture::address(kDatabase), "");
        uploadToServer(*file, server);
    }
    psql(kDatabase, sql);
    QFile existing(pathText("copy.db"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("the user's own file");
    existing.close();
    try {
        ServerConnection server(fixture::address(kDatabase), "");
        downloadFromServer(server, path("copy.db"), templateBytes());
        QFAIL("written");
    } catch (const StoreError& error) {
        QCOMPARE(error.failure(), StoreFailure::NotInCodePage);
        QVERIFY2(QString::fromUtf8(error.what()).contains(named), error.what());
    }
    QVERIFY(existing.open(QIODevice::ReadOnly));
    QCOMPARE(existing.readAll(), QByteArray("the user's own file"));
    QCOMPARE(filesIn(folder_->path()), (QStringList{"copy.db", "source.db"}));
}

void TestServerTransfer::uploadNeedsEmptyDatabase() {
    const std::unique_ptr<Database> file = Database::open(makeFilledFile());
    {
        ServerConnection server(fixture::address(kDatabase), "");
        uploadToServer(*file, server);
    }
    const QString buildings = psql(kDatabase, "SELECT count(*) FROM tabl_harakter_dom");
    try {
        ServerConnection server(fixture::address(kDatabase), "");
        uploadToServer(*file, server);
        QFAIL("uploaded twice");
    } catch (const ServerError& error) {
        QCOMPARE(error.serverFailure(), ServerFailure::NotOrganisation);
        QVERIFY(QString::fromUtf8(error.what()).contains("уже хранит организацию"));
    }
    QCOMPARE(psql(kDatabase, "SELECT count(*) FROM tabl_harakter_dom"), buildings);
}

// A file whose number column holds a text is refused naming it, and the
// server's database stays empty: the schema made before went with the rest.
void TestServerTransfer::uploadRefusesTextInNumber() {
    const std::filesystem::path source = makeFilledFile();
    QProcess sqlite;
    // "пять" in code page 1251, as the program writes its texts.
    sqlite.start(ZHILMER_SQLITE, {pathText("source.db"), "UPDATE TABL_HARAKTER_DOM"
                                                         " SET ETAGY = CAST(X'EFFFF2FC' AS TEXT)"});
    QVERIFY(sqlite.waitForFinished(60000));
    QCOMPARE(sqlite.exitCode(), 0);
    try {
        const std::unique_ptr<Database> file = Database::open(source);
        ServerConnection server(fixture::address(kDatabase), "");
        uploadToServer(*file, server);
        QFAIL("uploaded");
    } catch (const ServerError& error) {
        QVERIFY2(QString::fromUtf8(error.what())
                     .contains("поле «ETAGY» таблицы «TABL_HARAKTER_DOM» (строка 1) хранит "
                               "текст «пять» вместо числа"),
                 error.what());
    }
    QCOMPARE(psql(kDatabase, "SELECT count(*) FROM pg_tables WHERE schemaname = 'public'"),
             QString("0"));
}

QTEST_GUILESS_MAIN(TestServerTransfer)
#include "test_server_transfer.moc"
