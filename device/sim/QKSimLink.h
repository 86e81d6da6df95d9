#pragma once
// The simulator as the device object's link: commands go to its Send, the
// reply or data frame last handed back is what Receive returns.

#include "link/QKLink.h"

class TQKSim;

class TQKSimLink : public TQKLink
{
  public:
    explicit TQKSimLink(TQKSim& Sim) : FSim(Sim) {}
    bool LinkOpen() const override;
    void Send(const QByteArray& Frame) override;
    QByteArray Receive() override;

  private:
    TQKSim& FSim;
};
