// Opening a 7-day log (one sample per second) through the main window's own
// File -> Open File path, until the window shows it, side by side with the
// bare replay of the same file into point lists. The log is made from a
// short session of a demo simulation, its data records repeated to seven
// days: the profiling CTD (seven channels, four of them computed) and the
// net sampler (two channels). Reports the peak memory per sample of each run.
#include "QKComponentTypes.h"
#include "comp/QKComponentRegistry.h"
#include "core/QKLists.h"
#include "files/QKLogReader.h"
#include "link/QKDeviceMessages.h"
#include "main/QKMainDevice.h"
#include "main/unMain.h"

#include "BenchPeakMemory.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {
constexpr int Samples = 7 * 86400;
constexpr char DataKind = 2;

// The session's records up to its first data record, then that record again
// and again: seven days of samples with the session's configuration.
bool StretchToSevenDays(const QString& Short, const QString& Long)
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
    for (int Day = 0; Day < 7; ++Day)
        Out.write(Block);
    return true;
}

class TMainFixture
{
  public:
    explicit TMainFixture(const QString& Simulation)
    {
        Data = FDir.path() + "/data";
        QDir().mkpath(Data + "/Simulations");
        const QString File = "/Simulations/SIM_" + Simulation + ".qks";
        QFile::copy(QStringLiteral(VELMORA_SOURCE_DATA) + File, Data + File);
        RegisterAllComponentTypes();
        Main = std::make_unique<TfoMain>(FDir.path(), Data);
        Main->Confirm = [](const QString&) { return true; };
        Main->ShowMessage = [](const QString&) {};
        QCoreApplication::sendPostedEvents(Main.get(), WM_DEFERRED_START);
        Main->show();
        Main->mmSimulations->actions().first()->trigger();
        Ok = QTest::qWaitFor([this] { return Main->Device().SampleCount >= 3; }, 15000);
        const QString Short = Main->Device().LogFolder + Main->Device().LogFileName + ".qkl";
        Channels = int(Main->Device().Channels.size());
        Main->acStopSession->trigger();
        Main->acCloseFile->trigger();
        Path = Data + "/Logfiles/Seven days.qkl";
        Ok = Ok && StretchToSevenDays(Short, Path);
        Main->ChooseOpenFile = [this](const QString&) { return Path; };
    }

    QTemporaryDir FDir;
    QString Data, Path;
    std::unique_ptr<TfoMain> Main;
    int Channels = 0;
    bool Ok = false;
};

// One main window at a time: the fixture of the previous simulation goes first.
TMainFixture& Fixture(const QString& Simulation)
{
    static std::unique_ptr<TMainFixture> F;
    static QString Made;
    if (!F || Made != Simulation) {
        F.reset();
        F = std::make_unique<TMainFixture>(Simulation);
        Made = Simulation;
    }
    return *F;
}

void ReportPeak(benchmark::State& State, long BaseKb, int Channels)
{
    const double Peak = PeakBytesAbove(BaseKb);
    State.counters["peak_MB"] = Peak / 1e6;
    State.counters["bytes_per_sample"] = Peak / Samples;
    // The time stamps and every channel: 24 bytes a point is what the lists hold.
    State.counters["bytes_per_point"] = Peak / (double(Samples) * (Channels + 1));
    State.counters["channels"] = Channels;
}

void BM_MainWindowOpenFile(benchmark::State& State, const char* Simulation)
{
    TMainFixture& F = Fixture(QLatin1String(Simulation));
    if (!F.Ok) {
        State.SkipWithError("no seven-day log");
        return;
    }
    for (auto _ : State) {
        ResetPeak();
        const long Base = StatusKb("VmRSS:");
        F.Main->acOpenFile->trigger();
        // What the window shows is painted before the time stops.
        QCoreApplication::processEvents();
        State.PauseTiming();
        ReportPeak(State, Base, F.Channels);
        State.counters["samples"] = F.Main->Device().SampleCount;
        F.Main->acCloseFile->trigger();
        QCoreApplication::processEvents();
        State.ResumeTiming();
    }
}

void BM_BareReplay(benchmark::State& State, const char* Simulation)
{
    TMainFixture& F = Fixture(QLatin1String(Simulation));
    if (!F.Ok) {
        State.SkipWithError("no seven-day log");
        return;
    }
    for (auto _ : State) {
        ResetPeak();
        const long Base = StatusKb("VmRSS:");
        {
            std::vector<TQKMessDataList> Lists(size_t(F.Channels + 1));
            TQKLogReader Reader;
            Reader.Open(F.Path);
            const TQKReplayResult R = Reader.ReplayLog(
                [&](QByteArrayView P, qint64) {
                    for (TQKMessDataList& L : Lists) {
                        TMessData& D = L[L.Add()];
                        D.Raw1 = P.size() > 3 ? quint8(P[2]) << 8 | quint8(P[3]) : 0;
                        D.Value = D.Raw1;
                    }
                },
                [](quint32) {});
            benchmark::DoNotOptimize(R.DataRecords);
            State.PauseTiming();
            ReportPeak(State, Base, F.Channels);
            State.ResumeTiming();
        }
    }
}
} // namespace

BENCHMARK_CAPTURE(BM_MainWindowOpenFile, ctd, "TRV 1001")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_BareReplay, ctd, "TRV 1001")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_MainWindowOpenFile, net_sampler, "TRV XL 2201")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_BareReplay, net_sampler, "TRV XL 2201")->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
