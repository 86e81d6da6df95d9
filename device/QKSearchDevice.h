#pragma once
// The search for the instrument: every serial port of the machine is tried
// with identify probes until a deck unit answers. The loop runs without any
// widget; the search dialog shows its status through TQKSearchUi and runs it
// modally. Without a dialog (headless, tests) the device runs it directly.

#include "core/QKFunctions.h"

#include <QString>
#include <QStringList>
#include <functional>

class TSerialC;
class TQKSearchDevice;

// What the search shows.
class TQKSearchUi
{
  public:
    virtual ~TQKSearchUi() = default;
    virtual void SetStatusText(const QString& Text) = 0;
    // One step of the progress bar (40 steps, wrapping).
    virtual void StepProgress() = 0;
    // The port list with the port being tried selected; hidden without ports.
    virtual void ShowPorts(const QStringList& Ports, int Index) = 0;
    virtual void HidePorts() = 0;
    // The search begins: the display may keep it to cancel it.
    virtual void SearchStarted(TQKSearchDevice& Search) { (void)Search; }
};

class TQKSearchDevice
{
  public:
    static constexpr int ProbesPerPort = 6;
    static constexpr int OpenAttempts = 5;
    static constexpr int OpenRetryMs = 200;
    static constexpr int StatusShowMs = 1000;
    static constexpr int ProgressMax = 40;

    using TProbe = std::function<quint8()>;
    using TOnEvent = std::function<void(quint8 Kind, TDateTime Elapsed)>;

    // The dialog texts of the probe results, and the comment texts.
    static QString StatusText(quint8 Status);
    static QString EventText(quint8 Kind);

    void Init(qint64 StartTick, const QString& PreferredPort, TSerialC* Serial, TOnEvent OnEvent,
              TProbe Probe);
    void SetUi(TQKSearchUi* Ui) { FUi = Ui; }
    // The search loop; Found tells the result.
    void Start();
    void Wait(int Ms);
    void ShowStatus(quint8 Status);
    // The system's ports, after the preferred one when it is a device path.
    void RefreshPorts();
    void SelectStartPort();
    void SelectNextPort();
    // The Cancel button.
    void Cancel();

    // Shown for StatusShowMs before the first probe: why the search runs again.
    QString LeadStatus;
    bool Found = false;
    bool Cancelled = false;
    bool WaitFlag = false;
    int WrapCount = 0;

  private:
    void ShowPortList(int Index);
    void Step();
    bool OpenPort();

    TQKSearchUi* FUi = nullptr;
    TSerialC* FSerial = nullptr;
    TOnEvent FOnEvent;
    TProbe FProbe;
    qint64 FStartTick = 0;
    QString FPreferredPort;
};

// The modal search dialog of the user interface: shows the search, runs its
// Start once shown, and returns when it ended (found or cancelled).
class TQKSearchDialogHost
{
  public:
    virtual ~TQKSearchDialogHost() = default;
    virtual bool ExecSearch(TQKSearchDevice& Search) = 0;
    // A connect, which may search several times: one window runs all its
    // searches and stays up between them (while the configuration is read);
    // its Cancel calls OnCancel, also between the searches.
    virtual void BeginConnect(std::function<void()> OnCancel) = 0;
    virtual void EndConnect() = 0;
};

// The user interface registers its dialog; null runs every search headless.
void SetSearchDialogHost(TQKSearchDialogHost* Host);
TQKSearchDialogHost* SearchDialogHost();
