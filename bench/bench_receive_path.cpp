// Cost of the receive path per 60-byte data frame: from the bytes read off
// the link to the payload in its ring slot (framing, checksum, queueing).

#include "QKDevice.h"
#include "core/QKFunctions.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int FrameBytes = 60;
constexpr int PayloadBytes = FrameBytes - 5;

QByteArray SixtyByteFrame(int Seed)
{
    QByteArray P("\0\0\x13", 3);
    for (int I = 0; I < PayloadBytes; ++I)
        P.append(static_cast<char>(Seed + I));
    return BuildFrame(P);
}

// Reads of FramesPerRead whole frames, cut into PiecesPerFrame reads when > 1.
void RunReceive(benchmark::State& State, int FramesPerRead, int PiecesPerFrame)
{
    TQKDevice Device;
    Device.Measuring = true;
    QByteArray Read;
    for (int I = 0; I < FramesPerRead; ++I)
        Read += SixtyByteFrame(I);
    const int Piece = static_cast<int>(Read.size()) / PiecesPerFrame;
    for (auto _ : State) {
        int Done = 0;
        for (int P = 0; P < PiecesPerFrame; ++P) {
            const int Len = P + 1 == PiecesPerFrame ? static_cast<int>(Read.size()) - Done : Piece;
            Device.AppendReceived(Read.constData() + Done, Len);
            Done += Len;
        }
        // The reader's side is not measured: the ring is emptied at once.
        if (Device.DataRing.Pending() > TQKDataRing::RingSize - 1 - FramesPerRead)
            Device.DataRing.Reset();
    }
    State.SetItemsProcessed(State.iterations() * FramesPerRead);
    State.SetBytesProcessed(State.iterations() * Read.size());
    // Seconds per frame (shown as e.g. "75n").
    State.counters["s_per_frame"] = benchmark::Counter(
        FramesPerRead, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ReceiveOneFramePerRead(benchmark::State& State)
{
    RunReceive(State, 1, 1);
}
BENCHMARK(BM_ReceiveOneFramePerRead);

void BM_ReceiveFrameInTwoReads(benchmark::State& State)
{
    RunReceive(State, 1, 2);
}
BENCHMARK(BM_ReceiveFrameInTwoReads);

void BM_ReceiveTenFramesPerRead(benchmark::State& State)
{
    RunReceive(State, 10, 1);
}
BENCHMARK(BM_ReceiveTenFramesPerRead);

} // namespace

BENCHMARK_MAIN();
