/*
 * Checks the conversions between text and date-time values behind the clock and hour-minute edits,
 * and the word division, without any control. Clock text is always turned into some time, with
 * hours and minutes bounded separately. Hour-minute text can be rejected instead, and then the
 * caller's value stays as it was.
 */
#include "edits/QKClockText.h"
#include "edits/QKDivModWord.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kMinute = 1.0 / 1440.0;
// A whole day number, so that the date and the time of day can be told apart in the result.
constexpr TDateTime kSomeDay = 46000.0;

struct TClockCase
{
    TQKClockStyle Style;
    const char* Text;
    double ExpectedMinutes;
};

// Each part is bounded by itself: 24:00 becomes 23:00, not 23:59, and 09:60 becomes 09:59, not
// 10:00. An hour with a blank digit counts as 0, so "1_:30" is 30 minutes.
const TClockCase kClockCases[] = {
    {TQKClockStyle::Time, "12:34", 12 * 60 + 34},
    {TQKClockStyle::Time, "24:00", 23 * 60},
    {TQKClockStyle::Time, "27:75", 23 * 60 + 59},
    {TQKClockStyle::Time, "09:60", 9 * 60 + 59},
    {TQKClockStyle::Time, "1_:30", 30},
    {TQKClockStyle::Duration, "01 | 05", 65},
    {TQKClockStyle::Duration, "99 | 99", 23 * 60 + 59},
};

TEST(ClockValueFromText, KeepsTheDateAndBoundsHoursAndMinutes)
{
    for (const TClockCase& C : kClockCases) {
        // The old time of day, 0.75, has to be replaced; only the day is kept.
        const TDateTime V = ClockValueFromText(C.Style, QString::fromLatin1(C.Text), kSomeDay + 0.75);
        EXPECT_EQ(std::trunc(V), kSomeDay) << C.Text;
        EXPECT_NEAR((V - kSomeDay) / kMinute, C.ExpectedMinutes, 1e-6) << C.Text;
    }
}

TEST(ClockText, ShowsHoursAndMinutesOfTheTimeOfDay)
{
    EXPECT_EQ(ClockText(TQKClockStyle::Time, 0), QStringLiteral("00:00"));
    EXPECT_EQ(ClockText(TQKClockStyle::Duration, 0), QStringLiteral("00 | 00"));
    EXPECT_EQ(ClockText(TQKClockStyle::Time, kSomeDay + (23 * 60 + 59) * kMinute), QStringLiteral("23:59"));
    // 23:59:59.9996 rounds to the next midnight, as the date-time helpers do.
    EXPECT_EQ(ClockText(TQKClockStyle::Time, kSomeDay + 1 - 0.0004 / 86400), QStringLiteral("00:00"));
}

struct THourMinuteCase
{
    const char* Text;
    TQKHourMinuteParse Result;
    double ExpectedDays;
};

// Too many hours are still Ok and clamped to the maximum. Minutes from 60 up and blank digits are
// errors, for which -1 stands for an untouched value.
const THourMinuteCase kHourMinuteCases[] = {
    {"0025:30", TQKHourMinuteParse::Ok, 1 + 1.5 / 24},
    {"0000:00", TQKHourMinuteParse::Ok, 0},
    {"8759:59", TQKHourMinuteParse::Ok, kHourMinuteMax},
    {"8760:00", TQKHourMinuteParse::Ok, kHourMinuteMax},
    {"9999:59", TQKHourMinuteParse::Ok, kHourMinuteMax},
    {"0010:75", TQKHourMinuteParse::MinutesTooLarge, -1},
    {"0010:60", TQKHourMinuteParse::MinutesTooLarge, -1},
    {"00_0:10", TQKHourMinuteParse::Incomplete, -1},
    {"0010:5_", TQKHourMinuteParse::Incomplete, -1},
    {"", TQKHourMinuteParse::Incomplete, -1},
};

TEST(HourMinuteFromText, TakesOnlyWholeHourCountsWithValidMinutes)
{
    for (const THourMinuteCase& C : kHourMinuteCases) {
        // A value no valid text can give, so a write on failure would be seen.
        TDateTime V = -1;
        EXPECT_EQ(HourMinuteFromText(QString::fromLatin1(C.Text), V), C.Result) << C.Text;
        EXPECT_NEAR(V, C.ExpectedDays, 1e-9) << C.Text;
    }
}

TEST(HourMinuteText, ClampsAndShowsTotalHours)
{
    EXPECT_EQ(HourMinuteText(1 + 1.5 / 24), QStringLiteral("0025:30"));
    EXPECT_EQ(HourMinuteText(-3), QStringLiteral("0000:00"));
    // NaN fails every ordered comparison, so a plain range check would let it through; it has to
    // end as zero.
    EXPECT_EQ(HourMinuteText(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("0000:00"));
    EXPECT_EQ(HourMinuteText(365), QStringLiteral("8759:59"));
    // The maximum must keep its last minute: a tiny rounding loss followed by truncation would
    // show 8759:58.
    EXPECT_EQ(HourMinuteText(kHourMinuteMax), QStringLiteral("8759:59"));
    // This overload takes hours first, then minutes; the casts select it over the one for a day
    // value.
    EXPECT_EQ(HourMinuteText(quint16(12), quint8(5)), QStringLiteral("0012:05"));
}

struct TDivModCase
{
    quint32 Dividend;
    quint16 Divisor;
    bool Ok;
    quint16 Quotient;
    quint16 Remainder;
};

// The quotient must fit 16 bits: 65535 * 60 + 59 is the largest dividend accepted for 60, and one
// more would need 65536.
const TDivModCase kDivModCases[] = {
    {1530, 60, true, 25, 30},
    {0, 7, true, 0, 0},
    {65535u * 60 + 59, 60, true, 65535, 59},
    {65536u * 60, 60, false, 0, 0},
    {0xFFFFFFFFu, 1, false, 0, 0},
    {100, 0, false, 0, 0},
};

TEST(DivModWord, RefusesZeroDivisorAndWideQuotient)
{
    for (const TDivModCase& C : kDivModCases) {
        // Neither value is an expected result, so the checks also prove that a refused division
        // writes zeros.
        quint16 Q = 999;
        quint16 R = 999;
        EXPECT_EQ(DivModWord(C.Dividend, C.Divisor, Q, R), C.Ok) << C.Dividend << "/" << C.Divisor;
        EXPECT_EQ(Q, C.Quotient) << C.Dividend << "/" << C.Divisor;
        EXPECT_EQ(R, C.Remainder) << C.Dividend << "/" << C.Divisor;
    }
}

} // namespace
