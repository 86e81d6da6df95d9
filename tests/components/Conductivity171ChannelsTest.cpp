// The conductivity sensor 171 and the specific conductance 32799.
#include "OxygenChannelFixture.h"

#include "channels/QKConductivity171.h"

namespace {

class Conductivity171ChannelsTest : public OxygenChannelFixture
{
  protected:
    TFakeInputChannel Conductivity{Device, 171};
    TFakeInputChannel Temperature{Device, 110};
};

} // namespace

// Each frame is evaluated as a cubic in its raw count, and a result outside the window is stored
// as 0 instead of being clamped to the limit.
TEST_F(Conductivity171ChannelsTest, CubicWithinOneAndAHalfTimesTheDefaultAxis)
{
    // 0 .. 70 mS/cm: axis -1.4 .. 71.4, window -2.1 .. 107.1.
    AnswerConfig(171, Bytes({7}) + Singles({70}), {-3.0f, 0.01f, 0.0f, 0.0f});
    TQK171 C(Device);
    EXPECT_EQ(C.DefaultDecimals, 3) << "full scale above 2";
    // The coefficients give -3 + 0.01 * Raw, so the frames come to -3, -2, 107 and 108, one result
    // on each side of both limits. Results are read from Values[1] onwards.
    for (const int Raw : {0, 100, 11000, 11100})
        Step({&C}, Frame({{4, Raw}}));
    EXPECT_EQ(C.Values[1].Value, 0.0) << "-3 lies below -2.1";
    EXPECT_NEAR(C.Values[2].Value, -2.0, 1e-6);
    EXPECT_NEAR(C.Values[3].Value, 107.0, 1e-4) << "107 still lies inside";
    EXPECT_EQ(C.Values[4].Value, 0.0) << "108 lies beyond 107.1";
}

TEST_F(Conductivity171ChannelsTest, SmallFullScaleKeepsFourDecimals)
{
    // A full scale of exactly 2 is the border case: it still gets four decimals, while 70 above
    // gets three.
    AnswerConfig(171, Bytes({7}) + Singles({2}), {0, 0, 0, 0});
    TQK171 C(Device);
    EXPECT_EQ(C.Decimals, 4);
}

TEST_F(Conductivity171ChannelsTest, SpecificConductanceFollowsItsInputs)
{
    Conductivity.SetRange(0, 70);
    Conductivity.DefaultDecimals = 3;
    TQK32799 C(Device);
    C.SetLink(TCompLink::Conductivity, &Conductivity);
    C.SetLink(TCompLink::Temperature, &Temperature);
    // The links must be set first, because full scale and decimals are taken over from the
    // conductivity channel here.
    C.InitFromInputs();
    EXPECT_EQ(C.FullScale[0], 70.0);
    EXPECT_EQ(C.Decimals, 3);
    // At 0 degrees the denominator is (0 - 25) * 0.02 + 1 = 0.5, which doubles the conductivity to
    // 85.828.
    for (const double T : {24.994, 0.0}) {
        Conductivity.Add(42.914);
        Temperature.Add(T);
        Step({&C}, QByteArray(8, '\0'));
    }
    EXPECT_NEAR(C.Values[1].Value, 42.914, 1e-3) << "T68 = 25";
    EXPECT_NEAR(C.Values[2].Value, 42.914 / ((1.00024 * 0 - 25) * 0.02 + 1), 1e-9);
}

TEST_F(Conductivity171ChannelsTest, SpecificConductanceWithoutInputsOrAtThePoleStoresZero)
{
    TQK32799 Alone(Device);
    // With no link set, both the initialisation and a frame must still work and give 0.
    Alone.InitFromInputs();
    Step({&Alone}, QByteArray(8, '\0'));
    EXPECT_EQ(Alone.Values[1].Value, 0.0);

    TQK32799 C(Device);
    C.SetLink(TCompLink::Conductivity, &Conductivity);
    C.SetLink(TCompLink::Temperature, &Temperature);
    Conductivity.Add(40);
    // This temperature converts to -25 in IPTS-68, and (-25 - 25) * 0.02 + 1 = 0, so the quotient
    // has to be replaced by 0.
    Temperature.Add(-25.0 / 1.00024); // denominator 0
    C.SetFilterNo(1);
    C.DecodeData(QByteArray(8, '\0'));
    C.DecodeData(QByteArray(8, '\0'));
    EXPECT_EQ(C.Values[1].Value, 0.0);
    EXPECT_EQ(C.Values[2].Value, 0.0);
}
