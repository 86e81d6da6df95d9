#pragma once
// Seawater properties of the computed channels: practical salinity (PSS-78),
// sound speed (UNESCO 1983, Chen and Millero) and in-situ density (EOS-80
// with its secant bulk modulus).
//
// The standard functions take the IPTS-68 temperature the standards were
// fitted to; the channel functions take the instrument's ITS-90 temperature
// and convert it once (T68 = 1.00024 T90).

#include "formulas/QKChannelMath.h"

// Conductivity of standard seawater C(35, 15, 0) in mS/cm.
inline constexpr double kStandardConductivity = 42.914;
// Below this conductivity ratio the salinity is 0.
inline constexpr double kMinConductivityRatio = 0.0005;
inline constexpr double kSalinityMin = 0.0;
inline constexpr double kSalinityMax = 65.535;
inline constexpr double kDbarPerBar = 10.0;

// Range of the sound velocity and density channels (their constructor's).
inline constexpr double kSoundVelocityRangeMin = 1400.0;
inline constexpr double kSoundVelocityFullScale = 1600.0;
inline constexpr double kDensityRangeMin = 900.0;
inline constexpr double kDensityFullScale = 1100.0;
inline constexpr double kSalinityRangeMin = 0.0;
inline constexpr double kSalinityFullScale = 100.0;

// --- the standards ---

// PSS-78 practical salinity from the conductivity ratio R = C / C(35,15,0),
// T68 in °C and pressure in dbar.
double Pss78Salinity(double R, double T68, double PressureDbar);

// UNESCO 1983 sound speed in m/s; S practical salinity, T68 in °C, pressure
// in bar.
double ChenMilleroSoundSpeed(double S, double T68, double PressureBar);

// EOS-80 density at one atmosphere, kg/m³.
double Eos80SurfaceDensity(double S, double T68);
// EOS-80 secant bulk modulus K(S, T, P) in bar.
double Eos80SecantBulkModulus(double S, double T68, double PressureBar);
// EOS-80 in-situ density rho(S, T, 0) / (1 - P / K(S, T, P)) in kg/m³; 0
// where the denominator vanishes.
double Eos80Density(double S, double T68, double PressureBar);

// --- the computed channels 32768, 32769 and 32770 ---
// Inputs are the values of the input channels for the same sample: C in
// mS/cm, T in °C (ITS-90), p in dbar, S practical salinity. A missing input
// gives 0.

// The salinity formula without the channel's window: 0 below the conductivity
// ratio 0.0005 (also for NaN).
double SalinityFormula(double C, double T, double p);

// 32768: the formula, stored as 0 outside 0 .. 65.535.
double SalinityValue(TChannelInput C, TChannelInput T, TChannelInput p);

// 32769: no range check; a non-finite result gives 0.
double SoundVelocityValue(TChannelInput p, TChannelInput T, TChannelInput S);

// 32770: in-situ density, no range check; a non-finite result gives 0.
double DensityValue(TChannelInput T, TChannelInput S, TChannelInput p);

// Range end of the salinity channel: the formula + 0.5, truncated toward zero.
// RangeMin: (conductivity RangeMin, temperature FullScale, pressure FullScale);
// FullScale: (conductivity FullScale, temperature RangeMin, pressure RangeMin).
double SalinityRangeEnd(double C, double T, double p);

// Default decimals from the conductivity channel's FullScale: salinity 4, or
// 3 above 2 mS/cm; sound velocity and density 4, or 2 above 2 mS/cm.
int SalinityDefaultDecimals(double ConductivityFullScale);
int SoundVelocityDefaultDecimals(double ConductivityFullScale);
int DensityDefaultDecimals(double ConductivityFullScale);
