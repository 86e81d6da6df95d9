#include "core/QKLists.h"

#include "core/QKPopulatedMemory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <utility>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {
// Chunks of a huge page or more are on huge pages where the system has them: a
// long replay then takes one page fault per 2 MB instead of one per 4 KB, which
// was most of its time. Chunks from this size up to a huge page are mapped with
// their pages made at once: one call instead of a page fault per 4 KB, which
// costs more than the records written into them. A chunk is at most as big as
// the list before it, so what is made ahead stays bounded.
constexpr size_t PopulatedChunk = size_t(64) << 10;
} // namespace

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

void TQKMessDataList::TChunkFree::operator()(TMessData* P) const
{
#if defined(__linux__)
    if (Mapped) {
        munmap(P, Mapped);
        return;
    }
#endif
    std::free(P);
}

TQKMessDataList::TChunk TQKMessDataList::NewChunk(int Chunk)
{
    // Raw storage: Add constructs each record in place when it is reached.
    const size_t Bytes = (size_t(FirstChunk) << Chunk) * sizeof(TMessData);
#if defined(__linux__)
    size_t Whole = 0;
    if (Bytes >= HugePageBytes)
        if (void* P = MapHugePages(Bytes, Whole))
            return TChunk(static_cast<TMessData*>(P), TChunkFree{Whole});
    if (Bytes >= PopulatedChunk) {
        void* Raw =
            mmap(nullptr, Bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (Raw != MAP_FAILED)
            return TChunk(static_cast<TMessData*>(Raw), TChunkFree{Bytes});
    }
#endif
    void* P = std::malloc(Bytes);
    if (!P)
        throw std::bad_alloc();
    return TChunk(static_cast<TMessData*>(P));
}

void TQKMessDataList::AddChunk()
{
    if (FChunkCount >= MaxChunks)
        throw std::length_error("List is full");
    FChunks[size_t(FChunkCount)] = NewChunk(FChunkCount);
    ++FChunkCount;
}

void TQKMessDataList::ThrowOutOfRange()
{
    throw std::out_of_range("List index out of bounds");
}

void TQKMessDataList::Clear()
{
    for (int C = 0; C < FChunkCount; ++C)
        FChunks[size_t(C)].reset();
    FChunkCount = 0;
    FCount = 0;
    FChangedFrom = 0;
    FExtremes = TQKListExtremes();
    AddSentinel();
}

void TQKMessDataList::SortLast()
{
    for (int I = FCount - 1; I > 1 && At(I - 1).Value > At(I).Value; --I) {
        std::swap(At(I - 1), At(I));
        FChangedFrom = std::min(FChangedFrom, I - 1);
    }
}

void TQKMessDataList::Reserve(int Count)
{
    while (FChunkCount < MaxChunks && ChunkStart(FChunkCount) < Count)
        AddChunk();
}

void TQKMessDataList::AppendMappedPieces(int Begin, int End,
                                         std::vector<std::pair<char*, size_t>>& Pieces) const
{
    constexpr uintptr_t Page = 4096;
    End = int(std::min<qint64>(End, ChunkStart(FChunkCount)));
    for (int I = std::max(Begin, 0); I < End;) {
        const int C = ChunkOf(I);
        const int Last = int(std::min<qint64>(End, ChunkStart(C + 1)));
        if (FChunks[size_t(C)].get_deleter().Mapped) {
            const TMessData* First = &FChunks[size_t(C)][size_t(I - ChunkStart(C))];
            const uintptr_t From = reinterpret_cast<uintptr_t>(First) & ~(Page - 1);
            const uintptr_t To = (reinterpret_cast<uintptr_t>(First + (Last - I)) + Page - 1) & ~(Page - 1);
            Pieces.emplace_back(reinterpret_cast<char*>(From), size_t(To - From));
        }
        I = Last;
    }
}

void TQKMessDataList::ForgetBelow(int Below)
{
#if defined(__linux__)
    // Whole huge pages: a part of one would split it.
    constexpr uintptr_t Unit = HugePageBytes;
    for (int I = FForgotten; I < Below;) {
        const int C = ChunkOf(I);
        const int Last = int(std::min<qint64>(Below, ChunkStart(C + 1)));
        const TChunk& Chunk = FChunks[size_t(C)];
        if (Chunk.get_deleter().Mapped) {
            // The units from the first one that starts at or after record I to the last one before Below.
            const uintptr_t Base = reinterpret_cast<uintptr_t>(Chunk.get());
            const uintptr_t From = Base + ((uintptr_t(I - ChunkStart(C)) * sizeof(TMessData) + Unit - 1) & ~(Unit - 1));
            const uintptr_t To = Base + ((uintptr_t(Last - ChunkStart(C)) * sizeof(TMessData)) & ~(Unit - 1));
            if (To > From)
                madvise(reinterpret_cast<void*>(From), To - From, MADV_DONTNEED);
            // The rest of a unit waits until the unit is wholly below.
            if (Last == Below) {
                FForgotten = std::max(I, int(ChunkStart(C) + qint64((To - Base) / sizeof(TMessData))));
                return;
            }
        }
        I = Last;
    }
    FForgotten = std::max(FForgotten, Below);
#else
    (void)Below;
#endif
}

const TMessData* TQKMessDataList::Run(int Index, int& RunLength) const
{
    const TMessData* First = GetItem(Index);
    const qint64 ChunkEnd = ChunkStart(ChunkOf(Index) + 1);
    RunLength = int(std::min<qint64>(ChunkEnd, FCount) - Index);
    return First;
}

TMessData* TQKMessDataList::Run(int Index, int& RunLength)
{
    FChangedFrom = std::min(FChangedFrom, std::max(Index, 0));
    return const_cast<TMessData*>(std::as_const(*this).Run(Index, RunLength));
}
