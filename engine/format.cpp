/*
 * Turns doubles into text by fixing each value as a sign and decimal digits at 15 significant
 * digits (significant), rounding that text rather than the double to the wanted places (rounded,
 * carrying through increment), and joining the parts with a point. Each public form sends a
 * non-finite value to notComputable, and none shows a minus on a figure whose shown digits are all
 * zero.
 */
#include "engine/format.h"

#include <charconv>
#include <cmath>
#include <string>

namespace format {

namespace {

// Adds one unit in the last place of a string of decimal digits; returns
// true when it carried out of the first digit.
bool increment(std::string& digits) {
    // Each 9 becomes 0 and carries left; "999" becomes "000", then "1000" with true.
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
    return true;
}

bool allZeros(const std::string& digits) {
    return digits.find_first_not_of("0.") == std::string::npos;
}

QString withSign(bool negative, const std::string& text) {
    // So -0.001 at two places shows "0.00", not "-0.00".
    return QString::fromLatin1(((negative && !allZeros(text)) ? "-" : "") + text);
}

struct Decimal {
    bool negative = false;
    std::string integer;  // without leading zeros ("0" for none)
    std::string fraction; // without trailing zeros
};

// The value to 15 significant digits, as spreadsheets read a double: the
// product 1856.5 x 35.65 is the double 66184.2249999999..., whose 15 digits
// are 66184.2250000000, a tie that then rounds up to 66184.23 as on paper.
Decimal significant(double value) {
    constexpr int digitsKept = 15;
    char buf[64];
    // Precision 14 in scientific form gives one digit before the point and 14 after, 15 in all;
    // the sign is taken apart.
    const auto end = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                   std::chars_format::scientific, digitsKept - 1)
                         .ptr;
    const std::string text(buf, end); // "6.61842250000000e+04"
    const size_t e = text.find('e');
    const std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
    const int exponent = std::stoi(text.substr(e + 1));
    Decimal d;
    d.negative = std::signbit(value);
    // Exponent 4 gives five integer digits, "66184", and fraction "225" once trimmed; 0.002
    // (exponent -3) gives "0" and "002"; 1e20 pads the 15 digits with six zeros.
    const int integerSize = exponent + 1;
    if (integerSize <= 0) {
        d.integer = "0";
        d.fraction = std::string(size_t(-integerSize), '0') + digits;
    } else if (size_t(integerSize) >= digits.size()) {
        d.integer = digits + std::string(size_t(integerSize) - digits.size(), '0');
    } else {
        d.integer = digits.substr(0, size_t(integerSize));
        d.fraction = digits.substr(size_t(integerSize));
    }
    while (!d.fraction.empty() && d.fraction.back() == '0')
        d.fraction.pop_back();
    return d;
}

// Integer and fraction digits rounded to `places` decimals.
std::pair<std::string, std::string> rounded(const Decimal& d, int places) {
    std::string digits = d.integer + d.fraction;
    const size_t keep = d.integer.size() + size_t(places);
    std::string fraction = d.fraction;
    if (fraction.size() <= size_t(places)) {
        fraction.append(size_t(places) - fraction.size(), '0');
        return {d.integer, fraction};
    }
    // Only the first dropped digit decides, which on this exact decimal is half away from zero:
    // 66184.225 keeps "6618422" and rounds to "66184" and "23"; 9.995 turns "999" into "1000", so
    // the integer part grows to "10".
    const bool up = digits[keep] >= '5';
    digits.resize(keep);
    size_t integerSize = d.integer.size();
    if (up && increment(digits))
        ++integerSize;
    return {digits.substr(0, integerSize), digits.substr(integerSize)};
}

std::string joined(const std::pair<std::string, std::string>& parts) {
    return parts.second.empty() ? parts.first : parts.first + "." + parts.second;
}

} // namespace

QString plain(double amount) {
    return fixed(amount, 2);
}

QString fixed(double value, int places) {
    if (!std::isfinite(value))
        return notComputable();
    const Decimal d = significant(value);
    return withSign(d.negative, joined(rounded(d, places)));
}

QString money(double amount) {
    if (!std::isfinite(amount))
        return notComputable();
    const Decimal d = significant(amount);
    const auto [integer, fraction] = rounded(d, 2);
    QString grouped;
    for (size_t i = 0; i < integer.size(); ++i) {
        // A space goes before each digit that leaves a multiple of three digits after it: "568120"
        // becomes "568 120".
        if (i > 0 && (integer.size() - i) % 3 == 0)
            grouped += QChar(0x00A0);
        grouped += QLatin1Char(integer[i]);
    }
    const bool zero = allZeros(integer + fraction);
    return (d.negative && !zero ? QStringLiteral("-") : QString()) + grouped + QLatin1Char('.') +
           QString::fromLatin1(fraction) + QStringLiteral("р.");
}

QString notApplicable() {
    return QStringLiteral(" - ");
}

QString notComputable() {
    return QStringLiteral("—");
}

QString number(double value) {
    if (!std::isfinite(value))
        return notComputable();
    const Decimal d = significant(value);
    // No rounding; an empty fraction drops the point, so 1000 shows "1000".
    return withSign(d.negative, joined({d.integer, d.fraction}));
}

} // namespace format
