// The send-and-wait road of one command: serial (three tries), simulator (one
// try) or replay (the stored reply).

#include "QKDevice.h"
#include "QKDeviceViews.h"

#include "QKSearchDevice.h"
#include "core/QKClock.h"
#include "interfaces/QKDeviceUi.h"
#include "link/QKExpectedReplies.h"
#include "link/QKLink.h"
#include "link/QKTransferResult.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {

// Minimum payload: the 16-bit address and a command code.
constexpr int MinPayloadLength = 3;
// Position of the code byte in a frame, 0-based (LEN, address, address, code).
constexpr int FrameCodeIndex = 3;

quint8 FrameCode(const QByteArray& Frame)
{
    return Frame.size() > FrameCodeIndex ? static_cast<quint8>(Frame.at(FrameCodeIndex)) : NoPendingRequest;
}

} // namespace

bool TQKDevice::SerialOpen() const
{
    return FSerialLink && FSerialLink->LinkOpen();
}

bool TQKDevice::SimulatorActive() const
{
    return FSimLink && FSimLink->LinkOpen();
}

int TQKDevice::SendCommand(const QByteArray& Payload)
{
    // Once a recovery ran during the configuration read-out, the read-out
    // stops: the connect searches again instead of one recovery per query.
    if (FEnding || (FReadingConfiguration && ConfigAborted)) {
        LastReply.clear();
        TransferResult = trTimeout;
        return TransferResult;
    }
    // A command started from a message handled inside another command's wait
    // would take over that command's reply: it is refused instead.
    if (FWaitDepth > 0) {
        DebugLog(QStringLiteral("Command refused: a reply is awaited ") + BytesToDump(Payload));
        return trTimeout;
    }
    if (Payload.size() < MinPayloadLength || Payload.size() > MaxPayloadLength) {
        DebugLog(QStringLiteral("Invalid payload length ") + QString::number(Payload.size()));
        LastReply.clear();
        TransferResult = trFramingError;
        return TransferResult;
    }
    if (Replaying) {
        PendingRequest = static_cast<quint8>(Payload.at(2));
        LastReply = ReplayReply(Payload);
        DebugLog(QStringLiteral(">") + BytesToDump(Payload));
        DebugLog(QStringLiteral("<") + BytesToDump(LastReply));
        PendingRequest = NoPendingRequest;
        TransferResult = trSuccess;
        return TransferResult;
    }
    const QByteArray Frame = BuildFrame(Payload);
    if (SimulatorActive()) {
        SendToSimulator(Frame);
    } else if (SerialOpen()) {
        SendWithRetries(Frame);
    } else {
        // Nothing sent: a failure, never the previous command's result.
        LastReply.clear();
        TransferResult = trTimeout;
    }
    return TransferResult;
}

void TQKDevice::SendWithRetries(const QByteArray& Frame)
{
    FlashTx();
    PendingRequest = FrameCode(Frame);
    RetryCount = 1;
    while (RetryCount <= MaxTries) {
        TransferResult = trSuccess;
        LastReply.clear();
        WaitingForReply = true;
        DebugLog(QStringLiteral(">") + BytesToDump(Frame));
        if (FSerialLink)
            FSerialLink->Send(Frame);
        WaitForReply();
        if (TransferResult == trSuccess) {
            NoRepeat = false;
            break;
        }
        LEDsOff();
        if (FEnding)
            break; // neither tried again nor recovered: the program ends
        ++RetryCount;
    }
    PendingRequest = NoPendingRequest;
    if (RetryCount > MaxTries)
        SerialTransmitError(Frame);
}

void TQKDevice::SendToSimulator(const QByteArray& Frame)
{
    PendingRequest = FrameCode(Frame);
    RetryCount = MaxTries;
    TransferResult = trSuccess;
    LastReply.clear();
    WaitingForReply = true;
    DebugLog(QStringLiteral(">") + BytesToDump(Frame));
    if (FSimLink)
        FSimLink->Send(Frame);
    WaitForReply();
    RetryCount = MaxTries + 1;
    PendingRequest = NoPendingRequest;
}

bool TQKDevice::AwaitReply()
{
    TQKClock& Clock = TQKClock::Instance();
    ++FWaitDepth;
    const qint64 Deadline = Clock.TickMs() + ReplyTimeoutMs;
    qint64 Now = Clock.TickMs();
    while (WaitingForReply && Now < Deadline && !FEnding) {
        Now = Clock.TickMs();
        Clock.SleepMs(WaitStepMs);
        QCoreApplication::processEvents();
    }
    --FWaitDepth;
    if (FWaitDepth == 0 && FConfigCheckPending)
        QMetaObject::invokeMethod(
            GetWindowHandle(), [this] { RunPendingConfigCheck(); }, Qt::QueuedConnection);
    // A reply taken in the last message pass ends the wait as it should.
    return !WaitingForReply;
}

void TQKDevice::BeginEnding()
{
    FEnding = true;
    if (FActiveSearch)
        FActiveSearch->Cancel();
}

void TQKDevice::WaitForReply()
{
    if (!AwaitReply())
        ReportRxError(trTimeout);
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
