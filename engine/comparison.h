#pragma once

#include "engine/engine.h"
#include "model/organisation.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Two periods of an organisation side by side: per building and per work the
// tariff per m² a month then and now, the change, and the cost items that
// moved it most. Buildings are matched by address and works by kind, group
// and name, each with case, "ё" and spaces aside; what one period lacks is
// kept and marked.

namespace engine {

// One period: its inputs and their figures.
struct Period {
    const model::Organisation& organisation;
    const OrganisationResult& result;
};

// A cost item's part of a tariff, then and now, per m² a month.
struct ItemChange {
    model::CostItem item;
    double then = 0;
    double now = 0;
    double change() const { return now - then; }
};

// A row of the comparison: a work, the management's part of a building, or a
// building's total.
struct ComparedRow {
    QString name;
    QString group;
    bool inThen = false;
    bool inNow = false;
    double tariffThen = 0; // 0 when the period lacks the row
    double tariffNow = 0;
    // Every cost item the tariff is made of (the direct costs' subtotal not
    // among them), then and now, the largest change first.
    std::vector<ItemChange> items;

    double change() const { return tariffNow - tariffThen; }
    // The change in per cent of the tariff then; none when there was no
    // tariff then to compare with.
    std::optional<double> percent() const;
    // The items whose change is at least half a kopeck, the largest first, at
    // most `count` of them.
    std::vector<ItemChange> movers(size_t count = 3) const;
};

struct ComparedBuilding {
    QString address;
    ComparedRow total; // name: the address
    // The works in the order of the period now, then those only of the
    // period then; last the management's part when management is a service
    // of its own and costs something in either period.
    std::vector<ComparedRow> works;
};

struct Comparison {
    QString organisation; // the name of the period now
    model::Parameters then;
    model::Parameters now;
    // In the order of the period now, then the buildings only of the period then.
    std::vector<ComparedBuilding> buildings;
};

// The columns of the comparison's table, as the window and the report head them.
inline constexpr const char* comparisonHeadings[] = {
    "№ п/п",
    "Дом, работа, услуга",
    "Группа работ",
    "Тариф, прошлый период",
    "Тариф, новый период",
    "Изменение, руб.",
    "Изменение, %",
    "Больше всего изменили тариф (статьи затрат, руб.)",
    "Примечание",
};

// The name of the management's row in a building.
QString managementRowName();

// A change with its sign: "+0.44", "-0.02", "0.00".
QString signedAmount(double change);
// The row's movers with their change a m² a month: "Оплата труда +0.44;
// Отч. на соц. нужды +0.13".
QString moversText(const ComparedRow& row);
// "только в прошлом периоде", "только в новом периоде", or empty for a row
// of both periods.
QString presenceNote(const ComparedRow& row);
// The change in per cent with two decimals, or "—" when there was no tariff
// then to compare with.
QString percentText(const ComparedRow& row);

Comparison compare(const Period& then, const Period& now);

// True when `first`'s period starts after `second`'s: the first is the later one.
bool startsLater(const model::Parameters& first, const model::Parameters& second);

// The last day of the calculation period: its end as stored, or a year from
// its start when none (or one before the start) is stored.
QDate periodLastDay(const model::Parameters& p);
// "01.06.2012 - 31.05.2013"; empty when the period has no start.
QString periodText(const model::Parameters& p);

// What makes two files doubtful to compare, each a sentence for the user:
// another organisation (its INN or name differs), overlapping periods. Empty
// when they compare cleanly.
QStringList comparisonDoubts(const model::Organisation& then, const model::Organisation& now);

} // namespace engine
