// Redraw of the time graph: 7 days of one sample per second on 7 channels,
// drawn at 1600 x 900 into an image, the full view and a 10-minute zoom,
// with the thin pen and with the operator's wide pen (2 pixels).

#include "chart/QKChart.h"
#include "core/QKLists.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {
constexpr int Samples = 7 * 86400;
constexpr int Channels = 7;
constexpr double Start = 46000.0;
constexpr double Sec = 1.0 / 86400.0;
constexpr int Width = 1600, Height = 900;

class TBenchHost : public TQKChartHost
{
  public:
    double SessionStart() const override { return Start; }
    int SampleCount() const override { return Samples; }
    int CursorSample() const override { return 0; }
    bool Online() const override { return false; }
    QWidget* DiagramWindow() const override { return nullptr; }
    void SetRescaleCountdown(int) override {}
    void ShowCursorSample(int) override {}
};

struct TData
{
    TQKMessDataList Stamps;
    TQKMessDataList Values[Channels];
    TData()
    {
        Stamps[0].Value = Start;
        for (int i = 1; i <= Samples; ++i)
            Stamps[Stamps.Add()].Value = Start + i * Sec;
        unsigned Noise = 12345;
        for (int c = 0; c < Channels; ++c)
            for (int i = 1; i <= Samples; ++i) {
                Noise = Noise * 1103515245u + 12345u;
                TMessData& D = Values[c][Values[c].Add()];
                D.Value = 50 + 30 * std::sin(i / (3000.0 + 700 * c)) + (Noise >> 16) % 100 / 20.0;
                // a lost connection now and then
                D.Gap = i % 50000 < 30 && c == 0;
            }
    }
};

TData& Data()
{
    static TData D;
    return D;
}

struct TGraph
{
    TBenchHost Host;
    std::unique_ptr<TQKChart> Chart;
    QImage Image{Width, Height, QImage::Format_RGB32};

    explicit TGraph(int PenWidth = 1)
    {
        Chart = std::make_unique<TQKChart>(Host);
        TQKChart& C = *Chart;
        C.ChartMode = cmTime;
        C.PointList = &Data().Stamps;
        C.LastIndex = Samples;
        C.MarginLeft = 50;
        C.MarginTop = 7;
        C.MarginRight = 5;
        C.MarginBottom = 2;
        C.LeftAxis().Visible = false;
        C.SetAxisRange(C.LeftAxis(), 0, 10000000);
        C.BottomAxis().DateTimeLabels = true;
        C.SetAxisRange(C.BottomAxis(), C.DataStart, C.DataEnd);
        const QColor Colours[Channels] = {Qt::red,      Qt::blue,       Qt::darkGreen, Qt::magenta,
                                          Qt::darkCyan, Qt::darkYellow, Qt::black};
        for (int c = 0; c < Channels; ++c) {
            TFastLineSeries* S = C.AddFastLineSeries();
            S->XList = &Data().Stamps;
            S->YList = &Data().Values[c];
            S->VertAxis = C.AddCustomAxis(false);
            C.SetAxisRange(*S->VertAxis, 0, 100);
            S->VertAxis->Visible = c == 0;
            S->SetColor(Colours[c]);
            S->SetPenWidth(PenWidth);
        }
        C.resize(Width, Height);
    }

    void Draw()
    {
        QPainter P(&Image);
        Chart->render(P, QRect(0, 0, Width, Height));
    }
};

void BM_TimeGraphFullView(benchmark::State& State)
{
    TGraph G(int(State.range(0)));
    for (auto _ : State) {
        G.Draw();
        benchmark::DoNotOptimize(G.Image.constBits());
    }
}
BENCHMARK(BM_TimeGraphFullView)->ArgName("pen")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_TimeGraphTenMinutes(benchmark::State& State)
{
    TGraph G(int(State.range(0)));
    const double From = Start + 3.5;
    G.Chart->SetAxisRange(G.Chart->BottomAxis(), From, From + 600 * Sec);
    for (auto _ : State) {
        G.Draw();
        benchmark::DoNotOptimize(G.Image.constBits());
    }
}
BENCHMARK(BM_TimeGraphTenMinutes)->ArgName("pen")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    Data();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
