// The session's log written by the device object from what arrives on a real
// serial port (a pseudo-terminal plays the instrument), checked against the
// byte layout; then the log opened and replayed.

#include "DeviceFilesSupport.h"
#include "DeviceTestSupport.h"
#include "LogTestLayout.h"
#include "PseudoTerminal.h"
#include "files/QKCommentsFile.h"
#include "files/QKLogNames.h"
#include "link/QKSerial.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace FilesTest;

namespace {

constexpr int Frames = 25;
// Gap records hold whole seconds, so these 12.5 s are stored as 12 and add twelve samples to the
// count.
constexpr qint64 GapMs = 12500;

QByteArray SamplePayload(int I)
{
    return Bytes({0x80, 90 + I % 5, I, 0x10 + I, 0x20, 0x30 + I % 3, 7, 8, 9, 10});
}

class DeviceFilesLogTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(Data.isValid());
        WriteTemplates(Data.path());
        // The device gets its identity here instead of through a search, so the tests can open the
        // port or queue frames directly.
        Identify(Device, Data.path());
        Device.OperatorMessage = &Messages;
        Device.FileNamePanel = &Panel;
    }

    // The instrument sends frames First..Last-1 and the device takes them in.
    void Send(TPseudoTerminal& Pty, int First, int Last)
    {
        for (int I = First; I < Last; ++I)
            ASSERT_TRUE(Pty.write(DataFrame(SamplePayload(I))));
        // The write index is compared with Last itself, so it must equal the number of all frames
        // sent so far. Calls therefore have to start at 0 and follow on without a hole, as 0 to
        // 10, 10 to 15 and 15 to 25 do.
        ASSERT_TRUE(PumpEventsUntil([&] { return Device.DataRing.WriteIndex() == Last; }, 5000));
        Device.WMProcessData(); // as the watchdog has them processed
    }

    // Counts what has reached the disk, not what the device has taken in; RunSession uses the
    // difference to see when a batch is written.
    int DataRecordsInLog() const
    {
        int N = 0;
        for (const auto& R : LogLayout::Records(LogLayout::ReadAll(LogPath()), HeaderAndConfigSize()))
            N += R.Kind == 2;
        return N;
    }
    // ConfigRecords is the raw block of configuration records including their heads, so its size
    // in bytes plus the 21-byte header is the offset of the first record after the configuration.
    int HeaderAndConfigSize() const { return 21 + int(Device.ConfigRecords.size()); }
    // Follows the device's present log name. A test that opens a second log has to keep the first
    // path beforehand.
    QString LogPath() const { return Device.LogFolder + Device.LogFileName + ".qkl"; }

    // A whole session: log opened, frames through the port, a gap, a
    // communication error, the simulation file.
    void RunSession()
    {
        // The terminal lives only as long as this call. Send waits until every frame has arrived,
        // so nothing is still under way when it goes.
        TPseudoTerminal Pty;
        // The skip returns from RunSession only, not from the calling test. That is why each
        // caller asks IsSkipped before it looks at any file.
        if (!Pty.open())
            GTEST_SKIP() << "no pseudo-terminals on this system";
        Device.Serial->SetPort(Pty.slavePath());
        Device.Serial->Open();
        ASSERT_TRUE(Device.SerialOpen());
        // The log must be open before the first frame is sent, because frames taken in without a
        // log are not written anywhere.
        Device.OpenOnlineLog();
        ASSERT_TRUE(Device.LogOpen());
        Device.Measuring = true;
        Send(Pty, 0, 10);
        EXPECT_EQ(DataRecordsInLog(), 10) << "the tenth frame flushes";
        Send(Pty, 10, 15);
        EXPECT_EQ(DataRecordsInLog(), 10) << "the next batch waits for its tenth frame";
        // Writes the incomplete batch of five without waiting for its tenth frame. It also puts
        // frames 11 to 15 on disk ahead of the gap record that follows.
        Device.FlushLog();
        EXPECT_EQ(DataRecordsInLog(), 15);
        // A fixed tick makes the gap independent of how long the test really took: it runs from
        // 500000 to 512500 and is recorded as 12 seconds.
        Device.LastRxTick = 500000;
        Device.WriteGapRecord(Device.LastRxTick, Device.LastRxTick + GapMs, 0);
        Send(Pty, 15, Frames);
        // as the recovery records a communication error
        Device.CommErrorIndex = Device.Comments().AddComment(
            ckCommError,
            "Communication Error at " +
                FormatDateTime("yyyy-mm-dd hh:nn:ss", Device.SessionStart + Device.SampleCount / 86400.0),
            Device.LastSampleTime);
        // Brings whatever still waits to the file, since the tests read it from disk right after
        // this call.
        Device.FlushLog();
        Device.WriteSimFile();
    }

    QTemporaryDir Data;
    TFilesDevice Device;
    TMessages Messages;
    TPanel Panel;
};

} // namespace

TEST_F(DeviceFilesLogTest, SessionLogHoldsHeaderConfigurationFramesAndGapAsSent)
{
    RunSession();
    if (IsSkipped())
        return;
    EXPECT_EQ(Panel.Shown, Device.LogFileName + ".qkl");
    EXPECT_TRUE(Messages.Texts.empty());
    const QByteArray File = LogLayout::ReadAll(LogPath());
    const QString Start = FormatDateTime("yyyy-mm-dd_hh-nn-ss", Device.SessionStart);
    EXPECT_EQ(QFileInfo(LogPath()).fileName(), "TRV_1001_" + Start + ".qkl");
    EXPECT_EQ(Device.LogFolder, Data.path() + "/Logfiles/TRV_1001/Online/");

    // header, read field by field
    ASSERT_GE(File.size(), 21);
    // The second byte counts what follows the first two: 19 + 2 is the 21 bytes at which the
    // records begin.
    EXPECT_EQ(File.left(2), Bytes({1, 19}));
    EXPECT_EQ(File.mid(2, 7), DateTimeToBcd7(Device.SessionStart));
    EXPECT_TRUE(LogLayout::IsValidBcd(File.mid(2, 7)));
    // Type and ident number are two bytes each, high byte first; ident 1001 is stored as 0x03 and
    // 0xE9.
    EXPECT_EQ(File.mid(9, 4), Bytes({0, TestDeviceType, TestIdent >> 8, TestIdent & 0xFF}));
    EXPECT_EQ(File.mid(13, 7), File.mid(2, 7)) << "no GPS offset: the corrected start is the start";
    EXPECT_EQ(File.at(20), 0) << "not simulated";

    const auto Records = LogLayout::Records(File, 21);
    ASSERT_EQ(Records.size(), size_t(1 + Frames + 1));
    EXPECT_EQ(Records[0].Kind, 1);
    EXPECT_EQ(Records[0].Data, DeviceConfigReply());
    int Frame = 0;
    for (size_t I = 1; I < Records.size(); ++I) {
        // Record 0 is the configuration and records 1 to 15 are frames 0 to 14, so the gap stands
        // at 16 and frames 15 to 24 follow at 17 to 26. Frame does not advance on the gap.
        if (I == 16) {
            EXPECT_EQ(Records[I].Kind, 3) << "the gap between frame 15 and 16";
            EXPECT_EQ(Records[I].Data, Bytes({0, 0, 0, 12}));
            continue;
        }
        EXPECT_EQ(Records[I].Kind, 2);
        EXPECT_EQ(Records[I].Data, SamplePayload(Frame++)) << I;
    }
    EXPECT_EQ(Frame, Frames);
}

TEST_F(DeviceFilesLogTest, CommentsFileHoldsHeaderAndCommunicationError)
{
    RunSession();
    if (IsSkipped())
        return;
    const QByteArray Qkc = LogLayout::ReadAll(Device.LogFolder + Device.LogFileName + ".qkc");
    // Starts as false, so the check below passes only if the reader itself reports that it reached
    // the end of a whole file.
    bool Complete = false;
    const auto Records = TQKCommentsFile::ReadRecords(Qkc, &Complete);
    EXPECT_TRUE(Complete);
    ASSERT_EQ(Records.size(), 2u);
    EXPECT_EQ(Records[0].Kind, ckHeader);
    EXPECT_EQ(Records[0].Text, "Ship: Test\r\nCast: 7\r\n");
    EXPECT_EQ(Records[0].TimeBcd, DateTimeToBcd7(Device.SessionStart));
    EXPECT_EQ(Records[1].Kind, ckCommError);
    // A sample stands for one second, so 37 samples put the newest one 37 seconds after the start.
    // No frame arrives between the comment and this line, so the count is still the one the
    // comment was made with.
    const TDateTime Newest = Device.SessionStart + Device.SampleCount / 86400.0;
    EXPECT_EQ(Records[1].Text,
              "Communication Error at " + FormatDateTime("yyyy-mm-dd hh:nn:ss", Newest).toLatin1());
    for (const auto& R : Records) {
        EXPECT_TRUE(LogLayout::IsValidBcd(R.TimeBcd));
        // The four bytes after the first byte of a record hold its length, which is 12 more than
        // the text. The header text of 21 characters gives 33.
        EXPECT_EQ(GetLongBE(Qkc, int(R.Offset) + 1), 12 + R.Text.size());
    }
    // The index counts from 0, and the header comment is already record 0.
    EXPECT_EQ(Device.CommErrorIndex, 1);
}

TEST_F(DeviceFilesLogTest, FirstConnectionWritesTheSimulationFile)
{
    QStringList Added;
    // Set before the session, because the entry is announced while RunSession writes the file. The
    // entry is the file name without its SIM_ prefix and extension.
    Device.OnSimulationAdded = [&](const QString& Entry) { Added << Entry; };
    EXPECT_FALSE(Device.SimFileKnown());
    RunSession();
    if (IsSkipped())
        return;
    const QByteArray Sim = LogLayout::ReadAll(Data.path() + "/Simulations/SIM_TRV 1001.qks");
    // The 14-byte header and the configuration make up the whole file; the session's frames must
    // not appear in it.
    ASSERT_EQ(Sim.size(), 14 + Device.ConfigRecords.size());
    EXPECT_EQ(Sim.left(2), Bytes({1, 12}));
    EXPECT_EQ(Sim.mid(2, 7), DateTimeToBcd7(Device.SessionStart));
    EXPECT_EQ(Sim.mid(9, 4), Bytes({0, TestDeviceType, TestIdent >> 8, TestIdent & 0xFF}));
    EXPECT_EQ(Sim.at(13), 1) << "simulation flag";
    EXPECT_EQ(Sim.mid(14), Device.ConfigRecords);
    EXPECT_EQ(Added, QStringList{"TRV 1001"});
    EXPECT_TRUE(Device.SimFileKnown());
}

TEST_F(DeviceFilesLogTest, ReplayGivesTheSessionsSamplesGapsAndTimes)
{
    RunSession();
    if (IsSkipped())
        return;
    const QString Path = LogPath();
    const TDateTime Start = Device.SessionStart;
    // An upper-case extension replays all the same.
    const QString Upper = Device.LogFolder + "COPY.QKL";
    ASSERT_TRUE(QFile::copy(Path, Upper));
    for (const QString& File : {Path, Upper}) {
        SCOPED_TRACE(File.toStdString());
        // A fresh device for each file, so everything compared below can only come from the log.
        TFilesDevice Replay;
        Replay.DataFolder = Data.path();
        Replay.OperatorMessage = &Messages;
        ASSERT_TRUE(Replay.OpenLogFile(File));
        EXPECT_TRUE(Replay.Replaying);
        EXPECT_EQ(Replay.SessionStart, Start);
        // Kind 2 is the long header with the corrected start time; the 14-byte header is read as
        // kind 1.
        EXPECT_EQ(Replay.HeaderKind, 2);
        EXPECT_EQ(Replay.DeviceType, TestDeviceType);
        EXPECT_EQ(Replay.IdentNo, TestIdent);
        EXPECT_EQ(Replay.DeviceName, "TRV");
        EXPECT_EQ(Replay.DeviceConfigRecord, Device.DeviceConfigRecord);
        // Samples holds only the 25 real frames, while SampleCount also includes the twelve
        // seconds of the gap and reaches 37.
        ASSERT_EQ(Replay.Samples.size(), size_t(Frames));
        for (int I = 0; I < Frames; ++I)
            EXPECT_EQ(Replay.Samples[size_t(I)], SamplePayload(I));
        EXPECT_EQ(Replay.SampleCount, Device.SampleCount);
        EXPECT_EQ(Replay.SampleCount, Frames + 12);
        EXPECT_NEAR(Replay.LastSampleTime, Device.LastSampleTime, 1e-9);
        // One entry more than there are samples, as sample numbers start at 1.
        ASSERT_EQ(Replay.TimeStamps.Count(), Replay.SampleCount + 1);
        for (int I = 16; I <= 27; ++I)
            EXPECT_TRUE(Replay.TimeStamps[I].Gap) << "the gap after the fifteenth frame " << I;
        // Index 28 is the sixteenth frame, the first one after the gap: 15 frames + 12 gap seconds
        // + 1.
        EXPECT_FALSE(Replay.TimeStamps[28].Gap);
        EXPECT_TRUE(Messages.Texts.empty());
    }
}

TEST_F(DeviceFilesLogTest, LogCutOrDamagedEndsTheReplayWithEveryFrameBefore)
{
    RunSession();
    if (IsSkipped())
        return;
    const QByteArray File = LogLayout::ReadAll(LogPath());
    const int DataStart = HeaderAndConfigSize();
    struct TCase
    {
        const char* Name;
        QByteArray Bytes;
        size_t Samples;
    };
    // One frame, a gap of 0x7FFFFFFF seconds and another frame. The records are well formed, so
    // only the size of the count can end the replay, and the second frame must not be taken.
    QByteArray BigGap = File.left(DataStart);
    BigGap += Bytes({2, 3, 0x80, 90, 1}) + Bytes({3, 4, 0x7F, 0xFF, 0xFF, 0xFF}) + Bytes({2, 3, 0x80, 90, 2});
    // The last record is 12 bytes long. Cutting 3 leaves 9 of them, cutting 11 leaves just the
    // kind byte without a length; either way only that frame is lost and 24 remain.
    const TCase Cases[] = {
        {"cut inside the last record", File.left(File.size() - 3), size_t(Frames - 1)},
        {"cut inside a record head", File.left(File.size() - 11), size_t(Frames - 1)},
        {"gap count beyond any session", BigGap, 1},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const QString Path = Data.path() + "/damaged.qkl";
        ASSERT_TRUE(LogLayout::WriteAll(Path, C.Bytes));
        TFilesDevice Replay;
        TMessages Told;
        Replay.OperatorMessage = &Told;
        // Damage does not make opening fail: the result is still true, the frames before it are
        // kept and the operator gets one message.
        ASSERT_TRUE(Replay.OpenLogFile(Path));
        EXPECT_EQ(Replay.Samples.size(), C.Samples);
        EXPECT_EQ(Told.Texts.size(), 1u);
    }
}

TEST_F(DeviceFilesLogTest, LogThatCannotBeCreatedIsReportedAndNotShown)
{
    const QString Blocker = Data.path() + "/file";
    ASSERT_TRUE(LogLayout::WriteAll(Blocker, "x"));
    Device.DataFolder = Blocker; // a folder under a plain file cannot be made
    QString Changed;
    Device.OnFileChanged = [&](const QString& F) { Changed = F; };
    // An old name is put in first, so the empty panel afterwards proves that the failed log
    // cleared it.
    Panel.Shown = "old.qkl";
    Device.OpenOnlineLog();
    EXPECT_FALSE(Device.LogOpen());
    EXPECT_TRUE(Panel.Shown.isEmpty());
    ASSERT_EQ(Messages.Texts.size(), 1u);
    EXPECT_TRUE(Messages.Texts[0].contains("Logfiles")) << Messages.Texts[0].toStdString();
    // Listeners are told of a file change even though no log could be created.
    EXPECT_FALSE(Changed.isEmpty());
    Device.FlushLog(); // nothing to write to, nothing happens

    EXPECT_FALSE(Device.WriteOfflineLog(QByteArray(8, '\1'), Device.SessionStart));
    Device.WriteSimFile();
    EXPECT_FALSE(Device.SimFileKnown());
    // One message each for the online log, the offline log and the simulation file; the flush
    // without a log adds none.
    EXPECT_EQ(Messages.Texts.size(), 3u);
}

TEST_F(DeviceFilesLogTest, OfflineLogsCarryThePresentConfigurationWithOrWithoutCoefficients)
{
    Device.RecordSize = 4;
    const TDateTime Start = LogLayout::Time(2026, 3, 4, 5, 6, 7);
    // Nine bytes with a record size of 4 make two whole records; the ninth byte is left over and
    // must not be written.
    const QByteArray Memory = Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_FALSE(Device.OfflineLogExists("2026-03-04_05-06-07"));
    ASSERT_TRUE(Device.WriteOfflineLog(Memory, Start));
    EXPECT_TRUE(Device.OfflineLogExists("2026-03-04_05-06-07"));
    // An empty configuration argument stands for the present one, so both files must have the same
    // content. The start time is the same as well, so this second file gets the suffix _1 instead
    // of replacing the first.
    ASSERT_TRUE(Device.WriteOfflineLogWithConfig(QByteArray(), Memory, Start));
    const QString Folder = Data.path() + "/Logfiles/TRV_1001/Offline/";
    for (const QString& Name :
         {QString("TRV_1001_2026-03-04_05-06-07"), QString("TRV_1001_2026-03-04_05-06-07_1")}) {
        SCOPED_TRACE(Name.toStdString());
        const QByteArray File = LogLayout::ReadAll(Folder + Name + ".qkl");
        // Offline logs use the 14-byte header without a corrected start time, and its last byte is
        // 0 where a simulation file has 1.
        EXPECT_EQ(File.left(14), Bytes({1, 12}) + LogLayout::Bcd7(2026, 3, 4, 5, 6, 7) +
                                     Bytes({0, TestDeviceType, TestIdent >> 8, TestIdent & 0xFF, 0}));
        const auto Records = LogLayout::Records(File, 14);
        ASSERT_EQ(Records.size(), 3u) << "the configuration and two whole memory records";
        EXPECT_EQ(Records[0].Data, DeviceConfigReply());
        // Each memory record is stored behind two zero bytes, so 4 bytes of memory become 6 bytes
        // of data.
        EXPECT_EQ(Records[1].Data, Bytes({0, 0, 1, 2, 3, 4}));
        EXPECT_EQ(Records[2].Data, Bytes({0, 0, 5, 6, 7, 8}));
        const auto Comments = TQKCommentsFile::ReadRecords(LogLayout::ReadAll(Folder + Name + ".qkc"));
        ASSERT_EQ(Comments.size(), 1u);
        EXPECT_EQ(Comments[0].Kind, ckHeader);
        EXPECT_EQ(Comments[0].TimeBcd, LogLayout::Bcd7(2026, 3, 4, 5, 6, 7));
    }
    EXPECT_TRUE(Messages.Texts.empty());
}

TEST_F(DeviceFilesLogTest, OtherFilesGiveTheirNameAndConfigurationButNoReplay)
{
    // The file ends with a valid data record, so Samples can stay empty only because the extension
    // is not that of a log.
    QByteArray File = Bytes({1, 12}) + LogLayout::Bcd7(2026, 2, 3, 4, 5, 6) +
                      Bytes({0, TestDeviceType, TestIdent >> 8, TestIdent & 0xFF, 0}) +
                      LogLayout::ConfigRecord(DeviceConfigReply()) + Bytes({2, 3, 0x80, 90, 1});
    const QString Path = Data.path() + "/TRV_1001_protocol.qkpx";
    ASSERT_TRUE(LogLayout::WriteAll(Path, File));
    TFilesDevice Opened;
    QString Changed;
    Opened.OnFileChanged = [&](const QString& F) { Changed = F; };
    Opened.FileNamePanel = &Panel;
    ASSERT_TRUE(Opened.OpenLogFile(Path));
    EXPECT_EQ(Opened.LogFolder, Data.path() + "/");
    EXPECT_EQ(Opened.LogFileName, "TRV_1001_protocol");
    EXPECT_EQ(Changed, Path);
    EXPECT_EQ(Panel.Shown, "TRV_1001_protocol.qkpx");
    EXPECT_EQ(Opened.HeaderKind, 1);
    EXPECT_EQ(Opened.SessionStart, LogLayout::Time(2026, 2, 3, 4, 5, 6));
    // The stored record includes its head bytes, not just the reply.
    EXPECT_EQ(Opened.DeviceConfigRecord, LogLayout::ConfigRecord(DeviceConfigReply()));
    EXPECT_TRUE(Opened.Samples.empty()) << "only a log is replayed";

    TFilesDevice Missing;
    Missing.OperatorMessage = &Messages;
    // A missing file gives false and one message, unlike a damaged one, which still opens.
    EXPECT_FALSE(Missing.OpenLogFile(Data.path() + "/none.qkl"));
    EXPECT_FALSE(Missing.Replaying);
    EXPECT_EQ(Messages.Texts.size(), 1u);
}

TEST_F(DeviceFilesLogTest, ANewLogTakesOnlyTheFramesThatComeAfterIt)
{
    Device.CreateHeaderfile = false;
    for (int I = 0; I < 3; ++I)
        Device.QueueDataFrame(SamplePayload(I)); // before any log: written nowhere
    Device.OpenOnlineLog();
    const QString First = LogPath();
    // Five frames are too few to fill a batch, so they are still waiting when the next log is
    // opened. They have to end up in the first file and not in the second.
    for (int I = 3; I < 8; ++I)
        Device.QueueDataFrame(SamplePayload(I));
    Device.OpenOnlineLog(); // a configuration restart within the same second
    const QString Second = LogPath();
    ASSERT_NE(First, Second);
    // Within one second the new log takes a suffix; a second that ticks
    // over between the two gives it a time stamp of its own.
    const QString FirstStem = QFileInfo(First).completeBaseName();
    EXPECT_TRUE(Second.endsWith(FirstStem + "_1.qkl") || !Second.contains(FirstStem)) << Second.toStdString();
    // Ten frames fill a batch, so the second log is written without a call to FlushLog.
    for (int I = 8; I < 18; ++I)
        Device.QueueDataFrame(SamplePayload(I));
    // Compares all records after the configuration, whatever their kind, so a frame in the wrong
    // file or any additional record makes the lists differ.
    const auto Frames = [this](const QString& Path, int From, int To) {
        const auto R = LogLayout::Records(LogLayout::ReadAll(Path), HeaderAndConfigSize());
        std::vector<QByteArray> Got, Want;
        for (const auto& X : R)
            Got.push_back(X.Data);
        for (int I = From; I < To; ++I)
            Want.push_back(SamplePayload(I));
        EXPECT_EQ(Got, Want) << Path.toStdString();
    };
    Frames(First, 3, 8);
    Frames(Second, 8, 18);
}
