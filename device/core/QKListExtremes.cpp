#include "core/QKListExtremes.h"

#include "core/QKBlendRecords.h"
#include "core/QKLists.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace {
// The records Begin..End-1 of List, all in one chunk.
bool BlendList(const TQKMessDataList& List, int Begin, int End, double& Min, double& Max)
{
    if (Begin >= End)
        return true;
    int Length = 0;
    const TMessData* P = List.Run(Begin, Length);
    return !BlendRecords<true>(P, End - Begin, Min, Max);
}
// Resizes V to N blocks; a growing list adds an eighth ahead, not the doubling of a vector, or
// room for the Expected blocks at once.
template <class T> void Grow(T& V, int N, int Expected = 0)
{
    if (V.capacity() < size_t(N))
        V.reserve(std::max(size_t(N) + size_t(N) / 8, size_t(std::max(Expected, 0))));
    V.resize(size_t(N));
}
} // namespace

void TQKListExtremes::Update(const TQKMessDataList& List, int Changed)
{
    Update(List, Changed, List.Count());
}

void TQKListExtremes::Update(const TQKMessDataList& List, int Changed, int End, int Expected)
{
    constexpr double Inf = std::numeric_limits<double>::infinity();
    const int Blocks = End / Block;
    int From = std::clamp(Changed, 0, End) / Block;
    if (FLevels.empty())
        FLevels.emplace_back();
    TLevel& Base = FLevels[0];
    From = std::min(From, static_cast<int>(Base.size()));
    Grow(Base, Blocks, Expected / Block);
    // Chunk starts are multiples of 64, so a block never spans two chunks.
    for (int b = From; b < Blocks; ++b) {
        const TMessData* P = &List.Record(b * Block);
        double Min = Inf, Max = -Inf;
        const bool Plain = !BlendRecords<true>(P, Block, Min, Max);
        Base[size_t(b)] = {Plain ? Min : std::nan(""), Max};
    }
    // Each level above from pairs of the one below.
    const int Levels = Blocks >= 2 ? std::bit_width(unsigned(Blocks)) : 1;
    FLevels.resize(static_cast<size_t>(Levels));
    for (int L = 1; L < Levels; ++L) {
        const TLevel& Lower = FLevels[size_t(L - 1)];
        TLevel& Upper = FLevels[size_t(L)];
        const int Count = static_cast<int>(Lower.size()) / 2;
        From = std::min(From / 2, static_cast<int>(Upper.size()));
        Grow(Upper, Count, (Expected / Block) >> L);
        for (int b = From; b < Count; ++b) {
            const TBlock& A = Lower[size_t(2 * b)];
            const TBlock& B = Lower[size_t(2 * b + 1)];
            Upper[size_t(b)] = {std::isnan(A.Min) || std::isnan(B.Min) ? std::nan("")
                                                                       : std::min(A.Min, B.Min),
                                std::max(A.Max, B.Max)};
        }
    }
}

bool TQKListExtremes::Range(const TQKMessDataList& List, int Valid, int Begin, int End, double& Min,
                            double& Max) const
{
    Valid = std::min({Valid, Covered(), End});
    const int First = (Begin + Block - 1) & ~(Block - 1);
    const int Last = Valid & ~(Block - 1);
    if (Begin < 0 || First >= Last || Last != (End & ~(Block - 1)))
        return false;
    Min = std::numeric_limits<double>::infinity();
    Max = -Min;
    // The ends lie within one block each, so within one chunk.
    if (!BlendList(List, Begin, First, Min, Max) || !BlendList(List, Last, End, Min, Max))
        return false;
    int b = First >> BlockBits;
    const int e = Last >> BlockBits;
    while (b < e) {
        // The widest block that starts here and ends within the range.
        int L = std::min(std::countr_zero(unsigned(b) | (1u << 30)), static_cast<int>(FLevels.size()) - 1);
        while (b + (1 << L) > e)
            --L;
        const TBlock& K = FLevels[size_t(L)][size_t(b >> L)];
        if (std::isnan(K.Min))
            return false;
        Min = K.Min < Min ? K.Min : Min;
        Max = K.Max > Max ? K.Max : Max;
        b += 1 << L;
    }
    return true;
}

size_t TQKListExtremes::Bytes() const
{
    size_t N = FLevels.capacity() * sizeof(TLevel);
    for (const TLevel& L : FLevels)
        N += L.capacity() * sizeof(TBlock);
    return N;
}
