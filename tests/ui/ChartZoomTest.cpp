/*
 * Checks how a pixel rectangle drawn on the chart becomes new axis ranges, and when a limit
 * widens, cuts or refuses them. The fixture puts a zoom object on a recording chart core; tests
 * zoom, pan or scroll through that object and read the result from the core: ranges, limit flags,
 * the call log and the last reported range. State carries over from call to call: the first zoom
 * saves the scales, undo returns to them, and a time limit already held makes a further zoom that
 * hits a limit do nothing.
 */
#include "ChartTestData.h"
#include "chart/QKChartZoom.h"

#include <gtest/gtest.h>
#include <limits>

namespace {
// Time axis values are days, so this tolerance is about 86 microseconds.
constexpr double Eps = 1e-9;

// One hour of data on a plot from x = 50 to 1050 and y = 7 to 507. Tests that need another length
// call SetUpTimeGraph again.
class ChartZoomTime : public ::testing::Test
{
  protected:
    void SetUp() override { SetUpTimeGraph(C); }
    double Span() const { return C.BottomAxis().Maximum - C.BottomAxis().Minimum; }
    double Centre() const { return (C.BottomAxis().Maximum + C.BottomAxis().Minimum) / 2; }
    double ValueAtX(int X) const { return C.BottomAxis().CalcPosPoint(X); }
    // Must stay above Z: members are constructed in declaration order, and Z is built on C.
    TRecordingCore C;
    TQKChartZoom Z{C};
};

struct TTimeZoomCase
{
    // Becomes the test name suffix, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char* Name;
    int X0, X1;           // rectangle edges (the rectangle is drawn in either direction)
    double ExpectedSpanS; // 0: the rectangle's own span
    quint8 MinLimit, MaxLimit;
};

class ChartZoomTimeTable : public ChartZoomTime, public ::testing::WithParamInterface<TTimeZoomCase>
{
};

TEST_P(ChartZoomTimeTable, SpanLimitsAndStates)
{
    const TTimeZoomCase& T = GetParam();
    // The edges are read as times before the zoom, because the same pixels mean other times
    // afterwards. Sorting them gives both drag directions the same expected range.
    const double Lo = ValueAtX(std::min(T.X0, T.X1)), Hi = ValueAtX(std::max(T.X0, T.X1));
    Z.ZoomTimeRect({T.X0, 100, T.X1, 200});
    // "narrow": 3 px are 10.8 s, raised to 20 s. "inside": 200 px keep their 720 s.
    // "wider_than_data": 1400 px would be 5040 s, cut to 3600 s.
    const double Expected = T.ExpectedSpanS > 0 ? T.ExpectedSpanS * Sec : Hi - Lo;
    EXPECT_NEAR(Span(), Expected, Eps);
    // For "wider_than_data" the centre is pixel 600, not the plot centre 550, so the hour shown
    // runs 180 s past the end of the data.
    EXPECT_NEAR(Centre(), (Lo + Hi) / 2, Eps) << "widening and shrinking keep the centre";
    EXPECT_EQ(C.BottomMinLimit, T.MinLimit);
    EXPECT_EQ(C.BottomMaxLimit, T.MaxLimit);
    EXPECT_TRUE(C.Zoomed);
    // The core must be told the final range, after any widening or cutting.
    EXPECT_NEAR(C.LastBottomMin, C.BottomAxis().Minimum, Eps);
    EXPECT_NEAR(C.LastBottomMax, C.BottomAxis().Maximum, Eps);
}

// 1000 pixels show 3600 s: 3.6 s per pixel.
INSTANTIATE_TEST_SUITE_P(Rects, ChartZoomTimeTable,
                         ::testing::Values(TTimeZoomCase{"narrow", 500, 503, 20, zlHeld, zlFree},
                                           TTimeZoomCase{"narrow_reversed", 503, 500, 20, zlHeld, zlFree},
                                           TTimeZoomCase{"exactly20s", 100, 100, 20, zlHeld, zlFree},
                                           TTimeZoomCase{"inside", 200, 400, 0, zlFree, zlFree},
                                           TTimeZoomCase{"wider_than_data", -100, 1300, 3600, zlFree, zlHeld},
                                           TTimeZoomCase{"exactly_data", 50, 1050, 3600, zlFree, zlHeld}),
                         [](const auto& I) { return std::string(I.param.Name); });

TEST_F(ChartZoomTime, SecondNarrowZoomChangesNothingAndAWiderOneWorksAgain)
{
    // 2 px are 7.2 s, so this zoom ends at the 20 s minimum and holds it.
    Z.ZoomTimeRect({500, 100, 502, 200});
    const double Min = C.BottomAxis().Minimum, Max = C.BottomAxis().Maximum;
    C.Calls.clear();
    // With 20 s on the plot, 2 px are 0.04 s. As the minimum is already held, the view must not
    // even move its centre to the new rectangle.
    Z.ZoomTimeRect({300, 100, 302, 200});
    EXPECT_EQ(C.BottomAxis().Minimum, Min);
    EXPECT_EQ(C.BottomAxis().Maximum, Max);
    EXPECT_EQ(std::count(C.Calls.begin(), C.Calls.end(), "BottomRangeChanged"), 0);
    EXPECT_EQ(C.BottomMinLimit, zlHeld);

    Z.ZoomTimeRect({50, 100, 1050, 100}); // 20 s across the whole plot = zoom out by 1x: still the minimum
    EXPECT_EQ(C.BottomMinLimit, zlHeld);
    Z.ZoomOutStep();
    Z.ZoomOutStep(); // 20 s * 1.25 * 1.25 > 20 s
    EXPECT_EQ(C.BottomMinLimit, zlFree);
    EXPECT_GT(Span(), 20 * Sec + Eps);
}

TEST_F(ChartZoomTime, ZoomOutBeyondDataSpanGivesTheSpanAndRepeatingChangesNothing)
{
    Z.ZoomTimeRect({300, 100, 500, 200});
    Z.ZoomOutStep();
    // The view starts at 720 s and must grow fivefold. Eleven steps in all are enough even at a
    // factor of 1.2, which gives about 7.4.
    for (int i = 0; i < 10; ++i)
        Z.ZoomOutStep();
    EXPECT_NEAR(Span(), 3600 * Sec, Eps);
    EXPECT_EQ(C.BottomMaxLimit, zlHeld);
    const double Min = C.BottomAxis().Minimum;
    Z.ZoomOutStep();
    EXPECT_EQ(C.BottomAxis().Minimum, Min);
    // A held maximum also ignores a zoom that hits the minimum.
    Z.ZoomTimeRect({500, 100, 501, 200});
    EXPECT_EQ(C.BottomAxis().Minimum, Min);
}

TEST_F(ChartZoomTime, LessDataThanTheShortestSpanStillShowsTwentySeconds)
{
    // The shortest span wins over the data span, even for a log without any length.
    for (int Seconds : {0, 5}) {
        SetUpTimeGraph(C, Seconds);
        // A minimum still held from the pass before would stop the next zoom.
        C.ResetLimits();
        Z.ZoomTimeRect({0, 100, 2000, 200});
        EXPECT_NEAR(Span(), 20 * Sec, Eps) << Seconds;
    }
}

TEST_F(ChartZoomTime, LongLogSpansStayExact)
{
    SetUpTimeGraph(C, 40 * 86400); // 40 days
    Z.ZoomTimeRect({0, 100, 2000, 200});
    // 40 means days. The tolerance stays that of the one-hour tests although the span is 960 times
    // as long.
    EXPECT_NEAR(Span(), 40.0, 1e-9);
}

TEST_F(ChartZoomTime, CursorLineKeepsItsPixelAndLandsOnAWholeSecond)
{
    C.CursorLineEnabled = true;
    C.CursorPixel = 333;
    // 564 px are 2030.4 s, or 2.0304 s per pixel, so pixel 333 need not fall on a whole second by
    // itself. The checks ask for the same pixel, a whole second and an exact match, so the range
    // has to shift slightly to fit the cursor.
    Z.ZoomTimeRect({213, 100, 777, 200});
    EXPECT_EQ(C.BottomAxis().CalcPosValue(C.CursorValue), 333);
    EXPECT_NEAR(C.CursorValue * 86400, std::round(C.CursorValue * 86400), 1e-6);
    EXPECT_NEAR(C.BottomAxis().CalcPosPoint(333), C.CursorValue, 1e-9);
    EXPECT_EQ(C.CursorMoves, 1);
}

struct TMasterCase
{
    const char* Name;
    int Y0, Y1;
    double ExpectedSpan; // 0: the rectangle's own span
    quint8 MinLimit, MaxLimit;
};

class ChartZoomMasterTable : public ChartZoomTime, public ::testing::WithParamInterface<TMasterCase>
{
};

// 500 pixels show 10,000,000: 20,000 per pixel.
TEST_P(ChartZoomMasterTable, LeftMasterAxisLimits)
{
    const TMasterCase& T = GetParam();
    // Rows count downwards, so the larger Y gives the smaller value.
    const double Lo = C.LeftAxis().CalcPosPoint(std::max(T.Y0, T.Y1));
    const double Hi = C.LeftAxis().CalcPosPoint(std::min(T.Y0, T.Y1));
    Z.ZoomTimeRect({100, T.Y0, 900, T.Y1});
    const TQKChartAxis& L = C.LeftAxis();
    // "inside": 200 px are 4,000,000. "beyond": 800 px would be 16,000,000, cut to 10,000,000.
    // "flat" has no height and gets 4000 around its value, 6,140,000 at row 200.
    EXPECT_NEAR(L.Maximum - L.Minimum, T.ExpectedSpan > 0 ? T.ExpectedSpan : Hi - Lo, 1e-6);
    EXPECT_NEAR((L.Maximum + L.Minimum) / 2, (Lo + Hi) / 2, 1e-6);
    EXPECT_EQ(C.LeftMinLimit, T.MinLimit);
    EXPECT_EQ(C.LeftMaxLimit, T.MaxLimit);
    EXPECT_NEAR(C.LastLeftMin, L.Minimum, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Rects, ChartZoomMasterTable,
                         ::testing::Values(TMasterCase{"flat", 200, 200, 4000, zlHeld, zlFree},
                                           TMasterCase{"below_min", 200, 200 + 0, 4000, zlHeld, zlFree},
                                           TMasterCase{"inside", 100, 300, 0, zlFree, zlFree},
                                           TMasterCase{"whole", 7, 507, 10000000, zlFree, zlHeld},
                                           TMasterCase{"beyond", -100, 700, 10000000, zlFree, zlHeld}),
                         [](const auto& I) { return std::string(I.param.Name); });

TEST_F(ChartZoomTime, CustomAxesAreZoomedThroughThePixelPair)
{
    TQKChartAxis* A = C.AddCustomAxis(false);
    C.SetAxisRange(*A, 0, 100); // 500 pixels, 0.2 per pixel
    // Row 207 lies 300 px above the bottom row 507, which is 300 * 0.2 = 60; row 107 gives 80.
    Z.ZoomTimeRect({100, 107, 900, 207});
    EXPECT_EQ(C.LastPixelA, 107);
    EXPECT_EQ(C.LastPixelB, 207);
    EXPECT_NEAR(A->Minimum, 60, 1e-9);
    EXPECT_NEAR(A->Maximum, 80, 1e-9);

    // At the limit the pair comes from the clamped range on the left axis (4000 = 0.2 pixels here).
    C.ResetLimits();
    Z.ZoomTimeRect({100, 150, 900, 150});
    EXPECT_EQ(C.LeftMinLimit, zlHeld);
    // The first zoom left 2,000,000 on 500 px, so the minimum of 4000 is one pixel high and the
    // two rows may differ by one at most.
    EXPECT_LE(std::abs(C.LastPixelA - C.LastPixelB), 1);
}

TEST_F(ChartZoomTime, UndoRestoresTheSavedScalesAndResetsTheLimits)
{
    TQKChartAxis* A = C.AddCustomAxis(false);
    C.SetAxisRange(*A, -5, 5);
    std::vector<std::string> Order;
    C.OnAfterUndoZoom = [&](TQKChartCore*) { C.Calls.push_back("AfterUndoZoom"); };
    Z.ZoomTimeRect({500, 100, 501, 300});
    Z.ZoomTimeRect({200, 100, 700, 300});
    // The first zoom saved the scales and cleared the flag. If the second saved again, undo would
    // return to the first zoom instead of the full view.
    EXPECT_FALSE(C.SaveScalesPending);
    C.Calls.clear();
    Z.UndoZoom();
    EXPECT_NEAR(C.BottomAxis().Minimum, C.DataStart, Eps);
    EXPECT_NEAR(C.BottomAxis().Maximum, C.DataEnd, Eps);
    EXPECT_EQ(C.LeftAxis().Maximum, 10000000);
    EXPECT_EQ(A->Minimum, -5);
    EXPECT_EQ(A->Maximum, 5);
    EXPECT_TRUE(C.SaveScalesPending);
    EXPECT_FALSE(C.Zoomed);
    EXPECT_EQ(C.BottomMinLimit + C.BottomMaxLimit + C.LeftMinLimit + C.LeftMaxLimit, 0);
    // An ASSERT, because the next lines index the list. The order counts too: the hook runs before
    // the new range is reported.
    ASSERT_EQ(C.Calls.size(), 2u);
    EXPECT_EQ(C.Calls[0], "AfterUndoZoom");
    EXPECT_EQ(C.Calls[1], "BottomRangeChanged");
    EXPECT_NEAR(C.LastBottomMin, C.DataStart, Eps);

    // Not zoomed: nothing happens.
    C.Calls.clear();
    Z.UndoZoom();
    EXPECT_TRUE(C.Calls.empty());
}

TEST_F(ChartZoomTime, SavedTimeRangesDecideWhereUndoReturns)
{
    Z.SetSavedTimeRange(C.DataStart, C.DataStart + 600 * Sec); // nothing saved yet: ignored
    Z.ZoomTimeRect({200, 100, 400, 300});
    // The zoom above has saved the scales, so this call now replaces the time range undo returns
    // to: the last 600 s instead of the whole hour.
    Z.SetSavedTimeRange(C.DataEnd - 600 * Sec, C.DataEnd);
    Z.UndoZoom();
    EXPECT_NEAR(C.BottomAxis().Minimum, C.DataEnd - 600 * Sec, Eps);

    // The log grows to 3700 s. The saved range has to be taken from the data again, or undo would
    // stop at the old end.
    C.DataEnd += 100 * Sec;
    Z.ResetSavedTimeRange(); // saves first, as scales are pending after the undo
    Z.ZoomTimeRect({200, 100, 400, 300});
    Z.UndoZoom();
    EXPECT_NEAR(C.BottomAxis().Minimum, C.DataStart, Eps);
    EXPECT_NEAR(C.BottomAxis().Maximum, C.DataEnd, Eps);
}

TEST_F(ChartZoomTime, FullTimeZoomShowsAllDataAndKeepsTheOtherAxes)
{
    TQKChartAxis* A = C.AddCustomAxis(false);
    C.SetAxisRange(*A, 0, 50);
    Z.ZoomToFullTime(); // pending: saves, shows the data
    EXPECT_NEAR(C.BottomAxis().Minimum, C.DataStart, Eps);
    EXPECT_TRUE(C.Zoomed);
    Z.ZoomTimeRect({300, 100, 500, 300});
    // Set by hand, since the zoom above shows 720 s and holds no limit itself.
    C.BottomMinLimit = zlHeld;
    // The zoom moved the custom axis to 20.7..40.7 and lifted the left axis off 0. Both must come
    // back to their saved scales while the time axis takes the data range.
    Z.ZoomToFullTime();
    EXPECT_NEAR(C.BottomAxis().Minimum, C.DataStart, Eps);
    EXPECT_NEAR(C.BottomAxis().Maximum, C.DataEnd, Eps);
    EXPECT_EQ(A->Minimum, 0);
    EXPECT_EQ(A->Maximum, 50);
    EXPECT_EQ(C.LeftAxis().Minimum, 0);
    EXPECT_EQ(C.BottomMinLimit, zlFree);
    EXPECT_NEAR(C.LastBottomMax, C.DataEnd, Eps);
}

TEST_F(ChartZoomTime, ZoomAroundTheMouseCentresOnIt)
{
    const double At = ValueAtX(300);
    // Row 257 is the middle of the plot, so only the time axis gets a new centre.
    Z.ZoomInAt(300, 257);
    // The plot centre is at x = 550: the rectangle 50..1050 moves by -250 and shrinks by 100 each side.
    EXPECT_NEAR(Centre(), At, Eps);
    EXPECT_NEAR(Span(), 3600 * Sec * 0.8, Eps);
    const double Before = Centre();
    Z.ZoomOutAt(550, 257);
    EXPECT_NEAR(Centre(), Before, Eps);
    // 3600 * 0.8 * 1.2 = 3456 s, still below the data span, so no limit interferes.
    EXPECT_NEAR(Span(), 3600 * Sec * 0.8 * 1.2, Eps);
}

TEST_F(ChartZoomTime, ZoomStepsUseATenthOfThePlotOnEachSide)
{
    Z.ZoomInStep();
    EXPECT_NEAR(Span(), 3600 * Sec * 0.8, Eps);
    // 50 px less at the top and bottom leave 400 of 500 px.
    EXPECT_NEAR(C.LeftAxis().Maximum - C.LeftAxis().Minimum, 8000000, 1e-6);
}

TEST_F(ChartZoomTime, PanningMovesEveryAxisOfTheDraggedOrientation)
{
    TQKChartAxis* V = C.AddCustomAxis(false);
    C.SetAxisRange(*V, 0, 100);
    const double Min = C.BottomAxis().Minimum;
    Z.PanBy(500, 200, 510, 250); // 10 pixels right, 50 down
    // 10 px at 3.6 s are 36 s; dragging right brings earlier times into view.
    EXPECT_NEAR(C.BottomAxis().Minimum, Min - 36 * Sec, Eps);
    EXPECT_NEAR(C.LastBottomMin, C.BottomAxis().Minimum, Eps);
    EXPECT_NEAR(V->Minimum, 10, 1e-9); // dragging down shows lower values... the axis moves up by 50 px
    EXPECT_NEAR(C.LeftAxis().Minimum, 1000000, 1e-6);
    // A pan saves the scales just as a zoom does, so it can be undone.
    EXPECT_FALSE(C.SaveScalesPending);
    EXPECT_TRUE(C.Zoomed);

    // The hook is asked about an axis and refuses the move by returning false; here only
    // horizontal axes may move.
    Z.OnAllowScroll = [](TQKChartAxis& A, double& Min, double& Max) { return A.Horizontal; };
    const double VMin = V->Minimum;
    Z.PanBy(500, 200, 500, 100);
    EXPECT_EQ(V->Minimum, VMin) << "a refused move leaves the axis";
}

TEST_F(ChartZoomTime, VerticalScrollMovesTheTickedAxesByPixels)
{
    TQKChartAxis* V = C.AddCustomAxis(false);
    C.SetAxisRange(*V, 0, 100);
    TQKChartAxis* Comments = C.AddCustomAxis(false);
    C.SetAxisRange(*Comments, 0, 100);
    Comments->TickLength = 0;
    // The other axes follow by pixels, not by value: V moves 50 * 0.2 = 10, not 1,000,000. A
    // TickLength of 0 keeps an axis out of the scroll.
    Z.ScrollVerticalAxes(1000000, 11000000); // 50 pixels
    EXPECT_NEAR(C.LeftAxis().Minimum, 1000000, 1e-6);
    EXPECT_NEAR(V->Minimum, 10, 1e-9);
    EXPECT_EQ(Comments->Minimum, 0);
}

TEST(ChartZoomPressure, LimitsOfBothAxes)
{
    TRecordingCore C;
    TQKChartZoom Z(C);
    C.ChartMode = cmPressure;
    C.SetChartRect(QRect(80, 20, 1000, 500));
    C.SetAxisRange(C.BottomAxis(), 0, 10000000);
    C.SetAxisRange(C.LeftAxis(), 0, 100);
    C.LeftAxis().Inverted = true;
    TQKChartAxis* H = C.AddCustomAxis(true);
    C.SetAxisRange(*H, 0, 20);

    // The plot starts at (80, 20). The left axis is inverted, so row 120 is the lower value: 100
    // px * 0.2 = 20. Across, 200 px give 2,000,000 on the bottom axis and 200 * 0.02 = 4 on H.
    Z.ZoomPressureRect({280, 120, 480, 220});
    EXPECT_EQ(C.SavedLeftMax, 100);
    EXPECT_NEAR(C.LeftAxis().Minimum, 20, 1e-9);
    EXPECT_NEAR(C.LeftAxis().Maximum, 40, 1e-9);
    EXPECT_NEAR(H->Minimum, 4, 1e-9);
    EXPECT_NEAR(H->Maximum, 8, 1e-9);
    EXPECT_NEAR(C.LastBottomMin, 2000000, 1e-6);

    // Below 0.1 pressure units: 0.1 about the centre.
    Z.ZoomPressureRect({280, 300, 480, 300});
    EXPECT_NEAR(C.LeftAxis().Maximum - C.LeftAxis().Minimum, 0.1, 1e-9);
    EXPECT_EQ(C.LeftMinLimit, zlHeld);
    // Beyond the saved span: the saved span.
    Z.UndoZoom();
    // The undo has released the minimum held above, so the upper limits can be tested from the
    // full view.
    Z.ZoomPressureRect({-5000, -5000, 5000, 5000});
    EXPECT_NEAR(C.LeftAxis().Maximum - C.LeftAxis().Minimum, 100, 1e-9);
    EXPECT_NEAR(C.BottomAxis().Maximum - C.BottomAxis().Minimum, 10000000, 1e-6);
    EXPECT_EQ(C.LeftMaxLimit, zlHeld);
    EXPECT_EQ(C.BottomMaxLimit, zlHeld);
}

TEST(ChartAxisRange, SwapsKeepsAMinimumSpanAndCarriesFollowers)
{
    TQKChartCore C;
    TQKChartAxis* F = C.AddCustomAxis(true);
    F->Master = &C.BottomAxis();
    // Reversed ends are swapped, and an axis whose Master is this one takes over the range in the
    // same call.
    C.SetAxisRange(C.BottomAxis(), 5, 2);
    EXPECT_EQ(C.BottomAxis().Minimum, 2);
    EXPECT_EQ(C.BottomAxis().Maximum, 5);
    EXPECT_FALSE(C.BottomAxis().Automatic);
    EXPECT_EQ(F->Minimum, 2);
    EXPECT_EQ(F->Maximum, 5);
    C.SetAxisRange(C.BottomAxis(), 3, 3);
    // Equal ends are spread by 1e-10, as a span of zero would leave no scale to divide by.
    EXPECT_DOUBLE_EQ(C.BottomAxis().Maximum, 3 + 1e-10);
    // One bad end refuses the whole range: the valid 9 and 1 must not be taken either.
    C.SetAxisRange(C.BottomAxis(), std::numeric_limits<double>::quiet_NaN(), 9);
    C.SetAxisRange(C.BottomAxis(), 1, std::numeric_limits<double>::infinity());
    EXPECT_EQ(C.BottomAxis().Minimum, 3) << "a range that is not a number is refused";
    C.RemoveCustomAxis(F);
    EXPECT_TRUE(C.CustomAxes().empty());
}
} // namespace
