// What the transaction engine asks of the device: the session's state, the
// LEDs, the chart and the reconnect.

#include "QKDevice.h"

#include "QKDeviceViews.h"
#include "QKSearchDevice.h"
#include "interfaces/QKDeviceUi.h"
#include "link/QKDeviceMessages.h"

#include <QMetaObject>
#include <QTimer>

namespace {

constexpr int DeviceTypeTovr = 15;

// A reconnect that has to wait is tried again this much later.
constexpr int ReconnectRetryMs = 10;

} // namespace

void TQKDevice::BeginEnding()
{
    FEnding = true;
    if (FActiveSearch)
        FActiveSearch->Cancel();
}

void TQKDevice::CancelConnect()
{
    if (!FConnecting)
        return;
    FConnectCancelled = true;
    if (FActiveSearch)
        FActiveSearch->Cancel();
}

bool TQKDevice::ConfigReadOutAborted() const
{
    // Once a recovery ran during the configuration read-out, the read-out
    // stops: the connect searches again instead of one recovery per query.
    return FReadingConfiguration && ConfigAborted;
}

void TQKDevice::OutermostWaitEnded()
{
    if (FConfigCheckPending)
        QMetaObject::invokeMethod(
            GetWindowHandle(), [this] { RunPendingConfigCheck(); }, Qt::QueuedConnection);
}

void TQKDevice::ReplyReceived()
{
    if (DeviceType == DeviceTypeTovr)
        StatusGuard.store(0);
}

void TQKDevice::LEDsOff()
{
    NoRepeat = true;
    for (TQKLedIndicator* L : {Views().TxLED, Views().RxLED, Views().StatusLED})
        if (L)
            L->SetState(false);
}

void TQKDevice::FlashTx()
{
    if (Views().TxLED)
        Views().TxLED->Flash();
}

void TQKDevice::FlashRx()
{
    if (Views().RxLED)
        Views().RxLED->Flash();
}

void TQKDevice::WMReconnect()
{
    if (FEnding)
        return;
    // Acted on only when nothing runs: the reconnect frees every component
    // and dialog, which must not happen under one of their operations.
    if (!ReconnectAllowed()) {
        QTimer::singleShot(ReconnectRetryMs, GetWindowHandle(), [this] { PostMessage(WM_RECONNECT); });
        return;
    }
    FReconnectPending = false;
    ConnectUntilConfigured();
}

void TQKDevice::WMChartRescale()
{
    if (Views().Chart)
        Views().Chart->Rescale();
}
