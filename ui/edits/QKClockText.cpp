#include "edits/QKClockText.h"

#include <array>
#include <cmath>

namespace {

constexpr int kMinutesPerHour = 60;
constexpr int kHoursPerDay = 24;
constexpr qint64 kMsPerMinute = 60000;
constexpr qint64 kMsPerDay = 86400000;
constexpr int kLastHour = 23;
constexpr int kLastMinute = 59;
constexpr int kHourDigits = 2;
constexpr int kHourCountDigits = 4;
constexpr int kMinuteDigits = 2;
constexpr int kHourMinuteMinutePos = 6;
constexpr double kHourMinuteLimit = 365.0;

const std::array<TQKClockLayout, 2> kClockLayouts = {{
    {QStringLiteral("99:99;_"), 4, QStringLiteral("hh:nn")},
    {QStringLiteral("99 | 99;_"), 6, QStringLiteral("hh | nn")},
}};

QString TwoDigits(qint64 V)
{
    return QStringLiteral("%1").arg(V, kMinuteDigits, 10, QLatin1Char('0'));
}

// Whole days and the minutes of the day, after rounding to the millisecond as
// the date-time helpers do, so 23:59:59.9995 is the next day.
void SplitDaysMinutes(TDateTime Value, qint64& Days, qint64& Minutes)
{
    Days = static_cast<qint64>(std::trunc(Value));
    qint64 Ms = std::llround((Value - static_cast<double>(Days)) * static_cast<double>(kMsPerDay));
    if (Ms < 0)
        Ms = -Ms;
    if (Ms >= kMsPerDay) {
        ++Days;
        Ms -= kMsPerDay;
    }
    Minutes = Ms / kMsPerMinute;
}

TDateTime TimeOfDay(int Hours, int Minutes)
{
    return EncodeTime(Hours, Minutes, 0, 0);
}

} // namespace

const TQKClockLayout& ClockLayout(TQKClockStyle Style)
{
    return kClockLayouts[Style == TQKClockStyle::Time ? 0 : 1];
}

bool ReadDigitField(const QString& Text, int Pos, int Len, int& Value)
{
    if (Pos < 1 || Len < 1 || Pos - 1 + Len > Text.size())
        return false;
    int V = 0;
    for (int I = Pos - 1; I < Pos - 1 + Len; ++I) {
        const QChar C = Text.at(I);
        if (C < QLatin1Char('0') || C > QLatin1Char('9'))
            return false;
        V = V * 10 + (C.unicode() - '0');
    }
    Value = V;
    return true;
}

QString ClockText(TQKClockStyle Style, TDateTime Value)
{
    return FormatDateTime(ClockLayout(Style).DisplayFormat, Value);
}

TDateTime ClockValueFromText(TQKClockStyle Style, const QString& Text, TDateTime Current)
{
    int Hours = 0;
    int Minutes = 0;
    if (!ReadDigitField(Text, 1, kHourDigits, Hours))
        Hours = 0;
    if (!ReadDigitField(Text, ClockLayout(Style).MinutePos, kMinuteDigits, Minutes))
        Minutes = 0;
    return std::trunc(Current) + TimeOfDay(qMin(Hours, kLastHour), qMin(Minutes, kLastMinute));
}

TDateTime ClampHourMinute(TDateTime Value)
{
    if (!(Value >= 0))
        return 0;
    if (Value >= kHourMinuteLimit)
        return kHourMinuteMax;
    return Value;
}

QString HourMinuteText(TDateTime Value)
{
    qint64 Days = 0;
    qint64 Minutes = 0;
    SplitDaysMinutes(ClampHourMinute(Value), Days, Minutes);
    const qint64 Hours = Days * kHoursPerDay + Minutes / kMinutesPerHour;
    return QStringLiteral("%1:%2")
        .arg(Hours, kHourCountDigits, 10, QLatin1Char('0'))
        .arg(TwoDigits(Minutes % kMinutesPerHour));
}

QString HourMinuteText(quint16 Hours, quint8 Minutes)
{
    return QStringLiteral("%1:%2").arg(Hours, kHourCountDigits, 10, QLatin1Char('0')).arg(TwoDigits(Minutes));
}

TQKHourMinuteParse HourMinuteFromText(const QString& Text, TDateTime& Result)
{
    int Hours = 0;
    int Minutes = 0;
    if (!ReadDigitField(Text, 1, kHourCountDigits, Hours) ||
        !ReadDigitField(Text, kHourMinuteMinutePos, kMinuteDigits, Minutes))
        return TQKHourMinuteParse::Incomplete;
    if (Minutes > kLastMinute)
        return TQKHourMinuteParse::MinutesTooLarge;
    Result = ClampHourMinute(Hours / kHoursPerDay + TimeOfDay(Hours % kHoursPerDay, Minutes));
    return TQKHourMinuteParse::Ok;
}
