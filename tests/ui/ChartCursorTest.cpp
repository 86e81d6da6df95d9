#include "ChartTestData.h"
#include "chart/QKChartCursor.h"

#include <gtest/gtest.h>

namespace {
bool WholeSecond(double V)
{
    return std::abs(V * 86400 - std::round(V * 86400)) < 1e-5;
}

class ChartCursor : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetUpTimeGraph(C);
        C.CursorLineEnabled = true;
        C.CursorValue = TestSessionStart + 1800 * Sec;
        C.CursorPixel = C.BottomAxis().CalcPosValue(C.CursorValue);
    }
    TRecordingCore C;
    TQKChartCursor K{C};
};

TEST_F(ChartCursor, GrabbedWithinOnePixelOnly)
{
    C.CursorPixel = 400;
    const struct
    {
        int X;
        bool Grabbed;
    } Cases[] = {{397, false}, {398, false}, {399, true}, {400, true}, {401, true}, {402, false}};
    for (auto T : Cases)
        EXPECT_EQ(K.InGrabBand(T.X), T.Grabbed) << T.X;
    C.CursorLineEnabled = false;
    EXPECT_FALSE(K.InGrabBand(400));
}

TEST_F(ChartCursor, DragMovesTheLineAndReleaseSnapsToAWholeSecond)
{
    C.CursorPixel = 400;
    ASSERT_TRUE(K.Grab(401));
    K.DragTo(433, false); // not the left button alone: ignored
    EXPECT_EQ(C.CursorPixel, 400);
    K.DragTo(433, true);
    EXPECT_EQ(C.CursorPixel, 433);
    K.Release();
    EXPECT_FALSE(C.CursorDragging);
    EXPECT_TRUE(WholeSecond(C.CursorValue));
    EXPECT_NEAR(C.CursorValue, C.BottomAxis().CalcPosPoint(433), 0.5 * Sec + 1e-12);
    EXPECT_EQ(C.CursorPixel, C.BottomAxis().CalcPosValue(C.CursorValue));
    EXPECT_EQ(C.CursorMoves, 1);
}

TEST_F(ChartCursor, AValueOutsideTheViewMovesTheLineToTheMiddle)
{
    C.CursorValue = TestSessionStart + 7200 * Sec; // beyond the data
    C.CursorRecalc = true;
    EXPECT_TRUE(K.PrepareDraw());
    EXPECT_NEAR(C.CursorValue, TestSessionStart + 1800 * Sec, 1e-9);
    EXPECT_TRUE(WholeSecond(C.CursorValue));
    EXPECT_EQ(C.CursorPixel, 550);
    EXPECT_EQ(C.CursorMoves, 1);
    EXPECT_FALSE(C.CursorRecalc);
    // In the band and not asked to recompute: drawn as it is.
    EXPECT_TRUE(K.PrepareDraw());
    EXPECT_EQ(C.CursorMoves, 1);
    C.CursorLineEnabled = false;
    EXPECT_FALSE(K.PrepareDraw());
}

TEST_F(ChartCursor, MoveByInsideTheViewMovesTheLine)
{
    const double Before = C.BottomAxis().Minimum;
    K.MoveCursorBy(60 * Sec);
    EXPECT_NEAR(C.CursorValue, TestSessionStart + 1860 * Sec, 1e-9);
    EXPECT_EQ(C.CursorPixel, C.BottomAxis().CalcPosValue(C.CursorValue));
    EXPECT_EQ(C.BottomAxis().Minimum, Before);
    EXPECT_EQ(C.CursorMoves, 1);
}

TEST_F(ChartCursor, MoveByAtTheEdgeScrollsTheView)
{
    C.SetAxisRange(C.BottomAxis(), TestSessionStart + 1000 * Sec, TestSessionStart + 1100 * Sec);
    C.CursorValue = TestSessionStart + 1099.5 * Sec;
    const int Pixel = C.CursorPixel = C.BottomAxis().CalcPosValue(C.CursorValue);
    K.MoveCursorBy(Sec);
    EXPECT_NEAR(C.BottomAxis().Minimum, TestSessionStart + 1001 * Sec, 1e-9);
    EXPECT_NEAR(C.CursorValue, TestSessionStart + 1100.5 * Sec, 1e-9) << "not snapped while scrolling";
    EXPECT_EQ(C.CursorPixel, Pixel);
    EXPECT_NEAR(C.LastBottomMin, C.BottomAxis().Minimum, 1e-12);
    EXPECT_FALSE(C.SaveScalesPending);
    C.CursorLineEnabled = false;
    K.MoveCursorBy(Sec);
    EXPECT_NEAR(C.BottomAxis().Minimum, TestSessionStart + 1001 * Sec, 1e-9);
}

TEST_F(ChartCursor, AfterPanTheAxisMovesByLessThanASecond)
{
    C.SetAxisRange(C.BottomAxis(), TestSessionStart + 10.3 * Sec, TestSessionStart + 510.3 * Sec);
    C.CursorPixel = 300;
    const double Min = C.BottomAxis().Minimum;
    K.AlignAfterPan();
    EXPECT_TRUE(WholeSecond(C.CursorValue));
    EXPECT_NEAR(C.BottomAxis().CalcPosPoint(300), C.CursorValue, 1e-9);
    EXPECT_LT(std::abs(C.BottomAxis().Minimum - Min), 0.5 * Sec + 1e-12);
    EXPECT_EQ(C.CursorMoves, 1);
}
} // namespace
