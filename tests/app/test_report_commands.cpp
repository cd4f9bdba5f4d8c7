// The "Отчеты" commands driven with a desktop that answers the dialogs: the
// scope taken from the active window or asked, the default name and folder,
// the file written and opened, and the bad cases (nothing chosen, a folder
// that cannot be written, a name the file system refuses, a file open
// elsewhere, no building at all) each with its message and nothing left
// behind. The development funds' dialog writes through the document.

#include "app/FundsDialog.h"
#include "app/MAIN.h"
#include "app/ReportCommands.h"
#include "app/WorkWindows.h"
#include "model/sample.h"
#include "reports/Paper.h"
#include "tests/support/MemoryDocument.h"
#include "toolkit/Desktop.h"

#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

class ReportDesktop : public Desktop {
public:
    QString answer;     // the save dialog's answer; empty: cancelled
    int item = -1;      // the list question's answer
    QStringList asked;  // the list questions' labels
    QStringList opened; // documents opened
    QStringList messages;
    QString proposedName, proposedFolder;
    int saveDialogs = 0;

    QString chooseFile(QFileDialog& dialog) override {
        ++saveDialogs;
        proposedFolder = dialog.directory().absolutePath();
        proposedName = dialog.selectedFiles().value(0).section(QLatin1Char('/'), -1);
        return answer;
    }
    int output = 0;      // the output question's answer: the choice offered first
    QStringList outputs; // the output question's choices, each time asked
    int chooseItem(QWidget*, const QString&, const QString& label,
                   const QStringList& items) override {
        if (label == QStringLiteral("Вывести отчет:")) {
            outputs << items.join(QLatin1Char('|'));
            return output;
        }
        asked << label;
        return item;
    }
    bool openDocument(const QString& path) override {
        opened << path;
        return true;
    }
    void message(QWidget*, QMessageBox::Icon, const QString&, const QString& text) override {
        messages << text;
    }
};

// A folder this process cannot write to: a read-only one of its own, or, for
// root, whom no permission stops, a kernel file system.
QString unwritableFolder(const QTemporaryDir& dir) {
    if (::geteuid() == 0)
        return QStringLiteral("/sys");
    const QString path = dir.filePath(QStringLiteral("readonly"));
    QDir().mkpath(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    return path;
}

} // namespace

class TestReportCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void badCases_data();
    void badCases();
    void scopeFromTheActiveWindow();
    void menuItemsWriteTheirReports();
    void windowButtonsWriteTheirBreakdowns_data();
    void windowButtonsWriteTheirBreakdowns();
    void fundsDialog();
    void outputsRememberedPerCommand();
    void printerGetsThePdfsPages();

private:
    ReportDesktop desktop_;
    QTemporaryDir dir_;
    QWidget active_;
};

void TestReportCommands::init() {
    desktop_ = ReportDesktop{};
    setDesktop(&desktop_);
    active_.setProperty("selectedBuildingId", QVariant());
    active_.setProperty("selectedWorkId", QVariant());
}

void TestReportCommands::cleanup() {
    setDesktop(nullptr);
}

void TestReportCommands::badCases_data() {
    QTest::addColumn<QString>("report");
    QTest::addColumn<bool>("buildings"); // the organisation has its building
    QTest::addColumn<int>("chosen");     // the answer to "which building"
    QTest::addColumn<QString>("where");  // "ok", "unwritable", "long", "lockfile", "locked"
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("message"); // the start of the message; empty: none

    QTest::newRow("no database, no selection, nothing chosen")
        << "T7" << true << -1 << "ok" << false << "";
    QTest::newRow("no database, no selection, a building chosen")
        << "T7" << true << 0 << "ok" << true << "";
    QTest::newRow("no building at all")
        << "T4" << false << 0 << "ok" << false << "Нет ни одного объекта";
    QTest::newRow("folder not writable")
        << "T1" << true << 0 << "unwritable" << false << "Нет права записи в папку";
    QTest::newRow("name the file system refuses")
        << "T1" << true << 0 << "long" << false << "Недопустимое имя файла";
    QTest::newRow("open in the spreadsheet application")
        << "T1" << true << 0 << "lockfile" << false << "Файл «";
    QTest::newRow("locked by another program")
        << "T3" << true << 0 << "locked" << false << "Файл «";
}

void TestReportCommands::badCases() {
    QFETCH(QString, report);
    QFETCH(bool, buildings);
    QFETCH(int, chosen);
    QFETCH(QString, where);
    QFETCH(bool, written);
    QFETCH(QString, message);

    model::Organisation org = model::sampleOrganisation();
    if (!buildings)
        org.buildings.clear();
    MemoryDocument memory(org);
    model::Document& doc = buildings ? model::sampleDocument() : memory;

    QTemporaryDir dir;
    QString folder = dir.path();
    QString name = QStringLiteral("report.xls");
    int lockFd = -1;
    if (where == "unwritable")
        folder = unwritableFolder(dir);
    else if (where == "long")
        name = QString(300, QChar(0x044F)) + QStringLiteral(".xls");
    else if (where == "lockfile" || where == "locked") {
        QFile existing(dir.filePath(name));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("earlier");
        existing.close();
        if (where == "lockfile") {
            QFile lock(dir.filePath(QStringLiteral(".~lock.report.xls#")));
            QVERIFY(lock.open(QIODevice::WriteOnly));
        } else {
            lockFd = ::open(QFile::encodeName(dir.filePath(name)).constData(), O_RDWR);
            struct flock l {};
            l.l_type = F_WRLCK;
            l.l_whence = SEEK_SET;
            QCOMPARE(::fcntl(lockFd, F_OFD_SETLK, &l), 0);
        }
    }
    const QString target = folder + QLatin1Char('/') + name;
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);

    desktop_.item = chosen;
    desktop_.answer = target;
    QWidget parent;
    ReportCommands commands([&]() -> model::Document& { return doc; }, {}, &parent);
    const QString result = commands.run(report.toStdString());
    if (lockFd >= 0)
        ::close(lockFd);

    QCOMPARE(!result.isEmpty(), written);
    QCOMPARE(desktop_.opened, written ? QStringList{target} : QStringList{});
    if (message.isEmpty())
        QVERIFY2(desktop_.messages.isEmpty(), qPrintable(desktop_.messages.join('\n')));
    else {
        QCOMPARE(desktop_.messages.size(), 1);
        QVERIFY2(desktop_.messages.first().startsWith(message),
                 qPrintable(desktop_.messages.first()));
    }
    // Nothing half-written is left behind; a file there before stays as it was.
    QStringList after = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    if (written) {
        QVERIFY(QFileInfo(target).size() > 0);
        after.removeOne(name);
    }
    QCOMPARE(after, before);
    if (where == "lockfile" || where == "locked") {
        QFile existing(target);
        QVERIFY(existing.open(QIODevice::ReadOnly));
        QCOMPARE(existing.readAll(), QByteArray("earlier"));
    }
    if (written) {
        // The default name: the report's title, the building, the date.
        QCOMPARE(desktop_.proposedName,
                 QStringLiteral("Тарифы на работы и услуги по объекту Тюмень, Ленина, 100 %1.xls")
                     .arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));
        QCOMPARE(commands.folder(), folder); // the next dialog opens here
    }
}

void TestReportCommands::scopeFromTheActiveWindow() {
    // The active window names the sample's building and work: nothing is asked.
    active_.setProperty("selectedBuildingId", 1);
    active_.setProperty("selectedWorkId", 1);
    desktop_.answer = dir_.filePath(QStringLiteral("estimate.xls"));
    ReportCommands commands([]() -> model::Document& { return model::sampleDocument(); },
                            [this] { return &active_; }, nullptr);
    QCOMPARE(commands.run("T10"), desktop_.answer);
    QVERIFY(desktop_.asked.isEmpty());
    QVERIFY(desktop_.proposedName.startsWith(
        QStringLiteral("Локальная смета на работу, услугу Тюмень, Ленина, 100 ")));

    // A window without a choice: the building and then the work are asked.
    active_.setProperty("selectedBuildingId", QVariant());
    desktop_.item = 0;
    QCOMPARE(commands.run("T10"), desktop_.answer);
    QCOMPARE(desktop_.asked, (QStringList{QStringLiteral("Выберите объект (дом):"),
                                          QStringLiteral("Выберите работу, услугу:")}));
    QCOMPARE(desktop_.proposedFolder, dir_.path());
}

void TestReportCommands::menuItemsWriteTheirReports() {
    TMainForm form;
    struct Case {
        const char* item;
        const char* file;
    };
    const Case cases[] = {{"N15", "t1.xls"},        {"N22", "t8.xls"},
                          {"ReportT9", "t9.xls"},   {"ReportManagementT23", "t23.xls"},
                          {"ReportT26", "t26.xls"}, {"ReportBuildingT14", "t14.xls"}};
    desktop_.item = 0;
    for (const Case& c : cases) {
        desktop_.answer = dir_.filePath(QLatin1String(c.file));
        QAction* action = form.findChild<QAction*>(QLatin1String(c.item));
        QVERIFY2(action, c.item);
        action->trigger();
        QVERIFY2(QFileInfo(desktop_.answer).size() > 0, c.item);
        QCOMPARE(desktop_.opened.last(), desktop_.answer);
    }
    QVERIFY(desktop_.messages.isEmpty());
}

void TestReportCommands::windowButtonsWriteTheirBreakdowns_data() {
    QTest::addColumn<bool>("tariffs"); // the tariffs window; otherwise the management window
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("place");
    const QString building = QStringLiteral("Тюмень, Ленина, 100");
    const QString management = QStringLiteral("Управление");
    const QString byBuildings = QStringLiteral("Управление в разрезе объектов");
    const struct {
        bool tariffs;
        const char *button, *report;
        QString place;
    } cases[] = {
        {true, "BitBtn44", "T14", building},     {true, "BitBtn43", "T15", building},
        {true, "BitBtn42", "T16", building},     {true, "BitBtn41", "T17", building},
        {true, "BitBtn1", "T18", building},      {true, "BitBtn20", "T19", building},
        {true, "BitBtn24", "T20", building},     {true, "BitBtn28", "T21", building},
        {true, "BitBtn31", "T24", building},     {true, "BitBtn30", "T25", building},
        {false, "BitBtn27", "T23", management},  {false, "BitBtn44", "T14", management},
        {false, "BitBtn29", "T14", byBuildings}, {false, "BitBtn42", "T16", management},
        {false, "BitBtn31", "T17", byBuildings}, {false, "BitBtn1", "T18", management},
        {false, "BitBtn81", "T19", byBuildings}, {false, "BitBtn24", "T20", management},
        {false, "BitBtn26", "T22", management},  {false, "BitBtn97", "T22", byBuildings},
        {false, "BitBtn28", "T24", management},  {false, "BitBtn84", "T25", byBuildings},
        {false, "BitBtn33", "T221", management}, {false, "BitBtn96", "T223", byBuildings},
        {false, "BitBtn40", "T223", management}, {false, "BitBtn95", "T2212", byBuildings},
    };
    for (const auto& c : cases)
        QTest::addRow("%s %s", c.tariffs ? "tariffs" : "management", c.button)
            << c.tariffs << c.button << c.report << c.place;
}

// Each report button of the tariffs window writes the breakdown of its tab
// for the building shown, those of the management window the management
// line's (or its part of each building): the proposed name tells which.
void TestReportCommands::windowButtonsWriteTheirBreakdowns() {
    QFETCH(bool, tariffs);
    QFETCH(QString, button);
    QFETCH(QString, report);
    QFETCH(QString, place);
    TMainForm form;
    const WorkWindow& window = workWindow(tariffs ? WorkWindowId::Tariffs : WorkWindowId::Overhead);
    (form.*window.click)();
    QMdiSubWindow* sub = form.mdiArea()->activeSubWindow();
    QVERIFY(sub);
    auto* pressed = sub->widget()->findChild<QPushButton*>(button);
    QVERIFY(pressed);
    desktop_.answer = dir_.filePath(QStringLiteral("breakdown.xls"));
    pressed->click();
    QCOMPARE(desktop_.proposedName,
             QStringLiteral("%1 %2 %3.xls")
                 .arg(reports::find(report.toStdString())->title, place,
                      QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));
    QVERIFY(desktop_.asked.isEmpty());
    QVERIFY2(desktop_.messages.isEmpty(), qPrintable(desktop_.messages.join('\n')));
    QCOMPARE(desktop_.opened, QStringList{desktop_.answer});
    QVERIFY(QFileInfo(desktop_.answer).size() > 0);
}

void TestReportCommands::fundsDialog() {
    MemoryDocument doc(model::sampleOrganisation());
    {
        FundsDialog dialog(doc);
        QTableWidget* table = dialog.organisationFunds();
        dialog.findChild<QPushButton*>(QStringLiteral("OrganisationFundsAdd"))->click();
        table->item(0, 1)->setText(QStringLiteral("1 500,50"));
        table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Новый трактор")));
        dialog.findChild<QPushButton*>(QStringLiteral("SocialFundsAdd"))->click();
        dialog.socialFunds()->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Спортзал")));
        dialog.socialFunds()->item(0, 1)->setText(QStringLiteral("abc"));
        QVERIFY(!dialog.commit()); // a sum that is not a number: told, nothing written
        QCOMPARE(doc.commits, 0);
        QCOMPARE(desktop_.messages.size(), 1);
        QVERIFY(desktop_.messages.first().contains(QStringLiteral("«abc»")));
        dialog.socialFunds()->item(0, 1)->setText(QStringLiteral("200"));
        QVERIFY(dialog.commit());
    }
    QCOMPARE(doc.commits, 1);
    QCOMPARE(doc.lastChange.part, model::Change::Funds);
    QCOMPARE(doc.organisation().organisationFunds.size(), size_t(1));
    QCOMPARE(doc.organisation().organisationFunds[0].name, QStringLiteral("Новый трактор"));
    QCOMPARE(doc.organisation().organisationFunds[0].sum, 1500.50);
    QCOMPARE(doc.organisation().socialFunds[0].sum, 200.0);

    // The sample cannot be written: OK is off and the reason is shown.
    FundsDialog sample(model::sampleDocument());
    QVERIFY(!sample.findChild<QPushButton*>(QStringLiteral("FundsOk"))->isEnabled());
    QVERIFY(sample.findChild<QLabel*>(QStringLiteral("ReadOnlyNote")));
}

void TestReportCommands::outputsRememberedPerCommand() {
    const QString xls = QStringLiteral("в книгу Excel 97-2003 (.xls)");
    const QString pdf = QStringLiteral("в документ PDF (.pdf)");
    const QString print = QStringLiteral("на печать (с предварительным просмотром)");
    ReportCommands commands([]() -> model::Document& { return model::sampleDocument(); },
                            [this] { return &active_; }, nullptr);
    active_.setProperty("selectedBuildingId", 1);

    // The owners' summary as PDF: the second choice the first time.
    desktop_.answer = dir_.filePath(QStringLiteral("summary.pdf"));
    desktop_.output = 1;
    QCOMPARE(commands.runOwnersSummary(), desktop_.answer);
    QCOMPARE(desktop_.proposedName.section(QLatin1Char(' '), -1).right(4), QStringLiteral(".pdf"));
    QVERIFY(desktop_.proposedName.startsWith(
        QStringLiteral("Сводка для собрания собственников Тюмень, Ленина, 100 ")));
    QFile file(desktop_.answer);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(5), QByteArray("%PDF-"));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {desktop_.answer, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(60000));
    const QString read = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    QVERIFY2(read.contains(QStringLiteral("ООО \"RU Didavoveravu\"")), qPrintable(read));
    QVERIFY(read.contains(QStringLiteral("2 раза в сутки")));

    // Next time the summary offers PDF first; another command keeps its own.
    desktop_.output = 0;
    QCOMPARE(commands.runOwnersSummary(), desktop_.answer);
    desktop_.answer = dir_.filePath(QStringLiteral("t7.xls"));
    QCOMPARE(commands.run("T7"), desktop_.answer);
    QCOMPARE(desktop_.proposedName.right(4), QStringLiteral(".xls"));
    const QString first = xls + '|' + pdf + '|' + print;
    QCOMPARE(desktop_.outputs, (QStringList{first, pdf + '|' + xls + '|' + print, first}));

    // From the menu, for every building: asked which, "Все объекты" first.
    TMainForm form;
    QAction* owners = form.findChild<QAction*>(QStringLiteral("ReportOwners"));
    QVERIFY(owners);
    desktop_.item = 0;
    desktop_.answer = dir_.filePath(QStringLiteral("all.xls"));
    active_.setProperty("selectedBuildingId", QVariant());
    owners->trigger();
    QVERIFY(QFileInfo(desktop_.answer).size() > 0);
    QVERIFY(desktop_.messages.isEmpty());
}

// The printer is drawn on as the PDF is: a printer printing to a file gives
// the summary's two pages, one per building, with their texts.
void TestReportCommands::printerGetsThePdfsPages() {
    model::Organisation org = model::sampleOrganisation();
    org.buildings.push_back(org.buildings.front());
    org.buildings.back().number = QStringLiteral("102");
    const engine::OrganisationResult result = engine::calculate(org);
    const xls::Workbook summary = reports::ownersSummary({org, result, {}, false});
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir_.filePath(QStringLiteral("printed.pdf")));
    QCOMPARE(reports::print(summary.sheet, printer), 2);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {printer.outputFileName(), QStringLiteral("-")});
    QVERIFY(text.waitForFinished(60000));
    const QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(QChar('\f'));
    QVERIFY(pages[0].contains(QStringLiteral("Адрес дома: Тюмень, Ленина, 100")));
    QVERIFY(pages[1].contains(QStringLiteral("Адрес дома: Тюмень, Ленина, 102")));
}

QTEST_MAIN(TestReportCommands)
#include "test_report_commands.moc"
