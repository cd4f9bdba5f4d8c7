// Decodes a JPEG picture, when the program is built, into the pixels that
// the program shows, so that start-up copies them instead of decoding.
// Usage: zhilmer-pixels <picture.jpg> <output>
// The output holds the width and the height as 32-bit numbers, then the rows
// of QImage::Format_RGB32 pixels without padding, all in the byte order of
// the machine that builds the program, which is the one that runs it.

#include "app/Jpeg.h"

#include <QFile>

#include <cstdint>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zhilmer-pixels <picture.jpg> <output>\n");
        return 2;
    }
    const QImage picture = loadJpeg(QString::fromLocal8Bit(argv[1]));
    if (picture.isNull() || picture.format() != QImage::Format_RGB32) {
        std::fprintf(stderr, "zhilmer-pixels: cannot decode %s\n", argv[1]);
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    const std::uint32_t size[] = {std::uint32_t(picture.width()), std::uint32_t(picture.height())};
    bool written = out.open(QIODevice::WriteOnly) &&
                   out.write(reinterpret_cast<const char*>(size), sizeof size) == sizeof size;
    const qsizetype row = qsizetype(picture.width()) * 4;
    for (int y = 0; written && y < picture.height(); ++y)
        written = out.write(reinterpret_cast<const char*>(picture.constScanLine(y)), row) == row;
    if (!written || !out.flush()) {
        std::fprintf(stderr, "zhilmer-pixels: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
