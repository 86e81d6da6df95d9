/*
 * Types into the time, duration and hour-minute edits key by key and checks the shown text, the
 * value, the signals and whether the focus may leave. Each test puts the edit on a small form with
 * a second control, which shows where the focus went, and a list of the messages raised. The clock
 * edits bound a digit as soon as it makes the text too large. The hour-minute edit bounds the
 * hours but lets wrong minutes stand, marks them red, keeps the last valid value and refuses to be
 * left.
 */
#include "FocusForm.h"
#include "edits/QKClockEdit.h"
#include "edits/QKHourMinuteEdit.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cmath>

namespace {

// Date-time values are days, so a minute is 1/1440.
constexpr double kMinute = 1.0 / 1440.0;
// A whole day number, so that a lost or changed date shows up in the value.
constexpr TDateTime kSomeDay = 46000.0;

// Every keystroke is taken at once, so a digit that makes the text too large
// is bounded before the next one arrives.
struct TTypedCase
{
    const char* Typed; // from the start of "12:00"
    const char* Shown;
    double Minutes;
};

// "2775" step by step: 2 gives 22:00, 7 gives 27:00, bounded to 23:00, 7 gives 23:70, bounded to
// 23:59, and 5 replaces the last digit: 23:55.
const TTypedCase kTimeCases[] = {
    {"1234", "12:34", 12 * 60 + 34}, {"2400", "23:00", 23 * 60},    {"277", "23:59", 23 * 60 + 59},
    {"2775", "23:55", 23 * 60 + 55}, {"096", "09:59", 9 * 60 + 59},
};

TEST(TQKTimeEdit, TypedTimesAreBoundedAndKeepTheDate)
{
    for (const TTypedCase& C : kTimeCases) {
        TFocusForm<TQKTimeEdit> F;
        // Half a day is 12:00, the text the cases start from.
        F.Control->SetAsDateTime(kSomeDay + 0.5);
        F.Control->setCursorPosition(0);
        QTest::keyClicks(F.Control, QString::fromLatin1(C.Typed));
        EXPECT_EQ(F.Control->displayText(), QString::fromLatin1(C.Shown)) << C.Typed;
        EXPECT_EQ(std::trunc(F.Control->AsDateTime()), kSomeDay) << C.Typed;
        EXPECT_NEAR((F.Control->AsDateTime() - kSomeDay) / kMinute, C.Minutes, 1e-6) << C.Typed;
    }
}

TEST(TQKDurationEdit, TypedDurationsUseTheirOwnLayout)
{
    TFocusForm<TQKDurationEdit> F;
    EXPECT_EQ(F.Control->displayText(), QStringLiteral("00 | 00"));
    F.Control->setCursorPosition(0);
    QTest::keyClicks(F.Control, QStringLiteral("0145"));
    EXPECT_EQ(F.Control->displayText(), QStringLiteral("01 | 45"));
    // 1 h 45 min are 105 minutes, with no date part in the value.
    EXPECT_NEAR(F.Control->AsDateTime() / kMinute, 105, 1e-6);
}

TEST(TQKTimeEdit, WritingTheValueFiresChangeAndEnterMovesOn)
{
    TFocusForm<TQKTimeEdit> F;
    // The spy is connected before the write, as it records only signals sent after its creation.
    QSignalSpy Changes(F.Control, &TQKMaskEdit::OnChange);
    F.Control->SetAsDateTime(kSomeDay + 0.25);
    EXPECT_EQ(F.Control->displayText(), QStringLiteral("06:00"));
    EXPECT_GE(Changes.count(), 1);
    QSignalSpy Exits(F.Control, &TQKMaskEdit::OnExit);
    QTest::keyClick(F.Control, Qt::Key_Return);
    // Lets the focus change finish before it is checked.
    F.Settle();
    EXPECT_TRUE(F.Next->hasFocus());
    EXPECT_EQ(Exits.count(), 1);
    EXPECT_TRUE(F.Messages.isEmpty());
}

struct THourMinuteTyped
{
    const char* Typed; // from the start of "0000:00"
    const char* Shown;
    double Days;
    bool Valid;
};

// "876" shows the bound on the hours: 8 and 7 give 8700:00, and 6 makes 8760:00, one minute above
// the maximum, so 8759:59 is shown. "002530" is 25 h 30 min, or 1 day and 1.5 hours.
const THourMinuteTyped kHourMinuteCases[] = {
    {"002530", "0025:30", 1 + 1.5 / 24, true},
    {"876", "8759:59", kHourMinuteMax, true},
    // The minutes 75 are refused: the value stays that of "0010:00".
    {"001075", "0010:75", 10.0 / 24, false},
    {"00107", "0010:70", 10.0 / 24, false},
    {"000959", "0009:59", 9.0 / 24 + 59 * kMinute, true},
};

TEST(TQKHourMinuteEdit, TypedCountsFollowTheRules)
{
    for (const THourMinuteTyped& C : kHourMinuteCases) {
        TFocusForm<TQKHourMinuteEdit> F;
        F.Control->setCursorPosition(0);
        QTest::keyClicks(F.Control, QString::fromLatin1(C.Typed));
        EXPECT_EQ(F.Control->displayText(), QString::fromLatin1(C.Shown)) << C.Typed;
        EXPECT_NEAR(F.Control->AsDateTime(), C.Days, 1e-9) << C.Typed;
        EXPECT_EQ(F.Control->InputValid(), C.Valid) << C.Typed;
        // The red font has to follow InputValid both ways: set for bad minutes, absent otherwise.
        EXPECT_EQ(F.Control->FontColor() == QColor(Qt::red), !C.Valid) << C.Typed;
    }
}

TEST(TQKHourMinuteEdit, LeavingWithInvalidMinutesIsRefused)
{
    TFocusForm<TQKHourMinuteEdit> F;
    QSignalSpy Exits(F.Control, &TQKMaskEdit::OnExit);
    F.Control->setCursorPosition(0);
    QTest::keyClicks(F.Control, QStringLiteral("001075"));
    F.Leave();
    EXPECT_EQ(F.Messages, QStringList{kInvalidDataText});
    EXPECT_TRUE(F.Control->hasFocus());
    // A refused exit must not be reported as an exit.
    EXPECT_EQ(Exits.count(), 0);

    // Corrected, it may be left.
    F.Control->setCursorPosition(5);
    QTest::keyClicks(F.Control, QStringLiteral("15"));
    F.Leave();
    EXPECT_TRUE(F.Next->hasFocus());
    // Still the one message from the refused attempt; the second attempt adds none.
    EXPECT_EQ(F.Messages.size(), 1);
    EXPECT_EQ(Exits.count(), 1);
    EXPECT_NEAR(F.Control->AsDateTime(), 10.0 / 24 + 15 * kMinute, 1e-9);
}

TEST(TQKHourMinuteEdit, LeavingWithAMissingDigitIsRefused)
{
    TFocusForm<TQKHourMinuteEdit> F;
    // Position 7 is the end of the text, so Backspace clears the last minute digit and leaves a
    // blank.
    F.Control->setCursorPosition(7);
    QTest::keyClick(F.Control, Qt::Key_Backspace);
    EXPECT_EQ(F.Control->displayText(), QStringLiteral("0000:0_"));
    F.Leave();
    EXPECT_EQ(F.Messages, QStringList{kInvalidDataText});
    EXPECT_TRUE(F.Control->hasFocus());
}

TEST(TQKHourMinuteEdit, HoursMinutesSetTheTextOnly)
{
    TFocusForm<TQKHourMinuteEdit> F;
    F.Control->SetAsDateTime(1);
    QSignalSpy Changes(F.Control, &TQKMaskEdit::OnChange);
    // Minutes come first, then hours, here and in GetHoursMinutes. Only the text changes: the
    // value stays at 1 day and no change is signalled.
    F.Control->SetHoursMinutes(7, 120);
    EXPECT_EQ(F.Control->displayText(), QStringLiteral("0120:07"));
    EXPECT_EQ(F.Control->AsDateTime(), 1);
    EXPECT_EQ(Changes.count(), 0);
    quint8 M = 0;
    quint16 H = 0;
    F.Control->GetHoursMinutes(M, H);
    EXPECT_EQ(H, 120);
    EXPECT_EQ(M, 7);
}

TEST(TQKHourMinuteEdit, WritingClampsTheValue)
{
    TQKHourMinuteEdit E;
    E.SetAsDateTime(-0.5);
    EXPECT_EQ(E.AsDateTime(), 0);
    EXPECT_EQ(E.displayText(), QStringLiteral("0000:00"));
    // 400 days are 9600 hours, above the limit of 8759:59, which is one minute less than 365 days.
    E.SetAsDateTime(400);
    EXPECT_EQ(E.AsDateTime(), kHourMinuteMax);
    EXPECT_EQ(E.displayText(), QStringLiteral("8759:59"));
}

} // namespace
