#include "BadFiles.h"

#include "engine/engine.h"
#include "model/sample.h"
#include "store/Cp1251.h"
#include "store/Database.h"
#include "store/OrganisationStore.h"
#include "store/Statement.h"
#include "store/StoreError.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QtTest>

namespace {

std::filesystem::path pathOf(const QString& file) {
    return std::filesystem::path(QFile::encodeName(file).toStdString());
}

// A file's bytes, or "missing".
QByteArray fingerprint(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return "missing";
    return QCryptographicHash::hash(in.readAll(), QCryptographicHash::Sha1).toHex();
}

std::unique_ptr<Database> openQuickly(const QString& file, bool readOnly = false) {
    OpenOptions options;
    options.readOnly = readOnly;
    options.busyTimeoutMs = 100;
    return Database::open(pathOf(file), options);
}

} // namespace

class TestStore : public QObject {
    Q_OBJECT
private slots:
    void codePage_data();
    void codePage();
    void undefinedByte();
    void journalRoundTrip();
    void badFiles_data();
    void badFiles();
    void locked_data();
    void locked();
    void schemaNeverChanges();
    void copy();
    void copyIntoMissingFolder();
    void writeTemplate();
    void columnsInAnotherOrder();
};

void TestStore::codePage_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << "INN 7701" << QByteArray("INN 7701");
    QTest::newRow("quotes and number sign")
        << QStringLiteral("ООО «Дом» № 5")
        << QByteArray("\xCE\xCE\xCE \xAB\xC4\xEE\xEC\xBB \xB9 5");
    QTest::newRow("yo") << QStringLiteral("Ёё") << QByteArray("\xA8\xB8");
    QTest::newRow("euro and dash") << QStringLiteral("€—") << QByteArray("\x88\x97");
    QTest::newRow("outside the code page") << QStringLiteral("дом 中") << QByteArray();
}

// Texts go to the file as code page 1251 bytes and come back unchanged; a
// character the code page lacks is refused, not replaced.
void TestStore::codePage() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    const std::string utf8 = text.toStdString();
    QCOMPARE(fitsCp1251(utf8), !bytes.isEmpty());
    if (bytes.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, toCp1251(utf8));
        return;
    }
    QCOMPARE(QByteArray::fromStdString(toCp1251(utf8)), bytes);
    QCOMPARE(QString::fromStdString(fromCp1251(bytes.toStdString())), text);
}

void TestStore::undefinedByte() {
    QCOMPARE(QString::fromStdString(fromCp1251("a\x98z")), QStringLiteral("a\uFFFDz"));
}

// The journal is written as code page 1251 text and read back newest first;
// an independent reader sees the same bytes.
void TestStore::journalRoundTrip() {
    QTemporaryDir dir;
    const QString file = badfiles::copyTemplate(dir.filePath(QStringLiteral("j.db")));
    {
        auto db = openQuickly(file);
        db->addJournalEntry("01.02.2024 10:00:00", "Открыта база данных «Ёлка»");
        db->addJournalEntry("01.02.2024 10:05:00", "второе");
        QVERIFY_THROWS_EXCEPTION(StoreError, db->addJournalEntry("x", "中"));
        const std::vector<JournalEntry> journal = db->journal();
        QCOMPARE(journal.size(), std::size_t(2));
        QCOMPARE(journal[0].text, std::string("второе"));
        QCOMPARE(journal[1].when, std::string("01.02.2024 10:00:00"));
    }
    QCOMPARE(
        badfiles::query(file, QStringLiteral("SELECT typeof(txt), hex(txt) FROM log ORDER BY id")),
        QStringLiteral("text|CEF2EAF0FBF2E020E1E0E7E020E4E0EDEDFBF520ABA8EBEAE0BB\n"
                       "text|E2F2EEF0EEE5"));
}

void TestStore::badFiles_data() {
    QTest::addColumn<int>("outcome");
    for (const badfiles::Case& c : badfiles::kCases)
        QTest::newRow(c.name) << int(c.outcome);
}

// Each bad file is refused or opened read-only without a byte of it changed;
// the file whose writer was killed shows its last committed state.
void TestStore::badFiles() {
    QFETCH(int, outcome);
    QTemporaryDir dir;
    const QString file =
        badfiles::makeFile(QString::fromLatin1(QTest::currentDataTag()), dir.path());
    const QByteArray before = fingerprint(file);
    switch (badfiles::Outcome(outcome)) {
    case badfiles::Outcome::Refused:
        QVERIFY_THROWS_EXCEPTION(StoreError, openQuickly(file));
        QCOMPARE(fingerprint(file), before);
        break;
    case badfiles::Outcome::ReadOnly: {
        auto db = openQuickly(file);
        QVERIFY(db->readOnly());
        db->addJournalEntry("01.01.2024", "не пишется");
        db->markFormat();
        db.reset();
        QCOMPARE(fingerprint(file), before);
        break;
    }
    case badfiles::Outcome::Opened: {
        auto db = openQuickly(file);
        QVERIFY(!db->readOnly());
        QVERIFY(db->journal().empty());
        db.reset();
        QVERIFY(!QFile::exists(file + QStringLiteral("-journal")));
        QCOMPARE(badfiles::query(file, QStringLiteral("PRAGMA quick_check")), QStringLiteral("ok"));
        QCOMPARE(badfiles::query(file, QStringLiteral("SELECT count(*) FROM log")),
                 QStringLiteral("0"));
        break;
    }
    }
    badfiles::restoreFolder(dir.path());
}

void TestStore::locked_data() {
    QTest::addColumn<QString>("lock");
    QTest::addColumn<bool>("readable");
    QTest::newRow("another program writing") << "IMMEDIATE" << true;
    QTest::newRow("another program holding it alone") << "EXCLUSIVE" << false;
}

// A file another program holds is not opened for writing; it can be read
// unless the other program shuts everyone out.
void TestStore::locked() {
    QFETCH(QString, lock);
    QFETCH(bool, readable);
    QTemporaryDir dir;
    const QString file = badfiles::copyTemplate(dir.filePath(QStringLiteral("l.db")));
    const auto holder = badfiles::holdLock(file, lock);
    try {
        openQuickly(file);
        QFAIL("opened a locked file for writing");
    } catch (const StoreError& error) {
        QCOMPARE(error.failure(), StoreFailure::Locked);
    }
    if (readable) {
        auto db = openQuickly(file, true);
        QCOMPARE(db->readOnlyReason(), ReadOnlyReason::Chosen);
        QVERIFY(db->journal().empty()); // the other program's row is not committed
    } else {
        QVERIFY_THROWS_EXCEPTION(StoreError, openQuickly(file, true));
    }
    holder->kill();
    holder->waitForFinished();
}

void TestStore::schemaNeverChanges() {
    QTemporaryDir dir;
    const QString file = badfiles::copyTemplate(dir.filePath(QStringLiteral("s.db")));
    const QString schema = QStringLiteral("SELECT count(*), sum(length(sql)) FROM sqlite_master");
    const QString before = badfiles::query(file, schema);
    auto db = openQuickly(file);
    for (const char* change :
         {"CREATE TABLE extra (x)", "CREATE INDEX i ON log (dt)", "DROP TABLE users",
          "ALTER TABLE log ADD COLUMN y", "CREATE VIEW v AS SELECT 1"})
        QVERIFY_THROWS_EXCEPTION(StoreError, execute(db->handle(), change));
    db.reset();
    QCOMPARE(badfiles::query(file, schema), before);
    QCOMPARE(badfiles::query(file, QStringLiteral("PRAGMA journal_mode")),
             QStringLiteral("delete"));
}

// A copy through the backup API replaces an existing file whole and leaves
// no temporary file behind; the original stays as it was.
void TestStore::copy() {
    QTemporaryDir dir;
    const QString file = badfiles::copyTemplate(dir.filePath(QStringLiteral("a.db")));
    const QString target = dir.filePath(QStringLiteral("b.db"));
    badfiles::writeBytes(target, "old contents");
    auto db = openQuickly(file);
    db->addJournalEntry("01.01.2024", "до копии");
    db->copyTo(pathOf(target));
    QCOMPARE(badfiles::query(target, QStringLiteral("SELECT txt FROM log")),
             QStringLiteral("до копии"));
    QCOMPARE(badfiles::query(target, QStringLiteral("PRAGMA quick_check")), QStringLiteral("ok"));
    QCOMPARE(badfiles::query(target, QStringLiteral("PRAGMA page_size")), QStringLiteral("1024"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({QStringLiteral("a.db"), QStringLiteral("b.db")}));
    QCOMPARE(QFile::permissions(target) & QFile::ReadOther, QFile::ReadOther);
}

void TestStore::copyIntoMissingFolder() {
    QTemporaryDir dir;
    const QString file = badfiles::copyTemplate(dir.filePath(QStringLiteral("a.db")));
    auto db = openQuickly(file);
    try {
        db->copyTo(pathOf(dir.filePath(QStringLiteral("no/such/b.db"))));
        QFAIL("copied into a missing folder");
    } catch (const StoreError& error) {
        QCOMPARE(error.failure(), StoreFailure::WriteFailed);
    }
    QCOMPARE(
        QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot),
        QStringList{QStringLiteral("a.db")});
}

// The template written as a file is the template, byte for byte, and marks
// its format once.
void TestStore::writeTemplate() {
    QTemporaryDir dir;
    QFile source(badfiles::templatePath());
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    const QString file = dir.filePath(QStringLiteral("new.db"));
    writeFileAtomically(pathOf(file),
                        std::string_view(bytes.constData(), std::size_t(bytes.size())));
    QCOMPARE(fingerprint(file), QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
    auto db = openQuickly(file);
    db->markFormat();
    db->markFormat();
    db.reset();
    QCOMPARE(
        badfiles::query(
            file, QStringLiteral("SELECT typeof(val), val FROM const WHERE name = 'db_format'")),
        QStringLiteral("text|1"));
}

namespace {

// Rebuilds every table of a file with its columns in reverse order behind
// one column more, keeping its rows: a file that another program laid out,
// which the checks accept.
constexpr const char* kReverseColumns = R"(
import sys, sqlite3
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute('BEGIN')
tables = [r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type = 'table'")]
for table in tables:
    info = db.execute(f'PRAGMA table_info("{table}")').fetchall()
    names = [c[1] for c in info]
    defs = ['added TEXT'] + [
        f'{c[1]} {c[2]}' + (' PRIMARY KEY' if c[5] else '') for c in reversed(info)]
    db.execute(f'CREATE TABLE reordered ({", ".join(defs)})')
    listed = ', '.join(names)
    db.execute(f'INSERT INTO reordered ({listed}) SELECT {listed} FROM "{table}"')
    db.execute(f'DROP TABLE "{table}"')
    db.execute(f'ALTER TABLE reordered RENAME TO "{table}"')
db.execute('COMMIT')
)";

// Every row of every table the template has, each column named as the
// template names it, in an order of the names: what two files hold,
// whatever order their columns stand in.
constexpr const char* kDumpByName = R"(
import sys, sqlite3
template = sqlite3.connect('file:' + sys.argv[1] + '?mode=ro', uri=True)
db = sqlite3.connect('file:' + sys.argv[2] + '?mode=ro', uri=True)
db.text_factory = bytes
for (table,) in template.execute("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"):
    names = sorted(c[1] for c in template.execute(f'PRAGMA table_info("{table}")'))
    for row in db.execute(f'SELECT {", ".join(names)} FROM "{table}" ORDER BY rowid'):
        print(table, repr(row))
)";

// The sample with its results, written into `file`; the organisation read back.
model::Organisation writeSample(const QString& file) {
    auto db = openQuickly(file);
    model::Organisation sample = model::sampleOrganisation();
    store::writeOrganisation(*db, sample, {"01.01.2026 10:00:00", "пример"});
    store::writeResults(*db, sample, engine::calculatedResults(sample, engine::calculate(sample)),
                        {"01.01.2026 10:00:01", "пересчет"});
    return store::readOrganisation(*db);
}

} // namespace

// Columns are found by their names: a file whose tables keep their columns
// in another order, with one more, is written with the same values in the
// same columns and reads as the same organisation.
void TestStore::columnsInAnotherOrder() {
    QTemporaryDir dir;
    const QString usual = badfiles::copyTemplate(dir.filePath(QStringLiteral("usual.db")));
    const QString reordered = badfiles::copyTemplate(dir.filePath(QStringLiteral("reordered.db")));
    badfiles::python(QString::fromUtf8(kReverseColumns), {reordered});
    QCOMPARE(badfiles::query(reordered, QStringLiteral("SELECT name FROM pragma_table_info("
                                                       "'TABL_HARAKTER_DOM') LIMIT 2")),
             QStringLiteral("added\nPLOSHAD_NEG"));

    const model::Organisation fromUsual = writeSample(usual);
    const model::Organisation fromReordered = writeSample(reordered);
    QVERIFY(!fromUsual.buildings.empty());
    QVERIFY(fromUsual == fromReordered);

    const QString dumpUsual =
        badfiles::python(QString::fromUtf8(kDumpByName), {badfiles::templatePath(), usual});
    QVERIFY(dumpUsual.contains(QStringLiteral("ot_nalogi")));
    QCOMPARE(
        badfiles::python(QString::fromUtf8(kDumpByName), {badfiles::templatePath(), reordered}),
        dumpUsual);
}

QTEST_GUILESS_MAIN(TestStore)
#include "test_store.moc"
