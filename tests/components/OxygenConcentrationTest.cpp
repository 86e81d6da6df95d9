/*
 * Checks the functions that turn oxygen saturation in percent, temperature and salinity into
 * concentrations in ml/l or mg/l, without any channel or device. Known values for fresh water at
 * 20 °C anchor each formula, and comparisons with salt water or lower air pressure check the
 * direction of change. The guard tests expect exactly 0 for missing inputs, NaN and temperatures
 * at which the formula cannot be evaluated. The channels store these results, so a NaN or infinity
 * must not get out.
 */
#include "computed/QKOxygenConcentration.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace {

TEST(WeissSolubility, FreshWaterAt20)
{
    // The solubility alone is the ml/l value at 100 % saturation.
    EXPECT_NEAR(WeissSolubility(20.0, 0.0), 6.35, 0.005);
    // 100 % saturation: 6.352 ml/l, 9.076 mg/l.
    const double mlPerL = OxygenMlPerLValue(100.0, 20.0, 0.0);
    EXPECT_NEAR(mlPerL, 6.352, 5e-4);
    EXPECT_NEAR(OxygenMgPerLFromMlPerL(mlPerL), 9.076, 5e-4);
    // The two conversions must undo each other, apart from rounding.
    EXPECT_NEAR(OxygenMlPerLFromMgPerL(OxygenMgPerLFromMlPerL(mlPerL)), mlPerL, 1e-12);
    // Salt lowers the solubility.
    EXPECT_LT(WeissSolubility(20.0, 35.0), WeissSolubility(20.0, 0.0));
}

TEST(WeissSolubility, GuardsGiveZero)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The fields are optional inputs: std::nullopt stands for a missing channel, which differs
    // from a value of 0.
    struct TCase
    {
        TChannelInput O, T, S;
    } cases[] = {
        {100.0, -273.15, 0.0},     // absolute zero
        {100.0, -300.0, 0.0},      // below
        {100.0, -253.15, 0.0},     // exponent beyond 710
        {0.0, -253.15, 0.0},       // 0 x overflow is not NaN either
        {100.0, nan, 0.0},         // NaN temperature
        {std::nullopt, 20.0, 0.0}, // missing inputs
        {100.0, std::nullopt, 0.0}, {100.0, 20.0, std::nullopt},
    };
    // Each case goes through both the ml/l and the mg/l function, so the guards must hold in both.
    for (const TCase& c : cases) {
        EXPECT_EQ(OxygenMlPerLValue(c.O, c.T, c.S), 0.0);
        EXPECT_EQ(OxygenMgPerLFromSaturation(c.O, c.T, c.S), 0.0);
    }
    EXPECT_EQ(OxygenMgPerLFromMlPerL(std::nullopt), 0.0);
    EXPECT_EQ(OxygenMlPerLFromMgPerL(std::nullopt), 0.0);
}

TEST(OxyAmtConcentration, FixedAirPressure)
{
    // Sig = 0.2, F = 1, no offset, slope 1; c6 (the sensor's air pressure) is not used.
    std::array<float, 9> c{0.2f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 5.0f, 0.0f, 1.0f};
    // The raw word 0 leaves the signal at c0 = 0.2. With the fixed 1.1013 bar this is about 88.54
    // % saturation, and 88.54 % of 9.076 mg/l is 8.036.
    EXPECT_NEAR(OxyAmtMgPerLValue(0, c, 20.0, 0.0), 8.0355679, 1e-6);
    // Same result with a tenth of the earlier c6.
    c[6] = 0.5f;
    EXPECT_NEAR(OxyAmtMgPerLValue(0, c, 20.0, 0.0), 8.0355679, 1e-6);
    EXPECT_EQ(OxyAmtMgPerLValue(std::nullopt, c, 20.0, 0.0), 0.0);
    EXPECT_EQ(OxyAmtMgPerLValue(0, c, -273.15, 0.0), 0.0);
    EXPECT_EQ(OxyAmtMgPerLValue(0, c, 20.0, std::nullopt), 0.0);
}

TEST(BensonKrause, FreshWaterAtOneAtmosphere)
{
    // Air-saturated fresh water at 20 °C and 1 atm holds 9.092 mg/l.
    EXPECT_NEAR(BensonKrauseMgPerLValue(100.0, 20.0, 1013.25, 0.0), 9.092, 5e-4);
    EXPECT_NEAR(BensonKrauseMgPerLValue(50.0, 20.0, 1013.25, 0.0), 9.092 / 2, 5e-4);
    // Lower air pressure, salt water: less oxygen.
    EXPECT_LT(BensonKrauseMgPerLValue(100.0, 20.0, 900.0, 0.0), 9.0);
    EXPECT_LT(BensonKrauseMgPerLValue(100.0, 20.0, 1013.25, 35.0), 7.5);
}

TEST(BensonKrause, GuardsGiveZero)
{
    EXPECT_EQ(BensonKrauseMgPerLValue(100.0, -273.15, 1013.25, 0.0), 0.0);
    // 23.15 K is above absolute zero but still has to give exactly 0.
    EXPECT_EQ(BensonKrauseMgPerLValue(100.0, -250.0, 1013.25, 0.0), 0.0);
    EXPECT_EQ(BensonKrauseMgPerLValue(std::nullopt, 20.0, 1013.25, 0.0), 0.0);
    EXPECT_EQ(BensonKrauseMgPerLValue(100.0, std::nullopt, 1013.25, 0.0), 0.0);
    EXPECT_EQ(BensonKrauseMgPerLValue(100.0, 20.0, 1013.25, std::nullopt), 0.0);
    EXPECT_EQ(BensonKrauseMgPerLValue(100.0, 20.0, std::nanf(""), 0.0), 0.0);
}

} // namespace
