// The device builds the memory types from a configuration reply and links
// each recording memory with its button, and the water sampler's memories
// with the filling component.

#include "QKComponentTypes.h"
#include "QKControllingTypesRegistration.h"
#include "QKDevice.h"
#include "comp/QKComponentRegistry.h"
#include "comp/QKLinkedComponent.h"
#include "memories/QKDataMemories.h"
#include "memories/QKRecordingButtons.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

class MemoryAssembly : public ::testing::Test
{
  protected:
    MemoryAssembly()
    {
        RegisterAllComponentTypes();
        RegisterControllingTypes();
    }
    ~MemoryAssembly() override
    {
        // The registry is static and shared by all tests, so it is emptied here and filled again
        // by the next constructor. The device is reset while the types are still registered, and
        // the event loop then gets three passes to deliver what the teardown has posted.
        Device.ResetDevice();
        QKComponentRegistry::Clear();
        for (int I = 0; I < 3; ++I)
            QCoreApplication::processEvents();
    }
    static QByteArray ConfigReply(std::initializer_list<quint16> Types)
    {
        // The reply is a word 1, a byte 1 and then each type as a big-endian word, so type 132
        // ends up as the bytes 00 84.
        QByteArray R = WordToBE(1) + char(1);
        for (quint16 T : Types)
            R += WordToBE(T);
        return R;
    }
    std::vector<int> Types() const
    {
        std::vector<int> R;
        for (TQKDevComp* C : Device.Components)
            R.push_back(C->CompType);
        return R;
    }
    TQKDevice Device;
};

TEST_F(MemoryAssembly, EachRecordingMemoryGetsItsOwnButton)
{
    ASSERT_TRUE(Device.BuildComponents(ConfigReply({100, 105, 132, 133, 146, 118})));
    // Each button follows directly after its memory although the reply does not list it, and 32767
    // comes first in the same way. Types 100, 105 and 118 get no button.
    EXPECT_EQ(Types(), (std::vector<int>{32767, 100, 105, 132, 32783, 133, 32784, 146, 32791, 118}));
    for (auto [Memory, Button] : {std::pair{132, 32783}, std::pair{133, 32784}, std::pair{146, 32791}}) {
        SCOPED_TRACE(Memory);
        TQKDevComp* M = Device.FindComponent(quint16(Memory));
        TQKDevComp* B = Device.FindComponent(quint16(Button));
        ASSERT_NE(LinkedComponent(M), nullptr);
        EXPECT_EQ(LinkedComponent(M)->GetLink(TCompLink::RecordingButton), B);
        EXPECT_EQ(LinkedComponent(B)->GetLink(TCompLink::Target), M);
        // Without an instrument the memory keeps recording as created.
        EXPECT_TRUE(dynamic_cast<TQKRecordingButton*>(B)->RecordingActive());
        // No instrument answers the information query, so the size stays 0 and no configuration
        // record is kept.
        EXPECT_EQ(dynamic_cast<TQKDataMemory*>(M)->MemorySize, 0u);
        EXPECT_TRUE(M->ConfigText.isEmpty());
    }
    // Memories and buttons add no bytes to the measurement record.
    EXPECT_EQ(Device.RecordSize, 0);
}

} // namespace
