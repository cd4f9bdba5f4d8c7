/*
 * Wraps a QuaZip archive opened for unzipping: has() selects a part by name, ignoring case, and
 * part() reads whichever part has() has just made the current file. When the archive cannot be
 * opened, a compound file gets its own message and anything else reads as damaged or of the wrong
 * kind.
 */
#include "import/Zip.h"
#include "import/Readers.h"

#include <QFile>

#include <quazip.h>
#include <quazipfile.h>

namespace importing {

ZipWorkbook::ZipWorkbook(const QString& path) : zip_(std::make_unique<QuaZip>(path)) {
    if (zip_->open(QuaZip::mdUnzip))
        return;
    // A workbook protected by a password is not a zip archive but a compound
    // file holding the encrypted one.
    if (isCompoundFile(path))
        throw ReadError{QStringLiteral("книга защищена паролем или сохранена в другом формате")};
    throw ReadError{QStringLiteral("файл повреждён или это не книга .xlsx или .ods")};
}

ZipWorkbook::~ZipWorkbook() = default;

bool ZipWorkbook::has(const QString& part) {
    return zip_->setCurrentFile(part, QuaZip::csInsensitive);
}

QByteArray ZipWorkbook::part(const QString& name) {
    if (!has(name))
        throw ReadError{QStringLiteral("в книге нет части «%1»").arg(name)};
    // QuaZipFile reads the entry that setCurrentFile selected inside has(), so no other archive
    // call may come between the two.
    QuaZipFile file(zip_.get());
    if (!file.open(QIODevice::ReadOnly))
        throw ReadError{QStringLiteral("книга повреждена: часть «%1» не читается").arg(name)};
    QByteArray bytes = file.readAll();
    file.close();
    if (file.getZipError() != 0)
        throw ReadError{QStringLiteral("книга повреждена: часть «%1» не читается").arg(name)};
    return bytes;
}

ReadError damagedPart(const QString& name) {
    return ReadError{QStringLiteral("книга повреждена: часть «%1» не разбирается").arg(name)};
}

} // namespace importing
