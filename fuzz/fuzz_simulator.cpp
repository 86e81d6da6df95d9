// Loads an arbitrary simulation file into the simulated instrument and sends
// it arbitrary commands, with a data-frame second after each of them.
// Input: a 16-bit big-endian file length, the file, then commands, each a
// selector byte, a length byte and that many frame bytes. A selector with
// bit 0x80 readdresses the command to one of the listed components, so the
// fuzzer reaches the replies of every type.
#include "QKFunctions.h"
#include "QKSimCore.h"
#include "QKSimFileReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size < 2)
        return 0;
    const size_t FileLength = qMin<size_t>(Size - 2, (static_cast<size_t>(Data[0]) << 8) | Data[1]);
    const QByteArray File(reinterpret_cast<const char*>(Data + 2), static_cast<qsizetype>(FileLength));
    TQKSimCore Core;
    TQKSimConfig Config;
    QString Message;
    const TDateTime Now = 45000.25;
    if (LoadSimFile(File, Config, Message))
        Core.ApplyConfig(Config, Now);
    Core.StartRun(Now);
    Core.DataRunning = true;
    size_t Pos = 2 + FileLength;
    while (Pos + 2 <= Size) {
        const uint8_t Selector = Data[Pos];
        const size_t Length = qMin<size_t>(Data[Pos + 1], Size - Pos - 2);
        QByteArray Frame(reinterpret_cast<const char*>(Data + Pos + 2), static_cast<qsizetype>(Length));
        Pos += 2 + Length;
        const auto& Types = Core.Config().SimCompTypes;
        if ((Selector & 0x80) && Frame.size() >= 3 && !Types.isEmpty()) {
            const quint16 Type = Types[(Selector & 0x7F) % Types.size()];
            Frame[1] = static_cast<char>(Type >> 8);
            Frame[2] = static_cast<char>(Type & 0xFF);
        }
        const QByteArray Reply = Core.HandleCommand(Frame, Now);
        if (!Reply.isEmpty() && (Reply.size() > 255 || static_cast<quint8>(Reply[0]) != Reply.size()))
            __builtin_trap(); // a reply must always fit one frame
        const QByteArray Tick = Core.Tick();
        if (Tick.size() > 255)
            __builtin_trap();
    }
    return 0;
}
