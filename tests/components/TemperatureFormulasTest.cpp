/*
 * Checks the functions that turn raw readings into temperature, conductivity, redox and velocity
 * values. Temperature and conductivity run a quadratic and replace a result outside a window by 0;
 * the window comes from the measuring range in two steps, first padded to the default axis, then
 * widened. Redox has no window but still stores NaN as 0, and velocity takes its raw word as the
 * bits of a single. The last test covers the default decimals of conductivity.
 */
#include "formulas/QKTemperatureFormulas.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>

namespace {

// Slope of 1/1000 per raw step (not exact in single precision).
const std::array<float, 3> kMilli{0.0f, 0.001f, 0.0f};

TEST(TemperatureFormulas, PaddedWindowOfTheMeasuringRange)
{
    // Range -2..35: default axis -2.74 .. 35.74, values from -4.11 to 53.61 pass.
    const double lo = PaddedRangeMin(-2.0, 35.0);
    const double hi = PaddedRangeMax(-2.0, 35.0);
    // The padding is 2 % of the range's width: 37 x 0.02 = 0.74 on either side.
    EXPECT_NEAR(lo, -2.74, 1e-12);
    EXPECT_NEAR(hi, 35.74, 1e-12);

    struct TCase
    {
        float Offset;
        double Expected;
    } cases[] = {{-4.0f, -4.0}, {53.5f, 53.5}, {60.0f, 0.0}, {-4.5f, 0.0}, {20.0f, 20.0}};
    for (const TCase& c : cases) {
        // With raw 0 and no slope the result is the offset itself, so each offset tests the window
        // directly.
        const std::array<float, 3> coefs{c.Offset, 0.0f, 0.0f};
        EXPECT_NEAR(TemperatureValue(0, coefs, lo, hi), c.Expected, 1e-6) << c.Offset;
        EXPECT_NEAR(ConductivityValue(0, coefs, lo, hi), c.Expected, 1e-6) << c.Offset;
    }
}

TEST(TemperatureFormulas, RangeAwayFromZeroWidensInsteadOfNarrowing)
{
    // Range 5..35: default axis 4.4 .. 35.6; 1.5 x 4.4 would refuse 5 °C.
    const double lo = PaddedRangeMin(5.0, 35.0);
    const double hi = PaddedRangeMax(5.0, 35.0);
    // A bound moves outward by half its own size, whichever its sign: lower 4.4 to 2.2 and -40 to
    // -60, upper 35.6 to 53.4 and -10 to -5.
    EXPECT_NEAR(WidenedWindowMin(lo), 2.2, 1e-12);
    EXPECT_NEAR(WidenedWindowMax(hi), 53.4, 1e-12);
    EXPECT_DOUBLE_EQ(TemperatureValue(0, std::array<float, 3>{5.0f, 0.0f, 0.0f}, lo, hi), 5.0);
    EXPECT_EQ(TemperatureValue(0, std::array<float, 3>{2.0f, 0.0f, 0.0f}, lo, hi), 0.0);
    // An axis entirely below 0 widens at its upper end too.
    EXPECT_NEAR(WidenedWindowMax(-10.0), -5.0, 1e-12);
    EXPECT_NEAR(WidenedWindowMin(-40.0), -60.0, 1e-12);
}

TEST(TemperatureFormulas, QuadraticUsesTheSingleCoefficients)
{
    const std::array<float, 3> coefs{-5.0f, 0.001f, 1e-8f};
    const double r = 20000.0;
    // Each single is widened to double before the arithmetic; a double literal 0.001 would give a
    // slightly different sum. In round numbers: -5 + 20 + 4 = 19.
    const double expected = double(-5.0f) + double(0.001f) * r + double(1e-8f) * r * r;
    EXPECT_DOUBLE_EQ(TemperatureValue(20000, coefs, -100.0, 100.0), expected);
    EXPECT_NEAR(expected, 19.0, 1e-4);
}

// The raw value used here, 1234 x 0.001 = 1.234, lies outside such a window and becomes 0.
TEST(TemperatureFormulas, FailedInformationQueryGivesAZeroWindow)
{
    // Range 0..0: only an exact 0 passes.
    EXPECT_EQ(TemperatureValue(1234, kMilli, 0.0, 0.0), 0.0);
}

TEST(TemperatureFormulas, NaNCoefficientIsStoredAsZero)
{
    const std::array<float, 3> coefs{std::nanf(""), 1.0f, 0.0f};
    EXPECT_EQ(TemperatureValue(10, coefs, -100.0, 100.0), 0.0);
}

TEST(RedoxFormulas, NeverReplaced)
{
    const std::array<float, 2> coefs{-1000.0f, 1.0f};
    EXPECT_DOUBLE_EQ(RedoxValue(0, coefs), -1000.0);
    EXPECT_DOUBLE_EQ(RedoxValue(65535, coefs), 64535.0);
    EXPECT_EQ(RedoxValue(10, std::array<float, 2>{std::nanf(""), 1.0f}), 0.0);
}

std::uint32_t Bits(float F)
{
    return std::bit_cast<std::uint32_t>(F);
}

TEST(VelocityFormulas, RawSingleThroughTheQuadratic)
{
    // Offset 0 and slope 1 leave the raw single unchanged, so the table shows the limits 0 and
    // 9.999 alone.
    const std::array<float, 3> identity{0.0f, 1.0f, 0.0f};
    struct TCase
    {
        std::uint32_t Raw;
        double Expected;
    } cases[] = {
        {0x3F800000u, 1.0},                     // bytes 3F 80 00 00: 1.0
        {Bits(11.0f), 0.0},                     // above 9.999
        {Bits(9.5f), 9.5},  {Bits(-0.5f), 0.0}, // below 0
        {0x7FC00000u, 0.0},                     // quiet NaN
        {0x7F800001u, 0.0},                     // signalling NaN
        {0xFFC00000u, 0.0},                     // negative NaN
        {0x7F800000u, 0.0},                     // +infinity
    };
    for (const TCase& c : cases)
        EXPECT_DOUBLE_EQ(VelocityValue(c.Raw, identity), c.Expected) << std::hex << c.Raw;
    EXPECT_FLOAT_EQ(VelocityRawAsSingle(0x3F800000u), 1.0f);
}

TEST(VelocityFormulas, InfiniteRawWithZeroSquareTermIsStoredAsZero)
{
    // 0 x infinity is NaN: still rejected.
    const std::array<float, 3> coefs{0.0f, 0.0f, 0.0f};
    EXPECT_EQ(VelocityValue(0x7F800000u, coefs), 0.0);
}

TEST(ConductivityFormulas, DefaultDecimals)
{
    EXPECT_EQ(ConductivityDefaultDecimals(2.0), 4);
    EXPECT_EQ(ConductivityDefaultDecimals(2.01), 3);
    EXPECT_EQ(ConductivityDefaultDecimals(70.0), 3);
}

} // namespace
