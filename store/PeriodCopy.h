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
