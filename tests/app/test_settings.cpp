// What the program remembers for its user across runs: the recent databases
// in "Файл", the last folders of databases and of reports, and a database
// named on the command line. Each run of this test keeps its settings in a
// folder of its own (XDG_CONFIG_HOME, set by the build).
#include "BadFiles.h"

#include "app/MAIN.h"
#include "app/Session.h"
#include "app/splash.h"
#include "app/startup.h"
#include "toolkit/Desktop.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Answers the file dialogs and records the folder each one proposed.
class SettingsDesktop : public Desktop {
public:
    QStringList answers; // the files chosen, one per dialog
    QStringList folders; // the folder each dialog opened in
    QStringList warnings;

    QString chooseFile(QFileDialog& dialog) override {
        folders << dialog.directory().absolutePath();
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    int chooseItem(QWidget*, const QString&, const QString&, const QStringList&) override {
        return 0;
    }
    bool openDocument(const QString&) override { return true; }
    void message(QWidget*, QMessageBox::Icon icon, const QString&, const QString& text) override {
        if (icon != QMessageBox::Information)
            warnings << text;
    }
};

// The database the command line names; made in main() before the
// application reads its arguments.
QString commandLineDatabase;

} // namespace

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void recentDatabases();
    void lastFoldersOutliveTheWindow_data();
    void lastFoldersOutliveTheWindow();
    void commandLineOpensTheDatabase();

private:
    void trigger(const char* name);
    // The "Файл" menu as the user opens it: its recent entries' texts.
    QStringList recentEntries();
    QString copyAt(const QString& relative);

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<SettingsDesktop> desktop_;
    std::unique_ptr<TMainForm> form_;
};

void TestSettings::init() {
    QSettings(QSettings::UserScope, QStringLiteral("ZHILMER"), QStringLiteral("zhilmer")).clear();
    dir_ = std::make_unique<QTemporaryDir>();
    desktop_ = std::make_unique<SettingsDesktop>();
    setDesktop(desktop_.get());
    form_ = std::make_unique<TMainForm>();
}

void TestSettings::cleanup() {
    form_.reset();
    setDesktop(nullptr);
    desktop_.reset();
    dir_.reset();
}

void TestSettings::trigger(const char* name) {
    form_->findChild<QAction*>(QLatin1String(name))->trigger();
}

QStringList TestSettings::recentEntries() {
    auto* file = form_->findChild<QMenu*>(QStringLiteral("File1"));
    emit file->aboutToShow();
    QStringList texts;
    for (QAction* action : file->actions())
        if (action->objectName().startsWith(QLatin1String("Recent")) && !action->isSeparator())
            texts << action->text();
    return texts;
}

QString TestSettings::copyAt(const QString& relative) {
    const QString file = dir_->filePath(relative);
    QDir().mkpath(QFileInfo(file).absolutePath());
    return badfiles::copyTemplate(file);
}

// Five databases opened: "Файл" lists the last four, the newest first;
// choosing one opens it and brings it to the top; a database opened again is
// listed once.
void TestSettings::recentDatabases() {
    QCOMPARE(recentEntries(), QStringList());
    QStringList files;
    for (const char* name : {"a.db", "b.db", "c.db", "d.db", "e.db"}) {
        files << copyAt(QLatin1String(name));
        desktop_->answers << files.last();
        trigger("N10");
        QCOMPARE(form_->session()->fileName(), files.last());
    }
    auto entries = [](const QStringList& paths) {
        QStringList texts;
        for (int i = 0; i < paths.size(); ++i)
            texts << QStringLiteral("&%1 %2").arg(i + 1).arg(paths[i]);
        return texts;
    };
    QCOMPARE(recentEntries(), entries({files[4], files[3], files[2], files[1]}));

    form_->findChild<QAction*>(QStringLiteral("Recent3"))->trigger();
    QCOMPARE(form_->session()->fileName(), files[2]);
    QCOMPARE(desktop_->folders.size(), 5); // no dialog was asked
    QCOMPARE(recentEntries(), entries({files[2], files[4], files[3], files[1]}));

    // A fresh window, as in the next run, lists the same.
    form_ = std::make_unique<TMainForm>();
    QCOMPARE(recentEntries(), entries({files[2], files[4], files[3], files[1]}));
    QVERIFY(desktop_->warnings.isEmpty());
}

void TestSettings::lastFoldersOutliveTheWindow_data() {
    QTest::addColumn<QString>("command"); // the menu item asking for a file
    QTest::addColumn<QString>("file");    // the file answered, in the test's folder
    QTest::newRow("databases") << "N10"
                               << "bases/a.db";
    QTest::newRow("reports") << "N15"
                             << "reports/t1.xls";
}

// The folder of the file chosen last is proposed by a fresh main window.
void TestSettings::lastFoldersOutliveTheWindow() {
    QFETCH(QString, command);
    QFETCH(QString, file);
    const QString path = command == QLatin1String("N10") ? copyAt(file) : dir_->filePath(file);
    QDir().mkpath(QFileInfo(path).absolutePath());
    desktop_->answers << path;
    trigger(qPrintable(command));
    QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    QVERIFY(desktop_->warnings.isEmpty());

    form_ = std::make_unique<TMainForm>();
    desktop_->folders.clear();
    trigger(qPrintable(command)); // cancelled
    QCOMPARE(desktop_->folders, QStringList{QFileInfo(path).absolutePath()});
}

// Started with a database's name, the program opens it once its main window
// is up.
void TestSettings::commandLineOpensTheDatabase() {
    form_.reset(); // the start makes the program's own main window
    QCOMPARE(QApplication::arguments().value(1), commandLineDatabase);
    QTimer press;
    connect(&press, &QTimer::timeout, this, [&press] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* splash = qobject_cast<TSplashScreen*>(w);
                splash && splash->Button1->isVisible()) {
                press.stop();
                QTest::mouseClick(splash->Button1, Qt::LeftButton);
            }
    });
    press.start(0);
    QString opened;
    runStartup([&](StartupStep step) {
        if (step == StartupStep::MessageLoop) {
            opened = MainForm->session()->fileName();
            QTimer::singleShot(0, MainForm, [] { MainForm->close(); });
        }
    });
    QCOMPARE(opened, commandLineDatabase);
    QVERIFY(desktop_->warnings.isEmpty());
}

// The application is given a database's name on its command line; Qt Test
// reads its own options from the real one.
int main(int argc, char* argv[]) {
    QTemporaryDir folder;
    commandLineDatabase = badfiles::copyTemplate(folder.filePath(QStringLiteral("start.db")));
    QByteArray program(argv[0]);
    QByteArray database = commandLineDatabase.toLocal8Bit();
    char* applicationArgv[] = {program.data(), database.data(), nullptr};
    int applicationArgc = 2;
    QApplication app(applicationArgc, applicationArgv);
    TestSettings test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_settings.moc"
