/*
 * Turns a file into lines a window can show. readFileText gives only a note for a file that is not
 * regular or cannot be opened or read, reads at most maxBytes, decodes them and lets splitLines
 * cut the text by the line limits. A read shorter than the file wins over a cut by lines or length
 * in the note.
 */
#include "app/FileText.h"

#include "store/Cp1251.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

// UTF-8 when the bytes are valid UTF-8; a sequence cut off by the end of
// what was read does not count against them.
QString decode(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // A single invalid sequence sends the whole byte array through the code page 1251 conversion,
    // and the UTF-8 result is dropped.
    return QString::fromStdString(
        fromCp1251(std::string_view(bytes.constData(), std::size_t(bytes.size()))));
}

QString megabytes(qint64 bytes) {
    // One decimal: 1572864 bytes gives 1.5.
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
        // Checked before each character, so text left after the last kept line marks the result as
        // cut, while text ending exactly with that line does not.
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
    // Text ending in a line break adds no empty last line, and empty text gives no lines at all.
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
    // With the default 2 MB limit, a 5 MB file reads 2097152 bytes and its note names 2.0 of 5.0.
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
