/*
 * Runs the pay scale dialog: a base rate field and a table with one row per grade, whose monthly
 * rate is recomputed as base times coefficient after every edit. The constructor fills both from
 * the document's organisation. It asks the document for its refusal of the pay scale area (never
 * for the sample) and disables OK when one is given. On OK, accept reads the fields through take
 * into a copy of the organisation and commits the copy only when the scale differs. It then
 * recalculates the document behind a progress dialog. editPayScale runs the dialog modally.
 */
#include "windows/calc/payscaledialog.h"

#include "engine/format.h"
#include "model/number.h"
#include "toolkit/Desktop.h"
#include "toolkit/Fonts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Shared by the window, the progress dialog and every warning, so all of them carry one caption.
const QString title = QStringLiteral("Тарифная сетка");
// Serves both as the form's label and as the field name that take puts into its refusal message.
const QString baseRateName = QStringLiteral("Базовая ставка (оклад 1 разряда при коэффициенте "
                                            "1), руб./мес.");
// Column indexes into the grade table; their order must match the header labels set in the
// constructor.
enum Column { GradeColumn, CoefficientColumn, RateColumn };

// Grade numbers and rates are computed, so only the coefficient column is left editable; every
// number cell is right-aligned alike.
QTableWidgetItem* readOnlyItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// A recalculation that shows its progress only when it takes a while.
QString recalculate(QWidget* parent, model::Document& document) {
    // The null cancel text gives no cancel button, and the range 0..0 shows a busy bar until the
    // first callback sets a maximum. The dialog appears only if the work outlasts 500 ms.
    QProgressDialog progress(QStringLiteral("Пересчет тарифов по новой тарифной сетке..."),
                             QString(), 0, 0, parent);
    progress.setWindowTitle(title);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    // Sets the maximum before the value on each call, so the value never exceeds a stale maximum:
    // done 10 of total 40 shows a quarter. The returned text is the document's error, empty on
    // success.
    return document.recalculate([&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
    });
}

} // namespace

PayScaleDialog::PayScaleDialog(QWidget* parent, model::Document& document)
    : QDialog(parent), document_(document) {
    setObjectName(QStringLiteral("PayScaleDialog"));
    setWindowTitle(title);
    setFont(tahoma8());
    const model::PayScale& scale = document.organisation().payScale;

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    baseRate = new QLineEdit(format::number(scale.baseRate), this);
    baseRate->setObjectName(QStringLiteral("BaseRate"));
    form->addRow(baseRateName, baseRate);
    layout->addLayout(form);

    // One row per stored coefficient, so row indexes address gradeCoefficients directly in
    // showRates and take.
    grades = new QTableWidget(int(scale.gradeCoefficients.size()), 3, this);
    grades->setObjectName(QStringLiteral("Grades"));
    grades->setHorizontalHeaderLabels({QStringLiteral("Разряд"), QStringLiteral("Коэффициент"),
                                       QStringLiteral("Ставка, руб./мес.")});
    grades->verticalHeader()->hide();
    grades->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    for (int row = 0; row < grades->rowCount(); ++row) {
        // Row 0 is grade 1.
        grades->setItem(row, GradeColumn, readOnlyItem(QString::number(row + 1)));
        auto* coefficient =
            new QTableWidgetItem(format::number(scale.gradeCoefficients[size_t(row)]));
        coefficient->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grades->setItem(row, CoefficientColumn, coefficient);
        // Left blank here; showRates fills it.
        grades->setItem(row, RateColumn, readOnlyItem(QString()));
    }
    grades->setMinimumSize(420, 300);
    layout->addWidget(grades);

    auto* note = new QLabel(this);
    note->setObjectName(QStringLiteral("ReadOnlyNote"));
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok = buttons->button(QDialogButtonBox::Ok);
    ok->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &PayScaleDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PayScaleDialog::reject);
    layout->addWidget(buttons);

    // The sample gets no refusal, so its OK stays enabled and accept closes without writing.
    // Otherwise any refusal disables OK and appears in the note.
    const QString reason =
        document.isSample() ? QString() : document.refusal(model::Area::PayScale);
    ok->setEnabled(reason.isEmpty());
    note->setText(reason);
    note->setVisible(!reason.isEmpty());

    // Called once before the signals are connected, so the rates are already shown when the dialog
    // opens.
    showRates();
    connect(baseRate, &QLineEdit::textChanged, this, &PayScaleDialog::showRates);
    // Only coefficient edits matter; the rate cells are written under a signal blocker, so they do
    // not re-enter here.
    connect(grades, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == CoefficientColumn)
            showRates();
    });
}

// Each grade's monthly rate as the fields now read; a blank where one does not.
void PayScaleDialog::showRates() {
    // A blank where either number fails to read. For example, base 10000 and coefficient 1.5 give
    // the money text of 15000.
    const std::optional<double> base = model::readNumber(baseRate->text());
    // Without the blocker, each rate write would emit itemChanged on the table.
    const QSignalBlocker quiet(grades);
    for (int row = 0; row < grades->rowCount(); ++row) {
        const std::optional<double> coefficient =
            model::readNumber(grades->item(row, CoefficientColumn)->text());
        grades->item(row, RateColumn)
            ->setText(base && coefficient ? format::money(*base * *coefficient) : QString());
    }
}

// Reads the fields into `scale`, or names the first that is no number.
bool PayScaleDialog::take(model::PayScale& scale) {
    // Negative values are refused as well as unreadable ones. The base rate is stored before the
    // coefficients are checked, so a failed call may leave `scale` partly filled; accept then
    // discards that copy.
    const std::optional<double> base = model::readNumber(baseRate->text());
    if (!base || *base < 0) {
        desktop().message(this, QMessageBox::Warning, title,
                          model::numberRefusal(baseRateName, baseRate->text()));
        baseRate->setFocus();
        return false;
    }
    scale.baseRate = *base;
    for (int row = 0; row < grades->rowCount(); ++row) {
        QTableWidgetItem* item = grades->item(row, CoefficientColumn);
        const std::optional<double> coefficient = model::readNumber(item->text());
        if (!coefficient || *coefficient < 0) {
            desktop().message(
                this, QMessageBox::Warning, title,
                model::numberRefusal(QStringLiteral("Коэффициент %1 разряда").arg(row + 1),
                                     item->text()));
            // Puts the cursor on the offending cell so the user can correct it at once.
            grades->setCurrentItem(item);
            grades->setFocus();
            return false;
        }
        // The index stays in range because `scale` is a copy of the same organisation whose
        // coefficient count set the row count.
        scale.gradeCoefficients[size_t(row)] = *coefficient;
    }
    return true;
}

// The sample is only shown: OK closes it and writes nothing.
void PayScaleDialog::accept() {
    if (document_.isSample()) {
        QDialog::accept();
        return;
    }
    // Works on a copy, so the document is untouched until commit succeeds.
    model::Organisation edited = document_.organisation();
    if (!take(edited.payScale))
        return;
    // An unchanged scale is neither committed nor recalculated.
    if (edited.payScale == document_.organisation().payScale) {
        QDialog::accept();
        return;
    }
    // A commit error keeps the dialog open with the user's values.
    if (const QString error = document_.commit(edited, {model::Change::PayScale});
        !error.isEmpty()) {
        desktop().message(this, QMessageBox::Warning, title, error);
        return;
    }
    // The scale is written; a failed recalculation is reported and the
    // dialog closes all the same.
    if (const QString error = recalculate(this, document_); !error.isEmpty())
        desktop().message(this, QMessageBox::Warning, title, error);
    QDialog::accept();
}

// The dialog lives on the stack, and exec blocks until it is closed.
void editPayScale(QWidget* parent, model::Document& document) {
    PayScaleDialog dialog(parent, document);
    dialog.exec();
}
