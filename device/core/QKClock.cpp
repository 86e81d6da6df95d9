/*
 * Hands out the installed clock, or a built-in steady one while none is set.
 */
#include "core/QKClock.h"

#include <QElapsedTimer>
#include <QThread>
#include <atomic>

namespace {

class TSteadyClock final : public TQKClock
{
public:
    TSteadyClock() { Timer.start(); }
    qint64 TickMs() const override { return Timer.elapsed(); }
    void SleepMs(int Ms) override { QThread::msleep(static_cast<unsigned long>(Ms)); }

private:
    QElapsedTimer Timer;
};

TSteadyClock& SteadyClock()
{
    // Built on first use, which is when its tick count starts.
    static TSteadyClock Clock;
    return Clock;
}

// Not owned: an installed clock must stay alive until it is replaced.
std::atomic<TQKClock*> Installed{nullptr};

} // namespace

TQKClock& TQKClock::Instance()
{
    TQKClock* C = Installed.load();
    return C ? *C : SteadyClock();
}

void TQKClock::SetInstance(TQKClock* Clock)
{
    Installed.store(Clock);
}
