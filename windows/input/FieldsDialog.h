#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// A small dialog of labelled one-line fields with "OK" and "Отмена", for
// entering one item: a building's address or characteristics, a work. "OK"
// checks every field first; a field that cannot be taken is named in a
// message and the dialog stays open with the focus in it.
class FieldsDialog : public QDialog {
    Q_OBJECT
public:
    enum Kind {
        Text,         // any text in code page 1251
        RequiredText, // the same, not empty
        Number,       // a number with a decimal point, at least 0; empty is 0
        Whole,        // a whole number, at least 0; empty is 0
        NumberText,   // kept as typed, but it must read as a Number
        Choice,       // one of `choices`, or the text as it was when it is none of them
    };
    struct Field {
        const char* name; // the edit's object name
        QString label;
        Kind kind;
        QString text;
        double maximum = -1; // for numbers; below 0: none
        QStringList choices = {};
    };

    FieldsDialog(QWidget* parent, const QString& title, std::vector<Field> fields);

    QString text(int field) const;
    double number(int field) const;

    // Adds a read-only line below the fields, labelled `label`, showing what
    // `show` makes of the fields; it follows every change of a field.
    void addDerived(const char* name, const QString& label,
                    std::function<QString(const FieldsDialog&)> show);

    void accept() override;

private:
    std::vector<Field> fields_;
    std::vector<QWidget*> edits_;
    std::vector<std::function<void()>> derived_;

    void showDerived();
};
