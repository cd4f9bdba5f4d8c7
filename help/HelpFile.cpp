/*
 * Reads a compiled help file through chmlib. open checks the path, opens it and calls
 * readContents, which takes the contents file's name and language from the #SYSTEM object, decodes
 * that sitemap as CP1251 for Russian and as Latin-1 otherwise, parses it into a HelpEntry tree,
 * and fails unless the first topic page reads back non-empty. Pages and pictures are then read on
 * demand through the same chmFile, which the destructor closes. findHelpFile looks in the working
 * folder, then the installed path, then writes the embedded copy to a temporary file.
 */
#include "HelpFile.h"

#include "store/Cp1251.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <chm_lib.h>

namespace {

const int kRussian = 0x19; // primary language of LCID 1049

QString fileLabel(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

QByteArray readObject(chmFile* chm, const QString& name) {
    chmUnitInfo unit;
    // Object paths inside the file start with a slash, so one is added when the name lacks it:
    // "#SYSTEM" is resolved as "/#SYSTEM".
    const QByteArray path = name.startsWith(u'/') ? name.toUtf8() : "/" + name.toUtf8();
    if (chm_resolve_object(chm, path.constData(), &unit) != CHM_RESOLVE_SUCCESS)
        return {};
    QByteArray bytes(static_cast<qsizetype>(unit.length), Qt::Uninitialized);
    if (unit.length == 0)
        return bytes;
    const LONGINT64 got = chm_retrieve_object(
        chm, &unit, reinterpret_cast<unsigned char*>(bytes.data()), 0, unit.length);
    // A short read gives an empty result rather than partial bytes, the same as a missing object.
    if (got != static_cast<LONGINT64>(unit.length))
        return {};
    return bytes;
}

// The records of the #SYSTEM file that name the contents file and the
// language: a DWORD version, then records of WORD code, WORD length, data.
struct SystemRecords {
    QString contentsFile;
    quint32 lcid = 0;
};

SystemRecords systemRecords(const QByteArray& system) {
    SystemRecords records;
    auto word = [&](qsizetype at) {
        return static_cast<quint16>(static_cast<uchar>(system[at]) |
                                    static_cast<uchar>(system[at + 1]) << 8);
    };
    // Starts past the version DWORD and stops when fewer than four bytes remain for a record
    // header; the header words are little-endian, and a length beyond the end is clipped by mid.
    for (qsizetype at = 4; at + 4 <= system.size();) {
        const quint16 code = word(at), length = word(at + 2);
        const QByteArray data = system.mid(at + 4, length);
        if (code == 0)
            records.contentsFile = QString::fromLatin1(data.constData());
        if (code == 4 && data.size() >= 4)
            records.lcid = word(at + 4) | static_cast<quint32>(word(at + 6)) << 16;
        // A repeated code overwrites the earlier record's value.
        at += 4 + length;
    }
    return records;
}

// The value of a <param name="..." value="..."> of a sitemap object.
QString paramValue(const QString& object, const QString& name) {
    static const QRegularExpression param(
        QStringLiteral(R"re(<param\s+name\s*=\s*"([^"]*)"\s+value\s*=\s*"([^"]*)")re"),
        QRegularExpression::CaseInsensitiveOption);
    for (auto it = param.globalMatch(object); it.hasNext();) {
        const auto m = it.next();
        // The name must come before the value in the tag; the first param whose name matches in
        // any case wins, and none gives an empty string.
        if (m.captured(1).compare(name, Qt::CaseInsensitive) == 0)
            return m.captured(2);
    }
    return {};
}

// The tree of a sitemap (.hhc): each <OBJECT type="text/sitemap"> is an
// entry, each <UL> holds the children of the entry before it.
QList<HelpEntry> parseSitemap(const QString& text) {
    static const QRegularExpression token(
        QStringLiteral(R"(<(/?)ul\b[^>]*>|<object\b[^>]*>(.*?)</object>)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QList<HelpEntry> top;
    QList<QList<HelpEntry>*> open; // the list each open <UL> fills
    QList<HelpEntry>* current = &top;
    // The first <UL> is the outer list and fills `top` itself; each later one fills the children
    // of the last entry of the list being filled.
    bool firstList = true;
    for (auto it = token.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(u"<o", Qt::CaseInsensitive)) {
            const QString title = paramValue(m.captured(2), QStringLiteral("Name"));
            // An object with no Name param adds no entry, so a following <UL> nests under the
            // entry before it.
            if (!title.isEmpty())
                current->append({title, paramValue(m.captured(2), QStringLiteral("Local")), {}});
        } else if (m.captured(1).isEmpty()) { // <UL>
            // A <UL> with no entry before it in its list keeps filling that list, so its entries
            // become siblings.
            open.append(current);
            if (firstList)
                firstList = false;
            else if (!current->isEmpty())
                current = &current->last().children;
        } else if (!open.isEmpty()) { // </UL>
            // Returns to the list that was being filled when the matching <UL> opened; a stray
            // </UL> is ignored.
            current = open.takeLast();
        }
    }
    return top;
}

void collectTopics(const QList<HelpEntry>& entries, QStringList& pages) {
    for (const HelpEntry& e : entries) {
        // Depth-first, parent before children; a page listed twice keeps only its first place.
        if (!e.page.isEmpty() && !pages.contains(e.page))
            pages.append(e.page);
        collectTopics(e.children, pages);
    }
}

const HelpEntry* findEntry(const QList<HelpEntry>& entries, const QString& page) {
    for (const HelpEntry& e : entries) {
        if (e.page == page)
            return &e;
        if (const HelpEntry* found = findEntry(e.children, page))
            return found;
    }
    return nullptr;
}

} // namespace

HelpFile::~HelpFile() {
    if (chm_)
        chm_close(chm_);
}

std::unique_ptr<HelpFile> HelpFile::open(const QString& path, QString* error) {
    if (!QFileInfo(path).isFile()) {
        *error = QStringLiteral("Файл справки «%1» не найден.").arg(fileLabel(path));
        return nullptr;
    }
    // Built with new because the constructor is private; on any later failure the unique_ptr
    // deletes it.
    std::unique_ptr<HelpFile> help(new HelpFile);
    help->path_ = path;
    help->chm_ = chm_open(QFile::encodeName(path).constData());
    if (!help->chm_) {
        *error = QStringLiteral("Файл «%1» не является файлом справки (CHM) или повреждён.")
                     .arg(fileLabel(path));
        return nullptr;
    }
    // From here a failure deletes `help`, whose destructor closes the opened file.
    if (!help->readContents(error))
        return nullptr;
    return help;
}

bool HelpFile::readContents(QString* error) {
    const QString damaged =
        QStringLiteral("Файл справки «%1» повреждён: %2. Переустановите программу.");
    const SystemRecords system = systemRecords(readObject(chm_, QStringLiteral("#SYSTEM")));
    // A missing #SYSTEM reads as empty bytes, yields no records and ends here.
    if (system.contentsFile.isEmpty()) {
        *error = damaged.arg(fileLabel(path_), QStringLiteral("в нём нет оглавления"));
        return false;
    }
    const QByteArray sitemap = readObject(chm_, system.contentsFile);
    // The contents are written in the code page of the file's language.
    const QString text = (system.lcid & 0x3ff) == kRussian
                             ? QString::fromStdString(fromCp1251(sitemap.toStdString()))
                             : QString::fromLatin1(sitemap);
    contents_ = parseSitemap(text);
    const QStringList pages = topics();
    // A missing sitemap leaves no pages; reading the first page checks that the contents point
    // into this file. `error` is written on every failure, so it must not be null.
    if (pages.isEmpty() || read(pages.first()).isEmpty()) {
        *error = damaged.arg(fileLabel(path_), QStringLiteral("его оглавление не читается"));
        return false;
    }
    return true;
}

QByteArray HelpFile::read(const QString& name) const {
    return readObject(chm_, name);
}

QString HelpFile::pageText(const QString& page) const {
    const QByteArray bytes = read(page);
    static const QRegularExpression charset(QStringLiteral(R"(charset\s*=\s*["']?([\w-]+))"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Only the first 1024 bytes are searched, read as Latin-1 so the ASCII declaration matches
    // whatever the page's encoding; any charset but windows-1251 is decoded as UTF-8.
    const QString declared = charset.match(QString::fromLatin1(bytes.left(1024))).captured(1);
    if (declared.compare(u"windows-1251", Qt::CaseInsensitive) == 0)
        return QString::fromStdString(fromCp1251(bytes.toStdString()));
    return QString::fromUtf8(bytes);
}

QStringList HelpFile::topics() const {
    QStringList pages;
    collectTopics(contents_, pages);
    return pages;
}

QString HelpFile::homePage() const {
    const QStringList pages = topics();
    return pages.isEmpty() ? QString() : pages.first();
}

QString HelpFile::titleOf(const QString& page) const {
    const HelpEntry* entry = findEntry(contents_, page);
    return entry ? entry->title : page;
}

HelpLocations defaultHelpLocations() {
    const QDir bin(QCoreApplication::applicationDirPath());
    return {QDir::currentPath(),
            bin.absoluteFilePath(QStringLiteral("../share/zhilmer/readme.chm")),
            QStringLiteral(":/DOC/README")};
}

namespace {

// The carried copy, written once to a temporary file that lives as long as
// the program.
QString carriedCopy(const QString& resource) {
    // The pointer is static, so the resource is written at most once a process; later calls return
    // that file's name without reading the resource.
    static QTemporaryFile* copy = nullptr;
    if (resource.isEmpty())
        return {};
    if (copy)
        return copy->fileName();
    QFile embedded(resource);
    if (!embedded.open(QIODevice::ReadOnly))
        return {};
    // QTemporaryFile fills the XXXXXX with unique characters; the application as parent deletes
    // it, and with it the file, when the program ends.
    auto* file =
        new QTemporaryFile(QDir::temp().filePath(QStringLiteral("zhilmer-help-XXXXXX.chm")),
                           QCoreApplication::instance());
    // A failed open, short write or flush deletes the file and leaves `copy` null, so a later call
    // tries again.
    if (!file->open() || file->write(embedded.readAll()) != embedded.size() || !file->flush()) {
        delete file;
        return {};
    }
    copy = file;
    return copy->fileName();
}

} // namespace

QString findHelpFile(const HelpLocations& where, QString* tried) {
    const QString working =
        QDir(where.workingFolder).absoluteFilePath(QStringLiteral("readme.chm"));
    QStringList looked;
    // Empty candidates are skipped; the first existing file wins, and only missing ones go into
    // the list.
    for (const QString& candidate : {working, where.installedFile}) {
        if (candidate.isEmpty())
            continue;
        if (QFileInfo(candidate).isFile())
            return candidate;
        looked.append(fileLabel(candidate));
    }
    // The carried copy is tried last; `tried` is written only when it also fails, so it must not
    // be null then, and names only the disk locations.
    if (const QString carried = carriedCopy(where.carriedResource); !carried.isEmpty())
        return carried;
    *tried = looked.join(QStringLiteral(", "));
    return {};
}
