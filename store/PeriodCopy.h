#pragma once

#include "model/organisation.h"
#include "store/Database.h"

#include <filesystem>
#include <functional>

// Writes `target` as a copy of the open database `source`, changed by
// `change` before anyone sees it: the copy is made and changed in a temporary
// file in the target's folder, which replaces the target only once `change`
// has returned. On any failure (a StoreError, thrown on) the target is as it
// was and nothing is left beside it. `source` is only read.
void writeChangedCopy(const Database& source, const std::filesystem::path& target,
                      const std::function<void(Database&)>& change);

namespace store {

// Writes the prices of materials, fuel, tools and protective clothing and
// the salaries and supplements of every cost line of `organisation` (of its
// works and of the management line) into the file it was read from, each row
// found by its id, in one transaction with its journal row; nothing else of
// the lines changes. Unlike writeChange, which replaces a work's lines, it
// reads no table once per work, so that a file of thousands of works is
// written in a moment. Throws StoreError; nothing is then written.
void writeLinePrices(Database& db, const model::Organisation& organisation,
                     const JournalEntry& journal);

} // namespace store
