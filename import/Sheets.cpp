/*
 * Picks a reader by the file name's suffix, in lower case, once the file exists and is readable,
 * and holds the helpers every reader shares: putting a cell into a sheet that grows as needed,
 * telling a compound file by its first eight bytes, and writing a number as text.
 */
#include "import/Readers.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace importing {

QString spreadsheetFilter() {
    return QStringLiteral("Таблицы (*.xlsx *.xls *.ods *.csv)");
}

std::vector<Sheet> readSheets(const QString& path) {
    const QFileInfo file(path);
    if (!file.exists())
        throw ReadError{QStringLiteral("файл не найден")};
    if (!file.isReadable())
        throw ReadError{QStringLiteral("нет доступа к файлу")};
    const QString suffix = file.suffix().toLower();
    if (suffix == QLatin1String("csv") || suffix == QLatin1String("txt"))
        return readCsv(path);
    if (suffix == QLatin1String("xls"))
        return readXls(path);
    if (suffix == QLatin1String("xlsx"))
        return readXlsx(path);
    if (suffix == QLatin1String("ods"))
        return readOds(path);
    throw ReadError{QStringLiteral("читаются только таблицы .xlsx, .xls, .ods и .csv")};
}

void place(Sheet& sheet, int row, int column, Cell cell) {
    if (cell.isEmpty())
        return;
    // The limit is checked only for cells that are kept, so a long empty tail costs nothing; row
    // index 100000, the 100001st row, is the first one refused.
    if (row >= maxRows)
        throw ReadError{QStringLiteral("в листе «%1» больше %2 строк")
                            .arg(sheet.name, QLocale(QLocale::Russian).toString(maxRows))};
    // Rows and cells grow only as far as the last kept cell, so a sheet never ends in empty rows
    // or cells; any gap before a kept cell is filled with default empty cells.
    if (std::size_t(row) >= sheet.rows.size())
        sheet.rows.resize(std::size_t(row) + 1);
    Row& cells = sheet.rows[std::size_t(row)];
    if (std::size_t(column) >= cells.size())
        cells.resize(std::size_t(column) + 1);
    cells[std::size_t(column)] = std::move(cell);
}

bool isCompoundFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) &&
           file.read(8) == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
}

QString numberText(double value) {
    // Fifteen significant digits in 'g' form: 0.1 + 0.2 gives "0.3", and 1e20 gives "1e+20".
    return QString::number(value, 'g', 15);
}

} // namespace importing
