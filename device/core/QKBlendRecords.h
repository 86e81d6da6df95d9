#pragma once
// The tight extremes pass over contiguous records shared by the curve drawing and the list's
// extremes summary.

#include "core/QKLists.h"

// Blends the values of Y[0..N-1] into Min and Max as `V < Min ? V : Min` does (a NaN value never
// becomes an extreme unless Min already is one), four chains side by side so the comparisons do
// not wait for each other. Returns whether one of the records is a gap, or with CountNaN a NaN.
template <bool CountNaN>
[[gnu::always_inline]] inline bool BlendRecords(const TMessData* Y, int N, double& Min, double& Max)
{
    double Lo[4], Hi[4];
    for (int u = 0; u < 4; ++u) {
        Lo[u] = Min;
        Hi[u] = Max;
    }
    bool Gap = false;
    int i = 0;
    for (; i + 4 <= N; i += 4)
        for (int u = 0; u < 4; ++u) {
            const double V = Y[i + u].Value;
            Gap |= Y[i + u].Gap;
            if constexpr (CountNaN)
                Gap |= V != V;
            Lo[u] = V < Lo[u] ? V : Lo[u];
            Hi[u] = V > Hi[u] ? V : Hi[u];
        }
    for (; i < N; ++i) {
        const double V = Y[i].Value;
        Gap |= Y[i].Gap;
        if constexpr (CountNaN)
            Gap |= V != V;
        Lo[0] = V < Lo[0] ? V : Lo[0];
        Hi[0] = V > Hi[0] ? V : Hi[0];
    }
    Min = Lo[0];
    Max = Hi[0];
    for (int u = 1; u < 4; ++u) {
        Min = Lo[u] < Min ? Lo[u] : Min;
        Max = Hi[u] > Max ? Hi[u] : Max;
    }
    return Gap;
}
