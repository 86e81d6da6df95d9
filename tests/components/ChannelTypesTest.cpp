/*
 * Checks the table of channel types for consistency in itself and with the formula code. One test
 * walks the table from begin to end and tests ids, array limits and the split between measured and
 * computed types. Another looks rows up by type and compares their coefficient counts with those
 * the formula headers give, so a change on one side alone fails here. The last compares single
 * fields of a few rows.
 */
#include "channels/QKChannelTypes.h"
#include "formulas/QKAttitudeFormulas.h"
#include "formulas/QKConductivityFormulas.h"
#include "formulas/QKFluorometerFormulas.h"
#include "formulas/QKOxygenSensorFormulas.h"
#include "formulas/QKPhFormulas.h"
#include "formulas/QKPressureFormulas.h"
#include "formulas/QKTemperatureFormulas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

TEST(ChannelTypes, EveryTypeOnceAndWithinTheCoefficientArray)
{
    std::set<int> seen;
    for (const TChannelTypeInfo* i = ChannelTypesBegin(); i != ChannelTypesEnd(); ++i) {
        // insert reports false in second when the type is already in the set, so a duplicate row
        // fails here with its number.
        EXPECT_TRUE(seen.insert(i->CompType).second) << i->CompType;
        EXPECT_LE(ChannelCoefCount(*i), 21) << i->CompType; // the channel base keeps 21
        EXPECT_LE(i->RangeCount, 4) << i->CompType;
        EXPECT_EQ(i->Computed, i->CompType >= 32768) << i->CompType;
        // A computed row has neither raw values nor coefficients; any other row must add at least
        // one byte to the record.
        EXPECT_TRUE(i->Computed ? i->RawCount == 0 && ChannelCoefCount(*i) == 0 : i->RecordSizeAdded > 0)
            << i->CompType;
    }
    // Adding or removing a table row means changing this number too.
    EXPECT_EQ(seen.size(), 53u);
    EXPECT_EQ(FindChannelType(0), nullptr);
    EXPECT_EQ(FindChannelType(32767), nullptr); // the battery is no channel
}

TEST(ChannelTypes, CoefficientCountsMatchTheFormulas)
{
    // Expected counts come from the formula headers, not from literals. The fluorometer types take
    // two coefficients for each range.
    struct TCase
    {
        int Type;
        int Count;
    } cases[] = {
        {106, PressureCoefCount(106)},
        {131, PressureCoefCount(131)},
        {135, PressureCoefCount(135)},
        {110, kTemperatureCoefCount},
        {111, kConductivityCoefCount},
        {137, kRedoxCoefCount},
        {138, kVelocityCoefCount},
        {112, kOxyguardCoefCount},
        {113, kOxyAmtCoefCount},
        {114, kOxyAmtPCoefCount},
        {141, kPhCoefCount},
        {144, kOxygen144CoefCount},
        {154, kOxygen154CoefCount},
        {164, kOxygen164CoefCount},
        {147, kAltimeterCoefCount},
        {151, kInclinometerCoefCount},
        {171, kConductivity171CoefCount},
        {168, kChlorophyll168CoefCount},
        {115, 2 * FluorometerRangeCount(115)},
        {116, 2 * FluorometerRangeCount(116)},
        {117, 2 * FluorometerRangeCount(117)},
        {142, 2 * FluorometerRangeCount(142)},
        {143, 2 * FluorometerRangeCount(143)},
    };
    for (const TCase& c : cases) {
        const TChannelTypeInfo* info = FindChannelType(c.Type);
        // Stops before the next line would dereference a null row.
        ASSERT_NE(info, nullptr) << c.Type;
        EXPECT_EQ(ChannelCoefCount(*info), c.Count) << c.Type;
    }
}

TEST(ChannelTypes, SampleRows)
{
    const TChannelTypeInfo* volume2 = FindChannelType(136);
    ASSERT_NE(volume2, nullptr);
    EXPECT_STREQ(volume2->CompName, "Volume 2");
    // The comparison is by bytes, so the table and this file must store the sign in the same
    // encoding.
    EXPECT_STREQ(volume2->CompUnit, "m³");
    EXPECT_EQ(volume2->CompColor, kChannelNavy);
    EXPECT_DOUBLE_EQ(volume2->CurrentDraw, 0.7);
    EXPECT_STREQ(FindChannelType(104)->CompName, ""); // the trip counter name comes from the device type
    EXPECT_DOUBLE_EQ(FindChannelType(32769)->RangeMin, 1400.0);
    EXPECT_EQ(FindChannelType(32792)->DefaultDecimals, 0);
}

} // namespace
