#pragma once
// Calibration of the altimeter 147 and the inclinometer 151 (pitch) with its
// computed roll channel 32792.

#include "formulas/QKChannelMath.h"

#include <cstdint>
#include <optional>

inline constexpr int kAltimeterCoefCount = 2;    // c0 offset, c1 gain
inline constexpr int kInclinometerCoefCount = 4; // c0 pitch zero, c1 pitch scale, c2 roll zero, c3 roll scale
inline constexpr double kAngleRangeMin = -60.0;
inline constexpr double kAngleFullScale = 60.0;
// An angle beyond the measuring range (or beyond the sine range) is stored as
// +-61 and shown as "---".
inline constexpr double kAngleOutOfRange = 61.0;
inline constexpr const char* kAngleOutOfRangeText = "---";
inline constexpr double kDegreesPerRadian = 57.29577951308232;

// 147: c1 raw + c0 in metres, no limit (a non-finite result gives 0).
double AltimeterValue(std::uint16_t Raw, TCoefficients C);

// Angle of one inclinometer axis: 0 for a zero (or NaN) scale or a NaN
// quotient; d = (raw - zero) / scale; beyond +-1 gives +-61; otherwise
// arcsin(d) in degrees, then beyond +-60 gives +-61.
double InclinationAngle(std::uint16_t Raw, double Zero, double Scale);

// 151: pitch from the pitch word with c0, c1.
double PitchValue(std::uint16_t PitchRaw, TCoefficients C);

// 32792: roll from its copy of the pitch channel's roll word with the pitch
// channel's c2, c3; without a pitch channel pass an empty coefficient set
// (scale 0 gives 0) or no raw word.
double RollValue(std::optional<std::uint16_t> RollRaw, TCoefficients PitchC);

// The clamped values 61 and -61 are shown as "---".
bool IsAngleOutOfRange(double Value);
