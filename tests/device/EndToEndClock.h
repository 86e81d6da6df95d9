#pragma once
// A test clock that runs the simulator's thread in lockstep with the test:
// time moves only when the GUI thread sleeps (or the test advances it), and
// then the GUI thread waits until the simulator thread has gone once through
// its loop at the new time, so every reply and data frame due by then has
// been handed over. Other threads (the receive watchdog) wait for the time
// they sleep to pass. Nothing waits for real seconds.

#include "core/QKClock.h"
#include "sim/QKSimThread.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

class TLockstepClock : public TQKClock
{
  public:
    TLockstepClock() { TQKClock::SetInstance(this); }
    ~TLockstepClock() override { TQKClock::SetInstance(nullptr); }

    qint64 TickMs() const override { return FNow.load(); }

    void SleepMs(int Ms) override
    {
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            Advance(Ms);
        else if (dynamic_cast<TQKSimThread*>(QThread::currentThread()))
            SimulatorPause();
        else
            WaitFor(Ms);
    }

    // Moves the time on and lets the simulator catch up with it.
    void Advance(qint64 Ms)
    {
        std::unique_lock Lock(FMutex);
        FNow += Ms;
        // Waiting, the simulator sees the new time when it wakes: one more
        // pause ends a whole loop at it. Running, its loop may have read the
        // old time: the pause after next.
        const quint64 Target = FSimPauses + (FSimWaiting ? 1 : 2);
        FChanged.notify_all();
        if (!(SimulatorRunning && SimulatorRunning()))
            return;
        FChanged.wait_for(Lock, RealCap, [&] { return FSimPauses >= Target; });
    }

    // True while the simulator's thread runs (the test tells).
    std::function<bool()> SimulatorRunning;

  private:
    static constexpr std::chrono::milliseconds RealCap{2000};
    static constexpr std::chrono::milliseconds SimPoll{1};
    static constexpr std::chrono::milliseconds WatchdogCap{100};

    void SimulatorPause()
    {
        std::unique_lock Lock(FMutex);
        ++FSimPauses;
        FChanged.notify_all();
        const qint64 Seen = FNow.load();
        // a short real wait, so that a stop request is seen at once
        FSimWaiting = true;
        FChanged.wait_for(Lock, SimPoll, [&] { return FNow.load() != Seen; });
        FSimWaiting = false;
    }

    void WaitFor(int Ms)
    {
        std::unique_lock Lock(FMutex);
        const qint64 Until = FNow.load() + Ms;
        FChanged.wait_for(Lock, WatchdogCap, [&] { return FNow.load() >= Until; });
    }

    std::atomic<qint64> FNow{100000};
    std::mutex FMutex;
    std::condition_variable FChanged;
    quint64 FSimPauses = 0;
    bool FSimWaiting = false;
};
