/*
 * Sets two periods of an organisation side by side, per building and per work, as tariffs per m² a
 * month. compare turns every building of each period into a BuildingSide: each work's yearly
 * figures are divided by twelve times the building's area, and each address and work gets a
 * matching key. pairByKey then pairs buildings by address, and compareBuilding pairs their works
 * by kind, group and name and makes one row for each pair with rowOf. Anything one period lacks
 * still gets a row, placed after the rows in the new period's order. The other functions turn rows
 * into text and find reasons to doubt a comparison.
 */
#include "engine/comparison.h"

#include "engine/format.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

namespace engine {

namespace {

using model::CostItem;

// Half a kopeck: a smaller change does not show in a tariff of two decimals.
constexpr double Negligible = 0.005;

// How a name is matched: case, "ё" and runs of spaces aside.
QString matchKey(const QString& text) {
    // simplified trims the ends and folds each run of whitespace to one space. Lowering comes
    // before the replacement, so a capital Ё becomes ё first and is then caught too.
    QString key = text.simplified().toLower();
    key.replace(QChar(0x0451), QChar(0x0435)); // ё -> е
    return key;
}

// The kind comes first, so works that share a group and name but differ in kind never pair; a key
// reads "<kind>|двор|уборка".
QString workKey(const model::Work& work) {
    return QString::number(int(work.kind)) + QLatin1Char('|') + matchKey(work.group) +
           QLatin1Char('|') + matchKey(work.name);
}

// The amounts of `items` per m² a month of `area`: each item's part of the tariff.
Items perSquareMetre(Items items, double area) {
    // A zero or negative area gives zeros, not an infinite tariff. Example: yearly total 120000 on
    // 1000 m² gives 120000 / 12000 = 10.
    const double divisor = area > 0 ? area * 12 : 0;
    for (double& amount : items.amounts)
        amount = divisor > 0 ? amount / divisor : 0;
    items.total = divisor > 0 ? items.total / divisor : 0;
    // Once divided, the total is itself the tariff per m² a month.
    items.tariff = items.total;
    return items;
}

// A period's side of a row, per m² a month; nothing when the period lacks it.
using Side = std::optional<Items>;

// A period that lacks the row reads as 0 in every amount, and inThen or inNow tells that absence
// apart from a real zero.
ComparedRow rowOf(const QString& name, const QString& group, const Side& then, const Side& now) {
    ComparedRow row;
    row.name = name;
    row.group = group;
    row.inThen = then.has_value();
    row.inNow = now.has_value();
    row.tariffThen = then ? then->total : 0;
    row.tariffNow = now ? now->total : 0;
    for (const model::CostItemDef& def : model::costItems()) {
        if (def.item == CostItem::Direct)
            continue; // a subtotal of the others
        // Direct is skipped, so no amount is counted twice, once alone and once inside its
        // subtotal.
        row.items.push_back({def.item, then ? (*then)[def.item] : 0, now ? (*now)[def.item] : 0});
    }
    // A stable sort keeps items with equal changes in the order of costItems(), so movers() always
    // picks the same ones.
    std::stable_sort(row.items.begin(), row.items.end(),
                     [](const ItemChange& a, const ItemChange& b) {
                         return std::fabs(a.change()) > std::fabs(b.change());
                     });
    return row;
}

// Pairs each of `nowKeys` with the first of `thenKeys` of the same key not
// paired yet: its index, or none. `thenPaired` tells which of `thenKeys` were.
std::vector<std::optional<size_t>> pairByKey(const std::vector<QString>& thenKeys,
                                             const std::vector<QString>& nowKeys,
                                             std::vector<bool>& thenPaired) {
    // Each key queues its old indices in order, so duplicates pair in order. If the old period has
    // two matching works at 3 and 7, the first new one gets 3, the second gets 7, and a third gets
    // none.
    std::map<QString, std::deque<size_t>> unpaired;
    for (size_t t = 0; t < thenKeys.size(); ++t)
        unpaired[thenKeys[t]].push_back(t);
    thenPaired.assign(thenKeys.size(), false);
    std::vector<std::optional<size_t>> pairs;
    for (const QString& key : nowKeys) {
        const auto found = unpaired.find(key);
        // Either the key is unknown or all its old entries are already paired.
        if (found == unpaired.end() || found->second.empty()) {
            pairs.push_back(std::nullopt);
            continue;
        }
        pairs.push_back(found->second.front());
        thenPaired[found->second.front()] = true;
        found->second.pop_front();
    }
    return pairs;
}

// One building of one period: its works' figures per m² a month and the keys
// they are matched by.
struct BuildingSide {
    const model::Building* building = nullptr;
    QString key;                   // of the address
    std::vector<Items> works;      // parallel to the building's works
    std::vector<QString> workKeys; // the same
    Side management;               // its part of management as a service of its own
};

BuildingSide sideOf(const Period& p, size_t index) {
    BuildingSide side;
    const model::Building& b = p.organisation.buildings[index];
    side.building = &b;
    side.key = matchKey(b.address());
    // These rows follow the building's works in the same order, because calculate makes one
    // WorkResult per work in order.
    for (const WorkResult& w : p.result.buildings[index].works)
        side.works.push_back(perSquareMetre(w.items, b.area()));
    for (const model::Work& w : b.works)
        side.workKeys.push_back(workKey(w));
    // Only here does management stand apart from the works. When it is spread, it already sits in
    // each work's ManagementShare and no separate side is made. Example: a part of 0.2 takes a
    // fifth of every management amount, which is then divided by this building's area.
    if (p.organisation.parameters.management == model::ManagementWay::SeparateService) {
        const double part = managementPart(p.organisation, p.result, index);
        Items share = p.result.management.items;
        for (double& amount : share.amounts)
            amount *= part;
        share.total *= part;
        side.management = perSquareMetre(share, b.area());
    }
    return side;
}

// The sum of one period's side of the rows: a building's total. A row the
// period lacks adds nothing.
Items sumOf(const std::vector<ComparedRow>& rows, bool then) {
    // The rows include the management row, so the building's total includes management too.
    Items total;
    for (const ComparedRow& row : rows) {
        for (const ItemChange& item : row.items)
            total[item.item] += then ? item.then : item.now;
        total.total += then ? row.tariffThen : row.tariffNow;
    }
    total.tariff = total.total;
    return total;
}

ComparedBuilding compareBuilding(const BuildingSide* then, const BuildingSide* now) {
    // Callers pass at least one side, and the new period names the building when it has it.
    const model::Building& named = now ? *now->building : *then->building;
    ComparedBuilding compared;
    compared.address = named.address();

    std::vector<bool> paired;
    // A missing period takes part with an empty key list, so all works of the other side stay
    // unpaired.
    const std::vector<std::optional<size_t>> before =
        pairByKey(then ? then->workKeys : std::vector<QString>{},
                  now ? now->workKeys : std::vector<QString>{}, paired);
    for (size_t w = 0; w < before.size(); ++w) {
        // The loop runs once for each new work, so it never runs when now is null.
        const model::Work& work = now->building->works[w];
        compared.works.push_back(rowOf(work.name, work.group,
                                       before[w] ? Side(then->works[*before[w]]) : std::nullopt,
                                       now->works[w]));
    }
    // paired is as long as the old works, so it is empty when then is null.
    for (size_t w = 0; w < paired.size(); ++w)
        if (!paired[w]) {
            const model::Work& work = then->building->works[w];
            compared.works.push_back(rowOf(work.name, work.group, then->works[w], std::nullopt));
        }
    const Side managementThen = then ? then->management : std::nullopt;
    const Side managementNow = now ? now->management : std::nullopt;
    // No management row is made when management is spread, or when it costs nothing in both
    // periods.
    const auto costs = [](const Side& side) { return side && side->total != 0; };
    if (costs(managementThen) || costs(managementNow))
        compared.works.push_back(rowOf(managementRowName(), {}, managementThen, managementNow));

    // The total keeps a side only for a period that has the building; rows it lacks add 0 to that
    // side.
    const Side totalThen = then ? Side(sumOf(compared.works, true)) : std::nullopt;
    const Side totalNow = now ? Side(sumOf(compared.works, false)) : std::nullopt;
    compared.total = rowOf(compared.address, {}, totalThen, totalNow);
    return compared;
}

} // namespace

// The check comes before the division, so it never divides by zero. Example: 10 then and 10.44 now
// gives 0.44 / 10 * 100 = 4.4.
std::optional<double> ComparedRow::percent() const {
    if (!inThen || !inNow || tariffThen == 0)
        return std::nullopt;
    return change() / tariffThen * 100;
}

// items are already sorted largest first, so the first count items at or above half a kopeck are
// the largest ones.
std::vector<ItemChange> ComparedRow::movers(size_t count) const {
    std::vector<ItemChange> out;
    for (const ItemChange& item : items) // the largest change first
        if (out.size() < count && std::fabs(item.change()) >= Negligible)
            out.push_back(item);
    return out;
}

QString managementRowName() {
    return QStringLiteral("Управление многоквартирным домом");
}

QString signedAmount(double change) {
    const QString zero = format::plain(0);
    QString text = format::plain(change);
    // A fall too small to show formats as a zero with a minus; it is shown as a bare zero.
    if (text == QLatin1Char('-') + zero) // a tiny fall shows no sign
        text = zero;
    // The plus goes only on a finite rise that still shows as non-zero.
    const bool rise = std::isfinite(change) && change > 0 && text != zero;
    return rise ? QLatin1Char('+') + text : text;
}

QString moversText(const ComparedRow& row) {
    QStringList parts;
    for (const ItemChange& item : row.movers())
        parts << QString::fromUtf8(model::costItem(item.item).heading) + QLatin1Char(' ') +
                     signedAmount(item.change());
    return parts.join(QStringLiteral("; "));
}

QString presenceNote(const ComparedRow& row) {
    if (row.inThen && !row.inNow)
        return QStringLiteral("только в прошлом периоде");
    if (row.inNow && !row.inThen)
        return QStringLiteral("только в новом периоде");
    return {};
}

QString percentText(const ComparedRow& row) {
    const std::optional<double> percent = row.percent();
    return percent ? format::plain(*percent) : format::notComputable();
}

Comparison compare(const Period& then, const Period& now) {
    Comparison c;
    // The name comes from the new period.
    c.organisation = now.organisation.particulars.name.trimmed();
    c.then = then.organisation.parameters;
    c.now = now.organisation.parameters;

    std::vector<BuildingSide> thenSides, nowSides;
    std::vector<QString> thenKeys, nowKeys;
    for (size_t b = 0; b < then.organisation.buildings.size(); ++b) {
        thenSides.push_back(sideOf(then, b));
        thenKeys.push_back(thenSides.back().key);
    }
    for (size_t b = 0; b < now.organisation.buildings.size(); ++b) {
        nowSides.push_back(sideOf(now, b));
        nowKeys.push_back(nowSides.back().key);
    }
    std::vector<bool> paired;
    const std::vector<std::optional<size_t>> before = pairByKey(thenKeys, nowKeys, paired);
    // The new buildings come first in their own order, then each old building that found no match.
    for (size_t b = 0; b < nowSides.size(); ++b)
        c.buildings.push_back(
            compareBuilding(before[b] ? &thenSides[*before[b]] : nullptr, &nowSides[b]));
    for (size_t t = 0; t < thenSides.size(); ++t)
        if (!paired[t])
            c.buildings.push_back(compareBuilding(&thenSides[t], nullptr));
    return c;
}

bool startsLater(const model::Parameters& first, const model::Parameters& second) {
    // If either start is invalid, neither period counts as later.
    return first.periodStart.isValid() && second.periodStart.isValid() &&
           first.periodStart > second.periodStart;
}

QDate periodLastDay(const model::Parameters& p) {
    // A stored end is used only when it is valid and not before the start; otherwise
    // model::periodEndOf derives the end from the start.
    if (p.periodEnd.isValid() && p.periodEnd >= p.periodStart)
        return p.periodEnd;
    return model::periodEndOf(p.periodStart);
}

QString periodText(const model::Parameters& p) {
    if (!p.periodStart.isValid())
        return {};
    return p.periodStart.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ") +
           periodLastDay(p).toString(QStringLiteral("dd.MM.yyyy"));
}

QStringList comparisonDoubts(const model::Organisation& then, const model::Organisation& now) {
    QStringList doubts;
    const model::Particulars& a = then.particulars;
    const model::Particulars& b = now.particulars;
    const QString innThen = a.inn.simplified(), innNow = b.inn.simplified();
    // INNs are compared only when both are filled in. Names are compared whenever this test does
    // not fire, which includes two equal INNs.
    if (!innThen.isEmpty() && !innNow.isEmpty() && innThen != innNow)
        doubts << QStringLiteral("Файлы принадлежат разным организациям: ИНН %1 в прошлом "
                                 "периоде и %2 в новом.")
                      .arg(innThen, innNow);
    else if (matchKey(a.name) != matchKey(b.name))
        doubts << QStringLiteral("Файлы принадлежат разным организациям: «%1» в прошлом "
                                 "периоде и «%2» в новом.")
                      .arg(a.name.simplified(), b.name.simplified());

    const model::Parameters& p = then.parameters;
    const model::Parameters& q = now.parameters;
    // Two periods overlap when each one starts no later than the other's last day.
    if (p.periodStart.isValid() && q.periodStart.isValid() && p.periodStart <= periodLastDay(q) &&
        q.periodStart <= periodLastDay(p))
        doubts << QStringLiteral("Периоды расчета пересекаются: %1 и %2.")
                      .arg(periodText(p), periodText(q));
    return doubts;
}

} // namespace engine
