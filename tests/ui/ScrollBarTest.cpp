#include "controls/QKScrollBar.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <vector>

namespace {

// The chart's horizontal bar: milliseconds from 1, a second per line, a minute per page.
class ScrollBarFixture : public ::testing::Test
{
  protected:
    static constexpr qint64 kLongLogMs = qint64(40) * 86400 * 1000;

    void SetUp() override
    {
        Bar.SetSmallChange(1000);
        Bar.SetLargeChange(60000);
        ASSERT_TRUE(Bar.SetParams(1, 1, kLongLogMs));
        Bar.SetPageSize(3600000);
        Bar.OnScroll = [this](TQKChartScrollBar*, TScrollCode Code, qint64& Pos) { Codes.push_back(Code); };
        Bar.resize(400, 20);
        Bar.show();
        QCoreApplication::processEvents();
    }

    TQKScrollBar Bar;
    std::vector<TScrollCode> Codes;
};

TEST_F(ScrollBarFixture, BarActionsGoThroughTheModel)
{
    QSignalSpy Changes(&Bar, &TQKScrollBar::OnChange);
    Bar.Bar()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(Bar.Position(), kLongLogMs);
    Bar.Bar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(Bar.Position(), kLongLogMs - 60000);
    Bar.Bar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(Bar.Position(), kLongLogMs - 61000);
    EXPECT_EQ(Changes.count(), 3);
    EXPECT_EQ(Codes, (std::vector<TScrollCode>{TScrollCode::scBottom, TScrollCode::scPageUp,
                                               TScrollCode::scLineUp}));
    EXPECT_EQ(Bar.Bar()->sliderPosition(), Bar.SliderMap().ToSlider(Bar.Position()));
}

TEST_F(ScrollBarFixture, ReleasingTheMouseEndsTheScroll)
{
    // A click into the groove right of the thumb pages once.
    const QPoint Groove(Bar.Bar()->width() * 3 / 4, Bar.Bar()->height() / 2);
    QTest::mousePress(Bar.Bar(), Qt::LeftButton, Qt::NoModifier, Groove);
    QTest::mouseRelease(Bar.Bar(), Qt::LeftButton, Qt::NoModifier, Groove);
    EXPECT_EQ(Codes, (std::vector<TScrollCode>{TScrollCode::scPageDown, TScrollCode::scEndScroll}));
    EXPECT_EQ(Bar.Position(), 60001);
}

TEST_F(ScrollBarFixture, HandlerThatKeepsThePositionKeepsTheThumb)
{
    Bar.OnScroll = [](TQKChartScrollBar* Sender, TScrollCode, qint64& Pos) { Pos = Sender->Position(); };
    Bar.Bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(Bar.Position(), 1);
    EXPECT_EQ(Bar.Bar()->sliderPosition(), 0);
}

TEST_F(ScrollBarFixture, DraggingTheThumbReachesPositionsBeyondThirtyTwoBits)
{
    QScrollBar* Slider = Bar.Bar();
    Slider->setSliderDown(true);
    Slider->setSliderPosition(Bar.SliderMap().Maximum / 4 * 3);
    const qint64 ThreeQuarters = Bar.Position();
    EXPECT_GT(ThreeQuarters, qint64(1) << 31);
    EXPECT_NEAR(double(ThreeQuarters), double(kLongLogMs - 3600000) * 3 / 4,
                2.0 * double(Bar.SliderMap().Scale));
    Slider->setSliderPosition(Bar.SliderMap().Maximum);
    Slider->setSliderDown(false);
    EXPECT_EQ(Bar.Position(), kLongLogMs - 3600000 + 1);
    EXPECT_EQ(Codes, (std::vector<TScrollCode>{TScrollCode::scTrack, TScrollCode::scTrack,
                                               TScrollCode::scPosition, TScrollCode::scEndScroll}));
}

TEST_F(ScrollBarFixture, KindChangeTurnsTheBar)
{
    Bar.SetKind(TScrollBarKind::sbVertical);
    EXPECT_EQ(Bar.Bar()->orientation(), Qt::Vertical);
    EXPECT_EQ(Bar.Position(), 1);
}

TEST(TQKScrollBar, RightToLeftMirrorsTheHorizontalThumb)
{
    TQKScrollBar Bar;
    Bar.setLayoutDirection(Qt::RightToLeft);
    ASSERT_TRUE(Bar.SetParams(0, 0, 100));
    EXPECT_EQ(Bar.Bar()->value(), 100);
    Bar.Bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Bar.Position(), 0) << "one step right moves towards Min, clamped";
    Bar.Bar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(Bar.Position(), 1);
    EXPECT_EQ(Bar.Bar()->value(), 99);
}

TEST_F(ScrollBarFixture, RefusedRangeChangesNothing)
{
    EXPECT_FALSE(Bar.SetParams(1, 1, 3599999));
    EXPECT_EQ(Bar.LastError(), kScrollRangeErrorText);
    EXPECT_EQ(Bar.Max(), kLongLogMs);
    Bar.setEnabled(false);
    Bar.SetPosition(kLongLogMs / 2);
    EXPECT_EQ(Bar.Position(), kLongLogMs / 2);
    EXPECT_TRUE(Bar.isEnabled()) << "a new position enables the bar";
}

TEST_F(ScrollBarFixture, ChartSettersRaiseMaxToPageAndMin)
{
    TQKChartScrollBar& Chart = Bar;
    Chart.SetMax(10);
    EXPECT_EQ(Bar.Max(), 3600000);
    Chart.SetMin(5000000);
    EXPECT_EQ(Bar.Min(), 5000000);
    EXPECT_EQ(Bar.Max(), 5000000);
    EXPECT_EQ(Bar.Position(), 5000000);
    EXPECT_EQ(Chart.Widget(), &Bar);
}

} // namespace
