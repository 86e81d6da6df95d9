// The computed oxygen channels follow their inputs sample by sample, store 0
// without them, and take their default range from the inputs' ranges.
#include "OxygenChannelFixture.h"

#include "channels/QKOxygenSensors.h"
#include "computed/QKOxygenConcentration.h"
#include "computed/QKOxygenConcentrationChannels.h"
#include "core/QKIniFile.h"

#include <cmath>
#include <functional>
#include <memory>

namespace {

using TMakeComputed = std::function<TQKOxygenComputedChannel*(TQKDeviceContext&)>;
// Returns a factory that hides the concrete class behind the common base, so that one table can
// hold all types. The factory hands out a raw pointer from new; the caller has to take ownership.
template <class T> TMakeComputed Maker()
{
    return [](TQKDeviceContext& D) { return new T(D); };
}

// Type must be the number in the name of the class that Make builds, because a test derives the
// expected ClassName from it.
struct TComputedCase
{
    quint16 Type;
    TMakeComputed Make;
};

const std::vector<TComputedCase>& AllComputed()
{
    // Built once, on the first call, and then shared by reference.
    static const std::vector<TComputedCase> Cases{
        {32773, Maker<TQK32773>()}, {32774, Maker<TQK32774>()}, {32775, Maker<TQK32775>()},
        {32776, Maker<TQK32776>()}, {32777, Maker<TQK32777>()}, {32778, Maker<TQK32778>()},
        {32789, Maker<TQK32789>()}, {32790, Maker<TQK32790>()}, {32793, Maker<TQK32793>()},
        {32794, Maker<TQK32794>()}, {32796, Maker<TQK32796>()}, {32797, Maker<TQK32797>()},
    };
    return Cases;
}

class OxygenConcentrationChannelsTest : public OxygenChannelFixture
{
  protected:
    TFakeInputChannel Source{Device, 112};
    TFakeInputChannel Temperature{Device, 110};
    TFakeInputChannel Salinity{Device, 32768};

    // Adds one sample to each of the three inputs, so that their sample numbers stay aligned. Call
    // it before the Step that computes the same sample. Only the source gets raw words.
    void AddInputs(double O, double T, double S, quint32 Raw1 = 0, quint32 Raw2 = 0)
    {
        Source.Add(O, Raw1, Raw2);
        Temperature.Add(T);
        Salinity.Add(S);
    }
    void LinkAll(TQKLinkedComponent& C)
    {
        C.SetLink(TCompLink::Source, &Source);
        C.SetLink(TCompLink::Temperature, &Temperature);
        C.SetLink(TCompLink::Salinity, &Salinity);
    }
};

} // namespace

TEST_F(OxygenConcentrationChannelsTest, WeissPairsFollowTheirInputsSampleBySample)
{
    TQK32773 Ml(Device);
    TQK32774 Mg(Device);
    TQK32777 Ml114(Device);
    TQK32778 Mg114(Device);
    LinkAll(Ml);
    LinkAll(Ml114);
    // The mg/l channels read the ml/l channels, not the inputs, so they need neither a temperature
    // nor a salinity link.
    Mg.SetLink(TCompLink::Source, &Ml);
    Mg114.SetLink(TCompLink::Source, &Ml114);
    for (const double O : {100.0, 50.0, 0.0}) {
        AddInputs(O, 20.0, 0.0);
        // The frame is all zeros: the values can come only from the links. Each ml/l channel is
        // listed ahead of the mg/l channel that reads it.
        Step({&Ml, &Mg, &Ml114, &Mg114}, QByteArray(8, '\0'));
    }
    // Entry 0 exists before the first Step, so the samples count from 1: 100 % gives 6.352, 50 %
    // gives 3.176 and 0 % gives 0.
    EXPECT_NEAR(Ml.Values[1].Value, 6.352, 5e-4);
    EXPECT_NEAR(Mg.Values[1].Value, 9.076, 1e-3);
    EXPECT_NEAR(Ml.Values[2].Value, Ml.Values[1].Value / 2, 1e-9);
    EXPECT_EQ(Ml.Values[3].Value, 0.0);
    for (int S = 1; S <= 3; ++S) {
        // 1.4289 is the weight in mg of 1 ml of oxygen: 6.352 ml/l x 1.4289 = 9.076 mg/l.
        EXPECT_DOUBLE_EQ(Mg.Values[S].Value, Ml.Values[S].Value * 1.4289);
        EXPECT_DOUBLE_EQ(Ml114.Values[S].Value, Ml.Values[S].Value);
        EXPECT_DOUBLE_EQ(Mg114.Values[S].Value, Mg.Values[S].Value);
    }
    EXPECT_EQ(Ml.FormatValue(1), "6.352");
}

TEST_F(OxygenConcentrationChannelsTest, EveryComputedChannelStoresZeroWithoutItsInputs)
{
    for (const TComputedCase& K : AllComputed()) {
        // Takes ownership of the raw pointer from the factory, also when an assertion leaves the
        // test early.
        std::unique_ptr<TQKOxygenComputedChannel> C(K.Make(Device));
        C->InitFromInputs();
        EXPECT_EQ(C->FullScale[0], 0.0) << K.Type;
        const int Before = C->Values.Count();
        // DecodeData is called directly, with no link set, so each channel meets missing inputs on
        // every sample.
        for (int I = 0; I < 3; ++I)
            C->DecodeData(QByteArray(8, '\0'));
        // Has to stop the test: had nothing been appended, the loop below would run over no
        // samples and pass.
        ASSERT_EQ(C->Values.Count(), Before + 3) << K.Type << ": the samples are still appended";
        for (int S = Before; S < C->Values.Count(); ++S)
            EXPECT_EQ(C->Values[S].Value, 0.0) << K.Type;
        EXPECT_EQ(C->Decimals, 3) << K.Type;
        EXPECT_EQ(C->ClassName, "TQK" + QString::number(K.Type));
    }
}

TEST_F(OxygenConcentrationChannelsTest, OnlySomeLinksSetStillStoresZero)
{
    TQK32773 C(Device);
    C.SetLink(TCompLink::Source, &Source);
    AddInputs(100, 20, 0);
    // With all three links these inputs would give 6.352, so the 0 comes from the missing links
    // and not from the values.
    Step({&C}, QByteArray(8, '\0'));
    EXPECT_EQ(C.Values[1].Value, 0.0) << "no temperature, no salinity";
}

TEST_F(OxygenConcentrationChannelsTest, AbsoluteZeroAndOverflowStoreZeroInBothWeissChannels)
{
    TQK32773 A(Device);
    TQK32777 B(Device);
    LinkAll(A);
    LinkAll(B);
    // At 0 K and below the formula has no usable temperature. A salinity of -1e6 turns the salt
    // term into a huge positive exponent, beyond what a double can hold.
    const struct
    {
        double T, S;
    } Cases[] = {{-273.15, 0}, {-300, 0}, {20, -1e6}, {std::nan(""), 0}};
    for (const auto& K : Cases) {
        AddInputs(100, K.T, K.S);
        Step({&A, &B}, QByteArray(8, '\0'));
    }
    // Filter 1 averages samples, so a single stored NaN or infinity would spread to its neighbours
    // in the recalculation. Exact comparison with 0 also catches NaN, which equals nothing.
    A.SetFilterNo(1);
    B.SetFilterNo(1);
    RecalculateAll({&A, &B});
    for (int S = 1; S <= 4; ++S) {
        EXPECT_EQ(A.Values[S].Value, 0.0) << "case " << S;
        EXPECT_EQ(B.Values[S].Value, 0.0) << "case " << S;
    }
}

TEST_F(OxygenConcentrationChannelsTest, AmtChannelRecomputesTheSaturationFromThe113RawWord)
{
    // c0 = 0, c1 = 0.001, F = c2 = 1, c7 = 0, c8 = 1; c6 (the sensor's own
    // air pressure) is not used: the channel takes 1.1013 bar.
    const float Coefs[] = {0.0f, 0.001f, 1.0f, 0.0f, 0.0f, 0.0f, 5.0f, 0.0f, 1.0f};
    // std::copy does not grow its target: Coefficients must already hold at least nine entries.
    std::copy(std::begin(Coefs), std::end(Coefs), Source.Coefficients.begin());
    TQK32775 Mg(Device);
    TQK32776 Ml(Device);
    LinkAll(Mg);
    Ml.SetLink(TCompLink::Source, &Mg);
    // Raw word 200 gives a signal of 0 + 0.001 x 200 = 0.2. The value 999 is a decoy that would
    // make the result about ten times too large if it were used.
    AddInputs(999.0, 20.0, 35.0, 200);
    Step({&Mg, &Ml}, QByteArray(8, '\0'));

    const double TK = 293.15;
    // Water vapour pressure in bar, about 0.0231 at 20 °C.
    const double Pwv = std::exp(11.8571 - 3840.7 / TK - 216961 / (TK * TK));
    // 0.2 x 100 / 0.2095 / (1.1013 - 0.0231) is about 88.54 % saturation; 0.2095 is the share of
    // oxygen in air.
    const double Saturation = 0.2 * 1.0 * 100 / 0.2095 / (1.1013 - Pwv);
    // The solubility is in ml/l at 100 %, hence the factor 1.4289 for mg/l and the division by
    // 100.
    const double Expected = WeissSolubility(20.0, 35.0) * 1.4289 * Saturation / 100;
    EXPECT_NEAR(Mg.Values[1].Value, Expected, 1e-6) << "the source's value is not used";
    EXPECT_NEAR(Ml.Values[1].Value, Expected / 1.4289, 1e-6);
}

TEST_F(OxygenConcentrationChannelsTest, SensorChannelsTakeTheTemperatureFromTheSensorsWord)
{
    // X = c3 R2 + c2 = 0.01 R2; 144: T = c13 + c14 X; 154: T = c12 + c13 X.
    TFakeInputChannel S144(Device, 144), S154(Device, 154);
    S144.Coefficients[3] = 0.01f;
    S144.Coefficients[14] = 1.0f;
    S154.Coefficients[3] = 0.01f;
    S154.Coefficients[13] = 1.0f;
    TQK32789 A(Device);
    TQK32793 B(Device);
    A.SetLink(TCompLink::Source, &S144);
    B.SetLink(TCompLink::Source, &S154);
    // No temperature link is set: the temperature can come only from the sensor's second raw word.
    A.SetLink(TCompLink::Salinity, &Salinity);
    B.SetLink(TCompLink::Salinity, &Salinity);
    // R2 = 2000 gives X = 0.01 x 2000 = 20 and, with an offset of 0 and a slope of 1, T = 20 °C.
    S144.Add(100, 0, 2000);
    S154.Add(100, 0, 2000);
    Salinity.Add(0);
    Step({&A, &B}, QByteArray(8, '\0'));
    EXPECT_NEAR(A.Values[1].Value, 6.352, 5e-4);
    EXPECT_NEAR(B.Values[1].Value, 6.352, 5e-4);
    // The tolerance leaves room for 0.01f, which is not exactly 0.01 as a float.
    EXPECT_NEAR(A.LastTemperature, 20.0, 1e-5);
    EXPECT_NEAR(B.LastTemperature, 20.0, 1e-5);
}

TEST_F(OxygenConcentrationChannelsTest, BensonKrauseChannelUsesTheSensorsTemperatureAndAirPressure)
{
    // 164: S = R1, T = c5 X + c4 = 20, c10 = 1013.25 hPa.
    std::vector<float> Coefs{0, 1, 0, 0, 20, 0, 0, 1, 1, 0, 1013.25f};
    // The scripted reply comes before the sensor object, which gets its coefficients without any
    // further call in this test.
    AnswerConfig(164, Bytes({7, 9}) + Singles({250}), Coefs);
    TQK164 Sensor(Device);
    TQK32796 Mg(Device);
    TQK32797 Ml(Device);
    Mg.SetLink(TCompLink::Source, &Sensor);
    Mg.SetLink(TCompLink::Salinity, &Salinity);
    Ml.SetLink(TCompLink::Source, &Mg);
    for (const int Raw : {100, 50}) {
        Salinity.Add(0);
        // The word at offset 4 is R1, the one at offset 6 is R2. X stays 0 here, so T is c4 = 20
        // for both samples.
        Step({&Sensor, &Mg, &Ml}, Frame({{4, Raw}, {6, 0}}));
    }
    EXPECT_NEAR(Sensor.T, 20.0, 1e-9);
    EXPECT_NEAR(Mg.LastKelvin, 293.15, 1e-9);
    // At 1 atm the pressure factor is 1: the solubility at 20 °C, about 9.09 mg/l.
    ASSERT_GT(Sensor.Values[1].Value, 0.0);
    // Dividing by the sensor's own saturation, about 48.2 for R1 = 100, scales the result to 100
    // %, so the check does not depend on the sensor's exact value.
    EXPECT_NEAR(Mg.Values[1].Value * 100 / Sensor.Values[1].Value, 9.09, 0.01);
    EXPECT_NEAR(Mg.Values[2].Value, Mg.Values[1].Value / 2, 1e-9);
    EXPECT_DOUBLE_EQ(Ml.Values[1].Value, Mg.Values[1].Value / 1.4289);
}

TEST_F(OxygenConcentrationChannelsTest, RangeComesFromTheInputsRanges)
{
    Source.SetRange(0, 200);
    Temperature.SetRange(-2, 32);
    Salinity.SetRange(0, 40);
    TQK32773 Ml(Device);
    TQK32774 Mg(Device);
    LinkAll(Ml);
    Mg.SetLink(TCompLink::Source, &Ml);
    // Ml has to go first, because Mg derives its range from the full scale of Ml.
    Ml.InitFromInputs();
    Mg.InitFromInputs();
    // The expected range takes the upper ends of source and temperature and the lower end of
    // salinity. That is about 10.2 ml/l, rounded to 10 by adding 0.5 and cutting off; mg/l then
    // gives 14.289, rounded to 14.
    const double Full = std::trunc(OxygenMlPerLValue(200.0, 32.0, 0.0) + 0.5);
    EXPECT_EQ(Ml.FullScale[0], Full);
    EXPECT_EQ(Ml.RangeMin[0], 0.0);
    EXPECT_EQ(Mg.FullScale[0], std::trunc(Full * 1.4289 + 0.5));
    // The default axis ends 2 % above the full scale.
    EXPECT_NEAR(Ml.DefaultYMax, Full * 1.02, 1e-9);
}

TEST_F(OxygenConcentrationChannelsTest, DecimalsAreFixedAtThree)
{
    // Written before the channel is constructed, so a setting read in the constructor would show
    // up as 6 decimals.
    Device.Ini.WriteInteger("1234TQK32773", "AnzStellen", 6);
    TQK32773 C(Device);
    EXPECT_EQ(C.Decimals, 3);
    EXPECT_EQ(C.FormatStr, "0.000");
}

TEST_F(OxygenConcentrationChannelsTest, SecondChannelReadsTheFilteredValueOfItsSource)
{
    TQK32773 Ml(Device);
    TQK32774 Mg(Device);
    LinkAll(Ml);
    Mg.SetLink(TCompLink::Source, &Ml);
    Ml.SetFilterRange(2);
    Ml.SetFilterNo(1);
    for (const double O : {100.0, 0.0, 100.0}) {
        AddInputs(O, 20.0, 0.0);
        Step({&Ml, &Mg}, QByteArray(8, '\0'));
    }
    // The unfiltered sample 2 is 0. Averaged over two samples with a neighbour of 6.352 it becomes
    // 3.176.
    EXPECT_NEAR(Ml.Values[2].Value, 3.176, 5e-4) << "averaged";
    // Sample 2 tells the two cases apart: Mg would be 0 there if it read the unfiltered value.
    for (int S = 1; S <= 3; ++S)
        EXPECT_DOUBLE_EQ(Mg.Values[S].Value, Ml.Values[S].Value * 1.4289);
}
