#include "windows/input/Controls.h"

#include "toolkit/Language.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

QLabel* addLabel(QWidget* parent, const QString& name, const QString& text, QPoint at) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->adjustSize();
    label->move(at);
    label->lower(); // drawn beneath the fields, as captions on the window itself
    return label;
}

QLabel* addLabelFor(QWidget* control, const QString& name, const QString& text, int left) {
    QLabel* label = addLabel(control->parentWidget(), name, text, QPoint(left, control->y() + 3));
    label->setBuddy(control);
    return label;
}

QLineEdit* addEdit(QWidget* parent, const QString& name, const QRect& at, const QString& text) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setGeometry(at);
    edit->setCursorPosition(0);
    return edit;
}

QDateEdit* addDatePicker(QWidget* parent, const QString& name, const QRect& at, QDate date) {
    auto* picker = new QDateEdit(date, parent);
    picker->setObjectName(name);
    picker->setDisplayFormat(kDateFormat);
    // Month and day names of the drop-down calendar in Russian too; the
    // picker shows no number that the locale could write with a comma.
    picker->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    picker->setCalendarPopup(true);
    picker->setGeometry(at);
    return picker;
}

QPushButton* addButton(QWidget* parent, const QString& name, const QRect& at,
                       const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setGeometry(at);
    return button;
}
