#include "app/FileText.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <iconv.h>

namespace {

// Code page 1251 through the C library's converter. The one byte that code
// page leaves undefined (0x98) becomes U+FFFD.
QString fromCp1251(const QByteArray& bytes) {
    iconv_t converter = iconv_open("UTF-8", "CP1251");
    if (converter == iconv_t(-1))
        return QString::fromLatin1(bytes);
    QByteArray out(bytes.size() * 3 + 16, Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char* outPtr = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0) {
        if (iconv(converter, &in, &inLeft, &outPtr, &outLeft) != size_t(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            break;
        static const char replacement[] = "\xEF\xBF\xBD";
        if (outLeft < 3)
            break;
        std::copy(replacement, replacement + 3, outPtr);
        outPtr += 3;
        outLeft -= 3;
        ++in;
        --inLeft;
    }
    iconv_close(converter);
    out.truncate(outPtr - out.data());
    return QString::fromUtf8(out);
}

// UTF-8 when the bytes are valid UTF-8; a sequence cut off by the end of
// what was read does not count against them.
QString decode(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return fromCp1251(bytes);
}

QString megabytes(qint64 bytes) {
    return QString::number(double(bytes) / (1024 * 1024), 'f', 1) + QStringLiteral(" МБ");
}

// Splits at CR LF, LF or CR and makes control characters visible.
QStringList splitLines(const QString& text, const FileTextLimits& limits, bool& cut) {
    QStringList lines;
    QString line;
    auto endLine = [&] {
        if (line.size() > limits.maxLineLength) {
            line.truncate(limits.maxLineLength);
            cut = true;
        }
        lines.append(line);
        line.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (lines.size() >= limits.maxLines) {
            cut = true;
            return lines;
        }
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endLine();
        } else if (c == QLatin1Char('\n')) {
            endLine();
        } else if (line.size() <= limits.maxLineLength) {
            const bool control = c.unicode() < 0x20 && c != QLatin1Char('\t');
            line.append(control ? QChar(0x00B7) : c);
        }
    }
    if (!line.isEmpty() && lines.size() < limits.maxLines)
        endLine();
    return lines;
}

} // namespace

FileText readFileText(const QString& path, const FileTextLimits& limits) {
    FileText result;
    const QFileInfo info(path);
    if (!info.isFile()) {
        result.note = QStringLiteral("Это не обычный файл: его содержимое не показано.");
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.note =
            QStringLiteral("Файл не удалось открыть для чтения (%1).").arg(file.errorString());
        return result;
    }
    const QByteArray bytes = file.read(limits.maxBytes);
    if (file.error() != QFileDevice::NoError) {
        result.note = QStringLiteral("Файл не удалось прочитать (%1).").arg(file.errorString());
        return result;
    }
    const bool shortRead = info.size() > bytes.size() || !file.atEnd();
    bool cut = false;
    result.lines = splitLines(decode(bytes), limits, cut);
    if (shortRead)
        result.note = QStringLiteral("Показано только начало файла: %1 из %2.")
                          .arg(megabytes(bytes.size()), megabytes(info.size()));
    else if (cut)
        result.note = QStringLiteral("Файл показан не полностью: не более %1 строк, "
                                     "не более %2 знаков в строке.")
                          .arg(limits.maxLines)
                          .arg(limits.maxLineLength);
    return result;
}
