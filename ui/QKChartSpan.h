#pragma once
// Fast walks over a point list: the records of a list lie in contiguous runs,
// so a redraw visits them through plain pointers instead of one lookup per point.

#include "QKLists.h"

#include <cstdint>

// Calls Fn(Records, FirstIndex, Count) for consecutive runs of records that lie
// contiguously in memory, covering Begin..End-1 (clamped to the list).
template <class List, class Fn> void ForEachSpan(List& L, int Begin, int End, Fn&& F)
{
    if (Begin < 0)
        Begin = 0;
    if (End > L.Count())
        End = L.Count();
    auto Addr = [&L](int I) { return reinterpret_cast<std::uintptr_t>(L.GetItem(I)); };
    while (Begin < End) {
        auto* P = L.GetItem(Begin);
        const std::uintptr_t Base = reinterpret_cast<std::uintptr_t>(P);
        auto Contiguous = [&](int M) {
            return Addr(Begin + M) == Base + sizeof(*P) * static_cast<std::uintptr_t>(M);
        };
        // Gallop to a bound, then bisect for the end of the contiguous run.
        int Good = 0;
        int Step = 1;
        while (Begin + Good + Step < End && Contiguous(Good + Step)) {
            Good += Step;
            Step *= 2;
        }
        int Bad = (Begin + Good + Step < End) ? Good + Step : End - Begin;
        while (Bad - Good > 1) {
            int Mid = Good + (Bad - Good) / 2;
            if (Contiguous(Mid))
                Good = Mid;
            else
                Bad = Mid;
        }
        F(P, Begin, Good + 1);
        Begin += Good + 1;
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
