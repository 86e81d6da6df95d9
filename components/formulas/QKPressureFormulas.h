#pragma once
// Calibration of the pressure channels 106, 131 and 135: a raw pressure word
// and the sensor's own temperature word become a pressure in dbar.

#include "comp/QKCompTypeFacts.h"
#include "core/QKUnits.h"
#include "formulas/QKChannelMath.h"

#include <cstdint>

inline constexpr double kPressureMin = -3276.8;
inline constexpr double kPressureMax = 65535.0;
// A measuring range of 1000 dbar or more is shown with one decimal, else two.
inline constexpr double kPressureOneDecimalFrom = 1000.0;

// Number of coefficients of a pressure type (0 for any other type): 106 and
// 135 C0..C8, 131 also C9, a zero offset in metres.
int PressureCoefCount(int CompType);

// Whether the type carries the vertical zero offset C9 (131).
bool PressureHasZeroOffset(int CompType);

// Temperature-compensated pressure in dbar, in double precision:
// o = C0 + C1 t + C2 t², k = C3 + C4 t + C5 t², x = (p - o) k,
// value = C6 + C7 x + C8 x² (+ C9 / 1.019716 with the zero offset);
// outside -3276.8 .. 65535 (or NaN) gives 0.
double PressureValue(std::uint16_t PressureRaw, std::uint16_t TempRaw, TCoefficients C, bool WithZeroOffset);

// Default decimals from the measuring range end.
int PressureDefaultDecimals(double FullScale);
