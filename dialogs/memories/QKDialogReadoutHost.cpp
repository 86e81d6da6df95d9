/*
 * Passes a memory read-out's requests on to the dialog and its device, so that the read-out needs
 * to know neither. The log functions depend on whether the device offers the log interface;
 * transactions and cancelling depend on the dialog still having its component.
 */
#include "memories/QKDialogReadoutHost.h"

#include "base/QKfoControlling.h"
#include "comp/QKDeviceContext.h"
#include "interfaces/QKOfflineLogHostIntf.h"

#include <QCoreApplication>
#include <QProgressBar>

namespace {
const QString NoWriter = QStringLiteral("No offline log can be written in this session.");
}

// Both references are kept, not copied: the dialog and the flag must outlive the host, and a flag
// set later is seen by Cancelled.
TQKDialogReadoutHost::TQKDialogReadoutHost(TQKfoControlling& Dialog, const bool& CancelFlag)
    : FDialog(Dialog), FCancel(CancelFlag)
{
}

// Null when the device object does not implement the log interface; callers then answer 0 or
// false.
TQKOfflineLogHostIntf* TQKDialogReadoutHost::Logs() const
{
    return dynamic_cast<TQKOfflineLogHostIntf*>(&FDialog.Device());
}

int TQKDialogReadoutHost::SendCommand(const QByteArray& Payload)
{
    // A released component ends the transaction with 2 before the device is touched.
    if (!FDialog.Comp)
        return 2;
    return FDialog.Device().SendCommand(Payload);
}

QByteArray TQKDialogReadoutHost::LastReply() const
{
    return FDialog.Device().LastReply();
}

bool TQKDialogReadoutHost::DeviceConnected() const
{
    return FDialog.Comp && FDialog.DeviceConnected();
}

int TQKDialogReadoutHost::RecordSize() const
{
    const TQKOfflineLogHostIntf* L = Logs();
    return L ? L->RecordSize() : 0;
}

int TQKDialogReadoutHost::CountCoefficients() const
{
    const TQKOfflineLogHostIntf* L = Logs();
    return L ? L->CountCoefficients() : 0;
}

bool TQKDialogReadoutHost::WriteOfflineLog(const QByteArray& MemoryData, TDateTime StartTime)
{
    TQKOfflineLogHostIntf* L = Logs();
    if (!L)
        ShowMessage(NoWriter);
    return L && L->WriteOfflineLog(MemoryData, StartTime);
}

bool TQKDialogReadoutHost::WriteOfflineLogWithConfig(const QByteArray& CoefficientBytes,
                                                     const QByteArray& MemoryData, TDateTime StartTime)
{
    TQKOfflineLogHostIntf* L = Logs();
    if (!L)
        ShowMessage(NoWriter);
    return L && L->WriteOfflineLogWithConfig(CoefficientBytes, MemoryData, StartTime);
}

bool TQKDialogReadoutHost::OfflineLogExists(const QString& TimeText) const
{
    const TQKOfflineLogHostIntf* L = Logs();
    return L && L->OfflineLogExists(TimeText);
}

void TQKDialogReadoutHost::ShowMessage(const QString& Text)
{
    FDialog.ShowOperatorMessage(Text);
}

QProgressBar* TQKDialogReadoutHost::CreateProgressBar(QWidget* Parent)
{
    ProgressBar = new QProgressBar(Parent);
    ProgressBar->setObjectName(QStringLiteral("pb1"));
    ProgressBar->setRange(0, 1);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    return ProgressBar;
}

void TQKDialogReadoutHost::Progress(int Position, int Maximum)
{
    if (!ProgressBar)
        return;
    // A maximum of 0 with minimum 0 would turn a QProgressBar into a busy indicator, so an empty
    // read still gets 1.
    ProgressBar->setMaximum(qMax(1, Maximum));
    ProgressBar->setValue(Position);
}

void TQKDialogReadoutHost::ProcessMessages()
{
    // Handlers run in here, so the component may be gone on return; test Cancelled afterwards.
    QCoreApplication::processEvents();
}

bool TQKDialogReadoutHost::Cancelled() const
{
    return FCancel || !FDialog.Comp;
}
