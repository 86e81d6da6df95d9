// A log opened with File > Open File hands every frame's status to the
// components that follow it: a recording memory ends in the recording state
// the file's last frame reports.

#include "MainWindowSessionSupport.h"
#include "SimulationMenuSupport.h"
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
};

TEST_F(MainWindowReplayStatus, RecordingMemoriesFollowTheLastFrameOfTheOpenedFile)
{
    const QString Demo = QStringLiteral(VELMORA_SOURCE_DATA) + "/Simulations/SIM_KLD 3003.qks";
    ASSERT_TRUE(QFile::copy(Demo, Data + "/Simulations/SIM_KLD 3003.qks"));
    Main.reset();
    CreateMain();
    QAction* Simulation = SimulationAction(*Main, "KLD 3003");
    ASSERT_NE(Simulation, nullptr);
    Simulation->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Device().SampleCount >= 3; }, 15000));
    const QString Short = StopAndClose();
    ASSERT_TRUE(QDir().mkpath(Data + "/Logfiles"));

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
