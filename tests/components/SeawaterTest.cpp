/*
 * Checks the seawater formulas at two levels. The basic equations are compared with published
 * check values in their own units: IPTS-68 temperature and, for sound speed and density, pressure
 * in bar. The channel functions on top take ITS-90 temperature and dbar, convert them, and turn
 * missing or non-finite input into 0; a salinity outside its window becomes 0 too. Where the tests
 * undo the conversion beforehand, the same published numbers must come out. The last test covers
 * the range end and the default decimals.
 */
#include "formulas/QKSeawater.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct TStandardCase
{
    double S;   // or R for salinity
    double T68; // °C
    double P;   // dbar for salinity, bar otherwise
    double Expected;
};

// PSS-78 check values of the UNESCO algorithms.
TEST(Pss78, PublishedCheckValues)
{
    const TStandardCase cases[] = {
        {1.0, 15.0, 0.0, 35.0},
        {1.2, 20.0, 2000.0, 37.245628},
        {0.65, 5.0, 1500.0, 27.995347},
        {1.888091, 40.0, 10000.0, 40.0},
    };
    // For salinity the first column is the conductivity ratio: 1.0 at 15 °C and 0 dbar is standard
    // seawater, 35.
    for (const TStandardCase& c : cases)
        EXPECT_NEAR(Pss78Salinity(c.S, c.T68, c.P), c.Expected, 1e-5) << c.S << " " << c.T68;
}

TEST(ChenMillero, PublishedCheckValue)
{
    // c(S = 40, T = 40 °C, P = 10000 dbar) = 1731.995 m/s
    EXPECT_NEAR(ChenMilleroSoundSpeed(40.0, 40.0, 1000.0), 1731.995, 5e-4);
}

// EOS-80 check values (pressure in bar).
TEST(Eos80, PublishedSecantBulkModulus)
{
    const TStandardCase cases[] = {
        {0.0, 5.0, 0.0, 20337.80375},     {0.0, 5.0, 1000.0, 23643.52599},   {0.0, 25.0, 0.0, 22100.72106},
        {0.0, 25.0, 1000.0, 25405.09717}, {35.0, 5.0, 0.0, 22185.93358},     {35.0, 5.0, 1000.0, 25577.49819},
        {35.0, 25.0, 0.0, 23726.34949},   {35.0, 25.0, 1000.0, 27108.94504},
    };
    for (const TStandardCase& c : cases)
        EXPECT_NEAR(Eos80SecantBulkModulus(c.S, c.T68, c.P), c.Expected, 1e-5)
            << c.S << " " << c.T68 << " " << c.P;
}

TEST(Eos80, PublishedDensity)
{
    const TStandardCase cases[] = {
        {0.0, 5.0, 0.0, 999.96675},      {0.0, 5.0, 1000.0, 1044.12802},   {0.0, 25.0, 0.0, 997.04796},
        {0.0, 25.0, 1000.0, 1037.90204}, {35.0, 5.0, 0.0, 1027.67547},     {35.0, 5.0, 1000.0, 1069.48914},
        {35.0, 25.0, 0.0, 1023.34306},   {35.0, 25.0, 1000.0, 1062.53817}, {40.0, 40.0, 1000.0, 1059.82037},
    };
    for (const TStandardCase& c : cases)
        EXPECT_NEAR(Eos80Density(c.S, c.T68, c.P), c.Expected, 1e-5) << c.S << " " << c.T68 << " " << c.P;
}

TEST(SalinityChannel, StandardSeawaterAfterTheTemperatureConversion)
{
    // 14.9964 °C (ITS-90) is 15 °C in IPTS-68: exactly standard seawater.
    EXPECT_NEAR(SalinityValue(42.914, 14.9964, 0.0), 35.0, 5e-5);
    // 15 °C in ITS-90 is 15 x 1.00024 = 15.0036 °C in IPTS-68; the same conductivity in slightly
    // warmer water means a little less salt.
    EXPECT_NEAR(SalinityValue(42.914, 15.0, 0.0), 34.9968, 5e-5);
}

TEST(SalinityChannel, ZeroBelowTheRatioThresholdAndOutsideTheWindow)
{
    // The threshold ratio 0.0005 times 42.914 mS/cm is 0.021457, so this input lies just below it
    // and the next one just above.
    EXPECT_EQ(SalinityValue(0.021456, 10.0, 0.0), 0.0);
    EXPECT_GT(SalinityValue(0.0215, 10.0, 0.0), 0.0);
    EXPECT_EQ(SalinityValue(0.0, 10.0, 0.0), 0.0);
    EXPECT_EQ(SalinityValue(-5.0, 10.0, 0.0), 0.0);
    // Far above seawater: the formula exceeds 65.535.
    EXPECT_GT(SalinityFormula(150.0, 0.0, 0.0), 65.535);
    // A value over the limit becomes 0; it is not cut down to 65.535.
    EXPECT_EQ(SalinityValue(150.0, 0.0, 0.0), 0.0);
}

TEST(SalinityChannel, NaNAndMissingInputsGiveZero)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN compares false with every number, so a range check written as two rejecting comparisons
    // would let it through.
    EXPECT_EQ(SalinityValue(nan, 10.0, 0.0), 0.0);
    EXPECT_EQ(SalinityValue(42.914, nan, 0.0), 0.0);
    EXPECT_EQ(SalinityValue(std::nullopt, 10.0, 0.0), 0.0);
    EXPECT_EQ(SalinityValue(42.914, std::nullopt, 0.0), 0.0);
    EXPECT_EQ(SalinityValue(42.914, 10.0, std::nullopt), 0.0);
}

TEST(SoundVelocityChannel, ConvertsTemperatureAndPressureOnce)
{
    // T68 = 40 and P = 1000 bar from the channels' ITS-90 and dbar values.
    EXPECT_NEAR(SoundVelocityValue(10000.0, 40.0 / 1.00024, 40.0), 1731.995, 5e-4);
    EXPECT_EQ(SoundVelocityValue(std::nullopt, 10.0, 35.0), 0.0);
    EXPECT_EQ(SoundVelocityValue(0.0, 10.0, std::nullopt), 0.0);
    // A forced salinity of 0 is used as it is.
    EXPECT_NEAR(SoundVelocityValue(0.0, 0.0, 0.0), 1402.388, 1e-9);
}

TEST(DensityChannel, ConvertsTemperatureAndPressureOnce)
{
    // Dividing by 1.00024 cancels the channel's own temperature conversion, and 10000 dbar is 1000
    // bar: the inputs of the EOS-80 table.
    EXPECT_NEAR(DensityValue(25.0 / 1.00024, 35.0, 10000.0), 1062.53817, 1e-5);
    EXPECT_NEAR(DensityValue(5.0 / 1.00024, 0.0, 0.0), 999.96675, 1e-5);
    EXPECT_EQ(DensityValue(std::nullopt, 35.0, 0.0), 0.0);
    EXPECT_EQ(DensityValue(10.0, 35.0, std::nullopt), 0.0);
}

TEST(DensityChannel, NonFiniteResultsGiveZero)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(DensityValue(nan, 35.0, 0.0), 0.0);
    EXPECT_EQ(DensityValue(10.0, 35.0, inf), 0.0);
    EXPECT_EQ(SoundVelocityValue(inf, 10.0, 35.0), 0.0);
}

// The added 0.5 matters for a result a trace below 35: 34.99999 becomes 35.49999 and then 35,
// where truncation alone would give 34.
TEST(SalinityChannel, RangeEndsAndDecimals)
{
    // 0.5 added, truncated toward zero.
    EXPECT_EQ(SalinityRangeEnd(42.914, 14.9964, 0.0), 35.0);
    EXPECT_EQ(SalinityRangeEnd(0.0, 35.0, 1000.0), 0.0);
    EXPECT_EQ(SalinityDefaultDecimals(2.0), 4);
    // The limit itself still belongs to the finer setting: 2.0 gives 4 decimals, 2.01 gives 3 for
    // salinity and 2 for the other two.
    EXPECT_EQ(SalinityDefaultDecimals(2.01), 3);
    EXPECT_EQ(SoundVelocityDefaultDecimals(2.0), 4);
    EXPECT_EQ(SoundVelocityDefaultDecimals(2.01), 2);
    EXPECT_EQ(DensityDefaultDecimals(2.01), 2);
}

} // namespace
