// Per-sample behaviour of a channel: alarms, averaging, value texts.
#include "DevCompFakes.h"
#include "DevCompTestTypes.h"

#include <gtest/gtest.h>

namespace {

class MonitoringSamplesTest : public ::testing::Test
{
  protected:
    QTemporaryDir Dir;
    TFakeDevice Device{Dir.filePath("Velmora3.INI")};
    TQKTest110 C{Device};

    // Feeds samples as the device does: append, count, ShowNewSample.
    void Feed(double V)
    {
        C.AddSample(V);
        Device.Samples = C.Values.Count() - 1;
        C.ShowNewSample();
    }
    void FeedGaps(int N)
    {
        C.AppendGapSamples(N);
        Device.Samples = C.Values.Count() - 1;
    }
};

struct TAlarmCase
{
    const char* Name;
    std::vector<double> Values; // NaN marks a gap sample
    int Alarms;
};

void PrintTo(const TAlarmCase& A, std::ostream* Os)
{
    *Os << A.Name;
}

class MonitoringAlarmTest : public MonitoringSamplesTest, public ::testing::WithParamInterface<TAlarmCase>
{
};

} // namespace

TEST_P(MonitoringAlarmTest, AlarmsFireOnTheCrossingOnly)
{
    C.SetAlarmHigh(20.0);
    C.SetDoAlarmHigh(true);
    C.SetAlarmLow(5.0);
    C.SetDoAlarmLow(true);
    for (double V : GetParam().Values) {
        if (std::isnan(V))
            FeedGaps(1);
        else
            Feed(V);
    }
    EXPECT_EQ(int(Device.Alarms.size()), GetParam().Alarms);
}

INSTANTIATE_TEST_SUITE_P(Cases, MonitoringAlarmTest,
                         ::testing::Values(TAlarmCase{"JumpToExactlyHigh", {10, 20, 20}, 1},
                                           TAlarmCase{"OneSampleNoTest", {25}, 0},
                                           TAlarmCase{"StaysAbove", {25, 26, 27}, 0},
                                           TAlarmCase{"CrossesTwice", {10, 21, 19, 22}, 2},
                                           TAlarmCase{"FallsToExactlyLow", {10, 5, 4}, 1},
                                           TAlarmCase{"FromBeyondBothWays", {30, 3}, 1},
                                           TAlarmCase{"HighAfterGapIsNoCrossing", {25, NAN, NAN, 25}, 0},
                                           TAlarmCase{"CrossingOverAGapCounts", {10, NAN, 25}, 1},
                                           TAlarmCase{"GapsBeforeFirstValue", {NAN, NAN, 25}, 0}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(MonitoringSamplesTest, AlarmTextNamesTimeKindChannelValueAndUnit)
{
    C.SetAlarmHigh(20.0);
    C.SetDoAlarmHigh(true);
    C.SetDecimals(1);
    Device.SampleTime = 46000.0 + (13 * 3600 + 5 * 60 + 9) / 86400.0;
    Feed(10);
    Feed(21.25);
    ASSERT_EQ(Device.Alarms.size(), 1u);
    EXPECT_EQ(Device.Alarms[0], "13:05:09: Hi Temperature-Alarm at 21.3 °C");
}

TEST_F(MonitoringSamplesTest, NothingHappensPerSampleWhileReplaying)
{
    C.SetAlarmHigh(20.0);
    C.SetDoAlarmHigh(true);
    Device.IsReplaying = true;
    const int Before = Device.Rows.Repaints;
    Feed(10);
    Feed(25);
    EXPECT_TRUE(Device.Alarms.empty());
    EXPECT_EQ(Device.Rows.Repaints, Before);
}

TEST_F(MonitoringSamplesTest, MovingAverageFillsThenSlides)
{
    C.Filter1Range = 3;
    C.SetFilterNo(1);
    const double In[] = {2, 4, 9, 1, 5};
    const double Want[] = {2, 3, 5, 14.0 / 3, 5};
    for (double V : In)
        C.AddSample(V);
    for (int S = 1; S <= 5; ++S) {
        C.Calibrate(S);
        EXPECT_DOUBLE_EQ(C.Values[S].Value, Want[S - 1]) << "sample " << S;
    }
    // A recalculation starts again at sample 1 from the raw words.
    for (int S = 1; S <= 5; ++S)
        C.Calibrate(S);
    EXPECT_DOUBLE_EQ(C.Values[1].Value, 2);
    EXPECT_DOUBLE_EQ(C.Values[5].Value, 5);
}

TEST_F(MonitoringSamplesTest, MovingAverageRestartsAfterAGap)
{
    C.Filter1Range = 3;
    C.SetFilterNo(1);
    C.AddSample(9);
    C.AddSample(9);
    C.AppendGapSamples(2);
    C.AddSample(4);
    C.AddSample(6);
    for (int S = 1; S <= 6; ++S)
        C.Calibrate(S);
    EXPECT_DOUBLE_EQ(C.Values[3].Value, 0.0);
    EXPECT_TRUE(C.Values[3].Gap);
    EXPECT_DOUBLE_EQ(C.Values[5].Value, 4.0) << "no gap zeros and no values from before the gap";
    EXPECT_DOUBLE_EQ(C.Values[6].Value, 5.0);
}

TEST_F(MonitoringSamplesTest, SwitchingAveragingRecalculatesAndFlagsOnlyOnChange)
{
    C.SetFilterNo(0);
    EXPECT_EQ(Device.Recalculations, 0);
    C.SetFilterNo(1);
    EXPECT_EQ(C.FilterBuffer.size(), 10u);
    C.SetFilterRange(4);
    EXPECT_EQ(C.FilterBuffer.size(), 4u);
    EXPECT_EQ(Device.Recalculations, 2);
    EXPECT_TRUE(C.FilterNoChanged);
    EXPECT_TRUE(C.Filter1RangeChanged);
    // Averaging off: values stay as the type computed them.
    C.SetFilterNo(0);
    C.AddSample(3);
    C.AddSample(7);
    C.Calibrate(2);
    EXPECT_DOUBLE_EQ(C.Values[2].Value, 7);
}

TEST_F(MonitoringSamplesTest, ValueAndRawTextsAreEmptyOutsideTheListAndForGaps)
{
    C.SetDecimals(2);
    Feed(12);
    FeedGaps(1);
    Feed(7);
    EXPECT_EQ(C.FormatValue(1), "12.00");
    EXPECT_EQ(C.FormatRaw(1, 0), "12");
    EXPECT_EQ(C.FormatRaw(1, 1), "0");
    for (int S : {0, -1, 2, 4, 1000}) {
        EXPECT_EQ(C.FormatValue(S), "") << S;
        EXPECT_EQ(C.FormatRaw(S, 0), "") << S;
    }
    // The device counts more samples than this channel holds.
    Device.Samples = 10;
    EXPECT_EQ(C.FormatRaw(5, 0), "");
    EXPECT_EQ(C.FormatValue(5), "");
}
