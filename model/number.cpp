/*
 * Parses user-typed numbers under a single rule, and uses that rule to list the organisation's
 * text-held numbers that do not read. readNumber strips the outer spaces and the sign, and splits
 * at the decimal separator. It checks the whole part's thousand groups through wholeDigits and
 * hands a plain ASCII string to std::from_chars, so the result does not depend on the locale.
 * unreadableNumbers walks the parameters, every building's works and the management line,
 * collecting one Russian message per bad field through checkText.
 */
#include "model/number.h"

#include "model/organisation.h"

#include <charconv>
#include <cmath>
#include <string>

namespace model {

namespace {

// Only ASCII 0 to 9, the only digits the string handed to from_chars can hold.
bool isAsciiDigit(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// A space a person or a spreadsheet puts between thousands: plain, no-break
// or narrow no-break.
bool isGroupSpace(QChar c) {
    return c == QLatin1Char(' ') || c.unicode() == 0x00A0 || c.unicode() == 0x202F;
}

// The digits of the whole part, spaces between thousands dropped; false when
// a space stands anywhere but before a full group of three digits.
bool wholeDigits(const QString& text, std::string& digits) {
    // The whole part is scanned once, counting digits since the last space.
    qsizetype group = 0; // digits since the last space
    bool spaced = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isAsciiDigit(c)) {
            digits.push_back(char(c.unicode()));
            ++group;
            continue;
        }
        // This refuses any other character, a leading space or a doubled one (group 0), a first
        // group over three, and a later group other than three. For example, "1234 567" fails here
        // with a group of 4.
        if (!isGroupSpace(c) || group == 0 || (spaced && group != 3) || group > 3)
            return false;
        spaced = true;
        group = 0;
    }
    // With no spaces, any count of digits passes, even none. With spaces, the last group must be
    // three: "1 234 567" passes, "12 34" fails here.
    return !spaced || group == 3;
}

} // namespace

std::optional<double> readNumber(const QString& text) {
    QString rest = text.trimmed();
    // QString::trimmed keeps a no-break space; a copied figure may carry one.
    while (!rest.isEmpty() && isGroupSpace(rest.back()))
        rest.chop(1);
    while (!rest.isEmpty() && isGroupSpace(rest.front()))
        rest.remove(0, 1);
    if (rest.isEmpty())
        return std::nullopt;
    std::string ascii;
    // A plus is dropped and a minus kept. A second sign then fails in wholeDigits as a non-digit,
    // so "--5" is refused.
    if (rest.front() == QLatin1Char('-') || rest.front() == QLatin1Char('+')) {
        if (rest.front() == QLatin1Char('-'))
            ascii.push_back('-');
        rest.remove(0, 1);
    }
    // This takes the later of the first point and the first comma. Any other separator lands in
    // the whole or fractional part and fails as a non-digit, so "1.234,5" and "1.2.3" are both
    // refused.
    const qsizetype point =
        std::max(rest.indexOf(QLatin1Char('.')), rest.indexOf(QLatin1Char(',')));
    const QString whole = point < 0 ? rest : rest.left(point);
    const QString fraction = point < 0 ? QString() : rest.mid(point + 1);
    std::string digits;
    if (!wholeDigits(whole, digits))
        return std::nullopt;
    if (point >= 0) {
        // A trailing separator, as in "12,", is refused.
        if (fraction.isEmpty())
            return std::nullopt;
        digits.push_back('.');
        for (QChar c : fraction) {
            if (!isAsciiDigit(c))
                return std::nullopt;
            digits.push_back(char(c.unicode()));
        }
    }
    // A lone sign leaves no digits and is refused.
    if (digits.empty() || digits == ".")
        return std::nullopt;
    // ",5" leaves ".5", which gets a leading zero and reads as 0.5; "-,5" reads as -0.5.
    ascii += digits.front() == '.' ? "0" + digits : digits;
    double value = 0;
    const char* end = ascii.data() + ascii.size();
    const auto [ptr, ec] = std::from_chars(ascii.data(), end, value);
    // ptr != end refuses anything from_chars left unread. An error code or a non-finite value also
    // yields nothing.
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString numberRefusal(const QString& field, const QString& text) {
    return QStringLiteral("Поле «%1»: «%2» не число. Дробную часть отделяйте запятой или точкой, "
                          "тысячи можно разделять пробелом, например 1 234,5.")
        .arg(field, text.trimmed());
}

namespace {

void checkText(std::vector<QString>& found, const QString& where, const QString& field,
               const QString& text) {
    // A text that QString::trimmed empties is not reported; only a non-empty text that does not
    // read adds a message.
    if (!text.trimmed().isEmpty() && !readNumber(text))
        found.push_back(QStringLiteral("%1: поле «%2» содержит «%3», а не число.")
                            .arg(where, field, text.trimmed()));
}

void checkLines(std::vector<QString>& found, const QString& where, const CostLines& costs) {
    for (const AssetLine& line : costs.assets)
        checkText(found, where, QStringLiteral("Срок эксплуатации, лет (%1)").arg(line.name),
                  line.serviceYears);
    // Tools and protective clothing share one label and check, so both lists go through the same
    // loop.
    for (const auto* lines : {&costs.tools, &costs.protection})
        for (const ProvisionLine& line : *lines)
            checkText(found, where,
                      QStringLiteral("Норма обесп., период (лет) (%1)").arg(line.name),
                      line.normYears);
}

} // namespace

std::vector<QString> unreadableNumbers(const Organisation& organisation) {
    std::vector<QString> found;
    checkText(found, QStringLiteral("Параметры расчета"),
              QStringLiteral("Планируемый уровень рентабельности, %"),
              organisation.parameters.plannedProfitability);
    for (const Building& b : organisation.buildings) {
        const QString house = QStringLiteral("Дом «%1, %2, %3»").arg(b.city, b.street, b.number);
        for (const Work& w : b.works) {
            const QString where = QStringLiteral("%1, работа «%2»").arg(house, w.name);
            // Only periodic works have their periodicity norm checked; other kinds leave that text
            // unread.
            if (w.kind == WorkKind::Periodic)
                checkText(found, where, QStringLiteral("Периодичность выполнения (норма)"),
                          w.periodNorm);
            checkLines(found, where, w.costs);
        }
    }
    checkLines(found, QStringLiteral("Управление"), organisation.management.costs);
    // Stationery lies outside the management costs, so it is checked here under the same label.
    for (const ProvisionLine& line : organisation.management.stationery)
        checkText(found, QStringLiteral("Управление"),
                  QStringLiteral("Норма обесп., период (лет) (%1)").arg(line.name), line.normYears);
    return found;
}

} // namespace model
