#pragma once
// Calibration of the pH electrode 141: the electrode voltage U = C0 + C1 raw
// becomes a pH with the temperature of the same sample.

#include "formulas/QKChannelMath.h"

#include <cstdint>

inline constexpr int kPhCoefCount = 4; // C0, C1 voltage; C2 zero point; C3 slope
inline constexpr double kPhNeutral = 7.0;
// Temperature factor k = 1.2333e-5 T² - 0.0039093 T + 1.0732.
inline constexpr double kPhTempA = 1.2333e-5;
inline constexpr double kPhTempB = -0.0039093;
inline constexpr double kPhTempC = 1.0732;

struct TPhResult
{
    double Value = 0.0;
    double ElectrodeVoltage = 0.0; // U, whatever the value
};

// v = (U - C2) k / C3 + 7; 0 for C3 <= 0 (or NaN), without a temperature, and
// for a negative (or NaN) result.
TPhResult PhValue(std::uint16_t Raw, TCoefficients C, TChannelInput T);

double PhTemperatureFactor(double T);
