#include "sim/QKSimThread.h"

#include "core/QKClock.h"
#include "sim/QKSimulator.h"

TQKSimThread::TQKSimThread(TQKSim& Sim) : Sim(Sim) {}

void TQKSimThread::run()
{
    TQKClock& Clock = TQKClock::Instance();
    TQKSimCore& Core = Sim.Core();
    Core.StartRun(NowDateTime());
    qint64 Next = Clock.TickMs() + PeriodMs;
    while (!isInterruptionRequested()) {
        while (!isInterruptionRequested() && !Sim.CommandPending() && Clock.TickMs() < Next)
            Clock.SleepMs(PollMs);
        if (isInterruptionRequested())
            break;
        if (Clock.TickMs() >= Next) {
            // a late step is caught up by the next one; the schedule does not drift
            Next += PeriodMs;
            const QByteArray Frame = Core.Tick();
            if (!Frame.isEmpty())
                Sim.Deliver(Frame);
        }
        QByteArray Command;
        if (Sim.TakeCommand(Command)) {
            const QByteArray Reply = Core.HandleCommand(Command, NowDateTime());
            if (!Reply.isEmpty())
                Sim.Deliver(Reply);
        }
    }
}
