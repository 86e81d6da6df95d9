#pragma once
// A controlling dialog as the component types see it: the labels they fill
// from the cursor sample and the few operations they call. The dialogs
// implement it beside their form; a dialog without one of these does nothing.

#include <QString>

class TQKComponentForm
{
  public:
    virtual ~TQKComponentForm() = default;
    // A label by its name ("laRaw1", "Label3" ...).
    virtual void SetLabel(const QString& Name, const QString& Text) = 0;
    // Instrument-bound controls on or off while a command runs.
    virtual void BuEnabled(bool Enabled) {}
    // The trip counter moved: a schedule dialog redraws its positions.
    virtual void MotorPositionChanged() {}
    // The velocity dialog reads the averaging period from the instrument.
    virtual void GetMesszyklus() {}
    // Clicks one of the dialog's buttons by name ("buRecordingOnOff"), so a
    // command button does exactly what the dialog's own button does.
    virtual void ClickButton(const QString& Name) {}
};
