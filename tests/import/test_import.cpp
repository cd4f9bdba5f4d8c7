// "Файл" › "Импорт домов...": one register written by Python as a code page
// 1251 text table and by LibreOffice as .xlsx, .ods and .xls imports to the
// same buildings, worked out by hand; bad rows are refused with their
// reasons, shown in the preview and saved as .csv (read back by Python);
// files that cannot be read say why and write nothing; the import reaches a
// database file in one change with its journal line (read back by Python).

#include "BadFiles.h"
#include "tests/support/MemoryDocument.h"

#include "app/ImportDialog.h"
#include "app/MAIN.h"
#include "app/Session.h"
#include "model/sample.h"
#include "toolkit/Desktop.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// File dialogs are answered from a queue in turn, and messages are sorted by icon: Information
// goes to notes, and any other icon to warnings.
class AnsweringDesktop : public Desktop {
public:
    QStringList files;    // answers to file dialogs, in turn
    QStringList warnings; // messages shown
    QStringList notes;
    int fileDialogs = 0;

    // Every dialog is counted; once the queue is empty, a null string is returned.
    QString chooseFile(QFileDialog&) override {
        ++fileDialogs;
        return files.isEmpty() ? QString() : files.takeFirst();
    }
    void message(QWidget*, QMessageBox::Icon icon, const QString&, const QString& text) override {
        (icon == QMessageBox::Information ? notes : warnings) << text;
    }
};

// The buildings of the register, worked out by hand: years in service from
// the year built to the start of the sample's period (2012).
struct Expected {
    const char* city;
    const char* street;
    const char* number;
    int floors, entrances, lifts, flats;
    double residentialArea, nonResidentialArea;
    int residents;
    // Each service life is counted from the year built to 2012; for example, Ленина 5 built in
    // 1985 gives 27 years.
    double serviceYears, wear;
};
// The rows in register order, which is also the order the imported buildings are expected in.
const Expected kRegister[] = {
    {"Тюмень", "Ленина", "5", 9, 4, 4, 144, 7250.5, 120.3, 310, 2012 - 1985, 35},
    {"Тюмень", "Мира", "12а", 5, 3, 0, 60, 2840, 0, 135, 2012 - 1972, 48.5},
    {"Ишим", "Карла Маркса", "1/2", 2, 1, 0, 8, 412.75, 35, 19, 2012 - 1958, 62},
};

// QCOMPARE returns from this helper only, so the calling test goes on after a mismatch, but the
// failure is still recorded.
void compare(const model::Building& b, const Expected& e) {
    QCOMPARE(b.city, QString::fromUtf8(e.city));
    QCOMPARE(b.street, QString::fromUtf8(e.street));
    QCOMPARE(b.number, QString::fromUtf8(e.number));
    const model::Characteristics& c = b.characteristics;
    QCOMPARE(c.floors, e.floors);
    QCOMPARE(c.entrances, e.entrances);
    QCOMPARE(c.lifts, e.lifts);
    QCOMPARE(c.flats, e.flats);
    QCOMPARE(c.residentialArea, e.residentialArea);
    QCOMPARE(c.nonResidentialArea, e.nonResidentialArea);
    QCOMPARE(c.residents, e.residents);
    QCOMPARE(c.serviceYears, e.serviceYears);
    QCOMPARE(c.wear, e.wear);
    // An imported building gets no category and no works.
    QCOMPARE(c.category, QString());
    QVERIFY(b.works.empty());
}

// The sample's organisation with no buildings: its period starts in 2012.
model::Organisation emptyOrganisation() {
    // A copy of the sample with its buildings removed, so every imported row counts as a new
    // building.
    model::Organisation o = model::sampleOrganisation();
    o.buildings.clear();
    return o;
}

// A missing cell reads as an empty string instead of dereferencing null.
QString cellText(QTableWidget* t, int row, int column) {
    QTableWidgetItem* item = t->item(row, column);
    return item ? item->text() : QString();
}

// The refused rows as the dialog lists them: "row: reasons".
QStringList refusedRows(const ImportDialog& dialog) {
    // Column 0 holds the sheet row and column 2 the reasons; the address column between them is
    // skipped.
    QStringList rows;
    for (int r = 0; r < dialog.refusedRows()->rowCount(); ++r)
        rows << cellText(dialog.refusedRows(), r, 0) + QStringLiteral(": ") +
                    cellText(dialog.refusedRows(), r, 2);
    return rows;
}

} // namespace

class TestImport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void everyFormatImportsTheSameBuildings_data();
    void everyFormatImportsTheSameBuildings();
    void badRowsAreRefusedWithReasons();
    void foreignTextIsRefused();
    void aChangedMatchChecksTheRowsAgain();
    void addressesAlreadyHeld_data();
    void addressesAlreadyHeld();
    void unreadableFilesWriteNothing_data();
    void unreadableFilesWriteNothing();
    void refusedCommitKeepsTheDialogOpen();
    void importReachesTheDatabaseFile();
    void menuCommandWithNoDatabase();

private:
    // Every fixture path lies in the one folder made for the whole class.
    QString fixture(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

    // Lives for the whole class, so the files made in initTestCase serve every test.
    QTemporaryDir dir_;
    AnsweringDesktop desktop_;
};

void TestImport::initTestCase() {
    QVERIFY(dir_.isValid());
    QProcess maker;
    // Runs the script named by ZHILMER_MAKE_REGISTERS with the folder as its only argument.
    maker.start(QStringLiteral(ZHILMER_PYTHON),
                {QStringLiteral(ZHILMER_MAKE_REGISTERS), dir_.path()});
    // Waits up to 1100 seconds, given in milliseconds as 1100 * 1000.
    QVERIFY(maker.waitForFinished(1100 * 1000));
    // On a non-zero exit, the script's error output becomes the failure text.
    QVERIFY2(maker.exitCode() == 0, maker.readAllStandardError().constData());
    for (const char* made : {"register.xlsx", "register.ods", "register.xls"})
        QVERIFY2(QFile::exists(fixture(made)), made);
    // Installed once; init only resets the object's contents, so this pointer stays valid.
    setDesktop(&desktop_);
}

void TestImport::init() {
    // Assigning a new object clears queued answers, messages and the dialog count, while the
    // installed desktop remains the same object.
    desktop_ = AnsweringDesktop();
}

void TestImport::cleanupTestCase() {
    setDesktop(nullptr);
}

void TestImport::everyFormatImportsTheSameBuildings_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sheet");
    // The workbooks' first sheet holds only a title: the register's is chosen.
    QTest::newRow("csv 1251 ;") << "register.csv"
                                << "register";
    QTest::newRow("csv utf-8 ,") << "register-utf8.csv"
                                 << "register-utf8";
    QTest::newRow("csv utf-8 tab") << "register-tab.csv"
                                   << "register-tab";
    QTest::newRow("xlsx") << "register.xlsx"
                          << "Реестр";
    QTest::newRow("ods") << "register.ods"
                         << "Реестр";
    QTest::newRow("xls") << "register.xls"
                         << "Реестр";
}

void TestImport::everyFormatImportsTheSameBuildings() {
    QFETCH(QString, file);
    QFETCH(QString, sheet);
    MemoryDocument doc(emptyOrganisation());
    // openImport returns null when the file cannot be read, and a warning is then recorded.
    std::unique_ptr<ImportDialog> dialog = openImport(doc, fixture(file.toUtf8()), nullptr);
    QVERIFY2(dialog, qPrintable(desktop_.warnings.join('\n')));
    QCOMPARE(dialog->sheetBox()->currentText(), sheet);

    // Column A ("№ п/п") gives nothing; the others match by their headings.
    const importing::Field order[] = {importing::Field::City,
                                      importing::Field::Street,
                                      importing::Field::Number,
                                      importing::Field::Floors,
                                      importing::Field::Entrances,
                                      importing::Field::Lifts,
                                      importing::Field::Flats,
                                      importing::Field::ResidentialArea,
                                      importing::Field::NonResidentialArea,
                                      importing::Field::Residents,
                                      importing::Field::YearBuilt,
                                      importing::Field::Wear};
    // Field i matches sheet column i + 1 counted from 0, so City is 1 and Wear is 12; column 0, "№
    // п/п", feeds no field.
    for (int i = 0; i < 12; ++i)
        QCOMPARE(dialog->columnBox(order[i])->currentData().toInt(), i + 1);
    // -1 is the "no column" entry: the sheet has no service years column, so they come from the
    // year built.
    QCOMPARE(dialog->columnBox(importing::Field::ServiceYears)->currentData().toInt(), -1);

    QCOMPARE(dialog->preview()->rowCount(), 3);
    QVERIFY2(refusedRows(*dialog).isEmpty(), qPrintable(refusedRows(*dialog).join(u'\n')));
    QCOMPARE(dialog->summary()->text(),
             QStringLiteral("Строк с данными: 3; новых домов: 3; с адресом, который уже есть в "
                            "базе: 0; отказано: 0."));
    // One click must commit once and accept the dialog.
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ImportButton")),
                      Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(doc.commits, 1);
    QCOMPARE(doc.lastChange.part, model::Change::Buildings);
    const std::vector<model::Building>& buildings = doc.organisation().buildings;
    QCOMPARE(buildings.size(), std::size(kRegister));
    for (std::size_t i = 0; i < buildings.size(); ++i)
        compare(buildings[i], kRegister[i]);
    // The Information note reports the counts of buildings added and updated.
    QVERIFY(desktop_.notes.last().contains(QStringLiteral("добавлено домов: 3, обновлено: 0")));
}

void TestImport::badRowsAreRefusedWithReasons() {
    MemoryDocument doc(emptyOrganisation());
    std::unique_ptr<ImportDialog> dialog = openImport(doc, fixture("bad-rows.csv"), nullptr);
    QVERIFY(dialog);
    // Sheet row (from 1), the column at fault (from 0: A city ... L wear), the reason.
    struct Case {
        int row;
        int column;
        const char* reason;
    };
    // Sheet row 8 has two faults in two columns, so it appears twice here.
    const Case cases[] = {
        {3, 3, "«9а» — не число"},
        {4, 1, "адрес не полон: не указано поле «Улица»"},
        {5, 2, "адрес повторяет строку 2"},
        {6, 7, "-5 — отрицательное число"},
        {7, 6, "8,5 — не целое число"},
        {8, 10, "год постройки 2020 не ранее 1012 и не позднее начала периода (2012)"},
        {8, 11, "120 — больше 100"},
    };
    QTableWidget* preview = dialog->preview();
    QCOMPARE(preview->rowCount(), 7);
    // The last preview column holds the reasons for each row.
    const int reasonColumn = preview->columnCount() - 1;
    for (const Case& c : cases) {
        // Sheet row 2 is the first data row, so sheet row 3 is preview row 1.
        const int r = c.row - 2; // the preview starts under the headings
        QCOMPARE(preview->verticalHeaderItem(r)->text(), QString::number(c.row));
        QTableWidgetItem* cell = preview->item(r, c.column);
        QVERIFY2(cell->toolTip().contains(QString::fromUtf8(c.reason)), c.reason);
        // Each faulty cell is painted RGB 255, 200, 200 and gives its reason in the tooltip.
        QCOMPARE(cell->background().color(), QColor(255, 200, 200));
        QVERIFY(cellText(preview, r, reasonColumn).contains(QString::fromUtf8(c.reason)));
    }
    // Preview row 0, sheet row 2, is the one good row: no reason and no background brush.
    QCOMPARE(cellText(preview, 0, reasonColumn), QString());
    QCOMPARE(preview->item(0, 0)->background().style(), Qt::NoBrush);

    QTableWidget* refused = dialog->refusedRows();
    // Seven faults but six refused rows, because row 8's two reasons are joined by "; " in one
    // row.
    QCOMPARE(refused->rowCount(), 6);
    QCOMPARE(cellText(refused, 0, 0), QStringLiteral("3"));
    // The address column joins city, street and number with ", ".
    QCOMPARE(cellText(refused, 0, 1), QStringLiteral("Тюмень, Мира, 7"));
    QCOMPARE(cellText(refused, 5, 2), QStringLiteral("год постройки 2020 не ранее 1012 и не "
                                                     "позднее начала периода (2012); 120 — "
                                                     "больше 100"));

    // The refused rows as .csv, read back by Python's csv module.
    const QString saved = dir_.filePath(QStringLiteral("refused.csv"));
    // The queued answer to the file dialog that saving opens.
    desktop_.files << saved;
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("SaveRefusedButton")),
                      Qt::LeftButton);
    QVERIFY(desktop_.warnings.isEmpty());
    // The script prints the row count, then the first five cells of each row joined by "|".
    const QString read = badfiles::python(
        QStringLiteral("import csv, sys\n"
                       "rows = list(csv.reader(open(sys.argv[1], encoding='utf-8-sig', "
                       "newline=''), delimiter=';'))\n"
                       "print(len(rows))\n"
                       "for r in rows: print('|'.join(r[:5]))\n"),
        {saved});
    // 7 is the heading row plus six refused rows; cells are written as the sheet had them, so
    // "тюмень" and " 5 " keep their case and spaces.
    QCOMPARE(read.split('\n'),
             QStringList({"7", "Строка|Причина|Населенный пункт|Улица|Номер дома",
                          "3|«9а» — не число|Тюмень|Мира|7",
                          "4|адрес не полон: не указано поле «Улица»|Тюмень||9",
                          "5|адрес повторяет строку 2|тюмень|ЛЕНИНА| 5 ",
                          "6|-5 — отрицательное число|Тюмень|Мира|11",
                          "7|8,5 — не целое число|Тюмень|Мира|13",
                          "8|год постройки 2020 не ранее 1012 и не позднее начала периода "
                          "(2012); 120 — больше 100|Тюмень|Мира|15"}));

    // Only the good row is written: 7 250,5 m² and 120,3 m² as the sheet wrote them.
    QVERIFY(dialog->importRows());
    // Only sheet row 2 is written; the refused rows add nothing.
    QCOMPARE(doc.organisation().buildings.size(), std::size_t(1));
    compare(doc.organisation().buildings[0], kRegister[0]);
}

// A text outside code page 1251 could not be written: its row is refused.
void TestImport::foreignTextIsRefused() {
    MemoryDocument doc(emptyOrganisation());
    std::unique_ptr<ImportDialog> dialog = openImport(doc, fixture("foreign-text.csv"), nullptr);
    QVERIFY(dialog);
    // One row, named by its sheet row 2, quotes the text that cannot be written.
    QCOMPARE(refusedRows(*dialog),
             QStringList(QStringLiteral("2: «Мира ✓»: в тексте есть знаки, которых нет в кодовой "
                                        "странице 1251")));
    // With that row refused, the Import button is disabled.
    QVERIFY(!dialog->findChild<QPushButton*>(QStringLiteral("ImportButton"))->isEnabled());
}

// Choosing another column for a field checks every row again.
void TestImport::aChangedMatchChecksTheRowsAgain() {
    MemoryDocument doc(emptyOrganisation());
    std::unique_ptr<ImportDialog> dialog = openImport(doc, fixture("register.csv"), nullptr);
    QVERIFY(dialog);
    QComboBox* street = dialog->columnBox(importing::Field::Street);
    // setCurrentIndex emits no activated signal, so it is emitted by hand just as a choice in the
    // list would emit it.
    street->setCurrentIndex(street->findData(-1));
    emit street->activated(street->currentIndex());
    // All three rows lose their street and are refused.
    QCOMPARE(dialog->refusedRows()->rowCount(), 3);
    QCOMPARE(cellText(dialog->refusedRows(), 0, 2),
             QStringLiteral("адрес не полон: не указано поле «Улица»"));
    QVERIFY(!dialog->findChild<QPushButton*>(QStringLiteral("ImportButton"))->isEnabled());

    // Wear taken from the residents' column: 310 is more than 100 %.
    QComboBox* wear = dialog->columnBox(importing::Field::Wear);
    // Street is set back without a signal; the check after the next activated signal covers both
    // changes.
    street->setCurrentIndex(street->findData(2));
    // Column 10 holds residents. Ленина's 310 and Мира's 135 exceed 100, while Ишим's 19 does not,
    // so two rows are refused and the second is Мира's.
    wear->setCurrentIndex(wear->findData(10));
    emit wear->activated(wear->currentIndex());
    QCOMPARE(dialog->refusedRows()->rowCount(), 2);
    QCOMPARE(cellText(dialog->refusedRows(), 1, 2), QStringLiteral("135 — больше 100"));
}

void TestImport::addressesAlreadyHeld_data() {
    QTest::addColumn<bool>("update");
    QTest::newRow("left as they are") << false;
    QTest::newRow("updated") << true;
}

// "Тюмень, ЛЕНИНА, 5" is already held: its fields the register fills are
// overwritten, or nothing of it changes; its works and category stay.
void TestImport::addressesAlreadyHeld() {
    QFETCH(bool, update);
    model::Organisation o = emptyOrganisation();
    // A copy of the sample's first building, so it brings works with it.
    model::Building held = model::sampleOrganisation().buildings[0];
    held.id = 7;
    // The address differs from the register's "Тюмень, Ленина, 5" only in case, yet the summary
    // counts it as already held.
    held.city = QStringLiteral("тюмень");
    held.street = QStringLiteral("ЛЕНИНА");
    held.number = QStringLiteral("5");
    held.characteristics.category = QStringLiteral("Благоустроенный");
    // One floor against the register's nine, so an update can be seen.
    held.characteristics.floors = 1;
    o.buildings.push_back(held);
    MemoryDocument doc(o);
    std::unique_ptr<ImportDialog> dialog = openImport(doc, fixture("register.xlsx"), nullptr);
    QVERIFY(dialog);
    QCOMPARE(dialog->summary()->text(),
             QStringLiteral("Строк с данными: 3; новых домов: 2; с адресом, который уже есть в "
                            "базе: 1; отказано: 0."));
    // Off leaves the held building as it is; on overwrites the fields the register fills.
    dialog->updateExisting()->setChecked(update);
    QVERIFY(dialog->importRows());
    const std::vector<model::Building>& buildings = doc.organisation().buildings;
    QCOMPARE(buildings.size(), std::size_t(3));
    // The held building stays first and keeps id 7 and its own spelling of the street.
    const model::Building& after = buildings[0];
    QCOMPARE(after.id, 7);
    QCOMPARE(after.street, QStringLiteral("ЛЕНИНА"));
    QCOMPARE(after.works, held.works);
    QCOMPARE(after.characteristics.category, QStringLiteral("Благоустроенный"));
    QCOMPARE(after.characteristics.floors, update ? 9 : 1);
    QCOMPARE(after.characteristics.residentialArea,
             update ? 7250.5 : held.characteristics.residentialArea);
    // New buildings follow the held one, in register order.
    compare(buildings[1], kRegister[1]);
    compare(buildings[2], kRegister[2]);
    QVERIFY(desktop_.notes.last().contains(
        update ? QStringLiteral("обновлено: 1, оставлено как есть: 0")
               : QStringLiteral("обновлено: 0, оставлено как есть: 1")));
}

void TestImport::unreadableFilesWriteNothing_data() {
    QTest::addColumn<QString>("file");
    // "xls" and "truncate" are handled by the test below; a null array leaves the file made by the
    // script, or no file, as it is.
    QTest::addColumn<QByteArray>("bytes"); // written first unless null
    QTest::addColumn<QString>("reason");
    // The length is given because the bytes include zeros, which would otherwise end the string
    // early.
    const QByteArray picture("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    QTest::newRow("not a spreadsheet")
        << "picture.xlsx" << picture << "файл повреждён или это не книга .xlsx или .ods";
    QTest::newRow("damaged") << "truncated.xlsx" << QByteArray("truncate")
                             << "файл повреждён или это не книга .xlsx или .ods";
    QTest::newRow("damaged part") << "damaged-part.xlsx" << QByteArray()
                                  << "книга повреждена: часть «xl/_rels/workbook.xml.rels» не "
                                     "разбирается";
    QTest::newRow("encrypted") << "protected.xlsx" << QByteArray("xls")
                               << "книга защищена паролем или сохранена в другом формате";
    QTest::newRow("text as .xls") << "text.xls" << QByteArray("Город;Улица\r\n")
                                  << "это не книга Excel 97-2003 (.xls)";
    QTest::newRow("workbook as .csv")
        << "binary.csv" << QByteArray("xls") << "это не текстовая таблица (.csv)";
    QTest::newRow("no sheet") << "no-sheets.ods" << QByteArray() << "в файле нет листов";
    QTest::newRow("no rows") << "headings-only.csv" << QByteArray()
                             << "в файле нет строк под заголовками столбцов";
    QTest::newRow("empty") << "empty.csv" << QByteArray("")
                           << "в файле нет строк под заголовками столбцов";
    QTest::newRow("1 000 000 rows") << "too-many-rows.csv" << QByteArray()
                                    << "в листе «too-many-rows» больше 100\u00a0000 строк";
    QTest::newRow("other kind") << "register.pdf" << QByteArray("%PDF-1.4")
                                << "читаются только таблицы .xlsx, .xls, .ods и .csv";
    // No file of this name is written, so it does not exist.
    QTest::newRow("missing") << "missing.xlsx" << QByteArray() << "файл не найден";
}

void TestImport::unreadableFilesWriteNothing() {
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const QString path = dir_.filePath(file);
    // The old file is removed first because QFile::copy does not overwrite.
    if (bytes == "xls") {
        QFile::remove(path);
        QVERIFY(QFile::copy(fixture("register.xls"), path));
    } else if (bytes == "truncate") {
        QFile whole(fixture("register.xlsx"));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        // The first half of the real workbook.
        badfiles::writeBytes(path, whole.read(whole.size() / 2));
    } else if (!bytes.isNull()) {
        badfiles::writeBytes(path, bytes);
    }
    MemoryDocument doc(emptyOrganisation());
    QVERIFY(!openImport(doc, path, nullptr));
    // Exactly one warning, naming the path with native separators and giving the row's reason.
    QCOMPARE(desktop_.warnings, QStringList(QStringLiteral("Файл «%1» не прочитан: %2.")
                                                .arg(QDir::toNativeSeparators(path), reason)));
    // Nothing is committed for any unreadable file.
    QCOMPARE(doc.commits, 0);
}

void TestImport::refusedCommitKeepsTheDialogOpen() {
    const QString refusal = QStringLiteral("Изменения не сохранены: диск полон.");
    MemoryDocument doc(emptyOrganisation());
    // With commitError set, the commit is expected to be refused with this text.
    doc.commitError = refusal;
    std::unique_ptr<ImportDialog> dialog = openImport(doc, fixture("register.ods"), nullptr);
    QVERIFY(dialog);
    QVERIFY(!dialog->importRows());
    // The refusal is the only warning shown.
    QCOMPARE(desktop_.warnings, QStringList(refusal));
    QVERIFY(doc.organisation().buildings.empty());
    // The result stays 0, so the dialog is not accepted and remains open.
    QCOMPARE(dialog->result(), 0);
}

// One transaction: the three buildings and the journal line, read back with
// Python's sqlite3 module.
void TestImport::importReachesTheDatabaseFile() {
    // A database file copied into the test folder, which is then opened next.
    const QString file = badfiles::copyTemplate(dir_.filePath(QStringLiteral("import.db")));
    QWidget window;
    Session session(&window);
    QVERIFY(session.openFile(file));
    // Counted before the import, so the later count shows exactly three more rows.
    const int before = int(session.organisation().buildings.size());
    // The period start is read from the file, so service years are computed from this year rather
    // than 2012.
    const int start = session.organisation().parameters.periodStart.year();
    std::unique_ptr<ImportDialog> dialog = openImport(session, fixture("register.ods"), &window);
    QVERIFY(dialog);
    QVERIFY(dialog->importRows());
    // The three newest rows by ID, newest first, so the register's last row, Ишим, comes first.
    const QString rows = badfiles::query(
        file, QStringLiteral("SELECT GOROD_NAME, ULICA_NAME, DOM_NUMER, ETAGY, PODJEZDY, LIFTY, "
                             "KVARTIRY, PLOSHAD_KV, PLOSHAD_NEG, KOL_GILC, SROK_EKSPL, IZNOS "
                             "FROM TABL_HARAKTER_DOM ORDER BY ID DESC LIMIT 3"));
    QCOMPARE(
        rows.split('\n'),
        QStringList(
            {QStringLiteral("Ишим|Карла Маркса|1/2|2|1|0|8|412.75|35|19|%1|62").arg(start - 1958),
             QStringLiteral("Тюмень|Мира|12а|5|3|0|60|2840|0|135|%1|48.5").arg(start - 1972),
             QStringLiteral("Тюмень|Ленина|5|9|4|4|144|7250.5|120.3|310|%1|35")
                 .arg(start - 1985)}));
    QCOMPARE(badfiles::query(file, QStringLiteral("SELECT count(*) FROM TABL_HARAKTER_DOM")),
             QString::number(before + 3));
    // The last journal line by rowid names the file and the counts.
    QCOMPARE(badfiles::query(file, QStringLiteral("SELECT txt FROM log ORDER BY rowid DESC "
                                                  "LIMIT 1")),
             QStringLiteral("Импортированы дома из файла «%1»: добавлено 3, изменено 0")
                 .arg(QDir::toNativeSeparators(fixture("register.ods"))));
}

// With no database open there is nothing to import into: the command says so
// and asks for no file.
void TestImport::menuCommandWithNoDatabase() {
    // A fresh form with no database open.
    TMainForm form;
    form.findChild<QAction*>(QStringLiteral("ImportBuildings1"))->trigger();
    // No file dialog is opened when there is nothing to import into.
    QCOMPARE(desktop_.fileDialogs, 0);
    // The only note is the sample document's read-only reason.
    QCOMPARE(desktop_.notes, QStringList(model::sampleDocument().readOnlyReason()));
}

QTEST_MAIN(TestImport)
#include "test_import.moc"
