// Per-sample cost of the channel base: averaging while every stored sample is
// calibrated again, the alarm check of a new sample, and painting one row.

#include "../tests/device/DevCompFakes.h"
#include "comp/QKDevCompMonitoring.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

constexpr int SampleCount = 10000;

TQKChannelDefaults Defaults()
{
    TQKChannelDefaults D;
    D.CompType = 110;
    D.ClassName = "TQK110";
    D.CompName = "Temperature";
    D.CompUnit = "°C";
    D.DefaultDecimals = 3;
    return D;
}

struct TBenchChannel
{
    QTemporaryDir Dir;
    TFakeDevice Device{Dir.filePath("Velmora3.INI")};
    TQKDevCompMonitoring C{Device, Defaults()};

    TBenchChannel()
    {
        for (int I = 1; I <= SampleCount; ++I)
            C.Values[C.Values.Add()].Value = 10.0 + (I % 17) * 0.1;
        Device.Samples = Device.Cursor = SampleCount;
    }
};

void BM_RecalculateWithAveraging(benchmark::State& State)
{
    TBenchChannel B;
    B.C.Filter1Range = int(State.range(0));
    B.C.SetFilterNo(1);
    for (auto _ : State)
        for (int S = 1; S <= SampleCount; ++S)
            B.C.Calibrate(S);
    State.SetItemsProcessed(State.iterations() * SampleCount);
}
BENCHMARK(BM_RecalculateWithAveraging)->Arg(10)->Arg(100)->Arg(1000);

void BM_CheckAlarms(benchmark::State& State)
{
    TBenchChannel B;
    B.C.SetAlarmHigh(11.0);
    B.C.SetDoAlarmHigh(true);
    for (auto _ : State)
        B.C.CheckAlarms();
}
BENCHMARK(BM_CheckAlarms);

void BM_PaintRow(benchmark::State& State)
{
    TBenchChannel B;
    QImage Img(B.C.Width, B.C.Height, QImage::Format_RGB32);
    for (auto _ : State) {
        QPainter P(&Img);
        B.C.Paint(P);
    }
}
BENCHMARK(BM_PaintRow);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
