// Arbitrary bytes from a GPS port, cut into chunks as reads would cut them.

#include "gps/QKGPSDecoder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static TQKGPSDecoder Decoder;
    Decoder.Now = [] { return 46000.0; };
    size_t Pos = 0;
    while (Pos < Size) {
        // The first byte of each chunk is its length.
        const size_t Len = std::min<size_t>(Size - Pos - 1, Data[Pos] % 64 + 1);
        Decoder.FeedNMEA(QByteArray(reinterpret_cast<const char*>(Data + Pos + 1), int(Len)));
        Decoder.Tick();
        Pos += Len + 1;
    }
    if (Decoder.Carry().size() > TQKGPSDecoder::MaxSentence)
        __builtin_trap();
    return 0;
}
