#pragma once

// What the fillers of the report families share.

#include "reports/Reports.h"

#include <QDate>

#include <string>

namespace reports::detail {

std::string cell(int column, int row); // 0-based column, row from 1
std::string utf8(const QString& text);

void text(xls::Sheet& s, int column, int row, const QString& value);
void number(xls::Sheet& s, int column, int row, double value);
void formula(xls::Sheet& s, int column, int row, const std::string& f);

// Makes row `first` and the count - 1 rows inserted after it look as it does;
// the rows below move down. Returns the row after the last of them.
int spread(xls::Sheet& s, int first, int count);

// The building named by the target, or throws std::invalid_argument.
const model::Building& building(const Input& in);
const model::Work& work(const Input& in);

// The items of a set of works summed, the tariff on `area`.
engine::Items tariffOn(engine::Items items, double area);

// One row per tax of each work (or of the management line): the rows start
// at `first` in the look of `formatRow` with the table's lines. Returns the
// row after the last.
int taxRows(const Input& in, xls::Sheet& s, int first, int formatRow, bool nonOperating,
            bool deducted);

// The organisation's name (with its INN and address where the line has
// room) above the form's title lines, and its head's name on the "Утверждаю"
// signature line. A form that names the organisation among its own fields
// (T1, T2, T5, T6) is left as it is.
void nameOrganisation(xls::Sheet& s, const model::Particulars& p);

// Texts of table rows that do not fit their cells wrap, and their rows grow
// to show them whole; rows never shrink.
void fitRows(xls::Sheet& s);

// The smallest print scale that keeps the type legible, in percent.
inline constexpr int MinimumScale = 60;
// Printed one page wide when that takes no less than MinimumScale; otherwise
// at MinimumScale over further pages, the table's heading rows and name
// columns repeated on each.
void fitPrintScale(xls::Sheet& s);

// The fillers by family; each returns false when it has no such report.
bool fillForm(const Report& r, const Input& in, xls::Workbook& book);
bool fillCost(const Report& r, const Input& in, xls::Workbook& book);
bool fillBreakdown(const Report& r, const Input& in, xls::Workbook& book);

} // namespace reports::detail
