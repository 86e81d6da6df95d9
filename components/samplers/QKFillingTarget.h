#pragma once
// The filling component 130 as its "Fill Sampler" and "Empty Sampler"
// buttons see it. The filling type implements it beside its base class; the
// allowed flags are its fields, decided by the buttons when they draw.

class TQKFillingTarget
{
  public:
    virtual ~TQKFillingTarget() = default;
    // A button's action runs; cleared by the filling component's frames.
    virtual bool ButtonBusy() const = 0;
    virtual void SetButtonBusy(bool Busy) = 0;
    // No fill or empty movement runs.
    virtual bool DeviceIdle() const = 0;
    virtual bool ProgramActive() const = 0;
    virtual bool IsFull() const = 0;
    // The linked depth programming is switching its program.
    virtual bool DepthProgramSwitching() const = 0;
    virtual void SetFillAllowed(bool Allowed) = 0;
    virtual void SetEmptyAllowed(bool Allowed) = 0;
    virtual void SetStopAllowed(bool Allowed) = 0;
    virtual void FillSampler() = 0;
    virtual void EmptySampler() = 0;
    virtual void StopFilling() = 0;
    // After an action: both buttons, the open dialog and the program buttons.
    virtual void RepaintButtons() = 0;
    virtual void UpdateFillingDialog() = 0;
    virtual void UpdateProgramButtons() = 0;
};
