/*
 * Opens odd or hostile files through the main window's Ctrl+O and checks what the text window
 * shows, and that the file on disk is left as it was. ChoosingDesktop answers the file dialog with
 * a prepared path, open() presses the shortcut and picks up the new MDI child, and fingerprint
 * records a file's state before and after. files() runs once per row of files_data; each row says
 * how the path is made, how the memo must start, how many lines it holds and how the note must
 * start. noPermission covers a file the user may not read.
 */
#include "app/CHILDWIN.h"
#include "app/MAIN.h"
#include "toolkit/Desktop.h"

#include <QCryptographicHash>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file dialog is never shown: chooseFile returns the prepared answer, so no one has to pick a
// file.
class ChoosingDesktop : public Desktop {
public:
    QString answer;
    QString chooseFile(QFileDialog&) override { return answer; }
};

// A file's bytes and times, to show that opening it changed nothing.
QByteArray fingerprint(const QString& path) {
    // stat comes first, so a missing path gives "missing" and other kinds of file get a
    // fingerprint without being read.
    struct stat info {};
    if (::stat(path.toLocal8Bit().constData(), &info) != 0)
        return "missing";
    QFile file(path);
    // Nanosecond modification time, so a write within the same second still changes the
    // fingerprint.
    QByteArray bytes = QByteArray::number(qint64(info.st_size)) + ' ' +
                       QByteArray::number(qint64(info.st_mtim.tv_sec)) + '.' +
                       QByteArray::number(qint64(info.st_mtim.tv_nsec)) + ' ' +
                       QByteArray::number(qint64(info.st_mode));
    // S_ISREG is tested before file.open, so a FIFO is never opened; opening it for reading would
    // block until a writer appears. Only regular files under 64 MiB are hashed, so the 400 MB
    // sparse file is compared by size, time and mode alone.
    if (S_ISREG(info.st_mode) && info.st_size < 64 * 1024 * 1024 && file.open(QIODevice::ReadOnly))
        bytes += ' ' + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
    return bytes;
}

} // namespace

class TestBadInput : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void files_data();
    void files();
    void noPermission();

private:
    TMDIChild* open(const QString& path);

    ChoosingDesktop desktop_;
    TMainForm* form_ = nullptr;
    QTemporaryDir dir_;
};

// Every dialog the form asks for goes to desktop_ from its first window on. Waiting for the window
// to be exposed lets the key clicks in open() reach it.
void TestBadInput::initTestCase() {
    setDesktop(&desktop_);
    form_ = new TMainForm;
    QVERIFY(QTest::qWaitForWindowExposed(form_));
    QVERIFY(dir_.isValid());
}

void TestBadInput::cleanupTestCase() {
    delete form_;
    setDesktop(nullptr);
}

// Ctrl+O with the file chosen in the dialog.
TMDIChild* TestBadInput::open(const QString& path) {
    desktop_.answer = path;
    // Counting the windows before and after tells an open that added no window; the caller's
    // QVERIFY then fails on nullptr.
    const auto before = form_->mdiArea()->subWindowList().size();
    QTest::keyClick(form_, Qt::Key_O, Qt::ControlModifier);
    if (form_->mdiArea()->subWindowList().size() != before + 1)
        return nullptr;
    // The window just opened is the last in the list.
    QMdiSubWindow* sub = form_->mdiArea()->subWindowList().last();
    return qobject_cast<TMDIChild*>(sub->widget());
}

void TestBadInput::files_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shownStart"); // the first characters of the memo
    QTest::addColumn<int>("lines");          // lines in the memo, -1: don't check
    QTest::addColumn<QString>("note");       // the start of the note, empty: no note

    // Code page 1251 bytes with a CRLF line end; the expected text shows CRLF shown as a single
    // line break.
    const QByteArray tariffs1251(
        "\xD2\xE0\xF0\xE8\xF4\xFB \xED\xE0 \xF1\xEE\xE4\xE5\xF0\xE6\xE0\xED"
        "\xE8\xE5\r\n\xC8\xD2\xCE\xC3\xCE");
    QTest::newRow("code page 1251")
        << "file" << tariffs1251 << "Тарифы на содержание\nИТОГО" << 2 << "";
    QTest::newRow("UTF-8") << "file" << QByteArray("Тарифы\nИТОГО\n") << "Тарифы\nИТОГО" << 2 << "";
    QTest::newRow("UTF-8 with BOM")
        << "file" << QByteArray("\xEF\xBB\xBFТарифы") << "Тарифы" << 1 << "";
    // The expected text shows the middle byte as U+FFFD while its neighbours decode, so one byte
    // without a character does not spoil the rest.
    QTest::newRow("code page 1251, undefined byte")
        << "file" << QByteArray("\xC0\x98\xC1") << "А\uFFFDБ" << 1 << "";
    // Each lone CR ends a line, and two in a row leave an empty line between them: four lines in
    // all.
    QTest::newRow("CR line ends") << "file" << QByteArray("a\rb\r\rc") << "a\nb\n\nc" << 4 << "";
    QTest::newRow("empty") << "file" << QByteArray() << "" << 0 << "";

    // The header text, a NUL, header bytes, then 4096 bytes of (i × 37) & 0xFF. Only the start is
    // checked (lines −1), and the NUL is expected as a middle dot.
    QByteArray database("SQLite format 3");
    database.append('\0');
    database.append(QByteArray::fromHex("100001010040202000000002"));
    for (int i = 0; i < 4096; ++i)
        database.append(char((i * 37) & 0xFF));
    QTest::newRow("binary database") << "file" << database << "SQLite format 3·" << -1 << "";

    // Three lines of 300 000 characters each. All three lines must show, together with the note
    // that the file is not shown in full.
    QByteArray longLines;
    for (int i = 0; i < 3; ++i)
        longLines += QByteArray(300000, char('a' + i)) + "\n";
    QTest::newRow("very long lines")
        << "file" << longLines << "aaaa" << 3 << "Файл показан не полностью";
    // 60 000 numbered lines, of which the memo is expected to hold 50 000.
    QByteArray manyLines;
    for (int i = 0; i < 60000; ++i)
        manyLines += QByteArray::number(i) + "\n";
    QTest::newRow("many lines") << "file" << manyLines << "0\n1\n2" << 50000
                                << "Файл показан не полностью";

    // Only the first bytes are written; resize in files() extends the file to 400 MB. The note
    // must give both the shown size and the full size.
    QTest::newRow("several hundred MB")
        << "huge" << QByteArray("Тарифы;7.30\n") << "Тарифы;7.30" << -1
        << "Показано только начало файла: 2.0 МБ из 400.0 МБ.";
    QTest::newRow("deleted after it was chosen") << "missing" << QByteArray() << "" << 0 << "";
    // The "proc" kind swaps the path for /proc/self/mem, a file that opens but cannot be read from
    // its start.
    QTest::newRow("read error") << "proc" << QByteArray() << "" << 0 << "Файл не удалось прочитать";
    QTest::newRow("named pipe") << "fifo" << QByteArray() << "" << 0 << "Это не обычный файл";
}

void TestBadInput::files() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shownStart);
    QFETCH(int, lines);
    QFETCH(QString, note);

    // The data tag, with spaces as underscores, names each row's own file in the temporary
    // directory.
    QString path = dir_.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
    if (kind == QLatin1String("file") || kind == QLatin1String("huge")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Extending with resize leaves a hole that reads as zeros, so no 400 MB are written.
        if (kind == QLatin1String("huge"))
            QVERIFY(file.resize(400LL * 1024 * 1024)); // sparse: the rest reads as zeros
        file.close();
    } else if (kind == QLatin1String("proc")) {
        path = QStringLiteral("/proc/self/mem");
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
    }
    const QByteArray before = fingerprint(path);

    TMDIChild* child = open(path);
    QVERIFY(child);
    // The window is titled with the full path chosen.
    QCOMPARE(child->windowTitle(), path);
    const QString text = child->Memo1->toPlainText();
    QVERIFY2(text.startsWith(shownStart), qPrintable(text.left(40)));
    if (lines >= 0)
        QCOMPARE(child->Memo1->document()->isEmpty() ? 0 : child->Memo1->blockCount(), lines);
    // Whatever the size of the file, the memo never holds more than 2 × 1024 × 1024 characters.
    QVERIFY(text.size() <= 2 * 1024 * 1024);
    // isVisibleTo(child) checks the note's own visibility inside the window, without depending on
    // whether the window is on screen.
    QCOMPARE(child->note()->isVisibleTo(child), !note.isEmpty());
    if (!note.isEmpty())
        QVERIFY2(child->note()->text().startsWith(note), qPrintable(child->note()->text()));

    // Editing the memo and then closing every window must still leave the fingerprint unchanged.
    child->Memo1->setPlainText(QStringLiteral("изменено")); // nothing is ever saved
    form_->mdiArea()->closeAllSubWindows();
    QCOMPARE(fingerprint(path), before);
}

// A file with only the owner's write bit set. When access() still grants reading, as it does for a
// superuser, the row is skipped because it would prove nothing.
void TestBadInput::noPermission() {
    const QString path = dir_.filePath(QStringLiteral("locked.db"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("secret");
    file.close();
    // setPermissions replaces every permission bit, so read is taken away from everyone.
    QVERIFY(file.setPermissions(QFileDevice::WriteOwner));
    if (::access(path.toLocal8Bit().constData(), R_OK) == 0)
        QSKIP("running with the right to read any file");
    const QByteArray before = fingerprint(path);
    TMDIChild* child = open(path);
    QVERIFY(child);
    QCOMPARE(child->Memo1->toPlainText(), QString());
    QVERIFY(child->note()->text().startsWith(QStringLiteral("Файл не удалось открыть")));
    form_->mdiArea()->closeAllSubWindows();
    QCOMPARE(fingerprint(path), before);
}

QTEST_MAIN(TestBadInput)
#include "test_bad_input.moc"
