#pragma once

#include <QDate>

namespace model {

// The working-time norm of a 40-hour week for a calendar year, in hours, as
// the Labour Code's calendar gives it: 8 hours each weekday that is neither a
// non-working holiday nor a day off moved from a holiday falling on a
// weekend, 7 hours on the working day just before a holiday. From 2013 the
// January holidays falling on a weekend do not move to the next weekday;
// instead two of them go, each year, to weekdays the Government names, which
// the norm takes as two working days less (see workingtime.cpp for where
// this differs from the published norms).
int fortyHourWeekNorm(int year);

// The norm a new wage line starts with in a file whose calculation period
// starts on `periodStart` (or, when it is unset, on `today`).
int defaultYearHours(const QDate& periodStart, const QDate& today);

} // namespace model
