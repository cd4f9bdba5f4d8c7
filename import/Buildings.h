#pragma once

#include "import/Sheets.h"
#include "model/organisation.h"

#include <QDate>

#include <array>
#include <bitset>

// A register of buildings read from a sheet: which column holds which of the
// building's fields, each row checked and turned into a building, and the
// buildings merged into an organisation.

namespace importing {

enum class Field {
    City,
    Street,
    Number,
    Floors,
    Entrances,
    Lifts,
    Flats,
    ResidentialArea,
    NonResidentialArea,
    Residents,
    YearBuilt,
    ServiceYears,
    Wear,
};
constexpr int fieldCount = 13;

// The field's name as the user reads it ("Площадь жилых помещений").
QString fieldName(Field field);

// The sheet's column of each field (from 0), -1 where none.
using Columns = std::array<int, fieldCount>;

// The column of each field found by its heading, each column given to one
// field at most.
Columns matchHeadings(const Row& headings);

// The row of the headings (from 0): of the sheet's first rows, the one that
// names most fields (a title may stand above it); -1 for an empty sheet.
int headingRow(const Sheet& sheet);

// Why a row was refused: the column at fault (-1: the row as a whole) and
// the reason, in Russian.
struct Refusal {
    int column;
    QString reason;
};

struct RowResult {
    int row = 0; // in the sheet, from 0
    model::Building building;
    std::bitset<fieldCount> given; // the fields whose cells were filled
    std::vector<Refusal> refusals;

    bool accepted() const { return refusals.empty(); }
};

// Every row below the headings that holds anything, checked: an address
// (street and house number) that is not empty and not repeated in the file,
// numbers where numbers belong (not negative; whole where counted; wear up
// to 100 %), texts the database can keep. Years in service come from the
// year built when only that is given, counted to `periodStart`.
std::vector<RowResult> readRows(const Sheet& sheet, const Columns& columns,
                                const QDate& periodStart);

// The same address whatever the case, the "ё" and the spaces.
QString addressKey(const model::Building& building);

struct Merge {
    int added = 0;
    int updated = 0;
    int skipped = 0; // addresses already in the organisation, kept as they were
};

// Adds the accepted rows' buildings to `organisation` (new ones with id 0)
// and, for an address it already holds, overwrites the fields the row fills
// when `updateExisting`, else leaves the building alone.
Merge merge(model::Organisation& organisation, const std::vector<RowResult>& rows,
            bool updateExisting);

} // namespace importing
