#pragma once
// What the device object needs of the windows, LEDs, panels, menus and the
// chart. The user interface implements these and registers itself; the
// headless core and the tests run with none of them (null) or with fakes.

#include <QString>
#include <functional>

class TQKIniFile;

// The debug window: one line per frame sent or received and per error.
class TQKDebugSink
{
  public:
    virtual ~TQKDebugSink() = default;
    // Appends a line and scrolls to it.
    virtual void AddDebugLine(const QString& Line) = 0;
    // A typed frame was refused; Text is shown to the operator.
    virtual void ShowRefusal(const QString& Text) = 0;
};

// One of the TX, RX and status LEDs.
class TQKLedIndicator
{
  public:
    virtual ~TQKLedIndicator() = default;
    // Lit for a short moment (100 ms).
    virtual void Flash() = 0;
    virtual void SetState(bool On) = 0;
};

// A text panel of the main window (device text, log file name).
class TQKTextPanel
{
  public:
    virtual ~TQKTextPanel() = default;
    virtual void SetText(const QString& Text) = 0;
    virtual QString Text() const = 0;
};

// A menu the device fills (components, comments, alarms).
class TQKDeviceMenu
{
  public:
    virtual ~TQKDeviceMenu() = default;
    virtual int Count() const = 0;
    // Adds an item ("-" is a separator) and returns its index.
    virtual int AddItem(const QString& Caption, std::function<void()> OnClick) = 0;
    virtual void SetItemEnabled(int Index, bool Enabled) = 0;
    virtual void Clear() = 0;
    // The menu itself shown and usable, or hidden and disabled; a menu that
    // cannot be hidden ignores it.
    virtual void SetMenuShown(bool Shown) {}
};

// The chart operations the device calls outside the view code.
class TQKDeviceChart
{
  public:
    virtual ~TQKDeviceChart() = default;
    // Moves the cursor line by Days (1/86400 is one second).
    virtual void MoveCursorBy(double Days) = 0;
    virtual void ZoomIn() = 0;
    virtual void ZoomOut() = 0;
    virtual void SetOnline(bool Online) = 0;
    // Undoes the zoom: the automatic rescale after the last interaction.
    virtual void Rescale() = 0;
};

// A window that keeps its place in the settings file (components window,
// diagram window).
class TQKSettingsWindow
{
  public:
    virtual ~TQKSettingsWindow() = default;
    virtual void ReadIniSettings(TQKIniFile& Ini) = 0;
    virtual void SaveIniSettings(TQKIniFile& Ini) = 0;
};

// The stay-on-top alarm form of device type 15.
class TQKAlarmForms
{
  public:
    virtual ~TQKAlarmForms() = default;
    virtual void ShowTovrAlarm() = 0;
    virtual void HideTovrAlarm() = 0;
};
