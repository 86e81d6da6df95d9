// Arbitrary byte streams in arbitrary reads through the receive path: no
// crash, no read past a buffer, and the receive buffer stays bounded.
//
// Input: byte 1 = flags (bit 0 measuring, bit 1 a reply awaited), byte 2 = the
// pending request code, then reads, each a length byte (1..64) and its bytes.

#include "QKDevice.h"

#include <QCoreApplication>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int MaxRead = 64;
// A frame is at most 255 bytes; the path waits for at most three more.
constexpr int MaxBufferAfterProcessing = 255 + 3;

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
    Device->DataRing.Reset();
    Device->Measuring = (Data[0] & 1) != 0;
    Device->WaitingForReply = (Data[0] & 2) != 0;
    Device->PendingRequest = Data[1];
    size_t Pos = 2;
    while (Pos < Size) {
        const int Len = 1 + Data[Pos++] % MaxRead;
        const int Take = static_cast<int>(std::min<size_t>(static_cast<size_t>(Len), Size - Pos));
        Device->AppendReceived(reinterpret_cast<const char*>(Data + Pos), Take);
        Pos += static_cast<size_t>(Take);
        Check(Device->RxBuffer.size() <= MaxBufferAfterProcessing);
        Check(Device->DataRing.Pending() < TQKDataRing::RingSize);
        Check(Device->DataRing.WriteIndex() >= 0 && Device->DataRing.WriteIndex() < TQKDataRing::RingSize);
    }
    // Posted repeat requests run here; without a link they fail at once.
    QCoreApplication::processEvents();
    return 0;
}
