#pragma once
// The computations of the calibration dialogs: each gives the new
// coefficients, or nothing where the inputs allow no sound result (a zero
// divisor, equal points), so no zero or infinite slope is ever written.

#include <array>
#include <optional>

// The pH electrode's three-point regression over x = pH - 7, y = voltage.
struct TPhRegression
{
    double Intercept = 0, Slope = 0;
};
std::optional<TPhRegression> PhRegression(const std::array<double, 3>& Ph, const std::array<double, 3>& U);
// Coefficient 3 of the pH sensor from the slope at temperature T.
double PhSlopeCoefficient(double Slope, double T);

// The slope that makes the newest raw word read saturated.
std::optional<double> Saturation112(double C0, double Raw);
std::optional<double> Saturation113(const std::array<double, 9>& C, double Raw, double T);
std::optional<double> Saturation114(const std::array<double, 4>& C, double Raw, double T);

// Two-point calibration of 144 and 154 from the readings at 0 % and 100 %
// and the air pressure: new coefficients 10 and 11 from the stored ones.
struct TTwoPointResult
{
    double C10 = 0, C11 = 0;
};
std::optional<TTwoPointResult> TwoPointOxygen(double U1, double U2, double T, double AirHpa, double C10,
                                              double C11);

// The air-saturation sensor 164: a point with pressure P (dbar), signal S,
// temperature T (°C) and nominal saturation N (%).
struct TAirSatPoint
{
    double Pressure = 0, Signal = 0, Temperature = 0, Nominal = 0;
};
// The oxygen partial pressure the sensor must show at the point's nominal value.
double AirSatTarget(const TAirSatPoint& P, double C9, double C10);
// One point: coefficient 8.
std::optional<double> AirSatOnePoint(const TAirSatPoint& P2, double C6, double C7, double C9, double C10);
// Two points: coefficients 6 and 8.
struct TAirSatResult
{
    double C6 = 0, C8 = 0;
};
std::optional<TAirSatResult> AirSatTwoPoints(TAirSatPoint P1, TAirSatPoint P2, double C7, double C9,
                                             double C10);
