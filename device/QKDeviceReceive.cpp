// The receive path: joins and splits the arriving bytes into frames, checks
// them, tells the cyclic data frames from replies and queues the data frames.

#include "QKDevice.h"

#include "QKDeviceWindow.h"
#include "comp/QKCommandCodes.h"
#include "core/QKClock.h"
#include "link/QKDeviceMessages.h"
#include "link/QKExpectedReplies.h"
#include "link/QKLink.h"
#include "link/QKTransferResult.h"

#include <QMetaObject>

namespace {

constexpr int CodeIndex = 3;     // 0-based: LEN, address, address, code
constexpr int PayloadIndex = 4;  // data-frame payload after the code
constexpr int FrameOverhead = 5; // LEN, address (2), code, CHK
constexpr int DeviceTypeTovr = 15;

inline quint8 ByteAt(const char* P, int I)
{
    return static_cast<quint8>(P[I]);
}

} // namespace

void TQKDevice::SerialDataReceived()
{
    if (!FSerialLink)
        return;
    const QByteArray Bytes = FSerialLink->Receive();
    FlashRx();
    AppendReceived(Bytes.constData(), static_cast<int>(Bytes.size()));
}

void TQKDevice::SimDataReceived(quint32 C2)
{
    Q_UNUSED(C2);
    if (!FSimLink)
        return;
    const QByteArray Bytes = FSimLink->Receive();
    if (Bytes.isEmpty())
        return;
    // Handed to the GUI thread without waiting: the receive path, the ring
    // writer and the log flush then never run in two threads at once.
    QMetaObject::invokeMethod(
        GetWindowHandle(),
        [this, Bytes] { AppendReceived(Bytes.constData(), static_cast<int>(Bytes.size())); },
        Qt::QueuedConnection);
}

void TQKDevice::AppendReceived(const char* Data, int Length)
{
    if (Length <= 0)
        return;
    RxBuffer.append(Data, Length);
    ProcessRxBuffer();
}

void TQKDevice::ProcessRxBuffer()
{
    // Head: start of the first frame not yet taken; the taken bytes are cut
    // off once at the end, so a long read is not moved once per frame.
    int Head = 0;
    for (;;) {
        const int N = static_cast<int>(RxBuffer.size()) - Head;
        if (N <= 0)
            break;
        const char* B = RxBuffer.constData() + Head;
        const int L = ByteAt(B, 0);
        if (L < MinFrameLength) {
            // No frame is that short: garbled input; start afresh.
            RxBuffer.remove(0, Head);
            ReportRxError(trFramingError);
            return;
        }
        if (N < L || N <= L + 3)
            break; // N == L is dispatched below; otherwise wait for more bytes
        if (N > L && ByteAt(B, CodeIndex) != cmdDataFrame && ByteAt(B, L + CodeIndex) != cmdDataFrame) {
            RxBuffer.remove(0, Head);
            ReportRxError(trFramingError);
            return;
        }
        DispatchFrame(B, L);
        Head += L;
    }
    // The buffer holds exactly one frame.
    const int N = static_cast<int>(RxBuffer.size()) - Head;
    if (N > 0 && N == ByteAt(RxBuffer.constData() + Head, 0)) {
        DispatchFrame(RxBuffer.constData() + Head, N);
        Head += N;
    }
    if (Head >= RxBuffer.size())
        RxBuffer.truncate(0); // keeps the buffer's storage
    else if (Head > 0)
        RxBuffer.remove(0, Head);
}

bool TQKDevice::FrameChecksumOK(const char* Frame, int Length)
{
    if (Length < 2)
        return false;
    quint8 Sum = 0;
    for (int I = 0; I < Length - 1; ++I)
        Sum = static_cast<quint8>(Sum + ByteAt(Frame, I));
    return Sum == ByteAt(Frame, Length - 1);
}

bool TQKDevice::FrameChecksumOK(const QByteArray& Frame)
{
    return FrameChecksumOK(Frame.constData(), static_cast<int>(Frame.size()));
}

bool TQKDevice::IsExpectedReply(quint8 Code) const
{
    return IsExpectedReplyCode(PendingRequest, Code);
}

void TQKDevice::DispatchFrame(const char* Frame, int Length)
{
    if (!FrameChecksumOK(Frame, Length)) {
        ReportFrameError(trChecksumError, Frame, Length);
        return;
    }
    const quint8 Code = ByteAt(Frame, CodeIndex);
    if (Code == cmdDataFrame) {
        // A data frame never touches the waiting request.
        if (DebugActive())
            DebugLog(QStringLiteral("<") + BytesToDump(QByteArray(Frame, Length)));
        if (Measuring) {
            LastRxTick = TQKClock::Instance().TickMs();
            QueueDataFrame(Frame + PayloadIndex, Length - FrameOverhead);
        }
        return;
    }
    if (IsExpectedReply(Code)) {
        if (DeviceType == DeviceTypeTovr)
            StatusGuard.store(0);
        if (DebugActive())
            DebugLog(QStringLiteral("<") + BytesToDump(QByteArray(Frame, Length)));
        LastReply = QByteArray(Frame + 1, Length - 2);
        // The reply came: a damaged data frame seen during the wait does not
        // make the request fail (it would be sent, and act, twice).
        if (WaitingForReply)
            TransferResult = trSuccess;
        WaitingForReply = false;
        return;
    }
    ReportFrameError(trUnexpectedReply, Frame, Length);
}

void TQKDevice::EndWait(int Code)
{
    TransferResult = Code;
    LastReply.clear();
    WaitingForReply = false;
}

void TQKDevice::ReportRxError(int Code)
{
    if (DebugActive())
        DebugLog(QStringLiteral(" Error") + QString::number(Code) + QStringLiteral(": <") +
                 BytesToDump(RxBuffer));
    EndWait(Code);
    // A data frame still coming in is kept; anything else is dropped.
    const bool DataFrameInProgress = Code == trTimeout && RxBuffer.size() > CodeIndex &&
                                     ByteAt(RxBuffer.constData(), 0) >= MinFrameLength &&
                                     ByteAt(RxBuffer.constData(), CodeIndex) == cmdDataFrame;
    if (!DataFrameInProgress)
        RxBuffer.truncate(0);
}

void TQKDevice::ReportFrameError(int Code, const char* Frame, int Length)
{
    if (DebugActive())
        DebugLog(QStringLiteral(" Error") + QString::number(Code) + QStringLiteral(": <") +
                 BytesToDump(QByteArray(Frame, Length)));
    if (Code == trChecksumError && ByteAt(Frame, CodeIndex) == cmdDataFrame) {
        // A damaged data frame: asked for once more. It may have been the
        // reply, so a waiting request is sent again when its wait ends.
        TransferResult = Code;
        if (Measuring)
            PostMessage(WM_REQUEST_LOST_FRAME);
        return;
    }
    EndWait(Code);
}

void TQKDevice::QueueDataFrame(const QByteArray& Payload)
{
    QueueDataFrame(Payload.constData(), static_cast<int>(Payload.size()));
}

void TQKDevice::QueueDataFrame(const char* Payload, int Length)
{
    if (!DataRing.Put(Payload, Length)) {
        // Unprocessed frames are never overwritten.
        DebugLog(QStringLiteral("DataRing full: data frame dropped"));
        return;
    }
    if (++FramesSinceFlush >= FlushEveryFrames) {
        FramesSinceFlush = 0;
        FlushLog();
    }
}
