/*
 * Runs the report commands of the Reports menu and the breakdown reports that calculation windows
 * ask for. addItems wires the designer's existing menu items to report names and adds the
 * generated submenus, and watch connects a tariff or management window's requests. Every command
 * goes through run, runOwnersSummary or runComparison. The first two settle the scope (building,
 * work, improvement degree or management) from the requesting or active window's selected ids, or
 * else by asking the user, and fill a workbook from the document and its results. deliver then
 * asks how to output it, remembering the last choice per command key in outputs_. It saves, prints
 * or opens the result and keeps folder_ as the last folder used for reports.
 */
#include "app/ReportCommands.h"

#include "app/FundsDialog.h"
#include "app/Settings.h"
#include "engine/results.h"
#include "model/document.h"
#include "reports/Paper.h"
#include "reports/Reports.h"
#include "toolkit/Desktop.h"
#include "windows/calc/tarify.h"
#include "windows/calc/uprav.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>

#include <exception>
#include <optional>
#include <set>

namespace {

const QString Title = QStringLiteral("Отчет");
const QString NoBuildings =
    QStringLiteral("Нет ни одного объекта: добавьте дом в окне «Объекты, работы и услуги».");

// The items of the menu by object name and the reports they write.
const struct {
    const char* item;
    const char* report;
} MenuReports[] = {
    {"N15", "T1"}, {"N17", "T2"}, {"N16", "T3"},  {"N18", "T4"},  {"N20", "T7"},  {"N22", "T8"},
    {"N27", "T5"}, {"N61", "T6"}, {"N28", "T10"}, {"N29", "T11"}, {"N26", "T13"},
};

// Each name here and in the lists below is passed to reports::find, and its title is read at once,
// so every name must be a known report.
const char* const BuildingBreakdowns[] = {"T14", "T15", "T16", "T17", "T18",
                                          "T19", "T20", "T21", "T24", "T25"};
const char* const ManagementBreakdowns[] = {"T23", "T14", "T16", "T17", "T18",
                                            "T19", "T20", "T22", "T24", "T25"};
// Each name is "T22" plus an expense kind counted from 1, the same names breakdownReport builds:
// kind 0 gives T221 and kind 11 gives T2212.
const char* const ManagementSubItems[] = {"T221", "T222", "T223", "T224",  "T225",  "T226",
                                          "T227", "T228", "T229", "T2210", "T2211", "T2212"};

// The report of a breakdown a calculation window asks for.
std::string breakdownReport(const BreakdownRequest& r) {
    using model::CostItem;
    // No cost item means the overall breakdown. An expense kind wins over the item, so kind 2
    // gives "T223" whatever the item is.
    if (!r.item)
        return "T23";
    if (r.expenseKind >= 0)
        return "T22" + std::to_string(r.expenseKind + 1);
    switch (*r.item) {
    case CostItem::Wages:
    case CostItem::Social:
        return "T14";
    case CostItem::Materials:
        return "T15";
    case CostItem::Fuel:
        return "T16";
    case CostItem::Depreciation:
        return "T17";
    case CostItem::Repair:
        return "T18";
    case CostItem::Tools:
        return "T19";
    case CostItem::Protection:
        return "T20";
    case CostItem::Other:
        // Other costs split by side: management's go to T22, a building's to T21.
        return r.management ? "T22" : "T21";
    case CostItem::NonOperating:
        return "T24";
    case CostItem::DeductedProfit:
    case CostItem::RetainedProfit:
        return "T25";
    // These two have no breakdown of their own and fall through to T23, as does any value no case
    // names.
    case CostItem::ManagementShare:
    case CostItem::Direct:
        break;
    }
    return "T23";
}

const QString OwnersSummaryTitle = QStringLiteral("Сводка для собрания собственников");
const QString ComparisonTitle = QStringLiteral("Сравнение периодов");
const QString OutputQuestion = QStringLiteral("Вывести отчет:");
// By ReportCommands::Output.
const QString OutputLabels[] = {QStringLiteral("в книгу Excel 97-2003 (.xls)"),
                                QStringLiteral("в документ PDF (.pdf)"),
                                QStringLiteral("на печать (с предварительным просмотром)")};

// Prints the sheet through the print dialog's preview; false when cancelled.
bool print(const xls::Sheet& sheet, const QString& title) {
    // The preview paints through the lambda, which can run again whenever the preview redraws;
    // sheet is taken by reference and outlives exec().
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    QPrintPreviewDialog preview(&printer);
    preview.setWindowTitle(fullDialogTitle(title));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&sheet](QPrinter* p) {
                         try {
                             reports::print(sheet, *p);
                         } catch (const std::exception&) {
                             // a printer that cannot be drawn on shows an empty preview
                         }
                     });
    // Accepted only when the user prints from the preview; closing it counts as cancelled.
    return preview.exec() == QDialog::Accepted;
}

// A name the common file systems all accept: no separators, no characters
// reserved elsewhere, not too long.
QString fileNameOf(QString name, const char* suffix) {
    // Backslash, slash, colon, star, question mark, double quote, angle brackets, bar and control
    // characters all become underscores: "Отчет 1/2" gives "Отчет 1_2". simplified() then
    // collapses runs of whitespace.
    static const QRegularExpression reserved(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    name.replace(reserved, QStringLiteral("_"));
    name = name.simplified();
    // The cut is made before the suffix is added, and trimmed again so it cannot leave a trailing
    // space before the dot.
    if (name.size() > 150)
        name = name.left(150).trimmed();
    return name + QLatin1Char('.') + QLatin1String(suffix);
}

// The position of the item with that id, or -1. A missing property reads as 0 through toInt, which
// finds nothing unless some item has id 0.
int indexOfId(const std::vector<model::Building>& list, int id) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].id == id)
            return int(i);
    return -1;
}

int indexOfId(const std::vector<model::Work>& list, int id) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].id == id)
            return int(i);
    return -1;
}

// {"a", "b"} gives {"1. a", "2. b"}; the chooser still returns the 0-based index, not the number
// shown.
QStringList numbered(const QStringList& items) {
    QStringList out;
    for (int i = 0; i < items.size(); ++i)
        out << QStringLiteral("%1. %2").arg(i + 1).arg(items[i]);
    return out;
}

} // namespace

ReportCommands::ReportCommands(std::function<model::Document&()> document,
                               std::function<QWidget*()> activeWindow, QWidget* parent)
    : QObject(parent), document_(std::move(document)), activeWindow_(std::move(activeWindow)),
      parent_(parent), folder_(settings::lastFolder(settings::Folder::Reports)) {
    // Falls back from the saved folder to Documents, then to the home folder when the result is
    // empty or is not an existing directory.
    if (folder_.isEmpty())
        folder_ = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder_.isEmpty() || !QFileInfo(folder_).isDir())
        folder_ = QDir::homePath();
}

void ReportCommands::addItems(QMenu* menu) {
    // Each added item runs its report with building or management lines. The name is captured by
    // value so every action keeps its own.
    auto item = [this](QMenu* m, const QString& objectName, const QString& caption,
                       const std::string& report, bool management) {
        QAction* a = m->addAction(caption);
        a->setObjectName(objectName);
        const reports::Lines lines =
            management ? reports::Lines::Management : reports::Lines::Building;
        connect(a, &QAction::triggered, this, [this, report, lines] { run(report, lines); });
        return a;
    };
    // Designer items found by object name anywhere under the menu run their reports with run's
    // default lines; an item that is not found is skipped.
    for (const auto& m : MenuReports)
        if (QAction* a = menu->findChild<QAction*>(QLatin1String(m.item))) {
            const std::string report = m.report;
            connect(a, &QAction::triggered, this, [this, report] { run(report); });
        }
    // T9 is added only when the tariffs submenu exists.
    if (QMenu* tariffs = menu->findChild<QMenu*>(QStringLiteral("N23")))
        item(tariffs, QStringLiteral("ReportT9"), reports::find("T9")->title, "T9", false);

    auto submenu = [](QMenu* parent, const char* name, const QString& caption) {
        QMenu* m = parent->addMenu(caption);
        m->setObjectName(QLatin1String(name));
        // Both the submenu and its menu action carry the name, so either one can be looked up.
        m->menuAction()->setObjectName(QLatin1String(name));
        return m;
    };
    menu->addSeparator()->setObjectName(QStringLiteral("ReportsLine1"));
    QMenu* byObject =
        submenu(menu, "ReportsBuilding", QStringLiteral("Расшифровки затрат по объекту"));
    for (const char* name : BuildingBreakdowns)
        item(byObject, QStringLiteral("ReportBuilding%1").arg(name), reports::find(name)->title,
             name, false);
    QMenu* management =
        submenu(menu, "ReportsManagement", QStringLiteral("Расшифровки затрат управления"));
    for (const char* name : ManagementBreakdowns)
        item(management, QStringLiteral("ReportManagement%1").arg(name), reports::find(name)->title,
             name, true);
    // A third level, nested inside the management submenu, with one item per expense kind.
    QMenu* other = submenu(management, "ReportsManagementOther",
                           QStringLiteral("Прочие прямые расходы управления по видам"));
    for (const char* name : ManagementSubItems)
        item(other, QStringLiteral("ReportManagement%1").arg(name), reports::find(name)->title,
             name, true);

    QAction* owners = menu->addAction(OwnersSummaryTitle);
    owners->setObjectName(QStringLiteral("ReportOwners"));
    connect(owners, &QAction::triggered, this, [this] { runOwnersSummary(); });

    menu->addSeparator()->setObjectName(QStringLiteral("ReportsLine2"));
    item(menu, QStringLiteral("ReportT26"), reports::find("T26")->title, "T26", false);
    item(menu, QStringLiteral("ReportT27"), reports::find("T27")->title, "T27", false);
    QAction* funds = menu->addAction(QStringLiteral("Ввод средств на развитие..."));
    funds->setObjectName(QStringLiteral("EditFunds"));
    connect(funds, &QAction::triggered, this, &ReportCommands::editFunds);
}

void ReportCommands::watch(QWidget* window) {
    // Captures the window, so run takes the scope from that window's selection and not from
    // whichever window is active when the signal arrives.
    auto request = [this, window](const BreakdownRequest& r) {
        // byBuildings wins over management, so a request with both set gives management by
        // buildings.
        run(breakdownReport(r),
            r.byBuildings  ? reports::Lines::ManagementByBuildings
            : r.management ? reports::Lines::Management
                           : reports::Lines::Building,
            window);
    };
    // Only tariff and management windows are connected; any other window is left alone.
    if (auto* tariffs = qobject_cast<TfrmTarify*>(window)) {
        connect(tariffs, &TfrmTarify::reportRequested, this, request);
        connect(tariffs, &TfrmTarify::ownersSummaryRequested, this,
                [this, window] { runOwnersSummary(window); });
    } else if (auto* overhead = qobject_cast<TfrmUprav*>(window))
        connect(overhead, &TfrmUprav::reportRequested, this, request);
}

// Returns the saved file's path, or the title when printed. It returns empty when the report is
// unknown, refused, failed or cancelled.
QString ReportCommands::run(const std::string& name, reports::Lines lines, QWidget* window) {
    const reports::Report* report = reports::find(name);
    if (!report)
        return {};
    const model::Document& doc = document_();
    const model::Organisation& org = doc.organisation();
    reports::Target target;
    target.lines = lines;
    // Any lines other than Building count as management, so the building and work choice below is
    // skipped for them.
    const bool management = lines != reports::Lines::Building;
    Desktop& d = desktop();
    auto refuse = [&](const QString& why) {
        d.message(parent_, QMessageBox::Warning, Title, why);
        return QString();
    };

    // The scope: the active window's choice, or the user's.
    QWidget* active = window ? window : activeWindow_ ? activeWindow_() : nullptr;
    QString place;
    const bool needsBuilding = !management && (report->scope == reports::Scope::Building ||
                                               report->scope == reports::Scope::Work);
    if (needsBuilding) {
        if (org.buildings.empty())
            return refuse(NoBuildings);
        // The window's selected building is used when its id is in the list. Otherwise indexOfId
        // gives -1 and the user is asked.
        if (active)
            target.building =
                indexOfId(org.buildings, active->property("selectedBuildingId").toInt());
        if (target.building < 0) {
            QStringList addresses;
            for (const model::Building& b : org.buildings)
                addresses << b.address();
            target.building =
                d.chooseItem(parent_, report->title, QStringLiteral("Выберите объект (дом):"),
                             numbered(addresses));
            if (target.building < 0)
                return {};
            active = nullptr; // the work is not the active window's either
        }
        const model::Building& b = org.buildings[size_t(target.building)];
        place = b.address();
        if (report->scope == reports::Scope::Work) {
            if (b.works.empty())
                return refuse(QStringLiteral("У объекта «%1» нет работ и услуг.").arg(place));
            // Asked only while the building still came from the window; after the user picked a
            // building, active is null and the work is asked for too.
            if (active)
                target.work = indexOfId(b.works, active->property("selectedWorkId").toInt());
            if (target.work < 0) {
                QStringList works;
                for (const model::Work& w : b.works)
                    works << w.name;
                target.work =
                    d.chooseItem(parent_, report->title, QStringLiteral("Выберите работу, услугу:"),
                                 numbered(works));
                if (target.work < 0)
                    return {};
            }
        }
    } else if (report->scope == reports::Scope::Improvement) {
        QStringList degrees;
        // Degrees are compared after collapsing whitespace and kept in the order buildings first
        // show them, so "A  1" and "A 1" count as one.
        std::set<QString> seen;
        for (const model::Building& b : org.buildings)
            if (seen.insert(b.characteristics.category.simplified()).second)
                degrees << b.characteristics.category.simplified();
        if (degrees.isEmpty())
            return refuse(NoBuildings);
        const int chosen = d.chooseItem(
            parent_, report->title, QStringLiteral("Выберите степень благоустройства:"), degrees);
        if (chosen < 0)
            return {};
        target.improvement = degrees[chosen];
        place = target.improvement;
    } else if (lines == reports::Lines::ManagementByBuildings) {
        if (org.buildings.empty())
            return refuse(NoBuildings);
        place = QStringLiteral("Управление в разрезе объектов");
    } else if (management || report->scope == reports::Scope::Management) {
        // A report scoped to management but asked for with building lines is switched to
        // management lines here, after the checks above used the lines as passed.
        target.lines = reports::Lines::Management;
        place = QStringLiteral("Управление");
    }

    std::optional<xls::Workbook> book;
    try {
        // Filling may throw; the refusal then shows the report title and the exception's text.
        book = reports::fill(*report, {org, engine::results(doc), target, doc.isSample()});
    } catch (const std::exception& e) {
        return refuse(QStringLiteral("Не удалось составить отчет «%1»: %2")
                          .arg(report->title, QString::fromUtf8(e.what())));
    }

    // The command key joins the report name and the lines as a number, so the same report
    // remembers a separate output choice for each kind of lines.
    return deliver(*book, report->title, place, name + "/" + std::to_string(int(lines)));
}

QString ReportCommands::runOwnersSummary(QWidget* window) {
    const model::Document& doc = document_();
    const model::Organisation& org = doc.organisation();
    Desktop& d = desktop();
    const QString title = OwnersSummaryTitle;
    if (org.buildings.empty()) {
        d.message(parent_, QMessageBox::Warning, Title, NoBuildings);
        return {};
    }
    reports::Target target;
    QWidget* active = window ? window : activeWindow_ ? activeWindow_() : nullptr;
    // As in run, the requesting window's selected building is used when its id is found.
    if (active)
        target.building = indexOfId(org.buildings, active->property("selectedBuildingId").toInt());
    if (target.building < 0) {
        // The list starts with "all objects", so choice 0 means all and choice k means building
        // k-1.
        QStringList choices{QStringLiteral("Все объекты")};
        for (const model::Building& b : org.buildings)
            choices << b.address();
        const int chosen = d.chooseItem(parent_, title, QStringLiteral("Выберите объект (дом):"),
                                        numbered(choices));
        if (chosen < 0)
            return {};
        target.building = chosen - 1; // "all": -1
    }
    // Also names the file: "Все объекты" for all, otherwise the building's address.
    const QString place = target.building < 0 ? QStringLiteral("Все объекты")
                                              : org.buildings[size_t(target.building)].address();
    const xls::Workbook book =
        reports::ownersSummary({org, engine::results(doc), target, doc.isSample()});
    return deliver(book, title, place, "owners");
}

// The fixed key "comparison" keeps the output choice, and no place goes into the file name.
QString ReportCommands::runComparison(const engine::Comparison& comparison, bool sample) {
    return deliver(reports::periodComparison(comparison, sample), ComparisonTitle, {},
                   "comparison");
}

QString ReportCommands::deliver(const xls::Workbook& book, const QString& title,
                                const QString& place, const std::string& command) {
    Desktop& d = desktop();
    // The last choice of this command first.
    const Output last = outputs_.count(command) ? outputs_.at(command) : Output::Workbook;
    // With last = Pdf the order is Pdf, Workbook, Print. The picked index maps back through this
    // order, not through Output's values.
    std::vector<Output> order{last};
    for (Output o : {Output::Workbook, Output::Pdf, Output::Print})
        if (o != last)
            order.push_back(o);
    QStringList labels;
    for (Output o : order)
        labels << OutputLabels[int(o)];
    const int picked = d.chooseItem(parent_, title, OutputQuestion, labels);
    if (picked < 0)
        return {};
    const Output output = order[size_t(picked)];
    // Stored before anything is written, so the choice is remembered even when the save dialog
    // that follows is cancelled.
    outputs_[command] = output;
    // Printing returns the title when printed, and empty when the preview is closed.
    if (output == Output::Print)
        return print(book.sheet, title) ? title : QString();

    const bool pdf = output == Output::Pdf;
    // The proposed name is the title, the place if there is one, and today's date as dd.MM.yyyy,
    // joined by spaces and passed through fileNameOf.
    QStringList parts{title};
    if (!place.isEmpty())
        parts << place;
    parts << QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    QFileDialog dialog(parent_, fullDialogTitle(QStringLiteral("Сохранить отчет")), folder_);
    dialog.setObjectName(QStringLiteral("ReportSaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(pdf ? QStringLiteral("Документ PDF (*.pdf)")
                             : QStringLiteral("Книга Excel 97-2003 (*.xls)"));
    dialog.setDefaultSuffix(pdf ? QStringLiteral("pdf") : QStringLiteral("xls"));
    dialog.selectFile(fileNameOf(parts.join(QLatin1Char(' ')), pdf ? "pdf" : "xls"));
    const QString path = d.chooseFile(dialog);
    if (path.isEmpty())
        return {};

    // Each saver returns an empty string on success or the reason to show. The PDF takes only the
    // workbook's sheet.
    const QString why = pdf ? reports::savePdf(book.sheet, path.toStdString())
                            : reports::save(book, path.toStdString());
    if (!why.isEmpty()) {
        d.message(parent_, QMessageBox::Critical, Title, why);
        return {};
    }
    // The folder is remembered only after a successful save, both for this object and in the
    // settings.
    folder_ = QFileInfo(path).absolutePath();
    settings::setLastFolder(settings::Folder::Reports, folder_);
    // Failing to open a saved file only informs the user; the path is still returned.
    if (!d.openDocument(path))
        d.message(parent_, QMessageBox::Information, Title,
                  (pdf ? QStringLiteral("Отчет сохранен в файл «%1», но открыть его не удалось: "
                                        "нет программы для документов PDF.")
                       : QStringLiteral("Отчет сохранен в файл «%1», но открыть его не удалось: "
                                        "нет программы для книг Excel."))
                      .arg(QDir::toNativeSeparators(path)));
    return path;
}

void ReportCommands::editFunds() {
    // Modal; the result of exec() is not used here.
    FundsDialog dialog(document_(), parent_);
    dialog.exec();
}
