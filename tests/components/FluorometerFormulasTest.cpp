/*
 * Checks the fluorometer formulas directly, with coefficients and range numbers passed as
 * arguments. A range number is first checked against the type's range count, then selects an
 * offset and slope pair, and the result must lie inside that range's window or it becomes 0. Type
 * 168 has a single range and uses its padded default axis as the window. Decimals and axis
 * defaults are separate lookups and need no raw value.
 */
#include "formulas/QKFluorometerFormulas.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Offsets 0 and slopes 1/1024 .. exact in single precision.
const std::array<float, 8> kFourRanges{0.0f, 0.0009765625f, 1.0f, 0.1f, 0.0f, 0.1f, 0.0f, 1.0f};

TEST(FluorometerFormulas, RangeSelectsItsCoefficientPair)
{
    // 116, range 2 (C2 = 1, C3 = 0.1), raw 1000: 101.0 µg/l.
    EXPECT_NEAR(MultiRangeFluorometerValue(1000, 2, 4, kFourRanges), 101.0, 1e-5);
    // The slope 1/1024 and raw 1024 multiply to exactly 1, which allows the strict comparison
    // here; 0.1f is not exact and needs a tolerance.
    EXPECT_DOUBLE_EQ(MultiRangeFluorometerValue(1024, 1, 4, kFourRanges), 1.0);
    EXPECT_DOUBLE_EQ(MultiRangeFluorometerValue(60000, 4, 4, kFourRanges), 60000.0);
}

TEST(FluorometerFormulas, WindowPerRange)
{
    struct TCase
    {
        float Offset;
        int Range;
        double Expected;
    } cases[] = {
        {65.5f, 1, 65.5},   {65.6f, 1, 0.0},      {65.6f, 4, double(65.6f)}, {655.0f, 2, 655.0},
        {656.0f, 2, 0.0},   {6553.0f, 3, 6553.0}, {6554.0f, 3, 0.0},         {65535.0f, 4, 65535.0},
        {65536.0f, 4, 0.0}, {-0.5f, 1, 0.0},
    };
    for (const TCase& c : cases) {
        std::array<float, 8> coefs{};
        // Range 3 puts its offset at index 4. Raw value and slopes stay 0, so the result is the
        // offset alone.
        coefs[2 * (c.Range - 1)] = c.Offset;
        EXPECT_DOUBLE_EQ(MultiRangeFluorometerValue(0, c.Range, 4, coefs), c.Expected)
            << c.Offset << " range " << c.Range;
    }
}

TEST(FluorometerFormulas, RangeByteOutsideTheTypeGivesZero)
{
    // A two-range type with a four-range coefficient set still rejects 3 and 4.
    for (int range : {0, 3, 4, 5, 255, -1})
        EXPECT_EQ(MultiRangeFluorometerValue(1000, range, 2, kFourRanges), 0.0) << range;
    for (int range : {0, 5, 255})
        EXPECT_EQ(MultiRangeFluorometerValue(1000, range, 4, kFourRanges), 0.0) << range;
    // A short coefficient set reads missing pairs as 0, never past its end.
    const std::array<float, 2> twoCoefs{1.0f, 0.0f};
    // Range 2 is valid for the type but its pair is absent. Falling back to the first pair would
    // give 1 instead of 0.
    EXPECT_EQ(MultiRangeFluorometerValue(1000, 2, 2, twoCoefs), 0.0);
    // The result is an optional, and these checks ask whether it is empty. Index 0 would be a
    // valid result, belonging to range 1.
    EXPECT_FALSE(FluorometerRangeIndex(0, 2));
    EXPECT_FALSE(FluorometerRangeIndex(3, 2));
    EXPECT_FALSE(FluorometerRangeIndex(5, 8)); // never past the four-entry tables
    EXPECT_EQ(FluorometerRangeIndex(2, 2), 1);
    EXPECT_EQ(FluorometerRangeMaximum(7), 0.0);
}

TEST(FluorometerFormulas, DecimalsPerRange)
{
    struct TCase
    {
        int Type, Range;
        std::optional<int> Expected;
    } cases[] = {
        {115, 1, 3},
        {115, 2, 2},
        {115, 9, 2},
        {116, 1, 4},
        {116, 2, 3},
        {116, 3, 3},
        {116, 4, 2},
        {116, 5, std::nullopt},
        {116, 0, std::nullopt},
        {117, 1, 3},
        {117, 2, 2},
        {117, 4, 2},
        {117, 255, std::nullopt},
        {142, 1, 3},
        {142, 2, 2},
        {142, 0, 2},
        {143, 7, 2},
        {110, 1, std::nullopt},
    };
    // An empty result means the range has no decimals of its own. The two-range types instead
    // answer 2 for any number but 1, even for 0, 7 or 9.
    for (const TCase& c : cases)
        EXPECT_EQ(FluorometerRangeDecimals(c.Type, c.Range), c.Expected) << c.Type << " " << c.Range;
    EXPECT_EQ(FluorometerRangeCount(115), 2);
    EXPECT_EQ(FluorometerRangeCount(116), 4);
    EXPECT_EQ(FluorometerRangeCount(117), 4);
    EXPECT_EQ(FluorometerRangeCount(142), 2);
    EXPECT_EQ(FluorometerRangeCount(143), 2);
}

TEST(FluorometerFormulas, RangeDefaultAxis)
{
    EXPECT_DOUBLE_EQ(FluorometerRangeDefaultYMin(50.0), -1.0);
    EXPECT_DOUBLE_EQ(FluorometerRangeDefaultYMax(50.0), 51.0);
}

TEST(Chlorophyll168Formulas, DefaultAxisIsTheWindow)
{
    const std::array<float, 2> c{0.0f, 1.0f};
    const double lo = PaddedRangeMin(0.0, 100.0); // -2
    const double hi = PaddedRangeMax(0.0, 100.0); // 102
    EXPECT_DOUBLE_EQ(Chlorophyll168Value(102, c, lo, hi), 102.0);
    EXPECT_EQ(Chlorophyll168Value(103, c, lo, hi), 0.0);
    // Both ends of the window belong to it: -2 passes and -3 gives 0, as 102 passes and 103 does
    // not.
    EXPECT_EQ(Chlorophyll168Value(0, std::array<float, 2>{-3.0f, 1.0f}, lo, hi), 0.0);
    EXPECT_DOUBLE_EQ(Chlorophyll168Value(0, std::array<float, 2>{-2.0f, 1.0f}, lo, hi), -2.0);
}

} // namespace
