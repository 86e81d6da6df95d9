#pragma once
// The device object of the main window: the device with its windows. It
// shows what the device asks to be shown (component rows, alarms, value
// windows, options, questions) in the main window's tool windows.

#include "QKDevice.h"
#include "QKDeviceViews.h"
#include "interfaces/QKDeviceScreenIntf.h"

#include <QPointer>
#include <functional>

class QWidget;
class TQKfoAlarm;
class TQKfoComponents;
class TQKfoDiagram;

class TQKMainDevice : public TQKDevice, private TQKDeviceScreenIntf
{
  public:
    // Owner: the main window (parent of the value windows and dialogs).
    explicit TQKMainDevice(QWidget* Owner);
    // The device's last steps run headless.
    ~TQKMainDevice() override;

    // The tool windows, created by the main window.
    void SetWindows(TQKfoComponents* Components, TQKfoDiagram* Diagram, TQKfoAlarm* Alarm);

    // Replaceable in tests: a Yes/No question, true for Yes.
    std::function<bool(const QString& Question)> AskYesNo;

  private:
    // --- the screen of the device's views ---
    void SetComponentsCaption(const QString& Caption) override;
    void ShowComponentWindows() override;
    void HideComponentWindows() override;
    void ShowAlarmWindow(const QString& Text) override;
    void FreeAlarmWindow() override;
    TQKValueWindowIntf* CreateValueWindow() override;
    TQKOptionsFormIntf* CreateOptionsForm(const TQKOptionsValues& Values,
                                          const TQKOptionsCallbacks& Callbacks) override;
    bool Confirm(const QString& Question) override;
    void ShowBatteryOptions() override;
    void SetGPSPanelVisible(bool Visible) override;

    QPointer<QWidget> FOwner;
    QPointer<TQKfoComponents> FComponents;
    QPointer<TQKfoDiagram> FDiagram;
    QPointer<TQKfoAlarm> FAlarm;
};
