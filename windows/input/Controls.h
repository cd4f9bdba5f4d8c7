#pragma once

#include <QDate>
#include <QPoint>
#include <QRect>
#include <QString>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The plain controls of the data windows, each given its designer name and
// its designed place within `parent`.

// A caption label sized to its text, placed at `at`.
QLabel* addLabel(QWidget* parent, const QString& name, const QString& text, QPoint at);

// A label at `left` standing level with `control`, which it names for the
// keyboard (its buddy): the text sits 3 pixels below the control's top.
QLabel* addLabelFor(QWidget* control, const QString& name, const QString& text, int left);

// A one-line text field holding `text`.
QLineEdit* addEdit(QWidget* parent, const QString& name, const QRect& at, const QString& text);

// A date picker with a drop-down calendar, showing `date` in the Russian
// short form (01.06.2012) whatever the machine's locale.
QDateEdit* addDatePicker(QWidget* parent, const QString& name, const QRect& at, QDate date);

// A push button that is neither the default nor the cancel button: Enter
// and Esc pressed elsewhere in the window do not press it.
QPushButton* addButton(QWidget* parent, const QString& name, const QRect& at,
                       const QString& caption);
