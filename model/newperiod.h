#pragma once

#include "model/organisation.h"

#include <QDate>

// The inputs of the next calculation period, made from the current one's:
// the period moved on, the prices of the four kinds of purchases multiplied by
// their indices and the wages raised by an indexation. Plain data in, plain
// data out, so that the figures can be worked by hand.

namespace model {

struct Period {
    QDate start;
    QDate end;

    friend bool operator==(const Period&, const Period&) = default;
};

// The period the parameters hold: from the start to the stored end, or to a
// year on when no end after the start is stored.
Period currentPeriod(const Parameters& parameters);

// The year-long period that starts the day after the current one ends.
Period nextPeriod(const Parameters& parameters);

// What the user confirms for the move: the price indices (coefficients such as
// 1.05) and the wage indexation in per cent.
struct PeriodMove {
    double materials = 1;
    double fuel = 1;
    double tools = 1;
    double protection = 1; // protective clothing
    double wageIndexation = 0;

    friend bool operator==(const PeriodMove&, const PeriodMove&) = default;
};

// The move the dialog starts from: the organisation's own deflators, no
// wage indexation.
PeriodMove proposedMove(const Organisation& organisation);

// The organisation of the next period:
// - the period moved on (nextPeriod), and a building's years in service one
//   more where they are known (above 0);
// - the prices of materials, fuel, tools and protective clothing of every work
//   and of the management line multiplied by their index; since the prices
//   now carry the indices, those four deflators become 1, so that no
//   calculation applies them twice (stationery and its deflator stay);
// - salaries, supplements and the pay scale's base rate raised by the
//   indexation; percentages (bonus, northern and district) and the minimum
//   wage stay as they are.
// Everything else, ids included, is kept.
Organisation movedToNextPeriod(const Organisation& organisation, const PeriodMove& move);

} // namespace model
