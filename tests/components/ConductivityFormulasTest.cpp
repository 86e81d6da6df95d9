/*
 * Calls the conductivity formulas directly, with plain numbers and no device. The raw count goes
 * through a cubic whose result must lie between limits derived from the padded axis, otherwise it
 * becomes 0. Specific conductance takes optional inputs and divides by a temperature term that can
 * reach zero, so absent inputs and that pole are checked too.
 */
#include "formulas/QKConductivityFormulas.h"
#include "formulas/QKTemperatureFormulas.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

TEST(Conductivity171Formulas, CubicWithinTheWidenedAxis)
{
    // Range 0..70: default axis -1.4 .. 71.4, window -2.1 .. 107.1.
    const double lo = PaddedRangeMin(0.0, 70.0);
    const double hi = PaddedRangeMax(0.0, 70.0);
    // The last coefficient is exactly 1 / 65536, a power of two, so the float adds no rounding:
    // 16³ / 65536 = 0.0625.
    const std::array<float, 4> cubic{1.0f, 0.0f, 0.0f, 0.0000152587890625f}; // 1 + R³ / 65536
    EXPECT_DOUBLE_EQ(Conductivity171Value(16, cubic, lo, hi), 1.0 + 4096.0 / 65536.0);
    // Raw 0 leaves just the constant term, which places the result directly against the limits.
    EXPECT_DOUBLE_EQ(Conductivity171Value(0, std::array<float, 4>{107.0f, 0, 0, 0}, lo, hi), 107.0);
    EXPECT_EQ(Conductivity171Value(0, std::array<float, 4>{107.5f, 0, 0, 0}, lo, hi), 0.0);
    EXPECT_EQ(Conductivity171Value(0, std::array<float, 4>{-2.5f, 0, 0, 0}, lo, hi), 0.0);
    // NaN must also end as 0.
    EXPECT_EQ(Conductivity171Value(0, std::array<float, 4>{std::nanf(""), 0, 0, 0}, lo, hi), 0.0);
    EXPECT_EQ(ConductivityDefaultDecimals(70.0), 3);
}

TEST(SpecificConductance, ReferredTo25Degrees)
{
    // 24.994 °C (ITS-90) is 25 °C in IPTS-68.
    EXPECT_NEAR(SpecificConductanceValue(50.0, 24.994), 50.0, 1e-5);
    // 2 % per kelvin: at 15 °C (T68 15.0036) the denominator is 0.800072.
    EXPECT_NEAR(SpecificConductanceValue(40.0, 15.0), 40.0 / 0.800072, 1e-9);
    EXPECT_EQ(SpecificConductanceValue(std::nullopt, 20.0), 0.0);
    EXPECT_EQ(SpecificConductanceValue(40.0, std::nullopt), 0.0);
    EXPECT_TRUE(std::isfinite(SpecificConductanceValue(40.0, -25.0 / 1.00024)));
}

} // namespace
