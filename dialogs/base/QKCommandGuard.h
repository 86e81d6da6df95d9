#pragma once
// Holds a dialog's command sequence together: from its start to its end the
// device is Busy and the dialog's command controls are disabled, so no row
// click can replace or free the dialog while replies are awaited (the wait
// processes window messages). Nested guards join the outer sequence.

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
};
