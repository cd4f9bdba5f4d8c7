#pragma once

#include <QDate>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class Statement;

// The values of the model on their way into a database file and back: every
// value is checked and converted before anything is written, and a value
// that cannot be stored throws a StoreError naming its field by `label`.

namespace store {

// A value checked and converted, ready to be bound: texts are code page 1251
// bytes already.
struct Value {
    enum Kind { Null, Integer, Real, Bytes } kind = Null;
    std::int64_t integer = 0;
    double real = 0;
    std::string bytes;
};

using Values = std::vector<Value>;

Value nullValue();
Value integerValue(std::int64_t v);
// A finite number; anything else is refused.
Value numberValue(double v, const char* label);
// A calculated figure: one that cannot be computed (an overflow) is stored as
// no value rather than as a number it is not.
Value figureValue(double v);
// A text, refused when code page 1251 lacks one of its characters.
Value textValue(const QString& v, const char* label);
// Bytes the program itself makes (keys, codes, numbers): ASCII only.
Value asciiValue(std::string v);
// "dd.MM.yyyy", empty for no date.
Value dateValue(const QDate& d);
// For a text column: the entered number as text, with "." as decimal point
// and no spaces, as every reader of the file expects; empty when nothing is
// entered.
Value numberTextValue(const QString& entered, const char* label);
// For a numeric column: the entered number, NULL when nothing is entered.
Value numberOrNullValue(const QString& entered, const char* label);
// A number kept as text the way numberTextValue keeps it.
std::string numberText(double v);

// The text in `column` of the current row.
QString readText(const Statement& row, int column);
QDate readDate(const Statement& row, int column);
// The text a number read from a numeric column is entered as.
QString readEnteredNumber(const Statement& row, int column);

// While one lives, texts read are converted once for each distinct byte
// string and shared: names, units and groups repeat from work to work.
class TextCache {
public:
    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;
};

} // namespace store
