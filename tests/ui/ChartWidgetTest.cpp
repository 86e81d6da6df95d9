/*
 * Drives a real chart widget with mouse, wheel, scroll-bar and paint events and checks axis
 * ranges, reports to the host and drawn pixels. The fixture fills one list of time stamps and two
 * of values, builds a chart over them and shows it; a test then acts and reads the outcome from
 * axes, bars or an image. Expected limits are read before a gesture, because the gesture changes
 * what a pixel stands for. The pressure tests set up their own chart. The later curve tests render
 * first, then compare the series' lines with a plainer calculation that uses the same cached
 * pixels.
 */
#include "ChartTestData.h"
#include "chart/QKChart.h"
#include "chart/QKChartQScrollBar.h"
#include "chart/QKChartScrollSync.h"
#include "chart/QKFastLineRuns.h"

#include <QPainter>
#include <QTest>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>

namespace {
// Answers the chart's questions from plain fields a test can set and keeps what the chart reports.
// ShowCursorSample also moves Cursor, so a later CursorSample call returns the sample last shown.
class TTestHost : public TQKChartHost
{
  public:
    double Start = TestSessionStart;
    int Count = 0;
    int Cursor = 0;
    bool IsOnline = false;
    // Starts at -1 so that an untouched countdown differs from both values the tests expect: 10
    // after a zoom and 0 after the double click.
    int Countdown = -1;
    std::vector<int> Shown;
    QWidget Window;

    double SessionStart() const override { return Start; }
    int SampleCount() const override { return Count; }
    int CursorSample() const override { return Cursor; }
    bool Online() const override { return IsOnline; }
    // The interface asks a const method for a mutable widget, hence the cast. The window remains a
    // member of the host.
    QWidget* DiagramWindow() const override { return const_cast<QWidget*>(&Window); }
    void SetRescaleCountdown(int C) override { Countdown = C; }
    void ShowCursorSample(int S) override
    {
        Shown.push_back(S);
        Cursor = S;
    }
};

// Render uses the widget's size for its image, so a pixel position taken from an axis is valid in
// that image without conversion.
constexpr int W = 860, H = 420;

// A time graph as the views build it: two channels on their own custom axes, 0..100 each.
class ChartWidget : public ::testing::Test
{
  protected:
    // Can be called again within one test: the lists are refilled and the former chart is
    // replaced. Gaps holds sample numbers counted from 1, because item 0 of a list is the sentinel
    // and the first value pushed here becomes item 1.
    void Build(int Samples, const std::vector<int>& Gaps = {})
    {
        Host.Count = Samples;
        FillTimeStamps(Stamps, Samples);
        std::vector<double> A, B;
        for (int i = 1; i <= Samples; ++i) {
            A.push_back(25);
            B.push_back(75);
        }
        FillValues(ValuesA, A, Gaps);
        FillValues(ValuesB, B, Gaps);
        Chart = std::make_unique<TQKChart>(Host);
        TQKChart& C = *Chart;
        C.PointList = &Stamps;
        C.ChartMode = cmTime;
        C.MarginLeft = 50;
        C.MarginTop = 7;
        C.MarginRight = 5;
        C.MarginBottom = 2;
        C.UpLeftZooms = true;
        C.MouseWheelZoom = true;
        C.LeftAxis().Visible = false;
        C.SetAxisRange(C.LeftAxis(), 0, 10000000);
        C.VerticalBar->SetMax(10000000);
        C.BottomAxis().DateTimeLabels = true;
        C.LastIndex = Samples;
        C.HorizontalBar->SetMax(TimeBarMax(C.DataStart, C.DataEnd));
        C.BottomRangeChanged(C.DataStart, C.DataEnd);
        C.SetAxisRange(C.BottomAxis(), C.DataStart, C.DataEnd);
        AddChannel(ValuesA, Qt::red);
        AddChannel(ValuesB, Qt::blue);
        C.resize(W, H);
        C.show();
        // On failure ASSERT_TRUE returns from this method only; the calling test carries on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&C));
    }
    // The channels share the time stamps but get a vertical axis each, both 0 to 100, so the
    // constant curves at 25 and 75 are drawn well apart.
    void AddChannel(TQKMessDataList& Values, QColor Colour)
    {
        TFastLineSeries* S = Chart->AddFastLineSeries();
        S->XList = &Stamps;
        S->YList = &Values;
        S->VertAxis = Chart->AddCustomAxis(false);
        Chart->SetAxisRange(*S->VertAxis, 0, 100);
        S->VertAxis->Visible = false;
        S->SetColor(Colour);
    }
    // A new QImage has undefined pixels, so a test that expects white also relies on the chart
    // painting its background.
    QImage Render()
    {
        QImage Img(W, H, QImage::Format_RGB32);
        QPainter P(&Img);
        Chart->render(P, QRect(0, 0, W, H));
        return Img;
    }
    // Reads the first channel's axis. The row holds for the second channel too as long as both
    // axes keep the same range.
    int RowOf(double Value) const { return Chart->CustomAxes().front()->CalcPosValue(Value); }
    double BottomMin() const { return Chart->BottomAxis().Minimum; }
    double BottomMax() const { return Chart->BottomAxis().Maximum; }
    double ValueAtX(int X) const { return Chart->BottomAxis().CalcPosPoint(X); }

    // The host and the lists come before the chart, which refers to them: members are destroyed in
    // reverse order, so the chart goes first.
    TTestHost Host;
    TQKMessDataList Stamps, ValuesA, ValuesB;
    std::unique_ptr<TQKChart> Chart;
};

TEST_F(ChartWidget, CurvesInTheirColoursAndAGapAsAnEmptyColumn)
{
    // Three neighbouring samples are missing and the test looks at the middle one, 51. With 100
    // samples over roughly 800 pixels its column is well away from the curve ends at samples 49
    // and 53.
    Build(100, {50, 51, 52});
    QImage Img = Render();
    const int YA = RowOf(25), YB = RowOf(75);
    const int XGap = Chart->BottomAxis().CalcPosValue(TestSessionStart + 51 * Sec);
    const int XRun = Chart->BottomAxis().CalcPosValue(TestSessionStart + 20 * Sec);
    EXPECT_EQ(Img.pixelColor(XRun, YA), QColor(Qt::red));
    EXPECT_EQ(Img.pixelColor(XRun, YB), QColor(Qt::blue));
    // QRect::bottom() is the last row inside the rectangle, so this loop leaves out the first and
    // the last row of the plot.
    for (int Y = Chart->ChartRect().top() + 1; Y < Chart->ChartRect().bottom(); ++Y)
        ASSERT_EQ(Img.pixelColor(XGap, Y), QColor(Qt::white)) << "row " << Y;
}

TEST_F(ChartWidget, CommentBoxesInTheirKindsColour)
{
    // The first mark keeps its default Tag and is expected in yellow, the second has Tag 2 and is
    // expected in red.
    Build(100);
    TQKMessDataList Marks;
    Marks[Marks.Add()].Value = TestSessionStart + 30 * Sec;
    int I = Marks.Add();
    Marks[I].Value = TestSessionStart + 60 * Sec;
    Marks[I].Tag = 2;
    TQKCommentSeries* S = Chart->AddCommentSeries();
    S->XList = &Marks;
    QImage Img = Render();
    // Top plus height is one row below QRect::bottom(); five rows up from there is a point inside
    // a mark's box.
    const int Bottom = Chart->ChartRect().top() + Chart->ChartRect().height();
    EXPECT_EQ(Img.pixelColor(Chart->BottomAxis().CalcPosValue(Marks[1].Value), Bottom - 5),
              QColor(255, 255, 0));
    EXPECT_EQ(Img.pixelColor(Chart->BottomAxis().CalcPosValue(Marks[2].Value), Bottom - 5),
              QColor(255, 0, 0));
}

TEST_F(ChartWidget, CursorLineOnTheScreenOnly)
{
    Build(600);
    Chart->SetCursorLine(true);
    Chart->CursorValue = TestSessionStart + 300 * Sec;
    Chart->CursorRecalc = true;
    // Painting the widget works out CursorPixel from CursorValue, so the grab has to come before
    // CursorPixel is read.
    QImage Screen = Chart->grab().toImage();
    const int X = Chart->CursorPixel;
    EXPECT_EQ(X, Chart->BottomAxis().CalcPosValue(Chart->CursorValue));
    // Row 2 is above the plot, whose top margin is 7. The first channel is red as well, so a row
    // inside the plot could mistake the curve for the cursor line.
    EXPECT_EQ(Screen.pixelColor(X, 2), QColor(Qt::red));
    EXPECT_EQ(Render().pixelColor(X, 2), QColor(Qt::white));
    ASSERT_FALSE(Host.Shown.empty());
    // Sample i is stamped i seconds after the start, so a cursor at 300 seconds must be reported
    // as sample 300.
    EXPECT_EQ(Host.Shown.back(), 300);
}

// The buffered picture is kept on huge pages from a megabyte on, in a plain mapping below: on the
// screen it is what the chart renders into an image of its own.
TEST_F(ChartWidget, TheScreenShowsTheRenderedPictureAtEverySize)
{
    Build(600);
    // At four bytes a pixel the sizes take 1,444,800, 5,040,000 and 240,000 bytes, which puts two
    // above a megabyte and one below it.
    for (const QSize Size : {QSize(W, H), QSize(1400, 900), QSize(300, 200)}) {
        SCOPED_TRACE(Size.width());
        Chart->resize(Size);
        // QImage comparison takes the format into account, so the grabbed picture is brought to
        // the format of the rendered one.
        const QImage Screen = Chart->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QImage Img(Size, QImage::Format_RGB32);
        QPainter P(&Img);
        Chart->render(P, Chart->rect());
        P.end();
        EXPECT_EQ(Screen, Img);
    }
}

TEST_F(ChartWidget, DragZoomAndUpLeftDragZoom)
{
    Build(3600);
    const QRect P = Chart->ChartRect();
    const QPoint A(P.left() + 100, P.top() + 50), B(P.left() + 400, P.top() + 300);
    // With 3600 seconds over about 805 pixels, offsets 100 and 400 stand for roughly 447 and 1789
    // seconds after the start.
    const double Lo = ValueAtX(A.x()), Hi = ValueAtX(B.x());
    QTest::mousePress(Chart.get(), Qt::LeftButton, {}, A);
    QTest::mouseMove(Chart.get(), B);
    QTest::mouseRelease(Chart.get(), Qt::LeftButton, {}, B);
    // Axis values are days, so 1e-9 allows a difference of about 86 microseconds.
    EXPECT_NEAR(BottomMin(), Lo, 1e-9);
    EXPECT_NEAR(BottomMax(), Hi, 1e-9);
    EXPECT_TRUE(Chart->Zoomed);
    EXPECT_EQ(Host.Countdown, 10);

    // The same two pixels are read again on the zoomed axis, so the second drag selects a part of
    // the first selection: roughly 614 to 1114 seconds after the start.
    const double Lo2 = ValueAtX(A.x()), Hi2 = ValueAtX(B.x());
    QTest::mousePress(Chart.get(), Qt::LeftButton, {}, B);
    QTest::mouseMove(Chart.get(), A);
    QTest::mouseRelease(Chart.get(), Qt::LeftButton, {}, A);
    EXPECT_NEAR(BottomMin(), Lo2, 1e-9) << "drawn towards the upper left it zooms as well";
    EXPECT_NEAR(BottomMax(), Hi2, 1e-9);
}

TEST_F(ChartWidget, AShortDragIsAClick)
{
    Build(3600);
    // The mouse moves two pixels in each direction, too little to count as a drag with either
    // button.
    const QPoint A(300, 100), B(302, 102);
    QTest::mousePress(Chart.get(), Qt::LeftButton, {}, A);
    QTest::mouseMove(Chart.get(), B);
    QTest::mouseRelease(Chart.get(), Qt::LeftButton, {}, B);
    EXPECT_FALSE(Chart->Zoomed);
    // Neighbouring doubles near 46000 are about 7e-12 apart, so a tolerance of 1e-12 demands that
    // the limit has not changed at all.
    EXPECT_NEAR(BottomMin(), Chart->DataStart, 1e-12);
    QTest::mousePress(Chart.get(), Qt::RightButton, {}, A);
    QTest::mouseMove(Chart.get(), B);
    QTest::mouseRelease(Chart.get(), Qt::RightButton, {}, B);
    EXPECT_FALSE(Chart->Zoomed) << "nor a pan";
    EXPECT_NEAR(BottomMin(), Chart->DataStart, 1e-12);
}

TEST_F(ChartWidget, PanWithTheRightButtonAndDoubleClickUndoes)
{
    Build(3600);
    const double Min = BottomMin(), Max = BottomMax();
    const double PerPixel = (Max - Min) / Chart->ChartRect().width();
    QTest::mousePress(Chart.get(), Qt::RightButton, {}, QPoint(400, 200));
    QTest::mouseMove(Chart.get(), QPoint(500, 200));
    QTest::mouseRelease(Chart.get(), Qt::RightButton, {}, QPoint(500, 200));
    // Dragging to the right pulls earlier times into view, so the minimum falls by 100 pixels'
    // worth of time. That is before the data start, where the bar has no position and stays at its
    // minimum.
    EXPECT_NEAR(BottomMin(), Min - 100 * PerPixel, 1e-9);
    EXPECT_TRUE(Chart->Zoomed);
    EXPECT_EQ(Chart->HorizontalBar->Position(), Chart->HorizontalBar->Min())
        << "panned before the data start";

    // Any value other than 0 would do here; it shows that the double click itself writes the 0
    // checked below.
    Host.Countdown = 5;
    QTest::mouseDClick(Chart.get(), Qt::LeftButton, {}, QPoint(400, 200));
    EXPECT_NEAR(BottomMin(), Min, 1e-12);
    EXPECT_NEAR(BottomMax(), Max, 1e-12);
    EXPECT_FALSE(Chart->Zoomed);
    EXPECT_EQ(Host.Countdown, 0);
}

TEST_F(ChartWidget, WheelZoomsAroundTheMouse)
{
    Build(3600);
    const QPoint At(300, 200);
    const QRect P = Chart->ChartRect();
    // Dx is how far the mouse is from the middle of the plot and Wx a tenth of its width. Zooming
    // in shifts the window by Dx and cuts Wx from both ends. For a plot from 50 and 805 wide, Dx
    // is -152 and Wx 80, so the new ends are pixels -22 and 623, whose middle is the mouse
    // position of 300.
    const int Dx = At.x() - (P.left() + P.width() / 2), Wx = P.width() / 10;
    const double Lo = ValueAtX(P.left() + Dx + Wx), Hi = ValueAtX(P.left() + P.width() + Dx - Wx);
    // An angle delta of 120 is one notch of an ordinary wheel; a positive value zooms in.
    QWheelEvent Up(QPointF(At), Chart->mapToGlobal(QPointF(At)), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Chart.get(), &Up);
    EXPECT_NEAR(BottomMin(), Lo, 1e-9);
    EXPECT_NEAR(BottomMax(), Hi, 1e-9);
    // Read after the first zoom, since both pixels now stand for other times. Zooming out uses the
    // same shift but adds Wx at both ends.
    const double Lo2 = ValueAtX(P.left() + Dx - Wx), Hi2 = ValueAtX(P.left() + P.width() + Dx + Wx);
    QWheelEvent Down(QPointF(At), Chart->mapToGlobal(QPointF(At)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Chart.get(), &Down);
    EXPECT_NEAR(BottomMin(), Lo2, 1e-9);
    EXPECT_NEAR(BottomMax(), Hi2, 1e-9);
}

TEST_F(ChartWidget, AClickOnACommentMarkReportsItAndNeverZooms)
{
    Build(3600);
    TQKMessDataList Marks;
    Marks[Marks.Add()].Value = TestSessionStart + 1800 * Sec;
    Chart->AddCommentSeries()->XList = &Marks;
    // Neither -2 nor NoButton can come from the expected click, so a handler that is not called
    // makes the checks fail.
    int Clicked = -2;
    Qt::MouseButton Button = Qt::NoButton;
    Chart->OnClickSeries = [&](TQKCommentSeries*, int I, Qt::MouseButton B, Qt::MouseButtons,
                               Qt::KeyboardModifiers, int, int) {
        Clicked = I;
        Button = B;
    };
    const QPoint Box(Chart->BottomAxis().CalcPosValue(Marks[1].Value),
                     Chart->ChartRect().top() + Chart->ChartRect().height() - 5);
    QTest::mousePress(Chart.get(), Qt::LeftButton, {}, Box);
    // The move is long enough to zoom, also towards the upper left because UpLeftZooms is set. An
    // unchanged view therefore shows that the mark took the press.
    QTest::mouseMove(Chart.get(), Box - QPoint(200, 200));
    QTest::mouseRelease(Chart.get(), Qt::LeftButton, {}, Box - QPoint(200, 200));
    // The handler gets an index counted from 0, while the list counts from 1 behind its sentinel:
    // item 1 is reported as 0.
    EXPECT_EQ(Clicked, 0);
    EXPECT_EQ(Button, Qt::LeftButton);
    EXPECT_FALSE(Chart->Zoomed);
    QTest::mousePress(Chart.get(), Qt::RightButton, {}, Box);
    QTest::mouseMove(Chart.get(), Box + QPoint(100, 0));
    QTest::mouseRelease(Chart.get(), Qt::RightButton, {}, Box + QPoint(100, 0));
    EXPECT_EQ(Button, Qt::RightButton);
    EXPECT_FALSE(Chart->Zoomed) << "no pan either";
}

TEST_F(ChartWidget, CursorDragSnapsToAWholeSecond)
{
    Build(3600);
    Chart->SetCursorLine(true);
    Chart->CursorValue = TestSessionStart + 1000 * Sec;
    Chart->CursorRecalc = true;
    // The grab paints once so that CursorPixel is up to date for the press, which lands one pixel
    // beside the line.
    Chart->grab();
    const int X = Chart->CursorPixel;
    QTest::mousePress(Chart.get(), Qt::LeftButton, {}, QPoint(X + 1, 100));
    QTest::mouseMove(Chart.get(), QPoint(X + 77, 100));
    QTest::mouseRelease(Chart.get(), Qt::LeftButton, {}, QPoint(X + 77, 100));
    EXPECT_FALSE(Chart->Zoomed) << "grabbing the line starts no zoom";
    // The value is turned from days into seconds. Doubles of this size are under a microsecond
    // apart in that unit, so 1e-5 leaves room for rounding but not for a fraction of a second.
    EXPECT_NEAR(Chart->CursorValue * 86400, std::round(Chart->CursorValue * 86400), 1e-5);
    EXPECT_GT(Chart->CursorValue, TestSessionStart + 1000 * Sec);
    EXPECT_EQ(Host.Shown.back(),
              static_cast<int>(std::lround((Chart->CursorValue - TestSessionStart) * 86400)));
}

TEST_F(ChartWidget, ScrollBarsFollowTheRangeAndMoveIt)
{
    Build(3600);
    Chart->ZoomInStep();
    auto* Bar = static_cast<TQKChartQScrollBar*>(Chart->HorizontalBar.get());
    const qint64 Page = Bar->PageSize();
    // The bar counts milliseconds from the data start, 86,400,000 to a day, and its page is the
    // visible span.
    EXPECT_EQ(Page, std::llround((BottomMax() - BottomMin()) * 86400000));
    EXPECT_EQ(Bar->Position(), std::llround((BottomMin() - Chart->DataStart) * 86400000));
    // The scroll handling takes one off the position: 100001 becomes 100,000 ms, or 100 seconds. A
    // position written from the range, as checked above, has no such offset.
    Bar->Scroll(scTrack, 100001);
    EXPECT_NEAR(BottomMin(), Chart->DataStart + 100 * Sec, 1e-9);
    EXPECT_NEAR(BottomMax() - BottomMin(), Page / 86400000.0, 1e-9);
    // A position the chart writes itself raises no scroll handling.
    Chart->ScrollSync = false;
    // With ScrollSync on this would move the view to 500 seconds; it has to stay at 100.
    Bar->Scroll(scTrack, 500001);
    EXPECT_NEAR(BottomMin(), Chart->DataStart + 100 * Sec, 1e-9);
}

TEST_F(ChartWidget, LongLogsScrollInMilliseconds)
{
    Build(100);
    // 40 days of data, viewed as the last ten minutes.
    Host.Count = 40 * 86400;
    // Only the data end, the host's count and the bar's maximum are stretched to 40 days; the
    // lists still hold 100 samples, as the test is about positions alone.
    Chart->DataEnd = Chart->DataStart + 40;
    Chart->HorizontalBar->SetMax(TimeBarMax(Chart->DataStart, Chart->DataEnd));
    const double Min = Chart->DataEnd - 600 * Sec;
    Chart->BottomRangeChanged(Min, Chart->DataEnd);
    // This is 3,456,000,000 - 600,000 = 3,455,400,000, beyond the 2,147,483,647 a 32-bit int can
    // hold, so positions have to stay 64 bits wide throughout.
    EXPECT_EQ(Chart->HorizontalBar->Position(), 40LL * 86400000 - 600000);
    EXPECT_GT(Chart->HorizontalBar->Position(), INT_MAX);
    qint64 Pos = 30LL * 86400000 + 1;
    Chart->HorizontalScroll(scTrack, Pos);
    EXPECT_NEAR(BottomMin(), Chart->DataStart + 30, 1e-9);
}

TEST_F(ChartWidget, VerticalScrollInTheTimeGraphMovesTheChannelAxes)
{
    Build(100);
    Chart->ZoomInStep(); // left master about 1,000,000 .. 9,000,000
    const double AxisMin = Chart->CustomAxes().front()->Minimum;
    const double LeftMin = Chart->LeftAxis().Minimum;
    // The bar runs against the axis: lowering its position by 1,000,000 raises the left minimum by
    // the same amount, here from about 1,000,000 to 2,000,000.
    qint64 Pos = Chart->VerticalBar->Position() - 1000000;
    Chart->VerticalScroll(scTrack, Pos);
    // A scroll may be rounded to whole pixels, so the left axis is checked to within the value of
    // one pixel.
    const double OnePixel =
        (Chart->LeftAxis().Maximum - Chart->LeftAxis().Minimum) / Chart->ChartRect().height();
    EXPECT_NEAR(Chart->LeftAxis().Minimum, LeftMin + 1000000, OnePixel);
    EXPECT_GT(Chart->CustomAxes().front()->Minimum, AxisMin);
}

TEST(ChartWidgetPressure, VerticalBarOfATinyPressureSpanStillBuilds)
{
    // A span of 0.001 or a reversed pair of limits must still give the bar a maximum of at least
    // 1, so that it does not fall below the minimum.
    TTestHost Host;
    TQKChart C(Host);
    C.ChartMode = cmPressure;
    C.VerticalBar->SetMax(PressureBarMax(5, 5.001));
    EXPECT_GE(C.VerticalBar->Max(), 1);
    C.PressureOffset = -5;
    C.LeftRangeChanged(0, 0.001);
    EXPECT_GE(C.VerticalBar->Max(), C.VerticalBar->Min());
    C.VerticalBar->SetMax(PressureBarMax(10, 0)); // reversed
    EXPECT_EQ(C.VerticalBar->Max(), 1);
}
} // namespace

namespace {
TEST_F(ChartWidget, ThePlainScrollBarReportsOperatorActionsOnly)
{
    Build(3600);
    auto* Bar = static_cast<TQKChartQScrollBar*>(Chart->HorizontalBar.get());
    std::vector<std::pair<TScrollCode, qint64>> Seen;
    // The chart's own handler is kept and called from the recording one; without that the range
    // would no longer follow the bar.
    auto Chained = Bar->OnScroll;
    Bar->OnScroll = [&](TQKChartScrollBar* S, TScrollCode Code, qint64& Pos) {
        // Recorded before the chained call, because Pos is a reference that the handler may
        // change.
        Seen.emplace_back(Code, Pos);
        Chained(S, Code, Pos);
    };
    Chart->ZoomInStep();
    EXPECT_TRUE(Seen.empty()) << "positions the chart writes raise no scroll handling";
    const qint64 Before = Bar->Position();
    Bar->Bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0].first, scLineDown);
    EXPECT_EQ(Seen[0].second, Before + 1000);
    // A line step is 1000 ms, and the scroll handling takes one off, which leaves 999.
    EXPECT_NEAR(BottomMin(), Chart->DataStart + (Before + 999) / 86400000.0, 1e-9);
    Bar->Bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    ASSERT_EQ(Seen.size(), 2u);
    EXPECT_EQ(Seen[1].first, scPageDown);
    // The page step starts from the bar's position of Before + 1000, not from the range's minimum,
    // and adds a fixed 60,000 ms rather than the visible span.
    EXPECT_EQ(Seen[1].second, Before + 1000 + 60000) << "a page step is the large change";
}

TEST_F(ChartWidget, PrintingAtAnotherSizeLeavesTheScreenLayout)
{
    Build(600);
    const QRect Screen = Chart->ChartRect();
    QImage Page(400, 300, QImage::Format_RGB32);
    QPainter P(&Page);
    Chart->render(P, QRect(0, 0, 400, 300));
    P.end();
    EXPECT_EQ(Chart->ChartRect(), Screen);
    bool Red = false;
    // The curve's row depends on the page's layout, so the whole page is searched for its colour.
    for (int X = 0; X < 400 && !Red; ++X)
        for (int Y = 0; Y < 300 && !Red; ++Y)
            Red = Page.pixelColor(X, Y) == QColor(Qt::red);
    EXPECT_TRUE(Red) << "the curve is on the page";
    // The flag has to be set afterwards, so that pixel positions worked out for the 400 by 300
    // page are not reused on the screen.
    EXPECT_TRUE(Chart->PixelCacheDirty);
}

TEST(ChartWidgetPressureGraph, CurveAgainstPressure)
{
    TTestHost Host;
    Host.Count = 100;
    TQKMessDataList Pressure, Temperature;
    std::vector<double> Ps, Ts;
    for (int i = 1; i <= 100; ++i) {
        Ps.push_back(i);  // going down 1 unit per sample
        Ts.push_back(10); // constant temperature
    }
    FillValues(Pressure, Ps);
    FillValues(Temperature, Ts);
    TQKChart C(Host);
    C.ChartMode = cmPressure;
    // In this mode pressure takes the place of time: it is the point list and the vertical values,
    // on an inverted axis that grows downwards, while the measured channel supplies the horizontal
    // values.
    C.PointList = &Pressure;
    C.FirstVisibleIndex = 1;
    C.LastVisibleIndex = 100;
    C.MarginLeft = 20;
    C.MarginTop = 20;
    C.SetAxisRange(C.BottomAxis(), 0, 10000000);
    C.BottomAxis().Visible = false;
    C.SetAxisRange(C.LeftAxis(), 0, 100);
    C.LeftAxis().Inverted = true;
    TFastLineSeries* S = C.AddFastLineSeries();
    S->XList = &Temperature;
    S->YList = &Pressure;
    S->HorizAxis = C.AddCustomAxis(true);
    C.SetAxisRange(*S->HorizAxis, 0, 20);
    S->HorizAxis->Visible = false;
    S->SetColor(Qt::darkGreen);
    C.resize(600, 400);
    QImage Img(600, 400, QImage::Format_RGB32);
    QPainter P(&Img);
    C.render(P, QRect(0, 0, 600, 400));
    P.end();
    // Read after rendering, once the layout is known. A constant 10 on an axis of 0 to 20 gives a
    // vertical line in the middle, and sample 50 has pressure 50.
    const int X = S->HorizAxis->CalcPosValue(10);
    EXPECT_EQ(Img.pixelColor(X, C.LeftAxis().CalcPosValue(50)), QColor(Qt::darkGreen));
    EXPECT_EQ(Pressure[50].PixelPos, C.LeftAxis().CalcPosValue(50)) << "the pressure pixels are cached";
}
} // namespace

namespace
{
TEST_F(ChartWidget, LongCurvesReadSideBySideDrawTheSameAsOneByOne)
{
    Build(120000, {60000, 60001}); // two series of 120,000 visible samples: read on several threads
    // Only Value is written, so the gap flags set by Build remain. The different moduli give the
    // two series different curves.
    for (int i = 1; i <= 120000; ++i) {
        ValuesA[i].Value = i % 97;
        ValuesB[i].Value = (i * 7) % 89;
    }
    Render();
    for (auto& S : Chart->Series()) {
        // This has to be a copy: Collect renews the series' lines, and a reference would compare
        // them with themselves.
        const std::vector<QPolygon> Together = S->LastLines();
        ASSERT_FALSE(Together.empty());
        S->Collect(*Chart);
        EXPECT_EQ(S->LastLines(), Together);
    }
    EXPECT_EQ(Chart->Series()[0]->LastLines().size(), 2u) << "split at the gap";
}
} // namespace

namespace {
// The curve as drawn from every record of a copy of the series' list, which never had a summary.
std::vector<QPolygon> PlainLines(const TQKChart& C, const TFastLineSeries& S)
{
    const TQKMessDataList& Y = *S.YList;
    TQKMessDataList Plain;
    // Item 0 is the sentinel and already exists in a new list, so it is assigned; the records from
    // 1 on are added.
    Plain[0] = Y[0];
    for (int i = 1; i < Y.Count(); ++i)
        Plain[Plain.Add()] = Y[i];
    std::vector<QPoint> Buffer;
    TQKPolylineSink Sink;
    // No horizontal axis is passed: the x positions come from the pixels cached in the time
    // stamps, so the chart must have been rendered with its current range beforehand.
    CollectTimeCurve(*S.XList, Plain, *S.VertAxis, C.FirstVisibleIndex, C.LastVisibleIndex, Buffer, Sink);
    return Sink.Lines();
}

TEST_F(ChartWidget, LongCurvesDrawTheSameThroughTheirSummaryAsFromEveryRecord)
{
    Build(100003, {30000, 30001, 64000});
    unsigned Noise = 3;
    for (int i = 1; i <= 100003; ++i) {
        // A fixed seed gives the same noise on each run, and unsigned arithmetic wraps by
        // definition. From seed 3 the first state is 3,310,558,080; shifted by 16 bits that is
        // 50515, which gives the value 15.
        Noise = Noise * 1103515245u + 12345u;
        ValuesA[i].Value = (Noise >> 16) % 100;
        ValuesB[i].Value = 50 + 40 * std::sin(i / 900.0);
    }
    // The second curve gets a wider pen, so the steps below cover both pen widths.
    Chart->Series()[1]->SetPenWidth(2);
    const auto Check = [&](const char* Step) {
        const QImage Img = Render();
        for (auto& S : Chart->Series()) {
            ASSERT_FALSE(S->LastLines().empty()) << Step;
            EXPECT_EQ(S->LastLines(), PlainLines(*Chart, *S)) << Step;
        }
        // The picture comes from those lines: the same again once nothing changed.
        EXPECT_EQ(Render(), Img) << Step;
    };
    Check("full view");
    // Samples arriving after the summary was made.
    for (int i = 0; i < 5000; ++i) {
        Stamps[Stamps.Add()].Value = Stamps[Stamps.Count() - 2].Value + Sec;
        // Swings over the full height from sample to sample, so a summary that missed the new
        // samples would give different lines.
        ValuesA[ValuesA.Add()].Value = i % 2 ? 0 : 100;
        ValuesB[ValuesB.Add()].Value = 10;
    }
    // The 5000 new samples make 105,003; the host's count and the chart's last index have to agree
    // with the lists before the next rendering.
    Host.Count = Chart->LastIndex = 105003;
    Chart->SetAxisRange(Chart->BottomAxis(), Chart->DataStart, Stamps[105003].Value);
    Check("appended");
    ValuesB[77777].Value = 99; // a spike the summary has not seen
    Check("edited");
    // A zoom whose ends fall inside summary blocks.
    Chart->SetAxisRange(Chart->BottomAxis(), Stamps[12345].Value, Stamps[98765].Value);
    Check("zoomed");
    // The refilled list has as many samples as before, so an unchanged count must not be taken as
    // a sign that the old summary still holds.
    FillValues(ValuesA, std::vector<double>(105003, 60));
    Check("cleared and refilled");
}
} // namespace

namespace {
// The chart notes its pixel columns while it caches the time stamps' pixels, once for all curves, in
// slices side by side on a long range; each curve then reads those columns instead of every stamp.
TEST_F(ChartWidget, ColumnsNotedWhileCachingDrawLikeAWalkOverEveryStamp)
{
    // Shape alters the stamps after they are filled and before the rendering; Threads sets how
    // many threads the chart may use.
    const struct
    {
        const char* Name;
        int Samples, Threads;
        void (*Shape)(TQKMessDataList& Stamps);
        bool Zoom;
    } Cases[] = {
        {"ascending_one_thread", 250000, 1, [](TQKMessDataList&) {}, false},
        {"ascending_slices", 250000, 4, [](TQKMessDataList&) {}, false},
        {"equal_stamps", 250000, 4,
         [](TQKMessDataList& S) {
             // Copies run on from one sample to the next: samples 999 to 1039 all end up with the
             // stamp of sample 998.
             for (int i = 2; i < S.Count(); ++i)
                 if (i % 3 == 0 || i % 1000 < 40)
                     S[i].Value = S[i - 1].Value;
         },
         false},
        {"unsorted_stamps", 250000, 4,
         [](TQKMessDataList& S) {
             for (int i = 500; i < S.Count(); i += 997)
                 S[i].Value -= 300 * Sec; // back by five minutes, then on again
             // 62500, 125000 and 187500 are the quarter points of 250,000 samples, where four
             // equal slices meet, so these swaps put the disorder right at the borders.
             std::swap(S[62500].Value, S[62501].Value);
             std::swap(S[125000].Value, S[187500].Value);
         },
         false},
        {"gap_stamps_at_column_edges", 250000, 4,
         [](TQKMessDataList& S) {
             // a lost connection records its stamp as 0, across slice borders and column edges
             for (int From : {400, 62495, 124990, 187499, 249990})
                 for (int i = From; i < std::min(From + 30, S.Count()); ++i) {
                     S[i].Value = 0;
                     S[i].Gap = true;
                 }
         },
         false},
        {"zoom_ends_inside_columns", 250000, 4, [](TQKMessDataList&) {}, true},
        {"single_sample", 1, 4, [](TQKMessDataList&) {}, false},
        {"no_sample", 0, 4, [](TQKMessDataList&) {}, false},
    };
    for (const auto& T : Cases) {
        Build(std::max(T.Samples, 1), T.Samples > 124000 ? std::vector<int>{77, 124000} : std::vector<int>{});
        if (T.Samples == 0) {
            // The empty case is built with one sample and then emptied, leaving just the sentinel
            // with the start time.
            FillTimeStamps(Stamps, 0);
            ValuesA.Clear();
            ValuesB.Clear();
            Host.Count = Chart->LastIndex = 0;
        }
        unsigned Noise = 11;
        for (int i = 1; i < ValuesA.Count(); ++i) {
            Noise = Noise * 1103515245u + 12345u;
            ValuesA[i].Value = (Noise >> 16) % 100;
            ValuesB[i].Value = 50 + 40 * std::sin(i / 700.0);
        }
        T.Shape(Stamps);
        Chart->SetDrawThreads(T.Threads);
        // The ends lie between stamps, 0.3 and 0.7 seconds past a sample, so that the view starts
        // and stops inside a column.
        if (T.Zoom)
            Chart->SetAxisRange(Chart->BottomAxis(), Stamps[33333].Value + 0.3 * Sec,
                                Stamps[211111].Value + 0.7 * Sec);
        Render();
        // The columns are where a stamp's cached pixel differs from the one before.
        const int First = Chart->FirstVisibleIndex;
        // Starts holds offsets from the first visible sample. Cached pixels 50, 50, 51, 51, 51, 52
        // would give starts 0, 2, 5 and pixels 50, 51, 52.
        std::vector<int> Starts, Pixels;
        for (int i = First; i <= Chart->LastVisibleIndex; ++i)
            if (i == First || Stamps[i].PixelPos != Stamps[i - 1].PixelPos) {
                Starts.push_back(i - First);
                Pixels.push_back(Stamps[i].PixelPos);
            }
        EXPECT_EQ(Chart->VisibleXColumns(), Starts) << T.Name;
        EXPECT_EQ(Chart->VisibleXColumnPixels(), Pixels) << T.Name;
        for (auto& S : Chart->Series()) {
            // A line needs two points, so with one sample or none the list of lines must be empty.
            EXPECT_EQ(S->LastLines().empty(), T.Samples <= 1) << T.Name;
            EXPECT_EQ(S->LastLines(), PlainLines(*Chart, *S)) << T.Name;
        }
    }
}
} // namespace

namespace {
// Through a painter the direct thin lines do not serve (here a translated one) Qt draws the curves,
// and they come out as the direct ones do.
TEST_F(ChartWidget, CurvesThroughAPainterTheDirectLinesDoNotServeLookTheSame)
{
    Build(3000, {1500, 1501});
    unsigned Noise = 5;
    for (int i = 1; i <= 3000; ++i) {
        Noise = Noise * 1103515245u + 12345u;
        ValuesA[i].Value = (Noise >> 16) % 100;
        ValuesB[i].Value = 50 + 40 * std::sin(i / 90.0);
    }
    const QImage Direct = Render();
    // The image is larger by exactly the shift, so the moved chart fits completely; the copy below
    // cuts it out again.
    QImage Shifted(W + 7, H + 5, QImage::Format_RGB32);
    Shifted.fill(Qt::black);
    QPainter P(&Shifted);
    P.translate(7, 5);
    Chart->render(P, QRect(0, 0, W, H));
    P.end();
    EXPECT_EQ(Shifted.copy(7, 5, W, H), Direct);
    // Equal images could also both lack the curves, so one column is searched for the first
    // channel's red.
    const int X = Chart->BottomAxis().CalcPosValue(TestSessionStart + 700 * Sec);
    bool Red = false;
    for (int Y = Chart->ChartRect().top(); Y <= Chart->ChartRect().bottom() && !Red; ++Y)
        Red = Shifted.pixelColor(X + 7, Y + 5) == QColor(Qt::red);
    EXPECT_TRUE(Red) << "the curve is drawn";
}
} // namespace
