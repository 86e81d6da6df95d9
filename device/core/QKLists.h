#pragma once
// The point list every time series is kept in: sample time stamps, comment
// marks and each channel's values. Item 0 is a gap sentinel; item n is sample n.

#include "core/QKListExtremes.h"

#include <QtGlobal>
#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <new>
#include <utility>
#include <vector>

struct TMessData
{
    double Value = 0;    // time stamp, comment time or physical value
    quint32 Raw1 = 0;    // first raw word of the sample
    quint32 Raw2 = 0;    // second raw word of the sample
    quint8 Tag = 1;      // 1 when added; comment kind; measuring range
    bool Gap = false;    // no data here: a drawn line breaks
    qint32 PixelPos = 0; // cached by the chart
};
static_assert(sizeof(TMessData) == 24, "a point is 24 bytes");

class TQKMessDataList
{
  public:
    TQKMessDataList();
    virtual ~TQKMessDataList() = default;

    int Count() const { return FCount; }
    // Appends a record (Tag 1, Gap false) and returns its index.
    int Add()
    {
        AddRecord();
        return FCount - 1;
    }
    // The same, returning the record: its index is Count() - 1.
    TMessData& AddRecord()
    {
        if (FCount >= ChunkStart(FChunkCount))
            AddChunk();
        return *new (&At(FCount++)) TMessData{};
    }
    // Appends records as Add does, up to N of them and no further than the
    // chunk the first lies in, so they lie together in memory: N becomes how
    // many, the first is returned. Any two lists keep the same indexes in
    // one chunk.
    TMessData* AddRun(int& N)
    {
        if (FCount >= ChunkStart(FChunkCount))
            AddChunk();
        N = std::min(N, ChunkRunFrom(FCount));
        TMessData* First = &At(FCount);
        for (int I = 0; I < N; ++I)
            new (First + I) TMessData{};
        FCount += N;
        return First;
    }
    // Index outside 0..Count-1 throws std::out_of_range. Inline: a replay
    // reaches every point several times.
    TMessData* GetItem(int Index)
    {
        if (Index < 0 || Index >= FCount)
            ThrowOutOfRange();
        // Written or not, the record counts as changed for the extremes.
        if (Index < FChangedFrom)
            FChangedFrom = Index;
        return &At(Index);
    }
    const TMessData* GetItem(int Index) const
    {
        if (Index < 0 || Index >= FCount)
            ThrowOutOfRange();
        return &At(Index);
    }
    TMessData& operator[](int Index) { return *GetItem(Index); }
    const TMessData& operator[](int Index) const { return *GetItem(Index); }
    // Neither checked against the count nor marked as changed: for a thread
    // that knows the record is there while another one adds records (and
    // changes the count), such as the calibration of a replay.
    TMessData& Record(int Index) { return At(Index); }
    const TMessData& Record(int Index) const { return At(Index); }
    // Records from Index on count as changed for the extremes.
    void MarkChanged(int Index) { FChangedFrom = std::min(FChangedFrom, std::max(Index, 0)); }
    // Frees every record and adds a fresh sentinel.
    virtual void Clear();
    // Moves the last record down while its predecessor has a greater Value,
    // never below index 1.
    void SortLast();
    // Reserves room for Count records without moving existing ones.
    void Reserve(int Count);
    // Appends the page-aligned pieces of the mapped chunks that hold records
    // Begin..End-1 (reserved before; heap chunks are left out): another thread
    // may have their pages made (QKListPrefault.h) while this one adds the records.
    void AppendMappedPieces(int Begin, int End, std::vector<std::pair<char*, size_t>>& Pieces) const;
    // How many records from Index on lie together in memory where the list
    // holds them, its count aside: for a thread that may not read the count.
    static int ChunkRunFrom(int Index) { return int(ChunkStart(ChunkOf(Index) + 1) - Index); }
    // The records below Below are never read again: the memory of the mapped
    // chunks' whole pages below it goes back to the system (what is read there
    // after reads as zeros). For a thread that may not read the count while
    // another one adds records: the records below Below must be there.
    void ForgetBelow(int Below);
    // The records from Index on that lie contiguously in memory (up to the
    // end of the list), so long walks need no lookup per point.
    TMessData* Run(int Index, int& RunLength);
    const TMessData* Run(int Index, int& RunLength) const;
    // The block extremes of the values (QKListExtremes.h): brought up to the records by
    // UpdateExtremes, valid for the records below ExtremesValid (a multiple of the block).
    void UpdateExtremes()
    {
        FExtremes.Update(*this, FChangedFrom);
        FChangedFrom = FCount;
    }
    // The extremes brought up to the records below End by a thread that owns them while another
    // one adds records (Changed: the first record not in them before; Expected: how many the list
    // will hold); the count is not read, and what counts as changed stays as it is until
    // ExtremesCover.
    void ExtendExtremes(int Changed, int End, int Expected)
    {
        FExtremes.Update(*this, Changed, End, Expected);
    }
    // Every record below End is in the extremes as it is now: only records from End on count as
    // changed.
    void ExtremesCover(int End) { FChangedFrom = End; }
    int ExtremesValid() const
    {
        return std::min(FExtremes.Covered(), FChangedFrom & ~(TQKListExtremes::Block - 1));
    }
    // Lowest and highest value of records Begin..End-1 through the extremes; false where they do not
    // serve (see TQKListExtremes::Range).
    bool RangeExtremes(int Begin, int End, double& Min, double& Max) const
    {
        return FExtremes.Range(*this, ExtremesValid(), Begin, End, Min, Max);
    }
    size_t ExtremesBytes() const { return FExtremes.Bytes(); }

  private:
    // Records live in chunks that double in size: the first holds FirstChunk
    // records, so a short list costs little, and a long one needs few chunks.
    // O(1) indexing, stable addresses and no copying when the list grows.
    // A chunk's records are written when added, so pages of it that no record
    // reached yet take no memory.
    static constexpr int FirstChunkBits = 6;
    static constexpr unsigned FirstChunk = 1u << FirstChunkBits;
    static constexpr int MaxChunks = 32 - FirstChunkBits;
    struct TChunkFree
    {
        TChunkFree() noexcept : Mapped(0) {}
        explicit TChunkFree(size_t Bytes) noexcept : Mapped(Bytes) {}
        void operator()(TMessData* P) const;
        size_t Mapped; // bytes of a chunk mapped on its own, 0 for the heap
    };
    using TChunk = std::unique_ptr<TMessData[], TChunkFree>;

    static int ChunkOf(int Index)
    {
        return std::bit_width(unsigned(Index) + FirstChunk) - 1 - FirstChunkBits;
    }
    // Index of a chunk's first record.
    static qint64 ChunkStart(int Chunk) { return (qint64(FirstChunk) << Chunk) - FirstChunk; }
    static TChunk NewChunk(int Chunk);
    TMessData& At(int Index)
    {
        const int C = ChunkOf(Index);
        return FChunks[size_t(C)][size_t(Index - ChunkStart(C))];
    }
    const TMessData& At(int Index) const { return const_cast<TQKMessDataList*>(this)->At(Index); }
    void AddSentinel();
    void AddChunk();
    [[noreturn]] static void ThrowOutOfRange();

    std::array<TChunk, MaxChunks> FChunks;
    // The counts change with every record: a cache line of their own, so that
    // threads reading records and the list's other fields do not share it
    // with the thread that adds them.
    alignas(64) int FChunkCount = 0;
    int FCount = 0;
    // Records from here on may differ from what the extremes were made of.
    int FChangedFrom = 0;
    // Written by the one thread that forgets records.
    int FForgotten = 0;
    alignas(64) TQKListExtremes FExtremes;
};
