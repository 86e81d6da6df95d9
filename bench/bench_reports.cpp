// A seven-day session (one sample per second, four channels): its text
// export against writing the same bytes without any formatting, and the data
// report's first page in the preview, which must not depend on the length.
// Times and rates are by the wall clock: a write waits on the disk.

#include "../tests/device/ReportSessionFixture.h"
#include "report/QKdmPrint.h"
#include "report/QKfoReportPreview.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QSaveFile>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

constexpr int WeekSamples = 7 * 86400;

struct TWeek
{
    QTemporaryDir Dir;
    TQKDevice D;
    QString ExportFile;

    explicit TWeek(int Samples)
    {
        D.DataFolder = VELMORA_SOURCE_DATA;
        D.DeviceType = 1;
        D.DeviceName = "Sea One";
        D.IdentNo = 1001;
        D.SessionStart = EncodeDate(2026, 3, 4);
        D.SampleCount = Samples;
        const char* Names[] = {"Pressure", "Temperature", "Conductivity", "Oxygen"};
        const char* Formats[] = {"0.00", "0.000", "0.0000", "0.0"};
        for (int C = 0; C < 4; ++C) {
            auto* Ch = new TReportChannel(D, quint16(102 + C), Names[C], "u");
            Ch->FormatStr = Formats[C];
            Ch->Values.Reserve(Samples + 1);
            for (int S = 1; S <= Samples; ++S)
                Ch->Add(100.0 * std::sin(S * 0.001 * (C + 1)) + C * 10, quint32(S));
            D.Components.push_back(Ch);
            D.Channels.push_back(Ch);
        }
        ExportFile = Dir.filePath("week.txt");
    }
    ~TWeek() { D.FreeComponents(); }
};

std::unique_ptr<TWeek> GWeek;

TWeek& Week()
{
    if (!GWeek)
        GWeek = std::make_unique<TWeek>(WeekSamples);
    return *GWeek;
}

void BM_ExportWeekAsText(benchmark::State& State)
{
    TWeek& W = Week();
    qint64 Bytes = 0;
    for (auto _ : State) {
        if (!W.D.Reports().ExportData(W.ExportFile))
            State.SkipWithError("export failed");
        Bytes += QFileInfo(W.ExportFile).size();
    }
    State.SetBytesProcessed(Bytes);
}
BENCHMARK(BM_ExportWeekAsText)->UseRealTime()->Unit(benchmark::kMillisecond);

// The export on one thread: what the formatting costs.
void BM_ExportWeekAsTextOneThread(benchmark::State& State)
{
    TWeek& W = Week();
    W.D.Reports().ExportThreads = 1;
    for (auto _ : State)
        if (!W.D.Reports().ExportData(W.ExportFile))
            State.SkipWithError("export failed");
    W.D.Reports().ExportThreads = 0;
}
BENCHMARK(BM_ExportWeekAsTextOneThread)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The same bytes written in the same blocks through the same kind of file.
void BM_WriteWeekBytesUnformatted(benchmark::State& State)
{
    TWeek& W = Week();
    if (!QFileInfo::exists(W.ExportFile))
        W.D.Reports().ExportData(W.ExportFile);
    QFile In(W.ExportFile);
    In.open(QIODevice::ReadOnly);
    const QByteArray Data = In.readAll();
    const QString Out = W.Dir.filePath("plain.txt");
    constexpr qint64 Block = 1 << 20;
    for (auto _ : State) {
        QSaveFile F(Out);
        F.open(QIODevice::WriteOnly);
        for (qint64 P = 0; P < Data.size(); P += Block)
            F.write(Data.constData() + P, std::min(Block, Data.size() - P));
        F.commit();
    }
    State.SetBytesProcessed(State.iterations() * Data.size());
}
BENCHMARK(BM_WriteWeekBytesUnformatted)->UseRealTime()->Unit(benchmark::kMillisecond);

// From the print call to the first page painted in the preview window.
void BM_DataReportFirstPageInPreview(benchmark::State& State)
{
    const int Samples = int(State.range(0));
    TWeek& W = Samples == WeekSamples ? Week() : *new TWeek(Samples);
    for (auto _ : State) {
        TdmPrint M;
        M.Device = &W.D.Reports();
        M.LoadFromFile(QDir(VELMORA_SOURCE_DATA).filePath("D.fr3"));
        M.RowCount = W.D.SampleCount;
        M.StartTime = W.D.SessionStart;
        M.ColumnCount = int(W.D.Channels.size());
        M.PrintData(); // no preview registered: prepares the first page
        TQKfoReportPreview P(M.Report, "D");
        P.resize(1000, 800);
        benchmark::DoNotOptimize(P.grab());
    }
    if (&W != GWeek.get())
        delete &W;
}
BENCHMARK(BM_DataReportFirstPageInPreview)
    ->Arg(3600)
    ->Arg(WeekSamples)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    GWeek.reset();
    benchmark::Shutdown();
    return 0;
}
