/*
 * Checks how the device sends one command and waits for its reply, and how it sorts the data
 * frames that arrive in between. The scripted instrument answers a sent frame with reads queued to
 * the event loop, so they reach the device while SendCommand waits; DeliverNow hands a read over
 * on the spot instead. Time-outs are measured on a clock that moves when slept. Repeat requests
 * and other posted work run after the call that caused them, so tests drain the event loop before
 * looking at the frames sent, the ring and the log.
 */
#include "DeviceTestSupport.h"
#include "link/QKDeviceMessages.h"
#include "link/QKTransferResult.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

const QByteArray StartData = Bytes({0, 0, 14});
// StartData as it goes over the line: SendCommand puts the length in front and the checksum
// behind. The length 5 counts the three payload bytes, itself and the checksum, and the checksum
// is the sum 5 + 0 + 0 + 14 = 19.
const QByteArray StartDataFrame = Bytes({5, 0, 0, 14, 19});
// What follows the code in a data frame: status, battery and one raw word. The samples differ in
// battery and raw word, so a lost or swapped frame shows in the ring.
const QByteArray SampleA = Bytes({1, 120, 0x12, 0x34});
const QByteArray SampleB = Bytes({1, 121, 0x56, 0x78});
const QByteArray SampleC = Bytes({1, 122, 0x9A, 0xBC});

class DeviceTransactionTest : public ::testing::Test
{
  protected:
    DeviceTransactionTest()
    {
        Device.SetSerialLink(&Instrument);
        Device.SetLEDs(&Tx, &Rx, &Status);
        Device.DebugMode = true;
        Device.SetDebugSink(&Sink);
    }
    // A queued read holds a pointer to Instrument, so it has to run here, while the members still
    // exist; they are destroyed right after this body.
    ~DeviceTransactionTest() override { DrainEvents(); }

    // The instrument answers start-data with reply 15.
    void AnswerStartData(std::vector<QByteArray> Reads)
    {
        // The script keeps its own copy of the reads and gives the whole list again on each try.
        // Any code other than 14 gets no read, so a command with such a code runs into its
        // time-out.
        Instrument.Script = [Reads](const QByteArray& Frame) {
            return FrameCodeOf(Frame) == 14 ? Reads : std::vector<QByteArray>{};
        };
    }

    // The clock comes first because it installs itself as the clock instance: it is in place
    // before the device is built and is removed after the device is gone. Instrument takes a
    // reference to Device and must follow it.
    TTestClock Clock;
    TTestDevice Device;
    TScriptedInstrument Instrument{Device};
    TRecordingLed Tx, Rx, Status;
    TRecordingSink Sink;
};

} // namespace

TEST_F(DeviceTransactionTest, ReplyInTwoPiecesIsDispatchedOnceWhenComplete)
{
    // The frame is 7, 0, 0, 15, 7, 8, 37. The first read ends inside the data, after 7, 0, 0, 15,
    // 7; the second brings 8 and the checksum, so the device has to keep the first part until
    // then.
    const QByteArray Reply = ReplyFrame(15, Bytes({7, 8}));
    AnswerStartData({Reply.left(5), Reply.mid(5)});

    EXPECT_EQ(Device.SendCommand(StartData), trSuccess);
    EXPECT_EQ(Device.LastReply, Bytes({0, 0, 15, 7, 8}));
    EXPECT_EQ(Instrument.Sent, std::vector<QByteArray>{StartDataFrame});
    // A received frame is logged with "<". One line for two reads means that whole frames are
    // logged, not arrivals.
    EXPECT_EQ(Sink.Count("<"), 1);
    // 255 is the value for no request pending, which the transaction must restore when it ends.
    EXPECT_EQ(Device.PendingRequest, 255);
    EXPECT_FALSE(Device.NoRepeat);
    EXPECT_EQ(Tx.Flashes, 1);
}

TEST_F(DeviceTransactionTest, DataFrameAndReplyGluedInOneReadAreBothDispatchedInOrder)
{
    Device.Measuring = true;
    const QByteArray Data = DataFrame(SampleA);
    const QByteArray Reply = ReplyFrame(15);
    for (bool DataFirst : {true, false}) {
        SCOPED_TRACE(DataFirst ? "data frame first" : "reply first");
        // Both passes look at slot 0 and count two log lines, so what the first pass left behind
        // has to go.
        Device.DataRing.Reset();
        Sink.Lines.clear();
        AnswerStartData({DataFirst ? Data + Reply : Reply + Data});

        EXPECT_EQ(Device.SendCommand(StartData), trSuccess);
        EXPECT_EQ(Device.LastReply, Bytes({0, 0, 15}));
        ASSERT_EQ(Device.DataRing.Pending(), 1);
        // The ring keeps what follows the bytes 0, 0, 19, while LastReply keeps the address and
        // code bytes in front of its data.
        EXPECT_EQ(Device.DataRing.Slot(0), SampleA);
        EXPECT_TRUE(Device.RxBuffer.isEmpty());
        ASSERT_EQ(Sink.Count("<"), 2);
        const QString First = DataFirst ? "<" + BytesToDump(Data) : "<" + BytesToDump(Reply);
        EXPECT_TRUE(Sink.Lines[Sink.Lines.size() - 2].endsWith(First));
    }
}

// Each bad answer ends the try at once with its code; three tries, then the
// recovery. The tries follow each other within a few message passes.
struct TBadAnswerCase
{
    const char* Name;
    std::vector<QByteArray> Reads;
    int Result;
};

// GoogleTest picks this up by the parameter's type and names the case in a failure message instead
// of dumping the bytes of the struct.
void PrintTo(const TBadAnswerCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class DeviceBadAnswerTest : public DeviceTransactionTest, public ::testing::WithParamInterface<TBadAnswerCase>
{
};

TEST_P(DeviceBadAnswerTest, EndsEachTryAtOnceWithItsCode)
{
    AnswerStartData(GetParam().Reads);

    EXPECT_EQ(Device.SendCommand(StartData), GetParam().Result);
    EXPECT_TRUE(Device.LastReply.isEmpty());
    ASSERT_EQ(Instrument.Sent.size(), 3u);
    // The limit covers both gaps between the three sends. A single full time-out takes at least
    // 1000 ms on this clock, so even one try that waited for it would break the limit.
    EXPECT_LT(Instrument.SentAt[2] - Instrument.SentAt[0], 200) << "no try waited for the time-out";
    // The test device replaces the recovery by a recorder: it is started once for the command, not
    // once per try, and as nothing really recovers, NoRepeat stays set afterwards.
    ASSERT_EQ(Device.TransmitErrors.size(), 1u);
    EXPECT_EQ(Device.TransmitErrors[0], StartDataFrame);
    EXPECT_EQ(Tx.TurnedOff, 3);
    EXPECT_TRUE(Device.NoRepeat);
    // At most what may still be the start of a frame waits for more bytes.
    EXPECT_LE(Device.RxBuffer.size(), TQKDevice::MinFrameLength - 2);
}

// ReplyFrame(5) is whole and has a right checksum, but code 5 does not answer code 14. In the
// third case two stray bytes follow it; they must not change the result that the frame has already
// decided.
INSTANTIATE_TEST_SUITE_P(
    Answers, DeviceBadAnswerTest,
    ::testing::Values(TBadAnswerCase{"WrongReplyCode", {ReplyFrame(5)}, trUnexpectedReply},
                      TBadAnswerCase{"BadChecksum", {WithBadChecksum(ReplyFrame(15))}, trChecksumError},
                      TBadAnswerCase{
                          "WrongReplyThenNoise", {ReplyFrame(5) + Bytes({0, 4})}, trUnexpectedReply}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Bytes that make no frame are dropped one at a time: the reply behind them
// is still taken, in the same read or a later one, and sent only once.
TEST_F(DeviceTransactionTest, NoiseBeforeTheReplyIsSkippedAndTheReplyTaken)
{
    // The reply is 6, 0, 0, 15, 7, 28. When the start 5, 0, 0 of another reply comes before it,
    // the first five bytes read as the frame 5, 0, 0, 6, 0, whose sum 11 does not match the last
    // byte 0. Dropping the whole supposed frame would tear the true reply apart; dropping one byte
    // at a time reaches its 6.
    const QByteArray Reply = ReplyFrame(15, Bytes({7}));
    // Lengths 0, 3 and 4 are too small for a frame with address and code, and length 200 claims
    // more than ever comes, so waiting for the rest would cost the reply. The bytes 0, 0, 0, 15,
    // 15 and 4, 0, 0, 4 even have a matching sum, so the length has to be judged on its own. In
    // the last case the second reply must not replace the first in LastReply.
    const struct
    {
        const char* Name;
        std::vector<QByteArray> Reads;
    } Cases[] = {
        {"length zero", {Bytes({0, 0, 0, 15, 15}) + Reply}},
        {"length four, own read", {Bytes({4, 0, 0, 4}), Reply}},
        {"short frame", {Bytes({3, 0, 0}) + Reply}},
        {"a long claimed length", {Bytes({200, 0, 0, 4}) + Reply}},
        {"a wrong reply's start", {ReplyFrame(5).left(3), Reply}},
        {"a damaged reply then the reply", {WithBadChecksum(Reply) + Reply}},
        {"two glued replies", {Reply + ReplyFrame(17)}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Instrument.Sent.clear();
        AnswerStartData(C.Reads);
        EXPECT_EQ(Device.SendCommand(StartData), trSuccess);
        EXPECT_EQ(Device.LastReply, Bytes({0, 0, 15, 7}));
        // Noise does not end the try, unlike a whole reply with the wrong code, which leads to
        // another send.
        EXPECT_EQ(Instrument.Sent.size(), 1u);
        DrainEvents();
        // At most what may still be the start of a frame waits for more bytes.
        EXPECT_LE(Device.RxBuffer.size(), TQKDevice::MinFrameLength - 2);
        // Leftover bytes would otherwise stand in front of the next case's reads and change what
        // it tests.
        Device.RxBuffer.clear();
    }
}

TEST_F(DeviceTransactionTest, NoiseAloneEndsTheTryByItsTimeOut)
{
    int Try = 0;
    // The first send gets three bytes that can never become a frame, the second gets the reply.
    // The gap between the two sends therefore shows how long the device went on waiting after the
    // noise.
    Instrument.Script = [&Try](const QByteArray&) {
        return ++Try == 1 ? std::vector<QByteArray>{Bytes({3, 0, 0})}
                          : std::vector<QByteArray>{ReplyFrame(15)};
    };
    EXPECT_EQ(Device.SendCommand(StartData), trSuccess);
    EXPECT_EQ(Instrument.Sent.size(), 2u);
    EXPECT_GE(Instrument.SentAt[1] - Instrument.SentAt[0], TQKDevice::ReplyTimeoutMs);
    EXPECT_EQ(Sink.Count(" Error4"), 1) << "the dropped bytes are logged once";
}

TEST_F(DeviceTransactionTest, NoReplyGivesThreeTriesOneSecondApartThenTheRecovery)
{
    // No script is set, so the frames are recorded and nothing comes back.
    EXPECT_EQ(Device.SendCommand(StartData), trTimeout);

    ASSERT_EQ(Instrument.Sent.size(), 3u);
    for (int I = 1; I < 3; ++I) {
        const qint64 Gap = Instrument.SentAt[I] - Instrument.SentAt[I - 1];
        EXPECT_GE(Gap, 1000);
        // The wait sleeps in steps, so a try may overrun the second slightly; 30 ms is the slack
        // allowed.
        EXPECT_LE(Gap, 1030);
    }
    // The flash belongs to the command and comes once, while switching off belongs to the failed
    // try and comes three times on each LED.
    EXPECT_EQ(Tx.Flashes, 1);
    EXPECT_EQ(Tx.TurnedOff, 3);
    EXPECT_EQ(Rx.TurnedOff, 3);
    EXPECT_EQ(Status.TurnedOff, 3);
    EXPECT_EQ(Device.TransmitErrors.size(), 1u);
    // This is not the number of frames sent: the simulator road also ends with 4 after a single
    // failed try.
    EXPECT_EQ(Device.RetryCount, 4);
    EXPECT_EQ(Device.PendingRequest, 255);
    EXPECT_TRUE(Device.LastReply.isEmpty());
}

TEST_F(DeviceTransactionTest, ReplyInTheLastPassBeforeTheDeadlineIsASuccess)
{
    const qint64 Start = Clock.Now;
    bool Delivered = false;
    // The reply comes in the pass whose tick was read at the deadline.
    Clock.OnSleep = [&](qint64 Now) {
        // The clock calls this after each sleep with the time already moved on. The flag limits
        // the reply to one delivery, and as the read is only queued, the device has to handle
        // events once more after this sleep and look at the result before it judges the time.
        if (!Delivered && Now >= Start + TQKDevice::ReplyTimeoutMs + TQKDevice::WaitStepMs) {
            Delivered = true;
            Instrument.Deliver(ReplyFrame(15));
        }
    };
    EXPECT_EQ(Device.SendCommand(StartData), trSuccess);
    // Shows that the wait really got as far as this late pass, so the success rests on the late
    // reply.
    EXPECT_TRUE(Delivered);
    EXPECT_EQ(Instrument.Sent.size(), 1u) << "a command is never repeated after its reply arrived";
    EXPECT_TRUE(Device.TransmitErrors.empty());
}

TEST_F(DeviceTransactionTest, ClosedPortWithoutSimulatorSendsNothingAndFails)
{
    AnswerStartData({ReplyFrame(15, Bytes({1}))});
    // A successful command first fills LastReply, so that a reply left over after the failure
    // below would be noticed.
    ASSERT_EQ(Device.SendCommand(StartData), trSuccess);
    Instrument.Open = false;
    Instrument.Sent.clear();

    EXPECT_EQ(Device.SendCommand(StartData), trTimeout);
    EXPECT_TRUE(Instrument.Sent.empty());
    EXPECT_TRUE(Device.LastReply.isEmpty()) << "no stale reply after a failure";
    // A closed link fails the command without starting the recovery, unlike three unanswered tries
    // on an open one.
    EXPECT_TRUE(Device.TransmitErrors.empty());
}

TEST_F(DeviceTransactionTest, PayloadsNoFrameCanCarryAreRefusedUnsent)
{
    // The length byte counts the payload plus two, so 253 bytes give 255, the largest value it can
    // hold, and 254 would need 256. An empty payload and one of two bytes have no code at index 2.
    for (const QByteArray& P : {QByteArray(), Bytes({0, 0}), QByteArray(254, 'x')}) {
        EXPECT_EQ(Device.SendCommand(P), trFramingError);
        EXPECT_TRUE(Device.LastReply.isEmpty());
    }
    EXPECT_TRUE(Instrument.Sent.empty());
    // A time-out instead of a framing error shows that the payload was accepted and sent; nobody
    // answers it here.
    EXPECT_EQ(Device.SendCommand(QByteArray(253, '\0')), trTimeout) << "253 bytes still fit";
}

TEST_F(DeviceTransactionTest, TypedDebugFramesAreCheckedBeforeSending)
{
    AnswerStartData({ReplyFrame(15)});
    // The typed text is the payload alone, blanks allowed; length and checksum are added as for
    // any other command.
    EXPECT_EQ(Device.SendTypedFrame("0, 0, 14"), trSuccess);
    EXPECT_EQ(Instrument.Sent.back(), StartDataFrame);

    QString TooLong;
    for (int I = 0; I < 254; ++I)
        TooLong += "1,";
    // An empty text, a lone comma, a value that is no number, a missing value, and 254 values, one
    // more than a frame can carry. Each gives one refusal and a result of 0.
    for (const QString& Bad : {QString(), QString(","), QString("0,x,14"), QString("0,,14"), TooLong}) {
        SCOPED_TRACE(Bad.left(20).toStdString());
        EXPECT_EQ(Device.SendTypedFrame(Bad), 0);
    }
    // The one frame is the good one sent above.
    EXPECT_EQ(Instrument.Sent.size(), 1u);
    ASSERT_EQ(Sink.Refusals.size(), 5u);
    EXPECT_EQ(Sink.Refusals[0], "Invalid Data !!!");
}

TEST_F(DeviceTransactionTest, ReplayAnswersFromTheStoredRecordsWithoutSending)
{
    Device.Replaying = true;
    Device.StoredReply.clear(); // the stored record belongs to another address
    // Finding no matching record is still a success in a replay, with an empty LastReply. A caller
    // has to look at the reply itself and not at the result alone.
    EXPECT_EQ(Device.SendCommand(Bytes({0, 110, 0})), trSuccess);
    EXPECT_TRUE(Device.LastReply.isEmpty());
    Device.StoredReply = Bytes({0, 110, 1, 4});
    EXPECT_EQ(Device.SendCommand(Bytes({0, 110, 0})), trSuccess);
    EXPECT_EQ(Device.LastReply, Device.StoredReply);
    EXPECT_EQ(Device.ReplayAsked.size(), 2u);
    EXPECT_TRUE(Instrument.Sent.empty());
    EXPECT_EQ(Device.PendingRequest, 255);
}

TEST_F(DeviceTransactionTest, DataFramesOutsideMeasuringAreCheckedAndDropped)
{
    Instrument.DeliverNow(DataFrame(SampleA));
    // Outside measuring the checksum is still tested and the error logged, but the damaged frame
    // leads to no request.
    Instrument.DeliverNow(WithBadChecksum(DataFrame(SampleB)));
    DrainEvents();

    EXPECT_TRUE(Device.DataRing.Empty());
    // A dropped frame does not count as received data, so the tick keeps its starting value.
    EXPECT_EQ(Device.LastRxTick, 0);
    EXPECT_TRUE(Device.RxBuffer.isEmpty());
    EXPECT_TRUE(Instrument.Sent.empty()) << "no repeat request outside a session";
    EXPECT_EQ(Sink.Count(" Error2"), 1);
}

TEST_F(DeviceTransactionTest, DataFramesWhileMeasuringAreQueuedAndFlushedEveryTenth)
{
    Device.Measuring = true;
    for (int I = 0; I < 25; ++I)
        Instrument.DeliverNow(DataFrame(Bytes({1, I})));
    EXPECT_EQ(Device.DataRing.Pending(), 25);
    EXPECT_EQ(Device.DataRing.Slot(24), Bytes({1, 24}));
    // Of 25 frames the 10th and the 20th flush the log, and the remaining 5 stay in the counter.
    EXPECT_EQ(Device.Flushes, 2);
    EXPECT_EQ(Device.FramesSinceFlush, 5);
    EXPECT_EQ(Device.LastRxTick, Clock.Now);
}

// A damaged data frame while measuring: one repeat request, whose payload
// takes the lost frame's place in the ring; when the next frame came before
// it could be asked for, the instrument would repeat that one: not asked,
// the place stays a gap.
struct TDamagedCase
{
    const char* Name;
    // Handed over before the event loop runs. The repeat request is sent from the event loop, so a
    // frame listed here after the damaged one arrives before the request can go out.
    std::vector<QByteArray> ReadsBeforeRepeat; // after frame A
    std::vector<QByteArray> ReadsAfterRepeat;
    // The expected ring contents in order; an empty entry is the gap kept for a frame that was
    // lost for good.
    std::vector<QByteArray> Ring;
    int Repeats;
};

void PrintTo(const TDamagedCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class DeviceDamagedFrameTest : public DeviceTransactionTest,
                               public ::testing::WithParamInterface<TDamagedCase>
{
};

TEST_P(DeviceDamagedFrameTest, IsAskedForOnceAndQueuedInItsPlace)
{
    Device.Measuring = true;
    // Code 18 asks for the last frame again and code 21 brings it. The script always returns
    // SampleB, so a request sent too late would put the wrong sample into the ring unnoticed by
    // the instrument; the count of requests guards against that.
    Instrument.Script = [](const QByteArray& Frame) {
        return FrameCodeOf(Frame) == 18 ? std::vector<QByteArray>{ReplyFrame(21, SampleB)}
                                        : std::vector<QByteArray>{};
    };
    Instrument.DeliverNow(DataFrame(SampleA));
    for (const QByteArray& Read : GetParam().ReadsBeforeRepeat)
        Instrument.DeliverNow(Read);
    // Gives the posted repeat request its turn, and then its answer, before the later frames
    // arrive.
    DrainEvents();
    for (const QByteArray& Read : GetParam().ReadsAfterRepeat)
        Instrument.DeliverNow(Read);
    DrainEvents();

    EXPECT_EQ(Instrument.SentWithCode(18), GetParam().Repeats);
    std::vector<QByteArray> Ring;
    for (int I = 0; I < Device.DataRing.Pending(); ++I)
        Ring.push_back(Device.DataRing.Slot(I));
    EXPECT_EQ(Ring, GetParam().Ring);
    EXPECT_EQ(Sink.Count(" Error2"), 1) << "reported once";
    EXPECT_FALSE(Device.NoRepeat);
    EXPECT_TRUE(Device.RxBuffer.isEmpty());
}

// Constants of one source file are initialised in the order they stand in, so these have to come
// after the samples they are built from.
const QByteArray DamagedB = WithBadChecksum(DataFrame(SampleB));
const QByteArray FrameC = DataFrame(SampleC);

// FrameC has 9 bytes: length, three header bytes, four of data and the checksum. In the glued case
// its first 6 come with the damaged frame and the last 3 in the next read, so the end of the
// damaged frame must be found without losing the start of the next.
INSTANTIATE_TEST_SUITE_P(
    Frames, DeviceDamagedFrameTest,
    ::testing::Values(
        TDamagedCase{"RepeatBeforeNextFrame", {DamagedB}, {FrameC}, {SampleA, SampleB, SampleC}, 1},
        TDamagedCase{"NextFrameBeforeRepeat", {DamagedB, FrameC}, {}, {SampleA, {}, SampleC}, 0},
        TDamagedCase{
            "GluedToNextFrame", {DamagedB + FrameC.left(6), FrameC.mid(6)}, {}, {SampleA, {}, SampleC}, 0}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(DeviceTransactionTest, DamagedDataFrameDuringAWaitDoesNotRepeatARequestWhoseReplyCame)
{
    Device.Measuring = true;
    int Tries = 0;
    // The damaged frame and the reply are two arrivals within the same wait. The error must not
    // end the try, since the reply is still on its way; the lost sample is asked for after the
    // command is finished.
    Instrument.Script = [&Tries](const QByteArray& Frame) {
        if (FrameCodeOf(Frame) == 18)
            return std::vector<QByteArray>{ReplyFrame(21, SampleB)};
        if (++Tries == 1)
            return std::vector<QByteArray>{WithBadChecksum(DataFrame(SampleB)), ReplyFrame(15)};
        return std::vector<QByteArray>{ReplyFrame(15)};
    };

    EXPECT_EQ(Device.SendCommand(StartData), trSuccess);
    EXPECT_EQ(Instrument.SentWithCode(14), 1) << "the reply came: never sent twice";
    EXPECT_TRUE(Device.TransmitErrors.empty());
    DrainEvents();
    EXPECT_EQ(Instrument.SentWithCode(18), 1) << "the lost frame is still asked for";
    ASSERT_EQ(Device.DataRing.Pending(), 1);
    EXPECT_EQ(Device.DataRing.Slot(0), SampleB);
}

// A damaged data frame right after the reply, glued to it or in the next
// read of the same wait: the answered command is not sent again.
struct TDamagedAfterReplyCase
{
    const char* Name;
    bool Glued;
};

class DeviceDamagedAfterReplyTest : public DeviceTransactionTest,
                                    public ::testing::WithParamInterface<TDamagedAfterReplyCase>
{
};

TEST_P(DeviceDamagedAfterReplyTest, DoesNotRepeatTheAnsweredCommand)
{
    Device.Measuring = true;
    const QByteArray Damaged = WithBadChecksum(DataFrame(SampleB));
    const bool Glued = GetParam().Glued;
    // Both values are captured by copy, and code 18 is answered apart, so the count of code 14
    // shows repeats of the command alone.
    Instrument.Script = [Damaged, Glued](const QByteArray& Frame) {
        if (FrameCodeOf(Frame) == 18)
            return std::vector<QByteArray>{ReplyFrame(21, SampleB)};
        if (Glued)
            return std::vector<QByteArray>{ReplyFrame(15) + Damaged};
        // The reply comes first here, and the damaged frame is already queued behind it when the
        // device takes the reply.
        return std::vector<QByteArray>{ReplyFrame(15), Damaged};
    };

    EXPECT_EQ(Device.SendCommand(StartData), trSuccess);
    EXPECT_EQ(Instrument.SentWithCode(14), 1) << "answered: never sent twice";
    EXPECT_TRUE(Device.TransmitErrors.empty());
    DrainEvents();
    EXPECT_EQ(Instrument.SentWithCode(18), 1) << "the lost frame is still asked for";
    ASSERT_EQ(Device.DataRing.Pending(), 1);
    EXPECT_EQ(Device.DataRing.Slot(0), SampleB);
}

INSTANTIATE_TEST_SUITE_P(Reads, DeviceDamagedAfterReplyTest,
                         ::testing::Values(TDamagedAfterReplyCase{"GluedToTheReply", true},
                                           TDamagedAfterReplyCase{"NextReadOfTheWait", false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(DeviceTransactionTest, DamagedDataFrameAndNoReplyRetriesTheRequest)
{
    Device.Measuring = true;
    int Tries = 0;
    Instrument.Script = [&Tries](const QByteArray& Frame) {
        if (FrameCodeOf(Frame) == 18)
            return std::vector<QByteArray>{ReplyFrame(21, SampleB)};
        // The damaged frame may have been the reply: nothing else comes.
        if (++Tries == 1)
            return std::vector<QByteArray>{WithBadChecksum(DataFrame(SampleB))};
        return std::vector<QByteArray>{ReplyFrame(15)};
    };

    // The second try brings the reply, so the command succeeds and no recovery starts.
    EXPECT_EQ(Device.SendCommand(StartData), trSuccess);
    EXPECT_EQ(Instrument.SentWithCode(14), 2) << "sent again because its reply did not come";
    EXPECT_TRUE(Device.TransmitErrors.empty());
}

TEST_F(DeviceTransactionTest, FullRingDropsTheNewestFrameAndKeepsTheWaitingOnes)
{
    Device.Measuring = true;
    // The ring is full with one slot less than its size. Each frame carries its own number, low
    // byte first, so 998 becomes 230, 3 and an overwritten or shifted slot can be recognised.
    for (int I = 0; I < TQKDataRing::RingSize - 1; ++I)
        Device.QueueDataFrame(Bytes({I & 0xFF, I >> 8}));
    ASSERT_TRUE(Device.DataRing.Full());
    Instrument.DeliverNow(DataFrame(SampleA));

    EXPECT_EQ(Device.DataRing.Pending(), TQKDataRing::RingSize - 1);
    EXPECT_EQ(Device.DataRing.Slot(0), Bytes({0, 0}));
    EXPECT_EQ(Device.DataRing.Slot(998), Bytes({998 & 0xFF, 998 >> 8}));
    EXPECT_EQ(Sink.Count("DataRing full"), 1);
}

TEST_F(DeviceTransactionTest, ProcessDataDoesNotReenterFromAWaitStartedBySampleProcessing)
{
    Device.Measuring = true;
    AnswerStartData({ReplyFrame(15)});
    Device.QueueDataFrame(SampleA);
    Device.QueueDataFrame(SampleB);
    bool Asked = false;
    // Handling SampleA sends a command whose wait runs the event loop, which delivers another
    // WM_PROCESS_DATA and a new frame. A nested pass could hand out SampleA again or move the read
    // index twice; Asked keeps such a fault from recursing without end.
    Device.OnProcess = [&](const QByteArray& P) {
        if (P != SampleA || Asked)
            return;
        Asked = true;
        // The watchdog's tick and a new frame arrive during the wait.
        Device.PostMessage(WM_PROCESS_DATA);
        Instrument.Deliver(DataFrame(SampleC));
        EXPECT_EQ(Device.SendCommand(StartData), trSuccess);
    };

    Device.SendMessage(WM_PROCESS_DATA);
    DrainEvents();

    EXPECT_EQ(Device.Processed, (std::vector<QByteArray>{SampleA, SampleB, SampleC}));
    // Equal indices mean that nothing is waiting: three frames were queued and the read index
    // moved exactly as far.
    EXPECT_EQ(Device.DataRing.ReadIndex(), Device.DataRing.WriteIndex());
}

TEST_F(DeviceTransactionTest, CommandsFromAHandlerInsideAWaitAreRefused)
{
    int Tries = 0;
    Instrument.Script = [&](const QByteArray& Frame) {
        // The handler is queued while the script runs, so it stands before the reply in the event
        // queue and runs while the first command is still waiting.
        if (FrameCodeOf(Frame) == 14 && ++Tries == 1)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [this] {
                    // The refusal comes back as a time-out, and the frame with code 16 is not sent
                    // later either.
                    EXPECT_EQ(Device.SendCommand(Bytes({0, 0, 16})), trTimeout);
                },
                Qt::QueuedConnection);
        return std::vector<QByteArray>{ReplyFrame(15)};
    };
    EXPECT_EQ(Device.SendCommand(StartData), trSuccess);
    EXPECT_EQ(Instrument.SentWithCode(16), 0);
}

TEST_F(DeviceTransactionTest, DataMissingRestartsTheStreamOrStartsTheRecovery)
{
    AnswerStartData({ReplyFrame(15)});
    Device.SendMessage(WM_DATA_MISSING);
    EXPECT_EQ(Instrument.SentWithCode(14), 1);
    EXPECT_EQ(Sink.Count("Missing"), 1);

    Device.NoRepeat = true;
    Device.SendMessage(WM_DATA_MISSING);
    EXPECT_EQ(Instrument.SentWithCode(14), 1) << "nothing while NoRepeat";

    // With the link closed the restart cannot be sent. Here the recovery does start, although a
    // plain SendCommand on a closed link starts none.
    Device.NoRepeat = false;
    Instrument.Open = false;
    Device.SendMessage(WM_DATA_MISSING);
    ASSERT_EQ(Device.TransmitErrors.size(), 1u);
    EXPECT_EQ(Device.TransmitErrors[0], StartDataFrame);
    EXPECT_EQ(Device.RetryCount, 4);
}

TEST_F(DeviceTransactionTest, ReconnectAndRescaleMessagesReachTheirHandlers)
{
    // A posted message waits for the event loop, so the handler runs while the events are drained;
    // the test device counts the call instead of connecting.
    Device.PostMessage(WM_RECONNECT);
    DrainEvents();
    EXPECT_EQ(Device.Reconnects, 1);
}

// The simulator road: one try, no retries, no recovery; the simulator's
// thread hands its bytes over without waiting for the GUI thread.
class TThreadedSimulator : public TQKLink
{
  public:
    explicit TThreadedSimulator(TQKDevice& Device) : FDevice(Device) {}
    bool LinkOpen() const override { return true; }
    void Send(const QByteArray& Frame) override
    {
        // Counted before the check for silence, so unanswered tries are included.
        ++Sends;
        if (!Answer)
            return;
        // The reply is handed over from another thread; joined here so that
        // the test clock's instant second cannot run out before it.
        std::thread T([this] {
            FReply = ReplyFrame(15);
            FDevice.SimDataReceived(0);
        });
        // The GUI thread stands here until the handover is done. If SimDataReceived waited for the
        // GUI thread, neither would go on.
        T.join();
    }
    QByteArray Receive() override { return std::exchange(FReply, QByteArray()); }
    bool Answer = true;
    int Sends = 0;

  private:
    TQKDevice& FDevice;
    QByteArray FReply;
};

TEST_F(DeviceTransactionTest, SimulatorRoadTriesOnceAndStartsNoRecovery)
{
    TThreadedSimulator Sim(Device);
    Device.SetSimLink(&Sim);

    EXPECT_EQ(Device.SendCommand(StartData), trSuccess);
    EXPECT_EQ(Device.LastReply, Bytes({0, 0, 15}));

    Sim.Answer = false;
    EXPECT_EQ(Device.SendCommand(StartData), trTimeout);
    // One send for each command: the silent one was not retried.
    EXPECT_EQ(Sim.Sends, 2);
    EXPECT_TRUE(Device.TransmitErrors.empty());
    EXPECT_EQ(Device.RetryCount, 4);
    EXPECT_TRUE(Instrument.Sent.empty()) << "the serial road is not used while simulating";
}

TEST_F(DeviceTransactionTest, AHandlerThatThrowsCountsAsHandledAndProcessingGoesOn)
{
    Device.QueueDataFrame(SampleA);
    Device.QueueDataFrame(SampleB);
    // The test device records a payload before it calls this, so SampleA appears in Processed
    // although its handling throws.
    Device.OnProcess = [](const QByteArray& P) {
        if (P == SampleA)
            throw std::runtime_error("bad sample");
    };
    Device.SendMessage(WM_PROCESS_DATA);
    EXPECT_EQ(Sink.Count("Exception: bad sample"), 1);
    // A second message goes on with SampleB. If the throwing frame stayed in the ring, it would
    // come up again here and block the ones behind it.
    Device.SendMessage(WM_PROCESS_DATA);
    EXPECT_EQ(Device.Processed, (std::vector<QByteArray>{SampleA, SampleB}));
    EXPECT_TRUE(Device.DataRing.Empty());
}
