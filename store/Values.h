#pragma once

#include <QDate>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The values of the model on their way into a database and back: every
// value is checked and converted before anything is written, and a value
// that cannot be stored throws a StoreError naming its field by `label`.

namespace store {

class Row;

// A value checked and converted, ready to be bound.
struct Value {
    enum Kind { Null, Integer, Real, Text } kind = Null;
    std::int64_t integer = 0;
    double real = 0;
    std::string text; // UTF-8
    // The field a text is entered in, named when a database file's code page
    // lacks one of its characters; none for the program's own texts.
    const char* label = nullptr;
};

using Values = std::vector<Value>;

Value nullValue();
Value integerValue(std::int64_t v);
// A finite number; anything else is refused.
Value numberValue(double v, const char* label);
// A calculated figure: one that cannot be computed (an overflow) is stored as
// no value rather than as a number it is not.
Value figureValue(double v);
// A text; a database file refuses it when code page 1251 lacks one of its
// characters (cp1251Text), a server takes every character.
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

// A text value in code page 1251, as a database file keeps it; throws
// StoreError (NotInCodePage) naming the field and the character it lacks.
std::string cp1251Text(const Value& value);

QDate readDate(const Row& row, int column);
// The text a number read from a numeric column is entered as.
QString readEnteredNumber(const Row& row, int column);

// A text of a database file, in code page 1251, as the program reads it:
// converted once for each distinct byte string while a TextCache lives.
QString readCp1251(std::string_view bytes);
// The same for a text of a server, in UTF-8.
QString readUtf8(std::string_view bytes);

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
