/*
 * Takes a cell's stored number first, else parses its text.
 */
#include "import/Numbers.h"

#include "model/number.h"

namespace importing {

std::optional<double> numberOf(const Cell& cell) {
    if (cell.number)
        return cell.number;
    return model::readNumber(cell.text);
}

} // namespace importing
