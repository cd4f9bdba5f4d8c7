/*
 * Works out the current and next calculation periods from the stored parameters, and builds the
 * next period's organisation from a copy of the current one. proposedMove seeds the dialog with
 * the four price deflators. movedToNextPeriod then moves the period on, multiplies every work's
 * and the management line's prices by their indices, sets those four deflators to 1 and scales
 * wages by the indexation. The organisation passed in is left unchanged.
 */
#include "model/newperiod.h"

namespace model {

Period currentPeriod(const Parameters& parameters) {
    const QDate& start = parameters.periodStart;
    const QDate& end = parameters.periodEnd;
    // An invalid end, or one before the start, falls back to a year from the start. For example,
    // start 01.06.2012 with no end gives 31.05.2013.
    return {start, end.isValid() && end >= start ? end : periodEndOf(start)};
}

Period nextPeriod(const Parameters& parameters) {
    // An end of 31.05.2013 gives 01.06.2013 to 31.05.2014.
    const QDate start = currentPeriod(parameters).end.addDays(1);
    return {start, periodEndOf(start)};
}

PeriodMove proposedMove(const Organisation& organisation) {
    const Deflators& d = organisation.parameters.deflators;
    PeriodMove move;
    move.materials = d.materials;
    move.fuel = d.fuel;
    move.tools = d.tools;
    move.protection = d.protection;
    return move;
}

namespace {

// Any line type with a price member fits here; an empty vector stays as it is.
template <class Line> void multiplyPrices(std::vector<Line>& lines, double index) {
    for (Line& line : lines)
        line.price *= index;
}

void movePrices(CostLines& costs, const PeriodMove& move) {
    multiplyPrices(costs.materials, move.materials);
    multiplyPrices(costs.fuel, move.fuel);
    multiplyPrices(costs.tools, move.tools);
    multiplyPrices(costs.protection, move.protection);
}

void raiseWages(std::vector<WageLine>& wages, double factor) {
    for (WageLine& line : wages) {
        line.salary *= factor;
        for (double& supplement : line.supplements)
            supplement *= factor;
    }
}

void moveCosts(CostLines& costs, const PeriodMove& move, double wageFactor) {
    movePrices(costs, move);
    raiseWages(costs.wages, wageFactor);
}

} // namespace

Organisation movedToNextPeriod(const Organisation& organisation, const PeriodMove& move) {
    Organisation next = organisation;
    Parameters& p = next.parameters;
    const Period period = nextPeriod(p);
    p.periodStart = period.start;
    p.periodEnd = period.end;
    p.deflators.materials = 1;
    p.deflators.fuel = 1;
    p.deflators.tools = 1;
    p.deflators.protection = 1;

    // The indexation is in per cent: 5 gives a factor of 1.05, so a salary of 20000 becomes 21000.
    // An indexation of 0 gives 1 and leaves wages as they are.
    const double wageFactor = 1 + move.wageIndexation / 100;
    next.payScale.baseRate *= wageFactor;
    for (Building& building : next.buildings) {
        // Zero years means unknown and stays 0.
        if (building.characteristics.serviceYears > 0)
            building.characteristics.serviceYears += 1;
        for (Work& work : building.works)
            moveCosts(work.costs, move, wageFactor);
    }
    // The management line's stationery lies outside its costs, so its prices are not moved here.
    moveCosts(next.management.costs, move, wageFactor);
    return next;
}

} // namespace model
