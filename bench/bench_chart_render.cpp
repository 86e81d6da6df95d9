// Redraw of the time graph: 7 days of one sample per second on 7 channels,
// drawn at 1600 x 900 into an image, the full view and a 10-minute zoom,
// with the thin pen and with the operator's wide pen (2 pixels), on one
// thread and on the chart's own pool. Where the reference plotting library is
// installed, it draws the same points in the same run, both through its export
// path and through its screen path (a shown widget's replot with fast
// polylines), and the ratios against the faster of the two are printed at the
// end. CPU times are the whole process's, so a pool's helpers count; run
// under taskset -c N to pin to one core.

#include "chart/QKChart.h"
#include "core/QKLists.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#ifdef VELMORA_BENCH_REFERENCE_PLOT
// Its header uses the Qt keywords the program switches off.
#define signals Q_SIGNALS
#define slots Q_SLOTS
#define emit Q_EMIT
#define foreach Q_FOREACH
#include <qcustomplot.h>
#undef signals
#undef slots
#undef emit
#undef foreach
#endif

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

    explicit TGraph(int PenWidth = 1, int Threads = 0)
    {
        Chart = std::make_unique<TQKChart>(Host);
        TQKChart& C = *Chart;
        if (Threads > 0)
            C.SetDrawThreads(Threads);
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

// threads 0: as many as the chart takes by itself (fewer when pinned).
void BM_TimeGraphFullView(benchmark::State& State)
{
    TGraph G(int(State.range(0)), int(State.range(1)));
    for (auto _ : State) {
        G.Draw();
        benchmark::DoNotOptimize(G.Image.constBits());
    }
    // The extremes summaries against the records of the lists they summarise.
    double Summary = 0, Records = 0;
    for (const TQKMessDataList& L : Data().Values) {
        Summary += double(L.ExtremesBytes());
        Records += double(L.Count()) * sizeof(TMessData);
    }
    State.counters["summary_pct"] = 100 * Summary / Records;
}
BENCHMARK(BM_TimeGraphFullView)
    ->ArgNames({"pen", "threads"})
    ->ArgsProduct({{1, 2}, {1, 0}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

constexpr double ZoomFrom = Start + 3.5, ZoomTo = ZoomFrom + 600 * Sec;

void BM_TimeGraphTenMinutes(benchmark::State& State)
{
    TGraph G(int(State.range(0)), int(State.range(1)));
    G.Chart->SetAxisRange(G.Chart->BottomAxis(), ZoomFrom, ZoomTo);
    for (auto _ : State) {
        G.Draw();
        benchmark::DoNotOptimize(G.Image.constBits());
    }
}
BENCHMARK(BM_TimeGraphTenMinutes)
    ->ArgNames({"pen", "threads"})
    ->ArgsProduct({{1, 2}, {1, 0}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

#ifdef VELMORA_BENCH_REFERENCE_PLOT
// Its date-time axis counts seconds since 1970, the chart days since 1899-12-30.
constexpr double UnixSeconds(double Day)
{
    return (Day - 25569.0) * 86400.0;
}

// The same scene in the reference library: one value axis per channel (only the first shown),
// a date-time bottom axis, antialiasing off, gaps as NaN. Screen: a shown widget redrawn by
// replot() with fast polylines, its fastest raster path; otherwise toPainter(), its export path.
enum TReferencePath { rpExport, rpScreen };

struct TReferenceGraph
{
    QCustomPlot Plot;
    QImage Image{Width, Height, QImage::Format_RGB32};
    const bool Screen;
    bool Exposed = true;

    TReferenceGraph(int PenWidth, TReferencePath Path, double From = Start, double To = Start + Samples * Sec)
        : Screen(Path == rpScreen)
    {
        Plot.resize(Width, Height);
        Plot.setNotAntialiasedElements(QCP::aeAll);
        if (Screen)
            Plot.setPlottingHints(QCP::phFastPolylines | QCP::phCacheLabels);
        // About as many time labels as the chart draws.
        const auto Ticker = QSharedPointer<QCPAxisTickerDateTime>::create();
        Ticker->setTickCount(15);
        Plot.xAxis->setTicker(Ticker);
        Plot.xAxis->setRange(UnixSeconds(From), UnixSeconds(To));
        const QColor Colours[Channels] = {Qt::red,      Qt::blue,       Qt::darkGreen, Qt::magenta,
                                          Qt::darkCyan, Qt::darkYellow, Qt::black};
        for (int c = 0; c < Channels; ++c) {
            QCPAxis* Axis = c == 0 ? Plot.yAxis : Plot.axisRect()->addAxis(QCPAxis::atLeft);
            Axis->setVisible(c == 0);
            Axis->setRange(0, 100);
            QCPGraph* G = Plot.addGraph(Plot.xAxis, Axis);
            QVector<QCPGraphData> Points(Samples);
            const TQKMessDataList& V = Data().Values[c];
            for (int i = 1; i <= Samples; ++i)
                Points[i - 1] = {UnixSeconds(Data().Stamps[i].Value), V[i].Gap ? qQNaN() : V[i].Value};
            G->data()->set(Points, true);
            G->setPen(QPen(Colours[c], PenWidth));
        }
        if (Screen) {
            Plot.show();
            Exposed = QTest::qWaitForWindowExposed(&Plot);
        }
        Draw();
    }

    void Draw()
    {
        if (Screen) {
            Plot.replot(QCustomPlot::rpImmediateRefresh);
            return;
        }
        QCPPainter P(&Image);
        Plot.toPainter(&P, Width, Height);
    }
};

void RunReference(benchmark::State& State, double From, double To)
{
    TReferenceGraph G(int(State.range(0)), TReferencePath(State.range(1)), From, To);
    if (!G.Exposed) {
        State.SkipWithError("the plot was not shown");
        return;
    }
    for (auto _ : State) {
        G.Draw();
        benchmark::DoNotOptimize(G.Image.constBits());
    }
    State.counters["time_labels"] = double(G.Plot.xAxis->tickVectorLabels().size());
}

void BM_ReferenceFullView(benchmark::State& State)
{
    RunReference(State, Start, Start + Samples * Sec);
}
BENCHMARK(BM_ReferenceFullView)
    ->ArgNames({"pen", "screen"})
    ->ArgsProduct({{1, 2}, {rpExport, rpScreen}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

void BM_ReferenceTenMinutes(benchmark::State& State)
{
    RunReference(State, ZoomFrom, ZoomTo);
}
BENCHMARK(BM_ReferenceTenMinutes)
    ->ArgNames({"pen", "screen"})
    ->ArgsProduct({{1, 2}, {rpExport, rpScreen}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
#endif

// Prints, after the usual table, each view's wall and CPU time as a ratio of the reference's
// faster path, and the pool's against one thread (the medians when the runs are repeated).
class TRatioReporter : public benchmark::ConsoleReporter
{
  public:
    void ReportRuns(const std::vector<Run>& Runs) override
    {
        for (const Run& R : Runs) {
            if (R.error_occurred)
                continue;
            const bool Median = R.run_type == Run::RT_Aggregate && R.aggregate_name == "median";
            const std::string Name = R.run_name.str();
            if (Median || (R.run_type == Run::RT_Iteration && !FMedian.count(Name)))
                FTimes[Name] = {R.GetAdjustedRealTime(), R.GetAdjustedCPUTime()};
            if (Median)
                FMedian.insert(Name);
        }
        ConsoleReporter::ReportRuns(Runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const char* View : {"FullView", "TenMinutes"})
            for (const std::string Pen : {"1", "2"}) {
                const std::string Ours = std::string("BM_TimeGraph") + View + "/pen:" + Pen;
                const std::string Ref = std::string("BM_Reference") + View + "/pen:" + Pen;
                const auto Export = FTimes.find(Ref + "/screen:0");
                const auto Screen = FTimes.find(Ref + "/screen:1");
                const auto One = FTimes.find(Ours + "/threads:1");
                const auto Pool = FTimes.find(Ours + "/threads:0");
                if (One != FTimes.end() && Pool != FTimes.end())
                    std::printf("ratio %s pool / one thread: wall %.3f, process cpu %.3f\n", Ours.c_str(),
                                Pool->second.first / One->second.first,
                                Pool->second.second / One->second.second);
                if (Export == FTimes.end() && Screen == FTimes.end())
                    continue;
                const auto Fast = Export == FTimes.end()                        ? Screen
                                  : Screen == FTimes.end()                      ? Export
                                  : Screen->second.first < Export->second.first ? Screen
                                                                                : Export;
                for (const auto& It : {One, Pool})
                    if (It != FTimes.end())
                        std::printf("ratio %s / reference (%s): wall %.3f, process cpu %.3f\n",
                                    It->first.c_str(), Fast == Screen ? "screen" : "export",
                                    It->second.first / Fast->second.first,
                                    It->second.second / Fast->second.second);
            }
    }

  private:
    std::map<std::string, std::pair<double, double>> FTimes; // real, cpu
    std::set<std::string> FMedian;
};
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    Data();
    benchmark::Initialize(&argc, argv);
    TRatioReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    benchmark::Shutdown();
    return 0;
}
