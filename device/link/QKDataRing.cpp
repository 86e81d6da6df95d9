#include "link/QKDataRing.h"

#include <algorithm>
#include <cstring>

TQKDataRing::TQKDataRing() : FSlots(new TSlot[RingSize]) {}

bool TQKDataRing::Put(const char* Data, int Length)
{
    const int W = FWriteIndex.load(std::memory_order_relaxed);
    const int N = Next(W);
    if (N == ReadIndex())
        return false;
    const int Kept = std::clamp(Length, 0, SlotBytes);
    FSlots[W].Length = static_cast<quint8>(Kept);
    if (Kept > 0)
        std::memcpy(FSlots[W].Bytes, Data, static_cast<size_t>(Kept));
    FWriteIndex.store(N, std::memory_order_release);
    return true;
}

int TQKDataRing::Pending() const
{
    const int D = WriteIndex() - ReadIndex();
    return D >= 0 ? D : D + RingSize;
}

QByteArray TQKDataRing::Slot(int Index) const
{
    if (Index < 0 || Index >= RingSize)
        return {};
    return QByteArray(FSlots[Index].Bytes, FSlots[Index].Length);
}

bool TQKDataRing::Take(QByteArray& Payload)
{
    const int R = ReadIndex();
    if (R == WriteIndex())
        return false;
    Payload = Slot(R);
    FReadIndex.store(Next(R), std::memory_order_release);
    return true;
}

void TQKDataRing::Reset()
{
    FWriteIndex.store(0, std::memory_order_release);
    FReadIndex.store(0, std::memory_order_release);
    FFlushIndex = 0;
}
