// The pH electrode 141 with the temperature of the same sample.
#include "OxygenChannelFixture.h"

#include "channels/QKElectrodeChannels.h"

namespace {

class PhChannelTest : public OxygenChannelFixture
{
  protected:
    // Runs before each test body, so the reply is ready when the test constructs its channel. With
    // these coefficients the voltage U equals the raw word, and pH = U k / 59.16 + 7.
    void SetUp() override { AnswerConfig(141, Bytes({7}) + Singles({0, 14}), {0.0f, 1.0f, 0.0f, 59.16f}); }
    TFakeInputChannel Temperature{Device, 110};
};

} // namespace

TEST_F(PhChannelTest, NeutralAtZeroVoltageAndZeroBelowTheScale)
{
    TQK141 C(Device);
    C.SetLink(TCompLink::Temperature, &Temperature);
    // k is the temperature factor of the slope, worked out here by hand for 25 °C.
    const double K = 1.2333e-5 * 625 - 0.0039093 * 25 + 1.0732;
    EXPECT_NEAR(K, 0.98317563, 1e-8);
    Temperature.Add(25.0);
    Step({&C}, Frame({{4, 0}}));
    // At U = c2 = 0 the slope term drops out, leaving 7.
    EXPECT_NEAR(C.Values[1].Value, 7.0, 1e-9);

    // U = 500 mV: (500 - 0) k / 59.16 + 7.
    Temperature.Add(25.0);
    Step({&C}, Frame({{4, 500}}));
    // About 15.31: a value above 14 is not cut off.
    EXPECT_NEAR(C.Values[2].Value, 500 * K / 59.16 + 7.0, 1e-6);
    EXPECT_NEAR(C.GetElectrodeVoltage(), 500.0, 1e-9);
    EXPECT_EQ(C.GetLink(TCompLink::Temperature), &Temperature);
}

TEST_F(PhChannelTest, ZeroWithoutTemperatureOrWithANonPositiveSlope)
{
    TQK141 C(Device);
    Step({&C}, Frame({{4, 500}}));
    EXPECT_EQ(C.Values[1].Value, 0.0) << "no temperature channel";
    // The entry present from the start plus this sample.
    EXPECT_EQ(C.Values.Count(), 2) << "the sample is still stored";

    C.SetLink(TCompLink::Temperature, &Temperature);
    // Fills sample 1, which was stored before the link existed; the 20 °C belongs to sample 2.
    Temperature.Add(0);
    Temperature.Add(20);
    // The slope is the divisor, so 0 must be caught.
    C.Coefficients[3] = 0.0f;
    Step({&C}, Frame({{4, 500}}));
    EXPECT_EQ(C.Values[2].Value, 0.0);
}

TEST_F(PhChannelTest, ElectrodeVoltageFollowsTheLastCalibratedSample)
{
    TQK141 C(Device);
    C.SetLink(TCompLink::Temperature, &Temperature);
    for (const int Raw : {100, 200, 300}) {
        Temperature.Add(20);
        Step({&C}, Frame({{4, Raw}}));
    }
    Device.Cursor = 1;
    // Runs through all samples again, so the voltage ends at that of sample 3, although the cursor
    // is on sample 1 with 100 mV.
    RecalculateAll({&C});
    EXPECT_NEAR(C.GetElectrodeVoltage(), 300.0, 1e-9) << "the last sample's, whatever the cursor";
}
