// Arbitrary byte streams in arbitrary reads through the receive path: no
// crash, no read past a buffer, and the receive buffer stays bounded.
//
// Input: byte 1 = flags (bit 0 measuring, bit 1 a reply awaited, bit 2 line
// noise), byte 2 = the pending request code, then reads, each a length byte
// (1..64) and its bytes. With line noise every read is followed by an intact
// data frame; at the end, behind a run of zero bytes that no frame can
// start with, one more intact frame must be taken whatever came before.

#include "QKDevice.h"

#include <QCoreApplication>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int MaxRead = 64;
// A frame is at most 255 bytes; the path waits for at most three more.
constexpr int MaxBufferAfterProcessing = 255 + 3;

// A data frame (address 0, code 19) with a payload of status, battery and a counter.
QByteArray IntactFrame(int Counter)
{
    QByteArray F;
    F.append(char(0));
    F.append(char(0));
    F.append(char(19));
    F.append(char(1));
    F.append(char(120));
    F.append(char(Counter >> 8));
    F.append(char(Counter));
    F.prepend(char(F.size() + 2));
    quint8 Sum = 0;
    for (char C : F)
        Sum = quint8(Sum + quint8(C));
    F.append(char(Sum));
    return F;
}

QCoreApplication* App = nullptr;
TQKDevice* Device = nullptr;

void Check(bool Condition)
{
    if (!Condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* Argc, char*** Argv)
{
    static int AppArgc = 1;
    static char Name[] = "fuzz_receive_path";
    static char* AppArgv[] = {Name, nullptr};
    App = new QCoreApplication(AppArgc, AppArgv);
    Device = new TQKDevice();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size < 2)
        return 0;
    Device->RxBuffer.truncate(0);
    Device->ResetDataRing();
    Device->Measuring = (Data[0] & 1) != 0;
    Device->WaitingForReply = (Data[0] & 2) != 0;
    Device->PendingRequest = Data[1];
    const bool Noise = (Data[0] & 4) != 0;
    const auto CheckBounds = [] {
        Check(Device->RxBuffer.size() <= MaxBufferAfterProcessing);
        Check(Device->DataRing.Pending() < TQKDataRing::RingSize);
        Check(Device->DataRing.WriteIndex() >= 0 && Device->DataRing.WriteIndex() < TQKDataRing::RingSize);
    };
    size_t Pos = 2;
    int Counter = 0;
    while (Pos < Size) {
        const int Len = 1 + Data[Pos++] % MaxRead;
        const int Take = static_cast<int>(std::min<size_t>(static_cast<size_t>(Len), Size - Pos));
        Device->AppendReceived(reinterpret_cast<const char*>(Data + Pos), Take);
        Pos += static_cast<size_t>(Take);
        CheckBounds();
        if (Noise) {
            const QByteArray F = IntactFrame(++Counter);
            Device->AppendReceived(F.constData(), int(F.size()));
            CheckBounds();
        }
    }
    if (Noise && Device->Measuring && Device->DataRing.Pending() < TQKDataRing::RingSize - 2) {
        const QByteArray Zeros(MaxBufferAfterProcessing, '\0');
        Device->AppendReceived(Zeros.constData(), int(Zeros.size()));
        Device->WaitingForReply = false;
        const QByteArray Last = IntactFrame(0xFFFF);
        const int Before = Device->DataRing.WriteIndex();
        Device->AppendReceived(Last.constData(), int(Last.size()));
        Check(Device->DataRing.WriteIndex() == (Before + 1) % TQKDataRing::RingSize);
        Check(Device->DataRing.Slot(Before) == Last.mid(4, Last.size() - 5));
        CheckBounds();
    }
    // Posted repeat requests run here; without a link they fail at once.
    QCoreApplication::processEvents();
    return 0;
}
