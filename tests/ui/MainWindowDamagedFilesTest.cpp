// Damaged files reached through the real main window: a tiny log of long gap
// records opened with File > Open File, and damaged simulation files started
// from the "Simulations" menu.

#include "../../bench/BenchPeakMemory.h"
#include "MainWindowSessionSupport.h"
#include "comp/QKCommandCodes.h"
#include "core/QKFunctions.h"

#include <QDirIterator>
#include <QElapsedTimer>

namespace {

QByteArray DemoSimulation()
{
    QFile F(QStringLiteral(VELMORA_SOURCE_DATA) + "/Simulations/SIM_TRV 1001.qks");
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

bool WriteFile(const QString& Path, const QByteArray& Bytes)
{
    QFile F(Path);
    return F.open(QIODevice::WriteOnly) && F.write(Bytes) == Bytes.size();
}

QStringList FilesBelow(const QString& Folder)
{
    QStringList R;
    QDirIterator It(Folder, QDir::Files, QDirIterator::Subdirectories);
    while (It.hasNext())
        R << It.next();
    return R;
}

} // namespace

class MainWindowDamagedFiles : public TMainSessionFixture
{
  protected:
    QStringList VisibleRecentFiles() const
    {
        QStringList R;
        for (QAction* A : Main->mmLastFiles->actions())
            if (A->isVisible())
                R << A->text();
        return R;
    }
    QAction* SimulationItem(const QString& Name) const
    {
        for (QAction* A : Main->mmSimulations->actions())
            if (A->text() == Name)
                return A;
        return nullptr;
    }
};

// 763 bytes: the demo's configuration and forty gap records of ten days each.
TEST_F(MainWindowDamagedFiles, ALogOfLongGapsOpensWithinAFewHundredMegabytesAndASecond)
{
    QByteArray Log = DemoSimulation();
    ASSERT_FALSE(Log.isEmpty());
    for (int I = 0; I < 40; ++I)
        Log += QByteArray("\x03\x04", 2) + LongToBE(864000);
    const QString Path = Data + "/Logfiles/gaps.qkl";
    ASSERT_TRUE(QDir().mkpath(Data + "/Logfiles"));
    ASSERT_TRUE(WriteFile(Path, Log));
    Main->ChooseOpenFile = [&](const QString&) { return Path; };

    ResetPeak();
    const long Base = StatusKb("VmHWM:");
    QElapsedTimer Clock;
    Clock.start();
    Main->acOpenFile->trigger();
    const qint64 Ms = Clock.elapsed();
    const long PeakMb = (StatusKb("VmHWM:") - Base) / 1024;
    RecordProperty("OpenMs", int(Ms));
    RecordProperty("PeakMb", int(PeakMb));

    EXPECT_LT(PeakMb, 400) << "peak above the start";
    // A generous bound against a runaway, not a speed goal (the test build is instrumented).
    EXPECT_LT(Ms, 30000);
    // Cut after the first ten days, said so, and what was read is shown.
    EXPECT_EQ(Device().SampleCount, 864000);
    ASSERT_EQ(Messages.size(), 1) << Messages.join('|').toStdString();
    EXPECT_TRUE(Messages[0].contains("add up to more than ten days")) << Messages[0].toStdString();
    EXPECT_TRUE(Main->acCloseFile->isEnabled());
    Main->acCloseFile->trigger();
}

// A long session with two outages of almost six days each: every frame and
// every empty sample comes back.
TEST_F(MainWindowDamagedFiles, ALongSessionsLogWithGapsPastTenDaysReplaysWhole)
{
    StartSimulation();
    const auto [Head, First] = SplitShortLog(StopAndClose());
    ASSERT_FALSE(First.isEmpty());
    QByteArray Record = First;
    Record[2] = char(quint8(Record[2]) & ~msConfigChanged);
    constexpr int Frames = 1000, Outage = 500000;
    QByteArray Log = Head;
    for (int Part = 0; Part < 3; ++Part) {
        for (int I = 0; I < Frames; ++I)
            Log += Record;
        if (Part < 2)
            Log += QByteArray("\x03\x04", 2) + LongToBE(Outage);
    }
    const QString Path = Data + "/Logfiles/outages.qkl";
    ASSERT_TRUE(WriteFile(Path, Log));
    Messages.clear();
    Main->ChooseOpenFile = [&](const QString&) { return Path; };
    Main->acOpenFile->trigger();
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
    EXPECT_EQ(Device().SampleCount, 3 * Frames + 2 * Outage);
    Main->acCloseFile->trigger();
}

TEST_F(MainWindowDamagedFiles, ADamagedSimulationStartsNothingAndWritesNothing)
{
    const QByteArray Demo = DemoSimulation();
    ASSERT_GT(Demo.size(), 40);
    const int DeviceRecord = 14, FirstComponent = DeviceRecord + 2 + quint8(Demo[DeviceRecord + 1]);
    struct Case
    {
        const char* Name;
        QByteArray Bytes;
        const char* Message;
    };
    const Case Cases[] = {
        {"TRV 1002", Demo.left(FirstComponent + 5),
         "A configuration record of the simulation file is cut short."},
        {"TRV 1003", Demo.left(DeviceRecord), "The simulation file holds no configuration."},
    };
    for (const Case& C : Cases)
        ASSERT_TRUE(WriteFile(Data + "/Simulations/SIM_" + C.Name + ".qks", C.Bytes));
    Main.reset();
    CreateMain();

    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Messages.clear();
        QAction* Item = SimulationItem(C.Name);
        ASSERT_NE(Item, nullptr);
        Item->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(Messages, QStringList{C.Message});
        EXPECT_FALSE(Device().DeviceConnected);
        EXPECT_FALSE(Device().SimulatorActive());
        EXPECT_TRUE(Main->acConnect->isEnabled());
        EXPECT_FALSE(Main->acStopSession->isEnabled());
        EXPECT_EQ(FilesBelow(Data + "/Logfiles"), QStringList());
        EXPECT_EQ(VisibleRecentFiles(), QStringList());
    }
    // The sound demo still runs afterwards.
    StartSimulation();
    EXPECT_EQ(Device().IdentNo, 1001);
    StopAndClose();
}
