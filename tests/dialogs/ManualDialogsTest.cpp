// The manual-action dialogs on the scripted fake instrument: the clock set
// to another time, the motor buttons behind the expert sequence and the
// motors' state, the valve without its motors, and nothing sent offline.

#include "DialogTestSupport.h"

#include "base/QKExpertKeySequence.h"
#include "channels/QKStateChannels.h"
#include "controlling/QKClock105.h"
#include "controls/QKDatePicker.h"
#include "manual/QKfo104Controlling.h"
#include "manual/QKfo105Controlling.h"
#include "manual/QKfo157Controlling.h"
#include "manual/QKfo158Controlling.h"
#include "samplers/QKTovrMotors157.h"
#include "samplers/QKTovrValve158.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

class ManualDialogs : public DialogTest
{
  protected:
    ManualDialogs()
    {
        TQK105::SetNowSource([] { return EncodeDate(2026, 12, 15) + EncodeTime(8, 0, 0, 0); });
        Device.Type = 15;
    }
    ~ManualDialogs() override { TQK105::SetNowSource({}); }
};

} // namespace

TEST_F(ManualDialogs, TheClockIsSetToTheTypedTimeAndAnInvalidTimeHoldsBackOnlySet)
{
    Device.Connected = true;
    auto Clock = Make<TQK105>();
    auto* D = Open<TQKfo105Controlling>(*Clock);
    ASSERT_NE(D, nullptr);
    TakeSent();
    const QByteArray Set = QByteArray::fromHex("00698202051314122620");
    Device.Answer(Set, QByteArray::fromHex("00698302051314122620"));

    D->dpDate->SetDate(EncodeDate(2026, 12, 14));
    D->edTime->setText("13 : 05 : 02");
    D->edTimeChange();
    EXPECT_TRUE(D->RadioButton2->isChecked());
    EXPECT_TRUE(D->buSet->isEnabled());
    D->buSet->click();
    EXPECT_EQ(TakeSent(), std::vector<QByteArray>{Set});
    EXPECT_EQ(Device.Restarts, 1) << "the clock is part of the configuration";

    for (const char* Bad : {"24 : 00 : 00", "12 : 60 : 00", "12 : 00 : 60"}) {
        D->edTime->setText(Bad);
        D->edTimeChange();
        EXPECT_FALSE(D->buSet->isEnabled()) << Bad;
        EXPECT_TRUE(D->edTime->isEnabled()) << "the time stays editable";
        EXPECT_TRUE(D->RadioButton1->isEnabled());
        D->buSet->click();
        EXPECT_TRUE(TakeSent().empty());
    }
    // Back to the computer's time: "Set" is usable again.
    D->RadioButton1->click();
    EXPECT_TRUE(D->buSet->isEnabled());
}

TEST_F(ManualDialogs, MotorButtonsNeedTheExpertModeAndStandingMotors)
{
    Device.Connected = true;
    auto Motors = Make<TQK157>();
    auto* D = Open<TQKfo157Controlling>(*Motors);
    ASSERT_NE(D, nullptr);
    D->ExpertKeys->ShowMessage = [](const QString&) {};
    EXPECT_FALSE(D->buKHalfStep->isEnabled());
    D->ExpertKeys->KeyDown(TQKfo157Controlling::ExpertKey1, Qt::ControlModifier);
    D->ExpertKeys->KeyDown(TQKfo157Controlling::ExpertKey2, Qt::ControlModifier);
    EXPECT_TRUE(D->buKHalfStep->isEnabled());
    TakeSent();
    D->buKHalfStep->click();
    EXPECT_EQ(TakeSent(), std::vector<QByteArray>{QByteArray::fromHex("009d82")});
    EXPECT_FALSE(Device.IsBusy);

    // A motor runs: the buttons stay off, also when the dialog is enabled again.
    Device.Flags = 0x01;
    D->StatusChanged(Device.Flags);
    EXPECT_FALSE(D->buPHalfStep->isEnabled());
    D->BuEnabled(true);
    EXPECT_FALSE(D->buPHalfStep->isEnabled());
    D->buPHalfStep->click();
    EXPECT_TRUE(TakeSent().empty());
    Device.Flags = 0;
    D->StatusChanged(0);
    EXPECT_TRUE(D->buPHalfStep->isEnabled());
}

TEST_F(ManualDialogs, AReplayedFileDrivesNoMotorAndClaimsNoMotion)
{
    Device.Connected = false;
    auto Net = Make<TQK104>();
    auto* D = Open<TQKfo104Controlling>(*Net);
    ASSERT_NE(D, nullptr);
    EXPECT_FALSE(D->buAction->isEnabled());
    TakeSent();
    Net->HalfStep();
    EXPECT_FALSE(Net->Running);
    EXPECT_TRUE(TakeSent().empty());

    auto Motors = Make<TQK157>();
    TakeSent();
    Motors->TripHalfStep();
    EXPECT_TRUE(TakeSent().empty());
}

TEST_F(ManualDialogs, TheValveWithoutItsMotorsDoesNothing)
{
    Device.Connected = true;
    auto Valve = Make<TQK158>();
    auto* D = Open<TQKfo158Controlling>(*Valve);
    ASSERT_NE(D, nullptr);
    EXPECT_FALSE(D->buCloseBall->isEnabled());
    EXPECT_FALSE(D->buManualFlushing->isEnabled());
    TakeSent();
    Valve->StartFlushing();
    D->buManualFlushing->click();
    EXPECT_TRUE(TakeSent().empty());
}
