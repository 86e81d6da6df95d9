#pragma once
// Ctrl-C, a kill or a closed terminal (SIGINT, SIGTERM, SIGHUP) stop a
// conversion cleanly: the signals are blocked in every thread and taken by a
// thread of their own, which calls OnStop with the signal, so that the
// half-written files are removed before the program ends.

#include <functional>

// Blocks them in this thread and those it starts: first thing in main.
void BlockStopSignals();
// Takes them on a thread of its own from now on (those that came before too).
void TakeStopSignals(std::function<void(int Signal)> OnStop);

// The exit status of a program stopped by Signal, as the shell gives it.
inline int StoppedStatus(int Signal)
{
    return 128 + Signal;
}
