/*
 * Lists every report with its template name, caption and scope, and turns one into a filled
 * workbook. fill takes the report's empty template and lets the first filler that accepts the
 * report set its figures. It then names the organisation, marks sample data in A1, widens amount
 * columns, and fits rows and the print scale. save and saveThrough first check the folder, the
 * name, locks and write permission. They write to a temporary file beside the target and rename it
 * over the target, turning each failure into a Russian message for the user; an empty string means
 * success.
 */
#include "reports/Reports.h"

#include "reports/Filling.h"
#include "resources/xls/Templates.h"
#include "resources/xls/WorkbookWriter.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <random>
#include <set>
#include <stdexcept>
#include <system_error>

namespace reports {

using xls::Format;
using xls::Sheet;

// Built once on first call; the order is the order of the commands, not of the names, so T5 and T6
// follow T9.
const std::vector<Report>& catalogue() {
    using enum Scope;
    auto t = [](const char* s) { return QString::fromUtf8(s); };
    static const std::vector<Report> reports = {
        {"T1", t("Сведения об организации"), Organisation},
        {"T2", t("Штатное расписание"), Organisation},
        {"T3", t("Характеристика объектов"), Organisation},
        {"T4", t("Перечень работ и услуг"), Building},
        {"T7", t("Тарифы на работы и услуги по объекту"), Building},
        {"T8", t("Средние тарифы на работы и услуги по всем объектам"), Organisation},
        {"T9", t("Средние тарифы по степени благоустройства"), Improvement},
        {"T5", t("Полная себестоимость (произв. форма)"), Building},
        {"T6", t("Полная себестоимость (форма 6-ж)"), Building},
        {"T10", t("Локальная смета на работу, услугу"), Work},
        {"T11", t("Смета доходов и расходов"), Building},
        {"T13", t("Налоги"), Building},
        {"T14", t("Оплата труда"), Building},
        {"T15", t("Материалы"), Building},
        {"T16", t("Топливо и ГСМ"), Building},
        {"T17", t("Амортизация"), Building},
        {"T18", t("Ремонт и ТО"), Building},
        {"T19", t("Инструменты и оборудование"), Building},
        {"T20", t("Охрана труда"), Building},
        {"T21", t("Прочие прямые расходы"), Building},
        {"T22", t("Прочие прямые расходы управления"), Management},
        {"T221", t("Почтово-телеграфные и телефонные расходы"), Management},
        {"T222", t("Содержание вычислительной техники"), Management},
        {"T223", t("Канцелярские товары"), Management},
        {"T224", t("Командировки и перемещения"), Management},
        {"T225", t("Транспортные расходы"), Management},
        {"T226", t("Оплата консультационных, информационных и аудиторских услуг"), Management},
        {"T227", t("Представительские расходы"), Management},
        {"T228", t("Содержание зданий (офиса) и сооружений"), Management},
        {"T229", t("Подготовка и переподготовка кадров"), Management},
        {"T2210", t("Оплата процентов по кредитам, ссудам, услуг банков"), Management},
        {"T2211", t("Расходы, связанные с рекламой"), Management},
        {"T2212", t("Прочие расходы управления"), Management},
        {"T23", t("Общеэксплуатационные расходы"), Management},
        {"T24", t("Внеэксплуатационные расходы"), Building},
        {"T25", t("Прибыль отчисляемая"), Building},
        {"T26", t("Средства на развитие производства"), Organisation},
        {"T27", t("Средства на социальное развитие"), Organisation},
    };
    return reports;
}

// Linear search of the static catalogue; the pointer stays valid for the program's life because
// the vector is never rebuilt.
const Report* find(const std::string& name) {
    for (const Report& r : catalogue())
        if (r.name == name)
            return &r;
    return nullptr;
}

QString sampleNote() {
    return QString::fromUtf8("Пример: база данных не открыта, отчет составлен по данным примера");
}

xls::Workbook emptyTemplate(const std::string& name) {
    // Only the family that holds it is described.
    static const std::set<std::string> forms = {"T1", "T2", "T3", "T4", "T13"};
    static const std::set<std::string> costs = {"T5", "T6", "T7", "T8", "T9", "T10", "T11"};
    // A name in neither set falls through to the breakdown family, so an unknown name is searched
    // for there and ends in the throw below.
    const auto family = forms.count(name)   ? xls::formTemplates
                        : costs.count(name) ? xls::costTemplates
                                            : xls::breakdownTemplates;
    // The matching workbook is moved out of what the family function returned for this call.
    for (xls::Workbook& book : family())
        if (book.name == name)
            return std::move(book);
    throw std::invalid_argument("no report template " + name);
}

namespace {

// The characters a number of up to 999 999 999.99 takes in a number format,
// in characters of the format's own font; 0 for a format that shows no amount.
double amountChars(const std::string& code) {
    // Text and percentage formats show no amount and get no room.
    if (code == xls::fmt::Text || code.find('%') != std::string::npos)
        return 0;
    const bool grouped = code.find("#,##") != std::string::npos;
    const bool decimals = code.find(".00") != std::string::npos || code == xls::fmt::General;
    // "#,##0.00" needs 9 + 2 + 3 = 14 characters, General 9 + 3 = 12; a "р." suffix adds 2 more
    // and an accounting "_-" pattern 3 more.
    double chars = 9 + (grouped ? 2 : 0) + (decimals ? 3 : 0);
    if (code.find("р.") != std::string::npos)
        chars += 2;
    if (code.find("_-") != std::string::npos) // accounting: room for the sign and "р."
        chars += 3;
    return chars;
}

// Widens every visible column that holds an amount so that 999 999 999.99
// shows whole in it, never "###".
void widenAmountColumns(Sheet& s) {
    // Scaled to the font: a 14-character format in a 12-point font needs 14 × 12 / 10 = 16.8 width
    // units. A cell's style is an index into this vector.
    std::vector<double> charsOf; // by the sheet's style index
    for (const Format& f : s.formats())
        charsOf.push_back(amountChars(f.numFmt) * f.font.size / 10);
    std::map<int, double> needed;
    for (const auto& [ref, c] : s.cells()) {
        if (c.kind != xls::Cell::Kind::Number && c.kind != xls::Cell::Kind::Formula)
            continue;
        const double chars = charsOf[c.style];
        if (chars > 0)
            needed[ref.col] = std::max(needed[ref.col], chars + 1.5);
    }
    for (const auto& [col, chars] : needed) {
        const auto it = s.columns().find(col);
        // Hidden or zero-width columns are left alone so that widening does not reveal them.
        if (it != s.columns().end() && (it->second.hidden || it->second.width == 0))
            continue;
        // A column the sheet does not declare has the default width of 8.43.
        const double width = it == s.columns().end() ? 8.43 : it->second.width;
        if (width < chars)
            s.width(xls::columnName(col), std::ceil(chars));
    }
}

} // namespace

xls::Workbook fill(const Report& report, const Input& input) {
    xls::Workbook book = emptyTemplate(report.name);
    // The fillers are tried in order; short-circuiting stops at the first that returns true, and
    // the report is refused only when all three return false.
    if (!detail::fillForm(report, input, book) && !detail::fillCost(report, input, book) &&
        !detail::fillBreakdown(report, input, book))
        throw std::invalid_argument("no filler for " + report.name);
    Sheet& s = book.sheet;
    detail::nameOrganisation(s, input.organisation.particulars);
    if (input.sample) {
        Format note = Format::body().bold().italic();
        // The note takes A1's font size when A1 exists, so it matches the title there; otherwise
        // it keeps the body size. The text then replaces A1.
        if (const xls::Cell* a1 = s.cells().find(xls::CellRef{0, 0}))
            note.font.size = s.formatOf(*a1).font.size;
        s.text("A1", detail::utf8(sampleNote()), note);
    }
    widenAmountColumns(s);
    detail::fitRows(s);
    detail::fitPrintScale(s);
    s.page().printerSettings = true; // the page counts live among them
    return book;
}

// ---------------------------------------------------------------------------
// Saving through a temporary file.

namespace {

QString tr(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// True when another program holds a lock on the file or LibreOffice keeps
// its lock file beside it: the file is open there.
bool lockedElsewhere(const std::filesystem::path& file) {
    // LibreOffice keeps ".~lock.<name>#" in the same folder while the file is open.
    const std::filesystem::path lock =
        file.parent_path() / (".~lock." + file.filename().string() + "#");
    std::error_code ec;
    if (std::filesystem::exists(lock, ec))
        return true;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    // An unreadable file is not reported as locked; the access check in saveThrough then catches a
    // missing write permission.
    if (fd < 0)
        return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    // A zero-initialised probe covers the whole file. F_OFD_GETLK leaves l_type as F_UNLCK when no
    // other lock would conflict with a write lock.
    const bool locked = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

// Creates an empty temporary file beside `file` (the workbook is written to it
// and renamed); errno tells why when it cannot be made.
bool createTemporaryBeside(const std::filesystem::path& file, std::filesystem::path& temporary) {
    // Seeded once per process from the system's random device.
    static std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        // A hidden name such as ".report.xlsx.123456.tmp", with up to six random digits.
        temporary = file.parent_path() / ("." + file.filename().string() + "." +
                                          std::to_string(random() % 1000000) + ".tmp");
        // O_EXCL makes creation fail with EEXIST when the name is taken. Another name is then
        // tried, up to 100 times; after 100 collisions the result is false with errno EEXIST.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
        // Any other failure is final, and errno is left for the caller to classify.
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool diskFull(const std::filesystem::path& folder) {
    struct statvfs fs {};
    // Fewer than 1 MiB available to unprivileged users counts as full. A failed statvfs counts as
    // not full.
    return ::statvfs(folder.c_str(), &fs) == 0 && double(fs.f_bavail) * fs.f_frsize < (1 << 20);
}

} // namespace

QString save(const xls::Workbook& book, const std::filesystem::path& file) {
    // The lambda holds `book` by reference, which is sound because saveThrough calls it before
    // returning.
    return saveThrough(file, [&book](const std::filesystem::path& temporary) {
        xls::writeWorkbook(book, temporary);
    });
}

QString saveThrough(const std::filesystem::path& file,
                    const std::function<void(const std::filesystem::path&)>& write) {
    const QString shown = QString::fromStdString(file.string());
    // A bare file name means the current folder.
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    const QString folderShown = QString::fromStdString(folder.string());
    const std::string name = file.filename().string();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return tr("Папка «%1» не найдена.").arg(folderShown);
    // The name is empty when the path ends in a separator.
    if (name.empty() || std::filesystem::is_directory(file, ec))
        return tr("«%1» — это папка, а не файл. Укажите имя файла.").arg(shown);
    // The temporary name is longer than the chosen one: a name the file system
    // refuses is told apart before it.
    if (name.size() > 255)
        return tr("Недопустимое имя файла «%1»: файловая система не принимает такое имя. "
                  "Выберите другое имя.")
            .arg(shown);
    // access returns nonzero when write permission is lacking.
    if (std::filesystem::exists(file, ec) &&
        (lockedElsewhere(file) || ::access(file.c_str(), W_OK)))
        return tr("Файл «%1» открыт в другой программе или защищен от записи. Закройте его или "
                  "выберите другое имя.")
            .arg(shown);

    std::filesystem::path temporary;
    if (!createTemporaryBeside(file, temporary)) {
        // errno is read at once, before any later call can change it.
        const int why = errno;
        if (why == ENAMETOOLONG || why == EINVAL || why == EILSEQ)
            return tr("Недопустимое имя файла «%1»: файловая система не принимает такое имя. "
                      "Выберите другое имя.")
                .arg(shown);
        if (why == ENOSPC || why == EDQUOT)
            return tr("Недостаточно места на диске для файла «%1».").arg(shown);
        // Every other errno is reported as a missing write permission on the folder.
        return tr("Нет права записи в папку «%1». Выберите другую папку.").arg(folderShown);
    }
    try {
        write(temporary);
        // Because the rename stays within one folder, it replaces an existing target in a single
        // step.
        std::filesystem::rename(temporary, file);
        return {};
    } catch (const std::exception&) {
        // Only std::exception is caught. The cleanup uses an error code so that a failed removal
        // cannot throw out of the handler.
        std::filesystem::remove(temporary, ec);
        if (diskFull(folder))
            return tr("Недостаточно места на диске для файла «%1».").arg(shown);
        return tr("Не удалось записать файл «%1».").arg(shown);
    }
}

} // namespace reports
