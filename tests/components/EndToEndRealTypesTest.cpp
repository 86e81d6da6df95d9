// The demo simulations run with the program's own component types: each
// simulated instrument is connected and configured, its components ask
// exactly the queries whose answers the simulation file holds, and a
// simulated CTD session is logged and replayed value for value.

#include "QKComponentTypes.h"
#include "comp/QKComponentRegistry.h"
#include "comp/QKDevComp.h"
#include "comp/QKDevCompMonitoring.h"
#include "device/DeviceFilesSupport.h"
#include "device/EndToEndClock.h"
#include "device/LogTestLayout.h"
#include "sim/QKSimulator.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>

namespace {

QString DemoFolder()
{
    return QStringLiteral(VELMORA_SOURCE_DATA) + "/Simulations/";
}

// One demo: its simulation file, the device type it must report and the component types expected
// after connecting, in order.
struct TDemoCase
{
    const char* File;
    quint16 DeviceType;
    std::vector<int> Built;
};

// Gives each test a temporary data folder, a lockstep clock and a device that uses the registered
// component types. The registry is global, so it is filled before each test and cleared after it.
class EndToEndRealTypes : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(Data.isValid());
        RegisterAllComponentTypes();
        Device.DataFolder = Data.path();
        // Operator messages are collected instead of shown, so a test can require that there were
        // none.
        Device.OperatorMessage = &Messages;
        Device.CreateHeaderfile = false;
        // The clock asks the device whether its simulator runs. The callback captures this fixture
        // and is removed again in TearDown.
        Clock.SimulatorRunning = [this] { return Device.Simulator().Active(); };
    }
    void TearDown() override
    {
        // The device drops its components before the registry is cleared, and the event rounds
        // that follow deliver what is still queued while the device exists.
        Device.ResetDevice();
        Clock.SimulatorRunning = nullptr;
        QKComponentRegistry::Clear();
        for (int I = 0; I < 3; ++I)
            QCoreApplication::processEvents();
    }
    // Works on a copy in the temporary folder, which leaves the source data untouched. QFile::copy
    // does not overwrite, but the folder is new for each test.
    QString Demo(const char* File)
    {
        QDir().mkpath(Data.path() + "/Simulations");
        const QString Path = Data.path() + "/Simulations/" + File;
        QFile::copy(DemoFolder() + File, Path);
        return Path;
    }
    std::vector<int> Types(const TQKDevice& D) const
    {
        std::vector<int> R;
        for (TQKDevComp* C : D.Components)
            R.push_back(C->CompType);
        return R;
    }
    // Moves the clock on in steps of one second and lets events run after each step, so that
    // timers and the handlers they queue keep pace. The final call processes data still waiting.
    void RunSeconds(int N)
    {
        for (int I = 0; I < N; ++I) {
            Clock.Advance(1000);
            for (int K = 0; K < 3; ++K)
                QCoreApplication::processEvents();
        }
        Device.WMProcessData();
    }

    // Clock and Data are declared before Device and so outlive it, as members are destroyed in
    // reverse order.
    TLockstepClock Clock;
    QTemporaryDir Data;
    FilesTest::TFilesDevice Device;
    FilesTest::TMessages Messages;
};

class EndToEndRealTypesDemo : public EndToEndRealTypes, public ::testing::WithParamInterface<TDemoCase>
{
};

} // namespace

TEST_P(EndToEndRealTypesDemo, ConnectingAsksExactlyWhatTheSimulationFileAnswers)
{
    const TDemoCase& C = GetParam();
    for (int T : C.Built)
        if (!QKComponentRegistry::IsRegistered(quint16(T)))
            GTEST_SKIP() << "type " << T << " has no class yet";
    const QString SimFile = Demo(C.File);
    Device.SetSimFile(SimFile);
    ASSERT_TRUE(Device.StartSimulation());
    EXPECT_EQ(Device.DeviceType, C.DeviceType);
    EXPECT_EQ(Types(Device), C.Built);
    // Apart from its first 14 bytes, the file must equal the recorded configuration byte for byte,
    // so a query that is left out, added or out of order shows up here.
    EXPECT_EQ(Device.ConfigRecords, LogLayout::ReadAll(SimFile).mid(14))
        << "every stored reply used, in the order the components ask";
    RunSeconds(10);
    // One sample arrives per simulated second.
    EXPECT_EQ(Device.Samples.size(), 10u);
    Device.StopSession();
    EXPECT_TRUE(Messages.Texts.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Demos, EndToEndRealTypesDemo,
    ::testing::Values(
        TDemoCase{"SIM_TRV 1001.qks", 1, {32767, 106, 110, 111, 32768, 32769, 32770, 32799}},
        TDemoCase{"SIM_WLM 2002.qks", 7, {32767, 105, 118, 106, 110, 111, 32768, 32769, 32770, 32799}},
        TDemoCase{"SIM_TOVR 1503.qks", 15, {32767, 156, 157, 158, 162, 32795, 159, 160, 161}},
        TDemoCase{"SIM_TRV XL 2201.qks", 2, {32767, 106, 104, 119, 125, 149, 163}},
        TDemoCase{
            "SIM_TRV 1101.qks",
            1,
            {32767, 106, 110, 111, 32768, 32769, 32770, 32799, 113, 32775, 32776, 116, 164, 32796, 32797}},
        TDemoCase{"SIM_ZOV 1207.qks",
                  12,
                  {32767, 105, 106, 130, 32786, 32787, 32785, 129, 148, 152, 153, 140, 155}},
        TDemoCase{"SIM_PALQ 1104.qks", 11, {32767, 105, 138, 139}},
        TDemoCase{"SIM_KLD 3003.qks",
                  3,
                  {32767, 106, 110, 111, 32768, 32769, 32770, 32799, 104, 132, 32783, 133, 32784}},
        TDemoCase{
            "SIM_WLM 2045.qks", 7, {32767, 105, 106, 110, 111, 32768, 32769, 32770, 32799, 145, 146, 32791}}),
    [](const ::testing::TestParamInfo<TDemoCase>& I) {
        // Named by file: two demos share a device type.
        std::string Name;
        // GoogleTest allows just letters, digits and underscores in these names, so "SIM_TRV
        // 1001.qks" becomes SIM_TRV_1001. The cast is needed because std::isalnum is undefined for
        // negative char values.
        for (const char* P = I.param.File; *P && *P != '.'; ++P)
            Name += std::isalnum(static_cast<unsigned char>(*P)) ? *P : '_';
        return Name;
    });

TEST_F(EndToEndRealTypes, ASimulatedCtdSessionReplaysValueForValue)
{
    Device.SetSimFile(Demo("SIM_TRV 1001.qks"));
    ASSERT_TRUE(Device.StartSimulation());
    RunSeconds(600);
    Device.StopSession();
    const QString Log = Device.LogFolder + Device.LogFileName + ".qkl";
    ASSERT_TRUE(QFileInfo::exists(Log));

    FilesTest::TFilesDevice Replay;
    Replay.DataFolder = Data.path();
    // The replay uses a second device that shares nothing but the data folder, so its values can
    // come only from the log.
    ASSERT_TRUE(Replay.OpenLogFile(Log));
    EXPECT_EQ(Replay.Samples, Device.Samples);
    EXPECT_EQ(Replay.SampleCount, Device.SampleCount);
    // Allows for one sample fewer than the 600 simulated seconds.
    EXPECT_GE(Device.SampleCount, 599);
    // The counts are asserted, not just expected, because the loops below index both devices with
    // the same numbers.
    ASSERT_EQ(Replay.Channels.size(), Device.Channels.size());
    for (size_t I = 0; I < Device.Channels.size(); ++I) {
        const TQKDevCompMonitoring* Live = Device.Channels[I];
        const TQKDevCompMonitoring* Again = Replay.Channels[I];
        SCOPED_TRACE(Live->CompType);
        EXPECT_EQ(Again->CompType, Live->CompType);
        ASSERT_EQ(Again->Values.Count(), Live->Values.Count());
        // Values are compared exactly, without a tolerance, since the replay decodes the same data
        // through the same component types.
        for (int N = 1; N < Live->Values.Count(); ++N)
            ASSERT_EQ(Again->Values[N].Value, Live->Values[N].Value) << N;
    }
    EXPECT_FLOAT_EQ(Replay.Battery.BatteryVoltage, Device.Battery.BatteryVoltage);

    // The demo profiles: in ten minutes it goes from near the surface down
    // by hundreds of dbar (and up again on the other half of its cycle).
    const TQKDevCompMonitoring* Pressure = Device.PressureComponent;
    ASSERT_TRUE(Pressure);
    // The start values lie far outside the expected pressures, so the first sample replaces both.
    // With no samples, the checks below would fail.
    double Lowest = 1e9, Highest = -1e9;
    for (int N = 1; N < Pressure->Values.Count(); ++N) {
        Lowest = std::min(Lowest, Pressure->Values[N].Value);
        Highest = std::max(Highest, Pressure->Values[N].Value);
    }
    EXPECT_LT(Lowest, 20.0);
    EXPECT_GE(Lowest, -1.0);
    EXPECT_GT(Highest, 400.0);
    EXPECT_LE(Highest, 501.0);
}
