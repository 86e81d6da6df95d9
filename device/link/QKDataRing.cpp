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
    Store(W, Data, Length);
    FWriteIndex.store(N, std::memory_order_release);
    return true;
}

int TQKDataRing::PutPending()
{
    const int W = FWriteIndex.load(std::memory_order_relaxed);
    const int N = Next(W);
    if (N == ReadIndex())
        return -1;
    FSlots[W].Length = 0;
    FSlots[W].State = ssPending;
    FWriteIndex.store(N, std::memory_order_release);
    return W;
}

void TQKDataRing::Fill(int Index, const char* Data, int Length)
{
    if (Index >= 0 && Index < RingSize && FSlots[Index].State == ssPending)
        Store(Index, Data, Length);
}

void TQKDataRing::MarkGap(int Index)
{
    if (Index >= 0 && Index < RingSize && FSlots[Index].State == ssPending)
        FSlots[Index].State = ssGap;
}

int TQKDataRing::SettledEnd(int From) const
{
    const int W = WriteIndex();
    for (int I = From; I != W; I = Next(I))
        if (FSlots[I].State == ssPending)
            return I;
    return W;
}

void TQKDataRing::Store(int Index, const char* Data, int Length)
{
    const int Kept = std::clamp(Length, 0, SlotBytes);
    FSlots[Index].Length = static_cast<quint8>(Kept);
    if (Kept > 0)
        std::memcpy(FSlots[Index].Bytes, Data, static_cast<size_t>(Kept));
    FSlots[Index].State = ssData;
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

bool TQKDataRing::Take(QByteArray& Payload, bool& Gap)
{
    const int R = ReadIndex();
    if (R == WriteIndex() || FSlots[R].State == ssPending)
        return false;
    Gap = FSlots[R].State == ssGap;
    Payload = Gap ? QByteArray() : Slot(R);
    FReadIndex.store(Next(R), std::memory_order_release);
    return true;
}

void TQKDataRing::Reset()
{
    FWriteIndex.store(0, std::memory_order_release);
    FReadIndex.store(0, std::memory_order_release);
    FFlushIndex = 0;
}
