#pragma once

#include "model/organisation.h"

namespace model {

// The sample data set the program shows with no database open: one
// organisation on the traditional tax regime with one building in Tyumen and
// one work of periodic servicing, the cleaning of the common areas, with its
// wage, material, tool and labour-protection lines; the management line is
// empty.
const Organisation& sampleOrganisation();

} // namespace model
