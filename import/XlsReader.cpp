#include "import/Readers.h"

#include <QFile>

#include <freexl.h>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>

#include <cstring>
#include <map>
#include <tuple>

// Excel 97-2003 workbooks through libfreexl. It leaves a formula cell empty,
// so the last value of each formula is read from the workbook stream here.

namespace importing {

namespace {

// Closes the workbook however reading ends.
class XlsHandle {
public:
    explicit XlsHandle(const QString& path) {
        const int status = freexl_open(QFile::encodeName(path).constData(), &handle_);
        if (status == FREEXL_OK)
            return;
        handle_ = nullptr;
        // An out-of-memory status gets its own message, and every other failure reads as a damaged
        // book.
        if (status == FREEXL_INSUFFICIENT_MEMORY)
            throw ReadError{QStringLiteral("не хватает памяти, чтобы прочитать книгу")};
        throw ReadError{QStringLiteral("книга повреждена")};
    }
    ~XlsHandle() {
        if (handle_)
            freexl_close(handle_);
    }
    XlsHandle(const XlsHandle&) = delete;
    XlsHandle& operator=(const XlsHandle&) = delete;

    const void* get() const { return handle_; }

private:
    const void* handle_ = nullptr;
};

// Turns any libfreexl failure met while reading into the same damaged-book error.
void check(int status) {
    if (status != FREEXL_OK)
        throw ReadError{QStringLiteral("книга повреждена")};
}

// Integers and doubles keep their value along with their general-format text. Text, date, datetime
// and time cells come as the UTF-8 text libfreexl gives, with no number. Any other type becomes an
// empty cell, which place() then drops.
Cell cellOf(const FreeXL_CellValue& value) {
    switch (value.type) {
    case FREEXL_CELL_INT:
        return {numberText(value.value.int_value), double(value.value.int_value)};
    case FREEXL_CELL_DOUBLE:
        return {numberText(value.value.double_value), value.value.double_value};
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return {QString::fromUtf8(value.value.text_value), std::nullopt};
    default:
        return {};
    }
}

// (sheet, row, column) -> the value a formula cell last had.
using FormulaValues = std::map<std::tuple<int, int, int>, Cell>;

// Little-endian 16-bit read: bytes 0x34 0x12 give 0x1234.
std::uint16_t word(const QByteArray& b, qsizetype at) {
    return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

// Returns the whole Workbook stream, or an empty array when the file, the compound container or
// the stream cannot be opened or read. An empty result gives formulaValues no records, so every
// formula cell falls back to libfreexl's value.
QByteArray workbookStream(const QString& path) {
    gsf_init();
    GsfInput* file = gsf_input_stdio_new(QFile::encodeName(path).constData(), nullptr);
    if (!file)
        return {};
    QByteArray bytes;
    if (GsfInfile* ole = gsf_infile_msole_new(file, nullptr)) {
        if (GsfInput* stream = gsf_infile_child_by_name(ole, "Workbook")) {
            bytes.resize(qsizetype(gsf_input_size(stream)));
            if (!gsf_input_read(stream, std::size_t(bytes.size()),
                                reinterpret_cast<guint8*>(bytes.data())))
                bytes.clear();
            g_object_unref(stream);
        }
        g_object_unref(ole);
    }
    g_object_unref(file);
    return bytes;
}

// The text of a STRING record: a formula's text result.
QString stringResult(const QByteArray& data) {
    // Layout as read here: a 16-bit character count, a flag byte whose low bit chooses two bytes
    // per character over one, then the characters. The count is clipped to the bytes actually
    // present.
    if (data.size() < 3)
        return {};
    const int length = word(data, 0);
    if (data[2] & 1)
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(data.constData() + 3),
                                  std::min<qsizetype>(length, (data.size() - 3) / 2));
    return QString::fromLatin1(data.constData() + 3, std::min<qsizetype>(length, data.size() - 3));
}

// Walks the BIFF8 records: a BOF of a worksheet starts the next sheet, a
// FORMULA record (0x0006) holds its cell's result: a number, or the marker
// 0xFFFF with a text result in the STRING record (0x0207) after it.
FormulaValues formulaValues(const QString& path) {
    const QByteArray stream = workbookStream(path);
    FormulaValues values;
    // Starts at -1 so that the first worksheet BOF makes it 0, the sheet index that readSheet
    // looks up.
    int sheet = -1;
    std::tuple<int, int, int> pendingText{-1, -1, -1};
    // Each record is a four-byte header of type and size followed by that many bytes; `at` jumps
    // past the whole record. A truncated last record yields a shorter `data`, which the size
    // checks below guard against.
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const std::uint16_t type = word(stream, at);
        const std::uint16_t size = word(stream, at + 2);
        const QByteArray data = stream.mid(at + 4, size);
        at += 4 + size;
        // The BOF's second word marks a worksheet; only such BOFs advance the sheet index.
        if (type == 0x0809 && data.size() >= 4 && word(data, 2) == 0x0010) {
            ++sheet;
        } else if (type == 0x0006 && data.size() >= 14) {
            const std::tuple<int, int, int> cell{sheet, word(data, 0), word(data, 2)};
            // The result occupies bytes 6 to 13. When their last two bytes are not the marker, all
            // eight are a double, copied out with memcpy.
            if (word(data, 12) != 0xFFFF) {
                double number;
                std::memcpy(&number, data.constData() + 6, sizeof number);
                values[cell] = Cell{numberText(number), number};
            } else if (data[6] == 0) {
                pendingText = cell;
            }
        } else if (type == 0x0207 && std::get<0>(pendingText) >= 0) {
            values[pendingText] = Cell{stringResult(data), std::nullopt};
            pendingText = {-1, -1, -1};
        }
    }
    return values;
}

// Visits every cell within the dimensions libfreexl reports, row by row. A formula result found
// for (sheet, row, column) wins over libfreexl's value, and place() drops empty cells, so the
// sheet ends at its last non-empty cell.
Sheet readSheet(const void* xls, unsigned short index, const FormulaValues& formulas) {
    const char* name = nullptr;
    check(freexl_get_worksheet_name(xls, index, &name));
    // Dimensions and cell values are asked of the active sheet, so selecting it must come first.
    check(freexl_select_active_worksheet(xls, index));
    Sheet sheet{QString::fromUtf8(name), {}};
    unsigned int rows = 0;
    unsigned short columns = 0;
    check(freexl_worksheet_dimensions(xls, &rows, &columns));
    for (unsigned int row = 0; row < rows; ++row)
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue value;
            check(freexl_get_cell_value(xls, row, column, &value));
            const auto formula = formulas.find({index, int(row), column});
            place(sheet, int(row), column,
                  formula != formulas.end() ? formula->second : cellOf(value));
        }
    return sheet;
}

} // namespace

std::vector<Sheet> readXls(const QString& path) {
    if (!isCompoundFile(path))
        throw ReadError{QStringLiteral("это не книга Excel 97-2003 (.xls)")};
    const XlsHandle xls(path);
    unsigned int protection = 0;
    if (freexl_get_info(xls.get(), FREEXL_BIFF_PASSWORD, &protection) == FREEXL_OK &&
        protection == FREEXL_BIFF_OBFUSCATED)
        throw ReadError{QStringLiteral("книга защищена паролем")};
    unsigned int count = 0;
    check(freexl_get_info(xls.get(), FREEXL_BIFF_SHEET_COUNT, &count));
    // The stream is scanned once for the whole book, and every sheet shares the result.
    const FormulaValues formulas = formulaValues(path);
    std::vector<Sheet> sheets;
    for (unsigned int i = 0; i < count; ++i)
        sheets.push_back(readSheet(xls.get(), static_cast<unsigned short>(i), formulas));
    return sheets;
}

} // namespace importing
