/*
 * Checks the date logic shared by the calendar controls, with a fake control that records what it
 * is told to show and can refuse it. Setting a date keeps the time of day and setting a time keeps
 * the date. Limits work on whole days: a date outside them is refused, while a new limit moves the
 * present date onto itself. The separate window of SetDateAndLimits refuses nothing; it only marks
 * the date as valid or not.
 */
#include "QStringPrinter.h"
#include "controls/QKCommonCalendar.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr TDateTime kDay = 46000; // 09.12.2025
constexpr TDateTime kNoon = 0.5;

// Records what the calendar puts on its control.
class TFakeCalendar : public TQKCommonCalendar
{
  public:
    std::vector<TDateTime> Shown;
    std::vector<bool> Checks;
    bool Refusing = false;
    int Empties = 0;

  protected:
    bool SetControlDate(TDateTime V) override
    {
        // Recorded even when refused, so a test sees each attempt.
        Shown.push_back(V);
        return !Refusing;
    }
    // Accepts any range, so a refused limit in these tests comes from the calendar's own checks.
    bool SetControlRange(TDateTime, TDateTime) override { return true; }
    void ShowDateValid(bool Valid) override { Checks.push_back(Valid); }
    void HandleEmptyDate() override { ++Empties; }
};

TEST(TQKCommonCalendar, DateKeepsTheTimeOfDayAndTimeKeepsTheDate)
{
    TFakeCalendar C;
    ASSERT_TRUE(C.SetDate(kDay + kNoon));
    ASSERT_TRUE(C.SetTime(0.25));
    EXPECT_DOUBLE_EQ(C.Date(), kDay + 0.25);
    // The 0.9 is dropped: the time set before, 0.25, stays.
    ASSERT_TRUE(C.SetDate(kDay + 3 + 0.9));
    EXPECT_DOUBLE_EQ(C.Date(), kDay + 3 + 0.25);
    // Only the fraction 0.75 counts; the day 100 days earlier is ignored.
    ASSERT_TRUE(C.SetTime(kDay - 100 + 0.75));
    EXPECT_DOUBLE_EQ(C.Date(), kDay + 3 + 0.75);
}

struct TRangeCase
{
    const char* Name;
    TDateTime Min, Max, Date;
    bool Ok;
    QString Error;
};

TEST(TQKCommonCalendar, DatesOutsideTheRangeAreRefused)
{
    // Max counts as a whole day, so its late evening is still inside. A limit of 0 means no limit,
    // which lets even day 1 pass.
    const TRangeCase kCases[] = {
        {"inside", kDay, kDay + 10, kDay + 5, true, QString()},
        {"on the last day, late", kDay, kDay + 10, kDay + 10 + 0.99, true, QString()},
        {"after Max", kDay, kDay + 10, kDay + 11, false, kDateAboveMaxText.arg("19.12.2025")},
        {"before Min", kDay, kDay + 10, kDay - 1, false, kDateBelowMinText.arg("09.12.2025")},
        {"no limits", 0, 0, 1, true, QString()},
    };
    for (const TRangeCase& R : kCases) {
        TFakeCalendar C;
        ASSERT_TRUE(C.SetDate(kDay + 2)) << R.Name;
        // The date at kDay + 2 fits every range in the table, so setting the limits does not move
        // it.
        ASSERT_TRUE(C.SetMaxDate(R.Max)) << R.Name;
        ASSERT_TRUE(C.SetMinDate(R.Min)) << R.Name;
        // Leaves only what the tested SetDate shows.
        C.Shown.clear();
        EXPECT_EQ(C.SetDate(R.Date), R.Ok) << R.Name;
        EXPECT_EQ(C.LastError(), R.Error) << R.Name;
        if (!R.Ok) {
            EXPECT_DOUBLE_EQ(C.Date(), kDay + 2) << R.Name;
            ASSERT_FALSE(C.Shown.empty()) << R.Name;
            // The control may already show the refused date, so it has to be set back.
            EXPECT_DOUBLE_EQ(C.Shown.back(), kDay + 2) << "the control shows the old date again: " << R.Name;
        }
    }
}

TEST(TQKCommonCalendar, CrossedLimitsAreRefused)
{
    TFakeCalendar C;
    ASSERT_TRUE(C.SetMinDate(kDay));
    EXPECT_FALSE(C.SetMaxDate(kDay - 1));
    EXPECT_EQ(C.LastError(), kDateBelowMinText.arg("09.12.2025"));
    // The refused limit is not stored: 0 still means that no maximum is set.
    EXPECT_EQ(C.MaxDate(), 0);
    ASSERT_TRUE(C.SetMaxDate(kDay + 1));
    EXPECT_FALSE(C.SetMinDate(kDay + 2));
    EXPECT_EQ(C.LastError(), kDateAboveMaxText.arg("10.12.2025"));
    EXPECT_EQ(C.MinDate(), kDay);
}

TEST(TQKCommonCalendar, NewLimitsMoveTheDateOntoThem)
{
    TFakeCalendar C;
    ASSERT_TRUE(C.SetDate(kDay));
    ASSERT_TRUE(C.SetTime(kNoon));
    ASSERT_TRUE(C.SetMinDate(kDay + 5));
    // Moving the date onto the limit keeps noon.
    EXPECT_DOUBLE_EQ(C.Date(), kDay + 5 + kNoon);
    ASSERT_TRUE(C.SetMaxDate(kDay + 5));
    // The minimum has to go down first: with it still at kDay + 5, a maximum of kDay + 2 would
    // cross it and be refused.
    ASSERT_TRUE(C.SetMinDate(kDay + 1));
    ASSERT_TRUE(C.SetMaxDate(kDay + 2));
    EXPECT_DOUBLE_EQ(C.Date(), kDay + 2 + kNoon);
}

TEST(TQKCommonCalendar, RefusedControlKeepsTheDate)
{
    TFakeCalendar C;
    ASSERT_TRUE(C.SetDate(kDay));
    C.Refusing = true;
    EXPECT_FALSE(C.SetDate(kDay + 1));
    EXPECT_EQ(C.LastError(), kDateNotSetText);
    // The date is taken over only once the control has accepted it.
    EXPECT_DOUBLE_EQ(C.Date(), kDay);
}

TEST(TQKCommonCalendar, MidnightOfDayZeroNeedsTheCheckbox)
{
    TFakeCalendar C;
    ASSERT_TRUE(C.SetDate(0));
    ASSERT_TRUE(C.SetTime(0.5));
    // Day 0 at midnight is the value 0, which stands for no date. It can be set only when a
    // checkbox is there to show it, and then unchecks it.
    EXPECT_FALSE(C.SetTime(0));
    EXPECT_EQ(C.LastError(), kNeedCheckboxText);
    C.SetShowCheckbox(true);
    EXPECT_TRUE(C.SetTime(0));
    EXPECT_FALSE(C.Checked());
}

TEST(TQKCommonCalendar, AllowedWindowDecidesValidity)
{
    TFakeCalendar C;
    C.SetDateAndLimits(kDay + 20, kDay, kDay + 10);
    EXPECT_FALSE(C.DateValid());
    // An invalid date is still stored and shown; only the mark changes.
    EXPECT_DOUBLE_EQ(C.Date(), kDay + 20);
    C.SetDateAndLimits(kDay + 10, kDay, kDay + 10);
    EXPECT_TRUE(C.DateValid());
    // Half a day past the upper end. The SetMaxDate limit would let this pass, as it compares
    // whole days.
    C.SetDateAndLimits(kDay + 10 + 0.5, kDay, kDay + 10);
    EXPECT_FALSE(C.DateValid()) << "the window holds date and time";
    // The control is told once per call, also when the date is valid again.
    EXPECT_EQ(C.Checks, (std::vector<bool>{false, true, false}));
}

} // namespace
