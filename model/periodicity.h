#pragma once

#include <QString>
#include <QStringList>

namespace model {

struct Work;

// How often a work of periodic servicing is done, as the work dialog offers
// it; the file keeps its name in the work's period text.
enum class Periodicity {
    Daily,     // "раз в сутки": on each of the work's days
    Weekly,    // "раз в неделю"
    Monthly,   // "раз в месяц"
    Quarterly, // "раз в квартал"
    Yearly,    // "раз в год"
    Schedule,  // "дней в году": on the days of a schedule
    Unknown,   // a text written before the list existed
};

// The names offered, in the order of the enum (Unknown has none).
QStringList periodicityNames();
// The periodicity a period text names, in any case and spacing; Unknown for
// any other text.
Periodicity periodicityOf(const QString& periodName);

// The repetitions a year of a work of periodic servicing: per day and by a
// schedule its days times the times a period, per week 52, per month 12, per
// quarter 4, per year once that many times. An unknown period text keeps the
// rule files were written by before the list: days times the times. A times
// text that is no number counts as 0.
double repetitionsAYear(const Work& work);

} // namespace model
