#include "windows/input/FieldsDialog.h"

#include "engine/format.h"
#include "toolkit/KeyPress.h"
#include "windows/input/Editing.h"

#include <QDialogButtonBox>
#include <QFormLayout>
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
        auto* edit = new QLineEdit(field.text, this);
        edit->setObjectName(QLatin1String(field.name));
        edit->setMinimumWidth(260);
        if (field.kind != Text && field.kind != RequiredText)
            onKeyPress(edit, [](QObject*, QChar& key) { decimalPoint(key); });
        form->addRow(field.label, edit);
        edits_.push_back(edit);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &FieldsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FieldsDialog::reject);
    form->addRow(buttons);
}

QString FieldsDialog::text(int field) const {
    return edits_[field]->text().trimmed();
}

double FieldsDialog::number(int field) const {
    return parseNumber(text(field)).value_or(0);
}

void FieldsDialog::accept() {
    for (size_t i = 0; i < fields_.size(); ++i) {
        const Field& field = fields_[i];
        QLineEdit* edit = edits_[i];
        const QString typed = edit->text().trimmed();
        QString refusal;
        if (field.kind == Text || field.kind == RequiredText) {
            refusal = codePageRefusal(field.label, typed);
            if (refusal.isEmpty() && field.kind == RequiredText && typed.isEmpty())
                refusal = QStringLiteral("Заполните поле «%1».").arg(field.label);
        } else if (!typed.isEmpty()) {
            const std::optional<double> value = parseNumber(typed);
            const bool whole = field.kind == Whole;
            if (!value || *value < 0 || (whole && *value != std::floor(*value)) ||
                (field.maximum >= 0 && *value > field.maximum)) {
                const QString range =
                    field.maximum >= 0
                        ? QStringLiteral("от 0 до %1").arg(format::number(field.maximum))
                        : QStringLiteral("не меньше 0");
                refusal = whole ? QStringLiteral("Поле «%1»: нужно целое число %2, а введено «%3».")
                                : QStringLiteral("Поле «%1»: нужно число %2 (дробная часть "
                                                 "отделяется точкой), а введено «%3».");
                refusal = refusal.arg(field.label, range, edit->text());
            }
        }
        if (!refusal.isEmpty()) {
            refuse(this, windowTitle(), edit, refusal);
            return;
        }
    }
    QDialog::accept();
}
