/*
 * Checks the conversion of a raw pressure word and a raw temperature word into dbar, and the small
 * lookups by component type and full scale. A table of named cases feeds one parameterized test;
 * each case changes one stage of the formula: temperature compensation, output polynomial, zero
 * offset or the window of values that are kept. Results outside that window and NaN become 0
 * instead of being limited to the nearest bound.
 */
#include "formulas/QKPressureFormulas.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace {

using TPressureCoefs = std::array<float, 10>;

// Identity temperature compensation (k = 1, o = 0) with a linear output stage.
TPressureCoefs Linear(float Offset, float Slope, float ZeroOffsetMetres = 0.0f)
{
    // With k = 1 and o = 0 the compensated value x equals the raw pressure, so the result is
    // Offset + Slope x p, for example 0.01 x 12000 = 120. ZeroOffsetMetres is C9 and counts only
    // when the case sets WithZeroOffset.
    return {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, Offset, Slope, 0.0f, ZeroOffsetMetres};
}

struct TPressureCase
{
    const char* Name;
    std::uint16_t P;
    std::uint16_t T;
    TPressureCoefs C;
    // Passed on to PressureValue as its own argument: the formula does not infer the offset from a
    // nonzero C9.
    bool WithZeroOffset;
    double Expected;
};

class PressureValueTest : public ::testing::TestWithParam<TPressureCase>
{
};

TEST_P(PressureValueTest, GivesExpectedDbar)
{
    const TPressureCase& c = GetParam();
    // The tolerance covers float coefficients: 12000 x 0.01f misses 120 by about 3e-6.
    EXPECT_NEAR(PressureValue(c.P, c.T, c.C, c.WithZeroOffset), c.Expected, 1e-5) << c.Name;
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The offset case adds 1 dbar because 1.019716 m of water column corresponds to 1 dbar. The window
// cases use a slope of 0, so the offset alone is the result. They show 65535 and -3276 kept,
// 65535.5 and -3300 replaced by 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PressureValueTest,
    ::testing::Values(
        TPressureCase{"all zero", 12000, 500, TPressureCoefs{}, false, 0.0},
        TPressureCase{"linear 106", 12000, 500, Linear(0.0f, 0.01f), false, 120.0},
        TPressureCase{"131 zero offset of 1.019716 m", 12000, 500, Linear(0.0f, 0.01f, 1.019716f), true,
                      121.0},
        TPressureCase{"C9 ignored without offset", 12000, 500, Linear(0.0f, 0.01f, 1.019716f), false, 120.0},
        // o = 100 + 0.5 t, k = 2 - t / 1024: t = 1024 -> o = 612, k = 1 -> x = p - 612
        TPressureCase{"temperature compensation", 1612, 1024,
                      TPressureCoefs{100.0f, 0.5f, 0.0f, 2.0f, -0.0009765625f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                      false, 1000.0},
        TPressureCase{"quadratic output", 10, 0, TPressureCoefs{0, 0, 0, 1, 0, 0, 1.0f, 0.0f, 0.5f, 0}, false,
                      51.0},
        TPressureCase{"65535 is kept", 0, 0, Linear(65535.0f, 0.0f), false, 65535.0},
        TPressureCase{"65535.5 is stored as 0", 0, 0, Linear(65535.5f, 0.0f), false, 0.0},
        TPressureCase{"-3300 is stored as 0", 0, 0, Linear(-3300.0f, 0.0f), false, 0.0},
        TPressureCase{"-3276 is kept", 0, 0, Linear(-3276.0f, 0.0f), false, -3276.0},
        TPressureCase{"NaN coefficient is stored as 0", 100, 100, Linear(kNaN, 1.0f), false, 0.0}));

TEST(PressureFormulas, CoefficientCountsPerType)
{
    EXPECT_EQ(PressureCoefCount(106), 9);
    EXPECT_EQ(PressureCoefCount(131), 10);
    EXPECT_EQ(PressureCoefCount(135), 9);
    // Type 110 has no pressure formula, which shows as a count of 0.
    EXPECT_EQ(PressureCoefCount(110), 0);
    EXPECT_TRUE(PressureHasZeroOffset(131));
    EXPECT_FALSE(PressureHasZeroOffset(106));
    EXPECT_FALSE(PressureHasZeroOffset(135));
}

TEST(PressureFormulas, DefaultDecimalsFollowFullScale)
{
    // The limit itself belongs to the coarser side: 1000 gives one decimal, 999.9 gives two.
    EXPECT_EQ(PressureDefaultDecimals(1000.0), 1);
    EXPECT_EQ(PressureDefaultDecimals(999.9), 2);
    EXPECT_EQ(PressureDefaultDecimals(0.0), 2);
}

TEST(PressureFormulas, ShortCoefficientSetReadsMissingAsZero)
{
    // A set without C9 must not read past its end.
    const std::array<float, 9> nine{0, 0, 0, 1, 0, 0, 0, 0.01f, 0};
    // The offset is asked for, but C9 counts as 0 and the result stays at 120.
    EXPECT_NEAR(PressureValue(12000, 500, nine, true), 120.0, 1e-5);
}

} // namespace
