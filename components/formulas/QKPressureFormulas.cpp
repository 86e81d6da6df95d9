/*
 * Compensates a raw pressure word with the sensor's temperature word through three quadratics: the
 * offset and the factor come from the temperature, the pressure from the corrected reading. The
 * type queries give the number of coefficients and whether the zero offset applies.
 */
#include "formulas/QKPressureFormulas.h"

namespace {

constexpr int kType106 = 106;
constexpr int kType131 = 131;
constexpr int kType135 = 135;

double Quadratic(double A, double B, double C, double X)
{
    return A + B * X + C * X * X;
}

} // namespace

int PressureCoefCount(int CompType)
{
    switch (CompType) {
    case kType106:
    case kType131:
    case kType135:
        return CoefficientTotalOf(quint16(CompType));
    default:
        return 0;
    }
}

bool PressureHasZeroOffset(int CompType)
{
    return CompType == kType131;
}

double PressureValue(std::uint16_t PressureRaw, std::uint16_t TempRaw, TCoefficients C, bool WithZeroOffset)
{
    const double p = PressureRaw;
    const double t = TempRaw;
    const double zeroOffset = Quadratic(Coef(C, 0), Coef(C, 1), Coef(C, 2), t);
    const double tempFactor = Quadratic(Coef(C, 3), Coef(C, 4), Coef(C, 5), t);
    const double x = (p - zeroOffset) * tempFactor;
    double value = Quadratic(Coef(C, 6), Coef(C, 7), Coef(C, 8), x);
    // C9 is in metres and is converted to dbar before the sum, so the window below tests the
    // shifted value.
    if (WithZeroOffset)
        value += Coef(C, 9) / MetresPerDbar;
    return ZeroOutside(value, kPressureMin, kPressureMax);
}

int PressureDefaultDecimals(double FullScale)
{
    // A range end of exactly 1000 already gets one decimal.
    return FullScale >= kPressureOneDecimalFrom ? 1 : 2;
}
