#include "ChartTestData.h"
#include "chart/QKFastLineRuns.h"

#include <cmath>
#include <gtest/gtest.h>
#include <utility>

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

namespace {
// The curve of Y drawn through its extremes summary equals the curve drawn from every record.
class FastLineExtremes : public FastLineRuns
{
  protected:
    TLines Lines(int First, int Last, const TQKMessDataList* From = nullptr)
    {
        std::vector<QPoint> Buffer;
        TQKPolylineSink Sink;
        CollectTimeCurve(X, From ? *From : Y, Axis, First, Last, Buffer, Sink);
        TLines R;
        for (const QPolygon& L : Sink.Lines())
            R.emplace_back(L.begin(), L.end());
        return R;
    }
    // Y's records copied into a list whose summary was never made: drawn record by record.
    TLines PlainLines(int First, int Last)
    {
        TQKMessDataList Plain;
        Plain[0] = std::as_const(Y)[0];
        for (int i = 1; i < Y.Count(); ++i)
            Plain[Plain.Add()] = std::as_const(Y)[i];
        return Lines(First, Last, &Plain);
    }
    void Fill(int N, int PerColumn, int Offset)
    {
        X.Clear();
        Y.Clear();
        unsigned Noise = 7;
        for (int i = 1; i <= N; ++i) {
            X[X.Add()].PixelPos = (i + Offset) / PerColumn;
            Noise = Noise * 1103515245u + 12345u;
            Y[Y.Add()].Value = (Noise >> 16) % 1000 / 10.0;
        }
    }
};

TEST_F(FastLineExtremes, SummaryDrawsTheSameAsEveryRecord)
{
    const double NaN = std::nan("");
    const struct
    {
        const char* Name;
        int N, PerColumn, Offset, First, Last;
        std::vector<int> Gaps, NaNs;
    } Cases[] = {
        {"whole_list", 20000, 100, 0, 1, 20000, {}, {}},
        {"length_not_a_block_multiple", 20013, 37, 5, 0, 20013, {}, {}},
        {"columns_and_range_mid_block", 30011, 333, 17, 1001, 29007, {}, {}},
        {"wide_columns", 40000, 5000, 3, 1, 40000, {}, {}},
        {"gaps_inside_and_at_column_starts", 20000, 100, 0, 1, 20000, {50, 99, 5000, 5001, 19999}, {}},
        {"nan_at_chunk_and_column_starts", 20000, 100, 0, 1, 20000, {}, {64, 192, 448, 4000, 7777}},
        {"thin_columns", 3000, 2, 1, 1, 3000, {}, {}},
    };
    for (const auto& T : Cases) {
        Fill(T.N, T.PerColumn, T.Offset);
        for (int G : T.Gaps)
            Y[G].Gap = true;
        for (int I : T.NaNs)
            Y[I].Value = NaN;
        const TLines Plain = PlainLines(T.First, T.Last);
        ASSERT_FALSE(Plain.empty()) << T.Name;
        Y.UpdateExtremes();
        EXPECT_EQ(Lines(T.First, T.Last), Plain) << T.Name;
    }
}

TEST_F(FastLineExtremes, ChangesAfterTheSummaryWasMadeAreDrawn)
{
    const struct
    {
        const char* Name;
        void (*Change)(TQKMessDataList& X, TQKMessDataList& Y);
    } Cases[] = {
        {"appended",
         [](TQKMessDataList& X, TQKMessDataList& Y) {
             for (int i = 0; i < 777; ++i) {
                 X[X.Add()].PixelPos = X[X.Count() - 2].PixelPos + (i % 100 == 0);
                 Y[Y.Add()].Value = i % 3 ? 5 : 95;
             }
         }},
        {"value_edited", [](TQKMessDataList&, TQKMessDataList& Y) { Y[5050].Value = 1000; }},
        {"gap_set", [](TQKMessDataList&, TQKMessDataList& Y) { Y[7040].Gap = true; }},
        {"last_moved_down",
         [](TQKMessDataList&, TQKMessDataList& Y) {
             Y[Y.Add()].Value = -50;
             Y.SortLast();
         }},
        {"cleared_and_refilled",
         [](TQKMessDataList&, TQKMessDataList& Y) {
             Y.Clear();
             for (int i = 1; i <= 20000; ++i)
                 Y[Y.Add()].Value = i % 7 * 10;
         }},
    };
    for (const auto& T : Cases) {
        Fill(20000, 100, 0);
        Y.UpdateExtremes();
        ASSERT_EQ(Lines(1, 30000), PlainLines(1, 30000)) << T.Name;
        T.Change(X, Y);
        const TLines Plain = PlainLines(1, 30000);
        // Drawn as they stand, and again once the summary caught up.
        EXPECT_EQ(Lines(1, 30000), Plain) << T.Name;
        Y.UpdateExtremes();
        EXPECT_EQ(Lines(1, 30000), Plain) << T.Name;
    }
}
} // namespace

namespace {
// Columns handed in by the chart (found once for a wider range, from XFirst) draw the range asked for as
// the walk over every record's cached pixel does.
TEST_F(FastLineExtremes, GivenColumnsDrawLikeTheWalkOverEveryPixel)
{
    const struct
    {
        const char* Name;
        int N, XFirst, First, Last;
        void (*Shape)(TQKMessDataList& X);
    } Cases[] = {
        {"ascending", 20000, 0, 1, 20000, [](TQKMessDataList&) {}},
        {"range_starts_mid_column", 20000, 150, 1234, 18888, [](TQKMessDataList&) {}},
        {"pixels_step_back", 20000, 0, 1, 20000,
         [](TQKMessDataList& X) {
             for (int i = 700; i < X.Count(); i += 1313)
                 X[i].PixelPos -= 3;
         }},
        {"one_column", 20000, 0, 1, 20000,
         [](TQKMessDataList& X) {
             for (int i = 0; i < X.Count(); ++i)
                 X[i].PixelPos = 42;
         }},
        {"far_off_gap_pixels_at_column_edges", 20000, 0, 1, 20000,
         [](TQKMessDataList& X) {
             for (int From : {100, 4000, 4099})
                 for (int i = From; i < From + 30; ++i)
                     X[i].PixelPos = -1000000000;
         }},
        {"two_points", 2, 0, 1, 2, [](TQKMessDataList&) {}},
        {"single_point", 1, 0, 1, 1, [](TQKMessDataList&) {}},
    };
    for (const auto& T : Cases) {
        Fill(T.N, 100, 0);
        T.Shape(X);
        Y.UpdateExtremes();
        std::vector<int> Starts, Pixels;
        for (int i = T.XFirst; i <= T.Last; ++i)
            if (i == T.XFirst || X[i].PixelPos != X[i - 1].PixelPos) {
                Starts.push_back(i - T.XFirst);
                Pixels.push_back(X[i].PixelPos);
            }
        std::vector<QPoint> Buffer;
        TQKPolylineSink Sink;
        CollectTimeCurve(Pixels, Starts, T.XFirst, T.Last + 1, Y, Axis, T.First, T.Last, Buffer, Sink);
        const TLines Walk = PlainLines(T.First, T.Last);
        EXPECT_EQ(Walk.empty(), T.N <= 1) << T.Name;
        TLines Given;
        for (const QPolygon& L : Sink.Lines())
            Given.emplace_back(L.begin(), L.end());
        EXPECT_EQ(Given, Walk) << T.Name;
    }
    // No columns given: nothing drawn.
    std::vector<QPoint> Buffer;
    TQKPolylineSink Sink;
    CollectTimeCurve({}, {}, 0, 100, Y, Axis, 1, 99, Buffer, Sink);
    EXPECT_TRUE(Sink.Lines().empty());
}
} // namespace
