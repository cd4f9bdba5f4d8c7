/*
 * Checks an organisation's inputs and its computed results for values that are missing, outside
 * their usual range or not computable, and returns each problem as a Finding with a message text.
 * checkData visits the parameters, then the management lines, then each building and each of its
 * works. Before each place it calls Findings::at, so every later add is tagged with that place
 * and, where one is set, the building's and work's id and name. The checks only append findings
 * and never stop the walk, so one input can produce several findings.
 */
#include "engine/check.h"

#include "engine/format.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

using model::CostItem;

// Collects findings for one place: the parameters, the management line, or
// a building and one of its works.
class Findings {
public:
    // Keeps a reference to the caller's vector, which must outlive this collector.
    explicit Findings(std::vector<Finding>& all) : all_(all) {}

    // building and work default to null. Moving to Parameters or Management therefore drops any
    // building or work set earlier.
    void at(Finding::Place place, const model::Building* building = nullptr,
            const model::Work* work = nullptr) {
        place_ = place;
        building_ = building;
        work_ = work;
    }

    // `line` names the cost line a finding concerns, such as a wage position or a provision's
    // name. It is empty for findings about a whole place.
    void add(const QString& text, const QString& line = {}) {
        Finding f;
        f.place = place_;
        f.line = line;
        f.text = text;
        if (building_) {
            f.buildingId = building_->id;
            f.building = building_->address();
        }
        if (work_) {
            f.workId = work_->id;
            f.work = work_->name;
        }
        all_.push_back(std::move(f));
    }

private:
    std::vector<Finding>& all_;
    Finding::Place place_ = Finding::Parameters;
    const model::Building* building_ = nullptr;
    const model::Work* work_ = nullptr;
};

// The inside test is negated so that NaN counts as outside: every comparison with NaN is false, so
// the result is true.
bool outside(double value, double low, double high) {
    return !(value >= low && value <= high);
}

void checkDeflators(const model::Deflators& d, Findings& out) {
    const std::pair<const char*, double> deflators[] = {{"материалы", d.materials},
                                                        {"топливо и ГСМ", d.fuel},
                                                        {"инвентарь", d.tools},
                                                        {"охрана труда", d.protection},
                                                        {"канцелярские товары", d.stationery}};
    // All five deflators are checked against the same pair of limits, and each one outside them
    // gets its own finding.
    for (const auto& [name, value] : deflators)
        if (outside(value, limits::minDeflator, limits::maxDeflator))
            out.add(QStringLiteral("Индекс-дефлятор «%1» равен %2: обычно он от %3 до %4.")
                        .arg(QString::fromUtf8(name), format::number(value),
                             format::number(limits::minDeflator),
                             format::number(limits::maxDeflator)));
}

void checkWageLines(const model::CostLines& costs, const std::vector<WageResult>& results,
                    double minimumWage, Findings& out) {
    for (size_t i = 0; i < costs.wages.size(); ++i) {
        const model::WageLine& line = costs.wages[i];
        // Zero year hours gets its own message, and the else skips the range check for it.
        if (line.yearHours == 0)
            out.add(QStringLiteral("Не указана годовая норма рабочего времени: численность и "
                                   "оплата труда не рассчитываются."),
                    line.position);
        else if (outside(line.yearHours, limits::minYearHours, limits::maxYearHours))
            out.add(QStringLiteral("Годовая норма рабочего времени %1 ч: обычно она от %2 до %3 ч.")
                        .arg(format::number(line.yearHours), format::number(limits::minYearHours),
                             format::number(limits::maxYearHours)),
                    line.position);
        // Results are matched to wage lines by index. The check is skipped when minimumWage is
        // zero or less, or when no result exists at that index.
        if (minimumWage > 0 && i < results.size() && results[i].wage < minimumWage)
            out.add(QStringLiteral("Месячная оплата при полной занятости (%1) меньше МРОТ (%2).")
                        .arg(format::money(results[i].wage), format::money(minimumWage)),
                    line.position);
    }
}

void checkProvisions(const std::vector<model::ProvisionLine>& lines, const model::CostLines& costs,
                     const QString& kind, Findings& out) {
    for (const model::ProvisionLine& line : lines) {
        const bool known =
            std::any_of(costs.wages.begin(), costs.wages.end(),
                        [&](const auto& wage) { return wage.id == line.positionId; });
        // A line is reported when no wage line in the same cost lines has the id that its
        // positionId holds.
        if (!known)
            out.add(QStringLiteral("%1: должность не выбрана или ее строки оплаты труда нет, "
                                   "поэтому сумма равна 0.")
                        .arg(kind),
                    line.name);
    }
}

void checkLines(const model::CostLines& costs, const std::vector<WageResult>& wages,
                double minimumWage, Findings& out) {
    // Wage findings come first, then tools, then protection, so they appear in the list in that
    // order.
    checkWageLines(costs, wages, minimumWage, out);
    checkProvisions(costs.tools, costs, QStringLiteral("Инвентарь"), out);
    checkProvisions(costs.protection, costs, QStringLiteral("Охрана труда"), out);
}

// A figure that overflowed or is not a number: named by its cost item.
void checkComputable(const Items& items, Findings& out) {
    // Gathers the heading of every cost item whose amount is infinite or NaN into one finding, for
    // example «A», «B». When only the total fails, the finding names the total alone.
    QStringList failed;
    for (const model::CostItemDef& item : model::costItems())
        if (!std::isfinite(items[item.item]))
            failed << QString::fromUtf8(item.heading);
    if (!failed.isEmpty() || !std::isfinite(items.total))
        out.add(QStringLiteral("Не удается рассчитать %1: числа выходят за допустимые пределы. "
                               "Проверьте объем, нормы и цены.")
                    .arg(failed.isEmpty()
                             ? QStringLiteral("итог")
                             : QStringLiteral("«%1»").arg(failed.join(QStringLiteral("», «")))));
}

bool derivesFromLabour(const model::Work& work) {
    // True when any wage line has a staffPerArea that is not positive. An empty list of wage lines
    // gives false.
    return std::any_of(work.costs.wages.begin(), work.costs.wages.end(),
                       [](const model::WageLine& line) { return line.staffPerArea <= 0; });
}

void checkWork(const model::Work& work, const WorkResult& result, Findings& out) {
    if (work.volume == 0)
        out.add(QStringLiteral("Не указан объем работы."));
    // The missing-norm finding applies only to works that are not Utility and have such a wage
    // line.
    if (work.kind != model::WorkKind::Utility && work.norm == 0 && derivesFromLabour(work))
        out.add(QStringLiteral("Не указана норма времени: трудозатраты и оплата труда равны 0."));
    if (work.kind == model::WorkKind::Periodic && result.repetitions == 0)
        out.add(QStringLiteral("Не указана периодичность: работа не повторяется ни разу в год."));
    checkComputable(result.items, out);
    // The tariff limit is checked only when the tariff is finite, because checkComputable already
    // reports a non-finite one.
    if (std::isfinite(result.items.tariff) && result.items.tariff > limits::maxTariff)
        out.add(QStringLiteral("Тариф %1 руб. за м² в месяц больше %2 руб.")
                    .arg(format::plain(result.items.tariff), format::number(limits::maxTariff)));
    const double wages = result.items[CostItem::Wages];
    const double materials = result.items[CostItem::Materials];
    // Compared only when wages are positive, so a work without wages is never flagged for its
    // materials.
    if (wages > 0 && materials > limits::maxMaterialsToWages * wages)
        out.add(QStringLiteral("Материалы (%1) дороже оплаты труда (%2) больше чем в %3 раз.")
                    .arg(format::money(materials), format::money(wages),
                         format::number(limits::maxMaterialsToWages)));
}

} // namespace

// result must follow org's order: result.buildings[b].works[w] is read for
// org.buildings[b].works[w].
std::vector<Finding> checkData(const model::Organisation& org, const OrganisationResult& result) {
    std::vector<Finding> all;
    Findings out(all);
    const double minimumWage = org.parameters.minimumWage;

    out.at(Finding::Parameters);
    checkDeflators(org.parameters.deflators, out);

    out.at(Finding::Management);
    checkLines(org.management.costs, result.management.wages, minimumWage, out);
    // Only management has its stationery checked, against management's own wage lines.
    checkProvisions(org.management.stationery, org.management.costs,
                    QStringLiteral("Канцелярские товары"), out);
    checkComputable(result.management.items, out);

    for (size_t b = 0; b < org.buildings.size(); ++b) {
        const model::Building& building = org.buildings[b];
        out.at(Finding::Building, &building);
        // Negated so that a NaN area is reported along with zero and negative areas.
        if (!(building.area() > 0))
            out.add(QStringLiteral("Не указана площадь дома: тарифы на 1 м² не рассчитываются."));
        for (size_t w = 0; w < building.works.size(); ++w) {
            const model::Work& work = building.works[w];
            // The work's wage results come from workLines. Its findings are then tagged with both
            // the building and the work.
            const LineResults lines = workLines(org, result, b, w);
            out.at(Finding::Work, &building, &work);
            checkWork(work, result.buildings[b].works[w], out);
            checkLines(work.costs, lines.wages, minimumWage, out);
        }
    }
    return all;
}

} // namespace engine
