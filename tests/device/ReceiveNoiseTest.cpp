// The receive path under line noise and nested event loops: random bytes
// between the frames cost only the frames they hit, never bring in a record
// the instrument did not send, and a message box shown from the data path
// does not let the next bytes into a pass that is still running.

#include "DeviceTestSupport.h"
#include "interfaces/QKDeviceFileUi.h"

#include <gtest/gtest.h>
#include <random>

namespace {

QByteArray Payload(int I)
{
    return Bytes({1, 120, (I >> 8) & 0xFF, I & 0xFF, (I * 7) & 0xFF, 0x5A});
}

class ReceiveNoiseTest : public ::testing::Test
{
  protected:
    ReceiveNoiseTest()
    {
        Device.SetSerialLink(&Instrument);
        Device.Measuring = true;
    }
    ~ReceiveNoiseTest() override
    {
        Device.SetSerialLink(nullptr);
        DrainEvents();
    }
    std::vector<QByteArray> Ring() const
    {
        std::vector<QByteArray> R;
        for (int I = 0; I < Device.DataRing.Pending(); ++I)
            R.push_back(Device.DataRing.Slot(I));
        return R;
    }

    TTestClock Clock;
    TTestDevice Device;
    TScriptedInstrument Instrument{Device};
};

} // namespace

TEST_F(ReceiveNoiseTest, RandomBytesBetweenFramesLoseAlmostNothingAndAddNothing)
{
    constexpr int Frames = 580;
    for (unsigned Seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(Seed);
        Device.DataRing.Reset();
        Device.RxBuffer.clear();
        std::mt19937 Random(Seed);
        const auto Between = [&Random](int Lo, int Hi) {
            return std::uniform_int_distribution<int>(Lo, Hi)(Random);
        };
        // 1-20 random bytes after every third to seventh frame, the whole
        // stream in reads of 1-64 bytes, so that frames are split too.
        QByteArray Stream;
        int NextNoise = Between(3, 7);
        for (int I = 0; I < Frames; ++I) {
            Stream += DataFrame(Payload(I));
            if (--NextNoise == 0) {
                for (int N = Between(1, 20); N > 0; --N)
                    Stream += char(Between(0, 255));
                NextNoise = Between(3, 7);
            }
        }
        for (int Pos = 0; Pos < Stream.size();) {
            const int Len = std::min<int>(Between(1, 64), int(Stream.size()) - Pos);
            Instrument.DeliverNow(Stream.mid(Pos, Len));
            Pos += Len;
        }

        const std::vector<QByteArray> Logged = Ring();
        EXPECT_GE(Logged.size(), size_t(Frames * 95 / 100));
        // In order, each at most once, and each one the instrument sent.
        int Last = -1;
        for (const QByteArray& P : Logged) {
            const int I = int(GetWordBE(P, 3));
            ASSERT_EQ(P, Payload(I)) << "a record the instrument never sent";
            ASSERT_GT(I, Last) << "out of order or twice";
            Last = I;
        }
    }
}

TEST_F(ReceiveNoiseTest, ALongReplyHoldingAFrameIsOneReplyAndAFrameSplitByteByByteIsTaken)
{
    // The reply's data bytes happen to make a whole data frame.
    const QByteArray Inner = DataFrame(Payload(7));
    const QByteArray Reply = ReplyFrame(21, Bytes({1, 2}) + Inner + Bytes({3}));
    Instrument.Script = [Reply](const QByteArray& Frame) {
        return FrameCodeOf(Frame) == 18 ? std::vector<QByteArray>{Reply.left(4), Reply.mid(4)}
                                        : std::vector<QByteArray>{};
    };
    Device.Measuring = false;
    ASSERT_EQ(Device.SendCommand(Bytes({0, 0, 18})), 1);
    EXPECT_EQ(Device.LastReply, Reply.mid(1, Reply.size() - 2));
    EXPECT_TRUE(Device.DataRing.Empty());

    Device.Measuring = true;
    const QByteArray Frame = DataFrame(Payload(9));
    for (char C : Frame)
        Instrument.DeliverNow(QByteArray(1, C));
    EXPECT_EQ(Ring(), std::vector<QByteArray>{Payload(9)});
}

namespace {

// A message box: while shown it runs an event loop, which delivers the next
// bytes the simulator handed over.
class TModalMessage : public TQKOperatorMessage
{
  public:
    std::function<void()> WhileShown;
    std::vector<int> PendingWhenShown;
    TTestDevice* Device = nullptr;
    void ShowFileMessage(const QString&) override
    {
        PendingWhenShown.push_back(Device->DataRing.Pending());
        if (WhileShown)
            WhileShown();
        QCoreApplication::processEvents();
    }
};

class TFailingLogDevice : public TTestDevice
{
  public:
    void FlushLog() override
    {
        if (++Flushes == 1)
            ReportFileMessage(QStringLiteral("the log cannot be written"));
    }
};

} // namespace

TEST(ReceiveReentry, AMessageFromTheDataPathIsShownAfterItAndTheNextBytesWait)
{
    TTestClock Clock;
    TFailingLogDevice Device;
    TModalMessage Box;
    Box.Device = &Device;
    Device.OperatorMessage = &Box;
    Device.Measuring = true;
    // The simulator road: its bytes reach the receive path through the event loop.
    Box.WhileShown = [&Device] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&Device] {
                const QByteArray F = DataFrame(Payload(100));
                Device.AppendReceived(F.constData(), int(F.size()));
            },
            Qt::QueuedConnection);
    };
    QByteArray Read;
    for (int I = 0; I < TQKDevice::FlushEveryFrames + 2; ++I)
        Read += DataFrame(Payload(I));
    Device.AppendReceived(Read.constData(), int(Read.size()));
    DrainEvents();

    ASSERT_EQ(Box.PendingWhenShown.size(), 1u);
    EXPECT_EQ(Box.PendingWhenShown[0], TQKDevice::FlushEveryFrames + 2) << "shown once the read was taken";
    std::vector<QByteArray> Ring;
    for (int I = 0; I < Device.DataRing.Pending(); ++I)
        Ring.push_back(Device.DataRing.Slot(I));
    std::vector<QByteArray> Expected;
    for (int I = 0; I < TQKDevice::FlushEveryFrames + 2; ++I)
        Expected.push_back(Payload(I));
    Expected.push_back(Payload(100));
    EXPECT_EQ(Ring, Expected) << "every frame once, in order";
}
