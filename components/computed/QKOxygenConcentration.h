#pragma once
// Oxygen concentration of the computed oxygen channels: saturation in % to
// ml/l after the solubility of Weiss (1970), to mg/l after Benson and Krause
// (32796), and the conversions between the two units.
//
// Every function stores 0 when an input is missing, when the temperature is
// at or below absolute zero, or when an exponent reaches 710 (e^710
// overflows a double).

#include "formulas/QKChannelMath.h"

#include <cstdint>
#include <optional>

// mg of oxygen per ml at standard conditions.
inline constexpr double kOxygenMgPerMl = 1.4289;
// 32775 assumes the air pressure of its sensor as a constant, in bar.
inline constexpr double kOxyAmtFixedAirPressure = 1.1013;
// Standard atmosphere in hPa (32796: air pressure to atm).
inline constexpr double kHpaPerAtm = 1013.25;
// Computed oxygen channels show three decimals, not read from the settings.
inline constexpr int kOxygenConcentrationDecimals = 3;
// Temperatures the default axis range of 32789 and 32793 assumes (the
// temperature range of the instrument's sensors).
inline constexpr double kOxygenRangeTemperatureFullScale = 32.0;
inline constexpr double kOxygenRangeTemperatureMin = -2.0;

// Oxygen solubility C*(T, S) in ml/l after Weiss; T in °C, S practical
// salinity.
double WeissSolubility(double T, double S);

// 32773 (from 112), 32777 (from 114), 32789 (from 144), 32793 (from 154):
// C*(T, S) x O / 100 in ml/l, O the saturation in %. For 32789 and 32793 T is
// the sensor's own temperature (Oxygen144Temperature, Oxygen154Temperature).
double OxygenMlPerLValue(TChannelInput O, TChannelInput T, TChannelInput S);

// C*(T, S) x 1.4289 x O / 100 in mg/l: the range ends of 32775.
double OxygenMgPerLFromSaturation(TChannelInput O, TChannelInput T, TChannelInput S);

// 32775 (from 113): the saturation computed again from the 113 raw word with
// its coefficients c0 .. c8 (c6 unused, the air pressure fixed at 1.1013 bar),
// then C*(T, S) x 1.4289 x saturation / 100 in mg/l.
double OxyAmtMgPerLValue(std::optional<std::uint16_t> Raw113, TCoefficients C113, TChannelInput T,
                         TChannelInput S);

// 32796 (from 164): Benson and Krause in mg/l with T the 164 sensor's T field
// and its c10 (air pressure, hPa).
double BensonKrauseMgPerLValue(TChannelInput O, TChannelInput T, double AirPressureHpa, TChannelInput S);

// Second channel of a pair: 32774, 32778, 32790, 32794 (mg/l) = O x 1.4289;
// 32776, 32797 (ml/l) = O / 1.4289.
double OxygenMgPerLFromMlPerL(TChannelInput O);
double OxygenMlPerLFromMgPerL(TChannelInput O);
