#pragma once
// What the components need of the device object: its transactions, settings
// file, session state, lists and windows. The device object implements it;
// tests use a fake.

#include "comp/QKRowPaint.h"
#include "core/QKFunctions.h"

#include <QByteArray>
#include <QList>
#include <QString>

class TQKIniFile;
class TQKMessDataList;
class TQKDevComp;
class TQKDevCompMonitoring;
class TQKForm;
class TQKChartIntf;
class TQKComponentsWindowIntf;
class TQKValueWindowIntf;
class TQKOptionsFormIntf;
class TQKControllingFormFactory;
struct TQKOptionsValues;
struct TQKOptionsCallbacks;

// The device's views.
enum TQKView : quint8 {
    vwTimeGraph = 0,
    vwPressureGraph = 1,
    vwTable = 2,
    vwControlling = 3,
    vwNone = 255,
};

class TQKDeviceContext
{
  public:
    virtual ~TQKDeviceContext() = default;

    // --- transactions ---
    // Sends one component command; 1 = success, the reply is then in LastReply.
    virtual int SendCommand(const QByteArray& Payload) = 0;
    // The last accepted reply without length byte and checksum.
    virtual QByteArray LastReply() const = 0;
    // One line of the debug window (debug mode only).
    virtual void DebugLog(const QString& Text) = 0;

    // --- identity and settings ---
    virtual TQKIniFile& IniFile() = 0;
    virtual quint16 IdentNo() const = 0;
    // The ident number as decimal text: the prefix of the component sections.
    virtual QString IdentStr() const = 0;
    virtual quint16 DeviceType() const = 0;
    // Name of the trip counter (type 104) for this device type.
    virtual QString TripCounterName() const = 0;

    // --- session state ---
    virtual bool DeviceConnected() const = 0;
    virtual bool Measuring() const = 0;
    virtual bool Replaying() const = 0;
    // While an opened file's frames are replayed: a channel whose type
    // calibrates after decoding stores the raw words only, and the device
    // calibrates every channel once the frames are in.
    virtual bool CalibrationDeferred() const { return false; }
    virtual bool Busy() const = 0;
    virtual void SetBusy(bool Busy) = 0;
    virtual bool ControllingMode() const = 0;
    virtual quint8 View() const = 0;

    // --- samples ---
    virtual int SampleCount() const = 0;
    virtual int CursorSample() const = 0;
    virtual TDateTime LastSampleTime() const = 0;
    virtual TQKMessDataList& TimeStamps() = 0;
    // Adds a component's data-item width to the data record size.
    virtual void AddRecordSize(int Bytes) = 0;
    // Every sample of every channel calibrated again.
    virtual void RecalculateAllSamples() = 0;
    // The alarm window and the "Alarms" menu.
    virtual void AddAlarm(const QString& Text) = 0;

    // --- configuration changes ---
    virtual void SetRecalcPending(bool Pending) = 0;
    virtual void RestartAfterConfigChange() = 0;
    virtual void SetFileModified(bool Modified) = 0;

    // --- components ---
    virtual QList<TQKDevComp*> Components() const = 0;
    virtual TQKDevComp* PressureComponent() const = 0;
    virtual TQKDevCompMonitoring* CurrentChannel() const = 0;
    virtual void SetCurrentChannel(TQKDevCompMonitoring* Channel) = 0;
    // Marks the component as the selected one (selection dot of every row).
    virtual void SelectComponent(TQKDevComp* Component) = 0;
    // Hands the axis to another visible channel after the current one was hidden.
    virtual void SelectTimeGraphChannel() = 0;
    virtual void SelectPressureGraphChannel() = 0;

    // --- row layout of the components window ---
    virtual int CompTop() const = 0;
    virtual int CompDistance() const = 0;
    virtual int NextRowTop() const = 0;
    virtual void SetNextRowTop(int Top) = 0;

    // --- windows ---
    // The form in the diagram window's place (null when none).
    virtual TQKForm* CurrentForm() const = 0;
    virtual void SetCurrentForm(TQKForm* Form) = 0;
    virtual TQKForm* DiagramWindow() const = 0;
    // The colour strip of the current form.
    virtual void SetColorPanel(TColor Color) = 0;
    // The chart of the time or pressure graph; null when none is built.
    virtual TQKChartIntf* Chart() const = 0;
    // Null in a session without windows.
    virtual TQKComponentsWindowIntf* ComponentsWindow() const = 0;
    // A new value window (freed by its Release), or null without windows.
    virtual TQKValueWindowIntf* CreateValueWindow() = 0;
    // A new options dialog for the channel (the caller frees it), or null
    // without windows.
    virtual TQKOptionsFormIntf* CreateOptionsForm(const TQKOptionsValues& Values,
                                                  const TQKOptionsCallbacks& Callbacks) = 0;
    // Where the controlling dialogs of the types are created.
    virtual TQKControllingFormFactory& ControllingFormFactory() = 0;
};
