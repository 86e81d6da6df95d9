#include "QKExportStopSignals.h"

#include <csignal>
#include <pthread.h>
#include <thread>

namespace {

sigset_t StopSignals()
{
    sigset_t Signals;
    sigemptyset(&Signals);
    for (const int S : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&Signals, S);
    return Signals;
}

} // namespace

void BlockStopSignals()
{
    const sigset_t Signals = StopSignals();
    pthread_sigmask(SIG_BLOCK, &Signals, nullptr);
}

void TakeStopSignals(std::function<void(int Signal)> OnStop)
{
    const sigset_t Signals = StopSignals();
    std::thread([Signals, OnStop = std::move(OnStop)] {
        for (;;) {
            int Signal = 0;
            if (sigwait(&Signals, &Signal) == 0)
                OnStop(Signal);
        }
    }).detach();
}
