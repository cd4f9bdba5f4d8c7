// "Отчеты" › "Сравнение периодов..." driven through the main window with a
// desktop that answers its dialogs: two database files written by the store
// from the sample and its next period, compared in either order; the window's
// figures worked by hand (see tests/engine/test_comparison.cpp for the
// derivations); the workbook read back with xlrd and the PDF with pdftotext;
// and the doubtful and bad files, each with what the user is told.

#include "app/MAIN.h"
#include "app/ReportCommands.h"
#include "app/Session.h"
#include "store/OrganisationStore.h"
#include "tests/support/Periods.h"
#include "toolkit/Desktop.h"
#include "toolkit/StringGrid.h"
#include "windows/calc/comparison.h"

#include <QCryptographicHash>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "BadFiles.h"

namespace {

// Stands in for the user in every dialog the comparison command raises. It records each file
// dialog, question and message, and answers them from its public fields. init replaces it with a
// fresh copy before each test, so every list starts empty, the answer is Yes and the output is the
// workbook.
class ComparisonDesktop : public Desktop {
public:
    QStringList files;   // the file dialogs' answers, in turn; none left: cancelled
    QStringList dialogs; // the file dialogs' object names
    QStringList messages;
    QStringList questions;
    // Returned to every question, whatever it asks; doubtfulAndBadFiles sets it per row before the
    // command runs.
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    int output = 0; // where a report goes: 0 a workbook, 1 a PDF
    // Paths handed to openDocument, in order; each call reports success.
    QStringList opened;

    // Records the dialog's object name first, so a cancelled dialog is still counted. It then pops
    // the next queued answer. An empty list yields an empty QString, which the command takes as
    // cancel, so queueing one file answers one dialog and cancels any later one.
    QString chooseFile(QFileDialog& dialog) override {
        dialogs << dialog.objectName();
        return files.isEmpty() ? QString() : files.takeFirst();
    }
    // Ignores the title, label and choices, so every list question, the output format included,
    // gets the same index.
    int chooseItem(QWidget*, const QString&, const QString&, const QStringList&) override {
        return output;
    }
    QMessageBox::StandardButton question(QWidget*, const QString&, const QString& text) override {
        questions << text;
        return answer;
    }
    void message(QWidget*, QMessageBox::Icon, const QString&, const QString& text) override {
        messages << text;
    }
    // Detailed messages land in the same list as plain ones, with their details dropped, so a test
    // counting messages sees both kinds.
    void detailedMessage(QWidget*, QMessageBox::Icon, const QString&, const QString& text,
                         const QString&) override {
        messages << text;
    }
    bool openDocument(const QString& path) override {
        opened << path;
        return true;
    }
};

// Goes through QFile::encodeName so the bytes of a Cyrillic or spaced name match what Qt itself
// would use for that file.
std::filesystem::path pathOf(const QString& file) {
    return std::filesystem::path(QFile::encodeName(file).toStdString());
}

// A database file made from the template and filled with `org` by the store.
void writeFile(const QString& file, model::Organisation org) {
    // Starts from the template's bytes rather than an empty file; the store's writer then fills
    // the new database through the callback.
    QFile templateFile(badfiles::templatePath());
    QVERIFY(templateFile.open(QIODevice::ReadOnly));
    const QByteArray bytes = templateFile.readAll();
    Database::create(pathOf(file), std::string_view(bytes.constData(), bytes.size()),
                     [&org](Database& db) {
                         store::writeOrganisation(db, org, {"", "test"});
                     });
}

// An unreadable or missing file gives an empty array, so the before and after checks of a file
// that never existed still compare equal.
QByteArray digest(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The rows of the grid from row 1 on, each row's cells joined by "|".
QStringList gridRows(const StringGrid* grid) {
    // Row 0 holds the column headers and is skipped. cell takes the column first, then the row.
    QStringList rows;
    for (int row = 1; row < grid->rowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < grid->colCount(); ++col)
            cells << grid->cell(col, row);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The table the window shows for the sample's two periods, worked by hand.
const QStringList HandWorked = {
    "1.|Тюмень, Ленина, 100||7.44|8.20|0.76|10.20|Оплата труда +0.44; Отч. на соц. нужды +0.13; "
    "Внеэкспл. расх. +0.11|",
    "1.1.|Мытье вестибюля, лестничных площадок и маршей, коридоров|Уборка мест общего "
    "пользования|7.30|8.02|0.72|9.91|Оплата труда +0.44; Отч. на соц. нужды +0.13; Внеэкспл. "
    "расх. +0.10|",
    "1.2.|Вывоз мусора|Санитарное содержание|0.12|0.12|0.00|0.00||",
    "1.3.|Уборка снега|Санитарное содержание||0.06|0.06|—|Прочие прямые расх. +0.05; Внеэкспл. "
    "расх. +0.01|только в новом периоде",
    "1.4.|Дератизация|Санитарное содержание|0.02||-0.02|—|Прочие прямые расх. -0.02|только в "
    "прошлом периоде",
};

} // namespace

// The two period files are written once in initTestCase and shared by every test, in one temporary
// folder. Each test function builds its own main window and gets a fresh desktop from init.
class TestPeriodComparison : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void eitherOrder_data();
    void eitherOrder();
    void workbookAndPdf();
    void doubtfulAndBadFiles_data();
    void doubtfulAndBadFiles();
    void followsTheOpenDatabase();
    void theSampleBesideAFile();

private:
    // Runs the command in `form`; the comparison window it opened, or nullptr.
    TfrmComparison* compare(TMainForm& form);

    ComparisonDesktop desktop_;
    // Lives as long as the test object, so the files written in initTestCase survive from one test
    // function to the next.
    QTemporaryDir dir_;
    QString thenFile_, nowFile_;
};

void TestPeriodComparison::initTestCase() {
    QVERIFY(dir_.isValid());
    thenFile_ = dir_.filePath(QStringLiteral("2012.db"));
    nowFile_ = dir_.filePath(QStringLiteral("2013.db"));
    // The earlier period goes to 2012.db and the later one to 2013.db; every test takes its pair
    // from these two files.
    writeFile(thenFile_, periods::then());
    writeFile(nowFile_, periods::now());
}

void TestPeriodComparison::init() {
    // The assignment clears anything the previous test left, such as queued files, recorded texts
    // or a No answer, before the desktop is installed again.
    desktop_ = ComparisonDesktop{};
    setDesktop(&desktop_);
}

void TestPeriodComparison::cleanup() {
    setDesktop(nullptr);
}

// The command counts as having opened a window only if the MDI area gained a sub-window. A cancel,
// a refusal or an error leaves the count as it was and gives nullptr. The new window is taken as
// the last in the list, the area's creation order. A widget of another type also yields nullptr.
TfrmComparison* TestPeriodComparison::compare(TMainForm& form) {
    QAction* item = form.findChild<QAction*>(QStringLiteral("ComparePeriods1"));
    if (!item)
        return nullptr;
    const int before = form.mdiArea()->subWindowList().size();
    item->trigger();
    const QList<QMdiSubWindow*> windows = form.mdiArea()->subWindowList();
    if (windows.size() == before)
        return nullptr;
    return qobject_cast<TfrmComparison*>(windows.last()->widget());
}

void TestPeriodComparison::eitherOrder_data() {
    QTest::addColumn<bool>("openTheLater"); // the later file is the open one
    QTest::newRow("the later file open, the earlier chosen") << true;
    QTest::newRow("the earlier file open, the later chosen") << false;
}

// Whichever file is open, the window puts the earlier period first. The header, the rows and the
// label come out the same in both orders; only documentIsThen and the file named in the title
// follow the choice.
void TestPeriodComparison::eitherOrder() {
    QFETCH(bool, openTheLater);
    const QString open = openTheLater ? nowFile_ : thenFile_;
    const QString chosen = openTheLater ? thenFile_ : nowFile_;
    // Taken before the window exists, so the final check proves that comparing never writes to the
    // chosen file.
    const QByteArray chosenBefore = digest(chosen);
    TMainForm form;
    QVERIFY(form.session()->openFile(open));
    desktop_.files = {chosen};
    TfrmComparison* window = compare(form);
    QVERIFY(window);
    // Exactly one file dialog, identified by its object name, and nothing else was asked or told.
    QCOMPARE(desktop_.dialogs, QStringList{QStringLiteral("ComparisonOpenDialog")});
    QVERIFY2(desktop_.messages.isEmpty() && desktop_.questions.isEmpty(),
             qPrintable((desktop_.messages + desktop_.questions).join('\n')));
    QCOMPARE(window->windowTitle(),
             QStringLiteral("Сравнение периодов: %1").arg(QFileInfo(chosen).fileName()));
    // True exactly when the open document is the earlier period, the 2012 file.
    QCOMPARE(window->documentIsThen(), !openTheLater);
    QCOMPARE(window->StringGrid1->cell(3, 0), QStringLiteral("Тариф, прошлый период"));
    QCOMPARE(gridRows(window->StringGrid1), HandWorked);
    const QString label = window->Label1->text();
    QVERIFY2(label.contains(QStringLiteral("Прошлый период: 01.06.2012 - 31.05.2013")) &&
                 label.contains(QStringLiteral("новый период: 01.06.2013 - 31.05.2014")),
             qPrintable(label));
    QVERIFY(label.contains(QFileInfo(chosen).fileName()));
    QCOMPARE(digest(chosen), chosenBefore); // read, never written
}

// One window exports twice. The queue is refilled before each click because chooseFile consumed
// the earlier answer, and output picks the workbook (0) or the PDF (1) at the format question.
void TestPeriodComparison::workbookAndPdf() {
    TMainForm form;
    QVERIFY(form.session()->openFile(nowFile_));
    desktop_.files = {thenFile_};
    TfrmComparison* window = compare(form);
    QVERIFY(window);

    const QString xls = dir_.filePath(QStringLiteral("comparison.xls"));
    desktop_.files = {xls};
    desktop_.output = 0;
    window->BitBtn1->click();
    // The path answered in the save dialog is both where the report goes and what gets opened.
    QCOMPARE(desktop_.opened, QStringList{xls});
    // Each table row read back by xlrd: its texts, its numbers to the cent.
    const QString rows = badfiles::python(
        QStringLiteral("import sys, xlrd\n"
                       "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                       "for r in range(s.nrows):\n"
                       "    v = s.row_values(r)\n"
                       "    if not str(v[0]).startswith('1.'): continue\n"
                       "    print('|'.join('%.2f' % x if isinstance(x, float) else x for x in "
                       "v))\n"),
        {xls});
    // The script keeps only rows whose first cell starts with "1.", prints floats to two decimals
    // and joins the cells with "|", so the sheet is compared as text with the window's rows. Empty
    // cells come back as empty strings, just as in the grid.
    QCOMPARE(rows.split(QLatin1Char('\n')), HandWorked);
    // The title block sits in column A of the first six rows, above the table.
    const QString title = badfiles::python(
        QStringLiteral("import sys, xlrd\n"
                       "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                       "print('\\n'.join(str(s.cell_value(r, 0)) for r in range(6)))\n"),
        {xls});
    QVERIFY2(title.contains(QStringLiteral("СРАВНЕНИЕ ТАРИФОВ ДВУХ ПЕРИОДОВ")) &&
                 title.contains(QStringLiteral("ООО \"RU Didavoveravu\"")) &&
                 title.contains(QStringLiteral(
                     "Прошлый период: 01.06.2012 - 31.05.2013; новый период: 01.06.2013 - "
                     "31.05.2014")),
             qPrintable(title));

    const QString pdf = dir_.filePath(QStringLiteral("comparison.pdf"));
    desktop_.files = {pdf};
    desktop_.output = 1;
    window->BitBtn1->click();
    // last(), because opened already holds the workbook from the first click.
    QCOMPARE(desktop_.opened.last(), pdf);
    QProcess text;
    // -layout keeps each table row on one text line, and "-" sends the text to standard output.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(60000));
    const QString read = QString::fromUtf8(text.readAllStandardOutput());
    // pdftotext ends each page with a form feed, so a single one means the report fits on one
    // page.
    QCOMPARE(read.count(QChar('\f')), 1); // one page
    const QStringList lines = read.split(QLatin1Char('\n'));
    // Returns the first line containing the part, with its whitespace collapsed, so the columns
    // read as single-space-separated values. Returns an empty string if no line matches.
    auto lineWith = [&lines](const QString& part) {
        for (const QString& line : lines)
            if (line.contains(part))
                return line.simplified();
        return QString();
    };
    QVERIFY(!lineWith(QStringLiteral("СРАВНЕНИЕ ТАРИФОВ ДВУХ ПЕРИОДОВ")).isEmpty());
    // The paper shows decimals with a comma, as the spreadsheet does here.
    QVERIFY2(lineWith(QStringLiteral("Тюмень, Ленина, 100"))
                 .contains(QStringLiteral("7,44 8,20 0,76 10,20")),
             qPrintable(read));
    QVERIFY2(
        lineWith(QStringLiteral("Вывоз мусора")).contains(QStringLiteral("0,12 0,12 0,00 0,00")),
        qPrintable(read));
    // Pest control has no new tariff, so the old 0,02 is followed directly by the change -0,02 and
    // a dash for the percentage.
    QVERIFY(lineWith(QStringLiteral("Дератизация")).contains(QStringLiteral("0,02 -0,02 —")));
    QVERIFY(read.contains(QStringLiteral("только в прошлом")));
    QVERIFY(desktop_.messages.isEmpty());
}

void TestPeriodComparison::doubtfulAndBadFiles_data() {
    QTest::addColumn<QString>("chosen");   // "other INN", "same period", "not a database",
                                           // "the open file", "cancelled"
    QTest::addColumn<bool>("agree");       // the answer to the question, if asked
    QTest::addColumn<QString>("question"); // a part of the question; empty: none asked
    QTest::addColumn<QString>("message");  // a part of the message; empty: none
    QTest::addColumn<bool>("opened");      // a comparison window opened

    // The question names both INNs, the chosen file's first, since that file is the earlier
    // period. Declining opens no window.
    QTest::newRow("another organisation, declined")
        << "other INN" << false
        << "разным организациям: ИНН 7202000000 в прошлом периоде и 11111111111 в новом"
        << "" << false;
    QTest::newRow("another organisation, agreed") << "other INN" << true << "разным организациям"
                                                  << "" << true;
    QTest::newRow("the same period")
        << "same period" << false
        << "Периоды расчета пересекаются: 01.06.2013 - 31.05.2014 и 01.06.2013 - 31.05.2014"
        << "" << false;
    QTest::newRow("not a database") << "not a database" << true << ""
                                    << "не удалось прочитать для сравнения: это не файл базы "
                                       "данных SQLite"
                                    << false;
    QTest::newRow("the open file itself")
        << "the open file" << true << ""
        << "открыт сейчас: сравнивать его с самим собой нечего" << false;
    QTest::newRow("cancelled") << "cancelled" << true << ""
                               << "" << false;
}

// Builds the file each row names, opens 2013.db and feeds that file to the command. It then checks
// the window against the row, that at most one question and one message were raised, each
// containing its fragment, and that the chosen file's bytes are unchanged.
void TestPeriodComparison::doubtfulAndBadFiles() {
    QFETCH(QString, chosen);
    QFETCH(bool, agree);
    QFETCH(QString, question);
    QFETCH(QString, message);
    QFETCH(bool, opened);

    QString file;
    if (chosen == "other INN") {
        file = dir_.filePath(QStringLiteral("other.db"));
        model::Organisation other = periods::then();
        // Differs from the earlier period only in its INN, so the organisation check is the only
        // one that can object.
        other.particulars.inn = QStringLiteral("7202000000");
        // dir_ is shared by every row, so a file left by an earlier row is removed first.
        QFile::remove(file);
        writeFile(file, other);
    } else if (chosen == "same period") {
        file = dir_.filePath(QStringLiteral("copy.db"));
        // QFile::copy never overwrites an existing file, so the copy from an earlier row must go
        // first.
        QFile::remove(file);
        // A byte copy of the open file under another name: same organisation and same period,
        // which raises the overlap question.
        QVERIFY(QFile::copy(nowFile_, file));
    } else if (chosen == "not a database") {
        file = dir_.filePath(QStringLiteral("notes.db"));
        // Plain text under a .db name, which the SQLite reader rejects.
        badfiles::writeBytes(file, "just some notes\n");
    } else if (chosen == "the open file")
        file = nowFile_;
    TMainForm form;
    QVERIFY(form.session()->openFile(nowFile_));
    // For "cancelled" no file is queued, so the dialog returns empty and nothing is digested.
    const QByteArray before = file.isEmpty() ? QByteArray() : digest(file);
    if (!file.isEmpty())
        desktop_.files = {file};
    // Matters only when a question is asked; the rows with no question set it anyway.
    desktop_.answer = agree ? QMessageBox::Yes : QMessageBox::No;
    TfrmComparison* window = compare(form);
    QCOMPARE(window != nullptr, opened);
    if (question.isEmpty())
        QVERIFY2(desktop_.questions.isEmpty(), qPrintable(desktop_.questions.join('\n')));
    else {
        QCOMPARE(desktop_.questions.size(), 1);
        QVERIFY2(desktop_.questions.first().contains(question),
                 qPrintable(desktop_.questions.first()));
    }
    if (message.isEmpty())
        QVERIFY2(desktop_.messages.isEmpty(), qPrintable(desktop_.messages.join('\n')));
    else {
        QCOMPARE(desktop_.messages.size(), 1);
        QVERIFY2(desktop_.messages.first().contains(message),
                 qPrintable(desktop_.messages.first()));
    }
    if (!file.isEmpty())
        QCOMPARE(digest(file), before);
}

// The window follows the open database: an edit of the period now moves its
// figures. Doubling the building's non-residential area to 468 m² makes the
// area 10 968 m²; the building's tariff now is 1 055 977.42 / 10 968 / 12 =
// 8.0232 (8.02), its change 8.0232 − 7.4395 = 0.5836 (0.58) and 7.8449 % (7.84).
void TestPeriodComparison::followsTheOpenDatabase() {
    // The edit is committed to a copy, so 2013.db keeps its figures for the other tests.
    const QString edited = dir_.filePath(QStringLiteral("2013 edited.db"));
    QVERIFY(QFile::copy(nowFile_, edited));
    TMainForm form;
    QVERIFY(form.session()->openFile(edited));
    desktop_.files = {thenFile_};
    TfrmComparison* window = compare(form);
    QVERIFY(window);
    model::Organisation org = form.document().organisation();
    org.buildings.front().characteristics.nonResidentialArea = 468;
    // An empty string means the commit succeeded. The window is never touched again, so any change
    // in its grid comes from the document alone.
    QCOMPARE(form.document().commit(org, {model::Change::Building, org.buildings.front().id}),
             QString());
    // The first row is the building's total. Cells 3 to 6 are the old tariff, the new tariff, the
    // change and the percentage.
    const QStringList total = gridRows(window->StringGrid1).first().split(QLatin1Char('|'));
    QCOMPARE(total.mid(3, 4), (QStringList{"7.44", "8.02", "0.58", "7.84"}));
}

// With no database open the sample is the period then: its building's tariff
// 7.2999 (7.30) against 8.1981 (8.20) of the file, a change of 0.8982 (0.90),
// 12.3037 % (12.30); both works of "other" lines are new. The report says it
// was made from the sample.
void TestPeriodComparison::theSampleBesideAFile() {
    // No file is opened, so the session holds the sample, and the chosen file becomes the later
    // period.
    TMainForm form;
    desktop_.files = {nowFile_};
    TfrmComparison* window = compare(form);
    QVERIFY(window);
    QVERIFY(window->documentIsThen());
    QVERIFY2(window->Label1->text().contains(QStringLiteral("(встроенный пример)")),
             qPrintable(window->Label1->text()));
    const QStringList rows = gridRows(window->StringGrid1);
    // One building row and three work rows. The last two, present only in the file, are marked
    // new.
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[0].split(QLatin1Char('|')).mid(3, 4),
             (QStringList{"7.30", "8.20", "0.90", "12.30"}));
    QVERIFY(rows[2].endsWith(QStringLiteral("|только в новом периоде")));
    QVERIFY(rows[3].endsWith(QStringLiteral("|только в новом периоде")));

    const QString xls = dir_.filePath(QStringLiteral("sample.xls"));
    desktop_.files = {xls};
    // output is still 0 from init, so the report is written as a workbook.
    window->BitBtn1->click();
    QCOMPARE(
        badfiles::python(QStringLiteral("import sys, xlrd\n"
                                        "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                        "print(s.cell_value(0, 0))\n"),
                         {xls}),
        QStringLiteral("Пример: база данных не открыта, отчет составлен по данным примера"));
}

// Builds the application and runs the private slots in declaration order, with init and cleanup
// around each one.
QTEST_MAIN(TestPeriodComparison)
#include "test_period_comparison.moc"
