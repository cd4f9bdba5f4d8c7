#include "model/workingtime.h"

#include <algorithm>
#include <set>
#include <vector>

// The published norms differ from this calendar only by what a Government
// decree decides each year: which weekdays take the two January holidays it
// moves, and which Saturday becomes a working day in exchange for a bridging
// day off. When such a day is, or becomes, the shortened eve of a holiday,
// the year's norm moves by an hour (2016, 2017, 2021, 2023, 2024: one hour
// less here than published; 2025: two).

namespace model {

namespace {

// The year from which the January holidays on a weekend no longer move to
// the next weekday, and two of them go where the Government says.
constexpr int januaryRuleYear = 2013;

bool isWeekend(const QDate& day) {
    return day.dayOfWeek() >= Qt::Saturday;
}

// The non-working holidays of the year.
std::set<QDate> holidays(int year) {
    std::set<QDate> days;
    const int newYearDays = year >= januaryRuleYear ? 8 : 5;
    for (int day = 1; day <= newYearDays; ++day)
        days.insert(QDate(year, 1, day));
    days.insert(QDate(year, 1, 7)); // Christmas
    for (const auto& [month, day] : {std::pair{2, 23}, {3, 8}, {5, 1}, {5, 9}, {6, 12}, {11, 4}})
        days.insert(QDate(year, month, day));
    return days;
}

// The weekdays that become days off because a holiday fell on a weekend.
std::set<QDate> movedDaysOff(int year, const std::set<QDate>& holidays) {
    std::set<QDate> moved;
    for (const QDate& holiday : holidays) {
        if (!isWeekend(holiday) || (year >= januaryRuleYear && holiday.month() == 1))
            continue;
        QDate day = holiday.addDays(1);
        while (isWeekend(day) || holidays.count(day) || moved.count(day))
            day = day.addDays(1);
        moved.insert(day);
    }
    return moved;
}

} // namespace

int fortyHourWeekNorm(int year) {
    std::set<QDate> off = holidays(year);
    const std::set<QDate> moved = movedDaysOff(year, off);
    // The eve of the next year's first holiday is shortened too.
    std::set<QDate> eves = off;
    eves.insert(QDate(year + 1, 1, 1));
    off.insert(moved.begin(), moved.end());
    int hours = 0;
    for (QDate day(year, 1, 1); day.year() == year; day = day.addDays(1)) {
        if (isWeekend(day) || off.count(day))
            continue;
        hours += eves.count(day.addDays(1)) ? 7 : 8;
    }
    if (year >= januaryRuleYear)
        hours -= 2 * 8; // the two January holidays the Government moves to weekdays
    return hours;
}

int defaultYearHours(const QDate& periodStart, const QDate& today) {
    return fortyHourWeekNorm(periodStart.isValid() ? periodStart.year() : today.year());
}

} // namespace model
