// Resident memory while the main window reconnects again and again to an
// instrument that refuses one of its coefficients (every read-out fails, the
// connect searches again), beside the same window at rest for as long.
// Resident memory is sampled at the start and every ten seconds, the whole
// (VmRSS) and its anonymous part (RssAnon: the heap, without the library pages
// the system may drop and read again); the figures are their slopes from the
// first ten seconds on (the first connect's one-time allocations left out):
// flat means no steady growth.
// Meant for a Release build: a sanitizer build keeps freed memory in its
// quarantine, so its resident memory grows whatever the program frees.
//   VELMORA_RECONNECT_SECONDS  how long each case runs (default 60)

#include "../tests/ui/PtyCtd.h"
#include "BenchPeakMemory.h"
#include "QKComponentTypes.h"
#include "comp/QKCommandCodes.h"
#include "comp/QKComponentRegistry.h"
#include "core/QKIniFile.h"
#include "link/QKDeviceMessages.h"
#include "main/QKMainDevice.h"
#include "main/unMain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

constexpr int SampleEveryMs = 10000;
constexpr quint16 RefusingComponent = 110;

int RunSeconds()
{
    bool Ok = false;
    const int S = qEnvironmentVariableIntValue("VELMORA_RECONNECT_SECONDS", &Ok);
    return Ok && S > 0 ? S : 60;
}

struct TRssTrace
{
    std::vector<double> Seconds, Kb, AnonKb;
    void Take(const QElapsedTimer& Since)
    {
        Seconds.push_back(double(Since.elapsed()) / 1000.0);
        Kb.push_back(double(StatusKb("VmRSS:")));
        AnonKb.push_back(double(StatusKb("RssAnon:")));
    }
    // Least squares over the samples from the first ten seconds on, kB/s.
    double Slope(const std::vector<double>& Series) const
    {
        double N = 0, Sx = 0, Sy = 0, Sxx = 0, Sxy = 0;
        for (size_t I = 1; I < Series.size(); ++I) {
            N += 1;
            Sx += Seconds[I];
            Sy += Series[I];
            Sxx += Seconds[I] * Seconds[I];
            Sxy += Seconds[I] * Series[I];
        }
        const double D = N * Sxx - Sx * Sx;
        return N >= 2 && D > 0 ? (N * Sxy - Sx * Sy) / D : 0.0;
    }
    void Print(const char* Case) const
    {
        for (size_t I = 0; I < Kb.size(); ++I)
            std::fprintf(stderr, "%s: %5.1f s  RSS %8.0f kB  anonymous %8.0f kB\n", Case, Seconds[I], Kb[I],
                         AnonKb[I]);
        std::fprintf(stderr, "%s: slope RSS %.2f kB/s, anonymous %.2f kB/s\n", Case, Slope(Kb),
                     Slope(AnonKb));
    }
};

// The main window as the program starts it, its settings naming Port.
class TWindow
{
  public:
    explicit TWindow(const QString& Port)
    {
        Data = Exe.path() + "/data";
        QDir().mkpath(Data + "/Simulations");
        if (!Port.isEmpty())
            TQKIniFile(Data + "/Velmora3.INI").WriteString("Main", "ComPort", Port);
        RegisterAllComponentTypes();
        Main = std::make_unique<TfoMain>(Exe.path(), Data);
        Main->Confirm = [](const QString&) { return true; };
        Main->ShowMessage = [](const QString&) {};
        QCoreApplication::sendPostedEvents(Main.get(), WM_DEFERRED_START);
        Main->show();
        QCoreApplication::processEvents();
    }
    ~TWindow()
    {
        Main.reset();
        QKComponentRegistry::Clear();
    }
    QTemporaryDir Exe;
    QString Data;
    std::unique_ptr<TfoMain> Main;
};

void Report(benchmark::State& State, const TRssTrace& Trace, const char* Case)
{
    Trace.Print(Case);
    State.counters["rss_start_kB"] = Trace.Kb.front();
    State.counters["rss_end_kB"] = Trace.Kb.back();
    State.counters["slope_kB_per_s"] = Trace.Slope(Trace.Kb);
    State.counters["anon_start_kB"] = Trace.AnonKb.front();
    State.counters["anon_end_kB"] = Trace.AnonKb.back();
    State.counters["anon_slope_kB_per_s"] = Trace.Slope(Trace.AnonKb);
}

// Connect; the operator's Cancel after the run's time.
void BM_ReconnectToARefusingInstrument(benchmark::State& State)
{
    for (auto _ : State) {
        TPtyCtd Ctd;
        Ctd.RefusedAddress = RefusingComponent;
        Ctd.RefusedCode = cmdGetCoefficient;
        QString Port, Why;
        if (!Ctd.Open(Port, Why)) {
            State.SkipWithError(("no pseudo-terminal or demo simulation: " + Why).toStdString().c_str());
            return;
        }
        TWindow W(Port);
        TRssTrace Trace;
        QElapsedTimer Since;
        QTimer Sampler;
        QObject::connect(&Sampler, &QTimer::timeout, [&] {
            Trace.Take(Since);
            if (Since.elapsed() >= RunSeconds() * 1000LL)
                W.Main->Device().CancelConnect();
        });
        malloc_trim(0);
        Since.start();
        Trace.Take(Since);
        Sampler.start(SampleEveryMs);
        W.Main->acConnect->trigger();
        Sampler.stop();
        State.SetIterationTime(double(Since.elapsed()) / 1000.0);
        State.counters["read_outs"] = Ctd.Refusals() / 3.0;
        Report(State, Trace, "reconnecting");
    }
}
BENCHMARK(BM_ReconnectToARefusingInstrument)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The reference: the same window, no instrument, its event loop running as long.
void BM_WindowAtRest(benchmark::State& State)
{
    for (auto _ : State) {
        TWindow W{QString()};
        TRssTrace Trace;
        QElapsedTimer Since;
        malloc_trim(0);
        Since.start();
        Trace.Take(Since);
        while (Since.elapsed() < RunSeconds() * 1000LL) {
            QTest::qWait(SampleEveryMs);
            Trace.Take(Since);
        }
        State.SetIterationTime(double(Since.elapsed()) / 1000.0);
        Report(State, Trace, "at rest");
    }
}
BENCHMARK(BM_WindowAtRest)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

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
