#pragma once
// Calibration of the oxygen sensors: the electrochemical sensors 112
// (Oxyguard), 113 and 114 (AMT), and the sensors 144, 154 and 164 with their
// own temperature word.

#include "formulas/QKChannelMath.h"

#include <cstdint>

inline constexpr int kOxyguardCoefCount = 2; // 112
inline constexpr int kOxyAmtCoefCount = 9;   // 113
inline constexpr int kOxyAmtPCoefCount = 4;  // 114
inline constexpr int kOxygen144CoefCount = 17;
inline constexpr int kOxygen154CoefCount = 16;
inline constexpr int kOxygen164CoefCount = 11;
inline constexpr double kSaturationMin = 0.0;
inline constexpr double kSaturationMax = 655.35;
// Oxygen share of dry air.
inline constexpr double kOxygenAirFraction = 0.2095;

// Water vapour pressure in bar (AMT sensors and the Benson-Krause channel):
// e^(11.8571 - 3840.7 / TK - 216961 / TK²); 0 at or below absolute zero.
inline constexpr double kVapourA = 11.8571;
inline constexpr double kVapourB = 3840.7;
inline constexpr double kVapourC = 216961.0;
double WaterVapourPressureBar(double T);

// Electrode signal U = C0 + C1 raw of 112, 113, 114 and 141 (also Sig of the
// 32775 channel).
double ElectrodeSignal(std::uint32_t Raw, TCoefficients C);

// 112: U, stored as 0 outside 0 .. 655.35.
double OxyguardValue(std::uint16_t Raw, TCoefficients C);

// 113: temperature- and water-vapour-compensated saturation,
// (U - C7) C8 ET 100 / 0.2095 / (C6 - pw); C6 air pressure in bar, C7 zero
// offset, C8 slope at 20 °C. 0 without a temperature, for C6 = pw, and outside
// 0 .. 655.35.
double OxyAmtValue(std::uint16_t Raw, TCoefficients C, TChannelInput T);

// 114: (U - C2) C3 e^(0.000115 D - 0.029 T), D in dbar; 0 without temperature
// or pressure, and outside 0 .. 655.35.
inline constexpr double kOxyAmtPressureFactor = 0.000115;
inline constexpr double kOxyAmtTemperatureFactor = 0.029;
double OxyAmtPressureValue(std::uint16_t Raw, TCoefficients C, TChannelInput T, TChannelInput D);

// Result of the sensors with a temperature word: the value and the three
// intermediate results the dialogs show.
struct TOxygenSensorResult
{
    double Value = 0.0;
    double S = 0.0; // linear oxygen signal
    double X = 0.0; // linear temperature term
    double T = 0.0; // sensor temperature, °C
};

// Sensor temperatures from the temperature word (also used by 32789 and
// 32793): 144 c13 + c14 X + c15 X² + c16 X³, 154 c12 .. c15, X = c3 R2 + c2.
double Oxygen144Temperature(std::uint16_t TempRaw, TCoefficients C);
double Oxygen154Temperature(std::uint16_t TempRaw, TCoefficients C);
// 164: c5 X + c4.
double Oxygen164Temperature(std::uint16_t TempRaw, TCoefficients C);

// 144, 154, 164: the pressure P in dbar of the same sample; a missing pressure
// channel counts as 0 dbar. Value 0 for K1 = 0 or K2 = 0 (144, 154), q = 0
// (164) and outside 0 .. 655.35.
TOxygenSensorResult Oxygen144Value(std::uint16_t OxygenRaw, std::uint16_t TempRaw, TCoefficients C,
                                   TChannelInput P);
TOxygenSensorResult Oxygen154Value(std::uint16_t OxygenRaw, std::uint16_t TempRaw, TCoefficients C,
                                   TChannelInput P);
// 164: c10 is the air pressure in hPa; Magnus water vapour pressure in hPa.
inline constexpr double kMagnusBase = 6.112;
inline constexpr double kMagnusA = 17.62;
inline constexpr double kMagnusB = 243.12;
TOxygenSensorResult Oxygen164Value(std::uint16_t OxygenRaw, std::uint16_t TempRaw, TCoefficients C,
                                   TChannelInput P);
