// A whole simulated session, headless: the simulator is loaded with a demo
// simulation file, the device connects to it, reads its configuration, logs
// 600 simulated seconds, and the log is replayed. The simulator's thread runs
// in lockstep with the test clock, so the ten minutes take no real time.

#include "DeviceFilesSupport.h"
#include "EndToEndClock.h"
#include "LogTestLayout.h"
#include "comp/QKComponentRegistry.h"
#include "comp/QKDevCompMonitoring.h"
#include "core/QKDeviceTypes.h"
#include "interfaces/QKBatteryDisplayIntf.h"
#include "sim/QKSimDefaults.h"
#include "sim/QKSimulator.h"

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
    return QStringLiteral(VELMORA_SOURCE_DATA) + "/Simulations/SIM_TRV 1001.qks";
}

// The simulator's wave: nearest((sin(K n degrees + C) + 1) x Amp), halves to even.
int Wave(double K, double C, double Amp, int N)
{
    // The angle N x K is in degrees but the phase C is in radians. For Amp 5, K 0.8 and C 15,
    // frame 0 gives sin(15) = 0.650, so 1.650 x 5 = 8.25, which rounds to 8. The result lies
    // between 0 and 2 x Amp; the largest Amp used here, 22000, gives at most 44000 and fits into a
    // 16-bit word.
    return int(std::nearbyint((std::sin(N * K * Pi / 180.0 + C) + 1.0) * Amp));
}

// A measured channel as the component types make it: the information query
// and one query per coefficient, then one raw word per sample at the
// position the information reply names.
class TSimChannel : public TQKDevCompMonitoring
{
  public:
    static TQKChannelDefaults Defaults(quint16 Type)
    {
        TQKChannelDefaults D;
        D.CompType = Type;
        D.ClassName = "TQK" + QString::number(Type);
        D.CompName = "Channel " + QString::number(Type);
        D.CurrentDraw = 0.5;
        // Taken from the simulator's own table, so that the channel asks for as many coefficients
        // as the simulator has for this type.
        D.CoefCounts = {quint8(SimDefaultCoefficients()[Type].size())};
        D.RawCount = 2;
        return D;
    }
    TSimChannel(TQKDeviceContext& Device, quint16 Type, int Width)
        : TQKDevCompMonitoring(Device, Defaults(Type))
    {
        // The queries are sent while the component is being built, so the link must already work
        // when the registry creates it. The width then adds the channel's bytes to the record
        // size: 4 + 2 + 2 = 8 for the three channels.
        QueryConfiguration();
        Device.AddRecordSize(Width);
    }
    void DecodeData(const QByteArray& Data) override
    {
        TMessData& D = Values[Values.Add()];
        D.Raw1 = GetWordBE(Data, RawPos1);
        // Positions in a payload count from 1, so 0 is free to mean that the channel has no second
        // raw word.
        D.Raw2 = RawPos2 ? GetWordBE(Data, RawPos2) : 0;
        D.Value = D.Raw1;
    }
};

class TSimBattery : public TQKDevCompMonitoring, public TQKBatteryDisplayIntf
{
  public:
    explicit TSimBattery(TQKDeviceContext& Device)
        : TQKDevCompMonitoring(Device, TSimChannel::Defaults(32767))
    {
    }
    // Adds an entry without decoding anything, as the battery display is what this component is
    // here to record.
    void DecodeData(const QByteArray&) override { Values.Add(); }
    void ShowBatteryDisplay(const TQKBatteryDisplay& D) override { Shown = D; }
    void ClearBatteryDisplay() override { Shown = TQKBatteryDisplay(); }
    TQKBatteryDisplay Shown;
};

void RegisterSimTestTypes()
{
    // The registry is shared by the whole program, so types left by another test are removed
    // before these are entered.
    QKComponentRegistry::Clear();
    QKComponentRegistry::Register(32767, [](TQKDeviceContext& D) { return new TSimBattery(D); });
    for (const auto& [Type, Width] : {std::pair<quint16, int>{106, 4}, {110, 2}, {111, 2}})
        QKComponentRegistry::Register(
            Type, [Type, Width](TQKDeviceContext& D) { return new TSimChannel(D, Type, Width); });
}

// The payloads of the data records of a log.
std::vector<QByteArray> LoggedFrames(const QByteArray& File)
{
    std::vector<QByteArray> F;
    // The file header takes 21 bytes, so the records start at byte 21; those of kind 2 hold data
    // frames.
    for (const auto& R : LogLayout::Records(File, 21))
        if (R.Kind == 2)
            F.push_back(R.Data);
    return F;
}

class EndToEndSimulationTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(Data.isValid());
        ASSERT_TRUE(QDir().mkpath(Data.path() + "/Simulations"));
        SimFile = Data.path() + "/Simulations/SIM_TRV 1001.qks";
        // Works on a copy in a temporary folder, since the session writes its log below the same
        // data folder.
        ASSERT_TRUE(QFile::copy(DemoFile(), SimFile));
        RegisterSimTestTypes();
        Device.DataFolder = Data.path();
        Device.OperatorMessage = &Messages;
        Device.CreateHeaderfile = false;
        // Tells the clock when to wait for the simulator's thread. While it is not active, moving
        // the time on returns at once instead of waiting for a pause that cannot come.
        Clock.SimulatorRunning = [this] { return Device.Simulator().Active(); };
    }
    void TearDown() override
    {
        // The simulator stops first, while the clock it sleeps on is still complete. Clearing the
        // callback next keeps the clock from asking a device that is being destroyed.
        Device.Simulator().SetActive(false);
        Clock.SimulatorRunning = nullptr;
        QKComponentRegistry::Clear();
    }

    void RunSeconds(int N)
    {
        for (int I = 0; I < N; ++I) {
            // One second at a time, because the clock waits for the simulator to go through its
            // loop at each new time. One jump of ten minutes would not give it a pass for each
            // frame.
            Clock.Advance(PeriodMs);
            // Handling one event may post another, so the queue is gone through several times
            // before the time moves on.
            for (int K = 0; K < 3; ++K)
                QCoreApplication::processEvents();
        }
        // Handles what is still waiting in the ring, so that the samples are complete when the
        // caller looks at them.
        Device.WMProcessData();
    }

    template <typename T> T* Find(TQKDevice& D, quint16 Type)
    {
        // Null both when no component has this type and when it has another class.
        return dynamic_cast<T*>(D.FindComponent(Type));
    }

    TLockstepClock Clock;
    QTemporaryDir Data;
    QString SimFile;
    TFilesDevice Device;
    TMessages Messages;
};

} // namespace

TEST_F(EndToEndSimulationTest, TenSimulatedMinutesAreLoggedAndReplayedAsTheSimulatorMadeThem)
{
    Device.SetSimFile(SimFile);
    EXPECT_EQ(Device.SimFile(), SimFile);
    ASSERT_TRUE(Device.StartSimulation());
    EXPECT_EQ(Device.DeviceType, 1);
    EXPECT_EQ(Device.IdentNo, 1001);
    EXPECT_EQ(Device.DeviceName, "SIM_TRV");
    for (quint16 T : {106, 110, 111})
        EXPECT_NE(Find<TSimChannel>(Device, T), nullptr) << T;
    ASSERT_NE(Find<TSimBattery>(Device, 32767), nullptr);
    // every configuration query was answered as the instrument once answered it
    EXPECT_EQ(Device.ConfigRecords, LogLayout::ReadAll(SimFile).mid(14));
    EXPECT_TRUE(Device.Measuring);

    RunSeconds(Seconds);
    Device.StopSession();
    EXPECT_FALSE(Device.Simulator().Active());
    EXPECT_TRUE(Messages.Texts.empty());

    // the log beside the simulation
    const QString Log = Device.LogFolder + Device.LogFileName + ".qkl";
    EXPECT_EQ(Device.LogFolder, Data.path() + "/Logfiles/SIM_TRV_1001/Online/");
    const QByteArray File = LogLayout::ReadAll(Log);
    // The header must be complete before byte 20, its last one, is read below.
    ASSERT_GE(File.size(), 21);
    EXPECT_EQ(File.at(20), 1) << "recorded from the simulator";
    // The first record ends with the words 106, 110 and 111, high byte first: the channel types in
    // the order in which their data stand in a frame.
    EXPECT_EQ(LogLayout::Records(File, 21).front().Data, LogLayout::Bytes({0, 1, 1, 0, 106, 0, 110, 0, 111}));
    EXPECT_EQ(File.mid(21, Device.ConfigRecords.size()), Device.ConfigRecords);

    // one frame a simulated second, each as the simulator's formulas give it
    const std::vector<QByteArray> Frames = LoggedFrames(File);
    // The frame at one edge of the ten minutes may be missing, so 599 and 600 are both accepted;
    // the checks below go by the actual number.
    ASSERT_GE(Frames.size(), size_t(Seconds - 1));
    ASSERT_LE(Frames.size(), size_t(Seconds));
    EXPECT_EQ(Device.SampleCount, int(Frames.size()));
    EXPECT_EQ(Device.Samples, Frames);
    TSimChannel* Temperature = Find<TSimChannel>(Device, 110);
    // Entry 0 does not come from a frame, so frame N is found at index N + 1 here and in the
    // comparisons below.
    ASSERT_EQ(Temperature->Values.Count(), int(Frames.size()) + 1);
    // A second estimator is fed with the same voltages in the same order. It carries its state
    // from frame to frame, so it has to see them all to end at the device's values.
    TQKBatteryEstimator Battery;
    TQKBatteryDisplay Display;
    for (int N = 0; N < int(Frames.size()); ++N) {
        SCOPED_TRACE(N);
        const QByteArray& P = Frames[size_t(N)];
        // Status and battery, then 4 bytes for type 106 and 2 each for 110 and 111.
        ASSERT_EQ(P.size(), 2 + 8);
        EXPECT_EQ(GetByte(P, 1), N == 5 ? 0xA0 : 0x80)
            << "status: depth in metres, memory bit on the sixth frame";
        // The wave runs from 0 to 10 on top of 80. Frame 0 gives 8 + 80 = 88.
        const int Volts = Wave(0.8, 15, 5, N) + 80;
        EXPECT_EQ(GetByte(P, 2), Volts);
        EXPECT_EQ(GetWordBE(P, 3), Wave(0.3, -20.2, 22000, N)) << "pressure";
        EXPECT_EQ(GetWordBE(P, 5), 40000) << "pressure sensor temperature";
        EXPECT_EQ(GetWordBE(P, 7), Wave(1.4, 15, 13000, N)) << "temperature";
        EXPECT_EQ(GetWordBE(P, 9), Wave(0.9, 22, 10000, N)) << "conductivity";
        EXPECT_EQ(Temperature->Values[N + 1].Raw1, Wave(1.4, 15, 13000, N));
        Display = Battery.ShowBattery(quint8(Volts), false, Device.TotalCurrent);
    }
    EXPECT_GT(Device.TotalCurrent, 0) << "the instrument draws current: the level is estimated";
    EXPECT_FLOAT_EQ(Device.Battery.BatteryVoltage, Battery.BatteryVoltage);
    EXPECT_EQ(Device.Battery.BatteryLevel, Battery.BatteryLevel);

    // the replay gives the same samples, values and times
    TFilesDevice Replay;
    // The second device gets no simulation file: its configuration and samples have to come from
    // the log. The registered types are still needed to build its components.
    Replay.DataFolder = Data.path();
    ASSERT_TRUE(Replay.OpenLogFile(Log));
    EXPECT_EQ(Replay.DeviceName, "SIM_TRV");
    EXPECT_EQ(Replay.Samples, Frames);
    EXPECT_EQ(Replay.SampleCount, Device.SampleCount);
    EXPECT_EQ(Replay.SessionStart, Device.SessionStart);
    // Times are in days: one second is 1/86400 and the tolerance 1/86400000 is one millisecond.
    // Small errors in the step from sample to sample would add up over 600 of them and show here.
    EXPECT_NEAR(Replay.LastSampleTime, Device.SessionStart + Device.SampleCount / 86400.0, 1.0 / 86400000)
        << "within a millisecond after ten minutes of one-second steps";
    TSimChannel* Replayed = Find<TSimChannel>(Replay, 110);
    ASSERT_NE(Replayed, nullptr);
    ASSERT_EQ(Replayed->Values.Count(), Temperature->Values.Count());
    for (int I = 1; I < Replayed->Values.Count(); ++I)
        EXPECT_EQ(Replayed->Values[I].Raw1, Temperature->Values[I].Raw1);
    EXPECT_FLOAT_EQ(Replay.Battery.BatteryVoltage, Device.Battery.BatteryVoltage);
    // Display still holds the result for the last frame, which the replay should show at its end.
    EXPECT_EQ(Find<TSimBattery>(Replay, 32767)->Shown.Voltage, Display.Voltage);
}

TEST_F(EndToEndSimulationTest, SettingTheSimulationFileStopsARunningSimulator)
{
    Device.SetSimFile(SimFile);
    Device.Simulator().SetActive(true);
    // The same name again must not be taken as no change: the simulator has to stop all the same.
    Device.SetSimFile(SimFile);
    EXPECT_FALSE(Device.Simulator().Active());
    EXPECT_FALSE(Device.SimulatorActive());
    EXPECT_TRUE(Messages.Texts.empty());

    const QString Broken = Data.path() + "/broken.qks";
    // Two bytes are too few for a simulation file, so loading has to fail.
    ASSERT_TRUE(LogLayout::WriteAll(Broken, "\x01\x0C"));
    Device.SetSimFile(Broken);
    EXPECT_EQ(Device.SimFile(), Broken);
    EXPECT_EQ(Messages.Texts.size(), 1u) << "a damaged file is reported";
    Device.SetSimFile(Data.path() + "/missing.qks");
    // The count is still the one from the damaged file, so the missing file added no message.
    EXPECT_EQ(Messages.Texts.size(), 1u) << "a missing file keeps the name and loads nothing";
}
