/*
 * Reads .xlsx workbooks from their zip parts. The shared strings are loaded once; the
 * relationships part maps ids to part paths; the workbook part lists the sheets in order with
 * their relationship ids. Each sheet's XML is then streamed into cells placed by their references,
 * and a row or cell with no usable reference takes the position after the previous one. An XML
 * error in any part throws damagedPart for that part, and a shared-string index outside the table
 * throws too.
 */
#include "import/Readers.h"
#include "import/Zip.h"

#include <QXmlStreamReader>

// Office Open XML workbooks: the workbook part lists the sheets, its
// relationships name each sheet's part, texts are mostly kept once in the
// shared strings and named by index. A formula cell keeps its last value in
// <v> beside the formula.

namespace importing {

namespace {

const QString kWorkbook = QStringLiteral("xl/workbook.xml");
const QString kRelations = QStringLiteral("xl/_rels/workbook.xml.rels");
const QString kStrings = QStringLiteral("xl/sharedStrings.xml");

// An attribute by its local name, whatever namespace prefix the writer chose.
QString attribute(const QXmlStreamReader& xml, QLatin1StringView name) {
    for (const QXmlStreamAttribute& a : xml.attributes())
        if (a.name() == name)
            return a.value().toString();
    return {};
}

// Called once a part has been read to its end, turning any parse error into damagedPart for that
// part.
void finish(const QXmlStreamReader& xml, const QString& part) {
    if (xml.hasError())
        throw damagedPart(part);
}

struct SheetEntry {
    QString name;
    QString part;
};

// The sheets in workbook order, each with the part that holds it.
std::vector<SheetEntry> sheetEntries(ZipWorkbook& zip) {
    std::vector<std::pair<QString, QString>> targets; // relationship id, part
    QXmlStreamReader rels(zip.part(kRelations));
    while (!rels.atEnd())
        if (rels.readNext() == QXmlStreamReader::StartElement &&
            rels.name() == QLatin1String("Relationship")) {
            QString target = attribute(rels, QLatin1StringView("Target"));
            // A target starting with '/' is taken from the archive root, and any other relative to
            // xl/: "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
            target = target.startsWith(QLatin1Char('/')) ? target.mid(1)
                                                         : QStringLiteral("xl/") + target;
            targets.emplace_back(attribute(rels, QLatin1StringView("Id")), target);
        }
    finish(rels, kRelations);

    std::vector<SheetEntry> sheets;
    QXmlStreamReader book(zip.part(kWorkbook));
    while (!book.atEnd())
        if (book.readNext() == QXmlStreamReader::StartElement &&
            book.name() == QLatin1String("sheet")) {
            const QString id = attribute(book, QLatin1StringView("id"));
            // A sheet whose id matches no relationship is left out. Relationships of other kinds
            // share the list but are reached only through a matching id.
            for (const auto& [rel, part] : targets)
                if (rel == id)
                    sheets.push_back({attribute(book, QLatin1StringView("name")), part});
        }
    finish(book, kWorkbook);
    return sheets;
}

// The text of an <si> or <is>: its runs together, phonetic hints left out.
QString richText(QXmlStreamReader& xml) {
    QString text;
    // The element's own name marks where it ends, so the same routine serves <si> and <is>; the
    // <t> elements of its runs are joined in order.
    const QString end = xml.name().toString();
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == end)
            break;
        if (xml.isStartElement() && xml.name() == QLatin1String("rPh"))
            xml.skipCurrentElement();
        else if (xml.isStartElement() && xml.name() == QLatin1String("t"))
            text += xml.readElementText();
    }
    return text;
}

std::vector<QString> sharedStrings(ZipWorkbook& zip) {
    std::vector<QString> strings;
    if (!zip.has(kStrings))
        return strings;
    QXmlStreamReader xml(zip.part(kStrings));
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
            strings.push_back(richText(xml));
    finish(xml, kStrings);
    return strings;
}

// "BC12" gives column 54 (from 0); -1 when the reference names no column.
int columnOf(const QString& reference) {
    int column = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference[i].isLetter(); ++i)
        column = column * 26 + (reference[i].toUpper().unicode() - 'A' + 1);
    return i == 0 ? -1 : column - 1;
}

Cell readCell(QXmlStreamReader& xml, const std::vector<QString>& strings) {
    const QString type = attribute(xml, QLatin1StringView("t"));
    QString value;
    QString inlineText;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("c"))
            break;
        if (xml.isStartElement() && xml.name() == QLatin1String("v"))
            value = xml.readElementText();
        else if (xml.isStartElement() && xml.name() == QLatin1String("is"))
            inlineText = richText(xml);
    }
    if (type == QLatin1String("s")) {
        bool ok = false;
        // The value is an index into the shared strings. A value that is not a number, or is
        // negative or past the table's end, throws rather than giving a wrong text.
        const qsizetype index = value.toLongLong(&ok);
        if (!ok || index < 0 || std::size_t(index) >= strings.size())
            throw ReadError{QStringLiteral("книга повреждена: нет строки №%1").arg(value)};
        return {strings[std::size_t(index)], std::nullopt};
    }
    if (type == QLatin1String("inlineStr"))
        return {inlineText, std::nullopt};
    // With no type, or "n", the value is a number. Text that does not parse is kept as text, and
    // an empty <v> yields an empty cell that place() drops.
    if (type.isEmpty() || type == QLatin1String("n")) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        return ok ? Cell{numberText(number), number} : Cell{value, std::nullopt};
    }
    return {value, std::nullopt}; // a formula's text, a logical value, an error
}

Sheet readSheet(ZipWorkbook& zip, const SheetEntry& entry, const std::vector<QString>& strings) {
    Sheet sheet{entry.name, {}};
    QXmlStreamReader xml(zip.part(entry.part));
    int row = -1, column = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("row")) {
            bool ok = false;
            const int number = attribute(xml, QLatin1StringView("r")).toInt(&ok);
            // A row's r counts from 1. Without a valid one, the row follows the previous one: a
            // row with r="3" and then a row without r give indexes 2 and 3.
            row = ok && number > 0 ? number - 1 : row + 1;
            // Reset for each row, so a row's first cell without a reference goes to column 0.
            column = -1;
        } else if (xml.name() == QLatin1String("c")) {
            const int named = columnOf(attribute(xml, QLatin1StringView("r")));
            column = named >= 0 ? named : column + 1;
            // readCell consumes the cell up to its </c>, so the loop resumes after it. A cell met
            // before any row goes to row 0.
            place(sheet, std::max(row, 0), column, readCell(xml, strings));
        }
    }
    finish(xml, entry.part);
    return sheet;
}

} // namespace

std::vector<Sheet> readXlsx(const QString& path) {
    ZipWorkbook zip(path);
    // Loaded before any sheet because every "s" cell indexes into it. A book without this part
    // gets an empty table, and any "s" cell in it then throws.
    const std::vector<QString> strings = sharedStrings(zip);
    std::vector<Sheet> sheets;
    for (const SheetEntry& entry : sheetEntries(zip))
        sheets.push_back(readSheet(zip, entry, strings));
    return sheets;
}

} // namespace importing
