// The net/bottle counter and the bottom alarm: values from their raw bytes,
// which averaging leaves alone, the Action box and the alarm.
#include "TypesFakes.h"

#include "channels/QKStateChannels.h"

#include <gtest/gtest.h>

namespace {

class StateChannels : public TypesTest
{
  protected:
    std::unique_ptr<TQK104> MakeCounter(quint8 Count = 10)
    {
        // Position byte 04 less 3 is data position 1. The reply must be registered before Make,
        // because the constructor asks for it.
        Device.Answer(InfoQuery(104), InfoReply(104, QByteArray::fromHex("04") + char(Count)));
        return Make<TQK104>();
    }
    std::unique_ptr<TQK128> MakeAlarm()
    {
        Device.Answer(InfoQuery(128), InfoReply(128, QByteArray::fromHex("05")));
        return Make<TQK128>();
    }
    // The frames below hold the counter byte at data position 1 and the
    // alarm byte at 2 (the tests' own layout).
};

} // namespace

TEST_F(StateChannels, AveragingSwitchedOnChangesNoValue)
{
    auto Counter = MakeCounter();
    auto Alarm = MakeAlarm();
    // These steps would show an average over 2 at once: 4 and 8 would give 6, and a bottom contact
    // after none 0.5.
    const quint8 Positions[] = {1, 2, 3, 4, 8};
    const quint8 Bottom[] = {0, 1, 1, 0, 1};
    const auto FeedAll = [&] {
        for (int I = 0; I < 5; ++I)
            Device.Feed(QByteArray(1, char(Positions[I])) + QByteArray(1, char(Bottom[I])) +
                        QByteArray(2, 0));
    };
    // Samples recalculated when averaging is switched on, and new ones after.
    FeedAll();
    Counter->SetFilterRange(2);
    Alarm->SetFilterRange(2);
    // Switching the filter on recalculates the five stored samples; the next five are computed
    // with it as they arrive.
    Counter->SetFilterNo(1);
    Alarm->SetFilterNo(1);
    FeedAll();
    for (int I = 0; I < 10; ++I) {
        // Values counts from 1, and the same five positions were fed twice, hence I % 5.
        EXPECT_DOUBLE_EQ(Counter->Values[I + 1].Value, Positions[I % 5]);
        EXPECT_DOUBLE_EQ(Alarm->Values[I + 1].Value, Bottom[I % 5]);
    }
}

TEST_F(StateChannels, CounterPositionGoesToTheDeviceAndTheOpenDialogs)
{
    auto Counter = MakeCounter();
    EXPECT_EQ(Counter->RawPos1, 1);
    TFakeComponentForm Schedule(nullptr);
    Device.FCurrentForm = &Schedule;
    Device.Feed(QByteArray::fromHex("03000000"));
    EXPECT_EQ(Device.Trip, 3);
    EXPECT_EQ(Counter->LastPosition, 3);
    EXPECT_EQ(Schedule.MotorMoves, 0) << "outside controlling mode no dialog is touched";
    Device.Controlling = true;
    Device.Feed(QByteArray::fromHex("03000000"));
    EXPECT_EQ(Schedule.MotorMoves, 0) << "no change";
    // The dialog hears of a move only in controlling mode and when the position differs from the
    // last: 3 to 4 counts, 3 to 3 does not.
    Device.Feed(QByteArray::fromHex("04000000"));
    EXPECT_EQ(Schedule.MotorMoves, 1);
    Device.FCurrentForm = nullptr;
}

TEST_F(StateChannels, ActionReleasesOnlyWhilePositionsAreLeft)
{
    auto Counter = MakeCounter(10);
    Device.Connected = true;
    const QByteArray Action = CompPayload(104, cmdAction);
    Device.Answer(Action, CompPayload(104, 0x81));
    // Trip 10 of the 10 positions from the information reply: none is left to release.
    Device.Trip = 10;
    // Removes the information query sent by the constructor, so the list shows only commands of
    // the action.
    Device.Sent.clear();
    Counter->TriggerAction();
    EXPECT_TRUE(Device.Sent.empty()) << "position 10 of 10";

    Device.Trip = 3;
    Counter->TriggerAction();
    ASSERT_EQ(Device.Sent.size(), 1u);
    EXPECT_EQ(Device.Sent[0], Action);
    EXPECT_TRUE(Counter->Running);
    Counter->TriggerAction();
    EXPECT_EQ(Device.Sent.size(), 1u) << "nothing while the motor runs";

    // The motor reports standstill: status bit 0x01 clear.
    Device.Feed(QByteArray::fromHex("04000000"));
    EXPECT_FALSE(Counter->Running);
}

TEST_F(StateChannels, ActionBoxClickNeedsAConnection)
{
    auto Counter = MakeCounter(10);
    Device.Answer(CompPayload(104, cmdAction), CompPayload(104, 0x81));
    TQKMouseEvent E;
    E.Pos = Counter->UnitRect.center();
    Device.Sent.clear();
    Counter->MouseDown(E);
    EXPECT_TRUE(Device.Sent.empty());
    Device.Connected = true;
    // Pressing the button is enough, no release is needed; the first press sent nothing because
    // Connected was still false.
    Counter->MouseDown(E);
    EXPECT_EQ(Device.Sent.size(), 1u);
}

TEST_F(StateChannels, UnansweredMotorCommandLeavesTheCounterIdle)
{
    auto Counter = MakeCounter(10);
    Device.Connected = true;
    Counter->HalfStep();
    // No reply is registered for these commands. If Running stayed set, later actions would be
    // refused until a frame reported standstill.
    EXPECT_FALSE(Counter->Running);
    Counter->ResetCounter();
    EXPECT_FALSE(Counter->Running);
    EXPECT_FALSE(Device.IsBusy);
}

TEST_F(StateChannels, BottomAlarmRaisesOnceOnContact)
{
    auto Alarm = MakeAlarm();
    EXPECT_TRUE(Alarm->DoAlarmHigh);
    EXPECT_EQ(Alarm->AlarmHigh, 1.0);
    // The raw bytes go 0, 1, 1, 1: the alarm comes with the step to 1 and is not repeated while
    // contact lasts.
    for (const quint8 B : {0, 1, 1, 1})
        Device.Feed(QByteArray(1, 0) + QByteArray(1, char(B)) + QByteArray(2, 0));
    ASSERT_EQ(Device.Alarms.size(), 1u);
    EXPECT_TRUE(Device.Alarms[0].endsWith(": Hi Bottom Alarm-Alarm at 1 ")) << Device.Alarms[0].toStdString();
}
