#pragma once

#include <QString>
#include <QStringList>

// What a plain-text window shows of a file the user chose: its lines, and a
// note when the view is not the whole file or the file could not be read.
// The file is only ever opened for reading.
struct FileText {
    QStringList lines;
    QString note; // empty when the lines are the whole file
};

// Limits that keep a huge or odd file from exhausting memory or freezing the
// window: the bytes read from the start of the file, the lines kept, and the
// characters kept of one line. The text field lays out every line it holds
// (one line of 4 million characters takes it some 17 s, 2 million short lines
// 30 s and 1 GB); within these limits a file opens in about a second.
struct FileTextLimits {
    qint64 maxBytes = 2 * 1024 * 1024;
    qsizetype maxLines = 50000;
    qsizetype maxLineLength = 10000;
};

// Reads the file's text: valid UTF-8 as UTF-8, anything else as code page
// 1251, the program's data code page. Lines end at CR LF, LF or CR; control
// characters other than tab are shown as a middle dot, so a binary file
// opens as readable garbage.
FileText readFileText(const QString& path, const FileTextLimits& limits = {});
