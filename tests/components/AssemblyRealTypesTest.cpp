// The device builds the program's own component types from configuration
// replies: the real classes through the factory table, computed channels
// and buttons in place and linked to their inputs.

#include "QKComponentTypes.h"
#include "QKDevice.h"
#include "comp/QKComponentRegistry.h"
#include "comp/QKDevComp.h"
#include "comp/QKDevCompControlling.h"
#include "comp/QKDevCompMonitoring.h"
#include "comp/QKLinkedComponent.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// Builds the reply as the word 1, the byte 1 and then one big-endian word per type: {107, 109}
// gives 00 01 01 00 6b 00 6d.
QByteArray ConfigReply(const std::vector<int>& Types)
{
    QByteArray R = WordToBE(1) + char(1);
    for (int T : Types)
        R += WordToBE(quint16(T));
    return R;
}

// Without a link every query fails at once: the components keep their defaults.
class AssemblyRealTypes : public ::testing::Test
{
  protected:
    // The registry is shared by the whole process, so the constructor fills it for each test and
    // the destructor empties it again.
    AssemblyRealTypes() { RegisterAllComponentTypes(); }
    ~AssemblyRealTypes() override
    {
        // The device is reset while the classes are still registered. The event rounds after it
        // let queued work run while Device still exists, as members are destroyed only after this
        // body.
        Device.ResetDevice();
        QKComponentRegistry::Clear();
        for (int I = 0; I < 3; ++I)
            QCoreApplication::processEvents();
    }
    std::vector<int> Types() const
    {
        std::vector<int> R;
        for (TQKDevComp* C : Device.Components)
            R.push_back(C->CompType);
        return R;
    }
    TQKDevComp* Find(int Type) const { return Device.FindComponent(quint16(Type)); }
    static TQKDevComp* Link(TQKDevComp* C, TCompLink L)
    {
        // A component that has no links gives nullptr here instead of a crash, so a comparison
        // with the expected component fails cleanly.
        TQKLinkedComponent* X = LinkedComponent(C);
        return X ? X->GetLink(L) : nullptr;
    }

    TQKDevice Device;
};

// One row of the table: the type numbers the reply lists and the components expected from them, in
// order, including those the device adds itself.
struct TRealCase
{
    const char* Name;
    std::vector<int> Listed;
    std::vector<int> Built;
};

class AssemblyRealTypesTable : public AssemblyRealTypes, public ::testing::WithParamInterface<TRealCase>
{
};

} // namespace

TEST_P(AssemblyRealTypesTable, BuildsTheListInOrder)
{
    // A type without a registered class skips the row instead of failing it.
    for (int T : GetParam().Built)
        if (!QKComponentRegistry::IsRegistered(quint16(T)))
            GTEST_SKIP() << "type " << T << " has no class yet";
    EXPECT_TRUE(Device.BuildComponents(ConfigReply(GetParam().Listed)));
    EXPECT_EQ(Types(), GetParam().Built);
}

// The battery entry 32767 opens each expected list. Types 32768 to 32770 need 106, 110 and 111
// together; without 106 only 32799 is added. Added components stand beside their input: 32771
// after 107, 32772 after 109, but 32785 before 129. The unknown 170 is left out and the build
// still succeeds. The lambda turns Name into the test name, so it may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Replies, AssemblyRealTypesTable,
    ::testing::Values(TRealCase{"Ctd", {106, 110, 111}, {32767, 106, 110, 111, 32768, 32769, 32770, 32799}},
                      TRealCase{"NoPressure", {110, 111}, {32767, 110, 111, 32799}},
                      TRealCase{"VolumeAndFlow", {107, 109}, {32767, 107, 32771, 109, 32772}},
                      TRealCase{"DepthProgram", {129}, {32767, 32785, 129}},
                      TRealCase{"NoTypes", {}, {32767}}, TRealCase{"Unknown170", {170, 110}, {32767, 110}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(AssemblyRealTypes, SeawaterChannelsAreLinkedToTheRealInputs)
{
    ASSERT_TRUE(Device.BuildComponents(ConfigReply({106, 110, 111})));
    EXPECT_EQ(Device.PressureComponent, Find(106));
    EXPECT_TRUE(Device.PressureSensorExists());
    for (int T : {32768, 32769, 32770}) {
        SCOPED_TRACE(T);
        ASSERT_NE(LinkedComponent(Find(T)), nullptr);
        EXPECT_EQ(Link(Find(T), TCompLink::Pressure), Find(106));
        EXPECT_EQ(Link(Find(T), TCompLink::Temperature), Find(110));
        EXPECT_EQ(Link(Find(T), TCompLink::Conductivity), Find(111));
    }
    // 32769 has one more input than the loop checks: the computed channel 32768.
    EXPECT_EQ(Link(Find(32769), TCompLink::Salinity), Find(32768));
    ASSERT_NE(Device.BatteryComp, nullptr);
    EXPECT_EQ(Device.BatteryComp->CompType, 32767);
    EXPECT_GT(Device.RecordSize, 0);
    // Every sample goes through every real channel without a fault.
    Device.SetSessionStart(45000.5);
    for (int I = 0; I < 20; ++I)
        Device.ProcessDataFrame(QByteArray(12, char(I)));
    EXPECT_EQ(Device.SampleCount, 20);
    // 21 values for 20 samples, because a list already holds an entry at index 0 and the first
    // sample goes to index 1.
    for (TQKDevCompMonitoring* C : Device.Channels)
        EXPECT_EQ(C->Values.Count(), 21) << C->CompType;
}

TEST_F(AssemblyRealTypes, EveryControllingComponentListedIsAShownRow)
{
    // An instrument that lists every type number the program has a class for.
    std::vector<int> Listed;
    // Stops below 32767, so the battery entry and the computed types, which the device adds
    // itself, are not listed.
    for (int T = 0; T < 32767; ++T)
        if (QKComponentRegistry::IsRegistered(quint16(T)))
            Listed.push_back(T);
    // Guards against an empty registry, with which the checks below would pass without looking at
    // a single listed type.
    ASSERT_TRUE(QKComponentRegistry::IsRegistered(105));
    ASSERT_TRUE(Device.BuildComponents(ConfigReply(Listed)));
    QStringList Hidden;
    // The hidden types are collected first, so one failure names all of them.
    for (TQKDevComp* C : Device.Components)
        if (dynamic_cast<TQKDevCompControlling*>(C) && !(C->IsRow && C->RowVisible && C->Visible))
            Hidden << QString::number(C->CompType);
    EXPECT_TRUE(Hidden.isEmpty()) << "no row for " << Hidden.join(' ').toStdString();
    // Rows follow each other without overlapping.
    int Bottom = 0;
    for (TQKDevComp* C : Device.Components)
        if (C->Visible) {
            // A row may start at the bottom edge of the one before it or lower. With Bottom at 40,
            // a Top of 40 passes and 39 fails.
            EXPECT_GE(C->Top, Bottom) << C->CompType;
            Bottom = C->Top + C->Height;
        }
}
