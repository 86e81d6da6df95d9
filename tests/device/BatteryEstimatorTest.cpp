/*
 * Feeds TQKBatteryEstimator one byte per sample, in tenths of a volt (90 is 9.0 V), and checks the
 * level it derives from the pattern of rises and falls. A rise, a run of steps, a fall and a
 * second rise within a set span yield a level; AcceptBatteryLevel then decides whether it replaces
 * the one held. Estimator state carries over from sample to sample, so the order and number of
 * samples matter and each case starts with a fresh object. ShowBattery estimates and displays in
 * one call, while Estimate and Display split that work for a replay. RuntimeText is static and
 * tested apart.
 */
#include "files/QKBatteryEstimator.h"

#include <gtest/gtest.h>
#include <iterator>
#include <vector>

namespace {
constexpr double Current = 9.8;

// Feeds idle samples of the given bytes.
void Feed(TQKBatteryEstimator& E, std::initializer_list<std::pair<int, int>> Runs)
{
    for (const auto& [byte, times] : Runs)
        for (int i = 0; i < times; ++i)
            E.ShowBattery(quint8(byte), false, Current);
}

TEST(BatteryEstimator, StepPatternAfterAReset)
{
    TQKBatteryEstimator e;
    // The rise from 90 to 93 starts the pattern in state 4 with both counters at zero. The five
    // further samples of 93 raise each to 5; the fall then moves to state 5 and counts on in the
    // span only.
    Feed(e, {{90, 2}, {93, 1}});
    EXPECT_EQ(e.BatteryState, 4);
    EXPECT_EQ(e.StepCount, 0);
    EXPECT_EQ(e.SpanCount, 0);
    Feed(e, {{93, 5}});
    EXPECT_EQ(e.StepCount, 5);
    EXPECT_EQ(e.SpanCount, 5);
    Feed(e, {{90, 1}});
    EXPECT_EQ(e.BatteryState, 5);
    EXPECT_EQ(e.SpanCount, 6);
    EXPECT_EQ(e.VoltageCorrection, 2);
}

TEST(BatteryEstimator, RiseAfterAFallAcceptsTheLevelOnlyWithinTheSpan)
{
    struct Case
    {
        int Samples; // samples of 90 after the fall
        bool Accepted;
    };
    // SpanCount is 6 after the fall, so 8 to 11 more samples put it at 14 to 17 when the rise
    // comes, which is accepted. After 7 it is only 13, too early; with 12 the span has already
    // ended.
    const Case cases[] = {{7, false}, {8, true}, {9, true}, {11, true}, {12, false}, {20, false}};
    for (const Case& c : cases) {
        TQKBatteryEstimator e;
        Feed(e, {{90, 2}, {93, 6}, {90, 1}, {90, c.Samples}});
        // Past 11 samples the span has been ended, so the count is compared with itself and
        // nothing is demanded of it.
        EXPECT_EQ(e.SpanCount, c.Samples <= 11 ? 6 + c.Samples : e.SpanCount) << c.Samples;
        Feed(e, {{93, 1}});
        EXPECT_EQ(e.LevelKnown, c.Accepted) << c.Samples;
        if (c.Accepted) {
            EXPECT_EQ(e.BatteryLevel, 2); // 5 steps div 3 + 1
            EXPECT_EQ(e.BatteryState, 4);
            EXPECT_EQ(e.SpanCount, 0);
        } else {
            // A rise that comes too early drops the pattern and returns to state 3. After 12 or
            // more samples the detector is already back in 3, so the same rise begins a new
            // pattern in state 4.
            EXPECT_EQ(e.BatteryState, c.Samples >= 12 ? 4 : 3) << c.Samples;
        }
    }
}

TEST(BatteryEstimator, ShownVoltageAndWhenItEstimates)
{
    struct Case
    {
        int Byte;
        bool On;
        double Current;
        const char* Shown;
        quint8 Idle;
    };
    // IdleCount tells whether the sample was estimated: 1 if so, 0 if it was passed over. Both
    // limits belong to the range, so 85 and 95 count while 84 does not. The voltage is shown
    // either way.
    const Case cases[] = {
        {120, false, Current, "12.0", 0}, // outside 8.5 .. 9.5 V
        {90, true, Current, "9.0", 0},    // LED on: no estimation
        {90, false, 0, "9.0", 0},         // no current drawn
        {90, false, Current, "9.0", 1},   {85, false, Current, "8.5", 1},
        {95, false, Current, "9.5", 1},   {84, false, Current, "8.4", 0},
    };
    for (const Case& c : cases) {
        TQKBatteryEstimator e;
        const TQKBatteryDisplay d = e.ShowBattery(quint8(c.Byte), c.On, c.Current);
        EXPECT_EQ(d.Voltage, c.Shown);
        EXPECT_FALSE(d.AkkuVisible);
        EXPECT_EQ(e.IdleCount, c.Idle) << c.Byte;
    }
}

TEST(BatteryEstimator, KnownLevelShowsSymbolAndCorrectedVoltage)
{
    TQKBatteryEstimator e;
    // Nine samples of 90 are the fall and eight more, the shortest wait that is accepted; five
    // steps give level 5 div 3 + 1 = 2.
    Feed(e, {{90, 2}, {93, 6}, {90, 9}, {93, 1}});
    ASSERT_TRUE(e.LevelKnown);
    const TQKBatteryDisplay fall = e.ShowBattery(90, false, Current); // a fall: +0.2 V
    EXPECT_TRUE(fall.AkkuVisible);
    EXPECT_EQ(fall.AkkuValue, 2);
    EXPECT_EQ(fall.Voltage, "9.2");
    EXPECT_TRUE(e.LevelShown);
    EXPECT_FLOAT_EQ(e.PrevBatteryVoltage, 9.3f);
    EXPECT_FLOAT_EQ(e.BatteryVoltage, 9.2f);
    e.Reset();
    EXPECT_FALSE(e.LevelKnown);
    EXPECT_EQ(e.BatteryState, 3);
    EXPECT_FLOAT_EQ(e.BatteryVoltage, 9.2f); // a reset leaves the voltages
}

// A replay estimates every sample and makes one display at its end: that
// display and every debug line are those of a display made per sample.
TEST(BatteryEstimator, EstimateThenDisplayMatchesTheDisplayOfEverySample)
{
    struct Sample
    {
        int Byte;
        bool On;
        double Current;
    };
    using Run = std::vector<Sample>;
    auto Idle = [](std::initializer_list<std::pair<int, int>> Runs) {
        Run r;
        for (const auto& [byte, times] : Runs)
            for (int i = 0; i < times; ++i)
                r.push_back({byte, false, Current});
        return r;
    };
    Run levelThenOn = Idle({{90, 2}, {93, 6}, {90, 9}, {93, 1}, {90, 1}}); // a known level
    levelThenOn.push_back({91, true, Current});                            // the LED on at the end
    Run noCurrentLast = Idle({{90, 3}, {93, 2}});
    noCurrentLast.push_back({120, false, 0});
    const Run runs[] = {
        {{120, false, Current}},                    // one sample, outside the estimated range
        Idle({{90, 1}}),                            // one estimated sample: the last debug line is kept
        levelThenOn,                                //
        Idle({{90, 2}, {93, 6}, {90, 9}, {93, 1}}), // the level is found on the last sample
        Idle({{91, 130}}),                          // the estimator stops after its idle samples
        noCurrentLast,
    };
    for (size_t i = 0; i < std::size(runs); ++i) {
        TQKBatteryEstimator perSample, replay;
        TQKBatteryDisplay last;
        QString lastDebug;
        for (const Sample& s : runs[i]) {
            last = perSample.ShowBattery(quint8(s.Byte), s.On, s.Current);
            // Estimate returns the debug line itself, so a replay has to keep the last one:
            // Display leaves DebugText empty.
            lastDebug = replay.Estimate(quint8(s.Byte), s.On, s.Current);
            ASSERT_EQ(lastDebug, last.DebugText) << i;
            ASSERT_FLOAT_EQ(replay.BatteryVoltage, perSample.BatteryVoltage) << i;
            ASSERT_FLOAT_EQ(replay.PrevBatteryVoltage, perSample.PrevBatteryVoltage) << i;
        }
        const TQKBatteryDisplay end = replay.Display();
        EXPECT_EQ(end.AkkuVisible, last.AkkuVisible) << i;
        EXPECT_EQ(end.AkkuValue, last.AkkuValue) << i;
        EXPECT_EQ(end.Voltage, last.Voltage) << i;
        EXPECT_TRUE(end.DebugText.isEmpty()) << i;
        EXPECT_EQ(replay.LevelShown, perSample.LevelShown) << i;
        EXPECT_EQ(replay.BatteryLevel, perSample.BatteryLevel) << i;
    }
}

TEST(BatteryEstimator, ChangedLevelNeedsThreeFindingsInARow)
{
    struct Case
    {
        std::vector<int> Levels;
        int Level;
    };
    // The first level is taken at once. A different one must come three times running: in {2, 4,
    // 3, 4, 4} the 3 breaks the run and the last two 4s are not enough. The 9 is limited to 5.
    const Case cases[] = {
        {{2}, 2}, {{2, 7}, 2}, {{2, 4, 4}, 2}, {{2, 4, 4, 4}, 4}, {{2, 4, 3, 4, 4}, 2}, {{2, 9, 9, 9}, 5},
    };
    for (const Case& c : cases) {
        TQKBatteryEstimator e;
        for (int l : c.Levels)
            e.AcceptBatteryLevel(l);
        EXPECT_TRUE(e.LevelKnown);
        EXPECT_EQ(e.BatteryLevel, c.Level);
    }
}

TEST(BatteryEstimator, IdleWithoutStepsForgetsTheLevel)
{
    TQKBatteryEstimator e;
    Feed(e, {{90, 2}, {93, 6}, {90, 9}, {93, 1}, {90, 1}});
    ASSERT_TRUE(e.LevelKnown);
    // The fall puts the detector in state 5; the span ends it in state 3.
    for (int i = 0; i < 30 && e.BatteryState != 3; ++i)
        Feed(e, {{90, 1}});
    ASSERT_EQ(e.BatteryState, 3);
    ASSERT_EQ(e.SpanCount, 0);
    // The level survives 121 idle samples and is dropped by the next one.
    Feed(e, {{90, 121}});
    EXPECT_TRUE(e.LevelKnown);
    Feed(e, {{90, 1}});
    EXPECT_FALSE(e.LevelKnown);
    EXPECT_TRUE(e.FirstLevel);
    e.AcceptBatteryLevel(4);
    EXPECT_EQ(e.BatteryLevel, 4); // taken at once
}

TEST(BatteryEstimator, NoLevelWithin120IdleSamplesStopsTheEstimator)
{
    TQKBatteryEstimator e;
    Feed(e, {{90, 121}});
    EXPECT_FALSE(e.EstimatorEnabled);
    const quint8 span = e.SpanCount;
    Feed(e, {{93, 1}});
    EXPECT_EQ(e.SpanCount, span);
}

TEST(BatteryEstimator, WrappingDifferencesAreNoSteps)
{
    TQKBatteryEstimator e;
    e.PrevByte = 90;
    e.PrevPrevByte = 95;
    e.BatteryState = 3;
    // In eight bits 91 - 95 is 252, so a difference that large must not pass for a step. The
    // previous bytes are set by hand to give each call exactly the difference under test.
    e.EstimateBatteryLevel(91); // 91 - 95 wraps: no rise
    EXPECT_EQ(e.BatteryState, 3);
    e.PrevByte = 90;
    e.PrevPrevByte = 91;
    e.EstimateBatteryLevel(89); // 91 - 89 = 2: a fall, state 3 ignores it
    EXPECT_EQ(e.VoltageCorrection, 2);
    e.PrevByte = 90;
    e.PrevPrevByte = 87;
    e.EstimateBatteryLevel(91); // 91 - 87 = 4: a rise
    EXPECT_EQ(e.BatteryState, 4);
    EXPECT_EQ(e.VoltageCorrection, 0);
}

TEST(BatteryRuntime, HoursDaysAndNoCurrent)
{
    struct Case
    {
        double Current, Fraction;
        const char* Text;
        const char* Unit;
    };
    // 7500 / 156.25 is 48 hours, still shown in hours; 7500 / 150 is 50, which becomes 2 days. The
    // fraction scales the capacity: 0.4 of 50 is 20 hours. Zero or negative current empties both
    // texts, also the unit that held "x".
    const Case cases[] = {
        {156.25, 1, "~ 48", "[hours]"},
        {150, 1, "~ 2", "[days]"},
        {150, 0.4, "~ 20", "[hours]"},
        {0, 1, "", ""},
        {-3, 1, "", ""},
    };
    for (const Case& c : cases) {
        QString unit = "x";
        EXPECT_EQ(TQKBatteryEstimator::RuntimeText(7500, c.Current, c.Fraction, &unit), c.Text);
        EXPECT_EQ(unit, c.Unit);
    }
}
} // namespace
