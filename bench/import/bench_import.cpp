// Writes a register of 10,000 buildings as a code page 1251 .csv and as an
// .xlsx, then times, for each, the whole import (the dialog reading the file,
// matching and checking every row, and writing the buildings into a copy of
// the template in one transaction) against reading the file's cells with the
// same reader and nothing else, in the same run. Prints the ratio; the goal
// is at most 2.
//
//   bench_import [FOLDER]     (the files are written there; default /tmp)

#include "app/ImportDialog.h"
#include "app/Session.h"
#include "import/Sheets.h"
#include "store/Cp1251.h"
#include "toolkit/Desktop.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <quazip.h>
#include <quazipfile.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Number of data rows written into each register.
constexpr int kBuildings = 10000;
// Each format is measured this many times and the fastest time of each kind is kept.
constexpr int kRounds = 3;

// Twelve column headings, written as the first row of both files; rowOf gives its cells in the
// same order.
const char* kHeadings[] = {"Населенный пункт",
                           "Улица",
                           "Номер дома",
                           "Количество этажей",
                           "Количество подъездов",
                           "Количество лифтов",
                           "Количество жилых помещений",
                           "Общая площадь жилых помещений",
                           "Общая площадь нежилых помещений",
                           "Количество проживающих",
                           "Год постройки",
                           "Износ, %"};

// Cells of building i; values cycle with i, so the street changes every 50 rows while the house
// number runs 1 to 50 within it. The eighth cell has a decimal comma: i = 7 gives "2007,7".
QStringList rowOf(int i) {
    return {
        QStringLiteral("Тюмень"),          QStringLiteral("Улица %1").arg(i / 50),
        QString::number(i % 50 + 1),       QString::number(5 + i % 12),
        QString::number(1 + i % 6),        QString::number(i % 3),
        QString::number(40 + i % 200),     QStringLiteral("%1,%2").arg(2000 + i % 5000).arg(i % 10),
        QStringLiteral("%1").arg(i % 300), QString::number(100 + i % 400),
        QString::number(1950 + i % 60),    QString::number(i % 70)};
}

// Semicolon-separated lines joined with CRLF and no line end after the last row; the whole text
// goes to UTF-8 and then to code page 1251 before it is written.
void writeCsv(const QString& path) {
    QStringList lines;
    QStringList headings;
    for (const char* h : kHeadings)
        headings << QString::fromUtf8(h);
    lines << headings.join(u';');
    for (int i = 0; i < kBuildings; ++i)
        lines << rowOf(i).join(u';');
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(
        QByteArray::fromStdString(toCp1251(lines.join(QStringLiteral("\r\n")).toStdString())));
}

// The reference is one column letter plus the row, so columns 0 to 11 are A to L. Number cells get
// a decimal point instead of the comma ("2007,7" becomes 2007.7) and a value element; text cells
// are inline strings.
QString xlsxCell(int column, int row, const QString& text, bool number) {
    const QString ref = QChar('A' + column) + QString::number(row);
    return number ? QStringLiteral("<c r=\"%1\"><v>%2</v></c>")
                        .arg(ref, QString(text).replace(u',', u'.'))
                  : QStringLiteral("<c r=\"%1\" t=\"inlineStr\"><is><t>%2</t></is></c>")
                        .arg(ref, text);
}

// Writes one named zip entry as UTF-8; each entry is opened, written and closed before the next.
void addPart(QuaZip& zip, const QString& name, const QString& text) {
    QuaZipFile part(&zip);
    part.open(QIODevice::WriteOnly, QuaZipNewInfo(name));
    part.write(text.toUtf8());
    part.close();
}

// The sheet is built in memory: headings in row 1, buildings in rows 2 to 10001, and from the
// fourth column on every cell is written as a number.
void writeXlsx(const QString& path) {
    QString sheet = QStringLiteral("<worksheet><sheetData><row r=\"1\">");
    for (int c = 0; c < 12; ++c)
        sheet += xlsxCell(c, 1, QString::fromUtf8(kHeadings[c]), false);
    sheet += QStringLiteral("</row>");
    for (int i = 0; i < kBuildings; ++i) {
        const QStringList cells = rowOf(i);
        sheet += QStringLiteral("<row r=\"%1\">").arg(i + 2);
        for (int c = 0; c < 12; ++c)
            sheet += xlsxCell(c, i + 2, cells[c], c >= 3);
        sheet += QStringLiteral("</row>");
    }
    sheet += QStringLiteral("</sheetData></worksheet>");
    // The old file is removed because the zip is created anew.
    QFile::remove(path);
    QuaZip zip(path);
    zip.open(QuaZip::mdCreate);
    // Three entries: a workbook naming one sheet with id rId1, its relationships pointing rId1 at
    // worksheets/sheet1.xml, and that sheet.
    addPart(zip, QStringLiteral("xl/workbook.xml"),
            QStringLiteral("<workbook xmlns:r=\"http://schemas.openxmlformats.org/"
                           "officeDocument/2006/relationships\"><sheets><sheet name=\"Реестр\" "
                           "r:id=\"rId1\"/></sheets></workbook>"));
    addPart(zip, QStringLiteral("xl/_rels/workbook.xml.rels"),
            QStringLiteral("<Relationships><Relationship Id=\"rId1\" "
                           "Target=\"worksheets/sheet1.xml\"/></Relationships>"));
    addPart(zip, QStringLiteral("xl/worksheets/sheet1.xml"), sheet);
    zip.close();
}

// Its message does nothing, so no message box appears during the import.
class SilentDesktop : public Desktop {
    void message(QWidget*, QMessageBox::Icon, const QString&, const QString&) override {}
};

// Wall-clock seconds of one call of run.
double seconds(const std::function<void()>& run) {
    QElapsedTimer timer;
    timer.start();
    run();
    return double(timer.nsecsElapsed()) / 1e9;
}

// The import alone, the file opened beforehand: the dialog reads the
// register, checks it, and writes it into a fresh copy of the template.
double importSeconds(const QString& register_, const QString& folder) {
    QWidget window;
    const QString db = QDir(folder).filePath(QStringLiteral("bench_import.db"));
    // A fresh copy of the template each call, so every round imports into the same starting file;
    // the copy is made readable and writable by its owner.
    QFile::remove(db);
    QFile::copy(QStringLiteral(ZHILMER_TEMPLATE), db);
    QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
    Session session(&window);
    if (!session.openFile(db))
        std::exit(1);
    // Only the dialog's work is timed; copying and opening the database happen before.
    return seconds([&] {
        std::unique_ptr<ImportDialog> dialog = openImport(session, register_, &window);
        // Any failure ends the process with 1: no dialog, a false import, or fewer buildings than
        // were written.
        if (!dialog || !dialog->importRows() ||
            session.organisation().buildings.size() < std::size_t(kBuildings))
            std::exit(1);
    });
}

void compare(const QString& register_, const QString& folder) {
    // Starting at 1e9 lets the first round's times replace them.
    double cells = 1e9, import = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        // The cells are read and dropped, giving the reader's time alone.
        cells = std::min(cells, seconds([&] { importing::readSheets(register_); }));
        import = std::min(import, importSeconds(register_, folder));
    }
    // The suffix (csv or xlsx) names the line; the ratio is import time over cell time.
    std::printf("%-6s cells %.3f s, import %.3f s, ratio %.2f (goal <= 2)\n",
                qPrintable(QFileInfo(register_).suffix()), cells, import, import / cells);
}

} // namespace

int main(int argc, char** argv) {
    // Set before QApplication is made, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SilentDesktop desktop;
    // Installed before any dialog opens and reset before desktop goes out of scope; an early
    // return on error leaves it installed.
    setDesktop(&desktop);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    const QString csv = QDir(folder).filePath(QStringLiteral("bench_register.csv"));
    const QString xlsx = QDir(folder).filePath(QStringLiteral("bench_register.xlsx"));
    writeCsv(csv);
    writeXlsx(xlsx);
    try {
        compare(csv, folder);
        compare(xlsx, folder);
    } catch (const importing::ReadError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.reason));
        return 1;
    }
    setDesktop(nullptr);
    return 0;
}
