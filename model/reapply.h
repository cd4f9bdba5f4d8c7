#pragma once

#include "model/document.h"
#include "model/organisation.h"

#include <optional>

namespace model {

// An edit made over an organisation that has since moved on (another user
// changed it meanwhile), made again over `fresh`: the part `change` names is
// taken from `edited`, everything else stays as `fresh` has it. A building's
// record is taken without its works, a work with its cost lines. Nothing
// when the building or work the edit is about is gone from `fresh`.
std::optional<Organisation> reapply(const Organisation& fresh, const Organisation& edited,
                                    const Change& change);

} // namespace model
