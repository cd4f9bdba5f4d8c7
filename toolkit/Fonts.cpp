#include "toolkit/Fonts.h"

namespace {

QFont elevenPixels(const QString& family) {
    QFont font(family);
    font.setFamilies(QStringList{family, QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    return font;
}

} // namespace

QFont tahoma8() {
    return elevenPixels(QStringLiteral("Tahoma"));
}

QFont msSansSerif8() {
    return elevenPixels(QStringLiteral("MS Sans Serif"));
}
