#include "comp/QKComponentAssembly.h"
#include "core/QKFunctions.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The assembly only handles opaque component pointers; the fake site gives
// each created component a record of its type and links, handed to the
// assembly as such a pointer (it never looks inside).
class TFakeComp
{
  public:
    explicit TFakeComp(quint16 T) : Type(T) {}
    quint16 Type;
    QMap<TCompLink, TFakeComp*> Links;
    bool Initialised = false;
    int SelectorPosition = -1;
};

TFakeComp* Fake(TQKDevComp* C)
{
    return reinterpret_cast<TFakeComp*>(C);
}

TQKDevComp* Handle(TFakeComp* C)
{
    return reinterpret_cast<TQKDevComp*>(C);
}

bool HasClass(quint16 T)
{
    return (T >= 100 && T <= 169) || T == 171 || T == 184 || (T >= 32767 && T <= 32799);
}

class TFakeSite : public TQKAssemblySite
{
  public:
    std::vector<std::unique_ptr<TFakeComp>> Components;
    TFakeComp* Pressure = nullptr;
    quint16 AbortAfterType = 0;
    bool Aborted = false;
    QList<quint16> Members;
    int ActiveQueries = 0;

    TQKDevComp* CreateComponent(quint16 Type) override
    {
        if (!HasClass(Type))
            return nullptr;
        Components.push_back(std::make_unique<TFakeComp>(Type));
        if (Type == AbortAfterType)
            Aborted = true;
        return Handle(Components.back().get());
    }
    bool ConfigAborted() const override { return Aborted; }
    void RegisterPressureComponent(TQKDevComp* C) override { Pressure = Fake(C); }
    void SetLink(TQKDevComp* C, TCompLink Link, TQKDevComp* Target) override
    {
        Fake(C)->Links[Link] = Fake(Target);
    }
    TQKDevComp* GetLink(TQKDevComp* C, TCompLink Link) const override
    {
        return Handle(Fake(C)->Links.value(Link, nullptr));
    }
    void InitFromInputs(TQKDevComp* C) override { Fake(C)->Initialised = true; }
    void LoadChannelSettings(TQKDevComp*) override {}
    void CopyDefaultDecimals(TQKDevComp*, TQKDevComp*) override {}
    QList<quint16> SelectorMemberTypes(TQKDevComp*) override { return Members; }
    void AttachToSelector(TQKDevComp* M, TQKDevComp*, int Position) override
    {
        Fake(M)->SelectorPosition = Position;
    }
    void QueryActiveProgram(TQKDevComp*) override { ++ActiveQueries; }
    quint16 TypeOf(TQKDevComp* C) const override { return Fake(C)->Type; }

    std::vector<quint16> Types() const
    {
        std::vector<quint16> R;
        for (const auto& C : Components)
            R.push_back(C->Type);
        return R;
    }
    TFakeComp* First(quint16 Type) const
    {
        for (const auto& C : Components)
            if (C->Type == Type)
                return C.get();
        return nullptr;
    }
    TFakeComp* Last(quint16 Type) const
    {
        for (auto It = Components.rbegin(); It != Components.rend(); ++It)
            if ((*It)->Type == Type)
                return It->get();
        return nullptr;
    }
};

QByteArray ConfigReply(std::initializer_list<quint16> Types)
{
    QByteArray R("\x00\x00\x01", 3);
    for (quint16 T : Types)
        R += WordToBE(T);
    return R;
}

struct TAssemblyCase
{
    const char* Name;
    std::initializer_list<quint16> Listed;
    std::vector<quint16> Expected;
};

} // namespace

TEST(ComponentAssembly, ListedTypesBecomeComponentsWithTheirComputedChannelsInPlace)
{
    const TAssemblyCase Cases[] = {
        {"CTD", {106, 110, 111}, {32767, 106, 110, 111, 32768, 32769, 32770, 32799}},
        {"no pressure", {110, 111}, {32767, 110, 111, 32799}},
        {"volume then flow", {107, 109}, {32767, 107, 32771, 109, 32772}},
        {"flow then volume", {109, 107}, {32767, 109, 107, 32771, 32772}},
        {"depth program", {129}, {32767, 32785, 129}},
        {"no types", {}, {32767}},
        {"unknown type skipped", {170, 110, 99, 111}, {32767, 110, 111, 32799}},
        {"volume 108 gets its reset button", {108}, {32767, 108, 32771, 32782}},
        {"oxygen 113 with its inputs",
         {106, 110, 111, 113},
         {32767, 106, 110, 111, 32768, 32769, 32770, 32799, 113, 32775, 32776}},
        {"two flows", {134, 136}, {32767, 134, 32780, 136, 32781, 32772, 32782}},
        {"filling", {130}, {32767, 130, 32786, 32787}},
        {"memories", {132, 133, 146}, {32767, 132, 32783, 133, 32784, 146, 32791}},
        {"pressure 131 adds limnic depth", {131}, {32767, 131, 32788}},
        {"pitch", {151}, {32767, 151, 32792}},
        {"program 159 button first", {159}, {32767, 32795, 159}},
        // Counters count kinds of inputs: two temperatures and a conductivity
        // complete the salinity set without any pressure channel.
        {"counters count kinds", {110, 110, 111}, {32767, 110, 110, 32799, 111, 32768, 32769, 32770}},
    };
    for (const TAssemblyCase& C : Cases) {
        TFakeSite Site;
        TQKComponentAssembly Assembly(Site);
        EXPECT_TRUE(Assembly.BuildComponents(ConfigReply(C.Listed))) << C.Name;
        EXPECT_EQ(Site.Types(), C.Expected) << C.Name;
    }
}

TEST(ComponentAssembly, ComputedChannelsAreLinkedToTheirInputsAndInitialised)
{
    TFakeSite Site;
    TQKComponentAssembly(Site).BuildComponents(ConfigReply({106, 110, 111}));
    TFakeComp* Salinity = Site.First(32768);
    TFakeComp* Density = Site.First(32770);
    ASSERT_TRUE(Salinity && Density);
    EXPECT_EQ(Site.Pressure, Site.First(106));
    EXPECT_EQ(Density->Links.value(TCompLink::Pressure), Site.First(106));
    EXPECT_EQ(Density->Links.value(TCompLink::Temperature), Site.First(110));
    EXPECT_EQ(Density->Links.value(TCompLink::Conductivity), Site.First(111));
    EXPECT_EQ(Density->Links.value(TCompLink::Salinity), Salinity);
    EXPECT_FALSE(Salinity->Links.contains(TCompLink::Salinity));
    EXPECT_TRUE(Salinity->Initialised && Density->Initialised);
}

TEST(ComponentAssembly, FlowRatioTakesTheVolumesFlowChannel)
{
    TFakeSite Site;
    TQKComponentAssembly(Site).BuildComponents(ConfigReply({107, 109}));
    TFakeComp* Ratio = Site.First(32772);
    ASSERT_TRUE(Ratio);
    EXPECT_EQ(Ratio->Links.value(TCompLink::Source), Site.First(32771));
    EXPECT_EQ(Ratio->Links.value(TCompLink::Divisor), Site.First(109));
    EXPECT_EQ(Site.First(107)->Links.value(TCompLink::Derived), Site.First(32771));
}

TEST(ComponentAssembly, ALinkToAMissingInputStaysEmpty)
{
    TFakeSite Site;
    TQKComponentAssembly(Site).BuildComponents(ConfigReply({113, 110}));
    EXPECT_FALSE(Site.First(113)->Links.contains(TCompLink::Temperature));
}

TEST(ComponentAssembly, AnAbortedConfigurationStopsTheAssemblyAtOnce)
{
    TFakeSite Site;
    Site.AbortAfterType = 110;
    EXPECT_FALSE(TQKComponentAssembly(Site).BuildComponents(ConfigReply({106, 110, 111})));
    EXPECT_EQ(Site.Types(), (std::vector<quint16>{32767, 106, 110}));
}

TEST(ComponentAssembly, ProgramsAndCrossLinks)
{
    TFakeSite Site;
    Site.Members = {159, 160};
    TQKComponentAssembly(Site).BuildComponents(ConfigReply({105, 129, 130, 148, 159, 160, 160, 162}));
    TFakeComp* P129 = Site.First(129);
    TFakeComp* Button = Site.First(32785);
    EXPECT_EQ(Button->Links.value(TCompLink::Target), P129);
    EXPECT_EQ(P129->Links.value(TCompLink::ProgramButton), Button);
    EXPECT_EQ(P129->Links.value(TCompLink::Filling), Site.First(130));
    EXPECT_EQ(Site.First(130)->Links.value(TCompLink::DepthProgram), P129);
    EXPECT_EQ(P129->Links.value(TCompLink::ProgramSelector), Site.First(148));
    EXPECT_EQ(Site.First(32795)->Links.value(TCompLink::Target), Site.First(148));
    // Cross links go to the last component of a type only.
    EXPECT_EQ(Site.Last(160)->Links.value(TCompLink::Clock), Site.First(105));
    EXPECT_FALSE(Site.First(160)->Links.contains(TCompLink::Clock));
    EXPECT_EQ(Site.First(159)->Links.value(TCompLink::SamplerSettings), Site.First(162));
    EXPECT_EQ(Site.First(159)->SelectorPosition, 0);
    EXPECT_EQ(Site.First(160)->SelectorPosition, 1);
    EXPECT_EQ(Site.ActiveQueries, 1);
}
