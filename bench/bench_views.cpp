// The views over a seven-day file (one sample per second, three channels):
// building the time graph and the table, switching between them, and the
// online graph's step for one new sample.

#include "../tests/ui/ViewsTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {
constexpr int WeekSamples = 7 * 86400;

// Made once, freed before the application ends (it holds widgets).
std::unique_ptr<TViewsRig> GWeek;

TViewsRig& Week()
{
    if (!GWeek)
        GWeek = std::make_unique<TViewsRig>(WeekSamples, 3 * 86400, 3 * 86400 + 3600);
    return *GWeek;
}

void BM_SwitchTimeGraphAndTable(benchmark::State& State)
{
    TViewsRig& R = Week();
    R.D.DeviceConnected = false;
    for (auto _ : State) {
        R.D.SwitchView(vwTimeGraph);
        R.D.SwitchView(vwTable);
    }
    R.D.SwitchView(vwNone);
}
BENCHMARK(BM_SwitchTimeGraphAndTable)->Unit(benchmark::kMillisecond);

void BM_DrawWeekTimeGraph(benchmark::State& State)
{
    TViewsRig& R = Week();
    R.D.DeviceConnected = false;
    R.D.SwitchView(vwTimeGraph);
    TQKChart& C = R.Graph()->Chart();
    C.resize(1600, 900);
    QImage Img(1600, 900, QImage::Format_RGB32);
    for (auto _ : State) {
        QPainter P(&Img);
        C.render(P, QRect(0, 0, 1600, 900));
    }
    R.D.SwitchView(vwNone);
}
BENCHMARK(BM_DrawWeekTimeGraph)->Unit(benchmark::kMillisecond);

void BM_OnlineStepPerSample(benchmark::State& State)
{
    TViewsRig R(3600);
    R.D.DeviceConnected = R.D.Online = true;
    R.D.SwitchView(vwTimeGraph);
    for (auto _ : State) {
        State.PauseTiming();
        R.AddSamples(1);
        State.ResumeTiming();
        R.D.Views().UpdateViewAfterSample();
    }
}
BENCHMARK(BM_OnlineStepPerSample)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    GWeek.reset();
    return 0;
}
