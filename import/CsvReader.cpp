#include "import/Readers.h"
#include "store/Cp1251.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

// A text table: UTF-8 when its bytes are valid UTF-8, otherwise code page
// 1251 (what spreadsheet programs on Russian Windows write); fields apart by
// ";", "," or tab, whichever the first lines hold most of; quotes as
// spreadsheet programs write them ("" inside a quoted field is one quote).

namespace importing {

namespace {

QString decoded(QByteArray bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromStdString(fromCp1251(std::string_view(bytes.constData(), bytes.size())));
}

// The separator the first lines use most, quoted fields aside (a title line
// above the headings holds none).
QChar separatorOf(const QString& text) {
    constexpr int linesTried = 20;
    int semicolons = 0, commas = 0, tabs = 0, lines = 0;
    bool quoted = false;
    for (QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == QLatin1Char('\n') && ++lines == linesTried)
            break;
        else if (c == QLatin1Char(';'))
            ++semicolons;
        else if (c == QLatin1Char(','))
            ++commas;
        else if (c == QLatin1Char('\t'))
            ++tabs;
    }
    if (tabs > semicolons && tabs > commas)
        return QLatin1Char('\t');
    return commas > semicolons ? QLatin1Char(',') : QLatin1Char(';');
}

Sheet parse(const QString& text, const QString& name) {
    Sheet sheet{name, {}};
    const QChar separator = separatorOf(text);
    int row = 0, column = 0;
    QString field;
    bool quoted = false;
    auto endField = [&] {
        place(sheet, row, column++, Cell{field, std::nullopt});
        field.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c != QLatin1Char('"'))
                field += c;
            else if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"'))
                field += text[++i];
            else
                quoted = false;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == separator) {
            endField();
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            endField();
            ++row;
            column = 0;
        } else {
            field += c;
        }
    }
    if (!field.isEmpty() || column > 0)
        endField();
    return sheet;
}

} // namespace

std::vector<Sheet> readCsv(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReadError{QStringLiteral("файл не открывается: %1").arg(file.errorString())};
    const QByteArray bytes = file.readAll();
    // A text table holds no zero bytes; a workbook or a picture named .csv does.
    if (bytes.contains('\0'))
        throw ReadError{QStringLiteral("это не текстовая таблица (.csv)")};
    std::vector<Sheet> sheets;
    sheets.push_back(parse(decoded(bytes), QFileInfo(path).completeBaseName()));
    return sheets;
}

} // namespace importing
