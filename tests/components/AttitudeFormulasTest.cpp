/*
 * Checks the inclinometer, altimeter and state channel formulas as plain functions, without a
 * device. Raw values and coefficient arrays go in, and the returned number or flag is compared.
 * Pitch and roll share one set of four coefficients, of which pitch uses the first pair and roll
 * the second.
 */
#include "formulas/QKAttitudeFormulas.h"
#include "formulas/QKStateChannelFormulas.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace {

// Pitch zero 1000, scale 1000; roll zero 0, scale 1000.
const std::array<float, 4> kInclinometer{1000.0f, 1000.0f, 0.0f, 1000.0f};

TEST(InclinometerFormulas, PitchFromTheArcSine)
{
    // The sine is (raw - 1000) / 1000: 1500 gives 0.5 and so 30°, 130 gives -0.87 or -60.46°,
    // which becomes -61. 2000 gives exactly 1, a valid sine, but its 90° is beyond the range and
    // becomes 61 as well.
    struct TCase
    {
        std::uint16_t Raw;
        double Expected;
    } cases[] = {
        {1000, 0.0},  {1500, 30.0}, {500, -30.0}, {1866, 59.9971}, // sin 60° = 0.866025: just inside
        {1870, 61.0},                             // 60.46°: beyond the range, shown as "---"
        {130, -61.0}, {2000, 61.0}, {3000, 61.0}, // beyond the sine range
        {0, -61.0},
    };
    for (const TCase& c : cases)
        EXPECT_NEAR(PitchValue(c.Raw, kInclinometer), c.Expected, 1e-4) << c.Raw;
}

TEST(InclinometerFormulas, ZeroOrNaNScaleReadsZero)
{
    // Zero scale, NaN scale and NaN zero point in turn; each gives 0, so no NaN gets into the
    // stored values.
    EXPECT_EQ(PitchValue(1234, std::array<float, 4>{}), 0.0);
    EXPECT_EQ(PitchValue(1234, std::array<float, 4>{0.0f, std::nanf(""), 0.0f, 0.0f}), 0.0);
    EXPECT_EQ(PitchValue(1234, std::array<float, 4>{std::nanf(""), 1.0f, 0.0f, 0.0f}), 0.0);
}

TEST(InclinometerFormulas, RollUsesThePitchChannelsSecondPair)
{
    // (500 - 0) / 1000 = 0.5, so 30°. The lines below leave out the second pair, the raw word and
    // all the coefficients; each time the result is 0.
    EXPECT_NEAR(RollValue(500, kInclinometer), 30.0, 1e-9);
    EXPECT_EQ(RollValue(500, std::array<float, 2>{1000.0f, 1000.0f}), 0.0); // no c2, c3
    EXPECT_EQ(RollValue(std::nullopt, kInclinometer), 0.0);
    EXPECT_EQ(RollValue(500, TCoefficients{}), 0.0);
}

TEST(InclinometerFormulas, OnlyTheClampedValuesShowDashes)
{
    // The marker values 61 and -61 count as out of range, not everything above 60.
    EXPECT_TRUE(IsAngleOutOfRange(61.0));
    EXPECT_TRUE(IsAngleOutOfRange(-61.0));
    EXPECT_FALSE(IsAngleOutOfRange(60.0));
    EXPECT_FALSE(IsAngleOutOfRange(60.5)); // a filtered value between 60 and 61
    EXPECT_FALSE(IsAngleOutOfRange(std::nan("")));
}

TEST(AltimeterFormulas, NoLimit)
{
    // -10 + 0.5 * 65535 = 32757.5, with no upper limit applied. An infinite zero point, in
    // contrast, gives 0.
    const std::array<float, 2> c{-10.0f, 0.5f};
    EXPECT_DOUBLE_EQ(AltimeterValue(65535, c), 32757.5);
    EXPECT_DOUBLE_EQ(AltimeterValue(0, c), -10.0);
    EXPECT_EQ(AltimeterValue(0, std::array<float, 2>{std::numeric_limits<float>::infinity(), 0.0f}), 0.0);
}

TEST(StateChannelFormulas, BytesAreStoredAsTheyAre)
{
    EXPECT_DOUBLE_EQ(TripCounterValue(7), 7.0);
    EXPECT_DOUBLE_EQ(BottomAlarmValue(1), 1.0);
    // Equal values do not trigger; 9 against 10 does.
    EXPECT_FALSE(CanTriggerAction(10, 10));
    EXPECT_TRUE(CanTriggerAction(9, 10));
}

} // namespace
