#pragma once
// The simulator's thread: answers each command as it comes and sends one data
// frame per second on a fixed 1000 ms schedule.

#include <QThread>

class TQKSim;

class TQKSimThread : public QThread
{
  public:
    static constexpr int PeriodMs = 1000;
    static constexpr int PollMs = 10;

    explicit TQKSimThread(TQKSim& Sim);

  protected:
    void run() override;

  private:
    TQKSim& Sim;
};
