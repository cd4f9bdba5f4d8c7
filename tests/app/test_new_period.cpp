// "Файл" › "Новый период...": the dialog driven as the user would, the next
// period's file read back with Python's sqlite3 module and its figures
// compared with the sample's worked by hand, the current file compared byte
// for byte, and the failures that must leave nothing behind.

#include "BadFiles.h"

#include "app/MAIN.h"
#include "app/NewPeriod.h"
#include "app/Session.h"
#include "toolkit/Desktop.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <unistd.h>

namespace {

class AnsweringDesktop : public Desktop {
public:
    QStringList answers;  // the files chosen, one per dialog
    QStringList proposed; // the name each save dialog proposed
    QStringList folders;  // the folder each dialog started in
    QStringList warnings;
    QStringList notes;

    QString chooseFile(QFileDialog& dialog) override {
        proposed << QFileInfo(dialog.selectedFiles().value(0)).fileName();
        folders << dialog.directory().absolutePath();
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QMessageBox::StandardButton question(QWidget*, const QString&, const QString&) override {
        return QMessageBox::No;
    }
    void message(QWidget*, QMessageBox::Icon icon, const QString&, const QString& text) override {
        (icon == QMessageBox::Information ? notes : warnings) << text;
    }
};

QByteArray fingerprint(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly)
               ? QCryptographicHash::hash(in.readAll(), QCryptographicHash::Sha1)
               : QByteArray("missing");
}

QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot,
                               QDir::Name);
}

// A number the file holds, as Python reads it.
double stored(const QString& file, const QString& select) {
    bool ok = false;
    const double value = badfiles::query(file, select).toDouble(&ok);
    if (!ok)
        qWarning() << "not a number:" << select;
    return value;
}

// Money to the cent, as every figure is shown.
QString cents(double value) {
    return QString::number(value, 'f', 2);
}

} // namespace

class TestNewPeriod : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fileNames_data();
    void fileNames();
    void dialogShowsThePeriods();
    void refusedFields_data();
    void refusedFields();
    void sampleMovedOn();
    void everyLineMoved();
    void cancelled();
    void failures_data();
    void failures();
    void unwritableFolder();
    void ontoTheOpenFile();
    void refusedFiles_data();
    void refusedFiles();

private:
    // The sample written as a real file named `name` and opened.
    QString openSample(const QString& name);
    // Runs "Новый период..." and, once its dialog shows, lets `fill` act on it.
    void runCommand(const std::function<void(NewPeriodDialog&)>& fill);

    QTemporaryDir* dir_ = nullptr;
    AnsweringDesktop* desktop_ = nullptr;
    TMainForm* form_ = nullptr;
};

void TestNewPeriod::init() {
    dir_ = new QTemporaryDir;
    desktop_ = new AnsweringDesktop;
    setDesktop(desktop_);
    form_ = new TMainForm;
}

void TestNewPeriod::cleanup() {
    delete form_;
    setDesktop(nullptr);
    delete desktop_;
    badfiles::restoreFolder(dir_->path());
    delete dir_;
}

QString TestNewPeriod::openSample(const QString& name) {
    const QString file = dir_->filePath(name);
    desktop_->answers << file;
    form_->findChild<QAction*>(QStringLiteral("N19"))->trigger();
    if (form_->session()->fileName() != file)
        qWarning() << "the sample was not written:" << desktop_->warnings;
    desktop_->proposed.clear();
    desktop_->folders.clear();
    return file;
}

void TestNewPeriod::runCommand(const std::function<void(NewPeriodDialog&)>& fill) {
    bool shown = false;
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<NewPeriodDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = true;
        fill(*dialog);
        // A dialog the filling left open (a refused field) is closed here.
        if (dialog->isVisible())
            dialog->reject();
    });
    QAction* command = form_->findChild<QAction*>(QStringLiteral("NewPeriod1"));
    QVERIFY(command->isEnabled());
    command->trigger();
    QVERIFY(shown);
}

void TestNewPeriod::fileNames_data() {
    QTest::addColumn<QString>("current");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QString>("proposed");
    const QDate june(2012, 6, 1), may(2013, 5, 31);
    QTest::newRow("no years") << "/x/org.db" << june << may << "org 2013-2014.db";
    QTest::newRow("the period's years")
        << "/x/org 2012-2013.db" << june << may << "org 2013-2014.db";
    QTest::newRow("the last of them")
        << "/x/2012-2013 и 2012-2013.db" << june << may << "2012-2013 и 2013-2014.db";
    QTest::newRow("a calendar year")
        << "/x/дом_2013.db" << QDate(2013, 1, 1) << QDate(2013, 12, 31) << "дом_2014.db";
}

// The name proposed for the next period's file.
void TestNewPeriod::fileNames() {
    QFETCH(QString, current);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QString, proposed);
    model::Parameters parameters;
    parameters.periodStart = start;
    parameters.periodEnd = end;
    QCOMPARE(nextPeriodFileName(current, model::currentPeriod(parameters),
                                model::nextPeriod(parameters)),
             proposed);
}

// The dialog shows the period now and the next, and starts from the file's
// own deflators.
void TestNewPeriod::dialogShowsThePeriods() {
    const QString file = dir_->filePath(QStringLiteral("org.db"));
    QVERIFY(QFile::copy(badfiles::templatePath(), file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    badfiles::sql(
        file, QStringLiteral("UPDATE tabl_parametr SET period_rachet_nachalo = '01.01.2013', "
                             "period_rachet_konec = '31.12.2013';"
                             "DELETE FROM const WHERE name IN ('defl_mat', 'defl_gsm', 'defl_inv', "
                             "'defl_trud');"
                             "INSERT INTO const (name, val) VALUES ('defl_mat', '1.055'), "
                             "('defl_gsm', '1.2'), ('defl_inv', '');"));
    desktop_->answers << file;
    form_->findChild<QAction*>(QStringLiteral("N10"))->trigger();
    QCOMPARE(form_->session()->fileName(), file);

    runCommand([](NewPeriodDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Новый период"));
        QCOMPARE(dialog.currentPeriod->text(), QStringLiteral("с 01.01.2013 по 31.12.2013"));
        QCOMPARE(dialog.nextPeriod->text(), QStringLiteral("с 01.01.2014 по 31.12.2014"));
        // A blank or missing deflator is 1.
        const QStringList shown{dialog.materials->text(), dialog.fuel->text(), dialog.tools->text(),
                                dialog.protection->text(), dialog.wageIndexation->text()};
        QCOMPARE(shown, (QStringList{"1.055", "1.2", "1", "1", "0"}));
        // A comma typed in a number field is the decimal point.
        dialog.wageIndexation->clear();
        QTest::keyClicks(dialog.wageIndexation, QStringLiteral("7,5"));
        QCOMPARE(dialog.wageIndexation->text(), QStringLiteral("7.5"));
    });
    QVERIFY(desktop_->warnings.isEmpty());
}

void TestNewPeriod::refusedFields_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("named");
    QTest::newRow("letters") << "Materials"
                             << "1.0x"
                             << "Материалы";
    QTest::newRow("zero") << "Fuel"
                          << "0"
                          << "Топливо и ГСМ";
    QTest::newRow("negative") << "Tools"
                              << "-1.05"
                              << "Инструменты и оборудование";
    QTest::newRow("two points") << "Protection"
                                << "1.0.5"
                                << "Средства индивидуальной защиты";
    QTest::newRow("wages to nothing") << "WageIndexation"
                                      << "-100"
                                      << "Индексация заработной платы, %";
}

// A field that does not read is named, keeps the focus and the dialog open;
// nothing is asked or written.
void TestNewPeriod::refusedFields() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, named);
    const QString file = openSample(QStringLiteral("org.db"));
    const QStringList before = filesIn(dir_->path());
    runCommand([&](NewPeriodDialog& dialog) {
        auto* edit = dialog.findChild<QLineEdit*>(field);
        QVERIFY(edit);
        edit->setText(typed);
        dialog.create->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.focusWidget(), edit);
    });
    QCOMPARE(desktop_->warnings.size(), 1);
    QVERIFY2(desktop_->warnings.first().contains(named), qPrintable(desktop_->warnings.first()));
    QVERIFY2(desktop_->warnings.first().contains(typed), qPrintable(desktop_->warnings.first()));
    QVERIFY(desktop_->proposed.isEmpty());
    QCOMPARE(filesIn(dir_->path()), before);
    QCOMPARE(form_->session()->fileName(), file);
}

// The sample moved on with every price index 1.05 and wages 10 % up. Worked
// by hand from the sample's inputs (one work: 500 m², twice a day for 365
// days, 0.02 h per m²; a cleaner on 10 000 a month with a 15 % bonus,
// absence 1.12, 1 986 hours a year):
//   headcount H = 500 × 730 × 0.02 × 1.12 / 1986 = 8176 / 1986 = 4.1168177…
//   wage = 10 000 × 1.10 × 1.15 = 12 650.00 a month
//   wages a month = 12 650 × H = 52 077.74, a year 12 × that = 624 932.93
//   social 30.2 % of the year's wages = 188 729.75
//   materials: water 2 l × 500 × 0.03 × 1.05 = 31.50, detergent
//     0.002 kg × 500 × 200 × 1.05 = 210.00; together 241.50
//   tools: (800 + 600) × 1.05 × H = 1 470 × H = 6 051.72
//   protection: (850 + 12 × 14 + 6 × 110 + 4.8 × 12) × 1.05 × H
//     = 1 822.38 × H = 7 502.41
//   direct costs DC = the sum of the unrounded parts = 827 458.30
//   total = DC × (1 + 18 % VAT + 5 % profit × (1 + 18 % + 20 %))
//         = DC × 1.249 = 1 033 495.42
//   tariff = 1 033 495.42 / (10 500 + 234 m²) / 12 = 8.02 a m² a month
// (the current period's are 7.30 and 940 287.21).
void TestNewPeriod::sampleMovedOn() {
    const QString file = openSample(QStringLiteral("Пример 2012-2013.db"));
    const QByteArray before = fingerprint(file);
    const double baseRate = stored(file, QStringLiteral("SELECT val FROM const "
                                                        "WHERE name = 'koef1'"));
    const QString next = dir_->filePath(QStringLiteral("Пример 2013-2014.db"));
    desktop_->answers << next;
    runCommand([](NewPeriodDialog& dialog) {
        for (QLineEdit* index : {dialog.materials, dialog.fuel, dialog.tools, dialog.protection})
            index->setText(QStringLiteral("1.05"));
        dialog.wageIndexation->setText(QStringLiteral("10"));
        dialog.create->click();
    });
    QVERIFY2(desktop_->warnings.isEmpty(), qPrintable(desktop_->warnings.join('\n')));
    QCOMPARE(desktop_->proposed, QStringList{QStringLiteral("Пример 2013-2014.db")});
    QCOMPARE(desktop_->folders, QStringList{dir_->path()});

    // The current file is as it was, and the new one is open.
    QCOMPARE(fingerprint(file), before);
    QCOMPARE(form_->session()->fileName(), next);
    QCOMPARE(filesIn(dir_->path()), (QStringList{QStringLiteral("Пример 2012-2013.db"),
                                                 QStringLiteral("Пример 2013-2014.db")}));
    QCOMPARE(badfiles::query(next, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));

    // The period and the deflators, now inside the prices.
    QCOMPARE(badfiles::query(next, QStringLiteral("SELECT period_rachet_nachalo, "
                                                  "period_rachet_konec FROM tabl_parametr")),
             QStringLiteral("01.06.2013|31.05.2014"));
    QCOMPARE(
        badfiles::query(next, QStringLiteral("SELECT group_concat(val, ' ') FROM (SELECT val FROM "
                                             "const WHERE name IN ('defl_mat', 'defl_gsm', "
                                             "'defl_inv', 'defl_trud') ORDER BY name)")),
        QStringLiteral("1 1 1 1"));
    QCOMPARE(stored(next, QStringLiteral("SELECT SROK_EKSPL FROM TABL_HARAKTER_DOM")), 4.0);

    // Prices and wages, to the cent (the water to the hundredth of a kopeck).
    const struct {
        const char* select;
        double expected;
        int decimals;
    } figures[] = {
        {"SELECT COST FROM TABL_MATERIAL WHERE NORM = 2", 0.0315, 4},
        {"SELECT COST FROM TABL_MATERIAL WHERE NORM = 0.002", 210.00, 2},
        {"SELECT sum(cost) FROM tabl_inv", 1470.00, 2},
        {"SELECT cost FROM tabl_trud WHERE norma_ed = 1", 892.50, 2},
        {"SELECT cost FROM tabl_trud WHERE norma_ed = 12", 14.70, 2},
        {"SELECT cost FROM tabl_trud WHERE norma_ed = 6", 115.50, 2},
        {"SELECT cost FROM tabl_trud WHERE norma_ed = 4.8", 12.60, 2},
        {"SELECT oklad FROM oplata_truda", 11000.00, 2},
        {"SELECT summa FROM TABL_RABOT", 1033495.42, 2},
        {"SELECT tarif FROM TABL_RABOT", 8.02, 2},
    };
    for (const auto& figure : figures)
        QCOMPARE(
            QString::number(stored(next, QString::fromUtf8(figure.select)), 'f', figure.decimals),
            QString::number(figure.expected, 'f', figure.decimals));
    // The base rate of the pay scale, 10 % up.
    QCOMPARE(cents(stored(next, QStringLiteral("SELECT val FROM const WHERE name = 'koef1'"))),
             cents(baseRate * 1.1));

    // The journal says where the file came from and what moved.
    const QStringList journal =
        badfiles::query(next, QStringLiteral("SELECT txt FROM log ORDER BY id")).split('\n');
    const QString moved = QStringLiteral(
        "Новый период с 01.06.2013 по 31.05.2014 из базы данных «Пример 2012-2013.db»: индексы "
        "цен: материалы 1.05, топливо и ГСМ 1.05, инструменты и оборудование 1.05, средства "
        "индивидуальной защиты 1.05; индексация заработной платы 10 %");
    QVERIFY2(journal.contains(moved), qPrintable(journal.join('\n')));
    QCOMPARE(journal.last(), QStringLiteral("Открыта база данных «%1»").arg(next));
    QVERIFY(journal.contains(QStringLiteral("Пересчитаны все работы во всех объектах")));
}

// Each kind of price by its own index, in the works and the management line
// (lines of work 0), the supplements with the salaries; what no index touches
// stays.
void TestNewPeriod::everyLineMoved() {
    const QString sample = openSample(QStringLiteral("sample.db"));
    const QString file = dir_->filePath(QStringLiteral("org.db"));
    QVERIFY(QFile::copy(sample, file));
    badfiles::sql(file,
                  QStringLiteral(
                      "UPDATE oplata_truda SET dsumma1 = 1000, dsumma2 = 200;"
                      "INSERT INTO oplata_truda (id, jid, oklad, dsumma1, k_nev, god_norma, chisl) "
                      "VALUES (900, 0, 20000, 3000, 1, 1986, 1);"
                      "INSERT INTO TABL_MATERIAL (ID, JID, COST, NORM) VALUES (900, 0, 100, 1);"
                      "INSERT INTO tabl_gsm (id, jid, cost, kolvo) VALUES (900, 0, 50, 10), "
                      "(901, (SELECT id FROM TABL_RABOT), 40, 100);"
                      "INSERT INTO tabl_inv (id, jid, cost, norma_ed, norma_per, pid) "
                      "VALUES (900, 0, 1000, 1, '1', 900);"
                      "INSERT INTO tabl_trud (id, jid, cost, norma_ed, norma_per, pid) "
                      "VALUES (900, 0, 2000, 1, '1', 900);"
                      "INSERT INTO tabl_canc (id, cost, norma_ed, norma_per, pid) "
                      "VALUES (900, 70, 1, '1', 900);"
                      "INSERT INTO tabl_to (id, jid, cost) VALUES (900, 0, 5000);"));
    desktop_->answers << file;
    form_->findChild<QAction*>(QStringLiteral("N10"))->trigger();
    QCOMPARE(form_->session()->fileName(), file);
    const QString next = dir_->filePath(QStringLiteral("next.db"));
    desktop_->answers << next;
    runCommand([](NewPeriodDialog& dialog) {
        dialog.materials->setText(QStringLiteral("1.1"));
        dialog.fuel->setText(QStringLiteral("1.2"));
        dialog.tools->setText(QStringLiteral("1.3"));
        dialog.protection->setText(QStringLiteral("1.4"));
        dialog.wageIndexation->setText(QStringLiteral("5"));
        dialog.create->click();
    });
    QVERIFY2(desktop_->warnings.isEmpty(), qPrintable(desktop_->warnings.join('\n')));
    QCOMPARE(form_->session()->fileName(), next);
    const struct {
        const char* select;
        const char* expected;
    } rows[] = {
        // 10 000 × 1.05; 1 000 × 1.05 and 200 × 1.05; 20 000 × 1.05, 3 000 × 1.05
        {"SELECT oklad, dsumma1, dsumma2, dsumma3 FROM oplata_truda ORDER BY id",
         "10500.00 1050.00 210.00 -\n21000.00 3150.00 - -"},
        // 0.03 × 1.1, 200 × 1.1; the management's 100 × 1.1
        {"SELECT COST FROM TABL_MATERIAL ORDER BY ID", "0.03\n220.00\n110.00"},
        // 50 × 1.2, 40 × 1.2
        {"SELECT cost FROM tabl_gsm ORDER BY id", "60.00\n48.00"},
        // 800 × 1.3, 600 × 1.3, 1 000 × 1.3
        {"SELECT cost FROM tabl_inv ORDER BY id", "1040.00\n780.00\n1300.00"},
        // 850, 14, 110, 12 and 2 000, each × 1.4
        {"SELECT cost FROM tabl_trud ORDER BY id", "1190.00\n19.60\n154.00\n16.80\n2800.00"},
        // stationery and repair have no index
        {"SELECT cost FROM tabl_canc", "70.00"},
        {"SELECT cost FROM tabl_to", "5000.00"},
    };
    for (const auto& row : rows) {
        const QString shown = badfiles::python(
            QStringLiteral("import sys, sqlite3\n"
                           "db = sqlite3.connect('file:' + sys.argv[1] + '?mode=ro', uri=True)\n"
                           "for row in db.execute(sys.argv[2]):\n"
                           "    print(' '.join('-' if v is None else '%.2f' % v for v in row))\n"),
            {next, QString::fromUtf8(row.select)});
        QCOMPARE(shown, QString::fromUtf8(row.expected));
    }
    QCOMPARE(QString::number(stored(next, QStringLiteral("SELECT min(COST) FROM TABL_MATERIAL")),
                             'f', 4),
             QStringLiteral("0.0330"));
}

// Cancelling the dialog, or the file dialog after it, writes nothing.
void TestNewPeriod::cancelled() {
    const QString file = openSample(QStringLiteral("org.db"));
    const QByteArray before = fingerprint(file);
    runCommand([](NewPeriodDialog& dialog) { dialog.reject(); });
    QVERIFY(desktop_->proposed.isEmpty());
    runCommand([](NewPeriodDialog& dialog) { dialog.create->click(); });
    QCOMPARE(desktop_->proposed.size(), 1);
    QCOMPARE(filesIn(dir_->path()), QStringList{QStringLiteral("org.db")});
    QCOMPARE(fingerprint(file), before);
    QCOMPARE(form_->session()->fileName(), file);
    QVERIFY(desktop_->warnings.isEmpty());
}

void TestNewPeriod::failures_data() {
    QTest::addColumn<QString>("target"); // in the test's folder
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder that is not there") << "gone/next.db"
                                                << "не удалось создать временный файл";
    // Everything is written before the last step, the rename, fails.
    QTest::newRow("a folder of that name") << "next.db"
                                           << "не записан";
}

// When the next period's file cannot be put in place, the user is told why,
// nothing is left beside the target, the current file stays open and as it
// was.
void TestNewPeriod::failures() {
    QFETCH(QString, target);
    QFETCH(QString, reason);
    const QString file = openSample(QStringLiteral("org.db"));
    QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("next.db/inside")));
    const QByteArray before = fingerprint(file);
    const QStringList files = filesIn(dir_->path());
    desktop_->answers << dir_->filePath(target);
    runCommand([](NewPeriodDialog& dialog) { dialog.create->click(); });
    QCOMPARE(desktop_->warnings.size(), 1);
    QVERIFY2(desktop_->warnings.first().contains(reason), qPrintable(desktop_->warnings.first()));
    QCOMPARE(filesIn(dir_->path()), files);
    QCOMPARE(QDir(dir_->filePath(QStringLiteral("next.db")))
                 .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{QStringLiteral("inside")});
    QCOMPARE(fingerprint(file), before);
    QCOMPARE(form_->session()->fileName(), file);
}

// A folder the user may not write: refused, nothing written. The superuser
// writes any folder, so test_new_period_unprivileged runs this as another
// user.
void TestNewPeriod::unwritableFolder() {
    if (::geteuid() == 0)
        QSKIP("the superuser may write any folder: test_new_period_unprivileged runs this");
    const QString file = openSample(QStringLiteral("org.db"));
    const QString locked = dir_->filePath(QStringLiteral("locked"));
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("locked")));
    QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    const QByteArray before = fingerprint(file);
    desktop_->answers << locked + QStringLiteral("/next.db");
    runCommand([](NewPeriodDialog& dialog) { dialog.create->click(); });
    QCOMPARE(desktop_->warnings.size(), 1);
    QVERIFY2(
        desktop_->warnings.first().contains(QStringLiteral("«%1/next.db» не записан").arg(locked)),
        qPrintable(desktop_->warnings.first()));
    QVERIFY(QDir(locked).isEmpty(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden));
    QCOMPARE(fingerprint(file), before);
    QCOMPARE(form_->session()->fileName(), file);
}

// The open file cannot be its own next period.
void TestNewPeriod::ontoTheOpenFile() {
    const QString file = openSample(QStringLiteral("org.db"));
    const QByteArray before = fingerprint(file);
    desktop_->answers << file;
    runCommand([](NewPeriodDialog& dialog) { dialog.create->click(); });
    QCOMPARE(desktop_->notes.size(), 1);
    QVERIFY(desktop_->notes.first().contains(QStringLiteral("под другим именем")));
    QCOMPARE(fingerprint(file), before);
    QCOMPARE(filesIn(dir_->path()), QStringList{QStringLiteral("org.db")});
}

void TestNewPeriod::refusedFiles_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("said");
    QTest::newRow("made by a newer version")
        << "UPDATE const SET val = '2' WHERE name = 'db_format';"
        << "более новой версией программы";
    QTest::newRow("no start of the period")
        << "UPDATE tabl_parametr SET period_rachet_nachalo = '';"
        << "не указано начало периода";
}

// A file the next period cannot be made from is refused before the dialog,
// saying why; nothing is written.
void TestNewPeriod::refusedFiles() {
    QFETCH(QString, change);
    QFETCH(QString, said);
    const QString sample = openSample(QStringLiteral("sample.db"));
    const QString file = dir_->filePath(QStringLiteral("org.db"));
    QVERIFY(QFile::copy(sample, file));
    badfiles::sql(file, change);
    desktop_->answers << file;
    form_->findChild<QAction*>(QStringLiteral("N10"))->trigger();
    QCOMPARE(form_->session()->fileName(), file);
    desktop_->notes.clear();
    desktop_->proposed.clear();
    const QByteArray before = fingerprint(file);

    bool shown = false;
    QTimer::singleShot(0, this, [&] {
        if (auto* dialog = qobject_cast<NewPeriodDialog*>(QApplication::activeModalWidget())) {
            shown = true;
            dialog->reject();
        }
    });
    form_->findChild<QAction*>(QStringLiteral("NewPeriod1"))->trigger();
    QVERIFY(!shown);
    const QStringList told = desktop_->notes + desktop_->warnings;
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(said), qPrintable(told.first()));
    QVERIFY(desktop_->proposed.isEmpty());
    QCOMPARE(fingerprint(file), before);
    QCOMPARE(filesIn(dir_->path()),
             (QStringList{QStringLiteral("org.db"), QStringLiteral("sample.db")}));
}

QTEST_MAIN(TestNewPeriod)
#include "test_new_period.moc"
