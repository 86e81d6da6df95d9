// The factory knows every oxygen, pH, fluorometer, attitude and conductivity
// 171 class, and the device reaches the links of each through the mix-in.
#include "OxygenChannelFixture.h"

#include "QKOpticalTypesRegistration.h"
#include "comp/QKComponentRegistry.h"
#include "comp/QKLinkedComponent.h"

#include <memory>

namespace {

// The same sixteen types as the case table of the configuration test; a new measured type belongs
// in both.
const quint16 MeasuredTypes[] = {112, 113, 114, 141, 115, 116, 117, 142,
                                 143, 168, 144, 154, 164, 147, 151, 171};
// Channels calculated from other channels; they have no configuration of their own to query.
const quint16 ComputedTypes[] = {32773, 32774, 32775, 32776, 32777, 32778, 32789,
                                 32790, 32793, 32794, 32796, 32797, 32792, 32799};

class OxygenAndOpticalRegistrationTest : public OxygenChannelFixture
{
  protected:
    void SetUp() override
    {
        // The registry is shared by all tests of the process, so leftovers of another test would
        // falsify the check that 110 is unknown.
        QKComponentRegistry::Clear();
        RegisterOxygenAndOpticalTypes();
    }
    void TearDown() override { QKComponentRegistry::Clear(); }
};

} // namespace

TEST_F(OxygenAndOpticalRegistrationTest, EveryTypeCreatesItsOwnClassWithLinks)
{
    std::vector<quint16> All(std::begin(MeasuredTypes), std::end(MeasuredTypes));
    All.insert(All.end(), std::begin(ComputedTypes), std::end(ComputedTypes));
    // Declared outside the loop, so it outlives every component that is linked to it.
    TFakeInputChannel Input(Device, 110);
    for (const quint16 Type : All) {
        ASSERT_TRUE(QKComponentRegistry::IsRegistered(Type)) << Type;
        // No reply is scripted, so the measured types must also come into being when their queries
        // fail.
        std::unique_ptr<TQKDevComp> C(QKComponentRegistry::Create(Type, Device));
        ASSERT_TRUE(C) << Type;
        EXPECT_EQ(C->CompType, Type);
        EXPECT_EQ(C->ClassName, "TQK" + QString::number(Type));
        auto* Linked = dynamic_cast<TQKLinkedComponent*>(C.get());
        ASSERT_TRUE(Linked) << Type << " is reached through the link mix-in";
        Linked->SetLink(TCompLink::Source, &Input);
        EXPECT_EQ(Linked->GetLink(TCompLink::Source), &Input);
        // Links are kept apart by kind: setting Source must not show up under Salinity.
        EXPECT_EQ(Linked->GetLink(TCompLink::Salinity), nullptr);
    }
    EXPECT_FALSE(QKComponentRegistry::IsRegistered(110)) << "the other channel types are not registered here";
}

TEST_F(OxygenAndOpticalRegistrationTest, ComputedTypesSendNothingAndAddNoRecordBytes)
{
    for (const quint16 Type : ComputedTypes) {
        std::unique_ptr<TQKDevComp> C(QKComponentRegistry::Create(Type, Device));
        EXPECT_TRUE(C->ConfigText.isEmpty()) << Type;
    }
    // Checked after the loop, so the empty list and the record size of 0 hold for all computed
    // types together.
    EXPECT_TRUE(Device.Sent.empty());
    EXPECT_EQ(Device.RecordSize, 0);
}
