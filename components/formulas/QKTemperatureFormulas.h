#pragma once
// Calibration of the one-word polynomial channels: temperature (110),
// conductivity (111), redox potential (137) and current velocity (138).

#include "formulas/QKChannelMath.h"

#include <cstdint>

inline constexpr int kTemperatureCoefCount = 3;  // 110: C0 + C1 r + C2 r²
inline constexpr int kConductivityCoefCount = 3; // 111
inline constexpr int kRedoxCoefCount = 2;        // 137: C0 + C1 r
inline constexpr int kVelocityCoefCount = 3;     // 138

inline constexpr double kVelocityMin = 0.0;
inline constexpr double kVelocityMax = 9.999;
// Conductivity ranges above 2 mS/cm are shown with 3 decimals, else 4.
inline constexpr double kConductivityFineRangeMax = 2.0;

// C0 + C1 r + C2 r² in double precision.
double QuadraticCalibration(double Raw, TCoefficients C);

// 110 and 111: the quadratic of the raw word, kept only within the widened
// default axis (1.5 x DefaultYMin .. 1.5 x DefaultYMax around 0, see
// WidenedWindowMin), else 0.
double TemperatureValue(std::uint16_t Raw, TCoefficients C, double DefaultYMin, double DefaultYMax);
double ConductivityValue(std::uint16_t Raw, TCoefficients C, double DefaultYMin, double DefaultYMax);

// 137: C0 + C1 r, never replaced (a non-finite result gives 0).
double RedoxValue(std::uint16_t Raw, TCoefficients C);

// The 32 raw bits of 138 are an IEEE single.
float VelocityRawAsSingle(std::uint32_t RawBits);

// 138: the quadratic of the raw single, kept only within 0 .. 9.999, else 0;
// a NaN or infinite raw single gives 0.
double VelocityValue(std::uint32_t RawBits, TCoefficients C);

// Default decimals of the conductivity channels 111 and 171.
int ConductivityDefaultDecimals(double FullScale);
