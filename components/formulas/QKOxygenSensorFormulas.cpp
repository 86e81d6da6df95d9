/*
 * Turns raw oxygen words into saturation values, compensated for temperature and pressure where
 * the sensor type calls for it. Each calculated saturation passes through Saturation, which
 * replaces implausible results with 0. The sensors with their own temperature word fill S, X and T
 * before any denominator is tested, so an early return leaves Value at 0 but still delivers the
 * intermediate results.
 */
#include "formulas/QKOxygenSensorFormulas.h"

#include <cmath>

namespace {

constexpr double kPercent = 100.0;
// 144, 154: the pressure term counts hundredths of the coefficient per dbar.
constexpr double kPressureTermScale = 0.01;
constexpr double kOxygen154ReferenceT = 25.0;

double Cubic(double A0, double A1, double A2, double A3, double X)
{
    return A0 + X * (A1 + X * (A2 + X * A3));
}

double Saturation(double V)
{
    // NaN fails the window test too and becomes 0. A value just outside is not clamped to the
    // nearer end: -0.3 and 700 both give 0.
    return ZeroOutside(V, kSaturationMin, kSaturationMax);
}

double LinearSignal(std::uint32_t Raw, TCoefficients C)
{
    return Coef(C, 1) * Raw + Coef(C, 0);
}

double LinearTemperatureTerm(std::uint16_t TempRaw, TCoefficients C)
{
    return Coef(C, 3) * TempRaw + Coef(C, 2);
}

} // namespace

double WaterVapourPressureBar(double T)
{
    const double tk = T + kKelvinOffset;
    // The negated comparison also catches NaN. At 20 °C the exponent is about -3.77, which gives
    // roughly 0.023 bar.
    if (!(tk > 0.0))
        return 0.0;
    return std::exp(kVapourA - kVapourB / tk - kVapourC / (tk * tk));
}

double ElectrodeSignal(std::uint32_t Raw, TCoefficients C)
{
    return Coef(C, 0) + Coef(C, 1) * Raw;
}

double OxyguardValue(std::uint16_t Raw, TCoefficients C)
{
    return Saturation(ElectrodeSignal(Raw, C));
}

double OxyAmtValue(std::uint16_t Raw, TCoefficients C, TChannelInput T)
{
    if (!T)
        return 0.0;
    const double t = *T;
    const double et = Cubic(Coef(C, 2), Coef(C, 3), Coef(C, 4), Coef(C, 5), t);
    const double dryAir = Coef(C, 6) - WaterVapourPressureBar(t);
    if (dryAir == 0.0)
        return 0.0;
    const double u = ElectrodeSignal(Raw, C);
    // Dividing by the air fraction and by dryAir relates the signal to the oxygen pressure of
    // humid air. For C6 = 1.013 and 20 °C dryAir is about 0.990, and the oxygen share about 0.207
    // bar.
    return Saturation((u - Coef(C, 7)) * Coef(C, 8) * et * kPercent / kOxygenAirFraction / dryAir);
}

double OxyAmtPressureValue(std::uint16_t Raw, TCoefficients C, TChannelInput T, TChannelInput D)
{
    if (!T || !D)
        return 0.0;
    // For 1000 dbar and 10 °C the exponent is 0.115 - 0.29 = -0.175 and the factor about 0.84.
    const auto factor = GuardedExp(kOxyAmtPressureFactor * *D - kOxyAmtTemperatureFactor * *T);
    if (!factor)
        return 0.0;
    return Saturation((ElectrodeSignal(Raw, C) - Coef(C, 2)) * Coef(C, 3) * *factor);
}

double Oxygen144Temperature(std::uint16_t TempRaw, TCoefficients C)
{
    return Cubic(Coef(C, 13), Coef(C, 14), Coef(C, 15), Coef(C, 16), LinearTemperatureTerm(TempRaw, C));
}

double Oxygen154Temperature(std::uint16_t TempRaw, TCoefficients C)
{
    return Cubic(Coef(C, 12), Coef(C, 13), Coef(C, 14), Coef(C, 15), LinearTemperatureTerm(TempRaw, C));
}

double Oxygen164Temperature(std::uint16_t TempRaw, TCoefficients C)
{
    return Coef(C, 5) * LinearTemperatureTerm(TempRaw, C) + Coef(C, 4);
}

TOxygenSensorResult Oxygen144Value(std::uint16_t OxygenRaw, std::uint16_t TempRaw, TCoefficients C,
                                   TChannelInput P)
{
    TOxygenSensorResult r;
    r.S = LinearSignal(OxygenRaw, C);
    r.X = LinearTemperatureTerm(TempRaw, C);
    r.T = Oxygen144Temperature(TempRaw, C);
    const double k1 = Coef(C, 4) + Coef(C, 5) * r.T;
    // The coefficients run downwards here: C9 is the constant, C8 goes with T, C7 with S and C6
    // with their product.
    const double k2 = Coef(C, 9) + Coef(C, 8) * r.T + Coef(C, 7) * r.S + Coef(C, 6) * r.T * r.S;
    if (k1 == 0.0 || k2 == 0.0)
        return r;
    const double v = (1.0 / k1 + 1.0 / k2) * Coef(C, 11) + Coef(C, 10);
    // With C12 = 0.004 a pressure of 1000 dbar multiplies the value by 1.04.
    r.Value = Saturation((1.0 + kPressureTermScale * P.value_or(0.0) * Coef(C, 12)) * v);
    return r;
}

TOxygenSensorResult Oxygen154Value(std::uint16_t OxygenRaw, std::uint16_t TempRaw, TCoefficients C,
                                   TChannelInput P)
{
    TOxygenSensorResult r;
    r.S = LinearSignal(OxygenRaw, C);
    r.X = LinearTemperatureTerm(TempRaw, C);
    r.T = Oxygen154Temperature(TempRaw, C);
    // At 25 °C k1 is 1 whatever C7 holds, and k2 reduces to S + C6.
    const double k1 = (r.T - kOxygen154ReferenceT) * Coef(C, 7) + 1.0;
    const double k2 = (r.S - Coef(C, 9)) * k1 + Coef(C, 6) + Coef(C, 9);
    if (k1 == 0.0 || k2 == 0.0)
        return r;
    const double v = (Coef(C, 4) / k1 + Coef(C, 5) / k2) * Coef(C, 11) + Coef(C, 10);
    r.Value = Saturation((1.0 + kPressureTermScale * P.value_or(0.0) * Coef(C, 8)) * v);
    return r;
}

TOxygenSensorResult Oxygen164Value(std::uint16_t OxygenRaw, std::uint16_t TempRaw, TCoefficients C,
                                   TChannelInput P)
{
    TOxygenSensorResult r;
    r.S = LinearSignal(OxygenRaw, C);
    r.X = LinearTemperatureTerm(TempRaw, C);
    r.T = Oxygen164Temperature(TempRaw, C);
    const double y = (r.S - Coef(C, 6)) * Coef(C, 7) * Coef(C, 8);
    // Unlike in 144 and 154, the pressure coefficient is used without the factor 0.01, so 1000
    // dbar needs C9 = 0.00004 for 1.04.
    const double z = (1.0 + P.value_or(0.0) * Coef(C, 9)) * y;
    const double magnusDenominator = kMagnusB + r.T;
    if (magnusDenominator == 0.0)
        return r;
    // Slightly below -243.12 °C the quotient becomes hugely positive, so the zero test alone would
    // not prevent an overflow.
    const auto e = GuardedExp(kMagnusA * r.T / magnusDenominator);
    if (!e)
        return r;
    // At 20 °C the vapour pressure is about 23.3 hPa; with C10 = 1013 q is about 207.3, and a z of
    // that size reads 100.
    const double q = (Coef(C, 10) - kMagnusBase * *e) * kOxygenAirFraction;
    if (q == 0.0)
        return r;
    r.Value = Saturation(kPercent * z / q);
    return r;
}
