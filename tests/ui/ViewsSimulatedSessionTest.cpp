// A simulated session with its views, as an operator starts one: the demo
// simulation runs, the time graph follows the newest sample, then the
// pressure graph and the table; the session stops and its log is opened and
// shown again. The simulator runs in lockstep with the test clock. With
// VELMORA_SHOTS set the views are saved as pictures.

#include "../device/DeviceFilesSupport.h"
#include "../device/EndToEndClock.h"
#include "QKDeviceViews.h"

#include "chart/QKChartAdapter.h"
#include "comp/QKComponentRegistry.h"
#include "comp/QKDevCompMonitoring.h"
#include "sim/QKSimDefaults.h"
#include "sim/QKSimulator.h"
#include "views/QKSampleTable.h"
#include "views/QKViewFactory.h"

#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>

using namespace FilesTest;

namespace {
// Runs a whole session in one process: a simulator answers the device, the device's components
// decode the frames, and the widget factory shows them on a host widget. The component types
// defined here are registered before the simulation starts, because the device creates its
// components through that registry. Time moves only as RunSeconds advances the test clock and
// pumps the event loop, so simulator and device stay in step. The test ends by comparing the live
// session with its own log, opened again.
constexpr int PeriodMs = 1000;
constexpr double TenMinutes = 600.0 / 86400.0;

QString DemoFile()
{
    // The demo file in the source tree is just the master for a copy; the device works on the copy
    // in the temporary folder.
    return QStringLiteral(VELMORA_SOURCE_DATA) + "/Simulations/SIM_TRV 1001.qks";
}

// A measured channel that shows its raw word, as the types make it.
class TShownChannel : public TQKDevCompMonitoring
{
  public:
    // Static, because the constructor needs the result before its base exists. Names.at() throws
    // for a type other than 106, 110 and 111, so a new type needs an entry here first.
    static TQKChannelDefaults Defaults(quint16 Type)
    {
        static const std::map<quint16, std::pair<QString, TColor>> Names = {
            {106, {"Press", 0x800000}}, {110, {"Temp", 0x008000}}, {111, {"Cond", 0xFF00FF}}};
        TQKChannelDefaults D;
        D.CompType = Type;
        D.ClassName = "TQK" + QString::number(Type);
        D.CompName = Names.at(Type).first;
        D.CompUnit = "raw";
        D.CompColor = Names.at(Type).second;
        D.PenWidth = 2;
        // Takes the number of coefficients from the simulator's defaults, so that channel and
        // simulator agree on it.
        D.CoefCounts = {quint8(SimDefaultCoefficients()[Type].size())};
        D.RawCount = 2;
        return D;
    }
    TShownChannel(TQKDeviceContext& Device, quint16 Type, int Width)
        : TQKDevCompMonitoring(Device, Defaults(Type))
    {
        QueryConfiguration();
        // Adds this channel's bytes to the device's record: 4 for the pressure and 2 each for the
        // other two, 8 together.
        Device.AddRecordSize(Width);
        YAxisMin = 0;
        YAxisMax = 45000;
    }
    void DecodeData(const QByteArray& Data) override
    {
        // Adds one entry per frame, which keeps the values in step with the device's samples. The
        // value is filled in before ShowNewSample(), since that call passes the newest entry on to
        // the display.
        TMessData& D = Values[Values.Add()];
        D.Raw1 = GetWordBE(Data, RawPos1);
        D.Value = D.Raw1;
        ShowNewSample();
    }
};

// The pressure: the pressure graph's vertical axis, without a curve of its own there.
class TShownPressure : public TShownChannel
{
  public:
    explicit TShownPressure(TQKDeviceContext& Device) : TShownChannel(Device, 106, 4) {}
    void CreatePressureGraphSeries() override {}
};

// Stands in the component list without competing for the axis. The constructor gives the current
// channel back if the base has claimed it, which leaves it free for the first channel with a line,
// the pressure. DecodeData adds an empty entry so that its list grows with the others.
class TQuietBattery : public TQKDevCompMonitoring
{
  public:
    // The battery draws no line and never takes the axis.
    explicit TQuietBattery(TQKDeviceContext& Device) : TQKDevCompMonitoring(Device, Defaults())
    {
        LineVisible = false;
        if (Device.CurrentChannel() == this)
            Device.SetCurrentChannel(nullptr);
    }
    static TQKChannelDefaults Defaults()
    {
        TQKChannelDefaults D;
        D.CompType = 32767;
        D.ClassName = "TQK32767";
        D.CompName = "Battery";
        return D;
    }
    void DecodeData(const QByteArray&) override { Values.Add(); }
};

// Holds a device, its host widget and a private data folder for one session. Device and Host are
// declared before Factory because the factory is constructed from both.
class ViewsSimulatedSession : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(Data.isValid());
        ASSERT_TRUE(QDir().mkpath(Data.path() + "/Simulations"));
        SimFile = Data.path() + "/Simulations/SIM_TRV 1001.qks";
        ASSERT_TRUE(QFile::copy(DemoFile(), SimFile));
        // The registry is shared by the whole process, so entries of other tests have to go before
        // these types are registered.
        QKComponentRegistry::Clear();
        QKComponentRegistry::Register(32767, [](TQKDeviceContext& D) { return new TQuietBattery(D); });
        QKComponentRegistry::Register(106, [](TQKDeviceContext& D) { return new TShownPressure(D); });
        for (const auto& [Type, Width] : {std::pair<quint16, int>{110, 2}, {111, 2}})
            QKComponentRegistry::Register(
                Type, [Type, Width](TQKDeviceContext& D) { return new TShownChannel(D, Type, Width); });
        Host.resize(800, 420);
        Device.DataFolder = Data.path();
        Device.OperatorMessage = &Messages;
        Device.CreateHeaderfile = false;
        Device.Views().ViewFactory = &Factory;
        Device.OnViewChanged = [this](quint8 V) { Views.push_back(V); };
        // The clock asks through this hook whether the simulator is still active. It captures the
        // fixture, so TearDown takes it away again.
        Clock.SimulatorRunning = [this] { return Device.Simulator().Active(); };
        Host.show();
    }
    // Stops the simulator first, so that it sends nothing into a device being reset. The registry
    // is emptied last, after the device has been reset.
    void TearDown() override
    {
        Device.Simulator().SetActive(false);
        Clock.SimulatorRunning = nullptr;
        Device.ResetDevice();
        QKComponentRegistry::Clear();
    }
    // Each step is one second of test time, followed by three rounds of the event loop for the
    // messages between simulator and device. The data are processed after every tenth step and
    // once at the end: 20 seconds give three calls, 5 seconds just the final one.
    void RunSeconds(int N)
    {
        for (int I = 0; I < N; ++I) {
            Clock.Advance(PeriodMs);
            for (int K = 0; K < 3; ++K)
                QCoreApplication::processEvents();
            if (I % 10 == 9)
                Device.WMProcessData();
        }
        Device.WMProcessData();
        QCoreApplication::processEvents();
    }
    void Shot(QWidget& W, const QString& Name)
    {
        // Without the folder variable the picture is left out and the test's checks still run,
        // unlike in the screenshot tests, which skip.
        const QString Folder = qEnvironmentVariable("VELMORA_SHOTS");
        if (Folder.isEmpty())
            return;
        QDir().mkpath(Folder);
        QCoreApplication::processEvents();
        EXPECT_TRUE(W.grab().save(QDir(Folder).filePath(Name + ".png")));
    }

    TLockstepClock Clock;
    QTemporaryDir Data;
    QString SimFile;
    QWidget Host;
    TFilesDevice Device;
    TQKViewFactory Factory{Device, &Host};
    TMessages Messages;
    std::vector<quint8> Views;
};
} // namespace

TEST_F(ViewsSimulatedSession, TheTimeGraphFollowsThenThePressureGraphAndTableShowTheSession)
{
    Device.SetSimFile(SimFile);
    ASSERT_TRUE(Device.StartSimulation());
    ASSERT_EQ(Device.Views().View, vwTimeGraph) << "a monitoring instrument starts in the time graph";
    ASSERT_NE(Factory.Graph(), nullptr);
    TQKChart& C = Factory.Graph()->Chart();
    EXPECT_FALSE(C.CursorLineEnabled);
    EXPECT_EQ(C.Series().size(), 4u) << "three channels and the battery";
    EXPECT_EQ(Device.CurrentChannel->CompName, "Press") << "the first channel with a line has the axis";

    // Eleven minutes: past the first ten the graph scrolls with the samples.
    RunSeconds(660);
    // Leaves ten of the 660 seconds for the start of the session, before samples arrive.
    ASSERT_GE(Device.SampleCount, 650);
    EXPECT_NEAR(C.BottomAxis().Maximum, Device.LastSampleTime, 1e-9) << "the newest sample at the right edge";
    // Times are fractions of a day, so the tolerance of 1e-9 is about 0.09 milliseconds.
    EXPECT_NEAR(C.BottomAxis().Maximum - C.BottomAxis().Minimum, TenMinutes, 1e-9);
    EXPECT_EQ(C.LastIndex, Device.SampleCount);
    Shot(Host, "sim_time_graph");

    Device.SwitchView(vwPressureGraph);
    ASSERT_EQ(Device.Views().View, vwPressureGraph) << "the simulated instrument has a pressure sensor";
    RunSeconds(20);
    // The graph is fetched from the factory again, since the reference C belongs to the view that
    // was left.
    EXPECT_EQ(Factory.Graph()->Chart().LastVisibleIndex, Device.SampleCount);
    // Temperature, conductivity and battery remain; TShownPressure overrides its series creation
    // with nothing.
    EXPECT_EQ(Factory.Graph()->Chart().Series().size(), 3u) << "no curve of the pressure itself";
    EXPECT_NE(Device.CurrentChannel->CompName, "Press");
    Shot(Host, "sim_pressure_graph");

    Device.SwitchView(vwTable);
    RunSeconds(5);
    ASSERT_NE(Factory.Table(), nullptr);
    EXPECT_EQ(Factory.Table()->model()->rowCount(), Device.SampleCount);
    // Samples count from 1 and rows from 0, so sample 685 would be in row 684.
    EXPECT_EQ(Factory.Table()->currentIndex().row(), Device.SampleCount - 1);
    Shot(Host, "sim_table");

    Device.SwitchView(vwTimeGraph);
    Device.StopSession();
    ASSERT_NE(Factory.Graph(), nullptr);
    EXPECT_TRUE(Factory.Graph()->Chart().CursorLineEnabled) << "offline after the stop";
    Shot(Host, "sim_stopped");
    // Log name and sample count are copied now, because the reset below clears the session they
    // come from.
    const QString Log = Device.LogFolder + Device.LogFileName + ".qkl";
    const int Samples = Device.SampleCount;
    EXPECT_TRUE(Messages.Texts.empty());

    // The log opened again shows the same samples.
    Device.ResetDevice();
    ASSERT_TRUE(Device.OpenLogFile(Log));
    EXPECT_EQ(Device.SampleCount, Samples);
    Device.SwitchView(vwTimeGraph);
    ASSERT_NE(Factory.Graph(), nullptr);
    TQKChart& R = Factory.Graph()->Chart();
    EXPECT_TRUE(R.CursorLineEnabled);
    // The bar has 1000 positions per sample: 600 samples would give a maximum of 600000.
    EXPECT_EQ(R.HorizontalBar->Max(), qint64(Samples) * 1000);
    EXPECT_NEAR(R.BottomAxis().Maximum, Device.SessionStart + Samples / 86400.0, 1e-9);
    Shot(Host, "sim_replayed");
}
