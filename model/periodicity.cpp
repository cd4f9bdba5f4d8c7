/*
 * Maps periodicity names to the enum by their order in one table, and turns a periodic work's
 * period text and times into repetitions a year. Both periodicityOf and repetitionsAYear index the
 * table by the enumerator, so its rows must match the first six Periodicity values.
 */
#include "model/periodicity.h"

#include "model/number.h"
#include "model/organisation.h"

namespace model {

namespace {

// Each periodicity's name and how many periods a year it counts; 0: as many
// as the work's days.
struct Named {
    const char* name;
    double periodsAYear;
};
// The daily and schedule rows hold 0, so their repetitions follow the work's days.
constexpr Named named[] = {
    {"раз в сутки", 0},   {"раз в неделю", 52}, {"раз в месяц", 12},
    {"раз в квартал", 4}, {"раз в год", 1},     {"дней в году", 0},
};

} // namespace

QStringList periodicityNames() {
    QStringList names;
    for (const Named& n : named)
        names << QString::fromUtf8(n.name);
    return names;
}

Periodicity periodicityOf(const QString& periodName) {
    // simplified trims and collapses inner runs of spaces, so "раз  в  месяц " still matches.
    const QString simplified = periodName.simplified();
    for (int i = 0; i < int(std::size(named)); ++i)
        if (simplified.compare(QString::fromUtf8(named[i].name), Qt::CaseInsensitive) == 0)
            return Periodicity(i);
    return Periodicity::Unknown;
}

double repetitionsAYear(const Work& work) {
    // "раз в неделю" with times "2" gives 104. "раз в сутки" with 250 days and times "3" gives
    // 750. An empty or unreadable times text gives 0.
    const double times = readNumber(work.periodNorm).value_or(0);
    const Periodicity p = periodicityOf(work.periodName);
    if (p == Periodicity::Unknown || named[int(p)].periodsAYear == 0)
        return work.days * times;
    return named[int(p)].periodsAYear * times;
}

} // namespace model
