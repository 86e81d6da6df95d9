#pragma once
// Holds a dialog's command sequence together: from its start to its end the
// device is Busy (what was there before comes back at the end), so no row
// click or data-missing handling can replace or free the dialog while
// replies are awaited (the wait processes window messages). The dialog's
// command controls are disabled meanwhile and nested guards join the outer
// sequence.

#include "comp/QKBusyGuard.h"

#include <optional>

class TQKfoControlling;

class TQKCommandGuard
{
  public:
    explicit TQKCommandGuard(TQKfoControlling& Form);
    ~TQKCommandGuard();
    TQKCommandGuard(const TQKCommandGuard&) = delete;
    TQKCommandGuard& operator=(const TQKCommandGuard&) = delete;

  private:
    TQKfoControlling& FForm;
    std::optional<TQKBusyGuard> FBusy;
};
