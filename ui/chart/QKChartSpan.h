#pragma once
// Fast walks over a point list: the records of a list lie in contiguous runs,
// so a redraw visits them through plain pointers instead of one lookup per point.

#include "core/QKLists.h"

#include <algorithm>
#include <cstdint>

// Calls Fn(Records, FirstIndex, Count) for consecutive runs of records that lie
// contiguously in memory, covering Begin..End-1 (clamped to the list).
template <class List, class Fn> void ForEachSpan(List& L, int Begin, int End, Fn&& F)
{
    if (Begin < 0)
        Begin = 0;
    if (End > L.Count())
        End = L.Count();
    while (Begin < End) {
        int Length = 0;
        auto* P = L.Run(Begin, Length);
        Length = std::min(Length, End - Begin);
        F(P, Begin, Length);
        Begin += Length;
    }
}

// Rounds a pixel coordinate to int without overflow; NaN and far-off values land far outside any plot.
inline int FastPixel(double V)
{
    constexpr double Far = 1e9;
    if (!(V >= -Far))
        V = V != V ? Far : -Far;
    else if (V > Far)
        V = Far;
    return static_cast<int>(static_cast<long long>(V + Far + 0.5) - static_cast<long long>(Far));
}
