// What the simulator costs: loading a simulation file (with the generation of
// the largest simulated memory), one second of the data stream, and one
// memory block read.
#include "core/QKFunctions.h"
#include "sim/QKSimCore.h"
#include "sim/QKSimFileReader.h"

#include <benchmark/benchmark.h>

namespace {

// Wraps a payload as the byte 0x01, one length byte and the payload. The length must fit in one
// byte, so a payload may hold at most 255 bytes; the longest one here, the component list, has 2 +
// 1 + 21 * 2 = 45.
QByteArray Record(const QByteArray& Payload)
{
    return QByteArray(1, '\x01') + QByteArray(1, static_cast<char>(Payload.size())) + Payload;
}

// An instrument with twenty channels of 2 bytes and the recording memory 132.
QByteArray SimFile()
{
    // The head has the same shape as a Record(): 0x01, then the length 0x0C = 12 for 7 date bytes,
    // two words and one byte.
    QByteArray F = QByteArray("\x01\x0C", 2) + DateTimeToBcd7(45000) + WordToBE(1) + WordToBE(42) +
                   QByteArray(1, '\x01');
    QByteArray List;
    QByteArray Comps;
    // List and records grow in the same loop, so each of the twenty listed channels has its
    // record. The fourth payload byte steps by the channel width of 2: 6, 8 and so on up to 44.
    for (int K = 0; K < 20; ++K) {
        List += WordToBE(110);
        Comps += Record(WordToBE(110) + QByteArray(1, '\x01') + QByteArray(1, static_cast<char>(6 + 2 * K)) +
                        SingleToBE(0) + SingleToBE(1));
    }
    // Type 132 appears only in the list and gets no record of its own.
    List += WordToBE(132);
    return F + Record(WordToBE(1) + QByteArray(1, '\x01') + List) + Comps;
}

// Configuration and core are made anew in each iteration, so nothing generated for one load is
// reused by the next; only the file bytes are prepared outside the loop.
void BM_LoadSimFileWithMemory(benchmark::State& State)
{
    const QByteArray F = SimFile();
    for (auto _ : State) {
        TQKSimConfig C;
        QString Message;
        LoadSimFile(F, C, Message);
        TQKSimCore Core;
        Core.ApplyConfig(C, 45000.0);
        benchmark::DoNotOptimize(Core.Memory.Data(132).Used);
    }
}
BENCHMARK(BM_LoadSimFileWithMemory)->Unit(benchmark::kMillisecond);

// One core lives through all iterations, so each Tick() continues from the state the previous one
// left.
void BM_DataStep(benchmark::State& State)
{
    TQKSimConfig C;
    QString Message;
    LoadSimFile(SimFile(), C, Message);
    TQKSimCore Core;
    Core.ApplyConfig(C, 45000.0);
    Core.StartRun(45000.0);
    // Set directly, as no start command passes through HandleCommand here.
    Core.DataRunning = true;
    for (auto _ : State)
        benchmark::DoNotOptimize(Core.Tick());
}
BENCHMARK(BM_DataStep);

void BM_MemoryBlockRead(benchmark::State& State)
{
    TQKSimConfig C;
    QString Message;
    LoadSimFile(SimFile(), C, Message);
    TQKSimCore Core;
    Core.ApplyConfig(C, 45000.0);
    // The request is framed once outside the loop, so only its handling and the reply are timed.
    const QByteArray Read = BuildFrame(WordToBE(132) + QByteArray(1, '\x83') + LongToBE(4096));
    for (auto _ : State)
        benchmark::DoNotOptimize(Core.HandleCommand(Read, 45000.0));
}
BENCHMARK(BM_MemoryBlockRead);

} // namespace

BENCHMARK_MAIN();
