#pragma once
// Calibration of the fluorometers and the turbidity sensor: the multi-range
// types 115, 116, 117, 142 and 143 (a raw word and the range byte in force,
// an offset and a slope per range) and the single-range 168.

#include "comp/QKCompTypeFacts.h"
#include "formulas/QKChannelMath.h"

#include <cstdint>
#include <optional>

inline constexpr int kFluorometerMaxRanges = 4;
inline constexpr int kFluorometerCoefsPerRange = 2; // offset, slope
inline constexpr int kChlorophyll168CoefCount = CoefficientTotalOf(168);

// Number of ranges of a multi-range type (115, 142, 143: 2; 116, 117: 4;
// else 0).
int FluorometerRangeCount(int CompType);

// Index 0 .. RangeCount - 1 of a range byte from the wire, nothing for a
// byte outside 1 .. RangeCount: per-range tables are indexed only through it.
std::optional<int> FluorometerRangeIndex(int Range, int RangeCount);

// Upper end of the plausibility window of range 1 .. 4 (lower end 0).
double FluorometerRangeMaximum(int RangeIndex);

// v = C(2r-2) + C(2r-1) raw for the range r in force, 0 for a range outside
// 1 .. RangeCount and for a value outside 0 .. 65.535 (r = 1), 655.35 (2),
// 6553.5 (3), 65535 (4). The range is the channel's CurrentRange.
double MultiRangeFluorometerValue(std::uint16_t Raw, int Range, int RangeCount, TCoefficients C);

// Decimals of a range once it is in force: 115, 142, 143: 3 for range 1, 2
// for any other; 116: 4, 3, 3, 2; 117: 3, 2, 2, 2, and nothing (keep the
// decimals) outside 1 .. 4.
std::optional<int> FluorometerRangeDecimals(int CompType, int Range);

// Default axis of a range: -2 % .. 102 % of its end.
double FluorometerRangeDefaultYMin(double FullScale);
double FluorometerRangeDefaultYMax(double FullScale);

// 168: c1 raw + c0, stored as 0 outside DefaultYMin .. DefaultYMax.
double Chlorophyll168Value(std::uint16_t Raw, TCoefficients C, double DefaultYMin, double DefaultYMax);
