// The assembly builds a component list with the oxygen, attitude and
// conductivity classes from the factory, sets their links through the mix-in,
// and the computed channels then follow their inputs frame by frame.
#include "OxygenChannelFixture.h"

#include "QKOpticalTypesRegistration.h"
#include "channels/QKAttitudeChannels.h"
#include "channels/QKConductivity171.h"
#include "comp/QKComponentAssembly.h"
#include "comp/QKComponentRegistry.h"
#include "comp/QKLinkedComponent.h"
#include "computed/QKOxygenConcentrationChannels.h"

#include <memory>

namespace {

// The other engineer's channels (pressure, temperature, conductivity,
// salinity) as the device sees them: one fixed value per sample.
class TConstantChannel : public TFakeInputChannel
{
  public:
    TConstantChannel(TQKDeviceContext& Device, quint16 Type, double V, double Min, double Max)
        : TFakeInputChannel(Device, Type), FValue(V)
    {
        // The range matters beyond this channel: a computed channel takes its own range from its
        // inputs, so the 0 to 70 given for 111 comes back as the full scale of 32799.
        SetRange(Min, Max);
    }
    // Ignores the frame and appends once per call, which keeps its sample index level with the
    // channels that do decode words.
    void DecodeData(const QByteArray&) override { Add(FValue); }

  private:
    double FValue;
};

// The device's side of the assembly, as the device object implements it.
class TTestSite : public TQKAssemblySite
{
  public:
    explicit TTestSite(TQKDeviceContext& Device) : FDevice(Device) {}
    TQKDevComp* CreateComponent(quint16 Type) override
    {
        TQKDevComp* C = QKComponentRegistry::Create(Type, FDevice);
        // A null from the factory goes back to the assembly but does not enter List, so loops over
        // List can dereference each entry.
        if (C)
            List.emplace_back(C);
        return C;
    }
    bool ConfigAborted() const override { return false; }
    void RegisterPressureComponent(TQKDevComp*) override {}
    void SetLink(TQKDevComp* C, TCompLink Link, TQKDevComp* Target) override
    {
        if (auto* L = dynamic_cast<TQKLinkedComponent*>(C))
            L->SetLink(Link, Target);
    }
    TQKDevComp* GetLink(TQKDevComp* C, TCompLink Link) const override
    {
        auto* L = dynamic_cast<TQKLinkedComponent*>(C);
        // Null stands both for a link that is not set and for a component without the link mix-in.
        return L ? L->GetLink(Link) : nullptr;
    }
    void InitFromInputs(TQKDevComp* C) override
    {
        if (auto* L = dynamic_cast<TQKLinkedComponent*>(C))
            L->InitFromInputs();
    }
    void LoadChannelSettings(TQKDevComp* C) override
    {
        if (auto* M = dynamic_cast<TQKDevCompMonitoring*>(C))
            M->LoadChannelSettings();
    }
    void CopyDefaultDecimals(TQKDevComp*, TQKDevComp*) override {}
    QList<quint16> SelectorMemberTypes(TQKDevComp*) override { return {}; }
    void AttachToSelector(TQKDevComp*, TQKDevComp*, int) override {}
    void QueryActiveProgram(TQKDevComp*) override {}
    quint16 TypeOf(TQKDevComp* C) const override { return C->CompType; }

    // Owns the components in creation order, which is also the order in which Process decodes
    // them.
    std::vector<std::unique_ptr<TQKDevComp>> List;

  private:
    TQKDeviceContext& FDevice;
};

class OxygenAndOpticalAssemblyTest : public OxygenChannelFixture
{
  protected:
    void SetUp() override
    {
        QKComponentRegistry::Clear();
        RegisterOxygenAndOpticalTypes();
        Fake(106, 0.0, 0, 100);
        Fake(110, 20.0, -2, 32);
        Fake(111, 42.914, 0, 70);
        Fake(32768, 0.0, 0, 40);
        AnswerConfig(112, Bytes({7}) + Singles({200}), {0.0f, 0.01f});
        // Position bytes 9 and 11 are data positions 6 and 8, three less. With 0 and 1000 for an
        // axis, a word of 500 gives the arcsine of 500 / 1000, which is 30 degrees.
        AnswerConfig(151, Bytes({9, 11}), {0, 1000, 0, 1000});
    }
    void TearDown() override
    {
        Site.List.clear();
        QKComponentRegistry::Clear();
    }
    void Fake(quint16 Type, double V, double Min, double Max)
    {
        // Captured by value, because the factory runs this later, from BuildComponents, when the
        // arguments of Fake are gone.
        QKComponentRegistry::Register(Type, [Type, V, Min, Max](TQKDeviceContext& D) -> TQKDevComp* {
            return new TConstantChannel(D, Type, V, Min, Max);
        });
    }
    std::vector<quint16> Types() const
    {
        std::vector<quint16> T;
        for (const auto& C : Site.List)
            T.push_back(C->CompType);
        return T;
    }
    // Null means either that no component has this type or that the first one found is of another
    // class, so callers assert before use.
    template <class T> T* Find(quint16 Type) const
    {
        for (const auto& C : Site.List)
            if (C->CompType == Type)
                return dynamic_cast<T*>(C.get());
        return nullptr;
    }
    void Process(const QByteArray& F)
    {
        // The sample count goes up before decoding, and every channel decodes before any handles
        // the status. Decoding in list order lets a computed channel read its inputs' values of
        // the same sample.
        ++Device.Samples;
        for (const auto& C : Site.List)
            C->DecodeData(F);
        for (const auto& C : Site.List)
            C->HandleStatus(F);
    }

    // Device belongs to the base class, so it is built before Site and destroyed after it, and the
    // reference Site keeps stays valid.
    TTestSite Site{Device};
};

} // namespace

TEST_F(OxygenAndOpticalAssemblyTest, ComputedChannelsFollowTheirInputsInTheList)
{
    TQKComponentAssembly Assembly(Site);
    // After three leading bytes the types follow as big-endian words: 006a is 106, 006e 110, 006f
    // 111, 0070 112 and 0097 151. The closing zero word creates no component.
    ASSERT_TRUE(Assembly.BuildComponents(QByteArray::fromHex("000001006a006e006f007000970000")));
    // The computed types are not in the program; each appears behind the inputs it needs, such as
    // 32799 after 111 and 32792 after 151.
    EXPECT_EQ(Types(), (std::vector<quint16>{106, 110, 111, 32768, 32799, 112, 32773, 32774, 151, 32792}));

    auto* Ml = Find<TQK32773>(32773);
    auto* Mg = Find<TQK32774>(32774);
    auto* Conductance = Find<TQK32799>(32799);
    auto* Roll = Find<TQK32792>(32792);
    ASSERT_TRUE(Ml && Mg && Conductance && Roll);
    EXPECT_EQ(Ml->GetLink(TCompLink::Source)->CompType, 112);
    // The second oxygen channel is chained to the first, not to 112, so it must come later in the
    // list.
    EXPECT_EQ(Mg->GetLink(TCompLink::Source), Ml);
    EXPECT_EQ(Find<TQK151>(151)->GetLink(TCompLink::Derived), Roll);
    EXPECT_EQ(Conductance->FullScale[0], 70.0) << "the range of the conductivity channel";
    EXPECT_GT(Ml->FullScale[0], 0.0) << "a range from the inputs' ranges";

    // 112 at data position 4, pitch and roll at 6 and 8.
    Process(Frame({{4, 10000}, {6, 500}, {8, 250}}));
    Process(Frame({{4, 5000}, {6, 0}, {8, 500}}));
    EXPECT_NEAR(Ml->Values[1].Value, 6.352, 5e-4);
    EXPECT_NEAR(Mg->Values[1].Value, 9.076, 1e-3);
    EXPECT_NEAR(Ml->Values[2].Value, Ml->Values[1].Value / 2, 1e-9);
    // Worked through: 1.00024 * 20 - 25 is -4.9952, times 0.02 plus 1 is 0.900096, and 42.914
    // divided by that is about 47.677.
    EXPECT_NEAR(Conductance->Values[1].Value, 42.914 / ((1.00024 * 20 - 25) * 0.02 + 1), 1e-9);
    // The arcsine of 250 / 1000. The pitch word of this frame is 500, so the result also shows
    // that roll is not altered by pitch.
    EXPECT_NEAR(Roll->Values[1].Value, 14.4775, 1e-3);
    EXPECT_NEAR(Roll->Values[2].Value, 30.0, 1e-9);
}

TEST_F(OxygenAndOpticalAssemblyTest, PairWithoutSalinityChannelStoresZero)
{
    // A program without a salinity class: the pair completes without it.
    QKComponentRegistry::Clear();
    // Clear removed the fakes as well, so all but 32768 are registered again. The replies scripted
    // in SetUp live in Device and still answer 112.
    RegisterOxygenAndOpticalTypes();
    Fake(106, 0.0, 0, 100);
    Fake(110, 20.0, -2, 32);
    Fake(111, 42.914, 0, 70);
    TQKComponentAssembly Assembly(Site);
    ASSERT_TRUE(Assembly.BuildComponents(QByteArray::fromHex("000001006a006e006f0070")));
    auto* Ml = Find<TQK32773>(32773);
    ASSERT_TRUE(Ml);
    EXPECT_EQ(Ml->GetLink(TCompLink::Salinity), nullptr);
    EXPECT_EQ(Ml->FullScale[0], 0.0);
    Process(Frame({{4, 10000}}));
    // The word 10000 is decoded by 112 as before; the missing link alone makes the result 0, and
    // 32774 passes that 0 on.
    EXPECT_EQ(Ml->Values[1].Value, 0.0);
    EXPECT_EQ(Find<TQK32774>(32774)->Values[1].Value, 0.0);
}
