#pragma once
// The receive watchdog: every 100 ms it has the device process the waiting
// data frames (WM_PROCESS_DATA), and when a whole period passed without a
// processed frame it reports the silence (WM_DATA_MISSING). Both are blocking
// sends, so the thread never runs ahead of the GUI thread.

#include <QEvent>
#include <QObject>
#include <QtGlobal>
#include <atomic>
#include <thread>

class TQKMessRxCheckThread
{
  public:
    static constexpr int TickMs = 100;

    // Window receives the messages; the thread starts with Start().
    TQKMessRxCheckThread(int IntervalMs, QObject* Window);
    virtual ~TQKMessRxCheckThread();
    TQKMessRxCheckThread(const TQKMessRxCheckThread&) = delete;
    TQKMessRxCheckThread& operator=(const TQKMessRxCheckThread&) = delete;

    // IntervalMs div 100 + 9 above 100 ms, else 0: one period is CheckTicks + 1 ticks.
    static quint16 CheckTicksFor(int IntervalMs);

    void Start();
    // Asks the thread to end; it ends within one tick.
    void Terminate() { FTerminated.store(true); }
    bool Terminated() const { return FTerminated.load(); }
    // The thread has left its loop (or was never started).
    bool Finished() const { return FFinished.load(); }
    // Ends the thread and waits for it, handling the GUI thread's events
    // meanwhile so that a blocking send in flight cannot deadlock.
    void TerminateAndWait();

    // Around a configuration restart: no messages while suspended.
    void Suspend() { FSuspended.store(true); }
    void Resume() { FSuspended.store(false); }
    bool Suspended() const { return FSuspended.load(); }

    // One watchdog period; false when terminated. The thread runs it in a
    // loop; tests call it directly.
    bool RunPeriod();

    // Set by the GUI thread when it processed a frame; cleared per period.
    std::atomic<bool> DataSeen{false};
    const quint16 CheckTicks;

  protected:
    // Blocking send of one message to the window (GUI thread).
    virtual void SendMessage(int Message);
    virtual void SleepTick();

  private:
    void Execute();

    QObject* FWindow;
    std::thread FThread;
    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FSuspended{false};
    std::atomic<bool> FFinished{true};
};
