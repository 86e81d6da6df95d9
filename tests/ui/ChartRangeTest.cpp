#include "ChartTestData.h"
#include "chart/QKChartScrollSync.h"
#include "chart/QKChartSpan.h"

#include <gtest/gtest.h>
#include <limits>

namespace {
struct TBarCase
{
    const char* Name;
    TChartMode Mode;
    double Min, Max;
    qint64 Page, Position;
};

TEST(ChartRange, BottomRangeToBar)
{
    const double S = TestSessionStart;
    const TBarCase Cases[] = {
        {"ten_minutes", cmTime, S + 60 * Sec, S + 660 * Sec, 600000, 60000},
        {"data_start", cmTime, S, S + 20 * Sec, 20000, 0},
        // 30 days: beyond a 32-bit millisecond count
        {"thirty_days", cmTime, S + 1, S + 31, 2592000000LL, 86400000LL},
        {"pressure", cmPressure, 2000000.4, 6000000.6, 4000000, 2000000},
        {"standard", cmStandard, 1, 2, 0, 0},
    };
    for (const TBarCase& T : Cases) {
        TQKBarPlace P = BottomRangeToBar(T.Mode, T.Min, T.Max, S);
        EXPECT_EQ(P.PageSize, T.Page) << T.Name;
        EXPECT_EQ(P.Position, T.Position) << T.Name;
    }
}

TEST(ChartRange, LeftRangeToBar)
{
    // Time graph: the bar runs top-down over the master axis 0..10,000,000.
    TQKBarPlace P = LeftRangeToBar(cmTime, 1000000, 3000000, 0, 10000000);
    EXPECT_EQ(P.PageSize, 2000000);
    EXPECT_EQ(P.Position, 7000000);
    // Pressure graph: hundredths of the pressure unit, shifted by the offset.
    P = LeftRangeToBar(cmPressure, -2.5, 7.5, 5, 1000);
    EXPECT_EQ(P.PageSize, 1000);
    EXPECT_EQ(P.Position, 250);
    P = LeftRangeToBar(cmStandard, 0, 1, 0, 1);
    EXPECT_EQ(P.PageSize, 0);
}

TEST(ChartRange, BarMaximaAreAtLeastOne)
{
    EXPECT_EQ(PressureBarMax(0, 100), 10000);
    EXPECT_EQ(PressureBarMax(0, 0.004), 1);
    EXPECT_EQ(PressureBarMax(10, 0), 1);
    EXPECT_EQ(PressureBarMax(0, std::numeric_limits<double>::quiet_NaN()), 1);
    EXPECT_EQ(TimeBarMax(TestSessionStart, TestSessionStart), 1);
    EXPECT_EQ(TimeBarMax(TestSessionStart, TestSessionStart + 40), 3456000000LL);
}

TEST(ChartRange, BarPositionsBackToRanges)
{
    double Min, Max;
    TimeBarToBottomRange(60001, 600000, TestSessionStart, Min, Max);
    EXPECT_NEAR(Min, TestSessionStart + 60 * Sec, 1e-12);
    EXPECT_NEAR(Max, TestSessionStart + 660 * Sec, 1e-12);
    TimeBarToBottomRange(2592000001LL, 1000, TestSessionStart, Min, Max);
    EXPECT_NEAR(Min, TestSessionStart + 30, 1e-9);
    PressureBarToLeftRange(250, 1000, 5, Min, Max);
    EXPECT_DOUBLE_EQ(Min, -2.5);
    EXPECT_DOUBLE_EQ(Max, 7.5);
}

TEST(ChartRange, RoundToBarIsSafe)
{
    EXPECT_EQ(RoundToBar(2.5), 3);
    EXPECT_EQ(RoundToBar(-2.4), -1); // Trunc(-1.9)
    EXPECT_EQ(RoundToBar(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_GT(RoundToBar(1e300), 0);
    EXPECT_LT(RoundToBar(-1e300), 0);
}

TEST(ChartPixelCache, VisibleRangeFromTheTimesPlusTwo)
{
    const struct
    {
        double MinS, MaxS;
        int First, Last;
    } Cases[] = {{100, 200, 98, 202},      {0, 1000, 0, 1000},       {-50, 1, 0, 3},
                 {999.5, 5000, 998, 1000}, {2000, 3000, 1000, 1000}, {100.4, 100.7, 98, 103},
                 {-1e12, 1e12, 0, 1000}};
    for (auto T : Cases) {
        int F, L;
        VisibleIndexRange(TestSessionStart, 1000, TestSessionStart + T.MinS * Sec,
                          TestSessionStart + T.MaxS * Sec, 2, F, L);
        EXPECT_EQ(F, T.First) << T.MinS;
        EXPECT_EQ(L, T.Last) << T.MaxS;
    }
    int F = -1, L = -1;
    VisibleIndexRange(TestSessionStart, 1000, std::numeric_limits<double>::quiet_NaN(), TestSessionStart, 2,
                      F, L);
    EXPECT_EQ(F, 0);
    EXPECT_EQ(L, 2);
}

// Gap samples keep time stamp 0; the range around and across them is still found.
TEST(ChartPixelCache, XCacheSeesThroughGapStamps)
{
    TQKChartCore C;
    SetUpTimeGraph(C, 1000);
    TQKMessDataList Stamps;
    FillTimeStamps(Stamps, 1000);
    for (int i = 400; i < 430; ++i) {
        Stamps[i].Value = 0;
        Stamps[i].Gap = true;
    }
    C.PointList = &Stamps;
    C.LastIndex = 1000;
    const struct
    {
        double MinS, MaxS;
        int First, Last;
    } Cases[] = {{300, 700, 298, 702}, {380, 420, 378, 422}, {410, 425, 408, 427}, {0, 1000, 0, 1000}};
    for (auto T : Cases) {
        C.SetAxisRange(C.BottomAxis(), TestSessionStart + T.MinS * Sec, TestSessionStart + T.MaxS * Sec);
        C.UpdateXPixelCache();
        EXPECT_EQ(C.FirstVisibleIndex, T.First) << T.MinS;
        EXPECT_EQ(C.LastVisibleIndex, T.Last) << T.MaxS;
    }
}

TEST(ChartPixelCache, XCacheCoversTheVisibleRangeOnlyAndAnEmptyChartClampsToZero)
{
    TQKChartCore C;
    SetUpTimeGraph(C, 1000);
    TQKMessDataList Stamps;
    FillTimeStamps(Stamps, 1000);
    for (int i = 0; i < Stamps.Count(); ++i)
        Stamps[i].PixelPos = -7;
    C.PointList = &Stamps;
    C.LastIndex = 1000;
    C.SetAxisRange(C.BottomAxis(), TestSessionStart + 100 * Sec, TestSessionStart + 200 * Sec);
    C.UpdateXPixelCache();
    EXPECT_FALSE(C.PixelCacheDirty);
    EXPECT_EQ(C.FirstVisibleIndex, 98);
    EXPECT_EQ(C.LastVisibleIndex, 202);
    EXPECT_EQ(Stamps[100].PixelPos, 50);
    EXPECT_EQ(Stamps[200].PixelPos, 1050);
    EXPECT_EQ(Stamps[97].PixelPos, -7);
    EXPECT_EQ(Stamps[203].PixelPos, -7);

    TQKMessDataList Empty;
    C.PointList = &Empty;
    C.LastIndex = 0;
    C.UpdateXPixelCache();
    EXPECT_EQ(C.FirstVisibleIndex, 0);
    EXPECT_EQ(C.LastVisibleIndex, 0);
    C.LastIndex = 50; // more than the list holds
    C.UpdateXPixelCache();
    EXPECT_EQ(C.LastVisibleIndex, 0);
}

TEST(ChartPixelCache, YCacheCoversTheWholeList)
{
    TQKChartCore C;
    C.ChartMode = cmPressure;
    C.SetChartRect(QRect(0, 0, 100, 100));
    C.SetAxisRange(C.LeftAxis(), 0, 100);
    C.LeftAxis().Inverted = true; // depth grows downwards
    TQKMessDataList P;
    FillValues(P, {0, 25, 100, 1e300});
    C.PointList = &P;
    C.UpdateYPixelCache();
    EXPECT_EQ(P[1].PixelPos, 0);
    EXPECT_EQ(P[2].PixelPos, 25);
    EXPECT_EQ(P[3].PixelPos, 100);
    EXPECT_GT(P[4].PixelPos, 3000) << "far values stay far without overflowing";
}
} // namespace

TEST(ChartSpan, WalksEveryRecordOnceInOrder)
{
    TQKMessDataList L;
    for (int i = 1; i <= 40000; ++i)
        L[L.Add()].Value = i;
    for (auto [Begin, End] :
         std::vector<std::pair<int, int>>{{0, 40001}, {16380, 16390}, {5, 5}, {-3, 99999}}) {
        int Next = std::max(Begin, 0);
        ForEachSpan(L, Begin, End, [&](TMessData* P, int Start, int N) {
            ASSERT_EQ(Start, Next);
            for (int k = 0; k < N; ++k)
                ASSERT_EQ(P[k].Value, Start + k);
            Next += N;
        });
        EXPECT_EQ(Next, std::max(std::min(End, L.Count()), std::max(Begin, 0)));
    }
}

TEST(ChartSpan, FastPixelNeverOverflows)
{
    EXPECT_EQ(FastPixel(2.5), 3);
    EXPECT_EQ(FastPixel(-2.5), -2);
    EXPECT_EQ(FastPixel(-2.6), -3);
    EXPECT_EQ(FastPixel(1e300), 1000000000);
    EXPECT_EQ(FastPixel(-1e300), -1000000000);
    EXPECT_EQ(FastPixel(std::numeric_limits<double>::quiet_NaN()), 1000000000);
}
