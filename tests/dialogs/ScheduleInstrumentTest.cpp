// The programming dialogs' rules against a scripted instrument on a
// pseudo-terminal: what goes over the wire, byte for byte.

#include "ScriptedInstrument.h"
#include "programs/QKProgramComponents.h"
#include "schedules/QKIntervalRules.h"
#include "schedules/QKPressureRules.h"
#include "schedules/QKRealTimeRules.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// The payloads used below start with the component type in two bytes and a command byte: 0x0077 is
// 119, 09 reads a parameter and 0B writes one. The position follows, then the data if there are
// any.
QByteArray Frame(const char* PayloadHex)
{
    return BuildFrame(QByteArray::fromHex(PayloadHex));
}

// Rules, device and instrument run in one thread. The instrument answers when the session's clock
// sleeps, and the messages of the rules are collected in lists in place of being shown.
class ScheduleInstrumentTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        if (!S.Open())
            GTEST_SKIP() << "no pseudo-terminals on this system";
        // Whether the device was busy when each frame left.
        S.Clock.OnSleep = [this] {
            // One step may take in several frames or none, so the busy flag is noted once for each
            // frame added since.
            const size_t Before = S.Instrument.Frames.size();
            S.Instrument.Step();
            for (size_t I = Before; I < S.Instrument.Frames.size(); ++I)
                BusyAtFrame.push_back(S.Device.Busy);
        };
    }
    // A template because the rules classes are unrelated here except for these two callbacks. It
    // is called before the read-out, which may already report something.
    template <class T> void Messages(T& Rules)
    {
        Rules.ShowError = [this](const QString& M) { Errors << M; };
        Rules.ShowInformation = [this](const QString& M) { Infos << M; };
    }
    // Also true when no frame was recorded, so it means something only beside a check that frames
    // went out.
    bool AlwaysBusy() const
    {
        return std::all_of(BusyAtFrame.begin(), BusyAtFrame.end(), [](bool B) { return B; });
    }

    TScriptedSession S;
    QStringList Errors, Infos;
    std::vector<bool> BusyAtFrame;
};

TEST_F(ScheduleInstrumentTest, RealTimeReadOutIsRepairedAndWrittenBackAtOnce)
{
    TQK119 C(S.Device.Context());
    auto& P = S.Instrument.Parameters;
    P[{119, 0}] = QByteArray::fromHex("00051314122620"); // 2026-12-14 13:05
    P[{119, 1}] = QByteArray::fromHex("00301013122620"); // a day before its predecessor
    P[{119, 2}] = QByteArray::fromHex("00000012012820"); // 400 days later
    TQKRealTimeRules R(C, *RealTimeVariant(119), 3);
    Messages(R);
    // Reads the three positions, repairs the times and writes all three back, the unchanged first
    // one included. The second is raised to its predecessor's 13:05. The third, too far ahead, is
    // cut to 13:04 a year on, one minute short of 365 days after the second.
    R.QueryAllPositions();

    EXPECT_EQ(S.Instrument.FramesTo(119, {cmdGetParameter}),
              (std::vector<QByteArray>{Frame("00770900"), Frame("00770901"), Frame("00770902")}));
    EXPECT_EQ(S.Instrument.FramesTo(119, {cmdSetParameter}),
              (std::vector<QByteArray>{Frame("00770B00"
                                             "00051314122620"),
                                       Frame("00770B01"
                                             "00051314122620"),
                                       Frame("00770B02"
                                             "00041314122720")}));
    EXPECT_EQ(Infos, QStringList{ProgrammingSucceededText});
    EXPECT_TRUE(AlwaysBusy());
    EXPECT_FALSE(S.Device.Busy);

    // The first event now lies before the newest sample: nothing more is sent.
    S.Device.LastSampleTime = EncodeDate(2027, 1, 1);
    EXPECT_FALSE(R.SendChecked());
    EXPECT_EQ(Errors, QStringList{EventExpiredText});
    EXPECT_EQ(S.Instrument.FramesTo(119, {cmdSetParameter}).size(), 3u);
}

TEST_F(ScheduleInstrumentTest, AShortReadKeepsTheScheduleFromTheInstrument)
{
    TQK120 C(S.Device.Context());
    auto& P = S.Instrument.Parameters;
    P[{120, 0}] = QByteArray::fromHex("00051314122620");
    P[{120, 2}] = QByteArray::fromHex("00001314122620"); // earlier: would be repaired
    // Position 1 gets a reply that is too short. Position 2 is five minutes earlier than position
    // 0 and would normally cause a write, so the absence of write frames shows that one unread
    // position holds back the whole schedule.
    S.Instrument.Short = {{120, 1}};
    TQKRealTimeRules R(C, *RealTimeVariant(120), 3);
    Messages(R);
    R.QueryAllPositions();

    // The unread position keeps its place in the list, marked as not read, so the later ones do
    // not move up. Index 1 is Net 2 in the message, as counting starts at 1 there.
    ASSERT_EQ(R.Times.Count(), 3);
    EXPECT_FALSE(R.Times.GetItem(1).Read);
    EXPECT_EQ(R.ScheduleData("Data2", 1), "not read");
    EXPECT_EQ(R.ScheduleData("Data1", 2), "End");
    EXPECT_FALSE(R.SendChecked());
    EXPECT_TRUE(S.Instrument.FramesTo(120, {cmdSetParameter}).empty());
    ASSERT_EQ(Errors.size(), 2);
    EXPECT_TRUE(Errors[0].startsWith("Net 2 could not be read"));
    EXPECT_TRUE(Infos.isEmpty());
}

TEST_F(ScheduleInstrumentTest, PressuresThatDoNotDescendAreNotSent)
{
    TQK125 C(S.Device.Context());
    auto& P = S.Instrument.Parameters;
    P[{125, 0}] = SingleToBE(100);
    P[{125, 1}] = SingleToBE(80);
    P[{125, 2}] = SingleToBE(90);
    // Without a pressure channel the pressures still get a format.
    TQKPressureRules R(C, *PressureVariant(125), 2, C.GetPressureFormat(), C.GetPressureFullScale());
    Messages(R);
    R.QueryAllPositions();
    EXPECT_EQ(R.Text(2), "90.00");
    // The stored values 100, 80, 90 rise at the end. Unlike the times they are not repaired: the
    // user gets an error and no position is written, not even the valid first two.
    EXPECT_FALSE(R.SendChecked());
    EXPECT_EQ(Errors, QStringList{NotDescendingText});
    EXPECT_TRUE(S.Instrument.FramesTo(125, {cmdSetParameter}).empty());

    // Equal neighbours fail too; strictly descending values go out as singles.
    R.SetValue(2, 80);
    EXPECT_FALSE(R.Descending());
    // 20.1 has no exact single: 41A0CCCD is the nearest one, hence the approximate comparison of
    // the value below.
    R.SetValue(2, 20.1);
    EXPECT_TRUE(R.SendChecked());
    EXPECT_EQ(S.Instrument.FramesTo(125, {cmdSetParameter}),
              (std::vector<QByteArray>{Frame("007D0B0042C80000"), Frame("007D0B0142A00000"),
                                       Frame("007D0B0241A0CCCD")}));
    EXPECT_FLOAT_EQ(R.Value(2), 20.1f);
    EXPECT_EQ(Infos, QStringList{ProgrammingSucceededText});
    EXPECT_TRUE(AlwaysBusy());
}

TEST_F(ScheduleInstrumentTest, ThePressureStepIsClampedWhereItIsWritten)
{
    TQK163 C(S.Device.Context());
    auto& P = S.Instrument.Parameters;
    // Fills positions 0 to 3 with 300, 200, 100 and 0; the last is then overwritten by the step.
    for (quint8 I = 0; I <= 3; ++I)
        P[{163, I}] = SingleToBE(float(300 - 100 * I));
    P[{163, 3}] = SingleToBE(20); // the step, below 1 % of 6000
    TQKPressureRules R(C, *PressureVariant(163), 2, "0.0", 6000);
    Messages(R);
    R.QueryAllPositions();
    EXPECT_TRUE(R.UnlockingKnown);
    EXPECT_FALSE(R.UnlockingActive);
    // The step stands second in the file's order though it is the instrument's last position. It
    // is still the 20 that was read: the read-out does not clamp it.
    EXPECT_EQ(R.FileValues(), (std::vector<double>{300, 20, 200, 100}));

    // Switching on writes the step first and the state after it. The step is raised to 60, 1 % of
    // 6000, which is 42700000 as a single, and the rules then hold 60 as well.
    R.ToggleUnlocking();
    EXPECT_EQ(S.Instrument.FramesTo(163, {cmdSetParameter, cmdSetState}),
              (std::vector<QByteArray>{Frame("00A30B0342700000"), Frame("00A31601")}));
    EXPECT_TRUE(R.UnlockingActive);
    EXPECT_DOUBLE_EQ(R.Value(R.StepIndex()), 60);

    // The upper end: 7000 is cut to the full scale of 6000, sent as 45BB8000.
    R.SetValue(R.StepIndex(), 7000);
    EXPECT_TRUE(R.SendChecked());
    EXPECT_EQ(S.Instrument.FramesTo(163, {cmdSetParameter}).back(), Frame("00A30B0345BB8000"));
    EXPECT_TRUE(AlwaysBusy());
}

TEST_F(ScheduleInstrumentTest, AnIntervalOfNoTimeIsWrittenBackAsOneMinute)
{
    TQK149 C(S.Device.Context());
    auto& P = S.Instrument.Parameters;
    P[{149, 0}] = QByteArray::fromHex("000000");
    P[{149, 1}] = QByteArray::fromHex("000200");
    // Hours in two bytes, then minutes, in plain binary: 05DB is 1499 and 3B is 59, exported as
    // 1499:59.
    P[{149, 2}] = QByteArray::fromHex("05DB3B");
    TQKIntervalRules R(C, *IntervalVariant(149), 3);
    Messages(R);
    // The zero interval becomes one minute, and all three positions are written back, not just the
    // changed one.
    R.QueryAllPositions();
    EXPECT_EQ(
        S.Instrument.FramesTo(149, {cmdSetParameter}),
        (std::vector<QByteArray>{Frame("00950B00000001"), Frame("00950B01000200"), Frame("00950B0205DB3B")}));
    EXPECT_EQ(Infos, QStringList{ProgrammingSucceededText});
    EXPECT_EQ(R.ExportLines().mid(1), (QStringList{"No.\tDuration (hhhh:mm)", "Start interval \t0000:01",
                                                   "Net 1\t0002:00", "Net 2\t1499:59"}));
    EXPECT_TRUE(AlwaysBusy());
}

TEST_F(ScheduleInstrumentTest, AShortIntervalReadLeavesTheDialogRefusingToSend)
{
    TQK150 C(S.Device.Context());
    // A zero interval would be written back as one minute, but the short reply at position 1 must
    // prevent that too.
    S.Instrument.Parameters[{150, 0}] = QByteArray::fromHex("000000");
    S.Instrument.Short = {{150, 1}};
    TQKIntervalRules R(C, *IntervalVariant(150), 2);
    Messages(R);
    R.QueryAllPositions();
    // Typing 3 h into the unread position is refused as well, so a typed value cannot stand in for
    // the one that was not read.
    EXPECT_FALSE(R.SetTyped(1, 3, 0));
    EXPECT_FALSE(R.SendChecked());
    EXPECT_TRUE(S.Instrument.FramesTo(150, {cmdSetParameter}).empty());
    ASSERT_EQ(Errors.size(), 2);
    EXPECT_TRUE(Errors[1].startsWith("Bottle 1 could not be read"));
}

} // namespace
