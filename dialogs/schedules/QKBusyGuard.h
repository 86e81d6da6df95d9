#pragma once
// Holds the device's Busy for the length of a command sequence, so that no
// row click or data-missing handling starts inside it; restores what was
// there before.

#include "comp/QKDeviceContext.h"

class TQKBusyGuard
{
  public:
    explicit TQKBusyGuard(TQKDeviceContext& Device) : FDevice(Device), FWas(Device.Busy())
    {
        FDevice.SetBusy(true);
    }
    ~TQKBusyGuard() { FDevice.SetBusy(FWas); }
    TQKBusyGuard(const TQKBusyGuard&) = delete;
    TQKBusyGuard& operator=(const TQKBusyGuard&) = delete;

  private:
    TQKDeviceContext& FDevice;
    bool FWas;
};
