#pragma once
// The read-out host over the device object: its transactions and its
// offline-log writers. The screen parts (messages, progress, cancel) are the
// dialog's; here the messages are collected and nobody cancels.

#include "readout/QKMemoryReadoutHost.h"

#include <QStringList>

class TQKDevice;

class TQKDeviceReadoutHost : public TQKMemoryReadoutHost
{
  public:
    explicit TQKDeviceReadoutHost(TQKDevice& Device) : Device(Device) {}

    int SendCommand(const QByteArray& Payload) override;
    QByteArray LastReply() const override;
    bool DeviceConnected() const override;
    int RecordSize() const override;
    bool WriteOfflineLog(const QByteArray& MemoryData, TDateTime StartTime) override;
    bool WriteOfflineLogWithConfig(const QByteArray& CoefficientBytes, const QByteArray& MemoryData,
                                   TDateTime StartTime) override;
    bool OfflineLogExists(const QString& TimeText) const override;

    void ShowMessage(const QString& Text) override { Messages.append(Text); }
    void Progress(int, int) override {}
    void ProcessMessages() override;
    bool Cancelled() const override { return Cancel; }

    QStringList Messages;
    bool Cancel = false;

  protected:
    TQKDevice& Device;
};
