// Recalculates a generated organisation of N buildings x 60 works x 10 cost
// lines and prints the time per work, the ratio to one plain pass that only
// reads every input once, and the growth from 100 to 1000 buildings.

#include "engine/engine.h"
#include "model/sample.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int worksPerBuilding = 60;

// Builds work w of building b with most amounts scaled by k, so that works differ. k = 1 + ((b*7 +
// w) % 13) / 10 runs from 1.0 to 2.2 in steps of 0.1; for b = 1, w = 3 it is 1 + 10 / 10 = 2.0.
model::Work generatedWork(int b, int w) {
    const double k = 1 + (b * 7 + w) % 13 / 10.0;
    model::Work work;
    // Ids run without gaps across the whole organisation: building 0 holds 1 to 60, building 1
    // holds 61 to 120.
    work.id = b * worksPerBuilding + w + 1;
    // Every fifth work (w = 0, 5, 10, ...) is Current and the rest are Periodic, so each building
    // has 12 Current works out of 60.
    work.kind = w % 5 == 0 ? model::WorkKind::Current : model::WorkKind::Periodic;
    work.group = QStringLiteral("Группа %1").arg(w % 6);
    work.name = QStringLiteral("Работа %1").arg(w);
    work.volume = 100 * k;
    work.days = 250;
    work.periodNorm = QStringLiteral("1.5");
    work.norm = 0.01 * k;
    model::CostLines& c = work.costs;
    model::WageLine wage;
    wage.id = 1;
    wage.position = QStringLiteral("Рабочий");
    wage.salary = 9000 * k;
    wage.supplements = {500};
    wage.bonus = 15;
    wage.absence = 1.12;
    wage.yearHours = 1986;
    c.wages = {wage};
    // Two materials, of which only the first scales with k.
    c.materials = {{1, QStringLiteral("м1"), {}, 0.5, 12.5 * k, {}},
                   {2, QStringLiteral("м2"), {}, 0.01, 300, {}}};
    model::FuelLine fuel;
    fuel.quantity = 50 * k;
    fuel.price = 48;
    c.fuel = {fuel};
    const model::AssetLine car{
        1, QStringLiteral("машина"), 150000 * k, QStringLiteral("7"), {}, {}, 90, 2500};
    c.assets = {car};
    c.repair = {{1, QStringLiteral("ТО"), 1200 * k, {}}};
    c.tools = {{1, QStringLiteral("т1"), {}, 2, QStringLiteral("1"), 450, 1, {}},
               {2, QStringLiteral("т2"), {}, 1, QStringLiteral("2"), 1300, 1, {}}};
    c.protection = {{1, QStringLiteral("з1"), {}, 12, QStringLiteral("1"), 35, 1, {}}};
    c.other = {{1, QStringLiteral("прочее"), 800 * k, {}}};
    return work;
}

// Every building gets the same 60 generated works pattern shifted by its index, fixed tax rates
// apply to all, and only the residential area varies, as 5000 + b.
model::Organisation generated(int buildings) {
    model::Organisation org;
    org.taxes.vat = 18;
    org.taxes.profitTax = 20;
    org.taxes.propertyTax = 2;
    org.taxes.pension = 22;
    org.taxes.social = 2.9;
    org.taxes.medical = 5.1;
    org.taxes.transportPerHorsepower = 25;
    org.parameters.plannedProfitability = QStringLiteral("5");
    org.parameters.management = model::ManagementWay::SpreadOverWorks;
    // Only the first management expense slot is filled, with one line.
    org.management.expenses[0] = {{1, QStringLiteral("связь"), 120000, {}}};
    // Resized first so that each building is filled in place through a reference.
    org.buildings.resize(size_t(buildings));
    for (int b = 0; b < buildings; ++b) {
        model::Building& building = org.buildings[size_t(b)];
        building.id = b + 1;
        building.characteristics.residentialArea = 5000 + b;
        building.characteristics.nonResidentialArea = 200;
        for (int w = 0; w < worksPerBuilding; ++w)
            building.works.push_back(generatedWork(b, w));
    }
    return org;
}

// Plain left-to-right sum; an empty vector gives 0.
double sum(const std::vector<double>& values) {
    double s = 0;
    for (double v : values)
        s += v;
    return s;
}

// Reads a text input as its length, so texts count in the pass without being parsed.
double textSize(const QString& text) {
    return double(text.size());
}

// One read of every input a calculation uses, summed so that none is skipped.
double plainPass(const model::Organisation& org) {
    double s = 0;
    for (const model::Building& b : org.buildings) {
        s += b.area();
        for (const model::Work& w : b.works) {
            // The kind is added as its enum value only so that the field is read.
            s += w.volume + w.days + w.norm + textSize(w.periodNorm) + int(w.kind);
            const model::CostLines& c = w.costs;
            for (const model::WageLine& l : c.wages)
                s += l.salary + sum(l.supplements) + l.bonus + l.northern + l.district + l.absence +
                     l.yearHours + l.grade;
            for (const model::MaterialLine& l : c.materials)
                s += l.norm + l.price;
            for (const model::FuelLine& l : c.fuel)
                s += l.quantity + l.price;
            for (const model::AssetLine& l : c.assets)
                s += l.cost + textSize(l.serviceYears) + l.horsepower + l.motorInsurance;
            for (const model::RepairLine& l : c.repair)
                s += l.cost;
            // Tools and protection share the ProvisionLine type, so one loop reads both lists.
            for (const auto* list : {&c.tools, &c.protection})
                for (const model::ProvisionLine& l : *list)
                    s += l.normQuantity + textSize(l.normYears) + l.price + l.positionId;
            for (const model::ExpenseLine& l : c.other)
                s += l.sum;
        }
    }
    return s;
}

// Sorts a copy and takes the element at size / 2; for an even count this is the upper of the two
// middle values, and for 15 rounds it is index 7, the eighth smallest.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Medians in milliseconds of `rounds` calls of each of `runs`, taken in turn
// so that every one meets the same load of the machine.
std::vector<double> timeMs(int rounds, const std::vector<std::function<double()>>& runs) {
    // One list of times per run, indexed like runs.
    std::vector<std::vector<double>> times(runs.size());
    // Each run's result is added into a volatile, so the compiler has to keep every call and the
    // value it returns.
    volatile double sink = 0;
    for (int i = 0; i < rounds; ++i)
        for (size_t r = 0; r < runs.size(); ++r) {
            QElapsedTimer timer;
            timer.start();
            sink = sink + runs[r]();
            // Nanoseconds divided by 1e6 give milliseconds as a double, keeping the
            // sub-millisecond part.
            times[r].push_back(timer.nsecsElapsed() / 1e6);
        }
    std::vector<double> medians;
    for (const std::vector<double>& t : times)
        medians.push_back(median(t));
    return medians;
}

} // namespace

int main() {
    const model::Organisation small = generated(100);
    const model::Organisation large = generated(1000);
    // 1000 buildings of 60 works give 60000 works, the divisor for the per-work time.
    const double works = 1000.0 * worksPerBuilding;
    // Three runs timed over 15 rounds, their medians returned in this order: the plain pass, one
    // recalculation of the large organisation, and ten of the small one.
    const std::vector<double> ms = timeMs(15, {[&] { return plainPass(large); },
                                               [&] { return engine::calculate(large).total.total; },
                                               [&] {
                                                   // Ten recalculations of the small organisation
                                                   // to one of the large.
                                                   double sum = 0;
                                                   for (int i = 0; i < 10; ++i)
                                                       sum += engine::calculate(small).total.total;
                                                   return sum;
                                               }});
    const double pass = ms[0];
    const double calcLarge = ms[1];
    // The third timing covers ten recalculations, so dividing by 10 gives one.
    const double calcSmall = ms[2] / 10;
    std::printf("1000 buildings x %d works x 10 cost lines (%.0f works)\n", worksPerBuilding,
                works);
    std::printf("plain pass over the inputs  %8.2f ms\n", pass);
    // Microseconds per work are 1000 * ms / works; 120 ms over 60000 works gives 2.000 us.
    std::printf("recalculation               %8.2f ms, %.3f us per work, %.1f x the plain pass "
                "(goal <= 20 x)\n",
                calcLarge, 1000 * calcLarge / works, calcLarge / pass);
    // With time growing exactly in proportion to the buildings this ratio would be 10.
    std::printf("100 buildings               %8.2f ms; 10 x the buildings takes %.2f x the time "
                "(goal <= 11 x)\n",
                calcSmall, calcLarge / calcSmall);
    // What a calculation window adds to its composition with no database open.
    const model::Organisation& sample = model::sampleOrganisation();
    // The run repeats 1000 times, so its median in milliseconds equals the microseconds per
    // repetition, which is why it is printed as us.
    const double sampleMs = timeMs(15, {[&] {
                                       double sum = 0;
                                       for (int i = 0; i < 1000; ++i) {
                                           const engine::OrganisationResult r =
                                               engine::calculate(sample);
                                           // The lines' items total is added so that the result of
                                           // the call is used.
                                           sum += engine::workLines(sample, r, 0, 0).items.total;
                                       }
                                       return sum;
                                   }})[0];
    std::printf("the sample inputs           %8.2f us for the recalculation and one work's lines\n",
                sampleMs);
    return 0;
}
