// A real session through the connection: the search finds a scripted deck
// unit behind a pseudo-terminal, the configuration is read, the log, its
// comments and the simulation file are written by the device's own file
// operations, a silence brings the recovery with its gap record, and the log
// replays as the session ran.

#include "DeviceFilesSupport.h"
#include "LogTestLayout.h"
#include "SessionPtyFixture.h"
#include "files/QKCommentsFile.h"
#include "link/QKDeviceMessages.h"

#include <QFileInfo>

namespace {

// Only the fourth and sixth bytes follow I, the sixth cut to seven bits: Sample(3) is 80 78 00 03
// 12 03 in hex. Since the indices 0 to 24 all give different payloads, a lost, doubled or swapped
// frame shows when the log is compared.
QByteArray Sample(int I)
{
    return Bytes({0x80, 120, 0, I & 0xFF, 0x12, I & 0x7F});
}

class DeviceFilesConnectTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The skip leaves SetUp at once and the test body is not run, but TearDown still is, so it
        // has to cope with a device that was never set up.
        if (!Pty.open())
            GTEST_SKIP() << "no pseudo-terminals on this system";
        ASSERT_TRUE(Data.isValid());
        FilesTest::WriteTemplates(Data.path());
        RegisterSessionTestTypes();
        // The lister holds a pointer to this fixture, which is why TearDown has to replace it
        // before the fixture goes away.
        SetSerialPortLister([this] { return QStringList{Pty.slavePath()}; });
        Device.DataFolder = Data.path();
        Device.SearchUi = &Ui;
        // Without the watchdog nothing processes received frames in the background; Stream calls
        // WMProcessData itself, so each frame is handled at a known point.
        Device.UseWatchdog = false;
        Device.OperatorMessage = &Messages;
        Device.FileNamePanel = &Panel;
        // The unit moves only when the test clock sleeps, so device waits and unit answers share
        // one time and the run does not depend on the speed of the machine.
        Clock.OnSleep = [this](qint64 Now) { Unit.Step(Now); };
        Unit.Types = {106, 110};
        Unit.InfoPos = 6;
    }
    void TearDown() override
    {
        Device.Serial->Close();
        Device.ResetDevice();
        SetSerialPortLister({});
        QKComponentRegistry::Clear();
        DrainEvents();
    }
    // Each step first lets the clock, and with it the unit, advance by one wait step, then
    // delivers the events this caused. In the other order the bytes just sent would wait for the
    // following step.
    void Run(int Steps)
    {
        for (int I = 0; I < Steps; ++I) {
            Clock.SleepMs(TQKDevice::WaitStepMs);
            QCoreApplication::processEvents();
        }
    }
    // Last is exclusive: Stream(10, 15) sends samples 10 to 14. The three steps after each frame
    // give it time to arrive before it is processed.
    void Stream(int First, int Last)
    {
        for (int I = First; I < Last; ++I) {
            Unit.Send(DataFrame(Sample(I)));
            Run(3);
            Device.WMProcessData();
        }
    }
    // Reads the file from disk, so frames still waiting in the device are not counted. The scan
    // starts behind the 21-byte header and passes over configuration and gap records, whose kinds
    // are 1 and 3.
    int DataRecords() const
    {
        int N = 0;
        for (const auto& R : LogLayout::Records(LogLayout::ReadAll(Log()), 21))
            N += R.Kind == 2;
        return N;
    }
    QString Log() const { return Device.LogFolder + Device.LogFileName + ".qkl"; }

    // Connect, 15 frames, 12.5 s of silence and the recovery, 10 frames, stop.
    void RunSession()
    {
        Unit.Answering = true;
        Device.ComPort = Pty.slavePath();
        Device.ConnectUntilConfigured();
        ASSERT_TRUE(Device.ConfigOK);
        ASSERT_TRUE(Device.LogOpen());
        Stream(0, 10);
        EXPECT_EQ(DataRecords(), 10) << "the tenth frame flushes";
        Stream(10, 15);
        EXPECT_EQ(DataRecords(), 10) << "the next five wait for their batch";
        const qint64 LastRx = Device.LastRxTick;
        // The unit stays silent until 12250 ms after the last reception, while the clock is put at
        // 9100 ms. The recovery therefore starts against a deaf unit and has to keep trying for at
        // least another 3150 ms of test time.
        Unit.DeafUntil = LastRx + 12250;
        Clock.Now = LastRx + 9100;
        Device.PostMessage(WM_DATA_MISSING);
        DrainEvents();
        ASSERT_TRUE(Device.Measuring) << "the recovery found the unit again";
        Stream(15, 25);
        // Taken while the session still runs, so the tests read the log under the name it was
        // written with.
        Path = Log();
        Device.StopSession();
    }

    TTestClock Clock;
    TPseudoTerminal Pty;
    // Built from a reference to Pty, so it must stay declared after it.
    TPtyDeckUnit Unit{Pty};
    QTemporaryDir Data;
    FilesTest::TFilesDevice Device;
    TRecordingSearchUi Ui;
    FilesTest::TMessages Messages;
    FilesTest::TPanel Panel;
    QString Path;
};

} // namespace

TEST_F(DeviceFilesConnectTest, SessionWritesLogCommentsAndSimulationFileAsTheUnitSentThem)
{
    RunSession();
    if (IsSkipped())
        return;
    EXPECT_TRUE(Messages.Texts.empty());
    EXPECT_EQ(Panel.Shown, QFileInfo(Path).fileName());
    const QByteArray File = LogLayout::ReadAll(Path);
    ASSERT_GE(File.size(), 21);
    EXPECT_EQ(File.left(2), Bytes({1, 19}));
    EXPECT_EQ(File.mid(2, 7), DateTimeToBcd7(Device.SessionStart));
    // Device type 1 and ident number 4711, which is 0x1267, each as two bytes with the high byte
    // first.
    EXPECT_EQ(File.mid(9, 4), Bytes({0, 1, 0x12, 0x67}));
    EXPECT_EQ(File.at(20), 0);
    const auto Records = LogLayout::Records(File, 21);
    // what the unit answered to the configuration query and each information query
    const std::vector<QByteArray> Config = {ConfigReplyPayload(1, {106, 110}), InfoReplyPayload(106, 6),
                                            InfoReplyPayload(110, 6)};
    // Three configuration replies, 25 frames and one gap give 29 records.
    ASSERT_EQ(Records.size(), Config.size() + 25 + 1);
    for (size_t I = 0; I < Config.size(); ++I) {
        EXPECT_EQ(Records[I].Kind, 1);
        EXPECT_EQ(Records[I].Data, Config[I]);
    }
    int Frame = 0;
    for (size_t I = Config.size(); I < Records.size(); ++I) {
        // A gap is accepted only after exactly 15 frames; anywhere else it fails the check for
        // kind 2 below. Frame is not advanced for it, so the next record must be sample 15.
        if (Frame == 15 && Records[I].Kind == 3) {
            EXPECT_EQ(Records[I].Data, Bytes({0, 0, 0, 12})) << "12.5 s without data";
            continue;
        }
        EXPECT_EQ(Records[I].Kind, 2);
        EXPECT_EQ(Records[I].Data, Sample(Frame++));
    }
    EXPECT_EQ(Frame, 25);

    const auto Comments = TQKCommentsFile::ReadRecords(
        LogLayout::ReadAll(Device.LogFolder + QFileInfo(Path).completeBaseName() + ".qkc"));
    ASSERT_EQ(Comments.size(), 2u);
    EXPECT_EQ(Comments[0].Kind, ckHeader);
    EXPECT_EQ(Comments[0].Text, "Ship: Test\r\nCast: 7\r\n");
    EXPECT_EQ(Comments[1].Kind, ckCommError);
    EXPECT_TRUE(Comments[1].Text.startsWith("Communication Error at "));
    EXPECT_TRUE(Comments[1].Text.contains("\r\nNo Data at ")) << "the search events appended";
    for (const auto& C : Comments)
        EXPECT_TRUE(LogLayout::IsValidBcd(C.TimeBcd));

    const QByteArray Sim = LogLayout::ReadAll(Data.path() + "/Simulations/SIM_TRV 4711.qks");
    EXPECT_EQ(Sim.mid(9, 5), Bytes({0, 1, 0x12, 0x67, 1}));
    // The configuration starts at byte 14 here and at byte 21 in the log, whose header is 7 bytes
    // longer. The log is cut to the length of the simulation file's remainder, so a data record in
    // that file would have to match too.
    EXPECT_EQ(Sim.mid(14), File.mid(21, Sim.size() - 14)) << "the same configuration records";
    EXPECT_TRUE(Device.SimNames.contains("TRV 4711"));
}

TEST_F(DeviceFilesConnectTest, ReplayGivesTheSessionsSamplesGapAndTimes)
{
    RunSession();
    if (IsSkipped())
        return;
    const int Samples = Device.SampleCount;
    // Each whole second of the gap counts as a sample beside the 25 frames, which makes 37.
    EXPECT_EQ(Samples, 25 + 12);
    FilesTest::TFilesDevice Replay;
    ASSERT_TRUE(Replay.OpenLogFile(Path));
    EXPECT_EQ(Replay.SampleCount, Samples);
    EXPECT_EQ(Replay.SessionStart, Device.SessionStart);
    ASSERT_EQ(Replay.TimeStamps.Count(), Samples + 1);
    // Time stamps of samples start at index 1. Frames 1 to 15 take 1 to 15, the twelve gap seconds
    // 16 to 27, and the frames after the recovery 28 to 37.
    for (int I = 1; I <= Samples; ++I)
        EXPECT_EQ(Replay.TimeStamps[I].Gap, I > 15 && I <= 27) << I;
    EXPECT_EQ(Replay.Components.size(), 3u) << "battery, 106, 110 built from the stored replies";
    EXPECT_EQ(Replay.ConfigRecords.size(), Device.ConfigRecords.size());

    // a log cut inside its last record keeps every frame flushed before it
    const QByteArray File = LogLayout::ReadAll(Path);
    const QString Cut = Data.path() + "/cut.qkl";
    // The last record is a frame of 2 head bytes and 6 data bytes. Without its final 2 bytes it is
    // incomplete, so 36 of the 37 samples remain and the operator is told once.
    ASSERT_TRUE(LogLayout::WriteAll(Cut, File.left(File.size() - 2)));
    FilesTest::TFilesDevice Partial;
    FilesTest::TMessages Told;
    Partial.OperatorMessage = &Told;
    ASSERT_TRUE(Partial.OpenLogFile(Cut));
    EXPECT_EQ(Partial.SampleCount, Samples - 1);
    EXPECT_EQ(Told.Texts.size(), 1u);
}
