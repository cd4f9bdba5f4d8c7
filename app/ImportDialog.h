#pragma once

#include "import/Buildings.h"

#include <QDialog>

#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace model {
class Document;
}

// "Файл" › "Импорт домов...": the buildings of a register kept in a
// spreadsheet. The user picks the sheet, sees which column gives which of the
// building's fields (matched by the headings) and may change each, sees the
// first rows with every refused cell marked and why, and the list of all
// refused rows, which can be saved as .csv. "Импортировать" writes every
// accepted row through the document in one change; a building whose address
// the file already holds is updated or left alone, as chosen once for all.
class ImportDialog : public QDialog {
    Q_OBJECT
public:
    ImportDialog(model::Document& document, const QString& path,
                 std::vector<importing::Sheet> sheets, QWidget* parent = nullptr);

    // How many rows the preview shows.
    static constexpr int previewRows = 20;

    QComboBox* sheetBox() const { return sheetBox_; }
    QComboBox* columnBox(importing::Field field) const { return columnBoxes_[std::size_t(field)]; }
    QTableWidget* preview() const { return preview_; }
    QTableWidget* refusedRows() const { return refused_; }
    QRadioButton* updateExisting() const { return update_; }
    QLabel* summary() const { return summary_; }

    // Writes the accepted rows; true when written (the dialog is then accepted).
    bool importRows();
    // Writes the refused rows with their reasons as a .csv; empty on success,
    // else why not.
    QString saveRefused(const QString& path) const;

private:
    void showSheet(int index);
    void showColumns();
    void check();
    void showPreview();
    void showRefused();
    void askAndSaveRefused();
    importing::Columns chosenColumns() const;
    const importing::Sheet& sheet() const;

    model::Document& document_;
    QString path_;
    std::vector<importing::Sheet> sheets_;
    std::vector<importing::RowResult> rows_;
    QComboBox* sheetBox_;
    std::array<QComboBox*, importing::fieldCount> columnBoxes_{};
    QTableWidget* preview_;
    QTableWidget* refused_;
    QRadioButton* update_;
    QRadioButton* skip_;
    QLabel* summary_;
    QPushButton* import_;
    QPushButton* saveRefused_;
};

// Reads the file at `path` for the import dialog; nullptr, after telling the
// user which file and why, when it cannot be read or holds no rows.
std::unique_ptr<ImportDialog> openImport(model::Document& document, const QString& path,
                                         QWidget* parent);

// The whole command: asks for the file and shows its dialog.
void importBuildings(model::Document& document, QWidget* parent);
