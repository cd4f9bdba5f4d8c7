/*
 * Adds another set of figures into this one, item by item and the total, leaving the tariff as it
 * is.
 */
#include "model/results.h"

namespace model {

Items& Items::operator+=(const Items& other) {
    for (size_t i = 0; i < amounts.size(); ++i)
        amounts[i] += other.amounts[i];
    total += other.total;
    return *this;
}

} // namespace model
