#pragma once
// Lowest and highest value of a point list in aligned blocks of 32, 64, 128, ...
// records, so the extremes of a long range take a few blocks instead of every
// record. Only whole blocks are kept; the list says from where they are stale.

#include "core/QKPopulatedMemory.h"

#include <cstddef>
#include <vector>

struct TMessData;
class TQKMessDataList;

class TQKListExtremes
{
  public:
    static constexpr int BlockBits = 5;
    static constexpr int Block = 1 << BlockBits;

    // Computes the blocks again from the one holding record Changed on, up to the list's last whole block.
    void Update(const TQKMessDataList& List, int Changed);
    // The same up to the last whole block below End, reading neither the list's count nor its
    // records from End on: for a thread that owns the records below End while another adds more.
    // Room is made at once for the blocks of Expected records: no growing step by step.
    void Update(const TQKMessDataList& List, int Changed, int End, int Expected = 0);
    // Records covered by whole blocks (a multiple of Block).
    int Covered() const { return FLevels.empty() ? 0 : static_cast<int>(FLevels[0].size()) * Block; }
    // Lowest and highest Value of List's records Begin..End-1: whole blocks below Valid (see
    // TQKMessDataList::ExtremesValid) from the summary, the records at either end one by one.
    // False, Min and Max undefined, where no whole block lies in the range or a record of it is a
    // gap or NaN: the caller then looks at the records themselves.
    bool Range(const TQKMessDataList& List, int Valid, int Begin, int End, double& Min, double& Max) const;
    // Heap bytes the blocks take.
    size_t Bytes() const;

  private:
    struct TBlock
    {
        double Min, Max; // Min NaN: the block holds a gap or a NaN
    };
    // Made at the first paint of a long list: its pages come in one call each.
    using TLevel = std::vector<TBlock, TQKPopulatedAllocator<TBlock>>;
    std::vector<TLevel> FLevels; // level L: blocks of Block << L records
};
