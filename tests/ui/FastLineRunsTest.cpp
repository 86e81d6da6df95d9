#include "ChartTestData.h"
#include "chart/QKFastLineRuns.h"

#include <gtest/gtest.h>

namespace {
using TLines = std::vector<std::vector<QPoint>>;

// X pixels come straight from the time stamps' cache; Y from a vertical axis mapping value v to pixel 100 -
// v.
class FastLineRuns : public ::testing::Test
{
  protected:
    FastLineRuns() : Axis(false)
    {
        Axis.IStartPos = 0;
        Axis.IEndPos = 100;
        Axis.Minimum = 0;
        Axis.Maximum = 100;
    }
    TLines Draw(const std::vector<int>& Xs, const std::vector<double>& Ys, const std::vector<int>& Gaps,
                int First, int Last)
    {
        X.Clear();
        for (int Px : Xs)
            X[X.Add()].PixelPos = Px;
        FillValues(Y, Ys, Gaps);
        std::vector<QPoint> Buffer;
        TQKPolylineSink Sink;
        CollectTimeCurve(X, Y, Axis, First, Last, Buffer, Sink);
        TLines R;
        for (const QPolygon& L : Sink.Lines())
            R.emplace_back(L.begin(), L.end());
        return R;
    }
    TQKChartAxis Axis;
    TQKMessDataList X, Y;
};

TEST_F(FastLineRuns, OneVisibleIndexDrawsNothing)
{
    EXPECT_TRUE(Draw({10, 20}, {1, 2}, {}, 1, 1).empty());
}

TEST_F(FastLineRuns, RunsSplitAtGaps)
{
    const struct
    {
        const char* Name;
        std::vector<int> Gaps;
        int First;
        TLines Out;
    } Cases[] = {
        {"no_gap", {}, 1, {{{10, 90}, {20, 80}, {30, 70}, {40, 60}}}},
        {"sentinel_first", {}, 0, {{{10, 90}, {20, 80}, {30, 70}, {40, 60}}}},
        {"gap_at_first", {1}, 1, {{{20, 80}, {30, 70}, {40, 60}}}},
        {"gap_between", {3}, 1, {{{10, 90}, {20, 80}}}}, // the run after it is a single point
        {"two_gaps", {2, 3}, 1, {}},
        {"gap_at_end", {4}, 1, {{{10, 90}, {20, 80}, {30, 70}}}},
    };
    for (const auto& T : Cases)
        EXPECT_EQ(Draw({10, 20, 30, 40}, {10, 20, 30, 40}, T.Gaps, T.First, 4), T.Out) << T.Name;
}

TEST_F(FastLineRuns, SamplesEitherSideOfAGapAreNotJoined)
{
    TLines L = Draw({10, 20, 30, 40, 50}, {10, 20, 0, 40, 50}, {3}, 1, 5);
    EXPECT_EQ(L, (TLines{{{10, 90}, {20, 80}}, {{40, 60}, {50, 50}}}));
}

TEST_F(FastLineRuns, DuplicatePixelsAreDroppedAndOnePointRunsAreNotDrawn)
{
    EXPECT_EQ(Draw({10, 10, 20, 20}, {5, 5, 5, 5}, {}, 1, 4), (TLines{{{10, 95}, {20, 95}}}));
    EXPECT_TRUE(Draw({10, 10, 10}, {5, 5, 5}, {}, 1, 3).empty());
}

TEST_F(FastLineRuns, AColumnKeepsFirstExtremesAndLast)
{
    // Values 40, 90, 10, 60, 45 share x = 11: first, the nearer extreme, the other one, last.
    TLines L = Draw({10, 11, 11, 11, 11, 11, 12}, {50, 40, 90, 10, 60, 45, 50}, {}, 1, 7);
    EXPECT_EQ(L, (TLines{{{10, 50}, {11, 60}, {11, 90}, {11, 10}, {11, 55}, {12, 50}}}));
}

TEST_F(FastLineRuns, AGapInsideAColumnStillSplitsTheCurve)
{
    TLines L = Draw({10, 11, 11, 11, 12}, {50, 40, 0, 60, 50}, {3}, 1, 5);
    EXPECT_EQ(L, (TLines{{{10, 50}, {11, 60}}, {{11, 40}, {12, 50}}}));
}

TEST_F(FastLineRuns, LongListsAcrossStorageChunks)
{
    // 40,000 samples, 100 to a pixel column, alternating 0 and 100: every column spans 0..100.
    std::vector<int> Xs;
    std::vector<double> Ys;
    for (int i = 0; i < 40000; ++i) {
        Xs.push_back(i / 100);
        Ys.push_back(i % 2 ? 100 : 0);
    }
    TLines L = Draw(Xs, Ys, {}, 1, 40000);
    ASSERT_EQ(L.size(), 1u);
    std::vector<int> Low(400, 0), High(400, 0);
    for (QPoint P : L[0]) {
        ASSERT_GE(P.x(), 0);
        ASSERT_LT(P.x(), 400);
        (P.y() == 100 ? Low : High)[P.x()] = 1;
    }
    for (int X = 0; X < 400; ++X)
        ASSERT_TRUE(Low[X] && High[X]) << X;
    EXPECT_LE(L[0].size(), 400u * 4);
}

TEST_F(FastLineRuns, FarValuesAreClippedAndTheCurveComesBack)
{
    TLines L = Draw({0, 10, 20}, {50, -1e12, 50}, {}, 1, 3);
    ASSERT_EQ(L.size(), 2u);
    EXPECT_EQ(L[0].back().y(), 3000);
    EXPECT_EQ(L[1].front().y(), 3000);
    EXPECT_EQ(L[1].back(), QPoint(20, 50));
}

TEST_F(FastLineRuns, RangeBeyondTheListsIsClamped)
{
    EXPECT_EQ(Draw({10, 20}, {10, 20}, {}, -5, 99), (TLines{{{10, 90}, {20, 80}}}));
}

TEST(FastLinePressure, XFromValuesYFromTheCache)
{
    TQKChartAxis H(true);
    H.IStartPos = 0;
    H.IEndPos = 100;
    H.Minimum = 0;
    H.Maximum = 10;
    TQKMessDataList X, P;
    FillValues(X, {1, 2, 2, 3}, {});
    FillValues(P, {0, 0, 0, 0}, {});
    const int Ys[] = {0, 10, 20, 20, 30};
    for (int i = 1; i < P.Count(); ++i)
        P[i].PixelPos = Ys[i];
    X[3].Gap = true; // a missing channel sample breaks the curve too
    std::vector<QPoint> Buffer;
    TQKPolylineSink Sink;
    CollectPressureCurve(X, H, P, 1, 4, Buffer, Sink);
    ASSERT_EQ(Sink.Lines().size(), 1u);
    EXPECT_EQ(Sink.Lines()[0], QPolygon({QPoint(10, 10), QPoint(20, 20)}));
}
} // namespace
