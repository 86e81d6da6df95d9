// Every 1-based reader at every position near both ends of arbitrary input,
// including 0, negative positions and positions beyond the end.

#include "core/QKFunctions.h"

#include <cstdint>

namespace {

using TTimeReader = TDateTime (*)(const QByteArray&, int);

const TTimeReader TimeReaders[] = {
    BcdHHNNToTime,   BcdNNHHToTime,  BinHHNNToTime, BinNNHHToTime,  BinSSNNHHToTime,
    BcdSSNNHHToTime, Bcd7ToDateTime, Bcd4ToDate,    Bcd6ToDateTime,
};

constexpr int Margin = 8;
// A reader takes at most 7 bytes, so positions away from both ends read alike: only the first and
// last Window positions are tried (every position of a long input was most of the target's time).
constexpr int Window = 32;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    // The reader works on the fuzzer's own exact-size buffer, so ASan sees any
    // read past its end (a copy would hide it behind the terminating zero).
    const QByteArray S =
        QByteArray::fromRawData(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
    const int Length = static_cast<int>(S.size());
    volatile double Sink = 0;
    for (int Pos = -Margin; Pos <= Length + Margin; ++Pos) {
        if (Pos == Window && Length - Window > Pos)
            Pos = Length - Window;
        Sink = Sink + GetWordBE(S, Pos) + GetSmallIntBE(S, Pos) + GetLongBE(S, Pos) + GetByte(S, Pos);
        const float F = GetSingleBE(S, Pos);
        if (F != F)
            __builtin_trap(); // a NaN never comes out of the reader
        for (const TTimeReader Read : TimeReaders) {
            const TDateTime T = Read(S, Pos);
            int Y = 0, M = 0, D = 0, H = 0, N = 0, Sec = 0, Ms = 0;
            DecodeDate(T, Y, M, D);
            DecodeTime(T, H, N, Sec, Ms);
            if (!(M >= 1 && M <= 12 && D >= 1 && D <= 31 && H >= 0 && H <= 23))
                __builtin_trap(); // every value read decodes to a real date
            Sink = Sink + T;
        }
    }
    for (int Pos : {INT32_MIN, INT32_MIN + 1, INT32_MAX - 1, INT32_MAX})
        Sink = Sink + GetLongBE(S, Pos) + Bcd7ToDateTime(S, Pos) + GetWordBE(S, Pos);
    BytesToDump(S);
    PositionToStr(S);
    BuildFrame(S);
    return 0;
}
