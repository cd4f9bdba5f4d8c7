/*
 * Runs the building import from a spreadsheet. importBuildings checks that the document allows
 * building edits, asks for a file and calls openImport, which reads the sheets and turns down a
 * file with none or with no rows under headings. In the dialog, choosing a sheet runs showColumns,
 * which refills every field's column box from the heading matches, and then check; choosing a
 * column runs check alone. check rebuilds rows_, which the preview, the refused list, the summary,
 * saveRefused and importRows all read.
 */
#include "app/ImportDialog.h"

#include "model/document.h"
#include "toolkit/Desktop.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QVBoxLayout>

using importing::Field;

namespace {

const QString kTitle = QStringLiteral("Импорт домов");
// A refused cell, marked in the preview.
const QColor kRefusedCell(255, 200, 200);

QString quoted(const QString& path) {
    return QStringLiteral("«%1»").arg(QDir::toNativeSeparators(path));
}

// "A", "B", ..., "Z", "AA", ... as spreadsheets name their columns.
QString columnLetters(int column) {
    QString letters;
    // Bijective base 26. Column 0 gives A and 25 gives Z; 26 gives AA (n=27: 26 % 26 is A, then
    // n=1 gives A); 27 gives AB.
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar('A' + (n - 1) % 26));
    return letters;
}

const importing::Row& headingsOf(const importing::Sheet& sheet) {
    // Returned by reference, so a sheet with no heading row needs a lasting empty row to point at.
    static const importing::Row none;
    const int row = importing::headingRow(sheet);
    return row < 0 ? none : sheet.rows[std::size_t(row)];
}

int columnCount(const importing::Sheet& sheet) {
    // Rows may differ in length; the widest one decides how many columns are offered and shown.
    std::size_t count = 0;
    for (const importing::Row& row : sheet.rows)
        count = std::max(count, row.size());
    return int(count);
}

// Each column's letters with its heading, if it has one.
QStringList columnTitles(const importing::Sheet& sheet) {
    const importing::Row& headings = headingsOf(sheet);
    QStringList titles;
    for (int column = 0; column < columnCount(sheet); ++column) {
        const QString heading = std::size_t(column) < headings.size()
                                    ? headings[std::size_t(column)].text.simplified()
                                    : QString();
        titles << (heading.isEmpty()
                       ? columnLetters(column)
                       : QStringLiteral("%1: %2").arg(columnLetters(column), heading));
    }
    return titles;
}

QString reasons(const importing::RowResult& row) {
    QStringList texts;
    for (const importing::Refusal& r : row.refusals)
        texts << r.reason;
    return texts.join(QStringLiteral("; "));
}

// A field of a .csv written for spreadsheet programs: quoted, quotes doubled.
QString csvField(const QString& text) {
    QString field = text;
    // A quote inside becomes two quotes, so x"y is written as "x""y".
    return QLatin1Char('"') + field.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

bool hasDataRows(const importing::Sheet& sheet) {
    const int headings = importing::headingRow(sheet);
    // True only when there is a heading row and at least one row after it: a one-row sheet with
    // its headings on row 0 gives false.
    return headings >= 0 && std::size_t(headings) + 1 < sheet.rows.size();
}

} // namespace

ImportDialog::ImportDialog(model::Document& document, const QString& path,
                           std::vector<importing::Sheet> sheets, QWidget* parent)
    : QDialog(parent), document_(document), path_(path), sheets_(std::move(sheets)) {
    setObjectName(QStringLiteral("ImportDialog"));
    setWindowTitle(fullDialogTitle(kTitle));
    auto* layout = new QVBoxLayout(this);

    auto* source = new QFormLayout;
    source->addRow(QStringLiteral("Файл:"), new QLabel(QDir::toNativeSeparators(path)));
    sheetBox_ = new QComboBox;
    sheetBox_->setObjectName(QStringLiteral("SheetBox"));
    for (const importing::Sheet& s : sheets_)
        sheetBox_->addItem(s.name);
    source->addRow(QStringLiteral("Лист:"), sheetBox_);
    layout->addLayout(source);

    auto* columns = new QGroupBox(QStringLiteral("Столбцы листа, из которых берутся сведения"));
    auto* grid = new QGridLayout(columns);
    for (int f = 0; f < importing::fieldCount; ++f) {
        auto* box = new QComboBox;
        box->setObjectName(QStringLiteral("ColumnBox%1").arg(f));
        columnBoxes_[std::size_t(f)] = box;
        // Seven fields to a column pair: field 9 goes to grid row 2, with its label in grid column
        // 2 and its box in column 3.
        const int row = f % 7, pair = f / 7;
        grid->addWidget(new QLabel(importing::fieldName(Field(f))), row, pair * 2);
        grid->addWidget(box, row, pair * 2 + 1);
        // activated fires only on the user's choice, not when showColumns refills and sets the
        // boxes, so a sheet change runs check once rather than once per box.
        connect(box, &QComboBox::activated, this, &ImportDialog::check);
    }
    layout->addWidget(columns);

    preview_ = new QTableWidget;
    preview_->setObjectName(QStringLiteral("PreviewTable"));
    preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(new QLabel(QStringLiteral("Первые строки листа (отказанные ячейки "
                                                "выделены, причина — в подсказке):")));
    layout->addWidget(preview_, 3);

    auto* existing = new QGroupBox(QStringLiteral("Дом с адресом, который уже есть в базе"));
    auto* choice = new QHBoxLayout(existing);
    update_ = new QRadioButton(QStringLiteral("обновить его сведения"));
    update_->setObjectName(QStringLiteral("UpdateExisting"));
    skip_ = new QRadioButton(QStringLiteral("оставить как есть"));
    skip_->setObjectName(QStringLiteral("SkipExisting"));
    skip_->setChecked(true);
    choice->addWidget(update_);
    choice->addWidget(skip_);
    choice->addStretch();
    layout->addWidget(existing);

    summary_ = new QLabel;
    summary_->setObjectName(QStringLiteral("SummaryLabel"));
    layout->addWidget(summary_);
    refused_ = new QTableWidget(0, 3);
    refused_->setObjectName(QStringLiteral("RefusedTable"));
    refused_->setHorizontalHeaderLabels(
        {QStringLiteral("Строка"), QStringLiteral("Адрес"), QStringLiteral("Причина отказа")});
    refused_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    refused_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    refused_->verticalHeader()->hide();
    refused_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(refused_, 2);

    auto* buttons = new QDialogButtonBox;
    saveRefused_ = buttons->addButton(QStringLiteral("Сохранить отказы в .csv..."),
                                      QDialogButtonBox::ActionRole);
    saveRefused_->setObjectName(QStringLiteral("SaveRefusedButton"));
    import_ = buttons->addButton(QStringLiteral("Импортировать"), QDialogButtonBox::AcceptRole);
    import_->setObjectName(QStringLiteral("ImportButton"));
    buttons->addButton(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    layout->addWidget(buttons);
    connect(saveRefused_, &QPushButton::clicked, this, &ImportDialog::askAndSaveRefused);
    connect(import_, &QPushButton::clicked, this, &ImportDialog::importRows);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected only after every widget exists, so filling the box with sheet names earlier could
    // not show a sheet into a half-built dialog.
    connect(sheetBox_, &QComboBox::currentIndexChanged, this, &ImportDialog::showSheet);

    resize(1000, 800);
    // The first sheet that holds rows under its headings.
    const auto first = std::find_if(sheets_.begin(), sheets_.end(), hasDataRows);
    const int index = first == sheets_.end() ? 0 : int(first - sheets_.begin());
    // Adding the first name already made index 0 current, and setting a box to its current index
    // emits no change, so that case is shown directly. When no sheet holds data rows, the first
    // sheet is shown.
    if (sheetBox_->currentIndex() == index)
        showSheet(index);
    else
        sheetBox_->setCurrentIndex(index);
}

const importing::Sheet& ImportDialog::sheet() const {
    // Clamped because the box reports -1 while it holds no items.
    return sheets_[std::size_t(std::max(sheetBox_->currentIndex(), 0))];
}

void ImportDialog::showSheet(int index) {
    // Index -1 arrives when the box is emptied, and then there is no sheet to show.
    if (index < 0)
        return;
    showColumns();
    check();
}

// Offers every column of the sheet to each field, the heading's match chosen.
void ImportDialog::showColumns() {
    const importing::Columns matched = importing::matchHeadings(headingsOf(sheet()));
    const QStringList titles = columnTitles(sheet());
    for (int f = 0; f < importing::fieldCount; ++f) {
        QComboBox* box = columnBoxes_[std::size_t(f)];
        box->clear();
        // Data -1 stands for no column, and chosenColumns passes it on as such.
        box->addItem(QStringLiteral("(нет)"), -1);
        for (int c = 0; c < titles.size(); ++c)
            box->addItem(titles[c], c);
        // A match of -1 selects the no-column entry.
        box->setCurrentIndex(box->findData(matched[std::size_t(f)]));
    }
}

importing::Columns ImportDialog::chosenColumns() const {
    importing::Columns columns;
    for (int f = 0; f < importing::fieldCount; ++f)
        columns[std::size_t(f)] = columnBoxes_[std::size_t(f)]->currentData().toInt();
    return columns;
}

// Checks every row against the columns chosen and shows the outcome.
void ImportDialog::check() {
    // rows_ is rebuilt whole on each check, and the period start from the document's parameters
    // goes to the row reader along with the columns.
    rows_ = importing::readRows(sheet(), chosenColumns(),
                                document_.organisation().parameters.periodStart);
    showPreview();
    showRefused();
    model::Organisation trial = document_.organisation();
    // The trial merge runs on a throwaway copy and always with updating on, so the summary's
    // figures do not depend on the radio buttons and the document is not changed.
    const importing::Merge merged = importing::merge(trial, rows_, true);
    const auto refused =
        std::count_if(rows_.begin(), rows_.end(), [](const auto& r) { return !r.accepted(); });
    summary_->setText(QStringLiteral("Строк с данными: %1; новых домов: %2; с адресом, который "
                                     "уже есть в базе: %3; отказано: %4.")
                          .arg(rows_.size())
                          .arg(merged.added)
                          .arg(merged.updated)
                          .arg(refused));
    // Enabled by that trial, so when only existing addresses are accepted and leaving them as they
    // are is chosen, the button stays enabled and importRows reports that nothing can be imported.
    import_->setEnabled(merged.added + merged.updated > 0);
    saveRefused_->setEnabled(refused > 0);
}

void ImportDialog::showPreview() {
    const importing::Sheet& s = sheet();
    QStringList titles = columnTitles(s);
    const int columns = int(titles.size());
    // At most previewRows results, in rows_ order; each result's row indexes the sheet's rows and
    // is shown 1-based in the vertical header.
    const int shown = std::min(int(rows_.size()), previewRows);
    preview_->clear();
    preview_->setColumnCount(columns + 1);
    preview_->setRowCount(shown);
    // One column past the sheet's columns holds each row's joined reasons.
    preview_->setHorizontalHeaderLabels(titles << QStringLiteral("Причина отказа"));
    for (int r = 0; r < shown; ++r) {
        const importing::RowResult& row = rows_[std::size_t(r)];
        const importing::Row& cells = s.rows[std::size_t(row.row)];
        preview_->setVerticalHeaderItem(r, new QTableWidgetItem(QString::number(row.row + 1)));
        for (int c = 0; c < columns; ++c)
            preview_->setItem(r, c,
                              new QTableWidgetItem(std::size_t(c) < cells.size()
                                                       ? cells[std::size_t(c)].text
                                                       : QString()));
        preview_->setItem(r, columns, new QTableWidgetItem(reasons(row)));
        for (const importing::Refusal& refusal : row.refusals) {
            QTableWidgetItem* item =
                preview_->item(r, refusal.column >= 0 ? refusal.column : columns);
            item->setBackground(kRefusedCell);
            // Several refusals on one cell stack their reasons on separate lines of its tooltip.
            item->setToolTip(item->toolTip().isEmpty()
                                 ? refusal.reason
                                 : item->toolTip() + QLatin1Char('\n') + refusal.reason);
        }
    }
    preview_->resizeColumnsToContents();
}

void ImportDialog::showRefused() {
    // Emptied and refilled on each check, listing only refused rows.
    refused_->setRowCount(0);
    for (const importing::RowResult& row : rows_) {
        if (row.accepted())
            continue;
        const int r = refused_->rowCount();
        refused_->insertRow(r);
        refused_->setItem(r, 0, new QTableWidgetItem(QString::number(row.row + 1)));
        refused_->setItem(r, 1, new QTableWidgetItem(row.building.address()));
        refused_->setItem(r, 2, new QTableWidgetItem(reasons(row)));
    }
}

QString ImportDialog::saveRefused(const QString& path) const {
    const importing::Sheet& s = sheet();
    QStringList lines;
    // The first line holds the row number and reason, then the sheet's own headings, so each
    // refused row's cells, which follow the same two fields, line up under their original
    // headings.
    QStringList heading{csvField(QStringLiteral("Строка")), csvField(QStringLiteral("Причина"))};
    for (const importing::Cell& cell : headingsOf(s))
        heading << csvField(cell.text);
    // Fields are separated by semicolons.
    lines << heading.join(QLatin1Char(';'));
    for (const importing::RowResult& row : rows_) {
        if (row.accepted())
            continue;
        QStringList fields{csvField(QString::number(row.row + 1)), csvField(reasons(row))};
        for (const importing::Cell& cell : s.rows[std::size_t(row.row)])
            fields << csvField(cell.text);
        lines << fields.join(QLatin1Char(';'));
    }
    // UTF-8 with its mark, so that spreadsheet programs read the Cyrillic
    // right; written whole or not at all.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    file.write("\xEF\xBB\xBF");
    // Lines end with CR LF, including after the last line.
    file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    if (!file.commit())
        return file.errorString();
    return {};
}

void ImportDialog::askAndSaveRefused() {
    QFileDialog dialog(this, QStringLiteral("Сохранить отказанные строки"));
    dialog.setObjectName(QStringLiteral("SaveRefusedDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Текст с разделителями (*.csv)"));
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    const QFileInfo source(path_);
    dialog.setDirectory(source.absolutePath());
    // The suggested name sits beside the source file: houses.xlsx suggests "houses - отказы.csv"
    // in the same folder.
    dialog.selectFile(source.completeBaseName() + QStringLiteral(" - отказы.csv"));
    const QString path = desktop().chooseFile(dialog);
    // An empty path means the user chose no file.
    if (path.isEmpty())
        return;
    if (const QString why = saveRefused(path); !why.isEmpty())
        desktop().message(this, QMessageBox::Warning, kTitle,
                          QStringLiteral("Файл %1 не записан: %2.").arg(quoted(path), why));
}

bool ImportDialog::importRows() {
    model::Organisation edited = document_.organisation();
    // Here the radio choice decides whether buildings with existing addresses are updated or
    // skipped.
    const importing::Merge merged = importing::merge(edited, rows_, update_->isChecked());
    if (merged.added + merged.updated == 0) {
        desktop().message(this, QMessageBox::Information, kTitle,
                          QStringLiteral("Нет строк, которые можно импортировать."));
        return false;
    }
    model::Change change{model::Change::Buildings};
    change.source = path_;
    // A refusal by the document leaves the dialog open and the document as it was, since only the
    // copy was edited.
    if (const QString why = document_.commit(edited, change); !why.isEmpty()) {
        desktop().message(this, QMessageBox::Warning, kTitle, why);
        return false;
    }
    const auto refused =
        std::count_if(rows_.begin(), rows_.end(), [](const auto& r) { return !r.accepted(); });
    desktop().message(this, QMessageBox::Information, kTitle,
                      QStringLiteral("Из файла %1 добавлено домов: %2, обновлено: %3, оставлено "
                                     "как есть: %4; отказано строк: %5.")
                          .arg(quoted(path_))
                          .arg(merged.added)
                          .arg(merged.updated)
                          .arg(merged.skipped)
                          .arg(refused));
    // Accepted only after the document took the change and the user saw the counts.
    accept();
    return true;
}

std::unique_ptr<ImportDialog> openImport(model::Document& document, const QString& path,
                                         QWidget* parent) {
    QString why;
    std::vector<importing::Sheet> sheets;
    try {
        // readSheets reports an unreadable file by throwing ReadError, whose reason goes into the
        // same message as the two emptiness checks.
        sheets = importing::readSheets(path);
        if (sheets.empty())
            why = QStringLiteral("в файле нет листов");
        else if (std::none_of(sheets.begin(), sheets.end(), hasDataRows))
            why = QStringLiteral("в файле нет строк под заголовками столбцов");
    } catch (const importing::ReadError& error) {
        why = error.reason;
    }
    if (!why.isEmpty()) {
        desktop().message(parent, QMessageBox::Warning, kTitle,
                          QStringLiteral("Файл %1 не прочитан: %2.").arg(quoted(path), why));
        // nullptr tells importBuildings to stop; the user has already been told why.
        return nullptr;
    }
    return std::make_unique<ImportDialog>(document, path, std::move(sheets), parent);
}

void importBuildings(model::Document& document, QWidget* parent) {
    // Checked before the file dialog, so a user who may not change buildings is told so instead of
    // choosing a file for nothing.
    if (const QString why = document.refusal(model::Area::Buildings); !why.isEmpty()) {
        desktop().message(parent, QMessageBox::Information, kTitle, why);
        return;
    }
    QFileDialog dialog(parent, QStringLiteral("Укажите таблицу с домами:"));
    dialog.setObjectName(QStringLiteral("ImportFileDialog"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(importing::spreadsheetFilter());
    const QString path = desktop().chooseFile(dialog);
    if (path.isEmpty())
        return;
    // exec is modal, and the unique_ptr deletes the dialog once it returns, however it was closed.
    if (std::unique_ptr<ImportDialog> import = openImport(document, path, parent))
        import->exec();
}
