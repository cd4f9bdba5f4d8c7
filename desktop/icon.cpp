// Writes the program's icon for the desktop's menus: the product's mark,
// centred on a transparent square of the size the icon theme expects.
// Usage: zhilmer-icon <output.png>

#include "app/startup.h"

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zhilmer-icon <output.png>\n");
        return 2;
    }
    const QImage mark = productMark();
    if (mark.isNull()) {
        std::fprintf(stderr, "zhilmer-icon: the product's picture could not be decoded\n");
        return 1;
    }
    // Pixels outside the mark come out as 0: transparent in this format.
    const int side = 32;
    const QImage icon =
        mark.convertToFormat(QImage::Format_ARGB32)
            .copy(-(side - mark.width()) / 2, -(side - mark.height()) / 2, side, side);
    if (!icon.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "zhilmer-icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
