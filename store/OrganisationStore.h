#pragma once

#include "model/document.h"
#include "model/organisation.h"
#include "model/results.h"
#include "store/Database.h"
#include "store/Link.h"

#include <functional>

// The organisation in a database file or on a server: read whole, written
// one part at a time, and the results of a recalculation written beside it.
// Every write is one transaction with its journal row (nested in the
// caller's, where the caller has begun one on the link): on any failure (a
// text outside a file's code page 1251, a number that does not read, the
// disk, the server) nothing is written and a StoreError says why, naming the
// field where a field is at fault. Each function taking a Database runs the
// same on that file's link.

namespace store {

// Everything the file holds about the organisation: its particulars, tax
// regime (the rates of the regime chosen), parameters and deflators, pay
// scale, buildings with their works and cost lines, the management line and
// the development funds. Works whose building the file does not hold are not
// read.
model::Organisation readOrganisation(Link& link);
model::Organisation readOrganisation(const Database& db);

// Writes the part of `edited` that `change` names. Buildings, works and cost
// lines with id 0 are new: they get ids (written back into `edited`) above
// every id in use, buildings also above every building that results or works
// still name, works above every work that any cost line or result names. A
// new building is written with its works; a removed building takes its works,
// their cost lines and their results with it.
void writeChange(Link& link, model::Organisation& edited, const model::Change& change,
                 const JournalEntry& journal);
void writeChange(Database& db, model::Organisation& edited, const model::Change& change,
                 const JournalEntry& journal);

// Writes the cost lines of every work of `organisation` and of its
// management line over the rows they were read from, each row found by its
// id, in one transaction with its journal row; no row is added or removed.
// Unlike writeChange, which replaces a work's lines, it searches no table
// once per work, so that the prices of a file of thousands of works are
// rewritten in a moment.
void writeLinePrices(Link& link, const model::Organisation& organisation,
                     const JournalEntry& journal);
void writeLinePrices(Database& db, const model::Organisation& organisation,
                     const JournalEntry& journal);

// Writes every part of `organisation` into a file that holds none of its
// buildings yet (a file just made from the template), giving ids as
// writeChange does.
void writeOrganisation(Link& link, model::Organisation& organisation, const JournalEntry& journal);
void writeOrganisation(Database& db, model::Organisation& organisation,
                       const JournalEntry& journal);

// --- results ---------------------------------------------------------------

// Replaces every result table (the lines as calculated, the totals by work
// and by building) and the sum and tariff of every work of periodic servicing
// with `results`, reporting progress as (works written, all works).
void writeResults(Link& link, const model::Organisation& organisation,
                  const model::CalculatedResults& results, const JournalEntry& journal,
                  const std::function<void(int done, int total)>& progress = {});
void writeResults(Database& db, const model::Organisation& organisation,
                  const model::CalculatedResults& results, const JournalEntry& journal,
                  const std::function<void(int done, int total)>& progress = {});

} // namespace store
