// The real main window against an instrument: a scripted CTD (the demo
// simulation's components, answered by the simulator core) on the far end of
// a pseudo-terminal whose path is the "ComPort" setting, no port list of the
// test's own. The instrument damages one frame and then falls silent for
// 12 s; the session goes on in one log with one gap record. Further: a file
// that is no log is refused, and SIGTERM ends a simulation with its log
// complete.

#include "../device/LogTestLayout.h"
#include "EventLoopSupport.h"

#include "QKComponentTypes.h"
#include "comp/QKComponentRegistry.h"
#include "comp/QKDevComp.h"
#include "core/QKIniFile.h"
#include "link/QKDeviceMessages.h"
#include "main/QKEndSignals.h"
#include "main/QKMainDevice.h"
#include "main/unMain.h"
#include "sim/QKSimCore.h"
#include "sim/QKSimFileReader.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <mutex>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int SilenceMs = 12000;

// Runs the event loop until Condition holds or TimeoutMs has passed.
template <typename TCondition> bool PumpUntil(TCondition Condition, int TimeoutMs)
{
    QElapsedTimer T;
    T.start();
    while (!Condition()) {
        if (T.elapsed() > TimeoutMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

QString DemoCtd()
{
    return QStringLiteral(VELMORA_SOURCE_DATA) + "/Simulations/SIM_TRV 1001.qks";
}

// The instrument: its own thread, answering every whole command frame with
// the simulator core's reply and sending a data frame each second once the
// stream was started. After DamageFrame frames it damages one; after
// SilentAfter frames it says nothing for SilenceMs and then, like an
// instrument that lost its link, waits for the stream to be started again.
class TPtyCtd
{
  public:
    int DamageFrame = 4;
    int SilentAfter = 7;

    bool Open(QString& SlavePath, QString& Message)
    {
        TQKSimConfig Config;
        if (!LoadSimFileFromPath(DemoCtd(), Config, Message))
            return false;
        Core.ApplyConfig(Config, 0);
        Core.StartRun(0);
        FMaster = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        const char* Name = FMaster >= 0 && ::grantpt(FMaster) == 0 && ::unlockpt(FMaster) == 0
                               ? ::ptsname(FMaster)
                               : nullptr;
        if (!Name)
            return false;
        SlavePath = QString::fromLocal8Bit(Name);
        FSlave = ::open(Name, O_RDWR | O_NOCTTY | O_NONBLOCK);
        termios Raw{};
        if (FSlave < 0 || ::tcgetattr(FSlave, &Raw) != 0)
            return false;
        ::cfmakeraw(&Raw);
        ::tcsetattr(FSlave, TCSANOW, &Raw);
        FThread = std::thread([this] { Run(); });
        return true;
    }
    ~TPtyCtd()
    {
        FStop = true;
        if (FThread.joinable())
            FThread.join();
        if (FSlave >= 0)
            ::close(FSlave);
        if (FMaster >= 0)
            ::close(FMaster);
    }

    // The payloads of the intact frames sent, in order (what the log must hold).
    std::vector<QByteArray> Payloads() const
    {
        std::lock_guard<std::mutex> L(FLock);
        return FPayloads;
    }
    qint64 LastBeforeSilenceMs() const { return FLastBefore.load(); }
    qint64 FirstAfterSilenceMs() const { return FFirstAfter.load(); }
    int FramesSent() const { return FSent.load(); }
    bool SilenceOver() const { return FFirstAfter.load() > 0; }

  private:
    void Run()
    {
        QElapsedTimer Clock;
        Clock.start();
        QByteArray In;
        qint64 NextFrame = -1;
        qint64 SilentUntil = -1;
        while (!FStop) {
            pollfd P{FMaster, POLLIN, 0};
            ::poll(&P, 1, 10);
            char Buf[512];
            for (ssize_t N; (N = ::read(FMaster, Buf, sizeof Buf)) > 0;)
                In.append(Buf, int(N));
            const qint64 Now = Clock.elapsed();
            const bool Silent = SilentUntil >= 0 && Now < SilentUntil;
            if (SilentUntil >= 0 && !Silent && Core.DataRunning) {
                Core.DataRunning = false; // the link was lost: started again by the program
                SilentUntil = -2;
            }
            while (!In.isEmpty() && In.size() >= quint8(In.at(0))) {
                const int L = std::max(1, int(quint8(In.at(0))));
                const QByteArray Frame = In.left(L);
                In.remove(0, L);
                if (Silent)
                    continue;
                const bool WasRunning = Core.DataRunning;
                // Already a whole frame, length and checksum included.
                const QByteArray Reply = Core.HandleCommand(Frame, 0);
                if (!Reply.isEmpty())
                    Write(Reply);
                if (!WasRunning && Core.DataRunning)
                    NextFrame = Now + 1000;
            }
            if (Silent || !Core.DataRunning || NextFrame < 0 || Now < NextFrame)
                continue;
            NextFrame += 1000;
            QByteArray Frame = Core.Tick();
            if (Frame.isEmpty())
                continue;
            const int Count = ++FSent;
            {
                std::lock_guard<std::mutex> L(FLock);
                FPayloads.push_back(Core.LastDataFrame.mid(3));
            }
            if (SilentUntil == -2 && FFirstAfter.load() == 0)
                FFirstAfter = Now;
            if (Count == DamageFrame)
                Frame[Frame.size() - 1] = char(Frame.at(Frame.size() - 1) + 1);
            Write(Frame);
            if (Count == SilentAfter) {
                FLastBefore = Now;
                SilentUntil = Now + SilenceMs;
            }
        }
    }
    void Write(const QByteArray& B)
    {
        qsizetype Done = 0;
        while (Done < B.size() && !FStop) {
            const ssize_t N = ::write(FMaster, B.constData() + Done, size_t(B.size() - Done));
            if (N > 0)
                Done += N;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    TQKSimCore Core;
    int FMaster = -1;
    int FSlave = -1;
    std::thread FThread;
    std::atomic<bool> FStop{false};
    std::atomic<int> FSent{0};
    std::atomic<qint64> FLastBefore{0};
    std::atomic<qint64> FFirstAfter{0};
    mutable std::mutex FLock;
    std::vector<QByteArray> FPayloads;
};

// The main window as the program starts it, on a fresh data folder.
class MainWindowInstrument : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(Exe.isValid());
        Data = Exe.path() + "/data";
        QDir().mkpath(Data + "/Simulations");
        RegisterAllComponentTypes();
    }
    void TearDown() override
    {
        Main.reset();
        QKComponentRegistry::Clear();
    }
    TfoMain& Create()
    {
        Main = std::make_unique<TfoMain>(Exe.path(), Data);
        Main->Confirm = [](const QString&) { return true; };
        Main->ShowMessage = [this](const QString& T) { Messages << T; };
        QCoreApplication::sendPostedEvents(Main.get(), WM_DEFERRED_START);
        Main->show();
        return *Main;
    }
    QString LogOf(TfoMain& M) const { return M.Device().LogFolder + M.Device().LogFileName + ".qkl"; }
    static std::vector<LogLayout::TRawRecord> DataAndGaps(const QString& Log)
    {
        const QByteArray File = LogLayout::ReadAll(Log);
        std::vector<LogLayout::TRawRecord> R;
        for (const LogLayout::TRawRecord& Rec : LogLayout::Records(File, 0))
            if (Rec.Kind == 2 || Rec.Kind == 3)
                R.push_back(Rec);
        return R;
    }

    QTemporaryDir Exe;
    QString Data;
    std::unique_ptr<TfoMain> Main;
    QStringList Messages;
};

} // namespace

TEST_F(MainWindowInstrument, DamagedFrameAndTwelveSecondsOfSilenceGiveOneLogWithOneGap)
{
    TPtyCtd Ctd;
    QString Port, Why;
    if (!Ctd.Open(Port, Why))
        GTEST_SKIP() << "no pseudo-terminal or demo simulation: " << Why.toStdString();
    {
        TQKIniFile Ini(Data + "/Velmora3.INI");
        Ini.WriteString("Main", "ComPort", Port);
    }
    TfoMain& M = Create();
    ASSERT_EQ(M.Device().ComPort, Port);

    // A search that does not find the instrument is cancelled, so that the
    // test fails instead of searching on.
    QTimer Cancel;
    Cancel.setSingleShot(true);
    QObject::connect(&Cancel, &QTimer::timeout, [] {
        if (auto* D = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            D->reject();
    });
    Cancel.start(20000);
    M.acConnect->trigger();
    Cancel.stop();
    ASSERT_TRUE(M.Device().DeviceConnected) << "found on the configured device path";
    ASSERT_TRUE(M.Device().Measuring);
    const QString Log = LogOf(M);
    std::vector<int> Types;
    for (TQKDevComp* C : M.Device().Components)
        Types.push_back(C->CompType);
    EXPECT_EQ(Types, (std::vector<int>{32767, 106, 110, 111, 32768, 32769, 32770, 32799}));

    // Through the damaged frame and the silence, then a few frames more.
    ASSERT_TRUE(PumpUntil([&] { return Ctd.SilenceOver() && Ctd.FramesSent() >= Ctd.SilentAfter + 4; },
                          Ctd.SilentAfter * 1000 + SilenceMs + 20000));
    QTest::qWait(1500);
    M.acStopSession->trigger();
    EXPECT_FALSE(M.Device().Measuring);

    EXPECT_EQ(LogOf(M), Log) << "the session went on in its log";
    QDir Logs(QFileInfo(Log).path());
    EXPECT_EQ(Logs.entryList({"*.qkl"}, QDir::Files).size(), 1);

    const std::vector<QByteArray> Sent = Ctd.Payloads();
    const std::vector<LogLayout::TRawRecord> Records = DataAndGaps(Log);
    std::vector<QByteArray> Logged;
    int Gaps = 0;
    quint32 GapCount = 0;
    size_t GapAt = 0;
    for (const LogLayout::TRawRecord& R : Records) {
        if (R.Kind == 3) {
            ++Gaps;
            GapCount = quint32(GetLongBE(R.Data, 1));
            GapAt = Logged.size();
        } else {
            Logged.push_back(R.Data);
        }
    }
    EXPECT_EQ(Gaps, 1);
    EXPECT_EQ(GapAt, size_t(Ctd.SilentAfter));
    EXPECT_EQ(Logged, Sent) << "every frame once, in order, the damaged one asked for again";
    const double Missed = double(Ctd.FirstAfterSilenceMs() - Ctd.LastBeforeSilenceMs()) / 1000.0 - 1.0;
    EXPECT_NEAR(double(GapCount), Missed, 1.5);
}

TEST_F(MainWindowInstrument, AFileThatIsNoLogIsRefusedAndLeavesTheRecentFiles)
{
    QByteArray Random(400, '\0');
    quint32 Seed = 99;
    for (char& C : Random) {
        Seed = Seed * 1103515245u + 12345u;
        C = char(Seed >> 24);
    }
    const struct
    {
        const char* Name;
        QByteArray Bytes;
    } Cases[] = {
        {"empty.qkl", {}}, {"short.qkl", LogLayout::Bytes({1, 19, 0x20, 0x26})}, {"noise.qkl", Random}};
    TfoMain& M = Create();
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Messages.clear();
        const QString Path = Data + "/" + C.Name;
        ASSERT_TRUE(LogLayout::WriteAll(Path, C.Bytes));
        M.OpenFile(Path);
        EXPECT_FALSE(M.Device().Replaying);
        EXPECT_TRUE(M.Device().Components.empty());
        ASSERT_EQ(Messages.size(), 1);
        EXPECT_TRUE(Messages[0].contains("not a log")) << Messages[0].toStdString();
        EXPECT_FALSE(M.RecentItems[0]->isVisible()) << "not among the last files";
        EXPECT_TRUE(M.acOpenFile->isEnabled());
    }
}

TEST_F(MainWindowInstrument, SigtermEndsASimulationWithEveryFrameLogged)
{
    ASSERT_TRUE(QFile::copy(DemoCtd(), Data + "/Simulations/SIM_TRV 1001.qks"));
    TfoMain& M = Create();
    const TQKEndSignals Signals([&M] { M.EndWithoutQuestions(); });
    ASSERT_TRUE(Signals.Installed());
    ASSERT_FALSE(M.mmSimulations->actions().isEmpty());
    M.mmSimulations->actions().first()->trigger();
    ASSERT_TRUE(PumpUntil([&] { return M.Device().SampleCount >= 13; }, 30000));
    const QString Log = LogOf(M);

    QTimer::singleShot(0, [] { ::raise(SIGTERM); });
    const bool LoopEnded = RunApplicationLoop(15000) == 0;
    EXPECT_TRUE(LoopEnded) << "the event loop ended by the signal";
    EXPECT_FALSE(M.isVisible());
    EXPECT_FALSE(M.Device().Measuring);
    EXPECT_FALSE(M.Device().LogOpen());

    int Records = 0;
    for (const LogLayout::TRawRecord& R : DataAndGaps(Log))
        Records += R.Kind == 2;
    EXPECT_EQ(Records, M.Device().SampleCount) << "the frames since the last flush are in the log";
    EXPECT_GE(Records, 13);

    EXPECT_TRUE(ANewEventLoopRuns()) << "nothing of the ending is left for the next loop";
}
