#pragma once
// Holds a command sequence together: from its start to its end the device is
// Busy, so no row click or data-missing handling can replace or free the
// dialog while replies are awaited (the wait processes window messages).
// Given the dialog, its command controls are disabled too and nested guards
// join the outer sequence; given only the device (the widget-free schedule
// rules), Busy is set and what was there before comes back at the end.

class TQKDeviceContext;
class TQKfoControlling;

class TQKCommandGuard
{
  public:
    explicit TQKCommandGuard(TQKfoControlling& Form);
    explicit TQKCommandGuard(TQKDeviceContext& Device);
    ~TQKCommandGuard();
    TQKCommandGuard(const TQKCommandGuard&) = delete;
    TQKCommandGuard& operator=(const TQKCommandGuard&) = delete;

  private:
    TQKfoControlling* FForm = nullptr;
    TQKDeviceContext& FDevice;
    bool FWasBusy = false;
};
