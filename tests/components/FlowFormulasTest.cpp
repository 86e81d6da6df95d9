/*
 * Checks the volume and flow formulas as plain functions, without a device. Raw counts or optional
 * inputs go in and the physical value is compared; the scaling's range is passed through the
 * padding functions to check the display axis. The flow speed, ratio and depth cases expect 0
 * where an input is missing.
 */
#include "formulas/QKFlowFormulas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(VolumeFormulas, ScalingFollowsTheOpeningArea)
{
    const TVolumeScaling coarse = VolumeScaling(0.25f);
    EXPECT_EQ(coarse.VolumeFactor, 1.0f);
    EXPECT_EQ(coarse.DefaultDecimals, 0);
    EXPECT_DOUBLE_EQ(PaddedRangeMin(coarse.RangeMin, coarse.FullScale), -1300.0);
    EXPECT_DOUBLE_EQ(PaddedRangeMax(coarse.RangeMin, coarse.FullScale), 66300.0);

    // 0.25 still counts as coarse, and just below it factor, decimals and axis change together.
    // The axis is 0 to 6500 widened by 2 % at both ends: 6500 * 0.02 = 130.
    const TVolumeScaling fine = VolumeScaling(0.2499f);
    EXPECT_EQ(fine.VolumeFactor, 0.1f);
    EXPECT_EQ(fine.DefaultDecimals, 1);
    EXPECT_DOUBLE_EQ(PaddedRangeMin(fine.RangeMin, fine.FullScale), -130.0);
    EXPECT_DOUBLE_EQ(PaddedRangeMax(fine.RangeMin, fine.FullScale), 6630.0);

    // NaN compares false with any threshold, so turning the comparison in VolumeScaling round
    // could move it to the other factor.
    EXPECT_EQ(VolumeScaling(std::nanf("")).VolumeFactor, 0.1f);
    EXPECT_EQ(VolumeScaling(0.0f).VolumeFactor, 0.1f);
}

TEST(VolumeFormulas, CounterTimesFactor)
{
    EXPECT_NEAR(VolumeValue(12345, 0.1f), 1234.5, 1e-4);
    EXPECT_DOUBLE_EQ(VolumeValue(65535, 1.0f), 65535.0);
    // The zero-initialised factor of a channel that never read its scaling.
    EXPECT_DOUBLE_EQ(VolumeValue(12345, 0.0f), 0.0);
}

TEST(FlowFormulas, RawTenthsOfMetresPerSecond)
{
    EXPECT_NEAR(FlowOutValue(37), 3.7, 1e-12);
    EXPECT_NEAR(PaddedRangeMin(0.0, kFlowFullScale), -0.198, 1e-12);
    EXPECT_NEAR(PaddedRangeMax(0.0, kFlowFullScale), 10.098, 1e-12);
    EXPECT_DOUBLE_EQ(FlowSpeedValue(0u), 0.0);
    EXPECT_NEAR(FlowSpeedValue(150u), 15.0, 1e-12); // not clamped to the 9.9 axis end
    EXPECT_DOUBLE_EQ(FlowSpeedValue(std::nullopt), 0.0);
}

TEST(FlowFormulas, Ratio)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct TCase
    {
        TChannelInput A, B;
        double Expected;
    } cases[] = {
        {2.0, 4.0, 50.0},  {4.0, 1.0, 400.0},    {0.0, 4.0, 0.0},          {2.0, 0.0, 0.0},
        {1e-16, 1.0, 0.0}, {-2.0, 4.0, -50.0},   {std::nullopt, 1.0, 0.0}, {1.0, std::nullopt, 0.0},
        {nan, 1.0, 0.0},   {1e300, 1e-300, 0.0},
    };
    // The ratio is 100 * A / B. A zero divisor, a numerator as small as 1e-16, a NaN and a
    // quotient beyond the double range (1e300 / 1e-300) all have to give exactly 0.
    for (const TCase& c : cases)
        EXPECT_DOUBLE_EQ(FlowRatioValue(c.A, c.B), c.Expected);
}

TEST(FlowFormulas, LimnicDepth)
{
    EXPECT_NEAR(LimnicDepthValue(100.0), 101.9716, 1e-9);
    EXPECT_DOUBLE_EQ(LimnicDepthValue(std::nullopt), 0.0);
}

} // namespace
