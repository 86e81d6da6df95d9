#pragma once
// Calibration of the newer conductivity sensor 171 and the computed specific
// conductance 32799.

#include "formulas/QKChannelMath.h"

#include <cstdint>

inline constexpr int kConductivity171CoefCount = 4; // c0 .. c3 of a cubic
// Specific conductance refers the conductivity to 25 °C (IPTS-68) with 2 %
// per kelvin.
inline constexpr double kSpecificConductanceReferenceT = 25.0;
inline constexpr double kSpecificConductancePerKelvin = 0.02;

// 171: c0 + c1 R + c2 R² + c3 R³, stored as 0 outside the widened default
// axis (1.5 x DefaultYMin .. 1.5 x DefaultYMax around 0). Default decimals:
// ConductivityDefaultDecimals (QKTemperatureFormulas.h).
double Conductivity171Value(std::uint16_t Raw, TCoefficients C, double DefaultYMin, double DefaultYMax);

// 32799: C / ((1.00024 T - 25) x 0.02 + 1); 0 without an input and where the
// denominator vanishes (T = -24.994 °C).
double SpecificConductanceValue(TChannelInput C, TChannelInput T);
