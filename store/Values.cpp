/*
 * Turns model values into checked Values ready to be bound, and turns stored bytes back into
 * QStrings and dates. The builders throw StoreError, naming the field by its label, for a
 * non-finite entered number or an entered text that does not parse. A labelled text is converted
 * to code page 1251 only when cp1251Text is called for a database file, so text sent to a server
 * keeps every character. Readers decode through readCp1251 or readUtf8, which share one map per
 * thread from byte string to decoded text while a TextCache lives; with none alive, each call
 * converts afresh.
 */
#include "store/Values.h"

#include "model/number.h"
#include "store/Cp1251.h"
#include "store/Link.h"
#include "store/StoreError.h"

#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

namespace store {

namespace {

// The first character of `text` that code page 1251 lacks.
QString firstForeign(const QString& text) {
    // Steps one code point at a time, so a character outside the Basic Multilingual Plane is taken
    // as its whole surrogate pair. A high surrogate at the very end has no partner and is taken
    // alone.
    for (int i = 0; i < text.size();) {
        const int size = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString one = text.mid(i, size);
        // Each code point is tested on its own, as UTF-8 bytes, so the first one that fails is the
        // one the message names.
        if (!fitsCp1251(one.toStdString()))
            return one;
        i += size;
    }
    // Empty when every character fits.
    return {};
}

// A number entered as text, read by the program's one rule for numbers;
// nothing when it is empty.
std::optional<double> parsedNumber(const QString& entered, const char* label) {
    // A field holding only spaces counts as nothing entered, not as a bad number.
    if (entered.trimmed().isEmpty())
        return std::nullopt;
    // model::readNumber decides what counts as a number. On failure the message quotes both the
    // label and the text, for example: в поле «Планируемая рентабельность» не число: «пять».
    const std::optional<double> v = model::readNumber(entered);
    if (!v)
        throw StoreError(StoreFailure::NotNumber, std::string("в поле «") + label +
                                                      "» не число: «" + entered.toStdString() +
                                                      "»");
    return v;
}

// The transparent hash, paired with std::equal_to<>, lets find take a std::string_view without
// building a std::string for each lookup.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using Texts = std::unordered_map<std::string, QString, TextHash, std::equal_to<>>;
// Null means no TextCache is alive on this thread, and cached() then converts every time. Because
// it is thread_local, each thread's cache is separate.
thread_local Texts* texts = nullptr;

} // namespace

Value nullValue() {
    return {};
}

Value integerValue(std::int64_t v) {
    Value value;
    value.kind = Value::Integer;
    value.integer = v;
    return value;
}

// For entered numbers: NaN or infinity throws and names the field. figureValue stores the same
// values as NULL instead.
Value numberValue(double v, const char* label) {
    if (!std::isfinite(v))
        throw StoreError(StoreFailure::NotNumber, std::string("в поле «") + label + "» не число");
    Value value;
    value.kind = Value::Real;
    value.real = v;
    return value;
}

// No exception here, so a figure that overflowed is written as NULL and the rest of the results
// are still written.
Value figureValue(double v) {
    if (!std::isfinite(v))
        return nullValue();
    Value value;
    value.kind = Value::Real;
    value.real = v;
    return value;
}

// The text stays UTF-8 here. The label lets cp1251Text convert it later and name the field, once
// the target is known to be a database file.
Value textValue(const QString& v, const char* label) {
    Value value;
    value.kind = Value::Text;
    value.text = v.toStdString();
    value.label = label;
    return value;
}

// Without a label, cp1251Text passes these bytes through unconverted, which holds only for ASCII.
Value asciiValue(std::string v) {
    Value value;
    value.kind = Value::Text;
    value.text = std::move(v);
    return value;
}

// For example, a name "ООО 中" makes toCp1251 throw; the message then names the field and «中».
std::string cp1251Text(const Value& value) {
    if (!value.label)
        return value.text;
    try {
        return toCp1251(value.text);
    } catch (const std::runtime_error&) {
        throw StoreError(StoreFailure::NotInCodePage,
                         std::string("в поле «") + value.label + "» есть знак «" +
                             firstForeign(QString::fromStdString(value.text)).toStdString() +
                             "», которого нет в кодировке Windows-1251");
    }
}

// Both a null date and an invalid date become an empty text, not NULL.
Value dateValue(const QDate& d) {
    return asciiValue(d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")).toStdString() : "");
}

// QString::number always uses "." and no group separators, whatever the locale. With 15
// significant digits, 5000.5 becomes "5000.5".
std::string numberText(double v) {
    return QString::number(v, 'g', 15).toStdString();
}

// An empty entry becomes an empty text. Anything else is parsed and written back through
// numberText, so the column holds that form rather than what was typed.
Value numberTextValue(const QString& entered, const char* label) {
    const std::optional<double> v = parsedNumber(entered, label);
    return asciiValue(v ? numberText(*v) : std::string());
}

// A parsed number also passes numberValue's finiteness check.
Value numberOrNullValue(const QString& entered, const char* label) {
    const std::optional<double> v = parsedNumber(entered, label);
    return v ? numberValue(*v, label) : nullValue();
}

namespace {

// The text of `bytes`, converted by `convert` once for each distinct byte
// string while a TextCache lives. One read uses one link, so the bytes are
// always of one encoding while the cache lives.
template <class Convert> QString cached(std::string_view bytes, Convert convert) {
    // Empty byte strings return at once and never enter the map.
    if (bytes.empty())
        return {};
    if (texts) {
        const auto known = texts->find(bytes);
        if (known != texts->end())
            return known->second;
    }
    const QString text = convert(bytes);
    // emplace copies the bytes into a std::string key. Later hits return the stored QString, which
    // shares its data with the first.
    if (texts)
        texts->emplace(bytes, text);
    return text;
}

} // namespace

QString readCp1251(std::string_view bytes) {
    return cached(bytes, [](std::string_view b) { return QString::fromStdString(fromCp1251(b)); });
}

QString readUtf8(std::string_view bytes) {
    return cached(
        bytes, [](std::string_view b) { return QString::fromUtf8(b.data(), qsizetype(b.size())); });
}

// A text not in dd.MM.yyyy, the empty text included, gives an invalid QDate, matching what
// dateValue writes for no date.
QDate readDate(const Row& row, int column) {
    return QDate::fromString(row.text(column), QStringLiteral("dd.MM.yyyy"));
}

// NULL reads back as nothing entered. Otherwise the number gets the same 15-digit form as
// numberText.
QString readEnteredNumber(const Row& row, int column) {
    return row.isNull(column) ? QString() : QString::number(row.real(column), 'g', 15);
}

// Installs a fresh map for this thread. The destructor deletes it and resets the pointer, so reads
// that follow convert uncached.
TextCache::TextCache() {
    texts = new Texts;
}

TextCache::~TextCache() {
    delete texts;
    texts = nullptr;
}

} // namespace store
