// The components of device type 15 set the status flags through the device
// context: the display changes at once and the next differing status byte
// is ignored once, as when the device sets them itself.

#include "SessionTestSupport.h"
#include "comp/QKStatusFlagsIntf.h"

#include <gtest/gtest.h>

TEST(DeviceStatusFlagsControl, ComponentsSetTheDevicesFlagsThroughTheContext)
{
    RegisterSessionTestTypes();
    {
        TTestClock Clock;
        TSessionDevice Device;
        Device.DeviceType = 15;
        ASSERT_TRUE(Device.BuildComponents(ConfigReplyPayload(15, {156})));
        TQKStatusFlagsIntf* Control = StatusFlagsControl(Device.Context());
        ASSERT_NE(Control, nullptr);
        Control->SetStatusFlags(0x10);
        EXPECT_EQ(Device.StatusFlags, 0x10);
        EXPECT_EQ(Device.StatusGuard.load(), 1);
        Device.ProcessDataFrame(Bytes({0, 120}));
        EXPECT_EQ(Device.StatusFlags, 0x10);
        Device.ProcessDataFrame(Bytes({0, 120}));
        EXPECT_EQ(Device.StatusFlags, 0);
        Device.ResetDevice();
    }
    QKComponentRegistry::Clear();
    DrainEvents();
}
