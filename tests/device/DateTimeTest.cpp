// Date-time values: encoding, rounding before splitting, patterns.

#include "core/QKFunctions.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <cmath>
#include <limits>

namespace {

TEST(DateTime, EpochAndKnownDays)
{
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2);
    EXPECT_EQ(EncodeDate(2000, 1, 1), 36526);
    EXPECT_EQ(EncodeDate(2026, 12, 14), 46370);
    EXPECT_EQ(EncodeDate(1899, 12, 29), -1);
    EXPECT_EQ(EncodeDate(1, 1, 1), -693593);
    EXPECT_DOUBLE_EQ(EncodeTime(6, 0, 0, 0), 0.25);
    EXPECT_DOUBLE_EQ(EncodeTime(23, 59, 59, 999), (86400000.0 - 1) / 86400000.0);
}

TEST(DateTime, InvalidFieldsAreRefused)
{
    struct TCase
    {
        int Y, M, D;
    };
    for (const TCase& C : {TCase{2026, 2, 29}, TCase{2026, 13, 1}, TCase{2026, 0, 1}, TCase{2026, 4, 31},
                           TCase{0, 1, 1}, TCase{10000, 1, 1}, TCase{1900, 2, 29}}) {
        TDateTime R = 123;
        EXPECT_FALSE(TryEncodeDate(C.Y, C.M, C.D, R)) << C.Y << "-" << C.M << "-" << C.D;
        EXPECT_EQ(R, 123);
        EXPECT_EQ(EncodeDate(C.Y, C.M, C.D), 0);
    }
    TDateTime R = 0;
    EXPECT_TRUE(TryEncodeDate(2000, 2, 29, R));
    EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, R));
    EXPECT_FALSE(TryEncodeTime(0, 60, 0, 0, R));
    EXPECT_FALSE(TryEncodeTime(0, 0, 60, 0, R));
    EXPECT_FALSE(TryEncodeTime(0, 0, 0, 1000, R));
    EXPECT_FALSE(TryEncodeTime(-1, 0, 0, 0, R));
}

TEST(DateTime, DecodeRoundTripsOverCenturies)
{
    for (int Y : {1, 1600, 1899, 1900, 1970, 2000, 2024, 2026, 2100, 9999})
        for (int M = 1; M <= 12; ++M) {
            int Y2 = 0, M2 = 0, D2 = 0;
            DecodeDate(EncodeDate(Y, M, 28), Y2, M2, D2);
            EXPECT_EQ(Y2, Y);
            EXPECT_EQ(M2, M);
            EXPECT_EQ(D2, 28);
        }
}

TEST(DateTime, NegativeValuesCountBackWithTimeForward)
{
    // -1.25 is 29 December 1899, 06:00.
    const TDateTime T = ComposeDateTime(EncodeDate(1899, 12, 29), EncodeTime(6, 0, 0, 0));
    EXPECT_DOUBLE_EQ(T, -1.25);
    EXPECT_EQ(FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), T),
              QStringLiteral("1899-12-29 06:00:00"));
    EXPECT_EQ(FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), -0.25),
              QStringLiteral("1899-12-30 06:00:00"));
    EXPECT_DOUBLE_EQ(ComposeDateTime(EncodeDate(2026, 12, 14), 0.5), 46370.5);
}

TEST(DateTime, SecondStepsNeverPrintASecondEarly)
{
    const TDateTime Start = EncodeDate(2026, 12, 14) + EncodeTime(13, 5, 2, 0);
    const int StartSecond = (13 * 60 + 5) * 60 + 2;
    for (int K = 0; K < 3 * 86400; K += 7) {
        const TDateTime T = Start + K / 86400.0;
        const int Second = (StartSecond + K) % 86400;
        const int Day = 14 + (StartSecond + K) / 86400;
        const QString Expected = QStringLiteral("2026-12-%1 %2:%3:%4")
                                     .arg(Day, 2, 10, QLatin1Char('0'))
                                     .arg(Second / 3600, 2, 10, QLatin1Char('0'))
                                     .arg(Second / 60 % 60, 2, 10, QLatin1Char('0'))
                                     .arg(Second % 60, 2, 10, QLatin1Char('0'));
        ASSERT_EQ(FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), T), Expected) << K;
        int H = 0, N = 0, S = 0, Ms = 0;
        DecodeTime(T, H, N, S, Ms);
        ASSERT_EQ(Ms, 0) << K;
    }
}

TEST(DateTime, MillisecondsRoundToNearest)
{
    const TDateTime Base = EncodeDate(2026, 12, 14);
    EXPECT_EQ(FormatDateTime(QStringLiteral("hh:nn:ss:zzz"), Base + 0.4996 / 86400),
              QStringLiteral("00:00:00:500"));
    EXPECT_EQ(FormatDateTime(QStringLiteral("hh:nn:ss:zzz"), Base + 0.0004 / 86400),
              QStringLiteral("00:00:00:000"));
    // Half a millisecond before midnight belongs to the next day.
    EXPECT_EQ(FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss:zzz"), Base + 1 - 0.0004 / 86400),
              QStringLiteral("2026-12-15 00:00:00:000"));
}

struct TPatternCase
{
    const char* Pattern;
    const char* Expected;
};

const TPatternCase PatternCases[] = {
    {"yyyy-mm-dd hh:nn:ss", "2026-03-04 07:05:02"},
    {"hh:nn:ss", "07:05:02"},
    {"yyyymmdd_hhnnss", "20260304_070502"},
    {"yyyy-mm-dd_hh-nn-ss", "2026-03-04_07-05-02"},
    {"hh:nn:ss:zzz", "07:05:02:045"},
    {"dd-mm-yyyy  hh:nn:ss", "04-03-2026  07:05:02"},
    {"dd.mm.yyyy", "04.03.2026"},
    {"mm-dd-yyyy", "03-04-2026"},
    {"yy", "26"},
    {"YYYY-MM-DD", "2026-03-04"},
    {"Log at hh", "Log at 07"},       // lone letters are literal
    {"hh:mm:ss:zzz", "07:05:02:045"}, // mm after an hour is the minute
    {"hh : mm", "07 : 05"},
    {"mm\"-\"dd\"-\"yyyy      hh : nn : ss", "03-04-2026      07 : 05 : 02"}, // quoted literals
    {"'hh' hh", "hh 07"},
    {"", ""},
};

TEST(DateTime, FormatPatterns)
{
    const TDateTime T = EncodeDate(2026, 3, 4) + EncodeTime(7, 5, 2, 45);
    for (const TPatternCase& C : PatternCases)
        EXPECT_EQ(FormatDateTime(QString::fromLatin1(C.Pattern), T), QString::fromLatin1(C.Expected))
            << C.Pattern;
}

TEST(DateTime, OutOfRangeValuesDecodeAsZero)
{
    for (const double V :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300, -1e9}) {
        EXPECT_EQ(FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), V),
                  QStringLiteral("1899-12-30 00:00:00"));
    }
}

TEST(DateTime, QDateTimeRoundTrip)
{
    const QDateTime Q(QDate(2026, 12, 14), QTime(13, 5, 2, 250));
    const TDateTime T = QDateTimeToDateTime(Q);
    EXPECT_DOUBLE_EQ(T, EncodeDate(2026, 12, 14) + EncodeTime(13, 5, 2, 250));
    EXPECT_EQ(DateTimeToQDateTime(T), Q);
    EXPECT_EQ(QDateTimeToDateTime(QDateTime()), 0);
    const QDateTime Old(QDate(1850, 6, 1), QTime(18, 0));
    EXPECT_EQ(DateTimeToQDateTime(QDateTimeToDateTime(Old)), Old);
}

} // namespace
