// Loads an arbitrary simulation file into the simulated instrument and sends
// it arbitrary commands, with a data-frame second after each of them.
// Input: a mode byte, then
// - mode bit 0 clear: a 16-bit big-endian file length and the raw file;
// - mode bit 0 set: a device-type byte, a count byte and per component a
//   type byte (100 + b % 85) and 24 bytes of its information reply; the
//   file is built from them with the data positions laid out in turn, so
//   every input is a sound file and the replies of all types are reached;
// then commands, each a selector byte, a length byte and that many frame
// bytes. A selector with bit 0x80 readdresses the command to one of the
// listed components.
#include "core/QKFunctions.h"
#include "sim/QKSimChannels.h"
#include "sim/QKSimCore.h"
#include "sim/QKSimFileReader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

constexpr int InfoBytes = 24;

struct TInput
{
    const uint8_t* Data;
    size_t Size;
    size_t Pos = 0;
    bool Has(size_t N) const { return Pos + N <= Size; }
    uint8_t Byte() { return Has(1) ? Data[Pos++] : 0; }
    QByteArray Take(size_t N)
    {
        N = qMin(N, Size - Pos);
        QByteArray B(reinterpret_cast<const char*>(Data + Pos), static_cast<qsizetype>(N));
        Pos += N;
        return B;
    }
};

void AppendWord(QByteArray& B, quint16 W)
{
    B.append(static_cast<char>(W >> 8));
    B.append(static_cast<char>(W & 0xFF));
}

// A configuration record's head: kind 1, then the payload length.
void AppendRecordHead(QByteArray& B, int PayloadLength)
{
    B.append('\x01');
    B.append(static_cast<char>(PayloadLength));
}

// Built in place: the harness should spend its time in the simulator.
QByteArray BuiltFile(TInput& In)
{
    const quint16 DeviceType = In.Byte() % 17;
    const int Count = In.Byte() % 24;
    QByteArray List;
    QByteArray Records;
    List.reserve(2 * Count);
    Records.reserve(Count * (5 + InfoBytes));
    int Next = 6; // the first data byte of a frame
    for (int K = 0; K < Count && In.Has(1); ++K) {
        const quint16 Type = 100 + In.Byte() % 85;
        char Info[InfoBytes] = {};
        const size_t Taken = qMin<size_t>(InfoBytes, In.Size - In.Pos);
        std::memcpy(Info, In.Data + In.Pos, Taken);
        In.Pos += Taken;
        if (const TQKSimChannelRow* Row = FindSimChannel(Type); Row && Row->Width > 0) {
            Info[0] = static_cast<char>(Next);
            Info[1] = static_cast<char>(Next + Row->Item1Width);
            Next += Row->Width;
        }
        AppendWord(List, Type);
        AppendRecordHead(Records, 3 + InfoBytes);
        AppendWord(Records, Type);
        Records.append('\x01');
        Records.append(Info, InfoBytes);
    }
    static const QByteArray Start = DateTimeToBcd7(44000.5);
    QByteArray F;
    F.reserve(12 + 5 + List.size() + Records.size());
    F.append("\x01\x0C", 2);
    F.append(Start);
    AppendWord(F, DeviceType);
    AppendWord(F, 7);
    F.append('\x01');
    AppendRecordHead(F, 3 + static_cast<int>(List.size()));
    AppendWord(F, DeviceType);
    F.append('\x01');
    F.append(List);
    F.append(Records);
    return F;
}

QByteArray RawFile(TInput& In)
{
    const size_t Length = (static_cast<size_t>(In.Byte()) << 8) | In.Byte();
    return In.Take(Length);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    TInput In{Data, Size};
    const QByteArray File = (In.Byte() & 1) ? BuiltFile(In) : RawFile(In);
    TQKSimCore Core;
    TQKSimConfig Config;
    QString Message;
    const TDateTime Now = 45000.25;
    if (LoadSimFile(File, Config, Message))
        Core.ApplyConfig(Config, Now);
    Core.StartRun(Now);
    Core.DataRunning = true;
    while (In.Has(2)) {
        const uint8_t Selector = In.Byte();
        QByteArray Frame = In.Take(In.Byte());
        const auto& Types = Core.Config().SimCompTypes;
        if ((Selector & 0x80) && Frame.size() >= 3 && !Types.isEmpty()) {
            const quint16 Type = Types[(Selector & 0x7F) % Types.size()];
            Frame[1] = static_cast<char>(Type >> 8);
            Frame[2] = static_cast<char>(Type & 0xFF);
        }
        const QByteArray Reply = Core.HandleCommand(Frame, Now);
        // every reply and data frame must fit one frame with a true length byte
        if (!Reply.isEmpty() && (Reply.size() > 255 || static_cast<quint8>(Reply[0]) != Reply.size()))
            __builtin_trap();
        const QByteArray Tick = Core.Tick();
        if (Tick.size() > 255)
            __builtin_trap();
    }
    return 0;
}
