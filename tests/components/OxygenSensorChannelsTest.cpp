// The electrochemical oxygen sensors 112-114 and the sensors with their own
// temperature word 144, 154, 164.
#include "OxygenChannelFixture.h"

#include "channels/QKElectrodeChannels.h"
#include "channels/QKOxygenSensors.h"

#include <cmath>

namespace {

// Holds the two possible inputs but links neither; a test that sets no link checks how the sensor
// behaves without that input.
class OxygenSensorChannelsTest : public OxygenChannelFixture
{
  protected:
    TFakeInputChannel Temperature{Device, 110};
    TFakeInputChannel Pressure{Device, 106};
};

} // namespace

TEST_F(OxygenSensorChannelsTest, OxyguardIsLinearUpToItsWindow)
{
    AnswerConfig(112, Bytes({7}) + Singles({200}), {0.0f, 0.01f});
    TQK112 C(Device);
    // With c0 = 0 and c1 = 0.01 the raw words give 100 and 655.35, the latter being the top of the
    // accepted window.
    for (const int Raw : {10000, 65535})
        Step({&C}, Frame({{4, Raw}}));
    EXPECT_NEAR(C.Values[1].Value, 100.0, 1e-4);
    EXPECT_NEAR(C.Values[2].Value, 655.35, 1e-3);
    EXPECT_EQ(C.GetCurrentRaw(), 65535.0) << "the newest sample's raw word";

    // 0.02 + 0.01 x 65535 = 655.37 lies above the window. The recalculation applies the changed
    // coefficient to the stored raw words, so no new frame is needed.
    C.Coefficients[0] = 0.02f; // 655.37
    RecalculateAll({&C});
    EXPECT_EQ(C.Values[2].Value, 0.0);
}

TEST_F(OxygenSensorChannelsTest, AmtSensorsNeedTheirTemperatureAndPressure)
{
    AnswerConfig(114, Bytes({7}) + Singles({200}), {0.0f, 1.0f, 10.0f, 2.0f});
    TQK114 C(Device);
    Step({&C}, Frame({{4, 60}}));
    EXPECT_EQ(C.Values[1].Value, 0.0) << "no links: no value";

    C.SetLink(TCompLink::Temperature, &Temperature);
    C.SetLink(TCompLink::Pressure, &Pressure);
    // Two samples each: sample 1 of the sensor is already stored, so the inputs need a first entry
    // to line up and a second for the next Step.
    Temperature.Add(0);
    Pressure.Add(0);
    Temperature.Add(0);
    Pressure.Add(0);
    Step({&C}, Frame({{4, 60}}));
    EXPECT_NEAR(C.Values[2].Value, (60 - 10) * 2.0, 1e-9) << "factor e^0 = 1 at 0 °C and 0 dbar";
    Temperature.Add(10);
    Pressure.Add(100);
    Step({&C}, Frame({{4, 60}}));
    // The factor is e^(0.0115 - 0.29), about 0.757, so 100 drops to about 75.7.
    EXPECT_NEAR(C.Values[3].Value, 100.0 * std::exp(0.000115 * 100 - 0.029 * 10), 1e-6);
    // The current temperature depends on the device's sample count; sample 3 is the one with 10
    // °C.
    Device.Samples = 3;
    EXPECT_EQ(C.GetCurrentTemperature(), 10.0);
}

TEST_F(OxygenSensorChannelsTest, Amt113FollowsItsTemperatureChannel)
{
    // ET = 1, C6 = 1 bar, C8 = 1: v = (U - C7) 100 / 0.2095 / (1 - pw).
    AnswerConfig(113, Bytes({7}) + Singles({200}), {0, 0.001f, 1, 0, 0, 0, 1, 0, 1});
    TQK113 C(Device);
    C.SetLink(TCompLink::Temperature, &Temperature);
    Temperature.Add(20);
    // U = 0.001 x 200 = 0.2, which gives about 97.72 % at 20 °C. Here c6 does count as the air
    // pressure, unlike in the computed concentration channel.
    Step({&C}, Frame({{4, 200}}));
    const double TK = 293.15;
    const double Pw = std::exp(11.8571 - 3840.7 / TK - 216961 / (TK * TK));
    EXPECT_NEAR(C.Values[1].Value, 0.2 * 100 / 0.2095 / (1 - Pw), 1e-3);
}

TEST_F(OxygenSensorChannelsTest, Sensor144WithoutCoefficientsReadsZero)
{
    // Only the info query gets a scripted answer, none for the coefficients, so K1 is 0 and the
    // division has to be guarded. The raw word is kept all the same.
    Device.Answer(InfoQuery(144), InfoReply(144, Bytes({7, 9}) + Singles({200})));
    TQK144 C(Device);
    Step({&C}, Frame({{4, 1000}, {6, 2000}}));
    EXPECT_EQ(C.Values[1].Value, 0.0) << "K1 = 0";
    EXPECT_EQ(C.Values[1].Raw2, 2000u);
}

TEST_F(OxygenSensorChannelsTest, SensorsKeepTheirIntermediateResults)
{
    // 164: S = R1, X = R2 / 100, T = X; Y = S; Z = (1 + p c9) Y; c10 air pressure.
    std::vector<float> Coefs{0, 1, 0, 0.01f, 0, 1, 0, 1, 1, 0.001f, 1013.25f};
    AnswerConfig(164, Bytes({7, 9}) + Singles({250}), Coefs);
    TQK164 C(Device);
    C.SetLink(TCompLink::Pressure, &Pressure);
    Pressure.Add(10);
    Step({&C}, Frame({{4, 80}, {6, 2000}}));
    // S, X and T keep the results of the last calculated sample, here the only one.
    EXPECT_EQ(C.S, 80.0);
    EXPECT_NEAR(C.X, 20.0, 1e-5);
    EXPECT_NEAR(C.T, 20.0, 1e-5);
    const double Pw = 6.112 * std::exp(17.62 * 20 / (243.12 + 20));
    // Magnus formula in hPa, about 23.3 at 20 °C. The expected value is 100 x 1.01 x 80 / (989.9 x
    // 0.2095), about 38.96.
    EXPECT_NEAR(C.Values[1].Value, 100 * (1 + 10 * 0.001) * 80 / ((1013.25 - Pw) * 0.2095), 1e-3);

    // Selects the sample from which the calibration point and the cursor value are read; the
    // pressure in the point comes from the linked channel.
    Device.Cursor = 1;
    TOxygenCalPoint P;
    C.GetCalibrationPoint(P);
    EXPECT_EQ(P.Pressure, 10.0);
    EXPECT_EQ(P.S, 80.0);
    EXPECT_NEAR(P.T, 20.0, 1e-5);
    EXPECT_EQ(P.Value, C.Values[1].Value);
    EXPECT_EQ(C.GetCursorValue(), C.Values[1].Value);
}

TEST_F(OxygenSensorChannelsTest, SensorWithoutPressureChannelAssumesZeroDbar)
{
    std::vector<float> Coefs{0, 1, 0, 0.01f, 0, 1, 0, 1, 1, 0.001f, 1013.25f};
    AnswerConfig(164, Bytes({7, 9}) + Singles({250}), Coefs);
    TQK164 Linked(Device), Unlinked(Device);
    Linked.SetLink(TCompLink::Pressure, &Pressure);
    Pressure.Add(0);
    // Both sensors decode the same frame, so the pressure link is their only difference.
    Step({&Linked, &Unlinked}, Frame({{4, 80}, {6, 2000}}));
    // Without this check two zeros would pass the comparison below.
    EXPECT_GT(Unlinked.Values[1].Value, 0.0);
    EXPECT_EQ(Unlinked.Values[1].Value, Linked.Values[1].Value);
}

TEST_F(OxygenSensorChannelsTest, AirPressureEqualToVapourPressureStoresZero)
{
    // 164 with c10 = the vapour pressure at 0 °C: q = 0.
    std::vector<float> Coefs{0, 1, 0, 0, 0, 0, 0, 1, 1, 0, 6.112f};
    AnswerConfig(164, Bytes({7, 9}) + Singles({250}), Coefs);
    TQK164 C(Device);
    Step({&C}, Frame({{4, 80}, {6, 0}}));
    EXPECT_EQ(C.Values[1].Value, 0.0);
    // An infinity stored in one sample would carry over into every average that includes it.
    EXPECT_TRUE(std::isfinite(C.MovingAverage(1)));
}
