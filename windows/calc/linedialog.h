#pragma once

#include "windows/calc/costlines.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class StringGrid;

// Editing the cost lines of a breakdown tab: "Добавить" and "Изменить" open a
// dialog of the line's fields, "Удалить" asks first. Each edit is committed
// to the document as one change; a document that cannot be written says why
// and nothing changes.

// The fields of one cost line. OK hands their texts to `apply`, which returns
// an empty string when done, or the message to show while the dialog stays
// open with the user's edits.
class LineDialog : public QDialog {
    Q_OBJECT
public:
    using Apply = std::function<QString(const QStringList& texts)>;

    LineDialog(QWidget* parent, const QString& title, const std::vector<LineField>& fields,
               const Positions& positions, Apply apply);

    // One text per field, in order; a position: the chosen wage line's id.
    QStringList texts() const;

    // For a wage line: below its grade, the monthly rate its grade (or salary)
    // gives by `document`'s pay scale, following every edit, and a button
    // that opens the pay scale.
    void showPayRate(model::Document& document);

    void accept() override;

private:
    QLineEdit* editor(const char* name) const;

    std::vector<QWidget*> editors_;
    Apply apply_;
};

// In the order of the tool panels' first three buttons.
enum class LineAction { Add, Change, Delete };

// The line selected in a breakdown grid, counted from 0; -1 when the current
// cell is not on a line's row.
int selectedLine(const StringGrid* grid);

// Carries out `action` on the lines of `place` from `window`, whose tab is
// captioned `caption`. `index` is the line selected in the tab's grid (-1:
// none), which "Изменить" and "Удалить" need.
void editLine(QWidget* window, model::Document& document, LineAction action, const LinePlace& place,
              const QString& caption, int index);
