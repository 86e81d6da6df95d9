#pragma once
// The battery component (32767) as the device feeds it after every sample.

#include "files/QKBatteryEstimator.h"

class TQKBatteryDisplayIntf
{
  public:
    virtual ~TQKBatteryDisplayIntf() = default;
    virtual void ShowBatteryDisplay(const TQKBatteryDisplay& Display) = 0;
    // Battery symbol hidden and voltage cleared (a new session, a stop).
    virtual void ClearBatteryDisplay() = 0;
};
