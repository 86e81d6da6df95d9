// Opening a long log (one sample per second, 7, 30 or 90 days) through the main
// window's own File -> Open File path, until the window shows it, side by side
// with the bare replay of the same file into point lists. The log is made from
// a short session of a demo simulation, its data records repeated to the
// length: the profiling CTD (seven channels, four of them computed) for 7, 30
// and 90 days, and for 7 and 90 days each other demo whose channels stream
// into a log: the CTD with oxygen and fluorescence sensors, the CTD with a
// bottle counter, the net sampler and both recording CTDs, and a net sampler
// with flow meters.
// Reports the peak memory per sample of each run.
//
// Each run is one open: the first in its process is the cold one an operator
// waits for, so run one benchmark per process (bench/ratios.sh does). With
// VELMORA_BENCH_LOGS set to a folder the logs are kept there and made only
// once, so a fresh process opens them without running a session first. CPU
// times are the whole process's. The open also reports its two phases: the
// file into the lists (open_ms) and the window's paint after it (paint_ms).
#include "QKComponentTypes.h"
#include "comp/QKComponentRegistry.h"
#include "core/QKListPrefault.h"
#include "core/QKLists.h"
#include "files/QKLogReader.h"
#include "link/QKDeviceMessages.h"
#include "main/QKMainDevice.h"
#include "main/unMain.h"

#include "../tests/ui/FlowMetersSimulation.h"
#include "BenchPeakMemory.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <memory>
#include <optional>
#include <string>

namespace {
constexpr char DataKind = 2;

// The session's records up to its first data record, then that record again
// and again: Days days of samples with the session's configuration.
bool StretchToDays(const QString& Short, const QString& Long, int Days)
{
    QFile In(Short);
    if (!In.open(QIODevice::ReadOnly))
        return false;
    const QByteArray Bytes = In.readAll();
    int Pos = 0;
    while (Pos + 2 <= Bytes.size() && Bytes[Pos] != DataKind)
        Pos += 2 + quint8(Bytes[Pos + 1]);
    if (Pos + 2 > Bytes.size())
        return false;
    const QByteArray Record = Bytes.mid(Pos, 2 + quint8(Bytes[Pos + 1]));
    QFile Out(Long);
    if (!Out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    Out.write(Bytes.left(Pos));
    const QByteArray Block = Record.repeated(86400);
    for (int Day = 0; Day < Days; ++Day)
        if (Out.write(Block) != Block.size())
            return false;
    return Out.flush();
}

class TMainFixture
{
  public:
    TMainFixture(const QString& Simulation, int Days) : Samples(Days * 86400)
    {
        const QString Kept = qEnvironmentVariable("VELMORA_BENCH_LOGS");
        if (Kept.isEmpty())
            FTemp.emplace();
        const QString Home = Kept.isEmpty() ? FTemp->path() : Kept;
        Data = Home + "/data";
        Path = QStringLiteral("%1/Logfiles/%2 %3 days.qkl").arg(Data, Simulation).arg(Days);
        const QString ChannelsFile = Path + ".channels";
        QDir().mkpath(Data + "/Simulations");
        QFile Known(ChannelsFile);
        const bool Made = QFile::exists(Path) && Known.open(QIODevice::ReadOnly);
        const QString File = "/Simulations/SIM_" + Simulation + ".qks";
        if (!Made && Simulation == QLatin1String(FlowMetersSimulation))
            WriteFlowMetersSimulation(Data);
        else if (!Made)
            QFile::copy(QStringLiteral(VELMORA_SOURCE_DATA) + File, Data + File);
        RegisterAllComponentTypes();
        Main = std::make_unique<TfoMain>(Home, Data);
        Main->Confirm = [](const QString&) { return true; };
        Main->ShowMessage = [](const QString&) {};
        QCoreApplication::sendPostedEvents(Main.get(), WM_DEFERRED_START);
        Main->show();
        // The operator's window is up and painted before File > Open.
        Ok = QTest::qWaitForWindowExposed(Main.get());
        QCoreApplication::processEvents();
        Main->ChooseOpenFile = [this](const QString&) { return Path; };
        if (Made) {
            Channels = Known.readAll().toInt();
            Ok = Ok && Channels > 0;
            return;
        }
        Main->mmSimulations->actions().first()->trigger();
        Ok = Ok && QTest::qWaitFor([this] { return Main->Device().SampleCount >= 3; }, 15000);
        const QString Short = Main->Device().LogFolder + Main->Device().LogFileName + ".qkl";
        Channels = int(Main->Device().Channels.size());
        Main->acStopSession->trigger();
        Main->acCloseFile->trigger();
        Ok = Ok && StretchToDays(Short, Path, Days);
        if (Ok && Known.open(QIODevice::WriteOnly | QIODevice::Truncate))
            Known.write(QByteArray::number(Channels));
        // The next log's simulation is then the only one in the menu.
        QFile::remove(Data + File);
    }

    std::optional<QTemporaryDir> FTemp;
    QString Data, Path;
    std::unique_ptr<TfoMain> Main;
    const int Samples;
    int Channels = 0;
    bool Ok = false;
};

// One main window at a time: the fixture of the previous log goes first, and the last one before
// the application ends.
std::unique_ptr<TMainFixture> GFixture;

TMainFixture& Fixture(const char* Simulation, int Days)
{
    if (!GFixture || GFixture->Path.indexOf(QStringLiteral("/%1 %2 days.").arg(Simulation).arg(Days)) < 0) {
        GFixture.reset();
        GFixture = std::make_unique<TMainFixture>(QLatin1String(Simulation), Days);
    }
    return *GFixture;
}

void ReportPeak(benchmark::State& State, long BaseKb, int Channels, int Samples)
{
    const double Peak = PeakBytesAbove(BaseKb);
    State.counters["peak_MB"] = Peak / 1e6;
    State.counters["bytes_per_sample"] = Peak / Samples;
    // The time stamps and every channel: 24 bytes a point is what the lists hold.
    State.counters["bytes_per_point"] = Peak / (double(Samples) * (Channels + 1));
    State.counters["channels"] = Channels;
}

void BM_MainWindowOpenFile(benchmark::State& State, const char* Simulation, int Days)
{
    TMainFixture& F = Fixture(Simulation, Days);
    if (!F.Ok) {
        State.SkipWithError("no long log");
        return;
    }
    for (auto _ : State) {
        ResetPeak();
        const long Base = StatusKb("VmRSS:");
        QElapsedTimer Phase;
        Phase.start();
        F.Main->acOpenFile->trigger();
        const qint64 OpenNs = Phase.nsecsElapsed();
        // What the window shows is painted before the time stops.
        QCoreApplication::processEvents();
        const qint64 PaintNs = Phase.nsecsElapsed() - OpenNs;
        State.PauseTiming();
        // The two phases: the file read into the lists and calibrated, then the first paint.
        State.counters["open_ms"] = double(OpenNs) / 1e6;
        State.counters["paint_ms"] = double(PaintNs) / 1e6;
        ReportPeak(State, Base, F.Channels, F.Samples);
        State.counters["samples"] = F.Main->Device().SampleCount;
        F.Main->acCloseFile->trigger();
        QCoreApplication::processEvents();
        State.ResumeTiming();
    }
}

// The reference's fastest path: the file read into point lists, with or without the lists'
// pages made ahead on a thread of their own as the open does it (which is faster depends on
// whether the system has free huge pages at the time: bench/ratios.sh takes the faster one).
void BareReplay(benchmark::State& State, const char* Simulation, int Days, bool PagesAhead)
{
    TMainFixture& F = Fixture(Simulation, Days);
    if (!F.Ok) {
        State.SkipWithError("no long log");
        return;
    }
    const qint64 FileSize = QFileInfo(F.Path).size();
    for (auto _ : State) {
        ResetPeak();
        const long Base = StatusKb("VmRSS:");
        {
            std::vector<TQKMessDataList> Lists(size_t(F.Channels + 1));
            std::optional<TQKListPrefault> Prefault;
            TQKLogReader Reader;
            Reader.Open(F.Path);
            const TQKReplayResult R = Reader.ReplayLog(
                [&](QByteArrayView P, qint64 Offset) {
                    if (PagesAhead && !Prefault) {
                        std::vector<TQKMessDataList*> Each;
                        for (TQKMessDataList& L : Lists)
                            Each.push_back(&L);
                        const int Begin = Lists.front().Count();
                        Prefault.emplace(Each, Begin, Begin + int((FileSize - Offset) / (P.size() + 2)));
                    }
                    for (TQKMessDataList& L : Lists) {
                        TMessData& D = L[L.Add()];
                        D.Raw1 = P.size() > 3 ? quint8(P[2]) << 8 | quint8(P[3]) : 0;
                        D.Value = D.Raw1;
                    }
                    if (Prefault)
                        Prefault->Added(Lists.front().Count());
                },
                [](quint32) {});
            Prefault.reset();
            benchmark::DoNotOptimize(R.DataRecords);
            State.PauseTiming();
            ReportPeak(State, Base, F.Channels, F.Samples);
            State.ResumeTiming();
        }
    }
}

void BM_BareReplay(benchmark::State& State, const char* Simulation, int Days)
{
    BareReplay(State, Simulation, Days, false);
}

void BM_BareReplayPagesAhead(benchmark::State& State, const char* Simulation, int Days)
{
    BareReplay(State, Simulation, Days, true);
}

// Each open side by side with its bare replay: the case, the demo, the days.
void RegisterOpen(const char* Case, const char* Simulation, int Days)
{
    const auto Register = [&](const char* Name, auto Run) {
        benchmark::RegisterBenchmark((std::string(Name) + "/" + Case).c_str(), Run, Simulation, Days)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->Iterations(1);
    };
    Register("BM_MainWindowOpenFile", BM_MainWindowOpenFile);
    Register("BM_BareReplay", BM_BareReplay);
    Register("BM_BareReplayPagesAhead", BM_BareReplayPagesAhead);
}

// The profiling CTD, then each demo whose channels stream, by its short name; each for 7 days and
// at an operator's scale of 90, and the CTD for 30 days too.
void RegisterOpens()
{
    struct TDemo
    {
        const char* Name;
        const char* Simulation;
    };
    static const TDemo Demos[] = {
        {"ctd", "TRV 1001"},
        {"trv_1101", "TRV 1101"},
        {"kld_3003", "KLD 3003"},
        {"trv_xl_2201", "TRV XL 2201"},
        {"wlm_2002", "WLM 2002"},
        {"wlm_2045", "WLM 2045"},
        {"flow_meters", FlowMetersSimulation},
    };
    const auto Open = [](const TDemo& Demo, int Days) {
        RegisterOpen((std::string(Demo.Name) + "_" + std::to_string(Days) + "days").c_str(), Demo.Simulation,
                     Days);
    };
    Open(Demos[0], 30);
    for (int Days : {7, 90})
        for (const TDemo& Demo : Demos)
            Open(Demo, Days);
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication App(argc, argv);
    RegisterOpens();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The main window goes while the application still exists.
    GFixture.reset();
    benchmark::Shutdown();
    return 0;
}
