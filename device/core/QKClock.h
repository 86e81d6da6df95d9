#pragma once
// The program's monotonic clock, behind an interface so tests can drive time
// instead of sleeping.

#include <QtGlobal>

class TQKClock
{
public:
    virtual ~TQKClock() = default;
    // Milliseconds on a monotonic clock (tick count).
    virtual qint64 TickMs() const = 0;
    // Sleeps for the given milliseconds (a test clock may advance instead).
    virtual void SleepMs(int Ms) = 0;

    // The clock every object uses unless a test installs another one.
    static TQKClock& Instance();
    // Installs a clock for tests; nullptr restores the real one.
    static void SetInstance(TQKClock* Clock);
};
