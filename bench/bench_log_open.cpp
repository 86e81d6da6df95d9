// Opening and replaying a 7-day log (one frame per second) into the channels'
// point lists, against merely reading its records. Reports the peak memory of
// each run beside the storage of the samples themselves (24 bytes a point).
#include "core/QKLists.h"
#include "files/QKLogReader.h"
#include "files/QKLogWriter.h"

#include "BenchPeakMemory.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {
// Builds one synthetic log on disk, then times two ways of going through it: replaying each record
// into eight in-memory lists, and merely adding up the payload sizes. The fixture writes the log
// with the program's own writer, and both benchmarks share that file, opening it by path with a
// new reader in each iteration. Resident memory is read right after the peak is reset and before
// the lists and the reader exist, so the reported peak is what the run itself added.
constexpr int Samples = 7 * 86400;
constexpr int Channels = 7;
constexpr TDateTime Start = 46000;

// Offsets of each channel's raw word in the payload (status and battery
// first): pressure, two temperatures, two conductivities, redox, velocity.
struct TChannelWord
{
    int Offset;
    int Size;
};
// The words lie back to back from byte 2, and the last one ends at 14 + 4 = 18, which has to agree
// with PayloadSize.
constexpr TChannelWord Words[Channels] = {{2, 2}, {4, 2}, {6, 2}, {8, 2}, {10, 2}, {12, 2}, {14, 4}};
constexpr int PayloadSize = 18;

// Channel bytes vary with both frame and position: frame 0 holds 26 and 39 at bytes 2 and 3. The
// pattern repeats after 256 frames.
QByteArray FramePayload(int I)
{
    QByteArray p(PayloadSize, '\0');
    p[0] = char(0x40);
    p[1] = char(88 + I % 5);
    for (int k = 2; k < PayloadSize; ++k)
        p[k] = char((I * 7 + k * 13) & 0xFF);
    return p;
}

class TLogFixture
{
  public:
    TLogFixture()
    {
        TQKLogIdentity id;
        id.DataFolder = FDir.path();
        id.DeviceName = "TRV";
        id.DeviceType = 1;
        id.IdentNo = 1;
        QByteArray config;
        for (int i = 0; i < 12; ++i)
            config += QByteArray(1, '\1') + QByteArray(1, char(20)) + QByteArray(20, char(i));
        TQKLogWriter w;
        w.OpenOnlineLog(id, Start, config);
        QByteArrayList batch;
        for (int i = 0; i < Samples; ++i) {
            batch.append(FramePayload(i));
            if (batch.size() == 10000) {
                w.FlushLog(batch);
                batch.clear();
            }
        }
        // 604800 samples fill 60 batches of 10000; the remaining 4800 are written here.
        w.FlushLog(batch);
        FPath = w.LogPath(".qkl");
    }
    QString Path() const { return FPath; }

  private:
    QTemporaryDir FDir;
    QString FPath;
};

TLogFixture& Fixture()
{
    // Built on the first call, which each benchmark makes ahead of its timed loop, so writing the
    // log is not measured. Being static, it keeps the temporary folder until the program ends.
    static TLogFixture f;
    return f;
}

// Joins the bytes high byte first: 26 and 39 give 26 * 256 + 39 = 6695. A payload that ends early
// gives a value from the bytes present.
quint32 Word(QByteArrayView P, const TChannelWord& W)
{
    quint32 v = 0;
    for (int k = 0; k < W.Size && W.Offset + k < P.size(); ++k)
        v = v << 8 | quint8(P[W.Offset + k]);
    return v;
}

void ReportPeak(benchmark::State& State, long BaseKb, double StorageBytes)
{
    const double peak = PeakBytesAbove(BaseKb);
    State.counters["peak_MB"] = peak / 1e6;
    State.counters["storage_MB"] = StorageBytes / 1e6;
    // The read-only run passes 0 for the storage and gets a ratio of 0 instead of a division by
    // zero.
    State.counters["peak_ratio"] = StorageBytes > 0 ? peak / StorageBytes : 0;
}

void BM_OpenAndReplay(benchmark::State& State)
{
    const QString path = Fixture().Path();
    for (auto _ : State) {
        ResetPeak();
        const long base = StatusKb("VmRSS:");
        {
            std::vector<std::unique_ptr<TQKMessDataList>> lists;
            for (int c = 0; c < Channels; ++c)
                lists.push_back(std::make_unique<TQKMessDataList>());
            TQKMessDataList stamps;
            TQKLogReader reader;
            reader.Open(path);
            const TQKReplayResult r = reader.ReplayLog(
                [&](QByteArrayView P, qint64) {
                    const int n = stamps.Add();
                    stamps[n].Value = Start + n / 86400.0;
                    for (int c = 0; c < Channels; ++c) {
                        TQKMessDataList& l = *lists[size_t(c)];
                        TMessData& d = l[l.Add()];
                        d.Raw1 = Word(P, Words[c]);
                        d.Value = double(d.Raw1); // stands in for the calibration
                    }
                },
                [&](quint32) {});
            benchmark::DoNotOptimize(r.DataRecords);
            State.PauseTiming();
            // Eight lists, each counted with one entry more than the samples: 8 * 604801 * 24
            // bytes is about 116 MB.
            ReportPeak(State, base, double(Channels + 1) * (Samples + 1) * sizeof(TMessData));
            State.counters["samples"] = double(stamps.Count() - 1);
            State.ResumeTiming();
        }
    }
}

void BM_ReadRecordsOnly(benchmark::State& State)
{
    const QString path = Fixture().Path();
    for (auto _ : State) {
        ResetPeak();
        const long base = StatusKb("VmRSS:");
        TQKLogReader reader;
        reader.Open(path);
        qint64 bytes = 0;
        const TQKReplayResult r = reader.ReplayLog([&](QByteArrayView P, qint64) { bytes += P.size(); }, {});
        benchmark::DoNotOptimize(bytes);
        State.PauseTiming();
        ReportPeak(State, base, 0);
        State.counters["samples"] = double(r.DataRecords);
        State.ResumeTiming();
    }
}
} // namespace

BENCHMARK(BM_OpenAndReplay)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadRecordsOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
