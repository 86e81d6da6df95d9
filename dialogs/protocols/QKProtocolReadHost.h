#pragma once
// The block reads of a protocol memory go through the components' device:
// its transactions only. Protocol records are kept in the protocol file, not
// in offline logs, and a protocol read is short enough to need no progress.

#include "readout/QKMemoryReadoutHost.h"

class TQKDeviceContext;

class TQKProtocolReadHost : public TQKMemoryReadoutHost
{
  public:
    explicit TQKProtocolReadHost(TQKDeviceContext& Device) : Device(Device) {}

    int SendCommand(const QByteArray& Payload) override;
    QByteArray LastReply() const override;
    bool DeviceConnected() const override;
    int RecordSize() const override { return 0; }
    bool WriteOfflineLog(const QByteArray&, TDateTime) override { return false; }
    bool WriteOfflineLogWithConfig(const QByteArray&, const QByteArray&, TDateTime) override { return false; }
    bool OfflineLogExists(const QString&) const override { return false; }
    void ShowMessage(const QString&) override {}
    void Progress(int, int) override {}
    void ProcessMessages() override {}
    bool Cancelled() const override { return false; }

  private:
    TQKDeviceContext& Device;
};
