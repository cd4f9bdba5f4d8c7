/*
 * Builds the modal dialog that adds or changes one cost line, and drives add, change and delete
 * from a breakdown tab. editLine checks that the area may be edited, that the place exists and
 * that a line is selected. A delete then commits directly; an add or change opens a LineDialog
 * built from lineFields, with one editor per field in the same order. On OK, texts() gathers the
 * editors' texts in that order and hands them to the Apply callback, which runs setLine and
 * commits. If it reports an error, the dialog stays open.
 */
#include "windows/calc/linedialog.h"

#include "engine/engine.h"
#include "engine/format.h"
#include "model/number.h"
#include "toolkit/Desktop.h"
#include "toolkit/Fonts.h"
#include "toolkit/KeyPress.h"
#include "toolkit/StringGrid.h"
#include "windows/calc/payscaledialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Every type except Text and Position; these get the decimal-point key handling.
bool numeric(LineField::Type type) {
    return type == LineField::Number || type == LineField::Positive || type == LineField::Integer ||
           type == LineField::NumberText || type == LineField::Numbers ||
           type == LineField::ServiceArea;
}

QWidget* addEditor(QWidget* parent, const LineField& field, const Positions& positions) {
    if (field.type == LineField::Position) {
        auto* combo = new QComboBox(parent);
        // Item data 0 stands for no position. It also catches an empty or unknown id: findData
        // returns -1, and std::max makes it index 0.
        combo->addItem(QStringLiteral("(не указана)"), 0);
        for (const auto& [id, position] : positions)
            combo->addItem(position, id);
        combo->setCurrentIndex(std::max(0, combo->findData(field.text.toInt())));
        return combo;
    }
    auto* edit = new QLineEdit(field.text, parent);
    if (numeric(field.type))
        onKeyPress(edit, [](QObject*, QChar& key) { decimalPoint(key); });
    return edit;
}

} // namespace

// editors_ keeps the order of `fields`, which texts() relies on to match setLine. The object names
// set here are what editor() looks up.
LineDialog::LineDialog(QWidget* parent, const QString& title, const std::vector<LineField>& fields,
                       const Positions& positions, Apply apply)
    : QDialog(parent), apply_(std::move(apply)) {
    setObjectName(QStringLiteral("LineDialog"));
    setWindowTitle(title);
    setFont(tahoma8());
    auto* form = new QFormLayout(this);
    for (const LineField& field : fields) {
        QWidget* editor = addEditor(this, field, positions);
        editor->setObjectName(field.name);
        editor->setMinimumWidth(240);
        form->addRow(field.label, editor);
        editors_.push_back(editor);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

// Returns null when no such editor exists or when it is a combo box.
QLineEdit* LineDialog::editor(const char* name) const {
    return findChild<QLineEdit*>(QLatin1String(name));
}

// Does nothing unless the form has both a grade and a salary editor. The lambdas capture
// `document` by reference, so the dialog must not outlive it.
void LineDialog::showPayRate(model::Document& document) {
    QLineEdit* grade = editor("grade");
    QLineEdit* salary = editor("salary");
    if (!grade || !salary)
        return;
    auto* rate = new QLabel(this);
    rate->setObjectName(QStringLiteral("PayRate"));
    auto* scaleButton = new QPushButton(QStringLiteral("Тарифная сетка..."), this);
    scaleButton->setObjectName(QStringLiteral("PayScaleButton"));
    // Without auto-default, Enter in an editor reaches OK instead of opening the pay scale.
    scaleButton->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addWidget(rate, 1);
    row->addWidget(scaleButton);
    auto* form = static_cast<QFormLayout*>(layout());
    int gradeRow = 0;
    form->getWidgetPosition(grade, &gradeRow, nullptr);
    // Puts the rate row directly under the grade.
    form->insertRow(gradeRow + 1, QStringLiteral("Ставка, руб./мес."), row);

    // An empty or unreadable salary counts as 0. An unreadable grade counts as 0, and a fractional
    // one is truncated. A positive salary takes precedence; otherwise a positive rate from the
    // scale is shown; otherwise the label asks for one of the two.
    auto show = [&document, grade, salary, rate] {
        model::WageLine line;
        const std::optional<double> g = model::readNumber(grade->text());
        const std::optional<double> s =
            salary->text().trimmed().isEmpty() ? 0.0 : model::readNumber(salary->text());
        line.grade = g ? int(*g) : 0;
        line.salary = s.value_or(0);
        const double monthly = engine::payRate(line, document.organisation().payScale);
        if (line.salary > 0)
            rate->setText(QStringLiteral("%1 (оклад)").arg(format::money(monthly)));
        else if (monthly > 0)
            rate->setText(QStringLiteral("%1 (по тарифной сетке, %2 разряд)")
                              .arg(format::money(monthly))
                              .arg(line.grade));
        else
            rate->setText(QStringLiteral("нет: укажите оклад или разряд из тарифной сетки"));
    };
    show();
    connect(grade, &QLineEdit::textChanged, this, show);
    connect(salary, &QLineEdit::textChanged, this, show);
    connect(scaleButton, &QPushButton::clicked, this, [this, &document, show] {
        editPayScale(this, document);
        // Recalculates after the pay scale dialog, since the scale may have changed.
        show();
    });
}

// A combo's text is its selected id, with "0" for none. Any other editor is taken to be a
// QLineEdit, as addEditor creates only these two kinds.
QStringList LineDialog::texts() const {
    QStringList texts;
    for (QWidget* editor : editors_) {
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            texts << combo->currentData().toString();
        else
            texts << static_cast<QLineEdit*>(editor)->text();
    }
    return texts;
}

void LineDialog::accept() {
    // When the callback reports an error, the dialog stays open with the user's input intact.
    if (const QString error = apply_(texts()); !error.isEmpty()) {
        desktop().message(this, QMessageBox::Warning, windowTitle(), error);
        return;
    }
    QDialog::accept();
}

// Converts the view row to a line index: with one fixed row, view row 0 gives index 0. Returns -1
// when nothing is current.
int selectedLine(const StringGrid* grid) {
    const QModelIndex current = grid->currentIndex();
    return current.isValid() ? current.row() + grid->fixedRows() - 1 : -1;
}

void editLine(QWidget* window, model::Document& document, LineAction action, const LinePlace& place,
              const QString& caption, int index) {
    if (const QString reason = document.refusal(model::Area::CostLines); !reason.isEmpty()) {
        desktop().notify(window, QMessageBox::Information, caption, reason);
        return;
    }
    const model::Organisation& org = document.organisation();
    if (!placeExists(org, place)) {
        desktop().message(window, QMessageBox::Information, caption,
                          QStringLiteral("Выберите работу в таблице тарифов."));
        return;
    }
    // An id of 0 is taken as no line at that index.
    const int id = lineId(org, place, index);
    if (action != LineAction::Add && id == 0) {
        desktop().message(
            window, QMessageBox::Information, caption,
            action == LineAction::Change
                ? QStringLiteral("Выберите в таблице строку, которую нужно изменить.")
                : QStringLiteral("Выберите в таблице строку, которую нужно удалить."));
        return;
    }
    if (action == LineAction::Delete) {
        QString question = QStringLiteral("Удалить строку «%1»?").arg(lineName(org, place, id));
        // The warning is added only when other lines depend on this wage line's headcount.
        if (const int provisions = provisionsFor(org, place, id))
            question += QStringLiteral("\nНа эту должность рассчитаны строки обеспечения "
                                       "(инструмент, охрана труда, канцелярские товары): %1. "
                                       "Без нее их суммы станут нулевыми.")
                            .arg(provisions);
        if (desktop().question(window, caption, question) != QMessageBox::Yes)
            return;
        // Edits a copy, so the document changes only through commit.
        model::Organisation edited = org;
        removeLine(edited, place, id);
        if (const QString error = document.commit(edited, lineChange(place)); !error.isEmpty())
            desktop().message(window, QMessageBox::Warning, caption, error);
        return;
    }
    const int editedId = action == LineAction::Add ? 0 : id;
    const QString title =
        caption + (action == LineAction::Add ? QStringLiteral(": новая строка")
                                             : QStringLiteral(": изменение строки"));
    auto* dialog = new LineDialog(
        window, title, lineFields(org, place, editedId), positions(org, place),
        [&document, place, editedId](const QStringList& texts) {
            model::Organisation edited = document.organisation();
            if (const QString error = setLine(edited, place, editedId, texts); !error.isEmpty())
                return error;
            return document.commit(edited, lineChange(place));
        });
    if (place.list == LineList::Wages)
        dialog->showPayRate(document);
    // open() does not block, so editLine returns at once, and the dialog deletes itself when
    // closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}
