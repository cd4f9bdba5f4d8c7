#include "import/Readers.h"
#include "import/Zip.h"

#include <QXmlStreamReader>

// OpenDocument spreadsheets: every sheet is a <table:table> of content.xml.
// Rows and cells may stand for several alike ones (number-rows-repeated,
// number-columns-repeated): a sheet's empty tail is written that way, up to
// the last row and column of the application, so repeated empty rows and
// cells only move the position. A cell's value is in office:value (numbers,
// percentages, currency), its shown text in <text:p>; a formula cell keeps
// its last value there too.

namespace importing {

namespace {

const QString kContent = QStringLiteral("content.xml");

QString attribute(const QXmlStreamReader& xml, QLatin1StringView name) {
    for (const QXmlStreamAttribute& a : xml.attributes())
        if (a.name() == name)
            return a.value().toString();
    return {};
}

int repeats(const QXmlStreamReader& xml, QLatin1StringView name) {
    bool ok = false;
    const int count = attribute(xml, name).toInt(&ok);
    return ok && count > 1 ? count : 1;
}

// The text of an element with its spans; <text:s> stands for spaces.
QString paragraphText(QXmlStreamReader& xml) {
    QString text;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters()) {
            text += xml.text();
        } else if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("s")) {
                text += QString(repeats(xml, QLatin1StringView("c")), QLatin1Char(' '));
            } else if (xml.name() == QLatin1String("tab")) {
                text += QLatin1Char('\t');
            } else if (xml.name() == QLatin1String("annotation")) {
                xml.skipCurrentElement();
                continue;
            }
            ++depth;
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    return text;
}

bool isNumeric(const QString& type) {
    return type == QLatin1String("float") || type == QLatin1String("percentage") ||
           type == QLatin1String("currency");
}

// Reads one cell up to its end element.
Cell readCell(QXmlStreamReader& xml) {
    const QString type = attribute(xml, QLatin1StringView("value-type"));
    const QString value = attribute(xml, QLatin1StringView("value"));
    QStringList paragraphs;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement())
            break;
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("p"))
            paragraphs << paragraphText(xml);
        else
            xml.skipCurrentElement();
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (isNumeric(type) && ok)
        return {numberText(number), number};
    return {paragraphs.join(QLatin1Char('\n')), std::nullopt};
}

// Reads the cells of one row up to its end element, repeated or not.
std::vector<std::pair<int, Cell>> readRow(QXmlStreamReader& xml) {
    std::vector<std::pair<int, Cell>> cells;
    int column = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("table-row"))
            break;
        if (!xml.isStartElement())
            continue;
        if (xml.name() != QLatin1String("table-cell") &&
            xml.name() != QLatin1String("covered-table-cell")) {
            xml.skipCurrentElement();
            continue;
        }
        const int count = repeats(xml, QLatin1StringView("number-columns-repeated"));
        const Cell cell = readCell(xml);
        if (!cell.isEmpty())
            for (int i = 0; i < count; ++i)
                cells.emplace_back(column + i, cell);
        column += count;
    }
    return cells;
}

Sheet readTable(QXmlStreamReader& xml) {
    Sheet sheet{attribute(xml, QLatin1StringView("name")), {}};
    int row = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("table"))
            break;
        if (!xml.isStartElement() || xml.name() != QLatin1String("table-row"))
            continue;
        const int count = repeats(xml, QLatin1StringView("number-rows-repeated"));
        const auto cells = readRow(xml);
        for (int i = 0; !cells.empty() && i < count; ++i)
            for (const auto& [column, cell] : cells)
                place(sheet, row + i, column, cell);
        row += count;
    }
    return sheet;
}

} // namespace

std::vector<Sheet> readOds(const QString& path) {
    ZipWorkbook zip(path);
    QXmlStreamReader xml(zip.part(kContent));
    std::vector<Sheet> sheets;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QLatin1String("table") &&
            xml.namespaceUri() == QLatin1String("urn:oasis:names:tc:opendocument:xmlns:table:1.0"))
            sheets.push_back(readTable(xml));
    if (xml.hasError())
        throw damagedPart(kContent);
    return sheets;
}

} // namespace importing
