#include "BadFiles.h"

#include "app/CHILDWIN.h"
#include "app/MAIN.h"
#include "app/Session.h"
#include "toolkit/Desktop.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDate>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Answers the file dialogs and questions, and records what was asked and told.
class SessionDesktop : public Desktop {
public:
    QStringList answers; // the files chosen, one per dialog
    bool yes = false;
    struct Dialog {
        QString title;
        QFileDialog::AcceptMode mode;
        QStringList filters;
        QString suffix;
        bool confirmsOverwrite;
        QString proposed;
    };
    QList<Dialog> dialogs;
    QStringList questions;
    QStringList warnings;
    QStringList notes;
    QStringList details; // the technical text of each warning, empty where it had none

    QString chooseFile(QFileDialog& dialog) override {
        dialogs.append({dialog.windowTitle(), dialog.acceptMode(), dialog.nameFilters(),
                        dialog.defaultSuffix(),
                        !dialog.testOption(QFileDialog::DontConfirmOverwrite),
                        dialog.selectedFiles().value(0)});
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QMessageBox::StandardButton question(QWidget*, const QString&, const QString& text) override {
        questions << text;
        return yes ? QMessageBox::Yes : QMessageBox::No;
    }
    void message(QWidget*, QMessageBox::Icon icon, const QString&, const QString& text) override {
        (icon == QMessageBox::Information ? notes : warnings) << text;
        if (icon != QMessageBox::Information)
            details << QString();
    }
    void detailedMessage(QWidget*, QMessageBox::Icon, const QString&, const QString& text,
                         const QString& technical) override {
        warnings << text;
        details << technical;
    }
};

QByteArray fingerprint(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return "missing";
    return QCryptographicHash::hash(in.readAll(), QCryptographicHash::Sha1).toHex();
}

QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class TestSession : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void noDatabase();
    void create();
    void open();
    void openNameOutsideCodePage();
    void badFiles_data();
    void badFiles();
    void locked_data();
    void locked();
    void saveAs();
    void saveAsOntoTheOpenFile();
    void backup();
    void journal();

private:
    void trigger(const char* name);
    QString label() const;
    // Opens a fresh copy of the template named `name` in the test's folder.
    QString openCopy(const QString& name);

    QTemporaryDir* dir_ = nullptr;
    SessionDesktop* desktop_ = nullptr;
    TMainForm* form_ = nullptr;
};

void TestSession::init() {
    dir_ = new QTemporaryDir;
    desktop_ = new SessionDesktop;
    setDesktop(desktop_);
    form_ = new TMainForm;
}

void TestSession::cleanup() {
    delete form_;
    setDesktop(nullptr);
    delete desktop_;
    badfiles::restoreFolder(dir_->path());
    delete dir_;
}

void TestSession::trigger(const char* name) {
    form_->findChild<QAction*>(QLatin1String(name))->trigger();
}

QString TestSession::label() const {
    QLabel* label = form_->findChild<QLabel*>(QStringLiteral("DatabaseLabel"));
    return label->isVisibleTo(form_) ? label->text() : QString();
}

QString TestSession::openCopy(const QString& name) {
    const QString file = badfiles::copyTemplate(dir_->filePath(name));
    desktop_->answers << file;
    trigger("N10");
    return file;
}

// With no database the commands that need one are not offered (save-as
// writes the sample), and a cancelled dialog leaves everything as it was.
void TestSession::noDatabase() {
    for (const char* name : {"N21", "N31", "NewPeriod1"})
        QVERIFY2(!form_->findChild<QAction*>(QLatin1String(name))->isEnabled(), name);
    QVERIFY(form_->findChild<QAction*>(QStringLiteral("N19"))->isEnabled());
    for (const char* name : {"N6", "N10", "N19"}) {
        trigger(name);
        QVERIFY(!form_->session()->isOpen());
    }
    QCOMPARE(desktop_->dialogs.size(), 3);
    QVERIFY(desktop_->warnings.isEmpty() && desktop_->notes.isEmpty());
    QCOMPARE(label(), QString());
    QVERIFY(filesIn(dir_->path()).isEmpty());
}

// A new file is the template, replacing what the user agreed to overwrite,
// marked with the format and the journal's first row.
void TestSession::create() {
    const QString file = dir_->filePath(QStringLiteral("new.db"));
    badfiles::writeBytes(file, "to be replaced");
    desktop_->answers << file;
    trigger("N6");

    QCOMPARE(desktop_->dialogs.size(), 1);
    const SessionDesktop::Dialog dialog = desktop_->dialogs.first();
    QCOMPARE(dialog.title, QStringLiteral("Создать базу данных"));
    QCOMPARE(dialog.mode, QFileDialog::AcceptSave);
    QCOMPARE(dialog.filters, QStringList{QStringLiteral("База данных ZHILMER (*.db)")});
    QCOMPARE(dialog.suffix, QStringLiteral("db"));
    QVERIFY(dialog.confirmsOverwrite);

    QVERIFY(desktop_->warnings.isEmpty());
    QCOMPARE(form_->session()->fileName(), file);
    QCOMPARE(label(), file);
    for (const char* name : {"N19", "N21", "N31"})
        QVERIFY2(form_->findChild<QAction*>(QLatin1String(name))->isEnabled(), name);
    QCOMPARE(filesIn(dir_->path()), QStringList{QStringLiteral("new.db")});
    QCOMPARE(badfiles::query(file, QStringLiteral("SELECT count(*) FROM sqlite_master "
                                                  "WHERE type = 'table'")),
             QStringLiteral("41"));
    QCOMPARE(
        badfiles::query(file, QStringLiteral("SELECT val FROM const WHERE name = 'db_format'")),
        QStringLiteral("1"));
    QCOMPARE(badfiles::query(file, QStringLiteral("SELECT txt FROM log")),
             QStringLiteral("Создана база данных «%1»").arg(file));
    const QString when = badfiles::query(file, QStringLiteral("SELECT dt FROM log"));
    QVERIFY2(when.startsWith(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy "))),
             qPrintable(when));
}

// The open command uses the open dialog as it is, and journals the opening.
void TestSession::open() {
    const QString file = openCopy(QStringLiteral("a.db"));
    QCOMPARE(desktop_->dialogs.first().title, QStringLiteral("Укажите файл базы данных:"));
    QCOMPARE(desktop_->dialogs.first().mode, QFileDialog::AcceptOpen);
    QCOMPARE(form_->session()->fileName(), file);
    QVERIFY(!form_->session()->readOnly());
    QVERIFY(desktop_->warnings.isEmpty() && desktop_->notes.isEmpty());
    QCOMPARE(badfiles::query(file, QStringLiteral("SELECT txt FROM log")),
             QStringLiteral("Открыта база данных «%1»").arg(file));
}

// The journal is kept in code page 1251; a file named with characters it
// lacks still opens, and its line keeps the rest of the name.
void TestSession::openNameOutsideCodePage() {
    const QString file = openCopy(QStringLiteral("дом ✓ 漢.db"));
    QCOMPARE(form_->session()->fileName(), file);
    QVERIFY2(desktop_->warnings.isEmpty(), qPrintable(desktop_->warnings.join('\n')));
    QString expected = QStringLiteral("Открыта база данных «%1»").arg(file);
    expected.replace(QStringLiteral("✓"), QStringLiteral("?")).replace(QStringLiteral("漢"), QStringLiteral("?"));
    QCOMPARE(badfiles::query(file, QStringLiteral("SELECT txt FROM log")), expected);
}

void TestSession::badFiles_data() {
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("technical"); // SQLite's words under «Подробнее»; empty: none
    // Only a damaged file has SQLite's own account of what it found.
    const QHash<QString, QString> technical{
        {QStringLiteral("truncated"), QStringLiteral("database disk image is malformed")},
        {QStringLiteral("corrupt page"), QStringLiteral("btreeInitPage()")},
    };
    for (const badfiles::Case& c : badfiles::kCases)
        QTest::newRow(c.name) << int(c.outcome) << QString::fromUtf8(c.message)
                              << technical.value(QLatin1String(c.name));
}

// Every bad file: a clear message in Russian, a damaged one with SQLite's
// words under «Подробнее»; a refused file leaves the open database
// open and usable; no file is written that the user did not ask for.
void TestSession::badFiles() {
    QFETCH(int, outcome);
    QFETCH(QString, message);
    QFETCH(QString, technical);
    const QString previous = openCopy(QStringLiteral("previous.db"));
    const QString caseDir = dir_->filePath(QStringLiteral("case"));
    QDir().mkpath(caseDir);
    const QString file = badfiles::makeFile(QString::fromLatin1(QTest::currentDataTag()), caseDir);
    const QByteArray before = fingerprint(file);
    QStringList filesBefore = filesIn(QFileInfo(file).absolutePath());

    desktop_->answers << file;
    trigger("N10");

    switch (badfiles::Outcome(outcome)) {
    case badfiles::Outcome::Refused:
        QCOMPARE(desktop_->warnings.size(), 1);
        QVERIFY2(desktop_->warnings.first().contains(message),
                 qPrintable(desktop_->warnings.first()));
        QVERIFY(desktop_->warnings.first().contains(QStringLiteral("«%1»").arg(file)));
        QCOMPARE(desktop_->details.size(), 1);
        if (technical.isEmpty()) {
            QCOMPARE(desktop_->details.first(), QString());
        } else {
            QVERIFY2(desktop_->details.first().contains(technical),
                     qPrintable(desktop_->details.first()));
            // The message itself is Russian: no Latin letter outside the file's name.
            const QString shown =
                QString(desktop_->warnings.first()).remove(QStringLiteral("«%1»").arg(file));
            QVERIFY2(!shown.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))),
                     qPrintable(shown));
        }
        QCOMPARE(form_->session()->fileName(), previous);
        QCOMPARE(fingerprint(file), before);
        // The previous database still works.
        trigger("N21");
        QVERIFY(form_->findChild<TMDIChild*>(QStringLiteral("Journal"))
                    ->Memo1->toPlainText()
                    .contains(QStringLiteral("Открыта база данных «%1»").arg(previous)));
        break;
    case badfiles::Outcome::ReadOnly:
        QVERIFY(desktop_->warnings.isEmpty());
        QCOMPARE(desktop_->notes.size(), 1);
        QVERIFY2(desktop_->notes.first().contains(message), qPrintable(desktop_->notes.first()));
        QCOMPARE(form_->session()->fileName(), file);
        QCOMPARE(label(), file + QStringLiteral(" (только чтение)"));
        QCOMPARE(fingerprint(file), before);
        break;
    case badfiles::Outcome::Opened:
        QVERIFY(desktop_->warnings.isEmpty() && desktop_->notes.isEmpty());
        QCOMPARE(form_->session()->fileName(), file);
        QCOMPARE(form_->session()->journal().size(), 1); // the killed writer's rows are gone
        // Its hot journal was played back and removed.
        QVERIFY(filesBefore.removeOne(QFileInfo(file).fileName() + QStringLiteral("-journal")));
        break;
    }
    QCOMPARE(filesIn(QFileInfo(file).absolutePath()), filesBefore);
}

void TestSession::locked_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("answered no") << false;
    QTest::newRow("answered yes") << true;
}

// A file another program is writing: the user decides whether to read it.
void TestSession::locked() {
    QFETCH(bool, yes);
    const QString previous = openCopy(QStringLiteral("previous.db"));
    const QString file = badfiles::copyTemplate(dir_->filePath(QStringLiteral("busy.db")));
    const auto holder = badfiles::holdLock(file, QStringLiteral("IMMEDIATE"));
    desktop_->yes = yes;
    desktop_->answers << file;
    trigger("N10");
    holder->kill();
    holder->waitForFinished();

    QCOMPARE(desktop_->questions.size(), 1);
    QVERIFY(desktop_->questions.first().contains(QStringLiteral("занят другой программой")));
    QVERIFY(desktop_->questions.first().contains(QStringLiteral("Открыть его только для чтения?")));
    QVERIFY(desktop_->warnings.isEmpty());
    QCOMPARE(form_->session()->fileName(), yes ? file : previous);
    QCOMPARE(form_->session()->readOnly(), yes);
}

// Save-as copies the open database and goes on with the copy; the original
// keeps what it had.
void TestSession::saveAs() {
    const QString original = openCopy(QStringLiteral("a.db"));
    const QByteArray before = fingerprint(original);
    const QString copy = dir_->filePath(QStringLiteral("b.db"));
    desktop_->answers << copy;
    trigger("N19");

    QCOMPARE(desktop_->dialogs.last().title, QStringLiteral("Сохранить базу данных как"));
    QCOMPARE(desktop_->dialogs.last().mode, QFileDialog::AcceptSave);
    QVERIFY(desktop_->warnings.isEmpty() && desktop_->notes.isEmpty());
    QCOMPARE(form_->session()->fileName(), copy);
    QCOMPARE(label(), copy);
    QCOMPARE(fingerprint(original), before);
    QCOMPARE(badfiles::query(copy, QStringLiteral("SELECT txt FROM log ORDER BY id")),
             QStringLiteral("Открыта база данных «%1»\nБаза данных «%1» сохранена как «%2»")
                 .arg(original, copy));
    QCOMPARE(filesIn(dir_->path()), QStringList({QStringLiteral("a.db"), QStringLiteral("b.db")}));
}

void TestSession::saveAsOntoTheOpenFile() {
    const QString file = openCopy(QStringLiteral("a.db"));
    const QByteArray before = fingerprint(file);
    desktop_->answers << file;
    trigger("N19");
    QCOMPARE(desktop_->notes.size(), 1);
    QVERIFY(desktop_->notes.first().contains(QStringLiteral("выберите другое имя")));
    QCOMPARE(fingerprint(file), before);
    QCOMPARE(form_->session()->fileName(), file);
    QCOMPARE(filesIn(dir_->path()), QStringList{QStringLiteral("a.db")});
}

// The backup is proposed under a dated name beside the file; the open file
// stays open and journals the copy.
void TestSession::backup() {
    const QString file = openCopy(QStringLiteral("a.db"));
    const QString dated =
        QStringLiteral("a_%1.db").arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    desktop_->answers << dir_->filePath(dated);
    trigger("N31");

    QCOMPARE(desktop_->dialogs.last().title, QStringLiteral("Резервная копия базы данных"));
    QCOMPARE(QFileInfo(desktop_->dialogs.last().proposed).fileName(), dated);
    QCOMPARE(QFileInfo(desktop_->dialogs.last().proposed).absolutePath(), dir_->path());
    QVERIFY(desktop_->warnings.isEmpty() && desktop_->notes.isEmpty());
    QCOMPARE(form_->session()->fileName(), file);
    QCOMPARE(badfiles::query(dir_->filePath(dated), QStringLiteral("PRAGMA quick_check")),
             QStringLiteral("ok"));
    QCOMPARE(badfiles::query(file, QStringLiteral("SELECT txt FROM log ORDER BY id DESC LIMIT 1")),
             QStringLiteral("Резервная копия сохранена в файл «%1»").arg(dir_->filePath(dated)));
}

// The journal window lists the rows newest first, follows the journal while
// it is open, and is brought forward, not duplicated, when chosen again.
void TestSession::journal() {
    const QString file = openCopy(QStringLiteral("a.db"));
    trigger("N21");
    desktop_->answers << dir_->filePath(QStringLiteral("copy.db"));
    trigger("N31");
    form_->CreateMDIChild(QStringLiteral("NONAME1"));
    trigger("N21");
    const QList<TMDIChild*> windows = form_->findChildren<TMDIChild*>(QStringLiteral("Journal"));
    QCOMPARE(windows.size(), 1);
    QCOMPARE(form_->mdiArea()->activeSubWindow()->widget(), windows.first());
    QCOMPARE(form_->mdiArea()->activeSubWindow()->windowTitle(), QStringLiteral("Журнал"));
    const QStringList lines = windows.first()->Memo1->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].endsWith(QStringLiteral("Резервная копия сохранена в файл «%1»")
                                  .arg(dir_->filePath(QStringLiteral("copy.db")))));
    QVERIFY(lines[1].endsWith(QStringLiteral("Открыта база данных «%1»").arg(file)));
    QVERIFY(windows.first()->Memo1->isReadOnly());
}

QTEST_MAIN(TestSession)
#include "test_session.moc"
