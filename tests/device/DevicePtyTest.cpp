// The device object over a real serial port: a pseudo-terminal whose far end
// plays the instrument. Time is the test clock; the instrument acts on every
// 10 ms step of the device's waits, so each test runs in a few real
// milliseconds and always the same way.

#include "DeviceTestSupport.h"
#include "PseudoTerminal.h"
#include "link/QKDeviceMessages.h"
#include "link/QKSerial.h"
#include "link/QKTransferResult.h"

#include <deque>
#include <gtest/gtest.h>

namespace {

const QByteArray StartData = Bytes({0, 0, 14});
const QByteArray StartDataFrame = Bytes({5, 0, 0, 14, 19});
const QByteArray SampleA = Bytes({1, 120, 0x12, 0x34});
const QByteArray SampleB = Bytes({1, 121, 0x56, 0x78});

// The instrument: reads whole frames from the master side and answers each
// with writes due a number of 10 ms steps later.
class TPtyInstrument
{
  public:
    struct TWrite
    {
        int AfterSteps;
        QByteArray Bytes;
    };
    using TScript = std::function<std::vector<TWrite>(const QByteArray& Frame)>;

    explicit TPtyInstrument(TPseudoTerminal& Pty) : FPty(Pty) {}

    void Step(qint64 Now)
    {
        FIn += FPty.readAvailable(0);
        while (!FIn.isEmpty() && FIn.size() >= static_cast<quint8>(FIn.at(0))) {
            const int L = std::max(1, static_cast<int>(static_cast<quint8>(FIn.at(0))));
            const QByteArray Frame = FIn.left(L);
            FIn.remove(0, L);
            Frames.push_back(Frame);
            FramesAt.push_back(Now);
            if (Script)
                for (const TWrite& W : Script(Frame))
                    FDue.push_back({FStep + std::max(1, W.AfterSteps), W.Bytes});
        }
        ++FStep;
        while (!FDue.empty() && FDue.front().first <= FStep) {
            FPty.write(FDue.front().second);
            FDue.pop_front();
        }
    }

    int FramesWithCode(int Code) const
    {
        int N = 0;
        for (const QByteArray& F : Frames)
            N += FrameCodeOf(F) == Code;
        return N;
    }

    TScript Script;
    std::vector<QByteArray> Frames;
    std::vector<qint64> FramesAt;

  private:
    TPseudoTerminal& FPty;
    QByteArray FIn;
    std::deque<std::pair<int, QByteArray>> FDue;
    int FStep = 0;
};

class DevicePtyTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        if (!Pty.open())
            GTEST_SKIP() << "no pseudo-terminals on this system";
        Device.Serial->SetPort(Pty.slavePath());
        Device.Serial->Open();
        ASSERT_TRUE(Device.Serial->PortOpen());
        ASSERT_TRUE(Device.SerialOpen());
        Device.SetLEDs(&Tx, &Rx, &Status);
        Device.DebugMode = true;
        Device.SetDebugSink(&Sink);
        Clock.OnSleep = [this](qint64 Now) { Instrument.Step(Now); };
    }

    // Lets the instrument and the port run outside any command's wait.
    void Run(int Steps)
    {
        for (int I = 0; I < Steps; ++I) {
            Clock.SleepMs(TQKDevice::WaitStepMs);
            QCoreApplication::processEvents();
        }
    }

    // Start data is answered with the writes given; other frames per Others.
    void AnswerStartData(std::vector<TPtyInstrument::TWrite> Writes)
    {
        Instrument.Script = [Writes](const QByteArray& Frame) {
            return FrameCodeOf(Frame) == 14 ? Writes : std::vector<TPtyInstrument::TWrite>{};
        };
    }

    TTestClock Clock;
    TTestDevice Device;
    TPseudoTerminal Pty;
    TPtyInstrument Instrument{Pty};
    TRecordingLed Tx, Rx, Status;
    TRecordingSink Sink;
};

} // namespace

TEST_F(DevicePtyTest, ReplyInTwoPiecesIsDispatchedOnce)
{
    const QByteArray Reply = ReplyFrame(15, Bytes({7, 8}));
    AnswerStartData({{1, Reply.left(5)}, {4, Reply.mid(5)}});

    EXPECT_EQ(Device.SendCommand(StartData), trSuccess);
    EXPECT_EQ(Device.LastReply, Bytes({0, 0, 15, 7, 8}));
    EXPECT_EQ(Instrument.Frames, std::vector<QByteArray>{StartDataFrame});
    EXPECT_EQ(Sink.Count("<"), 1);
    EXPECT_GE(Rx.Flashes, 2) << "two reads";
}

TEST_F(DevicePtyTest, DataFrameAndReplyInOneWriteAreDispatchedInOrder)
{
    Device.Measuring = true;
    const QByteArray Data = DataFrame(SampleA);
    const QByteArray Reply = ReplyFrame(15);
    for (bool DataFirst : {true, false}) {
        SCOPED_TRACE(DataFirst ? "data frame first" : "reply first");
        Device.DataRing.Reset();
        Sink.Lines.clear();
        AnswerStartData({{1, DataFirst ? Data + Reply : Reply + Data}});

        EXPECT_EQ(Device.SendCommand(StartData), trSuccess);
        EXPECT_EQ(Device.LastReply, Bytes({0, 0, 15}));
        Run(3);
        ASSERT_EQ(Device.DataRing.Pending(), 1);
        EXPECT_EQ(Device.DataRing.Slot(0), SampleA);
        ASSERT_EQ(Sink.Count("<"), 2);
        const QString First = "<" + BytesToDump(DataFirst ? Data : Reply);
        const auto It = std::find_if(Sink.Lines.begin(), Sink.Lines.end(),
                                     [](const QString& L) { return L.mid(14).startsWith("<"); });
        EXPECT_TRUE(It->endsWith(First));
    }
}

TEST_F(DevicePtyTest, AWrongOrDamagedReplyEndsTheTryAtOnce)
{
    const QByteArray Long5 = ReplyFrame(5, Bytes({1, 2, 3, 4}));
    const struct
    {
        const char* What;
        std::vector<TPtyInstrument::TWrite> Answer;
        int Code;
    } Cases[] = {
        {"reply 5", {{1, ReplyFrame(5)}}, trUnexpectedReply},
        {"damaged reply", {{1, WithBadChecksum(ReplyFrame(15))}}, trChecksumError},
        {"status reply 3", {{1, ReplyFrame(3, Bytes({1}))}}, trUnexpectedReply},
        // Inside it, bytes that look like the start of a long reply 15.
        {"reply 3 with data", {{1, ReplyFrame(3, Bytes({0x20, 0, 0, 15}))}}, trUnexpectedReply},
        {"reply 5 in two reads", {{1, Long5.left(5)}, {3, Long5.mid(5)}}, trUnexpectedReply},
    };
    for (const auto& [What, Answer, Code] : Cases) {
        SCOPED_TRACE(What);
        Instrument.Frames.clear();
        Instrument.FramesAt.clear();
        Device.TransmitErrors.clear();
        AnswerStartData(Answer);

        EXPECT_EQ(Device.SendCommand(StartData), Code);
        Run(3);
        ASSERT_EQ(Instrument.Frames.size(), 3u);
        EXPECT_LT(Instrument.FramesAt[2] - Instrument.FramesAt[0], 200) << "no try waited for the time-out";
        EXPECT_EQ(Device.TransmitErrors.size(), 1u);
        EXPECT_TRUE(Device.LastReply.isEmpty());
    }
}

TEST_F(DevicePtyTest, NoReplyGivesThreeTriesAboutASecondApartThenTheRecovery)
{
    EXPECT_EQ(Device.SendCommand(StartData), trTimeout);
    Run(3);

    ASSERT_EQ(Instrument.Frames.size(), 3u);
    for (int I = 1; I < 3; ++I) {
        const qint64 Gap = Instrument.FramesAt[I] - Instrument.FramesAt[I - 1];
        EXPECT_GE(Gap, 990);
        EXPECT_LE(Gap, 1050);
    }
    EXPECT_EQ(Tx.Flashes, 1);
    EXPECT_EQ(Tx.TurnedOff, 3);
    EXPECT_EQ(Rx.TurnedOff, 3);
    EXPECT_EQ(Status.TurnedOff, 3);
    ASSERT_EQ(Device.TransmitErrors.size(), 1u);
    EXPECT_EQ(Device.TransmitErrors[0], StartDataFrame);
}

TEST_F(DevicePtyTest, ALostDataFrameIsRepeatedInItsPlaceOrStaysAGapThere)
{
    const QByteArray SampleC = Bytes({1, 122, 0x9A, 0xBC});
    const QByteArray Gap; // a lost frame's place without data
    const QByteArray Damaged = WithBadChecksum(DataFrame(SampleB));
    // One byte of frame B lost on the line: found only when C comes.
    const QByteArray Short = DataFrame(SampleB).remove(6, 1);
    const struct
    {
        const char* What;
        QByteArray Lost;
        QByteArray Answer; // to each repeat request
        std::vector<QByteArray> Ring;
        int Repeats;
    } Cases[] = {
        {"repeat alone", Damaged, ReplyFrame(21, SampleB), {SampleA, SampleB}, 1},
        // Late: the next data frame comes in the same read behind it.
        {"repeat and next frame",
         Damaged,
         ReplyFrame(21, SampleB) + DataFrame(SampleC),
         {SampleA, SampleB, SampleC},
         1},
        // The instrument had taken the request before it sent C.
        {"next frame, then the repeat",
         Damaged,
         DataFrame(SampleC) + ReplyFrame(21, SampleB),
         {SampleA, SampleB, SampleC},
         1},
        // It had sent C before it took the request: C is not B.
        {"next frame, then it again",
         Damaged,
         DataFrame(SampleC) + ReplyFrame(21, SampleC),
         {SampleA, Gap, SampleC},
         1},
        {"a repeat of another length", Damaged, ReplyFrame(21, SampleB + char(0)), {SampleA, Gap}, 1},
        {"never answered", Damaged, {}, {SampleA, Gap}, 3},
        // The instrument would send C again: not asked.
        {"short by a byte", Short + DataFrame(SampleC), ReplyFrame(21, SampleC), {SampleA, Gap, SampleC}, 0},
    };
    Device.Measuring = true;
    for (const auto& [What, Lost, Answer, Ring, Repeats] : Cases) {
        SCOPED_TRACE(What);
        Device.ResetDataRing();
        Device.NoRepeat = false;
        Instrument.Frames.clear();
        Instrument.Script = [Answer](const QByteArray& Frame) {
            return FrameCodeOf(Frame) == 18 && !Answer.isEmpty()
                       ? std::vector<TPtyInstrument::TWrite>{{2, Answer}}
                       : std::vector<TPtyInstrument::TWrite>{};
        };
        Pty.write(DataFrame(SampleA));
        Run(3);
        Pty.write(Lost);
        Run(3 * TQKDevice::ReplyTimeoutMs / TQKDevice::WaitStepMs + 10);

        EXPECT_EQ(Instrument.FramesWithCode(18), Repeats);
        EXPECT_EQ(Device.DataRing.SettledEnd(0), Device.DataRing.WriteIndex()) << "no place left open";
        std::vector<QByteArray> Queued;
        for (int I = 0; I < Device.DataRing.Pending(); ++I)
            Queued.push_back(Device.DataRing.Slot(I));
        EXPECT_EQ(Queued, Ring);
    }
}

TEST_F(DevicePtyTest, DataFramesOutsideMeasuringAreCheckedAndDropped)
{
    Pty.write(DataFrame(SampleA) + WithBadChecksum(DataFrame(SampleB)));
    Run(5);
    EXPECT_TRUE(Device.DataRing.Empty());
    EXPECT_EQ(Device.LastRxTick, 0);
    EXPECT_TRUE(Device.RxBuffer.isEmpty());
    EXPECT_EQ(Sink.Count(" Error2"), 1);
    EXPECT_TRUE(Instrument.Frames.empty());
}

namespace {

// The watchdog stepped by the test: its messages go straight to the device.
class TPtyWatchdog : public TQKMessRxCheckThread
{
  public:
    TPtyWatchdog(int IntervalMs, QObject* Window) : TQKMessRxCheckThread(IntervalMs, Window), FWindow(Window)
    {
    }
    std::vector<int> Messages;

  protected:
    void SendMessage(int Message) override
    {
        Messages.push_back(Message);
        QEvent E(DeviceEventType(Message));
        QCoreApplication::sendEvent(FWindow, &E);
    }
    void SleepTick() override
    {
        for (int I = 0; I < TickMs / TQKDevice::WaitStepMs; ++I) {
            TQKClock::Instance().SleepMs(TQKDevice::WaitStepMs);
            QCoreApplication::processEvents();
        }
    }

  private:
    QObject* FWindow;
};

} // namespace

TEST_F(DevicePtyTest, WatchdogRestartsTheStreamAfterTwentySilentTicks)
{
    Device.Measuring = true;
    AnswerStartData({{1, ReplyFrame(15)}});
    auto W = std::make_unique<TPtyWatchdog>(Device.Interval, Device.GetWindowHandle());
    TPtyWatchdog* Watchdog = W.get();
    Device.Watchdog = std::move(W);

    Pty.write(DataFrame(SampleA));
    ASSERT_TRUE(Watchdog->RunPeriod());
    EXPECT_EQ(Watchdog->Messages.size(), 20u) << "a frame was processed: no alarm";
    EXPECT_EQ(Device.Processed, std::vector<QByteArray>{SampleA});
    EXPECT_EQ(Instrument.FramesWithCode(14), 0);

    Watchdog->Messages.clear();
    ASSERT_TRUE(Watchdog->RunPeriod());
    ASSERT_EQ(Watchdog->Messages.size(), 21u);
    EXPECT_EQ(Watchdog->Messages.back(), WM_DATA_MISSING);
    EXPECT_EQ(Instrument.FramesWithCode(14), 1) << "the data stream is started again";
    EXPECT_EQ(Device.TransferResult, trSuccess);
}

TEST_F(DevicePtyTest, AnInstrumentThatHangsUpLeavesCommandsFailingWithoutAStaleReply)
{
    AnswerStartData({{1, ReplyFrame(15, Bytes({9}))}});
    ASSERT_EQ(Device.SendCommand(StartData), trSuccess);

    Pty.closeMaster();
    ASSERT_TRUE(PumpEventsUntil([this] { return !Device.SerialOpen(); }, 3000))
        << "the port notices the hang-up";
    EXPECT_EQ(Device.SendCommand(StartData), trTimeout);
    EXPECT_TRUE(Device.LastReply.isEmpty());
    EXPECT_TRUE(Device.TransmitErrors.empty()) << "nothing was sent, so no recovery";
    Device.SerialDataReceived(); // a late hand-over on the closed port reads nothing and throws nothing
}
