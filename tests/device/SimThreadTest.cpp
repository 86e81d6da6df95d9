/*
 * Runs the simulator with its real thread against a virtual clock and checks what arrives on the
 * thread that owns it. Each test sends command frames, pumps the Qt event loop until the expected
 * replies have been collected, then compares them byte for byte or by their code. The clock must
 * be installed before the simulator is activated and may go only after it has been stopped.
 */
#include "SimTestFiles.h"
#include "core/QKClock.h"
#include "sim/QKSimulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

namespace {

// Virtual time that runs a hundred times faster than the wall clock, so the
// thread's 1000 ms schedule passes in a few milliseconds.
class TFastClock final : public TQKClock
{
  public:
    qint64 TickMs() const override { return Now.load(); }
    void SleepMs(int Ms) override
    {
        // Virtual time moves only here. A 1000 ms wait slept in steps of 10 costs 100 real pauses
        // of 100 µs, about 10 ms.
        Now += Ms;
        QThread::usleep(100);
    }

  private:
    std::atomic<qint64> Now{0};
};

// Replies reach the handler through the event loop, so a plain sleep would never see them. The 10
// s limit is wall time, independent of the virtual clock, and the condition is tested once more at
// the end.
bool WaitFor(const std::function<bool()>& Done)
{
    QElapsedTimer T;
    T.start();
    while (!Done() && T.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(500);
    }
    return Done();
}

class SimThread : public ::testing::Test
{
  protected:
    TFastClock Clock;
    QTemporaryDir Dir;
    TQKSim Sim;
    std::vector<QByteArray> Received;

    void SetUp() override
    {
        TQKClock::SetInstance(&Clock);
        Sim.OnRxData = [this](const QByteArray& F) { Received.push_back(F); };
        ASSERT_TRUE(Sim.SetSimFile(Write("SIM_TRV 42.qks",
                             TSimFileBuilder(1, 42).Comp(110, Bytes({6}) + Single(0) + Single(1)).Bytes())));
    }
    void TearDown() override
    {
        // Stop first: the running simulator may still use the clock, which is a member of this
        // fixture.
        Sim.SetActive(false);
        TQKClock::SetInstance(nullptr);
    }
    QString Write(const QString& Name, const QByteArray& Bytes)
    {
        const QString Path = Dir.filePath(Name);
        QFile F(Path);
        EXPECT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(Bytes);
        return Path;
    }
    // Positions count from 1: length byte, two address bytes, then the code at 4.
    std::vector<QByteArray> Frames(quint8 Code) const
    {
        std::vector<QByteArray> R;
        for (const QByteArray& F : Received)
            if (GetByte(F, 4) == Code)
                R.push_back(F);
        return R;
    }
};

} // namespace

TEST_F(SimThread, AnswersACommandOnTheOwnersThread)
{
    Sim.SetActive(true);
    bool OnOwnerThread = false;
    Sim.OnRxData = [&](const QByteArray& F) {
        OnOwnerThread = QThread::currentThread() == Sim.thread();
        Received.push_back(F);
    };
    // Five bytes: length, two for the address, code and checksum.
    EXPECT_EQ(Sim.Send(Command(0, 0)), 5);
    ASSERT_TRUE(WaitFor([&] { return !Received.empty(); }));
    EXPECT_EQ(Received[0], BuildFrame(Head(0, 1) + WordToBE(1) + WordToBE(42)));
    EXPECT_TRUE(OnOwnerThread);
    QByteArray Reply;
    Sim.Receive(Reply);
    EXPECT_EQ(Reply, Received[0]);
}

TEST_F(SimThread, StreamsOneFramePerSecondAndStops)
{
    Sim.SetActive(true);
    Sim.Send(Command(0, 14));
    ASSERT_TRUE(WaitFor([&] { return Frames(19).size() >= 4; }));
    const std::vector<QByteArray> D = Frames(19);
    // Position 6 follows the status byte at 5. N is also the second given to the wave, so the
    // first frame must belong to second 0.
    for (size_t N = 0; N < 4; ++N)
        EXPECT_EQ(GetByte(D[N], 6), SimWave(0.8, 15, 5, static_cast<qint64>(N)) + 80) << N;
    Sim.Send(Command(0, 16));
    ASSERT_TRUE(WaitFor([&] { return !Frames(17).empty(); }));
    Sim.SetActive(false);
    // Counted after the stop, so a frame still queued for delivery would show up as an extra one.
    const size_t Count = Received.size();
    QCoreApplication::processEvents();
    EXPECT_EQ(Received.size(), Count);
    QByteArray Reply;
    Sim.Receive(Reply);
    EXPECT_TRUE(Reply.isEmpty());
}

TEST_F(SimThread, ACommandSentFromTheReplyHandlerIsAnswered)
{
    Sim.SetActive(true);
    // the device sends its next command as soon as a reply has arrived
    Sim.OnRxData = [&](const QByteArray& F) {
        Received.push_back(F);
        if (Received.size() == 1)
            Sim.Send(Command(110, 4, Bytes({1})));
    };
    Sim.Send(Command(110, 0));
    ASSERT_TRUE(WaitFor([&] { return Received.size() >= 2; }));
    EXPECT_EQ(PayloadOf(Received[1]), Head(110, 5) + Bytes({1}) + Single(1e-7f));
}

TEST_F(SimThread, ANewActivationStartsStoppedButKeepsSettings)
{
    Sim.SetActive(true);
    Sim.Send(Command(110, 6, Bytes({2}) + Single(4.5f)));
    ASSERT_TRUE(WaitFor([&] { return !Received.empty(); }));
    Sim.Send(Command(0, 14));
    ASSERT_TRUE(WaitFor([&] { return !Frames(19).empty(); }));
    Sim.SetActive(false);
    // Leaves only replies of the second activation, so the first entry must answer the read of
    // index 2.
    Received.clear();
    Sim.SetActive(true);
    Sim.Send(Command(110, 4, Bytes({2})));
    ASSERT_TRUE(WaitFor([&] { return !Received.empty(); }));
    EXPECT_EQ(PayloadOf(Received[0]), Head(110, 5) + Bytes({2}) + Single(4.5f));
    EXPECT_TRUE(Frames(19).empty());
}

TEST_F(SimThread, SettingTheFileStopsARunningSimulator)
{
    Sim.SetActive(true);
    Sim.SetSimFile(Write("other.qks", TSimFileBuilder(5, 9).Comp(109, Bytes({6})).Bytes()));
    EXPECT_FALSE(Sim.Active());
    EXPECT_EQ(Sim.Core().Config().SimDeviceType, 5);
    // a missing file keeps the name and loads nothing
    EXPECT_FALSE(Sim.SetSimFile(Dir.filePath("missing.qks")));
    EXPECT_EQ(Sim.SimFile(), Dir.filePath("missing.qks"));
    EXPECT_EQ(Sim.Core().Config().SimDeviceType, 5);
}

TEST_F(SimThread, AMalformedFileIsRefusedWithAMessage)
{
    // The 11 bytes (terminating zero included) open like a header of kind 1 and length 12, but a
    // whole header takes 14.
    EXPECT_FALSE(Sim.LoadSimFile(Write("bad.qks", QByteArray("\x01\x0C garbage", 11))));
    EXPECT_FALSE(Sim.LoadMessage().isEmpty());
    EXPECT_EQ(Sim.Core().Config().SimDeviceType, 1);
}

TEST_F(SimThread, InactiveSimulatorTakesNoCommands)
{
    Sim.Send(Command(0, 0));
    QCoreApplication::processEvents();
    Sim.SetActive(true);
    // Absence cannot be waited for, so events are pumped for 50 ms of wall time; a command kept
    // from before the activation would be answered in it.
    QElapsedTimer T;
    T.start();
    while (T.elapsed() < 50)
        QCoreApplication::processEvents();
    EXPECT_TRUE(Received.empty());
}
