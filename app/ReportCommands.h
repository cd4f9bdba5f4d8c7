#pragma once

#include "reports/Reports.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <string>

class QMenu;
class QWidget;

namespace model {
class Document;
}

// The "Отчеты" commands and the report buttons of the calculation windows:
// each writes a filled report for the document's organisation. A report for
// one building or work takes the one its window (or the active window) has
// chosen (its properties "selectedBuildingId" and
// "selectedWorkId", model ids) and otherwise asks. The file is chosen in a
// save dialog (the folder used last, a name made of the report's title, the
// building and the date), written through a temporary file and opened with
// the desktop's application for it. Every question and message goes through
// the desktop seam.
class ReportCommands : public QObject {
    Q_OBJECT
public:
    ReportCommands(std::function<model::Document&()> document,
                   std::function<QWidget*()> activeWindow, QWidget* parent);

    // Adds the items of the reports that have no item of their own in the
    // "Отчеты" menu: the average tariffs by degree of improvement, the
    // breakdowns by object and of the management, the development funds
    // with their entry dialog.
    void addItems(QMenu* reports);

    // Connects the report buttons of a calculation window; other windows
    // have none.
    void watch(QWidget* window);

    // Writes report `name` (a template name, "T7"), a breakdown of `lines`;
    // a building or work is taken from `window` (none: the active window).
    // Returns the file written, or empty when cancelled or refused (the user
    // has been told why).
    QString run(const std::string& name, reports::Lines lines = reports::Lines::Building,
                QWidget* window = nullptr);

    // Writes the owners' summary of the building `window` (none: the active
    // window) has chosen or, when it names none, of the building or all
    // buildings the user picks. Returns as run() does.
    QString runOwnersSummary(QWidget* window = nullptr);

    // Writes the comparison of two periods; `sample` when the open side is
    // the built-in sample. Returns as run() does.
    QString runComparison(const engine::Comparison& comparison, bool sample);

    // The development funds' entry dialog.
    void editFunds();

    // Where a report goes: the user picks it for each command, and the
    // command offers the last choice first for the rest of the session.
    enum class Output { Workbook, Pdf, Print };

    // The folder the save dialog opens in.
    QString folder() const { return folder_; }
    void setFolder(const QString& folder) { folder_ = folder; }

private:
    // Asks where the report goes, then saves, prints or opens it. Returns the
    // file written (for the printer: the report's title), or empty.
    QString deliver(const xls::Workbook& book, const QString& title, const QString& place,
                    const std::string& command);

    std::function<model::Document&()> document_;
    std::function<QWidget*()> activeWindow_;
    QWidget* parent_;
    QString folder_;
    std::map<std::string, Output> outputs_; // the last choice, by command
};
