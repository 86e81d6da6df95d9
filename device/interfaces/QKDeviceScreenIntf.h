#pragma once
// What the screen does for the device: the component rows' window, the alarm
// window, value windows, the options form, questions, the battery options and
// the GPS panel. Without one installed the device runs headless.

#include <QString>

class TQKValueWindowIntf;
class TQKOptionsFormIntf;
struct TQKOptionsValues;
struct TQKOptionsCallbacks;

class TQKDeviceScreenIntf
{
  public:
    virtual ~TQKDeviceScreenIntf() = default;

    virtual void SetComponentsCaption(const QString& Caption) = 0;
    // After the rows were arranged.
    virtual void ShowComponentWindows() = 0;
    virtual void HideComponentWindows() = 0;
    // The alarm window: created at the first alarm, Text added and shown.
    virtual void ShowAlarmWindow(const QString& Text) = 0;
    virtual void FreeAlarmWindow() = 0;
    virtual TQKValueWindowIntf* CreateValueWindow() = 0;
    virtual TQKOptionsFormIntf* CreateOptionsForm(const TQKOptionsValues& Values,
                                                  const TQKOptionsCallbacks& Callbacks) = 0;
    // A Yes/No question to the operator; true for Yes.
    virtual bool Confirm(const QString& Question) = 0;
    // The battery options dialog (modal).
    virtual void ShowBatteryOptions() = 0;
    // After the device's views took the new state.
    virtual void SetGPSPanelVisible(bool Visible) = 0;
};
