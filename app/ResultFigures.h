#pragma once

#include "engine/engine.h"
#include "store/OrganisationStore.h"

// The engine's results in the plain form the store writes: every work with
// its lines calculated, the management line (id 0) and the buildings' totals.
store::Results resultFigures(const model::Organisation& organisation,
                             const engine::OrganisationResult& result);
