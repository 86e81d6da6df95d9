#pragma once
// Schedules count in whole minutes: a date-time is turned into minutes once,
// where it enters, so no step or move can leave a date a second off.

#include "core/QKFunctions.h"

#include <QtGlobal>

constexpr qint64 MinutesPerDay = 1440;
// 2000-01-01 00:00 and 2099-12-31 00:00.
constexpr qint64 EarliestEvent = 36526 * MinutesPerDay;
constexpr qint64 LatestEvent = 73050 * MinutesPerDay;
// 364 days 23 hours 59 minutes: the longest step between two events.
constexpr qint64 LongestStep = 365 * MinutesPerDay - 1;
// An event may be moved to at most 364 days after its predecessor.
constexpr qint64 LongestMove = 364 * MinutesPerDay;

// Rounded to the nearest minute; NaN gives 0.
qint64 DateTimeToMinutes(TDateTime DT);
TDateTime MinutesToDateTime(qint64 Minutes);
// The minute of the day, 0 .. 1439, also before 1899-12-30.
qint64 MinuteOfDay(qint64 Minutes);
// The first minute of the day.
qint64 DayStart(qint64 Minutes);
