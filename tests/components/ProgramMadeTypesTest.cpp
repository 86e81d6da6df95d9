// The components the program makes itself (battery, computed channels,
// buttons) have nothing on the instrument to ask: neither the check after a
// communication failure nor the status byte's configuration bit makes them
// send to their own address, which the instrument would leave unanswered.

#include "TypesFakes.h"

#include "QKComponentTypes.h"
#include "comp/QKComponentRegistry.h"
#include "comp/QKDevComp.h"

#include <gtest/gtest.h>

namespace {

constexpr quint8 StatusDeviceOnConfigChanged = 0x03;
constexpr int FirstProgramType = 32767;

class ProgramMadeTypes : public TypesTest
{
  protected:
    void SetUp() override
    {
        RegisterAllComponentTypes();
        Device.Connected = true;
        Device.Flags = StatusDeviceOnConfigChanged;
    }
    void TearDown() override { QKComponentRegistry::Clear(); }

    std::vector<QByteArray> SentTo(quint16 Address) const
    {
        std::vector<QByteArray> R;
        for (const QByteArray& P : Device.Sent)
            if (GetWordBE(P, 1) == Address)
                R.push_back(P);
        return R;
    }
};

} // namespace

TEST_F(ProgramMadeTypes, NeitherTheRecoveryCheckNorTheConfigurationBitQueriesThem)
{
    int Checked = 0;
    for (int Type = FirstProgramType; Type <= 0xFFFF; ++Type) {
        if (!QKComponentRegistry::IsRegistered(quint16(Type)))
            continue;
        SCOPED_TRACE(Type);
        std::unique_ptr<TQKDevComp> C(QKComponentRegistry::Create(quint16(Type), Device));
        ASSERT_TRUE(C);
        Device.Comps = {C.get()};
        Device.Sent.clear();

        EXPECT_FALSE(C->RequeryConfiguration()) << "never a changed configuration";
        QByteArray Status(10, char(0));
        Status[0] = char(StatusDeviceOnConfigChanged);
        Status[1] = char(120);
        C->HandleStatus(Status);
        C->StatusFlagsChanged(0);
        EXPECT_EQ(SentTo(quint16(Type)), std::vector<QByteArray>{});
        Device.Comps.clear();
        ++Checked;
    }
    EXPECT_GT(Checked, 0);
}
