// The chart in its three roles: the channels' series and axes, the device's
// chart (following the newest sample, 64-bit scrolling of long logs, the
// pressure range) and the host that reads the device.
#include "ViewsTestSupport.h"

#include "channels/QKPressureChannels.h"
#include "chart/QKChartSeriesAdapter.h"
#include "controls/QKScrollBar.h"
#include "interfaces/QKDeviceFileUi.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace ViewsTest;

namespace {
constexpr double TenMinutes = 600 * Second;
}

TEST(ChartAdapter, LogsLongerThan24DaysScrollInMilliseconds)
{
    // 30 days of samples: more milliseconds than 32 bits hold. Nothing is painted here.
    TViewsRig R(0);
    const int Samples = 30 * 86400;
    R.D.SampleCount = Samples;
    R.D.LastSampleTime = Start + Samples * Second;
    R.D.SwitchView(vwTimeGraph);
    TQKChart& C = R.Graph()->Chart();
    const qint64 Span = qint64(Samples) * 1000;
    EXPECT_EQ(C.HorizontalBar->Max(), Span);
    EXPECT_EQ(C.HorizontalBar->PageSize(), Span) << "the whole file is shown";
    // Ten minutes, scrolled to day 29.
    C.BottomRangeChanged(Start, Start + TenMinutes);
    qint64 Pos = qint64(29) * 86400000 + 1;
    C.HorizontalScroll(scTrack, Pos);
    EXPECT_NEAR(C.BottomAxis().Minimum, Start + 29.0, 1e-7);
    EXPECT_NEAR(C.BottomAxis().Maximum - C.BottomAxis().Minimum, TenMinutes, 1e-7);
    C.BottomRangeChanged(C.BottomAxis().Minimum, C.BottomAxis().Maximum);
    EXPECT_NEAR(double(C.HorizontalBar->Position()), double(Pos - 1), 2.0);
    R.D.ZoomChartToAll();
    EXPECT_NEAR(C.BottomAxis().Maximum - C.BottomAxis().Minimum, 30.0, 1e-6);
}

TEST(ChartAdapter, PressureBarNeverBelowOne)
{
    const struct
    {
        double Min, Max;
        qint64 BarMax;
    } Cases[] = {{0, 50, 5000}, {-2, 102, 10400}, {5, 5, 1}, {7, 3, 1}};
    for (const auto& K : Cases) {
        TViewsRig R(10);
        R.Press->YAxisMin = K.Min;
        R.Press->YAxisMax = K.Max;
        R.D.SwitchView(vwPressureGraph);
        TQKChart& C = R.Graph()->Chart();
        EXPECT_EQ(C.VerticalBar->Max(), K.BarMax) << K.Min << ".." << K.Max;
        EXPECT_LE(C.VerticalBar->PageSize(), C.VerticalBar->Max());
        EXPECT_DOUBLE_EQ(C.PressureOffset, -K.Min);
    }
}

TEST(ChartAdapter, PressureAxisRangeAndDirectionFromThePressureChannel)
{
    TViewsRig R(10);
    R.D.SwitchView(vwPressureGraph);
    TQKChart& C = R.Graph()->Chart();
    EXPECT_TRUE(C.LeftAxis().Inverted) << "depth grows downwards";
    EXPECT_EQ(C.LeftAxis().Title, "Press  [dbar]");
    EXPECT_DOUBLE_EQ(C.SavedLeftMax, 50);
    R.Graph()->SetLeftAxisInverted(false);
    EXPECT_FALSE(C.LeftAxis().Inverted);
    R.Graph()->SetLeftColorStrip(Magenta);
    EXPECT_EQ(R.Factory.StripColor(csLeft), Magenta);
    // A smaller range lowers the page with the maximum; none at all still builds the bar.
    R.Graph()->SetVerticalScroll(0);
    EXPECT_EQ(C.VerticalBar->Max(), 1);
    R.Graph()->SetVerticalScroll(2000);
    R.Graph()->SetLeftAxisRange(0, 20);
    EXPECT_EQ(C.VerticalBar->Max(), 2000);
    EXPECT_EQ(C.VerticalBar->PageSize(), 2000);
    EXPECT_DOUBLE_EQ(C.LeftAxis().Maximum, 20);
    EXPECT_EQ(C.FirstVisibleIndex, 1);
    EXPECT_EQ(C.LastVisibleIndex, 10);
}

TEST(ChartAdapter, OnlineGraphShowsTheFirstTenMinutesThenFollows)
{
    TViewsRig R(300);
    R.D.DeviceConnected = R.D.Online = true;
    R.D.SwitchView(vwTimeGraph);
    TQKChart& C = R.Graph()->Chart();
    EXPECT_FALSE(C.CursorLineEnabled) << "online there is no cursor line";
    EXPECT_DOUBLE_EQ(C.BottomAxis().Minimum, Start);
    EXPECT_DOUBLE_EQ(C.BottomAxis().Maximum, Start + TenMinutes);
    EXPECT_EQ(C.HorizontalBar->Max(), 600000);
    // Frames through the device's sample processing, as a session delivers them.
    for (int I = 0; I < 500; ++I)
        R.ProcessFrame();
    EXPECT_EQ(R.D.SampleCount, 800);
    EXPECT_NEAR(C.BottomAxis().Maximum, R.D.LastSampleTime, 1e-9);
    EXPECT_NEAR(C.BottomAxis().Maximum - C.BottomAxis().Minimum, TenMinutes, 1e-9);
    EXPECT_EQ(C.HorizontalBar->Max(), qint64(800) * 1000);
    EXPECT_EQ(C.LastIndex, 800);
    // Zoomed over more than 600 samples the graph stays where the operator put it.
    const double Max = C.BottomAxis().Maximum;
    C.Zoomed = true;
    C.FirstVisibleIndex = 100;
    C.LastVisibleIndex = 750;
    for (int I = 0; I < 5; ++I)
        R.ProcessFrame();
    EXPECT_DOUBLE_EQ(C.BottomAxis().Maximum, Max);
    EXPECT_EQ(C.LastIndex, 805);
    // Undo-zoom returns to the last ten minutes.
    C.UndoZoom();
    EXPECT_NEAR(C.BottomAxis().Maximum, R.D.LastSampleTime - 5 * Second, 1e-9);
}

namespace {
class TRecordingEditor : public TQKCommentEditor
{
  public:
    bool EditCommentText(QByteArray&) override
    {
        Calls.push_back('e');
        return false;
    }
    bool ConfirmDeleteComment() override
    {
        Calls.push_back('d');
        return false;
    }
    std::string Calls;
};
} // namespace

TEST(ChartAdapter, AClickOnACommentMarkNeverZoomsOrPans)
{
    TViewsRig R(120);
    TRecordingEditor Editor;
    R.D.Comments().CommentEditor = &Editor;
    R.D.Comments().CommentChart = &R.D.Views().ViewCommentChart();
    R.ShowHost();
    R.D.SwitchView(vwTimeGraph);
    // The first comment of the session makes the comment boxes of the shown graph.
    ASSERT_FALSE(R.Graph()->HasCommentSeries());
    R.D.Comments().AddCommentItem(1, "Net closed", Start + 60 * Second);
    ASSERT_TRUE(R.Graph()->HasCommentSeries());
    QCoreApplication::processEvents();
    TQKChart& C = R.Graph()->Chart();
    const double Min = C.BottomAxis().Minimum, Max = C.BottomAxis().Maximum;
    const QPoint Box(C.BottomAxis().CalcPosValue(Start + 60 * Second) + 3,
                     C.ChartRect().top() + C.ChartRect().height() - 4);
    // Right asks whether to delete the comment; left goes to it (without a comments file
    // there is nothing to edit, see the next test for where it goes).
    for (Qt::MouseButton B : {Qt::LeftButton, Qt::RightButton}) {
        QTest::mousePress(&C, B, {}, Box);
        QTest::mouseMove(&C, Box + QPoint(60, -60));
        QTest::mouseRelease(&C, B, {}, Box + QPoint(60, -60));
    }
    EXPECT_EQ(Editor.Calls, "d");
    EXPECT_DOUBLE_EQ(C.BottomAxis().Minimum, Min);
    EXPECT_DOUBLE_EQ(C.BottomAxis().Maximum, Max);
    EXPECT_FALSE(C.Zoomed);
    R.D.Comments().CommentChart = nullptr;
    R.D.Comments().CommentEditor = nullptr;
}

TEST(ChartAdapter, GoingToACommentOutsideTheViewBringsItToTheMiddle)
{
    TViewsRig R(3600);
    R.D.Comments().CommentChart = &R.D.Views().ViewCommentChart();
    R.D.Comments().AddCommentItem(1, "Bottle 3", Start + 3000 * Second);
    R.D.SwitchView(vwTimeGraph);
    ASSERT_TRUE(R.Graph()->HasCommentSeries()) << "existing comments show with the graph";
    TQKChart& C = R.Graph()->Chart();
    C.SetAxisRange(C.BottomAxis(), Start, Start + 600 * Second);
    R.D.Views().CommentSeriesClick(0, Qt::LeftButton);
    EXPECT_NEAR(C.BottomAxis().Minimum, Start + 2700 * Second, 1e-9);
    EXPECT_NEAR(C.BottomAxis().Maximum, Start + 3300 * Second, 1e-9);
    EXPECT_EQ(C.HorizontalBar->Position(), 2700000) << "the bar follows";
    R.D.Comments().CommentChart = nullptr;
}

TEST(ChartAdapter, ASeriesOutlivingItsChartIsHarmless)
{
    TViewsRig R(10);
    auto Adapter = std::make_unique<TQKChartAdapter>(R.D, nullptr, cmTime, &R.D.TimeStamps);
    TQKSeriesSpec S;
    S.XValues = &R.D.TimeStamps;
    S.YValues = &R.Temp->Values;
    std::unique_ptr<TQKChartSeriesIntf> Series(Adapter->CreateSeries(S));
    TQKChartAxisIntf* Axis = Adapter->AddCustomAxis({});
    Adapter->BindSeriesToAxis(Series.get(), Axis);
    EXPECT_EQ(Adapter->Chart().Series().size(), 1u);
    Series.reset();
    EXPECT_TRUE(Adapter->Chart().Series().empty()) << "deleting the series takes it off the chart";
    Series.reset(Adapter->CreateSeries(S));
    Adapter.reset();
    Series->SetActive(false);
    Series->SetLineWidth(3);
    EXPECT_FALSE(Series->Active());
    Series.reset();
}

TEST(ChartAdapter, HostAndDeviceChartForwardToTheDevice)
{
    TViewsRig R(120);
    R.D.SwitchView(vwTimeGraph);
    TQKChartAdapter& A = *R.Graph();
    A.SetRescaleCountdown(7);
    EXPECT_EQ(R.D.RescaleCountdown, 7);
    A.ShowCursorSample(40);
    EXPECT_EQ(R.D.CursorSample, 40);
    EXPECT_DOUBLE_EQ(A.SessionStart(), Start);
    EXPECT_EQ(A.SampleCount(), 120);
    R.D.SetOnline(true);
    EXPECT_TRUE(A.Chart().Online);
    // The rescale message undoes a zoom.
    A.Chart().ZoomInStep();
    EXPECT_TRUE(A.Chart().Zoomed);
    R.D.WMChartRescale();
    EXPECT_FALSE(A.Chart().Zoomed);
}

TEST(ChartAdapter, AfterTheSessionStopsTheGraphIsOfflineOverTheWholeData)
{
    TViewsRig R(300);
    R.D.DeviceConnected = R.D.Online = true;
    R.D.SwitchView(vwTimeGraph);
    R.AddSamples(600);
    R.D.Views().UpdateViewAfterSample();
    TQKChart& C = R.Graph()->Chart();
    R.D.DeviceConnected = false;
    R.D.Views().ViewAfterSessionStop();
    EXPECT_TRUE(C.CursorLineEnabled);
    EXPECT_EQ(C.HorizontalBar->Max(), 900000);
    EXPECT_EQ(C.HorizontalBar->PageSize(), 600000) << "the bar shows the ten minutes in view";
    EXPECT_EQ(C.HorizontalBar->Position(), 300000);
    C.ZoomInStep();
    C.UndoZoom();
    EXPECT_NEAR(C.BottomAxis().Minimum, Start, 1e-9) << "undo-zoom shows all data";
    EXPECT_NEAR(C.BottomAxis().Maximum, Start + 900 * Second, 1e-9);
}

TEST(ChartAdapter, AConfigurationRestartStartsTheGraphAgain)
{
    TViewsRig R(300);
    R.D.DeviceConnected = R.D.Online = true;
    R.D.SwitchView(vwTimeGraph);
    TQKChart& C = R.Graph()->Chart();
    C.ZoomInStep();
    // The restart empties the lists and starts a new session.
    R.D.Views().ClearViewSeries();
    EXPECT_EQ(C.LastIndex, 0);
    R.D.SessionStart = Start + 1;
    R.D.LastSampleTime = R.D.SessionStart;
    R.D.SampleCount = 0;
    R.D.RescaleCountdown = 5;
    R.D.Views().RestartViewAfterConfigChange();
    EXPECT_EQ(R.D.RescaleCountdown, 0);
    EXPECT_DOUBLE_EQ(C.DataStart, Start + 1);
    EXPECT_NEAR(C.BottomAxis().Maximum, Start + 1, 1e-9);
    EXPECT_NEAR(C.BottomAxis().Minimum, Start + 1 - TenMinutes, 1e-9);
    EXPECT_EQ(C.HorizontalBar->Max(), 600000);
}

TEST(ChartAdapter, ThePressureChannelTypeDrivesThePressureGraph)
{
    TViewsRig R(20);
    TQK131 P(R.Ctx);
    for (int I = 1; I <= 20; ++I) {
        TMessData& D = P.Values[P.Values.Add()];
        D.Value = I;
    }
    P.YAxisMin = 0;
    P.YAxisMax = 80;
    R.D.Channels[2] = &P;
    R.D.Components[2] = &P;
    R.D.PressureComponent = &P;
    R.D.SwitchView(vwPressureGraph);
    TQKChart& C = R.Graph()->Chart();
    EXPECT_EQ(C.VerticalBar->Max(), 8000);
    ASSERT_EQ(R.D.PressureGraph, static_cast<TQKPressureGraphIntf*>(R.Graph()));
    // Inverting the pressure channel's line sets the left axis to not inverted.
    P.SetLineInverted(true);
    EXPECT_FALSE(C.LeftAxis().Inverted);
    P.SaveAxisRange(0, 50);
    EXPECT_EQ(C.VerticalBar->Max(), 5000);
    EXPECT_EQ(C.VerticalBar->PageSize(), 5000);
    EXPECT_DOUBLE_EQ(C.LeftAxis().Maximum, 50);
    P.SetGraphColor(Magenta);
    EXPECT_EQ(R.Factory.StripColor(csLeft), Magenta);
    R.D.SwitchView(vwTimeGraph);
    EXPECT_EQ(R.D.PressureGraph, nullptr);
    R.D.SwitchView(vwNone);
    R.D.PressureComponent = nullptr;
    R.D.Channels.pop_back();
    R.D.Components.pop_back();
}
