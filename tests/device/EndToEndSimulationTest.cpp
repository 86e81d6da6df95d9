// A whole simulated session, headless: the simulator is loaded with a demo
// simulation file, the device connects to it, reads its configuration, logs
// 600 simulated seconds, and the log is replayed. The simulator's thread runs
// in lockstep with the test clock, so the ten minutes take no real time.

#include "DeviceFilesSupport.h"
#include "EndToEndClock.h"
#include "LogTestLayout.h"
#include "QKDeviceTypes.h"
#include "QKSimulator.h"

#include <QFile>
#include <cmath>
#include <gtest/gtest.h>

using namespace FilesTest;

namespace {

constexpr int Seconds = 600;
constexpr int PeriodMs = 1000;
constexpr double Pi = 3.14159265358979323846;

QString DemoFile()
{
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../../data/Simulations/SIM_TRV 1001.qks";
}

// The simulator's wave: nearest((sin(K n degrees + C) + 1) x Amp), halves to even.
int Wave(double K, double C, double Amp, int N)
{
    return int(std::nearbyint((std::sin(N * K * Pi / 180.0 + C) + 1.0) * Amp));
}

class TSessionDevice : public TFilesDevice
{
  public:
    void ProcessDataFrame(const QByteArray& Payload) override
    {
        TFilesDevice::ProcessDataFrame(Payload);
        ShowBattery(quint8(GetByte(Payload, 2)), (GetByte(Payload, 1) & 0x01) != 0);
    }
};

class EndToEndSimulationTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(Data.isValid());
        ASSERT_TRUE(QDir().mkpath(Data.path() + "/Simulations"));
        SimFile = Data.path() + "/Simulations/SIM_TRV 1001.qks";
        ASSERT_TRUE(QFile::copy(DemoFile(), SimFile));
        Device.DataFolder = Data.path();
        Device.OperatorMessage = &Messages;
        Device.CreateHeaderfile = false;
        Clock.SimulatorRunning = [this] { return Device.Simulator().Active(); };
    }
    void TearDown() override
    {
        Device.Simulator().SetActive(false);
        Clock.SimulatorRunning = nullptr;
    }

    // Connects to the simulator as a simulation start does: identify,
    // configuration, log, data stream.
    void StartSimulation()
    {
        TQKSim& Sim = Device.Simulator();
        Sim.SetActive(true);
        Sim.OnRxChar = [this](quint32 C2) { Device.SimDataReceived(C2); };
        ASSERT_EQ(Device.SendCommand(LogLayout::Bytes({0, 0, 0})), 1);
        Device.DeviceConnected = true;
        Device.DeviceType = GetWordBE(Device.LastReply, 4);
        Device.IdentNo = GetWordBE(Device.LastReply, 6);
        Device.DeviceName = "SIM_" + DeviceTypeRow(Device.DeviceType).ShortName;
        Device.TotalCurrent = DeviceTypeRow(Device.DeviceType).BaseCurrent;
        Device.IdentStr = QString::number(Device.IdentNo);
        ASSERT_EQ(Device.SendCommand(WordToBE(Device.DeviceType) + QByteArray(1, '\0')), 1);
        Device.DeviceConfigRecord = LogLayout::ConfigRecord(Device.LastReply);
        Device.ConfigRecords = Device.DeviceConfigRecord;
        Device.MonitoringAllowed = true;
        ASSERT_TRUE(Device.OpenOnlineLog());
        ASSERT_EQ(Device.SendCommand(LogLayout::Bytes({0, 0, 14})), 1);
        Device.Measuring = true;
    }

    void RunSeconds(int N)
    {
        for (int I = 0; I < N; ++I) {
            Clock.Advance(PeriodMs);
            for (int K = 0; K < 3; ++K)
                QCoreApplication::processEvents();
            Device.WMProcessData();
        }
    }

    TLockstepClock Clock;
    QTemporaryDir Data;
    QString SimFile;
    TSessionDevice Device;
    TMessages Messages;
};

} // namespace

TEST_F(EndToEndSimulationTest, TenSimulatedMinutesAreLoggedAndReplayedAsTheSimulatorMadeThem)
{
    Device.SetSimFile(SimFile);
    EXPECT_EQ(Device.SimFile(), SimFile);
    StartSimulation();
    EXPECT_EQ(Device.DeviceType, 1);
    EXPECT_EQ(Device.IdentNo, 1001);
    EXPECT_EQ(Device.DeviceConfigRecord, LogLayout::ConfigRecord(LogLayout::Bytes({0, 1, 1, 0, 106, 0, 110, 0, 111})));
    RunSeconds(Seconds);
    Device.Measuring = false;
    Device.FlushLog();
    Device.Simulator().SetActive(false);
    EXPECT_TRUE(Messages.Texts.empty());

    // every second one frame, each as the simulator's formulas give it
    const auto& Samples = Device.Samples;
    ASSERT_GE(Samples.size(), size_t(Seconds - 1));
    ASSERT_LE(Samples.size(), size_t(Seconds));
    TQKBatteryEstimator Battery;
    TQKBatteryDisplay Display;
    for (int N = 0; N < int(Samples.size()); ++N) {
        SCOPED_TRACE(N);
        const QByteArray& P = Samples[size_t(N)];
        ASSERT_EQ(P.size(), 2 + 8);
        EXPECT_EQ(GetByte(P, 1), N == 5 ? 0xA0 : 0x80) << "status: depth in metres, memory bit on the sixth frame";
        const int Volts = Wave(0.8, 15, 5, N) + 80;
        EXPECT_EQ(GetByte(P, 2), Volts);
        EXPECT_EQ(GetWordBE(P, 3), Wave(0.3, -20.2, 22000, N)) << "pressure";
        EXPECT_EQ(GetWordBE(P, 5), 40000) << "pressure sensor temperature";
        EXPECT_EQ(GetWordBE(P, 7), Wave(1.4, 15, 13000, N)) << "temperature";
        EXPECT_EQ(GetWordBE(P, 9), Wave(0.9, 22, 10000, N)) << "conductivity";
        Display = Battery.ShowBattery(quint8(Volts), false, DeviceTypeRow(1).BaseCurrent);
    }
    EXPECT_EQ(Device.BatteryDisplay.Voltage, Display.Voltage);
    EXPECT_EQ(Device.BatteryDisplay.AkkuVisible, Display.AkkuVisible);
    EXPECT_EQ(Device.Battery.BatteryLevel, Battery.BatteryLevel);

    // the log beside the simulation, and its replay
    const QString Log = Device.LogFolder + Device.LogFileName + ".qkl";
    EXPECT_EQ(Device.LogFolder, Data.path() + "/Logfiles/SIM_TRV_1001/Online/");
    const QByteArray File = LogLayout::ReadAll(Log);
    ASSERT_GE(File.size(), 21);
    EXPECT_EQ(File.at(20), 1) << "recorded from the simulator";
    const auto Records = LogLayout::Records(File, 21);
    ASSERT_EQ(Records.size(), 1 + Samples.size());
    for (size_t I = 0; I < Samples.size(); ++I)
        EXPECT_EQ(Records[I + 1].Data, Samples[I]);

    TSessionDevice Replay;
    Replay.DataFolder = Data.path();
    ASSERT_TRUE(Replay.OpenLogFile(Log));
    EXPECT_EQ(Replay.DeviceName, "SIM_TRV");
    EXPECT_EQ(Replay.Samples, Samples);
    EXPECT_EQ(Replay.BatteryDisplay.Voltage, Device.BatteryDisplay.Voltage);
}

TEST_F(EndToEndSimulationTest, SettingTheSimulationFileStopsARunningSimulator)
{
    Device.SetSimFile(SimFile);
    Device.Simulator().SetActive(true);
    Device.SetSimFile(SimFile);
    EXPECT_FALSE(Device.Simulator().Active());
    EXPECT_FALSE(Device.SimulatorActive());
    EXPECT_TRUE(Messages.Texts.empty());

    const QString Broken = Data.path() + "/broken.qks";
    ASSERT_TRUE(LogLayout::WriteAll(Broken, "\x01\x0C"));
    Device.SetSimFile(Broken);
    EXPECT_EQ(Device.SimFile(), Broken);
    EXPECT_EQ(Messages.Texts.size(), 1u) << "a damaged file is reported";
    Device.SetSimFile(Data.path() + "/missing.qks");
    EXPECT_EQ(Messages.Texts.size(), 1u) << "a missing file keeps the name and loads nothing";
}
