// The computed channels follow their inputs sample by sample, store 0 where
// an input is missing, and take their range and decimals from the inputs.
#include "TypesFakes.h"

#include "computed/QKFlowChannels.h"
#include "computed/QKSeawaterChannels.h"
#include "formulas/QKFlowFormulas.h"
#include "formulas/QKSeawater.h"

#include <gtest/gtest.h>

namespace {

// An input channel whose samples the test sets.
class TInput : public TQKTest110
{
  public:
    using TQKTest110::TQKTest110;
    // Ignores the record and appends the value the test has put in Next.
    void DecodeData(const QByteArray&) override { AddSample(Next); }
    // Empty, so no coefficients alter the value the test has set.
    void Calibrate(int) override {}
    double Next = 0;
};

// Supplies three settable inputs. As fixture members they exist before any channel a test body
// makes; a computed channel needs its inputs' values for the same sample.
class ComputedChannels : public TypesTest
{
  protected:
    std::unique_ptr<TInput> Pressure = Make<TInput>();
    std::unique_ptr<TInput> Temperature = Make<TInput>();
    std::unique_ptr<TInput> Conductivity = Make<TInput>();

    // Sets all three inputs and then feeds one record. Its zero bytes do not matter, since the
    // inputs take their values from Next.
    void Sample(double C, double T, double P)
    {
        Conductivity->Next = C;
        Temperature->Next = T;
        Pressure->Next = P;
        Device.Feed(QByteArray(8, 0));
    }
    // Salinity is null for the salinity channel itself, which refuses that link; the other
    // seawater channels take it as a fourth input.
    void LinkSeawater(TQKLinkedComponent& X, TQKDevComp* Salinity)
    {
        EXPECT_TRUE(X.SetLink(TCompLink::Pressure, Pressure.get()));
        EXPECT_TRUE(X.SetLink(TCompLink::Temperature, Temperature.get()));
        EXPECT_TRUE(X.SetLink(TCompLink::Conductivity, Conductivity.get()));
        if (Salinity) {
            EXPECT_TRUE(X.SetLink(TCompLink::Salinity, Salinity));
        }
    }
};

struct TSeawaterSample
{
    double C, T, P;
};

} // namespace

TEST_F(ComputedChannels, SeawaterChannelsFollowTheirInputsSampleBySample)
{
    auto S = Make<TQK32768>();
    auto V = Make<TQK32769>();
    auto D = Make<TQK32770>();
    LinkSeawater(*S, nullptr);
    LinkSeawater(*V, S.get());
    LinkSeawater(*D, S.get());
    // Sample numbers start at 1, because index 0 is already there before the first record. So the
    // first row is checked as Values[1] and the fourth, with a conductivity of 0.01, as Values[4].
    const TSeawaterSample Samples[] = {{42.914, 14.9964, 0.0},
                                       {42.914, 15.0, 0.0},
                                       {30.0, 10.0, 100.0},
                                       {0.01, 10.0, 0.0},
                                       {55.0, 25.0, 2000.0}};
    for (const TSeawaterSample& X : Samples) {
        Sample(X.C, X.T, X.P);
        const int N = Device.Samples;
        // The expected salinity goes into both formulas below, which proves that the channels use
        // the salinity of the same sample and not the previous one.
        const double Sal = SalinityValue(X.C, X.T, X.P);
        EXPECT_DOUBLE_EQ(S->Values[N].Value, Sal) << N;
        EXPECT_DOUBLE_EQ(V->Values[N].Value, SoundVelocityValue(X.P, X.T, Sal)) << N;
        // Mind the argument order: density takes temperature, salinity, pressure, but sound
        // velocity takes pressure, temperature, salinity.
        EXPECT_DOUBLE_EQ(D->Values[N].Value, DensityValue(X.T, Sal, X.P)) << N;
    }
    EXPECT_NEAR(S->Values[1].Value, 35.0, 5e-5);
    // The same conductivity at a temperature 0.0036 higher means slightly less salt.
    EXPECT_NEAR(S->Values[2].Value, 34.9968, 5e-5);
    // 0.01 / 42.914 is about 0.00023, so the salinity is set to 0 instead of being calculated.
    EXPECT_EQ(S->Values[4].Value, 0.0) << "ratio below 0.0005";
    EXPECT_GT(V->Values[4].Value, 1400.0) << "sound velocity takes the salinity forced to 0";
}

TEST_F(ComputedChannels, WithoutInputsEveryChannelStillAppendsAndStoresZero)
{
    std::vector<std::unique_ptr<TQKDevCompMonitoring>> All;
    All.push_back(Make<TQK32768>());
    All.push_back(Make<TQK32769>());
    All.push_back(Make<TQK32770>());
    All.push_back(Make<TQK32771>());
    All.push_back(Make<TQK32772>());
    All.push_back(Make<TQK32780>());
    All.push_back(Make<TQK32781>());
    All.push_back(Make<TQK32779>());
    All.push_back(Make<TQK32788>());
    for (auto& C : All)
        if (auto* L = LinkedComponent(C.get()))
            L->InitFromInputs();
    Sample(42.914, 15.0, 100.0);
    Sample(42.914, 15.0, 100.0);
    // Drops whatever was sent while the channels were made and fed; only the requeries below
    // count.
    Device.Sent.clear();
    for (auto& C : All) {
        EXPECT_FALSE(C->RequeryConfiguration()) << C->CompType;
        EXPECT_TRUE(C->ConfigText.isEmpty()) << C->CompType;
    }
    EXPECT_TRUE(Device.Sent.empty()) << "computed channels send no command";
    for (auto& C : All) {
        // Two records and the entry at index 0 make three. A channel that skipped a sample would
        // shift its later values against the other channels; the assertion also guards the read of
        // index 2.
        ASSERT_EQ(C->Values.Count(), 3) << C->CompType;
        EXPECT_EQ(C->Values[2].Value, 0.0) << C->CompType;
    }
}

TEST_F(ComputedChannels, SalinityRangeAndDecimalsFromTheInputs)
{
    Conductivity->RangeMin[0] = 0.0;
    Conductivity->FullScale[0] = 70.0;
    Temperature->RangeMin[0] = -2.0;
    Temperature->FullScale[0] = 35.0;
    Pressure->RangeMin[0] = 0.0;
    Pressure->FullScale[0] = 1000.0;
    auto S = Make<TQK32768>();
    auto V = Make<TQK32769>();
    LinkSeawater(*S, nullptr);
    LinkSeawater(*V, S.get());
    S->InitFromInputs();
    V->InitFromInputs();
    // Salinity at a given conductivity falls as temperature and pressure rise. The lower end
    // therefore pairs the lowest conductivity with the highest temperature and pressure, and the
    // upper end does the reverse.
    EXPECT_EQ(S->RangeMin[0], SalinityRangeEnd(0.0, 35.0, 1000.0));
    EXPECT_EQ(S->FullScale[0], SalinityRangeEnd(70.0, -2.0, 0.0));
    EXPECT_EQ(S->Decimals, 3);
    EXPECT_EQ(V->Decimals, 2);
    EXPECT_EQ(V->RangeMin[0], 1400.0) << "sound velocity keeps its own range";

    // With the conductivity range down from 70 to 2, salinity gets a fourth decimal.
    Conductivity->FullScale[0] = 2.0;
    // The section name ends in the channel's class name, so the entry changes the sound velocity
    // alone and salinity keeps its computed 4.
    Device.Ini.WriteInteger("1234TQK32769", "AnzStellen", 6);
    S->InitFromInputs();
    V->InitFromInputs();
    EXPECT_EQ(S->Decimals, 4);
    EXPECT_EQ(V->Decimals, 6) << "a stored entry overrides the default";
}

TEST_F(ComputedChannels, LinksRefuseWhatTheTypeDoesNotHave)
{
    // SetLink answers false both for a link the type does not have and for a component of the
    // wrong kind. A refused link stays null.
    auto S = Make<TQK32768>();
    EXPECT_FALSE(S->SetLink(TCompLink::Salinity, Pressure.get()));
    EXPECT_FALSE(S->SetLink(TCompLink::Target, Pressure.get()));
    TQKTestButton Button(Device);
    EXPECT_FALSE(S->SetLink(TCompLink::Pressure, &Button)) << "an input is a channel";
    EXPECT_TRUE(S->SetLink(TCompLink::Pressure, Pressure.get()));
    EXPECT_EQ(S->GetLink(TCompLink::Pressure), Pressure.get());
    EXPECT_EQ(S->GetLink(TCompLink::Salinity), nullptr);
}

TEST_F(ComputedChannels, FlowInRecalculatesFromItsOwnCopyOfTheFlowByte)
{
    auto Flow = Make<TQK32771>();
    ASSERT_TRUE(Flow->SetLink(TCompLink::Source, Conductivity.get()));
    // The raw value counts tenths: 37 gives 3.7 and 150 gives 15.0.
    for (const quint32 Raw : {0u, 37u, 150u}) {
        Conductivity->Next = 0;
        Device.Feed(QByteArray(8, 0));
        // Both copies are filled by hand, since this source does not decode a flow byte; Calibrate
        // then works on the flow channel's copy.
        Conductivity->Values[Device.Samples].Raw1 = Raw; // as the volume channel decoded it
        Flow->Values[Device.Samples].Raw1 = Raw;         // copied while decoding
        Flow->Calibrate(Device.Samples);
    }
    EXPECT_DOUBLE_EQ(Flow->Values[2].Value, 3.7);
    EXPECT_DOUBLE_EQ(Flow->Values[3].Value, 15.0) << "not clamped to the axis";
    // Changing the source afterwards must not alter a recalculated sample, so sample 2 stays at
    // 3.7.
    Conductivity->Values[2].Raw1 = 0;
    Flow->Calibrate(2);
    EXPECT_DOUBLE_EQ(Flow->Values[2].Value, 3.7) << "its own copy counts";
}

TEST_F(ComputedChannels, FlowInCopiesTheSourceRawWhileDecoding)
{
    // The source decodes first and its raw flow byte is copied.
    class TSource : public TInput
    {
      public:
        using TInput::TInput;
        void DecodeData(const QByteArray&) override
        {
            // The sample has to be appended first, because the next line writes to the last entry.
            AddSample(0);
            Values[Values.Count() - 1].Raw1 = 20;
        }
    };
    auto Source = Make<TSource>();
    auto Flow = Make<TQK32771>();
    auto Flow1 = Make<TQK32780>();
    Flow->SetLink(TCompLink::Source, Source.get());
    Flow1->SetLink(TCompLink::Source, Source.get());
    Device.Feed(QByteArray(8, 0));
    EXPECT_EQ(Flow->Values[1].Raw1, 20u);
    // Raw 20 gives 2.0 in both channels, but only the first one stores the raw value; the second
    // keeps 0 in its own Raw1.
    EXPECT_DOUBLE_EQ(Flow->Values[1].Value, 2.0);
    EXPECT_DOUBLE_EQ(Flow1->Values[1].Value, 2.0);
    EXPECT_EQ(Flow1->Values[1].Raw1, 0u) << "Flow 1 reads the source every time";
}

TEST_F(ComputedChannels, FlowRatio)
{
    auto Ratio = Make<TQK32772>();
    Ratio->SetLink(TCompLink::Source, Temperature.get());
    Ratio->SetLink(TCompLink::Divisor, Conductivity.get());
    const struct
    {
        // A is the source and B the divisor, and the result is a percentage: 2 / 4 gives 50. A
        // divisor of 0 gives 0 instead of a division by zero, and 9 / 3 gives 300, so there is no
        // limit at 100.
        double A, B, Expected;
    } Cases[] = {{2.0, 4.0, 50.0}, {2.0, 0.0, 0.0}, {0.0, 4.0, 0.0}, {9.0, 3.0, 300.0}};
    for (const auto& C : Cases) {
        // The first argument goes to the conductivity input, which is linked as the divisor here,
        // so B comes before A.
        Sample(C.B, C.A, 0);
        EXPECT_DOUBLE_EQ(Ratio->Values[Device.Samples].Value, C.Expected) << C.A << "/" << C.B;
    }
}

TEST_F(ComputedChannels, LimnicDepthFromThePressureChannel)
{
    Pressure->RangeMin[0] = 0.0;
    Pressure->FullScale[0] = 200.0;
    Pressure->DefaultDecimals = 2;
    auto Depth = Make<TQK32788>();
    Depth->SetLink(TCompLink::Pressure, Pressure.get());
    Depth->InitFromInputs();
    // The full scale and the decimals are taken over from the pressure channel unconverted.
    EXPECT_EQ(Depth->FullScale[0], 200.0);
    EXPECT_EQ(Depth->Decimals, 2);
    // The axis goes 2 % beyond the full scale: 200 * 1.02 = 204.
    EXPECT_NEAR(Depth->DefaultYMax, 204.0, 1e-9);
    Sample(0, 0, 100.0);
    // One unit of pressure gives 1.019716 of depth, so 100 becomes 101.9716.
    EXPECT_NEAR(Depth->Values[1].Value, 101.9716, 1e-9);
}

TEST_F(ComputedChannels, DialogLabelsShowTheInputsInTheirFormats)
{
    auto S = Make<TQK32768>();
    LinkSeawater(*S, nullptr);
    // Only the temperature is changed to two decimals, so its label shows whether each input's own
    // format is used.
    Temperature->SetDecimals(2);
    Sample(42.914, 15.0, 12.5);
    TFakeComponentForm Form(S.get());
    S->ControllingForm = &Form;
    // The labels show the sample under the cursor, here the one just fed.
    Device.Cursor = 1;
    S->RefreshControllingForm();
    // The labels follow the order pressure, temperature, conductivity, not the argument order of
    // Sample.
    EXPECT_EQ(Form.Labels["laRaw1"], "12.500");
    EXPECT_EQ(Form.Labels["laRaw2"], "15.00");
    EXPECT_EQ(Form.Labels["laRaw3"], "42.914");
    // Form is declared after S and so destroyed first; the link is cut so that S does not keep a
    // pointer to a destroyed form.
    S->ControllingForm = nullptr;
}
