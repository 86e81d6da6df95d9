/*
 * Converts raw fluorometer words to values and supplies the decimals and default axis of a range.
 * For the multi-range types the range byte is first checked and turned into a zero-based index,
 * which then selects the coefficient pair, the upper limit and the decimals. A byte that fails the
 * check gives the value 0.
 */
#include "formulas/QKFluorometerFormulas.h"

#include <array>

namespace {

constexpr std::array<double, kFluorometerMaxRanges> kRangeMaximum{65.535, 655.35, 6553.5, 65535.0};

struct TRangeDecimals
{
    int CompType;
    std::array<int, kFluorometerMaxRanges> Decimals;
    // Decimals for a range outside 1 .. RangeCount; -1 keeps the current ones.
    int OtherDecimals;
};

// The trailing zeros of 115, 142 and 143 only fill the array, as their index stops at the range
// count.
constexpr std::array<TRangeDecimals, 5> kTypes{{
    {115, {3, 2, 0, 0}, 2},
    {116, {4, 3, 3, 2}, -1},
    {117, {3, 2, 2, 2}, -1},
    {142, {3, 2, 0, 0}, 2},
    {143, {3, 2, 0, 0}, 2},
}};

const TRangeDecimals* FindType(int CompType)
{
    for (const TRangeDecimals& t : kTypes)
        if (t.CompType == CompType)
            return &t;
    return nullptr;
}

} // namespace

int FluorometerRangeCount(int CompType)
{
    // Without the bounds test the cast would wrap, and 65651 would be taken for type 115.
    const TCompTypeLayout* L =
        CompType >= 0 && CompType <= 0xFFFF ? CompTypeLayout(quint16(CompType)) : nullptr;
    return L ? L->Ranges : 0;
}

std::optional<int> FluorometerRangeIndex(int Range, int RangeCount)
{
    // The last test protects the four-entry tables even when a caller passes a larger RangeCount.
    if (Range < 1 || Range > RangeCount || Range > kFluorometerMaxRanges)
        return std::nullopt;
    return Range - 1;
}

double FluorometerRangeMaximum(int RangeIndex)
{
    if (RangeIndex < 0 || RangeIndex >= kFluorometerMaxRanges)
        return 0.0;
    return kRangeMaximum[RangeIndex];
}

double MultiRangeFluorometerValue(std::uint16_t Raw, int Range, int RangeCount, TCoefficients C)
{
    const std::optional<int> index = FluorometerRangeIndex(Range, RangeCount);
    if (!index)
        return 0.0;
    // Range 3 has index 2, so its offset is C4 and its slope C5.
    const std::size_t first = static_cast<std::size_t>(*index) * kFluorometerCoefsPerRange;
    const double v = Coef(C, first) + Coef(C, first + 1) * Raw;
    return ZeroOutside(v, 0.0, FluorometerRangeMaximum(*index));
}

std::optional<int> FluorometerRangeDecimals(int CompType, int Range)
{
    const TRangeDecimals* t = FindType(CompType);
    if (!t)
        return std::nullopt;
    // Range 3 of type 115 has no index and falls through to 2 decimals; range 5 of type 116 ends
    // with nothing, and the caller keeps its decimals.
    if (const std::optional<int> index = FluorometerRangeIndex(Range, FluorometerRangeCount(CompType)))
        return t->Decimals[*index];
    if (t->OtherDecimals < 0)
        return std::nullopt;
    return t->OtherDecimals;
}

double FluorometerRangeDefaultYMin(double FullScale)
{
    return PaddedRangeMin(0.0, FullScale);
}

double FluorometerRangeDefaultYMax(double FullScale)
{
    return PaddedRangeMax(0.0, FullScale);
}

double Chlorophyll168Value(std::uint16_t Raw, TCoefficients C, double DefaultYMin, double DefaultYMax)
{
    return ZeroOutside(Coef(C, 1) * Raw + Coef(C, 0), DefaultYMin, DefaultYMax);
}
