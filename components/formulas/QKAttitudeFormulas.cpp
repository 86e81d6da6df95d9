/*
 * Turns raw words into metres or degrees, using 61 and -61 as markers instead of angles. Pitch and
 * roll share InclinationAngle and differ only in their coefficients.
 */
#include "formulas/QKAttitudeFormulas.h"

#include <cmath>

double AltimeterValue(std::uint16_t Raw, TCoefficients C)
{
    return ZeroUnlessFinite(Coef(C, 1) * Raw + Coef(C, 0));
}

double InclinationAngle(std::uint16_t Raw, double Zero, double Scale)
{
    if (Scale == 0.0)
        return 0.0;
    const double d = (Raw - Zero) / Scale;
    if (std::isnan(d))
        return 0.0;
    // Tested before asin, which gives NaN beyond +-1. With zero 32768 and scale 20000, raw 42768
    // gives d = 0.5 and 30 degrees; raw 62768 gives d = 1.5 and the marker 61.
    if (d < -1.0)
        return -kAngleOutOfRange;
    if (d > 1.0)
        return kAngleOutOfRange;
    const double angle = std::asin(d) * kDegreesPerRadian;
    if (angle < kAngleRangeMin)
        return -kAngleOutOfRange;
    if (angle > kAngleFullScale)
        return kAngleOutOfRange;
    return angle;
}

double PitchValue(std::uint16_t PitchRaw, TCoefficients C)
{
    return InclinationAngle(PitchRaw, Coef(C, 0), Coef(C, 1));
}

double RollValue(std::optional<std::uint16_t> RollRaw, TCoefficients PitchC)
{
    return RollRaw ? InclinationAngle(*RollRaw, Coef(PitchC, 2), Coef(PitchC, 3)) : 0.0;
}

bool IsAngleOutOfRange(double Value)
{
    // Exact comparison works because the markers are assigned, never calculated.
    return Value == kAngleOutOfRange || Value == -kAngleOutOfRange;
}
