/*
 * Works out an organisation's yearly costs by cost item, and its tariffs per m² a month. calculate
 * first computes the management line, then the direct costs of every work through startWork,
 * adding them all up. A second pass calls finish on each work: it adds the work's part of
 * management, its non-operating costs, profit and deducted taxes. When management is spread over
 * the works, that part is the work's share of all direct costs, so the first pass must finish
 * before the second begins. workLines repeats one work's figures with every line's detail, using
 * the share calculate stored for it.
 */
#include "engine/engine.h"

#include "model/number.h"
#include "model/periodicity.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace engine {

using model::CostItem;

namespace {

// Nothing to divide by gives 0; an overflow stays infinite, so that the
// figure shows as one that cannot be computed.
double safeDivide(double numerator, double denominator) {
    // Only a zero denominator is caught; any other overflow still gives an infinite result.
    if (denominator == 0)
        return 0;
    return numerator / denominator;
}

// The total is yearly. Example: 120000 a year on 1000 m² gives 120 / 12 = 10.
double monthlyTariff(double total, double area) {
    return safeDivide(total, area) / 12;
}

bool traditional(const model::Taxes& taxes) {
    return taxes.regime == model::TaxRegime::Traditional;
}

// The contribution rates are percentages and simply add up.
double socialRate(const model::Taxes& t) {
    return t.pension + t.social + t.medical + t.territorial;
}

// What a work carries of the management line when management is spread over
// the works: its direct costs become the work's "Общеэкспл. расх.", a direct
// cost; its own transport tax, property tax and motor insurance join the
// work's non-operating costs. VAT and profit are thus charged on the same base
// as when management is a service of its own, and the organisation's total
// does not depend on the way chosen.
struct ManagementCarried {
    double direct = 0;
    double transport = 0;
    double property = 0;
    double motorInsurance = 0;
};

// What one line of costs is calculated with.
struct Context {
    const model::Organisation& org;
    double volume = 0;       // materials are per unit of it
    double hours = 0;        // labour hours of the work
    bool fixedStaff = false; // the management line: headcount as entered
};

} // namespace

// A salary, when set, wins over the grade. Grades count from 1, so grade 3 uses
// gradeCoefficients[2]; grade 0 or a grade past the table gives 0.
double payRate(const model::WageLine& line, const model::PayScale& scale) {
    if (line.salary != 0)
        return line.salary;
    const size_t index = size_t(line.grade - 1);
    if (line.grade < 1 || index >= scale.gradeCoefficients.size())
        return 0;
    return scale.baseRate * scale.gradeCoefficients[index];
}

namespace {

WageResult wage(const model::WageLine& line, const Context& ctx) {
    WageResult r;
    // There are three ways to get the headcount: as entered for management, by a norm of area, or
    // from the work's hours. Example: 3000 hours × absence 1.1 = 3300 labour hours, and at 1650
    // year hours that makes a headcount of 2.
    if (ctx.fixedStaff) {
        r.headcount = line.staff;
        r.labour = line.staff * line.yearHours;
    } else if (line.staffPerArea > 0) {
        // By a norm of service area: so many workers per m² of the work's volume.
        r.headcount = ctx.volume * line.staffPerArea;
        r.labour = r.headcount * line.yearHours;
    } else {
        r.labour = ctx.hours * line.absence;
        r.headcount = safeDivide(r.labour, line.yearHours);
    }
    r.rate = payRate(line, ctx.org.payScale);
    double supplements = 0;
    for (double s : line.supplements)
        supplements += s;
    // The bonus multiplies the rate and supplements; the northern and district percentages are
    // added together before they multiply. Example: rate 20000, bonus 25, northern 30, district 20
    // gives 20000 × 1.25 × 1.5 = 37500.
    r.wage = (r.rate + supplements) * (1 + line.bonus / 100) *
             (1 + line.northern / 100 + line.district / 100);
    r.month = r.wage * r.headcount;
    r.year = 12 * r.month;
    r.socialYear = r.year * socialRate(ctx.org.taxes) / 100;
    r.socialMonth = r.socialYear / 12;
    return r;
}

// rate is not added, since pay rates of different lines do not sum.
void addWage(WageResult& total, const WageResult& line) {
    total.labour += line.labour;
    total.headcount += line.headcount;
    total.wage += line.wage;
    total.month += line.month;
    total.year += line.year;
    total.socialYear += line.socialYear;
    total.socialMonth += line.socialMonth;
}

// The headcount of the wage line `positionId` (0: no such line), and its position.
double headcountOf(int positionId, const model::CostLines& lines, const Context& ctx,
                   QString* position) {
    // The first line with the id wins. position must not be null, and it is written only when a
    // line is found.
    for (const model::WageLine& line : lines.wages)
        if (line.id == positionId) {
            *position = line.position;
            return wage(line, ctx).headcount;
        }
    return 0;
}

// The sum of provision lines; with `out`, each line's figures too.
double provide(const std::vector<model::ProvisionLine>& lines, double deflator,
               const model::CostLines& costs, const Context& ctx,
               std::vector<ProvisionResult>* out) {
    double total = 0;
    for (const model::ProvisionLine& line : lines) {
        ProvisionResult r;
        // An unreadable or zero number of years gives 0 a year, not infinity.
        r.perYear = safeDivide(line.normQuantity, textNumber(line.normYears));
        r.headcount = headcountOf(line.positionId, costs, ctx, &r.position);
        // A line tied to no wage line has a headcount of 0 and so costs nothing.
        r.sum = r.perYear * line.price * deflator * r.headcount;
        total += r.sum;
        if (out)
            out->push_back(std::move(r));
    }
    return total;
}

// Everything up to the direct costs, without a management share; with
// `details`, the figures of every line too.
void directCosts(const model::CostLines& costs, const Context& ctx, LineTotals& t,
                 LineResults* details) {
    const model::Deflators& defl = ctx.org.parameters.deflators;
    Items& items = t.items;
    for (const model::WageLine& line : costs.wages) {
        const WageResult w = wage(line, ctx);
        addWage(t.wageTotal, w);
        if (details)
            details->wages.push_back(w);
    }
    // Wages, social, tools and protection are set outright, but the other items are added to, so t
    // must start with them at zero.
    items[CostItem::Wages] = t.wageTotal.year;
    items[CostItem::Social] = t.wageTotal.socialYear;

    for (const model::MaterialLine& line : costs.materials) {
        MaterialResult m;
        m.quantity = line.norm * ctx.volume;
        m.sum = m.quantity * line.price * defl.materials;
        items[CostItem::Materials] += m.sum;
        if (details)
            details->materials.push_back(m);
    }
    for (const model::FuelLine& line : costs.fuel) {
        const double sum = line.quantity * line.price * defl.fuel;
        items[CostItem::Fuel] += sum;
        if (details)
            details->fuel.push_back(sum);
    }
    for (const model::AssetLine& line : costs.assets) {
        AssetResult a;
        // A five-year service life gives 20% of the cost a year.
        a.normPercent = safeDivide(100, textNumber(line.serviceYears));
        a.sum = line.cost * a.normPercent / 100;
        items[CostItem::Depreciation] += a.sum;
        if (details)
            details->assets.push_back(a);
    }
    for (const model::RepairLine& line : costs.repair) {
        items[CostItem::Repair] += line.cost;
        if (details)
            details->repair.push_back(line.cost);
    }
    items[CostItem::Tools] =
        provide(costs.tools, defl.tools, costs, ctx, details ? &details->tools : nullptr);
    items[CostItem::Protection] = provide(costs.protection, defl.protection, costs, ctx,
                                          details ? &details->protection : nullptr);
    for (const model::ExpenseLine& line : costs.other)
        items[CostItem::Other] += line.sum;
}

// ManagementShare is counted, but Direct and the items after it are not. Before finish has run,
// ManagementShare is not yet set.
double directSum(const Items& items) {
    double sum = 0;
    for (CostItem item : {CostItem::Wages, CostItem::Social, CostItem::Materials, CostItem::Fuel,
                          CostItem::Depreciation, CostItem::Repair, CostItem::Tools,
                          CostItem::Protection, CostItem::Other, CostItem::ManagementShare})
        sum += items[item];
    return sum;
}

// From the direct costs to the total, with the part of the management line
// the work carries.
void finish(LineTotals& r, const model::CostLines& costs, const model::Organisation& org,
            const ManagementCarried& carried) {
    const model::Taxes& taxes = org.taxes;
    Items& items = r.items;
    // The share is set before directSum, so that VAT and profit are charged on it as well.
    items[CostItem::ManagementShare] = carried.direct;
    const double direct = directSum(items);
    items[CostItem::Direct] = direct;

    NonOperatingResult& v = r.nonOperating;
    v.transport = carried.transport;
    v.property = carried.property;
    v.motorInsurance = carried.motorInsurance;
    // Transport tax and motor insurance apply under every tax regime; VAT and property tax apply
    // only under the traditional one.
    for (const model::AssetLine& line : costs.assets) {
        v.transport += line.horsepower * taxes.transportPerHorsepower;
        v.motorInsurance += line.motorInsurance;
    }
    if (traditional(taxes)) {
        v.vat = direct * taxes.vat / 100;
        for (const model::AssetLine& line : costs.assets)
            v.property += line.cost * taxes.propertyTax / 100;
    }
    v.total = v.vat + v.transport + v.property + v.motorInsurance;
    items[CostItem::NonOperating] = v.total;

    // Profit is a percentage of the direct costs only.
    const double profit = direct * textNumber(org.parameters.plannedProfitability) / 100;
    items[CostItem::RetainedProfit] = profit;

    DeductedResult& d = r.deducted;
    const double base = direct + v.total + profit;
    switch (taxes.regime) {
    case model::TaxRegime::Traditional:
        d.vat = profit * taxes.vat / 100;
        d.profitTax = profit * taxes.profitTax / 100;
        break;
    case model::TaxRegime::IncomeLessExpenses:
        // Example: profit 100, base 1100, rates 15 and 1 give the larger of 15 and 11, so 15.
        d.profitTax =
            std::max(profit * taxes.simplifiedTax / 100, base * taxes.simplifiedMinimum / 100);
        break;
    case model::TaxRegime::Income:
        d.profitTax = base * taxes.simplifiedTax / 100;
        break;
    }
    d.total = d.vat + d.profitTax;
    items[CostItem::DeductedProfit] = d.total;
    // The total is the base plus the taxes paid out of profit.
    items.total = base + d.total;
}

Context workContext(const model::Work& work, const model::Organisation& org, double hours) {
    return Context{org, work.volume, hours, false};
}

// The work's totals up to its direct costs into `t`; with `details`, its lines too.
WorkResult startWork(const model::Work& work, const model::Organisation& org, LineTotals& t,
                     LineResults* details) {
    WorkResult w;
    w.repetitions = repetitions(work);
    w.hours = labourHours(work, w.repetitions);
    directCosts(work.costs, workContext(work, org, w.hours), t, details);
    // A utility is bought in: its yearly sum is an other direct cost.
    if (work.kind == model::WorkKind::Utility)
        t.items[CostItem::Other] += work.volume;
    // This copy stops at the direct costs; calculate replaces it once finish has run.
    w.items = t.items;
    return w;
}

LineResults managementLine(const model::Organisation& org) {
    const model::ManagementLine& m = org.management;
    // Headcount comes as entered, and volume and hours are 0.
    const Context ctx{org, 0, 0, true};
    LineResults r;
    // r serves both as the totals and as the record of each line.
    directCosts(m.costs, ctx, r, &r);
    Items& items = r.items;
    // The Other that directCosts built from the cost lines is replaced: management's Other is the
    // sum of its expense kinds plus stationery.
    items[CostItem::Other] = 0;
    for (int kind = 0; kind < model::managementExpenseKinds; ++kind)
        for (const model::ExpenseLine& line : m.expenses[size_t(kind)])
            r.expenseKinds[size_t(kind)] += line.sum;
    // Stationery is the third kind.
    r.expenseKinds[2] +=
        provide(m.stationery, org.parameters.deflators.stationery, m.costs, ctx, &r.stationery);
    for (double sum : r.expenseKinds)
        items[CostItem::Other] += sum;
    // Management carries no share of itself, so the carried part is all zeros.
    finish(r, m.costs, org, {});
    return r;
}

// The part `fraction` of the management line.
ManagementCarried carriedPart(const LineTotals& management, double fraction) {
    const NonOperatingResult& v = management.nonOperating;
    return {management.items[CostItem::Direct] * fraction, v.transport * fraction,
            v.property * fraction, v.motorInsurance * fraction};
}

} // namespace

double repetitions(const model::Work& work) {
    // Only periodic works repeat within a year.
    return work.kind == model::WorkKind::Periodic ? model::repetitionsAYear(work) : 1;
}

double labourHours(const model::Work& work, double repeats) {
    switch (work.kind) {
    case model::WorkKind::Periodic:
        return work.volume * repeats * work.norm;
    case model::WorkKind::Minor:
    case model::WorkKind::Current:
    case model::WorkKind::Capital:
        return work.volume * work.norm;
    // A utility is bought in, so it has no labour hours.
    case model::WorkKind::Utility:
        break;
    }
    return 0;
}

double textNumber(const QString& text) {
    // Unreadable text counts as 0.
    return model::readNumber(text).value_or(0);
}

namespace {

// The works of `building` that `belongs` accepts, summed, the tariff on the
// building's area.
template <class Belongs>
Items sumWorks(const BuildingResult& result, const model::Building& building, Belongs belongs) {
    Items sum;
    // The result's works are indexed in step with the building's works.
    for (size_t i = 0; i < result.works.size(); ++i)
        if (belongs(building.works[i]))
            sum += result.works[i].items;
    sum.tariff = monthlyTariff(sum.total, building.area());
    return sum;
}

} // namespace

Items BuildingResult::group(const model::Building& building, const QString& group) const {
    return sumWorks(*this, building, [&](const model::Work& w) { return w.group == group; });
}

Items BuildingResult::group(const model::Building& building, model::WorkKind kind,
                            const QString& group) const {
    return sumWorks(*this, building,
                    [&](const model::Work& w) { return w.kind == kind && w.group == group; });
}

OrganisationResult calculate(const model::Organisation& org) {
    OrganisationResult result;
    result.plannedProfitability = textNumber(org.parameters.plannedProfitability);
    // Management comes first, because each work's carried part is read from its totals.
    result.management = managementLine(org);

    double allDirect = 0;
    double allArea = 0;
    result.buildings.reserve(org.buildings.size());
    for (const model::Building& building : org.buildings) {
        BuildingResult b;
        b.works.reserve(building.works.size());
        for (const model::Work& work : building.works) {
            LineTotals totals;
            b.works.push_back(startWork(work, org, totals, nullptr));
            // The totals are fresh, so this sum leaves out any management share.
            allDirect += directSum(totals.items);
        }
        allArea += building.area();
        result.buildings.push_back(std::move(b));
    }

    // Example of the spread: a work with 50000 of direct costs out of 1000000 in all carries 0.05
    // of management's direct costs, transport tax, property tax and insurance.
    const bool spread = org.parameters.management == model::ManagementWay::SpreadOverWorks;
    for (size_t bi = 0; bi < org.buildings.size(); ++bi) {
        const model::Building& building = org.buildings[bi];
        BuildingResult& b = result.buildings[bi];
        for (size_t wi = 0; wi < building.works.size(); ++wi) {
            WorkResult& w = b.works[wi];
            LineTotals lines;
            lines.items = w.items;
            if (spread)
                w.managementFraction = safeDivide(directSum(lines.items), allDirect);
            // finish starts again from the direct-cost copy that startWork stored.
            finish(lines, building.works[wi].costs, org,
                   carriedPart(result.management, w.managementFraction));
            lines.items.tariff = monthlyTariff(lines.items.total, building.area());
            w.items = lines.items;
            b.total += lines.items;
            result.deducted.vat += lines.deducted.vat;
            result.deducted.profitTax += lines.deducted.profitTax;
        }
        b.total.tariff = monthlyTariff(b.total.total, building.area());
        result.total += b.total;
    }

    // Management's tariff is spread over the area of all buildings.
    result.management.items.tariff = monthlyTariff(result.management.items.total, allArea);
    // A separate management line is added to the organisation once. When spread, it is already
    // inside the works' totals.
    if (!spread) {
        result.total += result.management.items;
        result.deducted.vat += result.management.deducted.vat;
        result.deducted.profitTax += result.management.deducted.profitTax;
    }
    result.deducted.total = result.deducted.vat + result.deducted.profitTax;
    result.total.tariff = monthlyTariff(result.total.total, allArea);
    return result;
}

LineResults workLines(const model::Organisation& org, const OrganisationResult& result,
                      size_t building, size_t work) {
    const model::Building& b = org.buildings[building];
    const model::Work& w = b.works[work];
    LineResults lines;
    // This recomputes with the fraction calculate stored, so the figures match the work's figures
    // in result.
    startWork(w, org, lines, &lines);
    finish(
        lines, w.costs, org,
        carriedPart(result.management, result.buildings[building].works[work].managementFraction));
    lines.items.tariff = monthlyTariff(lines.items.total, b.area());
    return lines;
}

model::CalculatedResults calculatedResults(const model::Organisation& organisation,
                                           const OrganisationResult& result) {
    model::CalculatedResults calculated;
    // The management line takes id 0.
    calculated.works.push_back({0, result.management});
    for (size_t b = 0; b < organisation.buildings.size(); ++b) {
        const model::Building& building = organisation.buildings[b];
        for (size_t w = 0; w < building.works.size(); ++w)
            calculated.works.push_back(
                {building.works[w].id, workLines(organisation, result, b, w)});
        calculated.buildings.push_back({building.id, result.buildings[b].total});
    }
    return calculated;
}

double managementPart(const model::Organisation& org, const OrganisationResult& result,
                      size_t building) {
    // When spread, a building's part is its share of all ManagementShare amounts; otherwise it is
    // its share of the area, so 2000 of 10000 m² gives 0.2.
    if (org.parameters.management == model::ManagementWay::SpreadOverWorks) {
        double all = 0;
        for (const BuildingResult& b : result.buildings)
            all += b.total[CostItem::ManagementShare];
        return safeDivide(result.buildings[building].total[CostItem::ManagementShare], all);
    }
    double allArea = 0;
    for (const model::Building& b : org.buildings)
        allArea += b.area();
    return safeDivide(org.buildings[building].area(), allArea);
}

} // namespace engine
