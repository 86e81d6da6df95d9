/*
 * Computes salinity, sound speed and density of seawater from polynomial fits whose coefficient
 * tables are stored lowest power first, as Poly expects. The channel functions return 0 for a
 * missing input, convert the temperature to T68, call the standard function and filter its result.
 * Sound speed and density take the salinity as an input, so it has to be computed first for the
 * same sample. Nothing here keeps state between calls.
 */
#include "formulas/QKSeawater.h"

#include <array>
#include <cmath>

namespace {

// Polynomial a0 + a1 x + a2 x² + ..., evaluated by Horner's rule.
template <std::size_t N> double Poly(const std::array<double, N>& A, double X)
{
    double result = 0.0;
    // The test compares before it decrements, so the body sees N-1 down to 0 and the unsigned
    // index never wraps inside it. With A = {1, 2, 3} and X = 2 the result goes 3, 8, 17, which is
    // 1 + 2*2 + 3*4.
    for (std::size_t i = N; i-- > 0;)
        result = result * X + A[i];
    return result;
}

// --- PSS-78 ---
constexpr std::array<double, 6> kSalA{0.0080, -0.1692, 25.3851, 14.0941, -7.0261, 2.7081};
// These terms add up to 0 and those of kSalA to 35, so at rt = 1 the temperature correction
// vanishes and the salinity is 35.
constexpr std::array<double, 6> kSalB{0.0005, -0.0056, -0.0066, -0.0375, 0.0636, -0.0144};
constexpr double kSalK = 0.0162;
constexpr double kSalReferenceT = 15.0;
// rT(T): conductivity ratio of standard seawater at T to that at 15 °C.
constexpr std::array<double, 5> kSalC{0.6766097, 2.00564e-2, 1.104259e-4, -6.9698e-7, 1.0031e-9};
// Rp(R, T, p): pressure correction.
constexpr std::array<double, 3> kSalE{2.070e-5, -6.370e-10, 3.989e-15};
// The leading 1.0 is the constant term of the denominator in the pressure correction, so
// Pss78Salinity adds none itself.
constexpr std::array<double, 3> kSalD12{1.0, 3.426e-2, 4.464e-4};
constexpr std::array<double, 2> kSalD34{4.215e-1, -3.107e-3};

// --- UNESCO 1983 sound speed (Chen and Millero), pressure in bar ---
constexpr std::array<double, 6> kCw0{1402.388, 5.03711, -5.80852e-2, 3.3420e-4, -1.47800e-6, 3.1464e-9};
constexpr std::array<double, 5> kCw1{0.153563, 6.8982e-4, -8.1788e-6, 1.3621e-7, -6.1185e-10};
constexpr std::array<double, 5> kCw2{3.1260e-5, -1.7107e-6, 2.5974e-8, -2.5335e-10, 1.0405e-12};
constexpr std::array<double, 3> kCw3{-9.7729e-9, 3.8504e-10, -2.3643e-12};
constexpr std::array<double, 5> kA0{1.389, -1.262e-2, 7.164e-5, 2.006e-6, -3.21e-8};
constexpr std::array<double, 5> kA1{9.4742e-5, -1.2580e-5, -6.4885e-8, 1.0507e-8, -2.0122e-10};
constexpr std::array<double, 4> kA2{-3.9064e-7, 9.1041e-9, -1.6002e-10, 7.988e-12};
constexpr std::array<double, 3> kA3{1.100e-10, 6.649e-12, -3.389e-13};
constexpr std::array<double, 2> kB0{-1.922e-2, -4.42e-5};
constexpr std::array<double, 2> kB1{7.3637e-5, 1.7945e-7};
constexpr std::array<double, 2> kD{1.727e-3, -7.9836e-6};

// --- EOS-80 one-atmosphere density ---
constexpr std::array<double, 6> kRhoW{999.842594,  6.793952e-2,  -9.095290e-3,
                                      1.001685e-4, -1.120083e-6, 6.536332e-9};
constexpr std::array<double, 5> kRhoS{8.24493e-1, -4.0899e-3, 7.6438e-5, -8.2467e-7, 5.3875e-9};
constexpr std::array<double, 3> kRhoS15{-5.72466e-3, 1.0227e-4, -1.6546e-6};
constexpr double kRhoS2 = 4.8314e-4;

// --- EOS-80 secant bulk modulus, bar ---
constexpr std::array<double, 5> kKw{19652.21, 148.4206, -2.327105, 1.360477e-2, -5.155288e-5};
constexpr std::array<double, 4> kKS{54.6746, -0.603459, 1.09987e-2, -6.1670e-5};
constexpr std::array<double, 3> kKS15{7.944e-2, 1.6483e-2, -5.3009e-4};
constexpr std::array<double, 4> kAw{3.239908, 1.43713e-3, 1.16092e-4, -5.77905e-7};
constexpr std::array<double, 3> kAS{2.2838e-3, -1.0981e-5, -1.6078e-6};
constexpr double kAS15 = 1.91075e-4;
constexpr std::array<double, 3> kBw{8.50935e-5, -6.12293e-6, 5.2787e-8};
constexpr std::array<double, 3> kBS{-9.9348e-7, 2.0816e-8, 9.1697e-10};

constexpr int kFineDecimals = 4;
constexpr int kCoarseSalinityDecimals = 3;
constexpr int kCoarseSeawaterDecimals = 2;
constexpr double kFineConductivityRangeMax = 2.0;

} // namespace

double Pss78Salinity(double R, double T68, double PressureDbar)
{
    const double p = PressureDbar;
    // kSalE begins with the first power of p, hence the extra factor p; at p = 0 the correction rp
    // is exactly 1.
    const double rp = 1.0 + p * Poly(kSalE, p) / (Poly(kSalD12, T68) + R * Poly(kSalD34, T68));
    const double rt = R / (rp * Poly(kSalC, T68));
    // Both salinity tables are polynomials in the square root of rt, so their index 2 belongs to
    // rt itself. A negative ratio is not rejected here but in SalinityFormula; fabs keeps the root
    // real.
    const double x = std::sqrt(std::fabs(rt));
    const double dT = T68 - kSalReferenceT;
    const double deltaS = dT / (1.0 + kSalK * dT) * Poly(kSalB, x);
    return Poly(kSalA, x) + deltaS;
}

double ChenMilleroSoundSpeed(double S, double T68, double PressureBar)
{
    const double T = T68;
    const double P = PressureBar;
    // Horner's rule again, this time in P, with each coefficient itself a polynomial in T. At T =
    // 0 and P = 0 only the first entry of kCw0 is left, 1402.388 m/s.
    const double cw = ((Poly(kCw3, T) * P + Poly(kCw2, T)) * P + Poly(kCw1, T)) * P + Poly(kCw0, T);
    const double a = ((Poly(kA3, T) * P + Poly(kA2, T)) * P + Poly(kA1, T)) * P + Poly(kA0, T);
    const double b = Poly(kB0, T) + Poly(kB1, T) * P;
    // This term depends on the pressure alone, so kD is evaluated at P and not at T.
    const double d = Poly(kD, P);
    // S * sqrt(|S|) is S to the power 1.5; for a negative S it stays a real number with the sign
    // of S instead of becoming NaN.
    return cw + a * S + b * S * std::sqrt(std::fabs(S)) + d * S * S;
}

double Eos80SurfaceDensity(double S, double T68)
{
    const double sr = std::sqrt(std::fabs(S));
    return Poly(kRhoW, T68) + Poly(kRhoS, T68) * S + Poly(kRhoS15, T68) * S * sr + kRhoS2 * S * S;
}

double Eos80SecantBulkModulus(double S, double T68, double PressureBar)
{
    const double T = T68;
    const double P = PressureBar;
    const double s15 = S * std::sqrt(std::fabs(S));
    const double k0 = Poly(kKw, T) + Poly(kKS, T) * S + Poly(kKS15, T) * s15;
    const double a = Poly(kAw, T) + Poly(kAS, T) * S + kAS15 * s15;
    const double b = Poly(kBw, T) + Poly(kBS, T) * S;
    // The modulus is quadratic in P, and k0 is its value at P = 0.
    return k0 + (a + b * P) * P;
}

double Eos80Density(double S, double T68, double PressureBar)
{
    const double k = Eos80SecantBulkModulus(S, T68, PressureBar);
    // The two exact comparisons only prevent a division by zero. A NaN passes both and is turned
    // into 0 later by DensityValue.
    if (k == 0.0)
        return 0.0;
    // With P = 100 bar and k = 20000 bar the factor is 0.995, so a surface density of 1000 becomes
    // about 1005 kg/m³.
    const double compression = 1.0 - PressureBar / k;
    if (compression == 0.0)
        return 0.0;
    return Eos80SurfaceDensity(S, T68) / compression;
}

double SalinityFormula(double C, double T, double p)
{
    const double r = C / kStandardConductivity;
    // The test is negated because every ordered comparison with NaN is false. The limit lies at
    // about 0.0215 mS/cm.
    if (!(r >= kMinConductivityRatio))
        return 0.0;
    // The pressure stays in dbar here, while the sound speed and density functions need it in bar.
    return Pss78Salinity(r, T68FromT90(T), p);
}

double SalinityValue(TChannelInput C, TChannelInput T, TChannelInput p)
{
    if (!C || !T || !p)
        return 0.0;
    // The window belongs to the stored value only; SalinityRangeEnd uses the same formula without
    // it.
    return ZeroOutside(SalinityFormula(*C, *T, *p), kSalinityMin, kSalinityMax);
}

double SoundVelocityValue(TChannelInput p, TChannelInput T, TChannelInput S)
{
    if (!p || !T || !S)
        return 0.0;
    return ZeroUnlessFinite(ChenMilleroSoundSpeed(*S, T68FromT90(*T), *p / kDbarPerBar));
}

double DensityValue(TChannelInput T, TChannelInput S, TChannelInput p)
{
    if (!T || !S || !p)
        return 0.0;
    return ZeroUnlessFinite(Eos80Density(*S, T68FromT90(*T), *p / kDbarPerBar));
}

double SalinityRangeEnd(double C, double T, double p)
{
    return RoundedRangeEnd(SalinityFormula(C, T, p));
}

int SalinityDefaultDecimals(double ConductivityFullScale)
{
    // A full scale of exactly 2 mS/cm still counts as the fine range.
    return ConductivityFullScale > kFineConductivityRangeMax ? kCoarseSalinityDecimals : kFineDecimals;
}

int SoundVelocityDefaultDecimals(double ConductivityFullScale)
{
    return ConductivityFullScale > kFineConductivityRangeMax ? kCoarseSeawaterDecimals : kFineDecimals;
}

int DensityDefaultDecimals(double ConductivityFullScale)
{
    // Density shares the sound velocity rule, so a change there affects both channels.
    return SoundVelocityDefaultDecimals(ConductivityFullScale);
}
