// "Reset Volume": one click resets the first and then the second volume
// counter; clicks count only while connected and not busy.
#include "TypesFakes.h"

#include "channels/QKVolumeChannels.h"
#include "controlling/QKResetVolumeButton.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

class ResetVolumeButton : public TypesTest
{
  protected:
    std::unique_ptr<TQK134> Volume1 = Make<TQK134>();
    std::unique_ptr<TQK136> Volume2 = Make<TQK136>();
    std::unique_ptr<TQK32782> Button = Make<TQK32782>();

    // The components already exist here, made by the member initialisers. The button needs both
    // targets, and the first volume also links back to the button. Clearing Sent leaves only what
    // the clicks send.
    void SetUp() override
    {
        ASSERT_TRUE(Button->SetLink(TCompLink::Target, Volume1.get()));
        ASSERT_TRUE(Button->SetLink(TCompLink::SecondTarget, Volume2.get()));
        EXPECT_TRUE(Volume1->SetLink(TCompLink::ResetVolumeButton, Button.get()));
        Device.Sent.clear();
    }
    // Press and release both land in the middle of the button face.
    void Click()
    {
        TQKMouseEvent E;
        E.Pos = Button->NameRect.center();
        Button->MouseDown(E);
        Button->MouseUp(E);
    }
};

} // namespace

TEST_F(ResetVolumeButton, ResetsVolumeOneThenVolumeTwo)
{
    Device.Connected = true;
    Click();
    ASSERT_EQ(Device.Sent.size(), 2u);
    // The first two bytes are the address, high byte first: 0x0086 is 134 and 0x0088 is 136. The
    // order of the two commands matters as well as their content.
    EXPECT_EQ(Device.Sent[0], QByteArray::fromHex("008680"));
    EXPECT_EQ(Device.Sent[1], QByteArray::fromHex("008880"));
    EXPECT_FALSE(Device.IsBusy);
    EXPECT_FALSE(Button->Pressing);
}

TEST_F(ResetVolumeButton, IgnoredWhileDisconnectedOrBusy)
{
    // Connected has not been set yet, so this click meets a device that is offline but idle.
    Click();
    EXPECT_TRUE(Device.Sent.empty());
    Device.Connected = true;
    Device.IsBusy = true;
    Click();
    EXPECT_TRUE(Device.Sent.empty());
}

TEST_F(ResetVolumeButton, VolumeWithoutResetHasNoButtonLink)
{
    TQK107 V(Device);
    EXPECT_FALSE(V.SetLink(TCompLink::ResetVolumeButton, Button.get()));
    EXPECT_TRUE(V.SetLink(TCompLink::Derived, Volume1.get()));
    EXPECT_EQ(V.GetLink(TCompLink::Derived), Volume1.get());
}

TEST_F(ResetVolumeButton, FaceFillsTheRow)
{
    Button->SetCompWidth(300);
    // QRect::right() is the last column inside the rectangle, 299 for a face that starts at 0 and
    // is 300 wide, hence the added 1.
    EXPECT_EQ(Button->NameRect.right() + 1, 300);
    QImage Row(300, Button->Height, QImage::Format_RGB32);
    QPainter P(&Row);
    // The pixels are not compared; painting only has to run through at this size.
    Button->Paint(P);
}
