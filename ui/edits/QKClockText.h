#pragma once
// Texts and values of the clock-time, duration and hour-count edits, kept
// apart from the widgets so the rules can be checked case by case. Values are
// date-times (days); the edits change only the time part (or, for the hour
// count, the whole span).

#include "core/QKFunctions.h"

#include <QString>

enum class TQKClockStyle {
    Time,     // "hh:nn", a clock time
    Duration, // "hh | nn", a duration below one day
};

struct TQKClockLayout
{
    QString InputMask;     // the edit's input mask (digits required, "_" blank)
    int MinutePos;         // 1-based position of the two minute digits
    QString DisplayFormat; // FormatDateTime pattern of the shown text
};

const TQKClockLayout& ClockLayout(TQKClockStyle Style);

// The whole number in Len characters from the 1-based Pos; false unless all of
// them are digits.
bool ReadDigitField(const QString& Text, int Pos, int Len, int& Value);

// The displayed text of a value: hours and minutes of its time of day.
QString ClockText(TQKClockStyle Style, TDateTime Value);

// The value a typed text gives: the date part of Current plus the typed time,
// hours above 23 taken as 23 and minutes above 59 as 59; a field that is not
// two digits counts 0.
TDateTime ClockValueFromText(TQKClockStyle Style, const QString& Text, TDateTime Current);

// --- hour counts up to 8759:59 ("0000:00") ---

inline const QString kHourMinuteMask = QStringLiteral("9999:99;_");
// 8759 h 59 min in days, the largest hour count.
inline constexpr TDateTime kHourMinuteMax = 364.0 + 1439.0 / 1440.0;

// Below 0 (and NaN) gives 0, 365 days and more the largest count.
TDateTime ClampHourMinute(TDateTime Value);

// Total hours with four digits, ":", minutes with two.
QString HourMinuteText(TDateTime Value);
QString HourMinuteText(quint16 Hours, quint8 Minutes);

enum class TQKHourMinuteParse {
    Ok,              // Result holds the (clamped) span
    Incomplete,      // a digit is missing
    MinutesTooLarge, // the minutes exceed 59
};

// Reads "hhhh:nn"; the result is clamped into the allowed span.
TQKHourMinuteParse HourMinuteFromText(const QString& Text, TDateTime& Result);
