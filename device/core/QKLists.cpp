#include "core/QKLists.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

TQKMessDataList::TQKMessDataList()
{
    AddSentinel();
}

void TQKMessDataList::AddSentinel()
{
    const int I = Add();
    TMessData& S = At(I);
    S.Value = 0;
    S.Raw1 = S.Raw2 = 0;
    S.Gap = true;
}

int TQKMessDataList::Add()
{
    if ((FCount >> ChunkBits) >= static_cast<int>(FChunks.size()))
        FChunks.push_back(std::make_unique<TMessData[]>(ChunkSize));
    const int I = FCount++;
    At(I) = TMessData{};
    return I;
}

TMessData* TQKMessDataList::GetItem(int Index)
{
    if (Index < 0 || Index >= FCount)
        throw std::out_of_range("List index out of bounds");
    return &At(Index);
}

const TMessData* TQKMessDataList::GetItem(int Index) const
{
    if (Index < 0 || Index >= FCount)
        throw std::out_of_range("List index out of bounds");
    return &At(Index);
}

void TQKMessDataList::Clear()
{
    FChunks.clear();
    FCount = 0;
    AddSentinel();
}

void TQKMessDataList::SortLast()
{
    for (int I = FCount - 1; I > 1 && At(I - 1).Value > At(I).Value; --I)
        std::swap(At(I - 1), At(I));
}

void TQKMessDataList::Reserve(int Count)
{
    const size_t Chunks = static_cast<size_t>((Count + ChunkSize - 1) >> ChunkBits);
    while (FChunks.size() < Chunks)
        FChunks.push_back(std::make_unique<TMessData[]>(ChunkSize));
}

const TMessData* TQKMessDataList::Run(int Index, int& RunLength) const
{
    const TMessData* First = GetItem(Index);
    const int ChunkEnd = ((Index >> ChunkBits) + 1) << ChunkBits;
    RunLength = std::min(ChunkEnd, FCount) - Index;
    return First;
}

TMessData* TQKMessDataList::Run(int Index, int& RunLength)
{
    return const_cast<TMessData*>(std::as_const(*this).Run(Index, RunLength));
}
