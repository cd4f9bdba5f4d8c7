#include "engine/format.h"

#include <charconv>
#include <cmath>
#include <string>

namespace format {

namespace {

// Adds one unit in the last place of a string of decimal digits; returns
// true when it carried out of the first digit.
bool increment(std::string& digits) {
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
    return QString::fromLatin1(((negative && !allZeros(text)) ? "-" : "") + text);
}

struct Decimal {
    bool negative = false;
    std::string integer;  // without leading zeros ("0" for none)
    std::string fraction; // exact digits of the shortest decimal
};

Decimal shortest(double value) {
    if (!std::isfinite(value))
        value = 0;
    char buf[512];
    const auto end =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed).ptr;
    const std::string text(buf, end);
    const size_t point = text.find('.');
    Decimal d;
    d.negative = std::signbit(value);
    d.integer = text.substr(0, point);
    if (point != std::string::npos)
        d.fraction = text.substr(point + 1);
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
    const Decimal d = shortest(value);
    return withSign(d.negative, joined(rounded(d, places)));
}

QString money(double amount) {
    const Decimal d = shortest(amount);
    const auto [integer, fraction] = rounded(d, 2);
    QString grouped;
    for (size_t i = 0; i < integer.size(); ++i) {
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

QString number(double value) {
    constexpr int significant = 15;
    const Decimal d = shortest(value);
    // Decimal places that leave `significant` digits from the first nonzero one.
    int places;
    if (d.integer != "0") {
        places = significant - int(d.integer.size());
    } else {
        const size_t first = d.fraction.find_first_not_of('0');
        places = first == std::string::npos ? 0 : int(first) + significant;
    }
    auto [integer, fraction] = rounded(d, std::max(places, 0));
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    return withSign(d.negative, joined({integer, fraction}));
}

} // namespace format
