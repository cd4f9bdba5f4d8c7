#pragma once

#include "model/costitems.h"
#include "model/document.h"
#include "model/organisation.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

// The cost lines the breakdown tabs edit, as the fields of a line dialog:
// every input of a line, those no grid shows included (absence coefficient,
// working-time norm, bonus, supplements, provision norms, service life).
// Numbers are read by the program's one rule (model::readNumber); an empty
// number field reads as 0. A new wage line starts with a working-time norm:
// the last wage line's, or the calendar's for the period's year. Texts must fit code page 1251, in
// which the database keeps them.

// The lists of lines a breakdown tab shows.
enum class LineList {
    Wages,
    Materials,
    Fuel,
    Assets,
    Repair,
    Tools,
    Protection,
    Other,
    Stationery, // management line only
    Expenses,   // management line only: one of the twelve kinds
};

// The list the tab of cost item `item` shows; none for a tab of figures only.
std::optional<LineList> linesOf(model::CostItem item);

// Where the lines are: a work of a building (by ids) or the management line.
struct LinePlace {
    LineList list;
    bool management = false;
    int building = 0;
    int work = 0;
    int expenseKind = 0; // Expenses: which of the twelve kinds
};

// One field of a line dialog.
struct LineField {
    enum Type {
        Text,
        Number,      // a number, not negative
        Positive,    // a number above 0, never empty
        Integer,     // a whole number, not negative
        NumberText,  // kept as text, but it must read as a number
        Numbers,     // numbers separated by ";"
        Position,    // the id of a wage line of the same work
        ServiceArea, // m² served by one worker, held as its reciprocal; 0: none
    };
    QString name; // object name of its editor
    QString label;
    Type type;
    QString text; // as shown; a position: the wage line's id
};

// The wage lines provision lines may refer to: id and position.
using Positions = std::vector<std::pair<int, QString>>;

// False when the work of `place` is gone.
bool placeExists(const model::Organisation& org, const LinePlace& place);
int lineCount(const model::Organisation& org, const LinePlace& place);
int lineId(const model::Organisation& org, const LinePlace& place, int index);
// The name the user knows the line by (a position, a name, a vehicle).
QString lineName(const model::Organisation& org, const LinePlace& place, int id);

// How many tool, protection and stationery lines are provided for the
// headcount of wage line `id` of the place: deleting it makes their sums 0.
int provisionsFor(const model::Organisation& org, const LinePlace& place, int id);

// The fields of line `id`, or of a new line when `id` is 0.
std::vector<LineField> lineFields(const model::Organisation& org, const LinePlace& place, int id);
Positions positions(const model::Organisation& org, const LinePlace& place);

// Sets line `id` (0: appends a new line) of `org` from `texts`, one per field
// in the order of lineFields. Returns an empty string, or the message that
// names the first field that does not read, `org` then unchanged.
QString setLine(model::Organisation& org, const LinePlace& place, int id, const QStringList& texts);
void removeLine(model::Organisation& org, const LinePlace& place, int id);

// The part of the organisation an edit of `place` changes.
model::Change lineChange(const LinePlace& place);
