/*
 * Builds a form with one row per field: a combo box for a choice, a line edit otherwise, and the
 * OK and Cancel buttons as the last row. Labels added through addDerived sit above the buttons and
 * are recomputed from the current texts whenever any field changes. On OK every field is checked
 * in order, and the first one that fails is refused with a message and the focus. The dialog
 * closes only when all fields pass; callers then read the texts and numbers by field index.
 */
#include "windows/input/FieldsDialog.h"

#include "engine/format.h"
#include "model/number.h"
#include "toolkit/KeyPress.h"
#include "windows/input/Editing.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

FieldsDialog::FieldsDialog(QWidget* parent, const QString& title, std::vector<Field> fields)
    : QDialog(parent), fields_(std::move(fields)) {
    setWindowTitle(title);
    // A dialog is a window of its own: it takes the font of its window.
    if (parent)
        setFont(parent->font());
    auto* form = new QFormLayout(this);
    for (const Field& field : fields_) {
        QWidget* editor;
        if (field.kind == Choice) {
            auto* box = new QComboBox(this);
            box->addItems(field.choices);
            // A text from before the list stays what it was until changed.
            if (!field.choices.contains(field.text))
                box->addItem(field.text);
            box->setCurrentText(field.text);
            connect(box, &QComboBox::currentTextChanged, this, &FieldsDialog::showDerived);
            editor = box;
        } else {
            auto* edit = new QLineEdit(field.text, this);
            // Every kind but the two text kinds is numeric, so only numeric fields get their keys
            // passed through decimalPoint.
            if (field.kind != Text && field.kind != RequiredText)
                onKeyPress(edit, [](QObject*, QChar& key) { decimalPoint(key); });
            connect(edit, &QLineEdit::textChanged, this, &FieldsDialog::showDerived);
            editor = edit;
        }
        editor->setObjectName(QLatin1String(field.name));
        editor->setMinimumWidth(260);
        form->addRow(field.label, editor);
        // edits_ follows fields_ index for index, which text() and accept() rely on.
        edits_.push_back(editor);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &FieldsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FieldsDialog::reject);
    form->addRow(buttons);
}

QString FieldsDialog::text(int field) const {
    if (auto* box = qobject_cast<QComboBox*>(edits_[field]))
        return box->currentText().trimmed();
    return static_cast<QLineEdit*>(edits_[field])->text().trimmed();
}

void FieldsDialog::addDerived(const char* name, const QString& label,
                              std::function<QString(const FieldsDialog&)> show) {
    auto* shown = new QLabel(this);
    shown->setObjectName(QLatin1String(name));
    auto* form = static_cast<QFormLayout*>(layout());
    // The last row holds the buttons, so each derived label goes just above them.
    form->insertRow(form->rowCount() - 1, label, shown);
    derived_.push_back([this, shown, show = std::move(show)] { shown->setText(show(*this)); });
    // Run once at once, so the label shows a value before anything is typed; later edits reach it
    // through showDerived.
    derived_.back()();
}

void FieldsDialog::showDerived() {
    for (const auto& show : derived_)
        show();
}

double FieldsDialog::number(int field) const {
    // Reads as 0 whenever readNumber yields nothing, as for an empty field; accept has already
    // refused non-empty unreadable ones.
    return model::readNumber(text(field)).value_or(0);
}

void FieldsDialog::accept() {
    for (size_t i = 0; i < fields_.size(); ++i) {
        const Field& field = fields_[i];
        QWidget* edit = edits_[i];
        const QString typed = text(int(i));
        QString refusal;
        if (field.kind == Text || field.kind == RequiredText || field.kind == Choice) {
            refusal = codePageRefusal(field.label, typed);
            if (refusal.isEmpty() && field.kind == RequiredText && typed.isEmpty())
                refusal = QStringLiteral("Заполните поле «%1».").arg(field.label);
        } else if (!typed.isEmpty()) {
            const std::optional<double> value = model::readNumber(typed);
            const bool whole = field.kind == Whole;
            if (!value || *value < 0 || (whole && *value != std::floor(*value)) ||
                (field.maximum >= 0 && *value > field.maximum)) {
                const QString range =
                    field.maximum >= 0
                        ? QStringLiteral("от 0 до %1").arg(format::number(field.maximum))
                        : QStringLiteral("не меньше 0");
                refusal = whole ? QStringLiteral("Поле «%1»: нужно целое число %2, а введено «%3».")
                                : QStringLiteral("Поле «%1»: нужно число %2 (дробная часть "
                                                 "отделяется запятой или точкой), а введено "
                                                 "«%3».");
                refusal = refusal.arg(field.label, range, typed);
            }
        }
        if (!refusal.isEmpty()) {
            // Stops at the first refused field, so the user sees one message at a time and the
            // dialog stays open.
            refuse(this, windowTitle(), edit, refusal);
            return;
        }
    }
    QDialog::accept();
}
