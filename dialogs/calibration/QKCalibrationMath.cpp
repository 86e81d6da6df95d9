#include "calibration/QKCalibrationMath.h"

#include <cmath>
#include <utility>

namespace {
constexpr double OxygenFraction = 0.2095;
constexpr double NormalAirHpa = 1013.25;
constexpr double KelvinOffset = 273.15;

bool Usable(double V)
{
    return std::isfinite(V) && V != 0.0;
}

std::optional<double> Finite(double V)
{
    return std::isfinite(V) ? std::optional<double>(V) : std::nullopt;
}
} // namespace

std::optional<TPhRegression> PhRegression(const std::array<double, 3>& Ph, const std::array<double, 3>& U)
{
    constexpr double N = 3;
    double Sx = 0, Sy = 0, Sxy = 0, Sxx = 0;
    for (size_t I = 0; I < 3; ++I) {
        const double X = Ph[I] - 7.0;
        Sx += X;
        Sy += U[I];
        Sxy += X * U[I];
        Sxx += X * X;
    }
    const double D = N * Sxx - Sx * Sx;
    if (!Usable(D))
        return std::nullopt;
    TPhRegression R;
    R.Slope = (N * Sxy - Sx * Sy) / D;
    R.Intercept = (Sy - R.Slope * Sx) / N;
    if (!Usable(R.Slope) || !std::isfinite(R.Intercept))
        return std::nullopt;
    return R;
}

double PhSlopeCoefficient(double Slope, double T)
{
    return Slope * (1.0732 - 0.0039093 * T + 0.000012333 * T * T);
}

std::optional<double> Saturation112(double C0, double Raw)
{
    if (!Usable(Raw))
        return std::nullopt;
    return Finite((100.0 - C0) / Raw);
}

std::optional<double> Saturation113(const std::array<double, 9>& C, double Raw, double T)
{
    const double U = C[0] + C[1] * Raw;
    const double TK = T + KelvinOffset;
    const double Pw = std::exp(11.8571 - 3840.7 / TK - 216961.0 / (TK * TK));
    const double ET = C[2] + C[3] * T + C[4] * T * T + C[5] * T * T * T;
    const double Divisor = (U - C[7]) * ET;
    if (!Usable(Divisor))
        return std::nullopt;
    return Finite((C[6] - Pw) * OxygenFraction / Divisor);
}

std::optional<double> Saturation114(const std::array<double, 4>& C, double Raw, double T)
{
    const double U = C[0] + C[1] * Raw;
    const double Divisor = (U - C[2]) * std::exp(-0.029 * T);
    if (!Usable(Divisor))
        return std::nullopt;
    return Finite(101.7 / Divisor);
}

std::optional<TTwoPointResult> TwoPointOxygen(double U1, double U2, double T, double AirHpa, double C10,
                                              double C11)
{
    const double D = U2 - U1;
    if (!Usable(D))
        return std::nullopt;
    const double Pw = 6.11 * std::pow(10.0, 7.5 * T / (T + 237.3));
    const double F = (AirHpa - Pw) / (NormalAirHpa - Pw) * 100.0;
    TTwoPointResult R{(C10 - U1) / D * F, F / D * C11};
    if (!std::isfinite(R.C10) || !std::isfinite(R.C11))
        return std::nullopt;
    return R;
}

double AirSatTarget(const TAirSatPoint& P, double C9, double C10)
{
    const double Es = 6.112 * std::exp(17.62 * P.Temperature / (P.Temperature + 243.12));
    return (C10 - Es) * (P.Nominal * OxygenFraction) / ((P.Pressure * C9 + 1.0) * 100.0);
}

std::optional<double> AirSatOnePoint(const TAirSatPoint& P2, double C6, double C7, double C9, double C10)
{
    const double E = (P2.Signal - C6) * C7;
    if (!Usable(E))
        return std::nullopt;
    return Finite(AirSatTarget(P2, C9, C10) / E);
}

std::optional<TAirSatResult> AirSatTwoPoints(TAirSatPoint P1, TAirSatPoint P2, double C7, double C9,
                                             double C10)
{
    // Point 1 keeps the lower nominal value.
    if (P2.Nominal < P1.Nominal)
        std::swap(P1, P2);
    const double Q1 = AirSatTarget(P1, C9, C10);
    const double Dq = AirSatTarget(P2, C9, C10) - Q1;
    const double DS = P2.Signal - P1.Signal;
    const double L = DS * C7;
    if (!Usable(Dq) || !Usable(DS) || !Usable(L))
        return std::nullopt;
    TAirSatResult R{P1.Signal - Q1 * (DS / Dq), Dq / L};
    if (!std::isfinite(R.C6) || !Usable(R.C8))
        return std::nullopt;
    return R;
}
