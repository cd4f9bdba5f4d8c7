#pragma once

#include <QString>

#include <optional>
#include <vector>

// Spreadsheet files read as plain tables of cells, for importing registers
// kept in other programs: .csv (UTF-8 or code page 1251; ";", "," or tab
// between fields), .xls, .xlsx and .ods. A formula cell reads as the value
// its file keeps for it. No spreadsheet application is needed.

namespace importing {

struct Cell {
    QString text;                 // as the sheet shows it (a number: its digits)
    std::optional<double> number; // set when the file holds the cell as a number

    bool isEmpty() const { return !number && text.trimmed().isEmpty(); }
};

using Row = std::vector<Cell>;

struct Sheet {
    QString name;
    std::vector<Row> rows; // trailing empty rows and cells left out
};

// A file holds at most this many rows in a sheet: a larger one is refused
// before it fills the memory.
constexpr int maxRows = 100000;

// Why a file cannot be read, a phrase in Russian for the user ("файл
// повреждён").
struct ReadError {
    QString reason;
};

// Every sheet of the file at `path`, its kind told by the name's suffix.
// Throws ReadError.
std::vector<Sheet> readSheets(const QString& path);

// The file name suffixes readSheets() knows, for a file dialog's filter.
QString spreadsheetFilter();

} // namespace importing
