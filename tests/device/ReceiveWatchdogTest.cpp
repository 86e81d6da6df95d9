/*
 * Checks the receive watchdog's periods, first stepped in the test's own thread and then on a real
 * thread. In the stepped tests RunPeriod sends its messages through overridden hooks that record
 * them and deliver them to the device's window, and a callback between ticks queues a frame or
 * terminates the watchdog. The device, a scripted instrument and the watchdog are wired together
 * by the fixture. The threaded test has to keep the event loop turning for samples to be
 * processed.
 */
#include "DeviceTestSupport.h"
#include "link/QKDeviceMessages.h"
#include "link/QKMessRxCheckThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Driven tick by tick in the test's thread: each message goes straight to the
// device's window, each tick takes no time.
class TSteppedWatchdog : public TQKMessRxCheckThread
{
  public:
    TSteppedWatchdog(int IntervalMs, QObject* Window)
        : TQKMessRxCheckThread(IntervalMs, Window), FWindow(Window)
    {
    }
    std::vector<int> Messages;
    std::function<void(int Tick)> OnTick;

  protected:
    // sendEvent returns only after the window has handled the event, so whatever the device does
    // in response is done before the tick goes on.
    void SendMessage(int Message) override
    {
        Messages.push_back(Message);
        QEvent E(DeviceEventType(Message));
        QCoreApplication::sendEvent(FWindow, &E);
    }
    void SleepTick() override
    {
        // Tick is the number of messages sent so far, not a time.
        if (OnTick)
            OnTick(static_cast<int>(Messages.size()));
    }

  private:
    QObject* FWindow;
};

class ReceiveWatchdogTest : public ::testing::Test
{
  protected:
    ReceiveWatchdogTest()
    {
        Device.SetSerialLink(&Instrument);
        Instrument.Script = [](const QByteArray& Frame) {
            return FrameCodeOf(Frame) == 14 ? std::vector<QByteArray>{ReplyFrame(15)}
                                            : std::vector<QByteArray>{};
        };
        // The device owns the watchdog; Stepped is a plain pointer to it, valid as long as the
        // device keeps it.
        auto W = std::make_unique<TSteppedWatchdog>(Device.Interval, Device.GetWindowHandle());
        Stepped = W.get();
        Device.Watchdog = std::move(W);
    }

    TTestClock Clock;
    TTestDevice Device;
    TScriptedInstrument Instrument{Device};
    TSteppedWatchdog* Stepped = nullptr;
};

} // namespace

TEST(ReceiveWatchdog, CheckTicksFollowTheInterval)
{
    // The values above 100 fit a whole division by 100 plus 9: 101 gives 1 + 9 = 10. At 100 and
    // below no ticks are expected.
    const std::pair<int, int> Cases[] = {{1000, 19}, {2000, 29}, {101, 10}, {100, 0}, {0, 0}};
    for (auto [Interval, Ticks] : Cases)
        EXPECT_EQ(TQKMessRxCheckThread::CheckTicksFor(Interval), Ticks) << Interval;
}

TEST_F(ReceiveWatchdogTest, TwentyTicksWithoutAProcessedFrameReportDataMissing)
{
    ASSERT_TRUE(Stepped->RunPeriod());

    ASSERT_EQ(Stepped->Messages.size(), 21u);
    for (int I = 0; I < 20; ++I)
        EXPECT_EQ(Stepped->Messages[I], WM_PROCESS_DATA);
    EXPECT_EQ(Stepped->Messages[20], WM_DATA_MISSING);
    EXPECT_EQ(Instrument.SentWithCode(14), 1) << "the data stream is started again";
}

TEST_F(ReceiveWatchdogTest, AFrameProcessedDuringThePeriodKeepsItQuiet)
{
    Stepped->OnTick = [this](int Tick) {
        // After 19 messages one processing message is left, so this frame is handled at the last
        // chance in the period.
        if (Tick == 19)
            Device.QueueDataFrame(Bytes({1, 120}));
    };
    ASSERT_TRUE(Stepped->RunPeriod());
    EXPECT_EQ(Stepped->Messages.size(), 20u);
    EXPECT_EQ(Device.Processed.size(), 1u);
    EXPECT_FALSE(Stepped->DataSeen) << "cleared for the next period";

    Stepped->OnTick = nullptr;
    Stepped->Messages.clear();
    ASSERT_TRUE(Stepped->RunPeriod());
    EXPECT_EQ(Stepped->Messages.back(), WM_DATA_MISSING);
}

TEST_F(ReceiveWatchdogTest, ATerminatedWatchdogStopsWithinItsTick)
{
    Stepped->OnTick = [this](int Tick) {
        if (Tick == 3)
            Stepped->Terminate();
    };
    EXPECT_FALSE(Stepped->RunPeriod());
    EXPECT_EQ(Stepped->Messages.size(), 3u);
}

// The real thread: blocking sends handled by the GUI thread's event loop.
TEST(ReceiveWatchdogThread, DrivesSampleProcessingUntilStopped)
{
    TTestDevice Device;
    Device.Measuring = true;
    Device.QueueDataFrame(Bytes({1, 120}));
    Device.StartWatchdog();

    QElapsedTimer T;
    T.start();
    // The time limit turns a watchdog that never delivers into a failed expectation instead of a
    // hang.
    while (Device.Processed.empty() && T.elapsed() < 5000) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    EXPECT_EQ(Device.Processed.size(), 1u);
    Device.StopWatchdog();
    EXPECT_EQ(Device.Watchdog, nullptr);
    Device.QueueDataFrame(Bytes({1, 121}));
    // At least 150 ms of event handling, so that a late message would still be seen.
    for (int I = 0; I < 30; ++I) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    EXPECT_EQ(Device.Processed.size(), 1u) << "a stopped watchdog sends nothing more";
}
