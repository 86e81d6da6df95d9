#pragma once
// Spot sample of the water sampler: switches the depth programme's program.

#include "samplers/QKfoWaterMission.h"

class TQK152;

class TQKfo152Controlling : public TQKfoWaterMission
{
    Q_OBJECT

  public:
    explicit TQKfo152Controlling(TQK152& AComp);
    TQK152* QK152 = nullptr;

  protected:
    TMissionSchedule Schedule() const override { return {}; }
};
