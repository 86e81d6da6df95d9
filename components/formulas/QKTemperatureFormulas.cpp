/*
 * Applies a linear or quadratic calibration to a raw value and decides what becomes of a result
 * out of range. Temperature and conductivity share one path with a window derived from the default
 * axis, velocity has a fixed window, and redox replaces only non-finite results.
 */
#include "formulas/QKTemperatureFormulas.h"

#include <bit>

namespace {

double QuadraticInPaddedWindow(double Raw, TCoefficients C, double DefaultYMin, double DefaultYMax)
{
    return ZeroOutside(QuadraticCalibration(Raw, C), WidenedWindowMin(DefaultYMin),
                       WidenedWindowMax(DefaultYMax));
}

} // namespace

double QuadraticCalibration(double Raw, TCoefficients C)
{
    return Coef(C, 0) + Coef(C, 1) * Raw + Coef(C, 2) * Raw * Raw;
}

double TemperatureValue(std::uint16_t Raw, TCoefficients C, double DefaultYMin, double DefaultYMax)
{
    return QuadraticInPaddedWindow(Raw, C, DefaultYMin, DefaultYMax);
}

double ConductivityValue(std::uint16_t Raw, TCoefficients C, double DefaultYMin, double DefaultYMax)
{
    return QuadraticInPaddedWindow(Raw, C, DefaultYMin, DefaultYMax);
}

double RedoxValue(std::uint16_t Raw, TCoefficients C)
{
    // Outside the range the value stays; only a corrupt coefficient is refused.
    return ZeroUnlessFinite(Coef(C, 0) + Coef(C, 1) * Raw);
}

float VelocityRawAsSingle(std::uint32_t RawBits)
{
    // Reinterprets the bits instead of converting the number: 0x3F800000 becomes 1.0, where a
    // plain cast would give 1065353216.
    return std::bit_cast<float>(RawBits);
}

double VelocityValue(std::uint32_t RawBits, TCoefficients C)
{
    // A NaN raw single makes the polynomial NaN, which the window rejects.
    return ZeroOutside(QuadraticCalibration(VelocityRawAsSingle(RawBits), C), kVelocityMin, kVelocityMax);
}

int ConductivityDefaultDecimals(double FullScale)
{
    // Exactly 2 mS/cm still gets 4 decimals.
    return FullScale > kConductivityFineRangeMax ? 3 : 4;
}
