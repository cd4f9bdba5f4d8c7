#include "import/Numbers.h"

#include <QLocale>

#include <cmath>

namespace importing {

std::optional<double> numberOf(const Cell& cell) {
    if (cell.number)
        return cell.number;
    // Spaces between thousands (plain, no-break, narrow, thin) go, a comma
    // before the fraction becomes a point.
    QString text;
    text.reserve(cell.text.size());
    for (QChar c : cell.text)
        if (c == QLatin1Char(','))
            text += QLatin1Char('.');
        else if (!c.isSpace())
            text += c;
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace importing
