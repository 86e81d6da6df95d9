#pragma once
// The point list every time series is kept in: sample time stamps, comment
// marks and each channel's values. Item 0 is a gap sentinel; item n is sample n.

#include <QtGlobal>
#include <memory>
#include <vector>

struct TMessData
{
    double Value = 0;      // time stamp, comment time or physical value
    quint32 Raw1 = 0;      // first raw word of the sample
    quint32 Raw2 = 0;      // second raw word of the sample
    quint8 Tag = 1;        // 1 when added; comment kind; measuring range
    bool Gap = false;      // no data here: a drawn line breaks
    qint32 PixelPos = 0;   // cached by the chart
};
static_assert(sizeof(TMessData) == 24, "a point is 24 bytes");

class TQKMessDataList
{
public:
    TQKMessDataList();
    virtual ~TQKMessDataList() = default;

    int Count() const { return FCount; }
    // Appends a record (Tag 1, Gap false) and returns its index.
    int Add();
    // Index outside 0..Count-1 throws std::out_of_range.
    TMessData* GetItem(int Index);
    const TMessData* GetItem(int Index) const;
    TMessData& operator[](int Index) { return *GetItem(Index); }
    const TMessData& operator[](int Index) const { return *GetItem(Index); }
    // Frees every record and adds a fresh sentinel.
    virtual void Clear();
    // Moves the last record down while its predecessor has a greater Value,
    // never below index 1.
    void SortLast();
    // Reserves room for Count records without moving existing ones.
    void Reserve(int Count);
    // The records from Index on that lie contiguously in memory (up to the
    // end of the list), so long walks need no lookup per point.
    TMessData* Run(int Index, int& RunLength);
    const TMessData* Run(int Index, int& RunLength) const;

private:
    // Records live in fixed-size chunks: O(1) indexing, stable addresses and
    // no copying when the list grows.
    static constexpr int ChunkBits = 14;
    static constexpr int ChunkSize = 1 << ChunkBits;
    TMessData& At(int Index) { return FChunks[Index >> ChunkBits][Index & (ChunkSize - 1)]; }
    const TMessData& At(int Index) const { return FChunks[Index >> ChunkBits][Index & (ChunkSize - 1)]; }
    void AddSentinel();

    std::vector<std::unique_ptr<TMessData[]>> FChunks;
    int FCount = 0;
};
