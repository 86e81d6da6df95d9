// A channel's series and axis in the graphs, and the row clicks that select them.
#include "DevCompFakes.h"
#include "DevCompTestTypes.h"

#include <gtest/gtest.h>

namespace {

class MonitoringGraphTest : public ::testing::Test
{
  protected:
    QTemporaryDir Dir;
    TFakeDevice Device{Dir.filePath("Velmora3.INI")};
    TFakeChart Chart;
    std::unique_ptr<TQKTest110> A, B;

    void SetUp() override
    {
        A = std::make_unique<TQKTest110>(Device);
        B = std::make_unique<TQKTest110>(Device);
        A->CompName = "A";
        B->CompName = "B";
        Device.Comps = {A.get(), B.get()};
        Device.ChartPtr = &Chart;
        Device.CurrentView = vwTimeGraph;
        A->CreateTimeGraphSeries();
        B->CreateTimeGraphSeries();
    }
    void TearDown() override
    {
        A.reset();
        B.reset();
    }
    static TFakeAxis* AxisOf(TQKTest110& C) { return static_cast<TFakeAxis*>(C.Axis); }
    static TFakeSeries* SeriesOf(TQKTest110& C) { return static_cast<TFakeSeries*>(C.Series.get()); }
    static TQKMouseEvent Left(int X = 20) { return {Qt::LeftButton, Qt::NoModifier, QPoint(X, 10)}; }
};

} // namespace

TEST_F(MonitoringGraphTest, OnlyTheCurrentChannelShowsItsAxis)
{
    ASSERT_EQ(Device.Current, A.get());
    EXPECT_TRUE(AxisOf(*A)->Visible);
    EXPECT_FALSE(AxisOf(*B)->Visible);
    B->MouseDown(Left());
    EXPECT_EQ(Device.Current, B.get());
    EXPECT_FALSE(AxisOf(*A)->Visible);
    EXPECT_TRUE(AxisOf(*B)->Visible);
    EXPECT_EQ(Device.Diagram.Caption, "B  [°C]");
    EXPECT_EQ(Device.Diagram.Strip, B->CompColor);
    EXPECT_EQ(Device.SelectedComp, B.get());
}

TEST_F(MonitoringGraphTest, HeldNameButtonDrawsTheCurveWider)
{
    B->MouseDown(Left());
    EXPECT_EQ(SeriesOf(*B)->LineWidth(), 2 + 5);
    B->MouseUp(Left());
    EXPECT_EQ(SeriesOf(*B)->LineWidth(), 2);
    // In the pressure graph the pressure channel keeps its width.
    Device.CurrentView = vwPressureGraph;
    Device.Pressure = B.get();
    B->MouseDown(Left());
    EXPECT_EQ(SeriesOf(*B)->LineWidth(), 2);
    // A click beside the name button does nothing.
    A->MouseDown(Left(100));
    EXPECT_FALSE(A->Pressed);
}

TEST_F(MonitoringGraphTest, HiddenLineCannotBeSelected)
{
    B->SetLineVisible(false);
    EXPECT_FALSE(SeriesOf(*B)->Active());
    B->MouseDown(Left());
    EXPECT_EQ(Device.Current, A.get());
    EXPECT_EQ(B->TextColor, clGrayText);
}

TEST_F(MonitoringGraphTest, NoCurrentChannelMakesTheClickedOneCurrent)
{
    Device.Current = nullptr;
    B->SelectChannel();
    EXPECT_EQ(Device.Current, B.get());
    EXPECT_TRUE(AxisOf(*B)->Visible);
}

TEST_F(MonitoringGraphTest, SettersReachSeriesAndAxisInAGraphView)
{
    A->SetDecimals(5);
    EXPECT_EQ(AxisOf(*A)->Format, "0.00000");
    EXPECT_DOUBLE_EQ(AxisOf(*A)->Increment, 0.00001);
    A->SetLineInverted(true);
    EXPECT_TRUE(AxisOf(*A)->Inverted);
    A->SetGraphColor(0x0000AA);
    EXPECT_EQ(SeriesOf(*A)->Color, 0x0000AA);
    EXPECT_EQ(Device.Diagram.Strip, 0x0000AA) << "current channel: the diagram strip too";
    A->SaveAxisRange(1, 2);
    EXPECT_EQ(Chart.Unzoomed, 1);
    EXPECT_DOUBLE_EQ(AxisOf(*A)->Max, 2);
    A->SetFilterNo(1);
    EXPECT_EQ(SeriesOf(*A)->Widths, (std::vector<int>{0, 2})) << "the series is redrawn";
    A->FreeSeries();
    EXPECT_EQ(A->Series, nullptr);
    EXPECT_EQ(A->Axis, nullptr);
}
