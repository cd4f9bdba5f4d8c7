#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

struct chmFile;

// One entry of the help's table of contents; a heading without a page only
// groups its children.
struct HelpEntry {
    QString title;
    QString page; // "tarify.html"; empty for a heading
    QList<HelpEntry> children;
};

// A compiled help file (CHM) read through chmlib: its pages and pictures, its
// own table of contents and its topics with their titles.
class HelpFile {
public:
    ~HelpFile();
    HelpFile(const HelpFile&) = delete;
    HelpFile& operator=(const HelpFile&) = delete;

    // Opens the file; on failure returns nullptr and puts the reason, a
    // sentence in Russian naming the file, into `error`.
    static std::unique_ptr<HelpFile> open(const QString& path, QString* error);

    QString path() const { return path_; }
    // The bytes of one file inside the help ("t_open.png"); empty when there is none.
    QByteArray read(const QString& name) const;
    // The text of a page, decoded by the charset its head declares.
    QString pageText(const QString& page) const;
    const QList<HelpEntry>& contents() const { return contents_; }
    // Every page of the contents, in contents order.
    QStringList topics() const;
    // The page shown first: the first page of the contents.
    QString homePage() const;
    // The title the contents give a page; the page's name when none.
    QString titleOf(const QString& page) const;

private:
    HelpFile() = default;
    bool readContents(QString* error);

    chmFile* chm_ = nullptr;
    QString path_;
    QList<HelpEntry> contents_;
};

// Where the help is looked for, in this order: `readme.chm` of the working
// folder, the installed copy, and the copy the program carries, written out
// to a temporary file (chmlib reads only files).
struct HelpLocations {
    QString workingFolder;
    QString installedFile;
    QString carriedResource; // ":/DOC/README"
};

// The program's own locations: the current folder, <prefix>/share/zhilmer
// beside the program's bin folder, and the embedded README.
HelpLocations defaultHelpLocations();

// The first help file found; `tried` says where it was looked for (for the message).
QString findHelpFile(const HelpLocations& where, QString* tried);
