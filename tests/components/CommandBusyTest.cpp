// A component's command holds the device Busy while it runs and gives back
// what was there before: inside a dialog's command sequence (which holds
// Busy with the same guard) the device stays Busy until the sequence ends.

#include "TypesFakeDevice.h"

#include "channels/QKStateChannels.h"
#include "comp/QKBusyGuard.h"
#include "controlling/QKResetVolumeButton.h"
#include "programs/QKPressureProgram166.h"
#include "samplers/QKDepthProgram129.h"
#include "samplers/QKTovrPrograms.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct TCommandCase
{
    const char* Name;
    std::function<void(TTypesDevice&)> Run;
};

template <class T> void Toggle(TTypesDevice& D)
{
    T C(D);
    C.ToggleProgram();
}

TEST(ComponentCommandBusy, IsGivenBackAsItWasBeforeTheCommand)
{
    const TCommandCase Cases[] = {
        {"129 program switch", Toggle<TQK129>},
        {"166 program switch", Toggle<TQK166>},
        {"160 injection programme switch", Toggle<TQK160>},
        {"104 counter reset",
         [](TTypesDevice& D) {
             TQK104 C(D);
             C.ResetCounter();
         }},
        {"32782 volume reset",
         [](TTypesDevice& D) {
             TQK32782 C(D);
             C.Press();
         }},
    };
    for (const TCommandCase& C : Cases)
        for (bool HeldBefore : {false, true}) {
            SCOPED_TRACE(std::string(C.Name) + (HeldBefore ? " inside a sequence" : " alone"));
            QTemporaryDir Dir;
            TTypesDevice Device(Dir.filePath("Velmora3.INI"));
            Device.Connected = true;
            if (HeldBefore) {
                TQKBusyGuard Sequence(Device);
                C.Run(Device);
                EXPECT_TRUE(Device.Busy()) << "the sequence still runs";
            } else {
                C.Run(Device);
            }
            EXPECT_FALSE(Device.Busy());
        }
}

} // namespace
