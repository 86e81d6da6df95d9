#pragma once
// Small helpers shared by the channel formulas: coefficient access, the
// plausibility window, optional inputs of computed channels and the rounding
// of range ends.

#include <cmath>
#include <cstddef>
#include <optional>
#include <span>

// The value of another channel for the same sample. Empty when the channel
// has no such input (the assembly left the link empty); computed channels
// then store 0.
using TChannelInput = std::optional<double>;

// The instrument keeps calibration coefficients as IEEE singles; the channel
// base holds them as an array of float.
using TCoefficients = std::span<const float>;

// Coefficient I as a double; a coefficient the channel does not have reads 0,
// as an unanswered coefficient query leaves it.
inline double Coef(TCoefficients C, std::size_t I)
{
    return I < C.size() ? static_cast<double>(C[I]) : 0.0;
}

// True when V lies in [Lo, Hi]; false for NaN.
inline bool InWindow(double V, double Lo, double Hi)
{
    return V >= Lo && V <= Hi;
}

// A value outside its plausibility window is stored as 0, not as a gap.
inline double ZeroOutside(double V, double Lo, double Hi)
{
    return InWindow(V, Lo, Hi) ? V : 0.0;
}

// Formulas without a window still never hand on NaN or infinity.
inline double ZeroUnlessFinite(double V)
{
    return std::isfinite(V) ? V : 0.0;
}

// Range ends derived from a formula get 0.5 added and are truncated toward
// zero.
inline double RoundedRangeEnd(double V)
{
    return std::isfinite(V) ? std::trunc(V + 0.5) : 0.0;
}

// The instrument's temperatures are ITS-90; the seawater standards expect
// IPTS-68.
inline constexpr double kT68PerT90 = 1.00024;
inline double T68FromT90(double T90)
{
    return kT68PerT90 * T90;
}

// The plausibility window of 110, 111 and 171: their default axis widened by
// half of each end's magnitude, that is 1.5 x DefaultYMin .. 1.5 x DefaultYMax
// for an axis around 0. An axis end beyond 0 on the far side (a range from
// 5 °C) widens the same way instead of narrowing, so that no value of the
// measuring range is refused.
inline constexpr double kWindowWidening = 0.5;
inline double WidenedWindowMin(double DefaultYMin)
{
    return DefaultYMin - kWindowWidening * std::fabs(DefaultYMin);
}
inline double WidenedWindowMax(double DefaultYMax)
{
    return DefaultYMax + kWindowWidening * std::fabs(DefaultYMax);
}

// Default axis padding of a measuring range: 2 % of its span on each side.
inline constexpr double kAxisPadding = 0.02;
inline double PaddedRangeMin(double RangeMin, double FullScale)
{
    return RangeMin - kAxisPadding * (FullScale - RangeMin);
}
inline double PaddedRangeMax(double RangeMin, double FullScale)
{
    return FullScale + kAxisPadding * (FullScale - RangeMin);
}

// e^X overflows a double from X = 710 on; such an exponent (or NaN) yields
// nothing and the formula stores 0.
inline constexpr double kMaxExpArgument = 710.0;
inline std::optional<double> GuardedExp(double X)
{
    if (!(X < kMaxExpArgument))
        return std::nullopt;
    return std::exp(X);
}

// Celsius to kelvin.
inline constexpr double kKelvinOffset = 273.15;
