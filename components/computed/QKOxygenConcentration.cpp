/*
 * Converts oxygen saturation, temperature and salinity into concentrations by two solubility
 * equations, and converts between ml/l and mg/l. The raw electrode path first works out a
 * saturation and then joins the Weiss calculation. Missing inputs, temperatures at or below
 * absolute zero and zero divisors give 0, so a result of 0 can also mean that nothing could be
 * computed.
 */
#include "computed/QKOxygenConcentration.h"

#include "formulas/QKOxygenSensorFormulas.h"

#include <cmath>

namespace {

constexpr double kPercent = 100.0;

// Weiss (1970), ml/l, t = TK / 100.
constexpr double kWeissA1 = -173.4292;
constexpr double kWeissA2 = 249.6339;
constexpr double kWeissA3 = 143.3483;
constexpr double kWeissA4 = -21.8492;
constexpr double kWeissB1 = -0.033096;
constexpr double kWeissB2 = 0.014259;
constexpr double kWeissB3 = -0.0017;
constexpr double kWeissTemperatureScale = 100.0;

// Benson and Krause, mg/l.
constexpr double kBkC0 = -139.34411;
constexpr double kBkC1 = 157570.1;
constexpr double kBkC2 = -66423080.0;
constexpr double kBkC3 = 1.2438e10;
constexpr double kBkC4 = -8.621949e11;
constexpr double kBkS0 = 0.017674;
constexpr double kBkS1 = -10.754;
constexpr double kBkS2 = 2140.7;
constexpr double kBkTheta0 = 0.000975;
constexpr double kBkTheta1 = -1.426e-5;
constexpr double kBkTheta2 = 6.436e-8;

std::optional<double> Kelvin(double T)
{
    const double tk = T + kKelvinOffset;
    // Written as a negation so that NaN is rejected too; a test for tk <= 0.0 would let it
    // through.
    if (!(tk > 0.0))
        return std::nullopt;
    return tk;
}

double Cubic(double A0, double A1, double A2, double A3, double X)
{
    // Horner's scheme: coefficients 1, 2, 3, 4 and X = 2 give 11, then 24, then 49.
    return A0 + X * (A1 + X * (A2 + X * A3));
}

} // namespace

double WeissSolubility(double T, double S)
{
    const auto tk = Kelvin(T);
    if (!tk)
        return 0.0;
    // 20 °C gives t = 2.9315. The salinity factor below is then about -0.0059, so salt lowers the
    // solubility.
    const double t = *tk / kWeissTemperatureScale;
    const double exponent = kWeissA1 + kWeissA2 / t + kWeissA3 * std::log(t) + kWeissA4 * t +
                            S * (kWeissB1 + kWeissB2 * t + kWeissB3 * t * t);
    return GuardedExp(exponent).value_or(0.0);
}

double OxygenMlPerLValue(TChannelInput O, TChannelInput T, TChannelInput S)
{
    if (!O || !T || !S)
        return 0.0;
    // The solubility stands for 100 %: at 6 ml/l, a saturation of 80 % gives 4.8 ml/l.
    return ZeroUnlessFinite(WeissSolubility(*T, *S) * *O / kPercent);
}

double OxygenMgPerLFromSaturation(TChannelInput O, TChannelInput T, TChannelInput S)
{
    if (!O || !T || !S)
        return 0.0;
    return ZeroUnlessFinite(WeissSolubility(*T, *S) * kOxygenMgPerMl * *O / kPercent);
}

double OxyAmtMgPerLValue(std::optional<std::uint16_t> Raw113, TCoefficients c, TChannelInput T,
                         TChannelInput S)
{
    if (!Raw113 || !T || !S || !Kelvin(*T))
        return 0.0;
    const double sig = ElectrodeSignal(*Raw113, c);
    const double f = Cubic(Coef(c, 2), Coef(c, 3), Coef(c, 4), Coef(c, 5), *T);
    // The air pressure without its water vapour share; it is a divisor below, hence the test for
    // 0.
    const double dryAir = kOxyAmtFixedAirPressure - WaterVapourPressureBar(*T);
    if (dryAir == 0.0)
        return 0.0;
    // The signal less coefficient 7 is scaled by coefficient 8 and corrected for temperature by
    // the cubic of coefficients 2 to 5. Relating it to oxygen's share of the dry air gives
    // percent.
    const double saturation = (sig - Coef(c, 7)) * Coef(c, 8) * f * kPercent / kOxygenAirFraction / dryAir;
    return OxygenMgPerLFromSaturation(saturation, T, S);
}

double BensonKrauseMgPerLValue(TChannelInput O, TChannelInput T, double AirPressureHpa, TChannelInput S)
{
    if (!O || !T || !S)
        return 0.0;
    const auto tk = Kelvin(*T);
    if (!tk)
        return 0.0;
    const double k = *tk;
    const double t = *T;
    const double p = AirPressureHpa / kHpaPerAtm;
    const double pwv = WaterVapourPressureBar(t);
    const double theta = kBkTheta0 + kBkTheta1 * t + kBkTheta2 * t * t;
    const double fpDenominator = (1.0 - pwv) * (1.0 - theta);
    if (fpDenominator == 0.0)
        return 0.0;
    // The pressure correction relative to one atmosphere: at p = 1 numerator and denominator are
    // equal and fp is 1.
    const double fp = (p - pwv) * (1.0 - theta * p) / fpDenominator;
    // In fresh water the exponent is 0 and fs is 1, leaving c0 unchanged.
    const auto fs = GuardedExp(-*S * (kBkS0 + kBkS1 / k + kBkS2 / (k * k)));
    const auto c0 =
        GuardedExp(kBkC0 + kBkC1 / k + kBkC2 / (k * k) + kBkC3 / (k * k * k) + kBkC4 / (k * k * k * k));
    if (!fs || !c0)
        return 0.0;
    return ZeroUnlessFinite(*c0 * *fs * fp * *O / kPercent);
}

double OxygenMgPerLFromMlPerL(TChannelInput O)
{
    return O ? ZeroUnlessFinite(*O * kOxygenMgPerMl) : 0.0;
}

double OxygenMlPerLFromMgPerL(TChannelInput O)
{
    return O ? ZeroUnlessFinite(*O / kOxygenMgPerMl) : 0.0;
}
