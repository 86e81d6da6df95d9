/*
 * Converts day-based date-times to whole minutes and back, and splits minute counts into days.
 */
#include "schedules/QKScheduleMinutes.h"

#include <cmath>

qint64 DateTimeToMinutes(TDateTime DT)
{
    if (!std::isfinite(DT))
        return 0;
    return std::llround(DT * MinutesPerDay);
}

TDateTime MinutesToDateTime(qint64 Minutes)
{
    return static_cast<double>(Minutes) / MinutesPerDay;
}

qint64 MinuteOfDay(qint64 Minutes)
{
    // % keeps the sign: -1 stays -1, and adding 1440 gives 1439.
    return ((Minutes % MinutesPerDay) + MinutesPerDay) % MinutesPerDay;
}

qint64 DayStart(qint64 Minutes)
{
    return Minutes - MinuteOfDay(Minutes);
}
