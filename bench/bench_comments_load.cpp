// Loading a comments file into the menu model and the comment marks, with the
// records in time order and in reverse time order (a sort each way).
#include "core/QKLists.h"
#include "files/QKCommentsFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
constexpr TDateTime Start = 46000;

void LoadComments(benchmark::State& State, bool Reversed)
{
    const int N = int(State.range(0));
    QTemporaryDir Dir;
    const QString File = Dir.path() + "/x.qkc";
    QByteArray Bytes;
    for (int I = 0; I < N; ++I) {
        const int S = Reversed ? N - I : I + 1;
        Bytes +=
            TQKCommentsFile::CommentRecord(ckUser, Start + S / 86400.0, "comment " + QByteArray::number(S));
    }
    {
        QFile F(File);
        if (!F.open(QIODevice::WriteOnly) || F.write(Bytes) != Bytes.size())
            State.SkipWithError("cannot write the comments file");
    }
    for (auto _ : State) {
        TQKMessDataList Marks;
        TQKCommentsFile C;
        C.SetFileName(File);
        C.SetSessionStart(Start);
        C.SetCommentMarks(&Marks);
        C.LoadComments();
        benchmark::DoNotOptimize(C.Count());
    }
    State.SetItemsProcessed(State.iterations() * N);
}

void BM_LoadCommentsInOrder(benchmark::State& State)
{
    LoadComments(State, false);
}
void BM_LoadCommentsReversed(benchmark::State& State)
{
    LoadComments(State, true);
}
} // namespace

BENCHMARK(BM_LoadCommentsInOrder)->Arg(1000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCommentsReversed)->Arg(1000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
