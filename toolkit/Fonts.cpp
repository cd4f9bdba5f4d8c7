/*
 * Registers the Wine font files once, in a function-local static, and builds 11-pixel Tahoma or MS
 * Sans Serif fonts with DejaVu Sans as the fallback family. Registration runs before each font is
 * made so the family can resolve, and reports whether both families are known.
 */
#include "toolkit/Fonts.h"

#include <QFontDatabase>

namespace {

const char* const kFontFolder = "/usr/share/wine/fonts/";
const char* const kFontFiles[] = {"tahoma.ttf", "tahomabd.ttf", "ms_sans_serif.ttf"};

QFont elevenPixels(const QString& family) {
    registerWindowFonts();
    QFont font(family);
    font.setFamilies(QStringList{family, QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    return font;
}

} // namespace

bool registerWindowFonts() {
    static const bool available = [] {
        for (const char* file : kFontFiles)
            QFontDatabase::addApplicationFont(QLatin1String(kFontFolder) + QLatin1String(file));
        const QStringList families = QFontDatabase::families();
        return families.contains(QStringLiteral("Tahoma")) &&
               families.contains(QStringLiteral("MS Sans Serif"));
    }();
    return available;
}

QFont tahoma8() {
    return elevenPixels(QStringLiteral("Tahoma"));
}

QFont msSansSerif8() {
    return elevenPixels(QStringLiteral("MS Sans Serif"));
}
