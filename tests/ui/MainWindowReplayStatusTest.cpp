// A log opened with File > Open File hands every frame's status to the
// components that follow it: a recording memory ends in the recording state
// the file's last frame reports; the battery shows the level its frames
// report, as the session did.

#include "MainWindowSessionSupport.h"
#include "channels/QKBatteryComponent.h"
#include "comp/QKCommandCodes.h"
#include "comp/QKDevComp.h"
#include "memories/QKDataMemories.h"

namespace {

constexpr int StatusByte = 2; // after the record's kind and length

// A short log's configuration, then Samples copies of its first data record,
// the recording bit of each frame's status as Recording says.
QByteArray LogWithRecordingBits(const QString& Short, int Samples, const std::function<bool(int)>& Recording)
{
    const auto [Head, Record] = SplitShortLog(Short);
    if (Record.isEmpty())
        return {};
    QByteArray Log = Head;
    for (int I = 0; I < Samples; ++I) {
        QByteArray R = Record;
        const quint8 Status = quint8(R[StatusByte]) & ~(msRecording | msConfigChanged);
        R[StatusByte] = char(Recording(I) ? Status | msRecording : Status);
        Log += R;
    }
    return Log;
}

std::vector<TQKRecordingMemory*> RecordingMemories(TQKMainDevice& Device)
{
    std::vector<TQKRecordingMemory*> R;
    for (TQKDevComp* C : Device.Components)
        if (auto* M = dynamic_cast<TQKRecordingMemory*>(C))
            R.push_back(M);
    return R;
}

} // namespace

class MainWindowReplayStatus : public TMainSessionFixture
{
  protected:
    // A short session of the shipped demo Name (as the menu names it); its log.
    QString ShortSessionOf(const QString& Name)
    {
        StartDemo(Name);
        if (HasFatalFailure())
            return {};
        SessionCurrent = Device().TotalCurrent;
        const QString Short = StopAndClose();
        EXPECT_TRUE(QDir().mkpath(Data + "/Logfiles"));
        return Short;
    }
    double SessionCurrent = 0;
};

TEST_F(MainWindowReplayStatus, RecordingMemoriesFollowTheLastFrameOfTheOpenedFile)
{
    const QString Short = ShortSessionOf("KLD 3003");
    ASSERT_FALSE(Short.isEmpty());

    // Long enough for the channels to be calibrated while the file is read.
    const int Samples = 25000;
    struct TCase
    {
        const char* Name;
        std::function<bool(int)> Recording;
        bool Last;
    };
    const TCase Cases[] = {
        {"recording ends before the last frame", [](int I) { return I < 24000; }, false},
        {"recording starts again at the last frame", [](int I) { return I < 100 || I == 24999; }, true},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const QByteArray Log = LogWithRecordingBits(Short, Samples, C.Recording);
        ASSERT_FALSE(Log.isEmpty());
        const QString Path = Data + "/Logfiles/recording.qkl";
        QFile F(Path);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(F.write(Log), Log.size());
        F.close();
        Main->ChooseOpenFile = [&](const QString&) { return Path; };
        Main->acOpenFile->trigger();
        QCoreApplication::processEvents();
        ASSERT_EQ(Device().SampleCount, Samples);
        const std::vector<TQKRecordingMemory*> Memories = RecordingMemories(Device());
        ASSERT_FALSE(Memories.empty());
        for (const TQKRecordingMemory* M : Memories)
            EXPECT_EQ(M->RecordingActive(), C.Last) << M->CompType;
        Main->acCloseFile->trigger();
    }
}

TEST_F(MainWindowReplayStatus, ANetSamplersLogShowsTheBatteryLevelItsFramesReport)
{
    const QString Short = ShortSessionOf("TRV XL 2201");
    ASSERT_FALSE(Short.isEmpty());
    ASSERT_GT(SessionCurrent, 0.0) << "the instrument's own current draw";

    // An idle instrument whose battery reports level 4 as the bottle CTD's
    // does: in every 16 frames 9.0 V for 11 and 8.8 V for 5.
    const auto [Head, Record] = SplitShortLog(Short);
    ASSERT_FALSE(Record.isEmpty());
    constexpr int StatusByte = 2, BatteryByte = 3;
    QByteArray Log = Head;
    for (int I = 0; I < 200; ++I) {
        QByteArray R = Record;
        R[StatusByte] = char(quint8(R[StatusByte]) & ~(msDeviceOn | msConfigChanged));
        R[BatteryByte] = char((I + 11) % 16 < 11 ? 90 : 88);
        Log += R;
    }
    const QString Path = Data + "/Logfiles/battery.qkl";
    QFile F(Path);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    ASSERT_EQ(F.write(Log), Log.size());
    F.close();
    Main->ChooseOpenFile = [&](const QString&) { return Path; };
    Main->acOpenFile->trigger();
    ASSERT_EQ(Device().SampleCount, 200);
    EXPECT_DOUBLE_EQ(Device().TotalCurrent, SessionCurrent);
    auto* Battery = dynamic_cast<TQK32767*>(Device().FindComponent(32767));
    ASSERT_NE(Battery, nullptr);
    EXPECT_TRUE(Battery->AkkuVisible);
    EXPECT_EQ(Battery->AkkuValue, 4);
}
