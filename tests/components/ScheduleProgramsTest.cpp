// The thin program components and the registration of every sampler and
// program class: names, bases, no query and no record, and the pressure
// format and full scale their dialogs take from the pressure channel.
#include "SamplerFakes.h"

#include "QKSamplerTypesRegistration.h"
#include "comp/QKComponentRegistry.h"
#include "comp/QKDevCompControllingGroup.h"
#include "comp/QKDevCompMonitoring.h"
#include "programs/QKPressureProgram166.h"
#include "programs/QKProgramComponents.h"

namespace {

// Group tells whether the class derives from TQKDevCompControllingGroup and so can be a member of
// a program selector. In the table this is false for 165, 166 and 169, which stand alone.
struct TProgramRow
{
    quint16 Type;
    const char* Name;
    bool Group;
};

const TProgramRow Programs[] = {
    {119, "Real Time Programming", true}, {120, "Real Time Programming", true},
    {121, "Real Time Programming", true}, {122, "Real Time Programming", true},
    {125, "Pressure Programming", true},  {126, "Pressure Programming", true},
    {127, "Pressure Programming", true},  {149, "Interval Programming", true},
    {150, "Interval Programming", true},  {152, "Spotsample", true},
    {153, "Time Programming", true},      {163, "Pressure Programming", true},
    {165, "Pressure Programming", false}, {166, "Pressure Programming", false},
    {167, "Interval Programming", true},  {169, "Pressure Programming", false},
    {184, "Interval Programming", true},
};

class SchedulePrograms : public SamplerTest
{
  protected:
    // The registry is static and outlives a single test. It is emptied before registering, so that
    // a type found later can only come from RegisterSamplerTypes, and emptied again afterwards to
    // leave nothing for other tests.
    void SetUp() override
    {
        QKComponentRegistry::Clear();
        RegisterSamplerTypes();
    }
    void TearDown() override { QKComponentRegistry::Clear(); }
};

} // namespace

TEST_F(SchedulePrograms, ThinProgramsAreRowsThatAskNothing)
{
    for (const TProgramRow& R : Programs) {
        // The registry hands over ownership, and each component is destroyed before the next row.
        // None is entered in Device.Comps.
        std::unique_ptr<TQKDevComp> C(QKComponentRegistry::Create(R.Type, Device));
        ASSERT_TRUE(C) << R.Type;
        EXPECT_EQ(C->CompType, R.Type);
        EXPECT_EQ(C->ClassName, "TQK" + QString::number(R.Type));
        EXPECT_EQ(C->CompName, R.Name) << R.Type;
        EXPECT_TRUE(C->CompUnit.isEmpty());
        EXPECT_EQ(dynamic_cast<TQKDevCompControllingGroup*>(C.get()) != nullptr, R.Group) << R.Type;
        EXPECT_TRUE(C->IsRow && C->RowVisible && C->Visible) << R.Type;
        EXPECT_FALSE(C->HasData);
        EXPECT_TRUE(C->ConfigText.isEmpty());
        EXPECT_EQ(C->CurrentDraw, 0.0);
    }
    // Checked once after the loop, so a query sent by any of the created types would show up here.
    EXPECT_TRUE(Device.Sent.empty());
    EXPECT_EQ(Device.RecordSize, 0);
}

TEST_F(SchedulePrograms, EverySamplerTypeIsRegistered)
{
    const quint16 Types[] = {119, 120, 121, 122, 125, 126, 127, 129, 130, 148, 149, 150, 152,
                             153, 157, 158, 159, 160, 161, 162, 163, 165, 166, 167, 169, 184};
    for (quint16 T : Types) {
        std::unique_ptr<TQKDevComp> C(QKComponentRegistry::Create(T, Device));
        ASSERT_TRUE(C) << T;
        EXPECT_EQ(C->CompType, T);
    }
    // The neighbours belong to other classes.
    for (quint16 T : {105, 118, 123, 140, 155, 156, 151})
        EXPECT_FALSE(QKComponentRegistry::IsRegistered(T)) << T;
}

TEST_F(SchedulePrograms, PressureFormatFollowsThePressureChannelsDecimals)
{
    TQKTest110 Pressure(Device);
    Pressure.FullScale[0] = 1000.0;
    TQK125 Schedule(Device);
    TQK163 Selectable(Device);
    TQK165 Standalone(Device);
    TQK166 WithProgram(Device);
    // Sets the decimals first and then asks all four components, without linking them anew. The
    // later calls therefore show that the format is worked out when asked for and not stored when
    // the link is made: 1 decimal gives "0.0", 0 gives "0".
    const auto Format = [&](int Decimals) {
        Pressure.SetDecimals(Decimals);
        return std::vector<QString>{Schedule.GetPressureFormat(), Selectable.GetPressureFormat(),
                                    Standalone.GetPressureFormat(), WithProgram.GetPressureFormat()};
    };
    // Without a pressure channel: the depth edits' own format, no pressure allowed.
    EXPECT_EQ(Format(3), std::vector<QString>(4, "0.00"));
    // The channel already has a full scale of 1000, but it is not linked yet, so the component
    // reports 0. In the same way the 3 decimals set above had no effect on "0.00".
    EXPECT_EQ(Selectable.GetPressureFullScale(), 0.0);
    for (TQKLinkedComponent* L :
         std::initializer_list<TQKLinkedComponent*>{&Schedule, &Selectable, &Standalone, &WithProgram})
        EXPECT_TRUE(L->SetLink(TCompLink::Pressure, &Pressure));
    // The links now exist, and the same lambda gives formats that follow the channel.
    EXPECT_EQ(Format(1), std::vector<QString>(4, "0.0"));
    EXPECT_EQ(Format(0), std::vector<QString>(4, "0"));
    EXPECT_EQ(Selectable.GetPressureFullScale(), 1000.0);
    EXPECT_EQ(Standalone.GetPressureFullScale(), 1000.0);
}

TEST_F(SchedulePrograms, OnlyTheirOwnLinksAreKept)
{
    TQK119 RealTime(Device);
    TQK153 Time(Device);
    TQK152 Spot(Device);
    // SetLink returns false for a kind of link the component does not keep, so the caller can tell
    // that nothing was stored.
    EXPECT_FALSE(RealTime.SetLink(TCompLink::Pressure, &Spot));
    EXPECT_TRUE(Time.SetLink(TCompLink::Clock, &RealTime));
    EXPECT_TRUE(Time.SetLink(TCompLink::DepthProgram, &Spot));
    // The same clock component was accepted by 153 just above; the refusal depends on the
    // receiving type.
    EXPECT_FALSE(Spot.SetLink(TCompLink::Clock, &RealTime));
    EXPECT_EQ(Time.ClockComp(), &RealTime);
    EXPECT_EQ(Time.DepthProgram(), &Spot);
    // Null counts as a valid value and removes the link.
    EXPECT_TRUE(Time.SetLink(TCompLink::Clock, nullptr));
    EXPECT_EQ(Time.ClockComp(), nullptr);
}
