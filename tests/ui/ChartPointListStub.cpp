// Stand-in for the point list until its implementation is in the device library;
// weak, so the real one wins as soon as it links.
#include "QKLists.h"

#include <stdexcept>

#define CHART_WEAK __attribute__((weak))

CHART_WEAK TQKMessDataList::TQKMessDataList()
{
    AddSentinel();
}

CHART_WEAK void TQKMessDataList::AddSentinel()
{
    if ((FCount >> ChunkBits) >= static_cast<int>(FChunks.size()))
        FChunks.push_back(std::make_unique<TMessData[]>(ChunkSize));
    TMessData& S = At(FCount++);
    S = TMessData();
    S.Gap = true;
}

CHART_WEAK int TQKMessDataList::Add()
{
    if ((FCount >> ChunkBits) >= static_cast<int>(FChunks.size()))
        FChunks.push_back(std::make_unique<TMessData[]>(ChunkSize));
    At(FCount) = TMessData();
    return FCount++;
}

CHART_WEAK TMessData* TQKMessDataList::GetItem(int Index)
{
    if (Index < 0 || Index >= FCount)
        throw std::out_of_range("TQKMessDataList index");
    return &At(Index);
}

CHART_WEAK const TMessData* TQKMessDataList::GetItem(int Index) const
{
    if (Index < 0 || Index >= FCount)
        throw std::out_of_range("TQKMessDataList index");
    return &At(Index);
}

CHART_WEAK void TQKMessDataList::Clear()
{
    FChunks.clear();
    FCount = 0;
    AddSentinel();
}

CHART_WEAK void TQKMessDataList::SortLast()
{
    for (int i = FCount - 1; i > 1 && At(i - 1).Value > At(i).Value; --i)
        std::swap(At(i - 1), At(i));
}

CHART_WEAK void TQKMessDataList::Reserve(int Count) {}
