// A pressure, temperature and conductivity set built through the registry and
// the assembly from configuration replies, fed with data frames in channel
// order: the computed seawater channels equal the formulas.
#include "TypesFakes.h"

#include "QKComponentTypes.h"
#include "comp/QKComponentAssembly.h"
#include "comp/QKComponentRegistry.h"
#include "comp/QKLinkedComponent.h"
#include "formulas/QKPressureFormulas.h"
#include "formulas/QKSeawater.h"
#include "formulas/QKTemperatureFormulas.h"

#include <gtest/gtest.h>

namespace {

// The device's side of the assembly, as far as these types need it.
class TTestSite : public TQKAssemblySite
{
  public:
    explicit TTestSite(TTypesDevice& D) : FDevice(D) {}
    ~TTestSite() override
    {
        // The device's list holds bare pointers to the components owned here, so it is emptied
        // before the first of them is destroyed.
        FDevice.Comps.clear();
        while (!FOwned.empty())
            FOwned.pop_back(); // later components first
    }
    TQKDevComp* CreateComponent(quint16 Type) override
    {
        TQKDevComp* C = QKComponentRegistry::Create(Type, FDevice);
        if (!C)
            return nullptr;
        FOwned.emplace_back(C);
        // Taken before the append, so the index equals the component's place in the list: the
        // first one gets 0.
        C->CompIndex = FDevice.Comps.size();
        FDevice.Comps.append(C);
        return C;
    }
    bool ConfigAborted() const override { return false; }
    void RegisterPressureComponent(TQKDevComp* C) override { FDevice.Pressure = C; }
    void SetLink(TQKDevComp* C, TCompLink Link, TQKDevComp* Target) override
    {
        if (TQKLinkedComponent* L = LinkedComponent(C))
            L->SetLink(Link, Target);
    }
    TQKDevComp* GetLink(TQKDevComp* C, TCompLink Link) const override
    {
        TQKLinkedComponent* L = LinkedComponent(C);
        return L ? L->GetLink(Link) : nullptr;
    }
    void InitFromInputs(TQKDevComp* C) override
    {
        if (TQKLinkedComponent* L = LinkedComponent(C))
            L->InitFromInputs();
    }
    void LoadChannelSettings(TQKDevComp* C) override
    {
        if (auto* M = dynamic_cast<TQKDevCompMonitoring*>(C))
            M->LoadChannelSettings();
    }
    void CopyDefaultDecimals(TQKDevComp* From, TQKDevComp* To) override
    {
        auto* F = dynamic_cast<TQKDevCompMonitoring*>(From);
        auto* T = dynamic_cast<TQKDevCompMonitoring*>(To);
        // Does nothing unless both are monitoring components; a failed cast leaves a null pointer.
        if (F && T)
            T->DefaultDecimals = F->DefaultDecimals;
    }
    QList<quint16> SelectorMemberTypes(TQKDevComp*) override { return {}; }
    void AttachToSelector(TQKDevComp*, TQKDevComp*, int) override {}
    void QueryActiveProgram(TQKDevComp*) override {}
    quint16 TypeOf(TQKDevComp* C) const override { return C->CompType; }

  private:
    // Not owned: the device has to outlive the site, whose destructor still uses it. In the test
    // it is declared earlier and so destroyed later.
    TTypesDevice& FDevice;
    std::vector<std::unique_ptr<TQKDevComp>> FOwned;
};

const float PressureCoefs[9] = {0, 0, 0, 1, 0, 0, 0, 0.01f, 0};
// Offset, slope and square term: raw 17000 gives -2 + 17000 x 0.001 = 15 °C.
const float TemperatureCoefs[3] = {-2.0f, 0.001f, 0};
const float ConductivityCoefs[3] = {0, 0.001f, 0};

// Data part: status, battery, pressure word (3-4), its temperature word
// (5-6), temperature (7-8), conductivity (9-10); position bytes count 3 more.
void AnswerInstrument(TFakeDevice& D)
{
    // Position bytes 06 and 08 less 3 are data positions 3 and 5, the pressure word and its
    // temperature word.
    D.Answer(InfoQuery(106), InfoReply(106, QByteArray::fromHex("0608") + SingleToBE(1000.0f)));
    for (int I = 0; I < 9; ++I)
        D.Answer(CoefQuery(106, I), CoefReply(106, I, PressureCoefs[I]));
    D.Answer(InfoQuery(110),
             InfoReply(110, QByteArray::fromHex("0a") + SingleToBE(-2.0f) + SingleToBE(35.0f)));
    for (int I = 0; I < 3; ++I)
        D.Answer(CoefQuery(110, I), CoefReply(110, I, TemperatureCoefs[I]));
    D.Answer(InfoQuery(111), InfoReply(111, QByteArray::fromHex("0c") + SingleToBE(70.0f)));
    for (int I = 0; I < 3; ++I)
        D.Answer(CoefQuery(111, I), CoefReply(111, I, ConductivityCoefs[I]));
}

struct TRawSample
{
    quint16 P, T, C;
};

} // namespace

TEST(SeawaterSetReplay, ComputedChannelsEqualTheFormulasSampleBySample)
{
    QTemporaryDir Dir;
    TTypesDevice Device(Dir.filePath("Velmora3.INI"));
    // The registry is reached through static calls and can outlive a test; clearing it first makes
    // the result independent of earlier registrations.
    QKComponentRegistry::Clear();
    RegisterAllComponentTypes();
    // The answers must be in place before BuildComponents, during which the components send their
    // queries.
    AnswerInstrument(Device);
    TTestSite Site(Device);
    TQKComponentAssembly Assembly(Site);
    // After three leading bytes come the types as big-endian words: 006a, 006e and 006f are 106,
    // 110 and 111.
    ASSERT_TRUE(Assembly.BuildComponents(QByteArray::fromHex("000001006a006e006f")));

    std::vector<quint16> Types;
    for (TQKDevComp* C : Device.Comps)
        Types.push_back(C->CompType);
    const std::vector<quint16> Built(Types.begin(), Types.begin() + std::min<size_t>(Types.size(), 7));
    // Only three of these types stand in the configuration: the assembly puts 32767 ahead of them
    // and adds the three computed channels behind.
    EXPECT_EQ(Built, (std::vector<quint16>{32767, 106, 110, 111, 32768, 32769, 32770}));
    // Four words of two bytes, data positions 3 to 10; status and battery are not counted.
    EXPECT_EQ(Device.RecordSize, 8);
    ASSERT_EQ(Device.Pressure, Device.Comps[1]);
    EXPECT_EQ(Device.Sent.size(), 1u + 9 + 1 + 3 + 1 + 3) << "computed channels send nothing";

    // Index 0 is component 32767, so the measured channels start at 1 and the computed ones at 4.
    auto Channel = [&](int I) { return dynamic_cast<TQKDevCompMonitoring*>(Device.Comps[I]); };
    TQKDevCompMonitoring *Pressure = Channel(1), *Temperature = Channel(2), *Conductivity = Channel(3);
    TQKDevCompMonitoring *Salinity = Channel(4), *Sound = Channel(5), *Density = Channel(6);
    EXPECT_EQ(Salinity->Decimals, 3) << "conductivity range above 2 mS/cm";

    const TRawSample Samples[] = {
        {0, 17000, 42914}, {10000, 12000, 30000}, {50000, 2000, 50000}, {100, 5000, 10}};
    for (const TRawSample& S : Samples) {
        Device.Feed(QByteArray::fromHex("0078") + WordToBE(S.P) + WordToBE(0) + WordToBE(S.T) +
                    WordToBE(S.C));
        // Values counts from 1: after the first frame N is 1, after the fourth it is 4.
        const int N = Device.Samples;
        const double P = PressureValue(S.P, 0, PressureCoefs, false);
        const double T = QuadraticCalibration(S.T, TemperatureCoefs);
        const double C = QuadraticCalibration(S.C, ConductivityCoefs);
        EXPECT_DOUBLE_EQ(Pressure->Values[N].Value, P);
        EXPECT_DOUBLE_EQ(Temperature->Values[N].Value, T);
        EXPECT_DOUBLE_EQ(Conductivity->Values[N].Value, C);
        // Salinity comes first because sound velocity and density both take it. The three formulas
        // order their arguments differently, so the arguments must not be copied from one call to
        // the next.
        const double Sal = SalinityValue(C, T, P);
        EXPECT_DOUBLE_EQ(Salinity->Values[N].Value, Sal) << N;
        EXPECT_DOUBLE_EQ(Sound->Values[N].Value, SoundVelocityValue(P, T, Sal)) << N;
        EXPECT_DOUBLE_EQ(Density->Values[N].Value, DensityValue(T, Sal, P)) << N;
    }
    EXPECT_NEAR(Salinity->Values[1].Value, 34.9968, 5e-4) << "15 °C, 42.914 mS/cm, 0 dbar";
    // Raw 10 is 0.01 mS/cm; divided by 42.914 that is a ratio of about 0.00023.
    EXPECT_EQ(Salinity->Values[4].Value, 0.0) << "conductivity ratio below 0.0005";

    // A recalculation (averaging over 2) and back gives the same values again.
    const double Before = Density->Values[3].Value;
    Density->SetFilterRange(2);
    Density->SetFilterNo(1);
    // Shows that the averaging really changed the stored value; without it the last comparison
    // would also pass if the filter did nothing.
    EXPECT_NE(Density->Values[3].Value, Before);
    Density->SetFilterNo(0);
    EXPECT_DOUBLE_EQ(Density->Values[3].Value, Before);
}
