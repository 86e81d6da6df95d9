#pragma once
// The read-out host of the memory dialogs: the instrument's transactions and
// the offline-log writers of the device object, the dialog's progress bar and
// messages, and the window messages that run between blocks (a cancel click
// arrives there). Once the dialog has lost its component (released while a
// read runs) the read counts as cancelled and the connection as gone.

#include "readout/QKMemoryReadoutHost.h"

#include <functional>

class QProgressBar;
class QWidget;
class TQKfoControlling;
class TQKOfflineLogHostIntf;

class TQKDialogReadoutHost : public TQKMemoryReadoutHost
{
  public:
    TQKDialogReadoutHost(TQKfoControlling& Dialog, const bool& CancelFlag);

    int SendCommand(const QByteArray& Payload) override;
    QByteArray LastReply() const override;
    bool DeviceConnected() const override;
    int RecordSize() const override;
    int CountCoefficients() const;

    bool WriteOfflineLog(const QByteArray& MemoryData, TDateTime StartTime) override;
    bool WriteOfflineLogWithConfig(const QByteArray& CoefficientBytes, const QByteArray& MemoryData,
                                   TDateTime StartTime) override;
    bool OfflineLogExists(const QString& TimeText) const override;

    void ShowMessage(const QString& Text) override;
    void Progress(int Position, int Maximum) override;
    void ProcessMessages() override;
    bool Cancelled() const override;

    // The dialog's progress bar "pb1", empty, shown by the host from now on.
    QProgressBar* CreateProgressBar(QWidget* Parent);
    QProgressBar* ProgressBar = nullptr;

  private:
    TQKOfflineLogHostIntf* Logs() const;

    TQKfoControlling& FDialog;
    const bool& FCancel;
};
