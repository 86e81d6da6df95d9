// The assembly builds the water sampler from the factory with the simulated
// instrument answering: the selector's members are attached through the
// site's selector calls, the instrument names the active member, and a
// click on another member selects it.
#include "SamplerFakes.h"

#include "QKSamplerTypesRegistration.h"
#include "comp/QKComponentAssembly.h"
#include "comp/QKComponentRegistry.h"
#include "comp/QKProgramSelectorMembers.h"
#include "programs/QKProgramButtons.h"
#include "programs/QKProgramComponents.h"
#include "programs/QKProgramSelector148.h"
#include "samplers/QKDepthProgram129.h"
#include "samplers/QKFilling130.h"
#include "samplers/QKFillingButtons.h"

namespace {

// The device's side of the assembly for these types.
class TSamplerSite : public TQKAssemblySite
{
  public:
    // Keeps only a reference, so the device must outlive the site.
    explicit TSamplerSite(TSamplerDevice& Device) : FDevice(Device) {}
    TQKDevComp* CreateComponent(quint16 Type) override
    {
        TQKDevComp* C = QKComponentRegistry::Create(Type, FDevice);
        if (C) {
            // List owns the component, while the device gets a plain pointer to the same object.
            // Both lists must be emptied together, the device's first.
            List.emplace_back(C);
            FDevice.Comps.append(C);
        }
        return C;
    }
    bool ConfigAborted() const override { return false; }
    void RegisterPressureComponent(TQKDevComp*) override {}
    // Components without links are passed over silently, so the assembly may call this for any
    // type.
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
    void InitFromInputs(TQKDevComp*) override {}
    void LoadChannelSettings(TQKDevComp*) override {}
    void CopyDefaultDecimals(TQKDevComp*, TQKDevComp*) override {}
    // The selector calls as the device's site makes them.
    QList<quint16> SelectorMemberTypes(TQKDevComp* Selector) override
    {
        // A component that is not a selector gives an empty list, so nothing gets attached to it.
        auto* S = dynamic_cast<TQKProgramSelectorMembers*>(Selector);
        return S ? S->MemberTypes() : QList<quint16>{};
    }
    // Sets up both directions independently: the member learns its selector, and the selector
    // files the member under Position, which is later its index in Members.
    void AttachToSelector(TQKDevComp* Member, TQKDevComp* Selector, int Position) override
    {
        if (auto* G = dynamic_cast<TQKDevCompControllingGroup*>(Member))
            G->AttachToSelector(dynamic_cast<TQKProgramSelectorIntf*>(Selector));
        if (auto* S = dynamic_cast<TQKProgramSelectorMembers*>(Selector))
            S->SetMember(Position, Member);
    }
    void QueryActiveProgram(TQKDevComp* Selector) override
    {
        if (auto* S = dynamic_cast<TQKProgramSelectorMembers*>(Selector))
            S->QueryActiveProgram();
    }
    quint16 TypeOf(TQKDevComp* C) const override { return C->CompType; }

    // Stops at the first component of this type number. The result is null if there is none or if
    // it is not a T, so a wrong class shows up like a missing one.
    template <class T> T* Find(quint16 Type) const
    {
        for (const auto& C : List)
            if (C->CompType == Type)
                return dynamic_cast<T*>(C.get());
        return nullptr;
    }

    std::vector<std::unique_ptr<TQKDevComp>> List;

  private:
    TSamplerDevice& FDevice;
};

// The explicit return type turns the T pointer into the base pointer that the registry's factories
// return.
template <class T> void RegisterClass(quint16 Type)
{
    QKComponentRegistry::Register(Type, [](TQKDeviceContext& D) -> TQKDevComp* { return new T(D); });
}

class ProgramSelectorAssembly : public SamplerTest
{
  protected:
    void SetUp() override
    {
        // The registry is shared by the whole process, so entries left by an earlier test have to
        // go first.
        QKComponentRegistry::Clear();
        RegisterSamplerTypes();
        // The three button types are registered one by one here, next to the sampler types.
        RegisterClass<TQK32785>(32785);
        RegisterClass<TQK32786>(32786);
        RegisterClass<TQK32787>(32787);
    }
    void TearDown() override
    {
        // The order matters: the device drops its plain pointers before List destroys the
        // components they point to.
        Device.Comps.clear();
        Site.List.clear();
        QKComponentRegistry::Clear();
    }
    TSamplerSite Site{Device};
};

} // namespace

TEST_F(ProgramSelectorAssembly, WaterSamplerIsLinkedAndTheActiveMemberChecked)
{
    // Scripts what the instrument answers for each component. The reply of 148 names its members
    // 129, 152 and 153, and this order fixes their positions.
    UseSimulator(TSimFileBuilder(10)
                     .Comp(130, Bytes({6}) + WordToBE(100) + Bytes({5}))
                     .Listed(129)
                     .Comp(148, WordToBE(129) + WordToBE(152) + WordToBE(153))
                     .Listed(152)
                     .Listed(153));
    // The component list as the instrument reports it; it holds five types, and the buttons are
    // not among them.
    const QByteArray Reply =
        CompPayload(0, rcInfo, WordToBE(130) + WordToBE(129) + WordToBE(148) + WordToBE(152) + WordToBE(153));
    TQKComponentAssembly Assembly(Site);
    ASSERT_TRUE(Assembly.BuildComponents(Reply));
    std::vector<quint16> Order;
    for (const auto& C : Site.List)
        Order.push_back(C->CompType);
    // Eight components result from five reported ones: buttons 32786 and 32787 follow the filling
    // 130, and 32785 comes just before its program 129.
    EXPECT_EQ(Order, (std::vector<quint16>{130, 32786, 32787, 32785, 129, 148, 152, 153}));

    auto* Filling = Site.Find<TQK130>(130);
    auto* Program = Site.Find<TQK129>(129);
    auto* Selector = Site.Find<TQK148>(148);
    auto* Spot = Site.Find<TQK152>(152);
    auto* Time = Site.Find<TQK153>(153);
    // The links have to exist in both directions, from the program to the filling and back.
    EXPECT_EQ(Program->FillingComp(), Filling);
    EXPECT_EQ(Filling->DepthProgram(), Program);
    EXPECT_EQ(Program->ProgramSelector(), Selector);
    EXPECT_EQ(Program->SpotSampleComp(), Spot);
    EXPECT_EQ(Time->DepthProgram(), Program);
    // The base class is enough for Find here, since only the identity of the pointers is compared.
    EXPECT_EQ(Program->ProgramButton(), Site.Find<TQKDevComp>(32785));
    EXPECT_EQ(Filling->FillButton(), Site.Find<TQKDevComp>(32786));
    EXPECT_EQ(Selector->Members, (std::vector<TQKDevComp*>{Program, Spot, Time}));
    // The simulated selector names its first member active.
    EXPECT_EQ(Selector->ActiveIndex, 0);
    EXPECT_TRUE(Program->Checked);
    // The state query is the last packet sent, so the selector is asked only after the rest of the
    // assembly's traffic.
    EXPECT_EQ(Device.Sent.back(), CompPayload(148, cmdGetState));

    Spot->NameButtonClick();
    // The member at index 1 is sent as 0x02, so the byte is not the bare index.
    EXPECT_EQ(Device.Sent.back(), CompPayload(148, cmdSetState, Bytes({0x02})));
    EXPECT_EQ(Selector->ActiveIndex, 1);
    // The selection is exclusive: checking the new member must uncheck the one active before.
    EXPECT_TRUE(Spot->Checked);
    EXPECT_FALSE(Program->Checked);
}
