// The device's factory and assembly: configuration replies become component
// lists through the real registry (with small test types), with the computed
// channels and buttons in place and linked, and the lists' bookkeeping.

#include "SessionTestSupport.h"
#include "comp/QKDevCompMonitoring.h"
#include "interfaces/QKComponentsWindowIntf.h"
#include "interfaces/QKDeviceUi.h"

#include <gtest/gtest.h>

namespace {

// Fixture that plays the instrument: Script answers the information queries sent while the device
// is assembled, so a test only chooses the types in the configuration reply and those in Silent.
// Types, Find and Link then read back what the device built.
class AssemblyDeviceTest : public ::testing::Test
{
  protected:
    AssemblyDeviceTest()
    {
        // The registry has to hold the test types before a build looks them up. The journal is
        // emptied so that a count of its entries covers this test alone.
        RegisterSessionTestTypes();
        Journal().Calls.clear();
        Device.SetSerialLink(&Instrument);
        // Every information query is answered: data position = list position.
        Instrument.Script = [this](const QByteArray& Frame) {
            // The type is the big-endian word at offset 2. An empty vector means no reply, which
            // is what other commands, type 0 and the types in Silent get.
            const quint16 Type = GetWordBE(Frame, 2);
            if (FrameCodeOf(Frame) != cmdGetInfo || Type == 0 || Silent.count(Type))
                return std::vector<QByteArray>{};
            // The position advances only for an answered query, so the first reply carries 1 and a
            // silent type uses up no number.
            return std::vector<QByteArray>{BuildFrame(InfoReplyPayload(Type, quint8(++NextPos)))};
        };
    }
    ~AssemblyDeviceTest() override
    {
        // The components go first, while the clock and the instrument still exist; the body of the
        // destructor runs before the members are destroyed.
        Device.ResetDevice();
        QKComponentRegistry::Clear();
        DrainEvents();
    }

    std::vector<int> Types() const
    {
        std::vector<int> R;
        for (TQKDevComp* C : Device.Components)
            R.push_back(C->CompType);
        return R;
    }
    // Gives the Nth component of that type in list order, counted from zero, or nullptr. Nth is
    // lowered only on a type match, because && stops early: with Nth 1 the first match lowers it
    // to 0 and the second is returned.
    TQKDevComp* Find(int Type, int Nth = 0) const
    {
        for (TQKDevComp* C : Device.Components)
            if (C->CompType == Type && Nth-- == 0)
                return C;
        return nullptr;
    }
    static TQKDevComp* Link(TQKDevComp* C, TCompLink L)
    {
        return C ? dynamic_cast<TLinks*>(C)->GetLink(L) : nullptr;
    }

    TTestClock Clock;
    TSessionDevice Device;
    // Constructed from Device, so it has to be declared after it; it is also destroyed before it.
    TScriptedInstrument Instrument{Device};
    std::set<quint16> Silent;
    int NextPos = 0;
};

struct TAssemblyCase
{
    const char* Name;
    std::vector<int> Listed;
    std::vector<int> Built;
};

class AssemblyDeviceTable : public AssemblyDeviceTest, public ::testing::WithParamInterface<TAssemblyCase>
{
};

// A three-byte head, then each type as a big-endian word: {110} gives 00 01 01 00 6E. An empty
// list leaves just the head.
QByteArray ConfigReplyOf(const std::vector<int>& Listed)
{
    QByteArray R = WordToBE(1) + char(1);
    for (int T : Listed)
        R += WordToBE(quint16(T));
    return R;
}

} // namespace

TEST_P(AssemblyDeviceTable, BuildsTheComponentsInListOrder)
{
    EXPECT_TRUE(Device.BuildComponents(ConfigReplyOf(GetParam().Listed)));
    EXPECT_EQ(Types(), GetParam().Built);
    ASSERT_FALSE(Device.Components.empty());
    EXPECT_EQ(Device.BatteryComp, Device.Components.front());
    for (size_t I = 0; I < Device.Components.size(); ++I)
        EXPECT_EQ(Device.Components[I]->CompIndex, static_cast<int>(I));
}

// The types from 32767 up are not in the replies; the device adds them. 32768 to 32770 need 106,
// 110 and 111 together, so without 106 only 32799 remains. 32771 follows 107, and 32772 comes once
// both 107 and 109 are there: with 109 listed first it waits until 32771 exists. 32785 stands
// before its 129. The unknown 170 is passed over without ending the build, so 184 still appears.
INSTANTIATE_TEST_SUITE_P(
    Replies, AssemblyDeviceTable,
    ::testing::Values(TAssemblyCase{"PressureTemperatureConductivity",
                                    {106, 110, 111},
                                    {32767, 106, 110, 111, 32768, 32769, 32770, 32799}},
                      TAssemblyCase{"NoPressure", {110, 111}, {32767, 110, 111, 32799}},
                      TAssemblyCase{"VolumeAndFlowOut", {107, 109}, {32767, 107, 32771, 109, 32772}},
                      TAssemblyCase{"FlowOutFirst", {109, 107}, {32767, 109, 107, 32771, 32772}},
                      TAssemblyCase{"ProgramButtonBeforeItsProgram", {105, 129}, {32767, 105, 32785, 129}},
                      TAssemblyCase{"NoTypes", {}, {32767}},
                      TAssemblyCase{"UnknownTypeSkipped", {170, 110, 184}, {32767, 110, 184}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(AssemblyDeviceTest, ComputedChannelsAreLinkedToTheirInputsAndInitialised)
{
    ASSERT_TRUE(Device.BuildComponents(ConfigReplyOf({106, 110, 111, 107, 109, 129})));
    TQKDevComp* Salinity = Find(32768);
    for (int Type : {32768, 32769, 32770}) {
        SCOPED_TRACE(Type);
        TQKDevComp* C = Find(Type);
        EXPECT_EQ(Link(C, TCompLink::Pressure), Find(106));
        EXPECT_EQ(Link(C, TCompLink::Temperature), Find(110));
        EXPECT_EQ(Link(C, TCompLink::Conductivity), Find(111));
        // 32768 is the salinity that the other two computed channels take as input, so it has no
        // such link itself.
        EXPECT_EQ(Link(C, TCompLink::Salinity), Type == 32768 ? nullptr : Salinity);
        EXPECT_EQ(dynamic_cast<TLinks*>(C)->Inits, 1);
    }
    // The links form a chain: 107 feeds 32771, which feeds 32772, which also takes 109 as divisor.
    // 107 and 129 hold a link back, so both directions are checked for them.
    EXPECT_EQ(Link(Find(32771), TCompLink::Source), Find(107));
    EXPECT_EQ(Link(Find(107), TCompLink::Derived), Find(32771));
    EXPECT_EQ(Link(Find(32772), TCompLink::Source), Find(32771));
    EXPECT_EQ(Link(Find(32772), TCompLink::Divisor), Find(109));
    EXPECT_EQ(Link(Find(32785), TCompLink::Target), Find(129));
    EXPECT_EQ(Link(Find(129), TCompLink::ProgramButton), Find(32785));
    EXPECT_EQ(Device.PressureComponent, Find(106));
    EXPECT_TRUE(Device.PressureSensorExists());
}

TEST_F(AssemblyDeviceTest, ListsCurrentRecordSizeAndConfigurationFollowTheComponents)
{
    // Laid out like the records expected below: 1, the length 5, then five bytes that form a
    // configuration reply listing 110.
    Device.DeviceConfigRecord = Bytes({1, 5, 0, 1, 1, 0, 110});
    Device.TotalCurrent = 10;
    ASSERT_TRUE(Device.BuildComponents(ConfigReplyOf({106, 110, 111, 105})));

    // Channels: every component with data, in list order; buttons and
    // controlling components are not channels.
    std::vector<int> ChannelTypes;
    for (TQKDevCompMonitoring* C : Device.Channels)
        ChannelTypes.push_back(C->CompType);
    EXPECT_EQ(ChannelTypes, (std::vector<int>{32767, 106, 110, 111, 32768, 32769, 32770, 32799}));
    // 10 + 4.5 + 2.0 = 16.5: the build adds to the current already present instead of starting
    // from zero.
    EXPECT_DOUBLE_EQ(Device.TotalCurrent, 10 + 3 * 1.5 + 2.0);
    EXPECT_EQ(Device.RecordSize, 2 * 8);

    Device.BuildConfigRecords();
    QByteArray Expected = Device.DeviceConfigRecord;
    // Each sensor adds a 1, the length of its reply and the reply itself, in the order of the
    // answers. The 105 is expected to add no record.
    for (int Pos = 1; Pos <= 3; ++Pos) {
        const QByteArray Reply =
            InfoReplyPayload(quint16(std::vector<int>{106, 110, 111}[Pos - 1]), quint8(Pos));
        Expected += char(1) + QByteArray(1, char(Reply.size())) + Reply;
    }
    EXPECT_EQ(Device.ConfigRecords, Expected);
    EXPECT_EQ(Device.CountCoefficients(), 8 * 2);
}

TEST_F(AssemblyDeviceTest, CountCoefficientsSumsTheRangesInUse)
{
    Device.BuildComponents(ConfigReplyOf({110, 112}));
    ASSERT_EQ(Device.Channels.size(), 3u);
    Device.Channels[0]->CoefCounts = {0};
    // With RangeCount 2 only 5 + 4 count and the 9 is left out, so the total is 0 + 9 + 3 = 12.
    Device.Channels[1]->CoefCounts = {5, 4, 9};
    Device.Channels[1]->RangeCount = 2;
    Device.Channels[2]->CoefCounts = {3};
    Device.Channels[2]->RangeCount = 1;
    EXPECT_EQ(Device.CountCoefficients(), 12);
}

TEST_F(AssemblyDeviceTest, AFailedQueryStopsTheAssemblyWhereItIs)
{
    // The 110 never answers: three tries, the recovery, and the configuration
    // is aborted; nothing after the 110 is built.
    Silent = {110};
    Device.NotInRecovery = false; // the recovery itself is tested elsewhere
    Device.ConfigAborted = false;
    // Inner is copied from the old script before the assignment replaces it, so the new script can
    // pass frames on without calling itself. It raises ConfigAborted as soon as the 110 is asked
    // for.
    Instrument.Script = [this, Inner = Instrument.Script](const QByteArray& Frame) {
        if (GetWordBE(Frame, 2) == 110)
            Device.ConfigAborted = true;
        return Inner(Frame);
    };
    EXPECT_FALSE(Device.BuildComponents(ConfigReplyOf({106, 110, 111})));
    // The 110 stays in the list although its query failed: a component is added before its answer
    // is known.
    EXPECT_EQ(Types(), (std::vector<int>{32767, 106, 110}));
    Device.NotInRecovery = true;
}

TEST_F(AssemblyDeviceTest, ComponentMenuAndRowsAreSetUpPerComponent)
{
    struct TMenu : TQKDeviceMenu
    {
        int Count() const override { return static_cast<int>(Captions.size()); }
        int AddItem(const QString& C, std::function<void()>) override
        {
            Captions.push_back(C);
            return Count() - 1;
        }
        void SetItemEnabled(int, bool) override {}
        void Clear() override { Captions.clear(); }
        std::vector<QString> Captions;
    } Menu;
    struct TRows : TQKComponentsWindowIntf
    {
        void RepaintRow(TQKDevComp&) override {}
    } Rows;
    Device.CompMenu = &Menu;
    Device.ComponentRows = &Rows;
    // The position and width are set before the build, since the components are expected to have
    // them as soon as they are built.
    Device.CompLeft = 7;
    Device.SetComponentsWidth(300);
    ASSERT_TRUE(Device.BuildComponents(ConfigReplyOf({110})));
    EXPECT_EQ(Menu.Captions.size(), Device.Channels.size()) << "every channel has its menu item";
    for (TQKDevComp* C : Device.Components) {
        EXPECT_EQ(C->Left, 7);
        // The width the components window reported is the rows' width.
        if (auto* M = dynamic_cast<TQKDevCompMonitoring*>(C))
            EXPECT_EQ(M->Width, 300) << M->CompName.toStdString();
    }

    Device.ResetDevice();
    EXPECT_TRUE(Device.Components.empty());
    EXPECT_TRUE(Device.Channels.empty());
    EXPECT_EQ(Device.BatteryComp, nullptr);
    // Two components were built, 32767 and 110, so two entries are expected.
    EXPECT_EQ(Journal().Starting("free ").size(), 2u) << "the device frees what it built";
    // The menu and rows of this test go before the fixture's device does.
    Device.CompMenu = nullptr;
    Device.ComponentRows = nullptr;
}
