#pragma once
// Holds the device Busy for one command or command sequence and gives back
// what was there before, so an inner command (a component's action inside a
// dialog's sequence) never ends an outer sequence early.

#include "comp/QKDeviceContext.h"

class TQKBusyGuard
{
  public:
    explicit TQKBusyGuard(TQKDeviceContext& Device) : FDevice(Device), FWasBusy(Device.Busy())
    {
        FDevice.SetBusy(true);
    }
    ~TQKBusyGuard() { FDevice.SetBusy(FWasBusy); }
    TQKBusyGuard(const TQKBusyGuard&) = delete;
    TQKBusyGuard& operator=(const TQKBusyGuard&) = delete;

  private:
    TQKDeviceContext& FDevice;
    bool FWasBusy;
};
