#pragma once
// The device object as its components see it. The device's own fields carry
// the names the components call (SendCommand, LastReply, IdentNo ...), so the
// context is served by this small adapter that the device owns.

#include "comp/QKComponentDevice.h"
#include "comp/QKDeviceContext.h"
#include "comp/QKStatusFlagsIntf.h"
#include "core/QKIniFile.h"
#include "interfaces/QKDeviceClockIntf.h"
#include "interfaces/QKOfflineLogHostIntf.h"
#include "interfaces/QKProtocolHostIntf.h"
#include "interfaces/QKScheduleHostIntf.h"

#include <memory>

class TQKDevice;

class TQKDeviceContextAdapter : public TQKDeviceContext,
                                public TQKComponentDevice,
                                public TQKDeviceClockIntf,
                                public TQKStatusFlagsIntf,
                                public TQKScheduleHostIntf,
                                public TQKOfflineLogHostIntf,
                                public TQKProtocolHostIntf
{
  public:
    explicit TQKDeviceContextAdapter(TQKDevice& Device);

    int SendCommand(const QByteArray& Payload) override;
    QByteArray LastReply() const override;
    void DebugLog(const QString& Text) override;

    TQKIniFile& IniFile() override;
    quint16 IdentNo() const override;
    QString IdentStr() const override;
    quint16 DeviceType() const override;
    QString TripCounterName() const override;

    bool DeviceConnected() const override;
    bool Measuring() const override;
    bool Replaying() const override;
    bool CalibrationDeferred() const override;
    bool Busy() const override;
    void SetBusy(bool Busy) override;
    bool ControllingMode() const override;
    quint8 View() const override;

    int SampleCount() const override;
    int CursorSample() const override;
    TDateTime LastSampleTime() const override;
    TQKMessDataList& TimeStamps() override;
    void AddRecordSize(int Bytes) override;
    void RecalculateAllSamples() override;
    void AddAlarm(const QString& Text) override;

    void SetRecalcPending(bool Pending) override;
    void RestartAfterConfigChange() override;
    void SetFileModified(bool Modified) override;

    QList<TQKDevComp*> Components() const override;
    TQKDevComp* PressureComponent() const override;
    TQKDevCompMonitoring* CurrentChannel() const override;
    void SetCurrentChannel(TQKDevCompMonitoring* Channel) override;
    void SelectComponent(TQKDevComp* Component) override;
    void SelectTimeGraphChannel() override;
    void SelectPressureGraphChannel() override;

    int CompTop() const override;
    int CompDistance() const override;
    int NextRowTop() const override;
    void SetNextRowTop(int Top) override;

    TQKForm* CurrentForm() const override;
    void SetCurrentForm(TQKForm* Form) override;
    TQKForm* DiagramWindow() const override;
    void SetColorPanel(TColor Color) override;
    TQKChartIntf* Chart() const override;
    TQKComponentsWindowIntf* ComponentsWindow() const override;
    TQKValueWindowIntf* CreateValueWindow() override;
    TQKOptionsFormIntf* CreateOptionsForm(const TQKOptionsValues& Values,
                                          const TQKOptionsCallbacks& Callbacks) override;
    TQKControllingFormFactory& ControllingFormFactory() override;

    // --- TQKComponentDevice ---
    double TotalCurrent() const override;
    int TripPosition() const override;
    void SetTripPosition(int Position) override;
    int TripPositionCount() const override;
    void SetTripPositionCount(int Count) override;
    TQKPressureOutIntf* PressureOut() const override;
    TQKPressureGraphIntf* PressureGraph() const override;
    void UpdateInfoPanel() override;
    quint8 StatusFlags() const override;
    bool Confirm(const QString& Question) override;

    // --- TQKDeviceClockIntf (the clock component 105; QKDeviceContextClock.cpp) ---
    TDateTime DeviceClockOffset() const override;
    void SetDeviceClockOffset(TDateTime Offset) override;

    // --- TQKStatusFlagsIntf (the injection sampler's components; QKDeviceContextStatusFlags.cpp) ---
    void SetStatusFlags(quint8 Flags) override;

    // --- TQKScheduleHostIntf (the programming dialogs; QKDeviceContextSchedules.cpp) ---
    QString LogFolder() const override;
    QString LogFileName() const override;
    QString DeviceName() const override;
    QString DeviceLongName() const override;
    void PrintSchedule(int RowCount) override;
    QString ListFileProposal() const override;
    bool SaveListToFile(const QStringList& Lines, const QString& FileName) override;

    // --- TQKOfflineLogHostIntf (the memory dialogs; QKDeviceContextOfflineLogs.cpp) ---
    int RecordSize() const override;
    int CountCoefficients() const override;
    bool WriteOfflineLog(const QByteArray& MemoryData, TDateTime StartTime) override;
    bool WriteOfflineLogWithConfig(const QByteArray& CoefficientBytes, const QByteArray& MemoryData,
                                   TDateTime StartTime) override;
    bool OfflineLogExists(const QString& TimeText) const override;
    // --- TQKProtocolHostIntf (the protocol memory dialogs; QKDeviceContextProtocols.cpp) ---
    // LogFolder and DeviceName are the schedule host's.
    QByteArray ConfigRecords() const override;
    bool SimulatorActive() const override;
    TOpenedProtocolFile OpenedProtocolFile() const override;
    void PrintProtocol(const QString& TemplateName, const std::function<void(TdmPrint&)>& Setup) override;

  private:
    TQKDevice& D;
    // Settings of a device without a settings file (headless runs): kept in
    // memory, never written anywhere.
    std::unique_ptr<TQKIniFile> FNoSettings;
};
