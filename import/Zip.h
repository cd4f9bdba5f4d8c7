#pragma once

#include "import/Sheets.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QuaZip;

namespace importing {

// A workbook kept as a zip archive of XML parts (.xlsx, .ods).
class ZipWorkbook {
public:
    // Opens the archive; throws ReadError naming why it cannot be read.
    explicit ZipWorkbook(const QString& path);
    ~ZipWorkbook();

    bool has(const QString& part);
    // The part's bytes; throws ReadError when it is missing or damaged.
    QByteArray part(const QString& name);

private:
    std::unique_ptr<QuaZip> zip_;
};

// The message for XML that does not parse.
ReadError damagedPart(const QString& name);

} // namespace importing
