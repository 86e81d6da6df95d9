// Rows of the channel types: what they draw and where they react.
#include "TypesFakes.h"

#include "channels/QKPressureChannels.h"
#include "channels/QKStateChannels.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Gives every test a way to paint a component off screen and compare the pixels.
class ChannelRows : public TypesTest
{
  protected:
    QImage Paint(TQKDevComp& C)
    {
        // The image has the component's own size, so rectangles such as UnitRect serve as pixel
        // coordinates without conversion.
        QImage Row(C.Width, C.Height, QImage::Format_RGB32);
        // A new QImage holds undefined pixels; without the fill two paintings could differ by
        // leftover memory alone.
        Row.fill(Qt::white);
        QPainter P(&Row);
        C.Paint(P);
        return Row;
    }
};

} // namespace

TEST_F(ChannelRows, ActionBoxShowsOnlyWhileConnected)
{
    auto Counter = Make<TQK104>();
    const QPoint Inside = Counter->UnitRect.center();
    const QImage Off = Paint(*Counter);
    Device.Connected = true;
    const QImage On = Paint(*Counter);
    bool Differs = false;
    // One pixel line through the middle of the box is enough, because text drawn there must change
    // some pixel on it.
    for (int X = Counter->UnitRect.left(); X <= Counter->UnitRect.right(); ++X)
        Differs |= Off.pixel(X, Inside.y()) != On.pixel(X, Inside.y());
    EXPECT_TRUE(Differs) << "the Action text appears";
}

TEST_F(ChannelRows, InjectionSamplerReplayDisablesThePressureRow)
{
    Device.Type = TQKPressureChannel::InjectionSamplerDeviceType;
    Device.IsReplaying = true;
    // Each check builds a fresh channel, so Enabled is judged under the device state set just
    // before.
    EXPECT_FALSE(TQK106(Device).Enabled);
    EXPECT_TRUE(TQK131(Device).Enabled);
    Device.IsReplaying = false;
    EXPECT_TRUE(TQK106(Device).Enabled);
}

TEST_F(ChannelRows, PressureChannelSelectsOnlyInTheTimeGraph)
{
    auto P = Make<TQK106>();
    Device.Current = nullptr;
    Device.CurrentView = vwPressureGraph;
    P->SelectChannel();
    EXPECT_EQ(Device.Current, nullptr);
}
