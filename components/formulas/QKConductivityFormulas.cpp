/*
 * Evaluates a cubic calibration and a temperature-compensated conductivity, both falling back to 0
 * instead of an implausible or undefined result.
 */
#include "formulas/QKConductivityFormulas.h"

double Conductivity171Value(std::uint16_t Raw, TCoefficients C, double DefaultYMin, double DefaultYMax)
{
    const double r = Raw;
    const double v = Coef(C, 0) + r * (Coef(C, 1) + r * (Coef(C, 2) + r * Coef(C, 3)));
    return ZeroOutside(v, WidenedWindowMin(DefaultYMin), WidenedWindowMax(DefaultYMax));
}

double SpecificConductanceValue(TChannelInput C, TChannelInput T)
{
    if (!C || !T)
        return 0.0;
    // At T = 35 the denominator is (35.0084 - 25) x 0.02 + 1 = 1.200168, so a conductivity of 60
    // becomes about 49.99.
    const double denominator =
        (T68FromT90(*T) - kSpecificConductanceReferenceT) * kSpecificConductancePerKelvin + 1.0;
    if (denominator == 0.0)
        return 0.0;
    return ZeroUnlessFinite(*C / denominator);
}
