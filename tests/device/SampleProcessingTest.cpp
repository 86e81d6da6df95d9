// One sample per data frame: status and battery bytes, the order in which
// channels decode and components handle the status, the status guard of
// device type 15, the low-battery alarm, sample times and gap samples.

#include "SessionTestSupport.h"
#include "comp/QKDevCompMonitoring.h"
#include "interfaces/QKDeviceUi.h"

#include <gtest/gtest.h>

namespace {

// Both calls go into one list, so a test can check their order as well as their number.
class TRecordingAlarmForms : public TQKAlarmForms
{
  public:
    void ShowTovrAlarm() override { Calls.push_back("show"); }
    void HideTovrAlarm() override { Calls.push_back("hide"); }
    std::vector<std::string> Calls;
};

class SampleProcessingTest : public ::testing::Test
{
  protected:
    SampleProcessingTest()
    {
        // The component types must be registered before a test calls Build, because the destructor
        // empties the registry after each test.
        RegisterSessionTestTypes();
        Journal().Calls.clear();
        Device.SetLEDs(&Tx, &Rx, &Status);
        Device.DebugMode = true;
        Device.SetDebugSink(&Sink);
        Device.DeviceViews().AlarmForms = &AlarmForms;
    }
    ~SampleProcessingTest() override
    {
        // This body runs while the members are still alive. The device is reset before its
        // component types go, and events still queued are handled here, before the objects they
        // may refer to are destroyed.
        Device.ResetDevice();
        QKComponentRegistry::Clear();
        DrainEvents();
    }

    // Components without an instrument: their queries fail quietly.
    void Build(quint16 DeviceType, std::initializer_list<int> Types)
    {
        Device.DeviceType = DeviceType;
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(Device.BuildComponents(ConfigReplyPayload(DeviceType, Types)));
        Device.SetSessionStart(Start);
        // Cleared last, so the journal holds only what the test's own frames cause and not the
        // calls made while building.
        Journal().Calls.clear();
    }
    TSessionBattery& Battery() { return *dynamic_cast<TSessionBattery*>(Device.BatteryComp); }
    // Device type 1 with a channel 110 configured through Instrument, whose
    // information reply carries position Pos; Other answers other frames first.
    void ConfigureThrough(TScriptedInstrument& Instrument, const quint8& Pos,
                          std::function<bool(const QByteArray&)> Other = {})
    {
        Device.SetSerialLink(&Instrument);
        // Pos is captured by reference: when a test changes its variable later, the next
        // information reply carries the new position. The variable must therefore outlive the use
        // of the script. Other is copied, as it is a parameter of this helper.
        Instrument.Script = [&Pos, Other](const QByteArray& Frame) {
            // A true result means that Other took the frame, and nothing is answered at once.
            if (Other && Other(Frame))
                return std::vector<QByteArray>{};
            if (GetWordBE(Frame, 2) == 1) // the deck unit's configuration
                return std::vector<QByteArray>{BuildFrame(ConfigReplyPayload(1, {110}))};
            return std::vector<QByteArray>{BuildFrame(InfoReplyPayload(110, Pos))};
        };
        Device.DeviceType = 1;
        ASSERT_EQ(Device.SendCommand(WordToBE(1) + '\0'), 1);
        // The record is a byte 1, the reply's length in one byte, and the reply itself. It has to
        // be taken from LastReply before another command replaces that.
        Device.DeviceConfigRecord = QByteArray(1, 1) + char(Device.LastReply.size()) + Device.LastReply;
        ASSERT_TRUE(Device.BuildComponents(Device.LastReply));
        Device.SetSessionStart(Start);
        Device.Measuring = true;
    }

    // Noon, so the expected times of day are easy to read: sample 2 is 12:00:02.
    const TDateTime Start = EncodeDate(2024, 5, 17) + 0.5;
    TTestClock Clock;
    TSessionDevice Device;
    TRecordingLed Tx, Rx, Status;
    TRecordingSink Sink;
    TRecordingAlarmForms AlarmForms;
};

} // namespace

TEST_F(SampleProcessingTest, StatusAndBatteryBytesDriveTheLedAndTheBatteryRow)
{
    Build(1, {110});
    // Byte 0 is the status and byte 1 the battery in 0.1 V, so 120 is shown as "12.0". For this
    // device type bit 0 switches the LED.
    Device.ProcessDataFrame(Bytes({1, 120, 0, 0}));
    EXPECT_EQ(Status.TurnedOn, 1);
    Device.ProcessDataFrame(Bytes({0, 121, 0, 0}));
    EXPECT_EQ(Status.TurnedOff, 1);
    EXPECT_EQ(Battery().Shown, (std::vector<QString>{"12.0", "12.1"}));
    EXPECT_EQ(Device.StatusFlags, 0) << "kept for device type 15 only";
    EXPECT_EQ(Device.SampleCount, 2);

    Device.ProcessDataFrame(QByteArray());
    EXPECT_EQ(Device.SampleCount, 2) << "an empty payload is no sample";
}

TEST_F(SampleProcessingTest, ChannelsDecodeInListOrderAndThePressureFirstInThePressureGraph)
{
    Build(1, {110, 106, 105});
    // Component 32767 is not in the Build list but comes first. 105 is missing here because it
    // only handles the status and decodes nothing.
    const std::vector<std::string> ListOrder = {"decode 32767", "decode 110", "decode 106"};
    const std::vector<std::string> Statuses = {"status 32767", "status 110", "status 106", "status 105"};

    Device.DeviceViews().View = vwTimeGraph;
    Device.ProcessDataFrame(Bytes({1, 120}));
    EXPECT_EQ(Journal().Starting("decode "), ListOrder);
    EXPECT_EQ(Journal().Starting("status "), Statuses);

    Journal().Calls.clear();
    Device.DeviceViews().View = vwPressureGraph;
    Device.ProcessDataFrame(Bytes({1, 120}));
    // Only 106 moves to the front; the others keep their order, and the status order below does
    // not change.
    EXPECT_EQ(Journal().Starting("decode "),
              (std::vector<std::string>{"decode 106", "decode 32767", "decode 110"}));
    EXPECT_EQ(Journal().Starting("status "), Statuses);
    // Three decodes and four statuses make seven calls, so index 3 is the first status.
    ASSERT_EQ(Journal().Calls.size(), 7u);
    EXPECT_EQ(Journal().Calls[3], "status 32767") << "every channel decodes before any status is handled";
}

TEST_F(SampleProcessingTest, RawWordsComeFromTheChannelsPositions)
{
    Build(1, {110, 111});
    // Positions count bytes from 1 behind the status and battery bytes: position 1 reads payload
    // bytes 2 and 3 (0x1234), position 3 reads bytes 4 and 5 (0x5678).
    dynamic_cast<TSessionChannel*>(Device.Channels[1])->DataPos = 1;
    dynamic_cast<TSessionChannel*>(Device.Channels[2])->DataPos = 3;
    Device.ProcessDataFrame(Bytes({1, 120, 0x12, 0x34, 0x56, 0x78}));
    Device.ProcessDataFrame(Bytes({1, 120, 0x00, 0x01})); // short: the missing word reads 0
    // Entry 0 is the sentinel made at the session start, so the first frame is entry 1.
    EXPECT_EQ(Device.Channels[1]->Values[1].Raw1, 0x1234u);
    EXPECT_EQ(Device.Channels[2]->Values[1].Raw1, 0x5678u);
    EXPECT_EQ(Device.Channels[1]->Values[2].Raw1, 1u);
    EXPECT_EQ(Device.Channels[2]->Values[2].Raw1, 0u);
}

TEST_F(SampleProcessingTest, SampleTimesAdvanceOneSecondPerFrame)
{
    Build(1, {110});
    // More than 256 frames, so the masked data byte below starts again at 0 within the run.
    const int Frames = 300;
    for (int I = 0; I < Frames; ++I)
        Device.ProcessDataFrame(Bytes({1, 120, I & 0xFF, 0}));
    EXPECT_EQ(Device.SampleCount, Frames);
    EXPECT_EQ(Device.CursorSample, Frames);
    // One more than the frames, because entry 0 holds the start time itself.
    ASSERT_EQ(Device.TimeStamps.Count(), Frames + 1);
    EXPECT_DOUBLE_EQ(Device.TimeStamps[0].Value, Start);
    for (int N : {1, 150, Frames}) {
        EXPECT_NEAR(Device.TimeStamps[N].Value, Start + N / 86400.0, 1e-9) << N;
        EXPECT_EQ(Device.TimeStamps[N].Raw2, quint32(N));
    }
    EXPECT_NEAR(Device.LastSampleTime, Start + Frames / 86400.0, 1e-9);
    for (TQKDevCompMonitoring* C : Device.Channels)
        EXPECT_EQ(C->Values.Count(), Frames + 1);

    // Gap samples take up numbers and seconds like real ones. The frame sent after them is
    // therefore sample 304, 304 seconds after the start, and not sample 301.
    Device.AddGapSamples(3);
    EXPECT_EQ(Device.SampleCount, Frames + 3);
    EXPECT_EQ(Device.CursorSample, Frames + 3);
    for (int N = Frames + 1; N <= Frames + 3; ++N) {
        EXPECT_TRUE(Device.TimeStamps[N].Gap);
        for (TQKDevCompMonitoring* C : Device.Channels)
            EXPECT_TRUE(C->Values[N].Gap);
    }
    Device.ProcessDataFrame(Bytes({1, 120}));
    EXPECT_NEAR(Device.TimeStamps[Frames + 4].Value, Start + (Frames + 4) / 86400.0, 1e-9);
}

TEST_F(SampleProcessingTest, SessionStartDropsTheMillisecondsAndCorrectsForTheGpsOffset)
{
    // The corrected start moves back by the difference of the two offsets, 10 s - 4 s = 6 s.
    // SessionStart only loses its 0.7 s and stays uncorrected.
    Device.GPSTimeOffset = 10.0 / 86400;
    Device.DeviceClockOffset = 4.0 / 86400;
    Device.SetSessionStart(Start + 0.7 / 86400);
    EXPECT_DOUBLE_EQ(Device.SessionStart, Start);
    EXPECT_NEAR(Device.CorrectedStartTime, Start - 6.0 / 86400, 1e-9);
    EXPECT_DOUBLE_EQ(Device.LastSampleTime, Start);
    EXPECT_EQ(Device.TimeStamps.Count(), 1);
}

struct TBatteryCase
{
    const char* Name;
    std::vector<int> Bytes;   // 0.1 V
    std::vector<int> AlarmAt; // samples, 1-based
};

class SampleBatteryAlarm : public SampleProcessingTest, public ::testing::WithParamInterface<TBatteryCase>
{
};

// An alarm needs a change from above the limit to the limit or below. With 11.0 V, the bytes 112,
// 110, 109, 113, 108 fire at sample 2, since 110 is exactly the limit. 109 is still the same fall,
// 113 ends it, and 108 fires again at sample 5. A session that starts low has to rise first.
TEST_P(SampleBatteryAlarm, FiresOncePerFallBelowTheLimit)
{
    Build(1, {});
    Device.Alarms().DoBatteryAlarmLow = true;
    Device.Alarms().BatteryAlarmLow = 11.0;
    std::vector<int> At;
    for (int B : GetParam().Bytes) {
        // The alarm is noticed by the growth of the text list, which ties it to the frame just
        // handled.
        const size_t Before = Device.Alarms().Texts.size();
        Device.ProcessDataFrame(Bytes({1, B}));
        if (Device.Alarms().Texts.size() > Before)
            At.push_back(Device.SampleCount);
    }
    EXPECT_EQ(At, GetParam().AlarmAt);
    EXPECT_EQ(Device.AlarmWindowTexts.size(), At.size());
    // At is 1-based and Bytes 0-based. For FallsTwice the first alarm is sample 2 with Bytes[1] =
    // 110, so the text reads "12:00:02: Low Battery-Alarm at 11.0 V".
    if (!At.empty())
        EXPECT_EQ(Device.Alarms().Texts[0],
                  FormatDateTime("hh:nn:ss", Start + At[0] / 86400.0) + ": Low Battery-Alarm at " +
                      FormatFloatDot("0.0", GetParam().Bytes[At[0] - 1] / 10.0) + " V");
}

INSTANTIATE_TEST_SUITE_P(Voltages, SampleBatteryAlarm,
                         ::testing::Values(TBatteryCase{"FallsTwice", {112, 110, 109, 113, 108}, {2, 5}},
                                           TBatteryCase{"LowFromTheStartIsNoFall", {105, 104, 112, 109}, {4}},
                                           TBatteryCase{"NeverLow", {120, 111, 115}, {}}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(SampleProcessingTest, BatteryAlarmIsOffUnlessAsked)
{
    Build(1, {});
    // A limit alone is not enough: DoBatteryAlarmLow keeps its default here, and 10.0 V raises
    // nothing.
    Device.Alarms().BatteryAlarmLow = 11.0;
    Device.ProcessDataFrame(Bytes({1, 100}));
    EXPECT_TRUE(Device.Alarms().Texts.empty());
}

TEST_F(SampleProcessingTest, TovrStatusIsKeptAndEveryComponentToldTheOldFlags)
{
    Build(15, {156, 110});
    // On device type 15 bit 1 alone lights the LED, where the type 1 tests use bit 0. The
    // components receive the flags from before the change, hence the 0 in each journal entry.
    Device.ProcessDataFrame(Bytes({2, 120}));
    EXPECT_EQ(Status.TurnedOn, 1) << "the pump motor lights the LED";
    EXPECT_EQ(Device.StatusFlags, 2);
    EXPECT_EQ(Journal().Starting("flags "),
              (std::vector<std::string>{"flags 32767 0", "flags 156 0", "flags 110 0"}));
    Journal().Calls.clear();
    Device.ProcessDataFrame(Bytes({2, 120}));
    EXPECT_TRUE(Journal().Starting("flags ").empty()) << "unchanged flags tell nobody";
}

TEST_F(SampleProcessingTest, StatusGuardIgnoresTheNextDifferentStatusOnce)
{
    Build(15, {156});
    // Setting the flags locally also raises the guard. The first frame that disagrees uses it up
    // and is dropped; a second one is believed.
    Device.SetStatusFlags(1);
    EXPECT_EQ(Device.StatusFlags, 1) << "the display changes at once";
    EXPECT_EQ(Device.StatusGuard.load(), 1);
    Journal().Calls.clear();

    Device.ProcessDataFrame(Bytes({0, 120}));
    EXPECT_EQ(Device.StatusFlags, 1) << "the instrument still reports the old state";
    EXPECT_EQ(Sink.Count("Not Changed 1 | 0"), 1);
    EXPECT_EQ(Device.StatusGuard.load(), 0);
    EXPECT_TRUE(Journal().Starting("flags ").empty());

    Device.ProcessDataFrame(Bytes({0, 120}));
    EXPECT_EQ(Device.StatusFlags, 0) << "the next one is taken";
    // One call each for components 32767 and 156.
    EXPECT_EQ(Journal().Starting("flags ").size(), 2u);
}

TEST_F(SampleProcessingTest, StatusGuardIsClearedByAnAcceptedReply)
{
    Build(15, {156});
    TScriptedInstrument Instrument{Device};
    Device.SetSerialLink(&Instrument);
    // Whatever is sent, the reply is accepted. That clears the guard, so the frame with status 0
    // is taken at once instead of being ignored as in the test above.
    Instrument.Script = [](const QByteArray&) { return std::vector<QByteArray>{ReplyFrame(15)}; };
    Device.SetStatusFlags(1);
    ASSERT_EQ(Device.SendCommand(Bytes({0, 0, 14})), 1);
    EXPECT_EQ(Device.StatusGuard.load(), 0);
    Device.ProcessDataFrame(Bytes({0, 120}));
    EXPECT_EQ(Device.StatusFlags, 0);
    // Instrument is local and the device belongs to the fixture, so the link is taken off before
    // the instrument is destroyed.
    Device.SetSerialLink(nullptr);
}

TEST_F(SampleProcessingTest, CylinderAlarmShowsAndHidesTheAlarmForm)
{
    Build(15, {});
    // Bit 0x20 carries the alarm. 0x21 changes only another bit, so the form is not shown twice;
    // 0x01 clears the alarm and hides it.
    Device.ProcessDataFrame(Bytes({0x20, 120}));
    Device.ProcessDataFrame(Bytes({0x21, 120}));
    Device.ProcessDataFrame(Bytes({0x01, 120}));
    EXPECT_EQ(AlarmForms.Calls, (std::vector<std::string>{"show", "hide"}));
}

TEST_F(SampleProcessingTest, ConfigurationBitDuringReplayIsAnOrdinarySample)
{
    Build(1, {110});
    Device.Replaying = true;
    // Status 3 has bit 1 set, which on device type 1 reports a changed configuration. While
    // replaying, it neither restarts the session nor opens a log.
    Device.ProcessDataFrame(Bytes({3, 120}));
    EXPECT_EQ(Device.SampleCount, 1);
    EXPECT_EQ(Device.LogsOpened, 0);
}

TEST_F(SampleProcessingTest, ChangedComponentConfigurationRestartsTheSessionInPlace)
{
    TScriptedInstrument Instrument{Device};
    quint8 Pos = 1;
    ConfigureThrough(Instrument, Pos);
    // Five samples first, so that the count falling back to 0 can be seen.
    for (int I = 0; I < 5; ++I)
        Device.ProcessDataFrame(Bytes({1, 120, 0, 0}));

    Pos = 2; // the channel's information changed
    Device.ProcessDataFrame(Bytes({3, 120, 0, 0}));
    EXPECT_EQ(Device.SampleCount, 0) << "not counted; a new count";
    EXPECT_EQ(Device.LogsOpened, 1) << "a new log";
    EXPECT_EQ(Device.CommentsCleared, 1);
    EXPECT_TRUE(Device.Measuring);
    EXPECT_EQ(Device.Channels[1]->Values.Count(), 1) << "back to the sentinel";
    EXPECT_EQ(Device.Components.size(), 2u) << "the same components";

    // The restart took over the new position, so the same status bit now finds no difference and
    // the frame counts as sample 1.
    Device.ProcessDataFrame(Bytes({3, 120, 0, 0}));
    EXPECT_EQ(Device.SampleCount, 1) << "unchanged now: an ordinary sample";
    Device.SetSerialLink(nullptr);
}

TEST_F(SampleProcessingTest, ConfigurationBitDuringAnotherCommandsWaitIsCheckedWhenTheWaitIsOver)
{
    TScriptedInstrument Instrument{Device};
    quint8 Pos = 1;
    // Command 14 gets no immediate answer; its reply is queued, which keeps SendCommand waiting
    // while events are handled. All other frames use the normal script.
    ConfigureThrough(Instrument, Pos, [&Instrument](const QByteArray& Frame) {
        if (FrameCodeOf(Frame) != 14)
            return false;
        // The reply comes a pass later: the data frame is handled inside the wait.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&Instrument] { Instrument.Deliver(ReplyFrame(15)); },
            Qt::QueuedConnection);
        return true;
    });
    Device.ProcessDataFrame(Bytes({1, 120, 0, 0}));

    Pos = 2; // the channel's information changed
    // Queued before the command is sent, so it runs ahead of the reply that the script queues to
    // the same object. The frame thus arrives while the command is still waiting.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this] {
            Device.ProcessDataFrame(Bytes({3, 120, 0, 0}));
        },
        Qt::QueuedConnection);
    ASSERT_EQ(Device.SendCommand(Bytes({0, 0, 14})), 1);
    EXPECT_EQ(Device.LogsOpened, 0) << "no command inside the wait";
    // The postponed check needs another pass of the event loop. It asks the instrument again,
    // finds position 2 and restarts the session, so the count is 0.
    DrainEvents();
    EXPECT_EQ(Device.LogsOpened, 1) << "checked once the wait was over: a new log";
    EXPECT_EQ(Device.SampleCount, 0);

    Device.ProcessDataFrame(Bytes({1, 120, 0, 0}));
    EXPECT_EQ(Device.LogsOpened, 1) << "checked once";
    EXPECT_EQ(Device.SampleCount, 1);
    Device.SetSerialLink(nullptr);
}

TEST_F(SampleProcessingTest, BatteryEstimationWritesItsDebugLine)
{
    Build(1, {110});
    Device.TotalCurrent = 20;
    // Bit 0 of the status tells idle from running. The second count below matches the line with
    // any voltage, so a total of 1 proves that the running frame wrote none.
    Device.ProcessDataFrame(Bytes({0, 90, 0, 0})); // idle, 9.0 V: estimated
    Device.ProcessDataFrame(Bytes({1, 90, 0, 0})); // running: not estimated
    EXPECT_EQ(Sink.Count(" Akku: 90 | "), 1);
    EXPECT_EQ(Sink.Count(" Akku: "), 1);
}
