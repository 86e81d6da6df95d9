#pragma once
// The one device object: everything that belongs to a connection or an opened
// file hangs off it. This header holds its fields, published properties and
// events and the hooks that the session, log, sample-processing and simulator
// code fill in; the transaction engine it derives from is in transaction/QKTransactionEngine.h.

#include "QKDeviceAlarms.h"
#include "QKDeviceComments.h"
#include "QKDeviceGPSDataOut.h"
#include "QKDeviceReports.h"
#include "QKProbeStatus.h"
#include "QKReplayState.h"
#include "core/QKFunctions.h"
#include "core/QKLists.h"
#include "files/QKBatteryEstimator.h"
#include "files/QKLogReader.h"
#include "files/QKLogWriter.h"
#include "interfaces/QKProtocolHostIntf.h"
#include "sim/QKSimulator.h"
#include "transaction/QKTransactionEngine.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <Qt>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TQKIniFile;
class TQKLedIndicator;
class TQKTextPanel;
class TQKDeviceMenu;
class TQKSearchDevice;
class TQKDevComp;
class TQKDevCompMonitoring;
class TQKListPrefault;
class TQKReplayFollower;
class TQKDeviceContext;
class TQKDeviceContextAdapter;
class TQKForm;
class TQKChartIntf;
class TQKComponentsWindowIntf;
class TQKSearchUi;
class TQKPressureGraphIntf;
class TQKGPSDataList;
class TQKSaveQuestion;
class TQKOperatorMessage;
class TQKDeviceViews;

class TQKDevice : public TQKTransactionEngine
{
  public:
    static constexpr double GPSOffsetToleranceDays = 0.00011574; // about 10 s

    TQKDevice();
    virtual ~TQKDevice();

    // ================= published properties =================
    QString SimFile() const { return FSimFile; }
    void SetSimFile(const QString& FileName);
    int CompLeft = 10;
    int CompTop() const { return FCompTop; }
    void SetCompTop(int Top); // also resets NextRowTop
    int CompDistance = 5;
    TQKDeviceMenu* CompMenu = nullptr;
    // The LEDs on the LED panel, created by the user interface.
    void SetLEDs(TQKLedIndicator* Tx, TQKLedIndicator* Rx, TQKLedIndicator* Status);
    TQKTextPanel* InfoPanel = nullptr;
    TQKTextPanel* FileNamePanel = nullptr;
    bool PressureSensorExists() const { return FPressureSensorExists; }
    void SetPressureSensorExists(bool Value) { FPressureSensorExists = Value; } // the assembly's
    bool MonitoringAllowed = false;
    TQKGPSDataList* GPSData = nullptr;
    TDateTime MessBeginnUTC() const { return GetMessBeginnUTC(); }
    TDateTime MessEndeUTC() const { return GetMessEndeUTC(); }

    // ================= published events =================
    std::function<void(TQKDevice* Sender)> OnSessionStopped;
    std::function<void(TQKDevice* Sender)> OnFileClosed;
    std::function<void(TQKDevice* Sender)> AfterSimStarted;
    std::function<void(TQKDevice* Sender)> OnConnected;
    std::function<void(quint8 ViewNr)> OnViewChanged;
    std::function<void(const QString& FileName)> OnSimulationAdded;
    std::function<void(TQKDevice* Sender)> OnStartLogging;
    std::function<void(const QString& FileName)> OnFileChanged;
    std::function<void(TQKDevice* Sender)> AfterOpeningFile;
    // Follows the replay of a long file opened next (QKReplayFollower.h).
    TQKReplayFollower* ReplayFollower = nullptr;
    // A followed replay's records below Below are never read again (any thread).
    void ForgetReplayedRecords(int Below);

    // ================= connection and session =================
    QString ComPort;
    bool DeviceConnected = false;
    bool ConfigOK = false;
    bool ConfigAborted = false;
    bool Online = false;
    bool NotInRecovery = true;
    int CommErrorIndex = -1;
    // The program is ending: every wait, search, connect loop and recovery
    // stops at once and no command is sent any more.
    void BeginEnding();
    bool Ending() const { return FEnding; }
    // The operator cancelled the connect (its search window's Cancel): the
    // search or configuration read-out that runs stops, and the connect ends
    // without an instrument.
    void CancelConnect();
    // ConnectUntilConfigured runs.
    bool Connecting() const { return FConnecting; }
    bool CommandsHalted() const override { return FEnding || FConnectCancelled; }

    // ================= identity =================
    quint16 DeviceType = 0;
    quint16 IdentNo = 0;
    QString IdentStr;
    QString DeviceName;
    QByteArray DeviceConfigRecord;
    QByteArray ConfigRecords;

    // ================= samples =================
    int SampleCount = 0;
    int CursorSample = 0;
    TDateTime SessionStart = 0;
    TDateTime CorrectedStartTime = 0;
    TDateTime LastSampleTime = 0;
    TDateTime GPSTimeOffset = 0;
    TDateTime DeviceClockOffset = 0;
    std::atomic<int> GPSTimePending{0};
    quint8 StatusFlags = 0;
    std::atomic<int> StatusGuard{0};
    int RescaleCountdown = 10;
    TQKMessDataList TimeStamps;
    TQKMessDataList CommentMarks;
    int TripPositionCount = 0;
    int TripPosition = 0;

    // ================= components (owned: freed by FreeComponents) =================
    std::vector<TQKDevComp*> Components;
    std::vector<TQKDevCompMonitoring*> Channels;
    TQKDevCompMonitoring* PressureComponent = nullptr;
    TQKDevCompMonitoring* CurrentChannel = nullptr;
    TQKDevCompMonitoring* RememberedChannel = nullptr;
    TQKDevComp* SelectedComponent = nullptr;
    TQKDevComp* BatteryComp = nullptr;
    int NextRowTop = 10;
    int ComponentsWidth = 0; // the components-window width last applied
    bool RecalcPending = false;
    int RecordSize = 0;
    double TotalCurrent = 0;

    // ================= files =================
    QString DataFolder;
    QString LogFolder;
    QString LogFileName;
    // The protocol file File > Open opened; empty otherwise.
    TOpenedProtocolFile OpenedProtocol;
    int HeaderKind = 0;
    bool FileModified = false;
    QStringList SimNames;
    bool CreateHeaderfile = true;

    // ================= settings =================
    TQKIniFile* IniFile = nullptr; // handed over by the main window, not owned

    // ================= the device object itself =================
    // True when the first parameter after the program is "-DEBUG" in any case.
    static bool IsDebugCommandLine(const QStringList& Arguments);
    void ReadIniSettings();
    void SaveIniSettings();
    void SetComPort(const QString& Name);
    // Key: a Qt::Key; Shift: the modifiers held (the keypad flag tells the
    // numeric-keypad plus and minus keys).
    void HandleKey(int Key, Qt::KeyboardModifiers Shift);
    void SetGPSTimeOffset(TDateTime Offset);
    TDateTime GetMessBeginnUTC() const;
    TDateTime GetMessEndeUTC() const;
    void SetComponentsWidth(int Width);
    void UpdateInfoPanel();
    QString InfoPanelText() const;
    void BringValueWindowsToFront();
    void RecalculateAllSamples();
    bool CalibrationDeferred() const { return FReplay.CalibrationDeferred; }
    void SetOnline(bool Value);
    // Creates "Comments.txt" and "Header.txt" in DataFolder when missing.
    void CreateDefaultTextFiles();
    // ================= GPS and pressure out (QKDeviceGPSDataOut.h) =================
    TQKDeviceGPSDataOut& GPSDataOut() { return FGPSDataOut; }

    // ================= the transaction engine's hooks (QKDeviceEngineHooks.cpp) =================
    void LEDsOff() override;
    void WMReconnect() override;
    void WMChartRescale() override;

    // ================= log and simulator files =================
    // (QKDeviceFiles.cpp, QKDeviceSimulator.cpp)
    // The session's log stream and the offline and simulation writers.
    TQKLogWriter LogWriter;
    // The opened file while it is replayed and its configuration answered.
    std::unique_ptr<TQKLogReader> ReplayFile;
    // User interface of the file operations (not owned; null runs headless).
    TQKSaveQuestion* SaveQuestion = nullptr;
    TQKOperatorMessage* OperatorMessage = nullptr;

    // The names that the instrument's files are made from.
    TQKLogIdentity LogIdentity() const;
    bool WriteOfflineLog(const QByteArray& MemoryData, TDateTime StartTime);
    bool WriteOfflineLogWithConfig(const QByteArray& CoefficientBytes, const QByteArray& MemoryData,
                                   TDateTime StartTime);
    bool OfflineLogExists(const QString& TimeText) const;
    // Opens a log (or another file of the same format) and replays it. False
    // when the file cannot be read; the operator is told why.
    bool OpenLogFile(const QString& FileName);
    void CloseLogFile();
    // Before an opened file is closed: False when the close must not go on.
    bool SaveManipulatedFile();
    void ReportFileMessage(const QString& Text) override;

    // ================= hooks filled in by other code =================
    void SerialTransmitError(const QByteArray& Frame) override;
    // WM_RECONNECT: connect and configure from scratch.
    virtual void ConnectUntilConfigured();
    void FlushLog() override;
    // True while a log stream is open.
    virtual bool LogOpen() const;
    QByteArray ReplayReply(const QByteArray& Payload) override;
    void ProcessDataFrame(const QByteArray& Payload) override;
    // The simulator takes the simulation file; false when it could not load it.
    virtual bool ApplySimFile(const QString& FileName);

    // ================= components: factory and assembly =================
    // What the components see of the device.
    TQKDeviceContext& Context();
    // The rows' place and the form in the diagram window's place (windows, not owned).
    TQKComponentsWindowIntf* ComponentRows = nullptr;
    TQKForm* CurrentForm = nullptr;
    TQKForm* DiagramForm = nullptr;
    TQKChartIntf* ChannelChart = nullptr;
    TQKPressureGraphIntf* PressureGraph = nullptr; // while the pressure graph is shown
    // A new component of Type in the lists, or nullptr for a type without a class.
    TQKDevComp* CreateComponent(quint16 Type);
    // Builds the components of a configuration reply (address, code, types);
    // false when a failed query aborted the configuration.
    bool BuildComponents(const QByteArray& ConfigReply);
    void RegisterPressureComponent(TQKDevComp* C);
    void BuildConfigRecords();
    int CountCoefficients() const;
    // Frees every component (and so its dialog) and empties the lists.
    void FreeComponents();
    // The first component of the type, or nullptr.
    TQKDevComp* FindComponent(quint16 Type) const;
    // The first component of any of the types, in the instrument's order.
    TQKDevComp* FindFirstComponentOf(const QList<quint16>& Types) const;

    // ================= session: search, connection and recovery =================
    using enum TProbeStatus; // QKProbeStatus.h
    // The search without a dialog (headless, tests) reports here; may be null.
    TQKSearchUi* SearchUi = nullptr;
    // The simulator could not identify the instrument.
    std::function<void(TQKDevice* Sender, const QString& Message)> OnSimulationFailed;
    quint8 ProbeDevice();
    bool WaitForProbeReply();
    void SearchAndConfigure();
    void ReadConfiguration();
    // False when the simulator gave no identification (the simulation is stopped).
    bool StartSimulation();
    void StartMeasurement();
    void StopMeasurement();
    void Disconnect();
    void StopSession();
    void ResetDevice();
    void SearchEvent(quint8 Kind, TDateTime Elapsed);
    // True when the component list or a component's configuration differs.
    bool ConfigChanged();
    // Set by ConfigChanged: the instrument's component list itself differs.
    bool ConfigListChanged = false;
    // The battery estimate shown on the battery component.
    TQKBatteryEstimator Battery;
    // The component whose dialog controlling mode opens (devices 11, 12, 15).
    TQKDevComp* CurrentComponent = nullptr;

    // ================= sample processing =================
    void SetStatusFlags(quint8 Flags);
    void ApplyStatusFlags(quint8 Flags);
    void NotifyStatusFlags(quint8 OldFlags);
    void RestartAfterConfigChange();
    void AddGapSamples(int N) override;
    void SetSessionStart(TDateTime Time);

    // Files (filled in by the file operations)
    // Starts the session's log (types 11, 12, 15: only the folder); when no
    // log can be written the operator is told why and LogOpen stays false.
    virtual void OpenOnlineLog();
    // The simulation file of the instrument connected; adds it to SimNames.
    virtual void WriteSimFile();
    virtual bool SimFileKnown() const;
    // After a re-connect: the samples missed since LastRxTick as one gap record.
    virtual void WriteGapRecord(qint64 LastRxTick, qint64 NowTick, int WrapCount);
    // Frees the log stream of the session.
    virtual void CloseLog();
    // The simulator stands in for the port (its OnRxChar attached) or stops.
    virtual void SetSimulatorActive(bool Active);

    // ================= views (QKDeviceViews.cpp) =================
    TQKDeviceViews& Views();
    const TQKDeviceViews& Views() const;
    // Tests install a views object of their own.
    void SetViews(std::unique_ptr<TQKDeviceViews> Views);
    void SwitchView(quint8 ViewNr);
    void EnterControllingMode();
    void LeaveControllingMode(quint8 ViewNr);
    void ZoomChartToAll();

    // ================= reports and text export (QKDeviceReports.h) =================
    TQKDeviceReports& Reports() { return FReports; }
    const TQKDeviceReports& Reports() const { return FReports; }

    // ================= alarms (QKDeviceAlarms.h) =================
    TQKDeviceAlarms& Alarms() { return FAlarms; }
    const TQKDeviceAlarms& Alarms() const { return FAlarms; }

    // ================= comments (QKDeviceComments.h) =================
    TQKDeviceComments& Comments() { return *FComments; }
    const TQKDeviceComments& Comments() const { return *FComments; }
    // Tests install a comments object of their own.
    void SetComments(std::unique_ptr<TQKDeviceComments> Comments);

  private:
    TQKDeviceReports FReports{*this};
    TQKDeviceGPSDataOut FGPSDataOut{*this};
    TQKDeviceAlarms FAlarms{*this};
    std::unique_ptr<TQKDeviceComments> FComments = std::make_unique<TQKDeviceComments>(*this);

  protected:
    bool ConfigReadOutAborted() const override;
    void OutermostWaitEnded() override;
    void ReplyReceived() override;
    void FlashTx() override;
    void FlashRx() override;

  private:
    std::unique_ptr<TQKDeviceViews> FViews;
    QString FSimFile;
    // The simulator holds what FSimFile says: a file that did not load starts no simulation.
    bool FSimFileLoaded = false;
    int FCompTop = 10;
    bool FPressureSensorExists = false;
    QString FComPortAtStart;
    // A configuration-changed bit came while a reply was awaited: the check
    // runs once no command waits any more.
    bool FConfigCheckPending = false;
    // True when the configuration check restarted or reconnected the session.
    bool CheckConfigurationChange();
    void RunPendingConfigCheck();
    // log and simulator files
    void CloseFailedLog(const QString& Message);
    void ReplayOpenedFile();
    // For a long file, from its first data record: the samples it will hold
    // (the time stamps' count then), else 0.
    int ExpectedReplayRecords(qint64 PayloadSize, qint64 Offset) const;
    // The pages of the lists the frames fill, for the samples up to End, made ahead of them.
    void PrefaultReplayLists(std::optional<TQKListPrefault>& Prefault, int End);
    // The channels in the order a deferred calibration may take them: level
    // by level, a level's channels reading only channels of the levels before
    // it. Empty when a channel's type calibrates while decoding only, or when
    // a channel reads one not before it in the list.
    std::vector<std::vector<TQKDevCompMonitoring*>> CalibrationLevels() const;

    // session
    bool RunSearch(qint64 StartTick, bool WithEvents, int* WrapCount);
    void RecoverAfterSearch(const QByteArray& Frame, qint64 GapStart, int WrapCount, bool& Retry);
    void ShowBatteryOnComponent(const TQKBatteryDisplay& Display);
    void EndSessionAfterCancel();
    // A connect that found no instrument, or was cancelled, leaves the port closed.
    void EndConnectWithoutInstrument();
    // ResetDevice after a configuration read-out that did not finish.
    void ResetAfterPartialRead();
    void EndConnectWindow();
    // Which configuration query failed, and how (a command's result).
    QString ReadOutFailureText(const QByteArray& Frame, int Result) const;
    bool ReconnectAllowed() const;
    std::unique_ptr<TQKDeviceContextAdapter> FContext;
    bool FInSearch = false;
    TQKSearchDevice* FActiveSearch = nullptr;
    bool FEnding = false;
    bool FConnecting = false;
    bool FConnectCancelled = false;
    // Why the instrument is searched for again (a failed configuration
    // query): the next search shows it first.
    QString FSearchReason;
    bool FReadingConfiguration = false;
    bool FInReset = false;
    TQKReplayState FReplay;
    // A reconnect from scratch is on its way: the old components take no more samples.
    bool FReconnectPending = false;
};
