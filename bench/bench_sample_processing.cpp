// Cost of one sample: status and battery bytes, time stamp, every channel
// decoding its raw word and every component handling the status. The device
// takes one sample a second; a replayed log runs them back to back.

#include "QKDevice.h"
#include "comp/QKComponentRegistry.h"
#include "comp/QKDevCompMonitoring.h"
#include "core/QKFunctions.h"

#include <benchmark/benchmark.h>

namespace {

// Frames fed between two clearings of the channel records, which keeps memory bounded however many
// iterations the library chooses to run.
constexpr int SamplesPerRound = 20000;

class TBenchChannel : public TQKDevCompMonitoring
{
  public:
    // Static because the base class constructor needs the result before the channel object exists.
    static TQKChannelDefaults Defaults(quint16 Type)
    {
        TQKChannelDefaults D;
        D.CompType = Type;
        D.ClassName = "TQK" + QString::number(Type);
        return D;
    }
    TBenchChannel(TQKDeviceContext& Device, quint16 Type)
        : TQKDevCompMonitoring(Device, Defaults(Type)), Pos(quint8(Type - 99))
    {
    }
    void DecodeData(const QByteArray& Data) override
    {
        // Add() gives the index of the new record, which is then filled in place through the
        // reference.
        TMessData& D = Values[Values.Add()];
        D.Raw1 = GetWordBE(Data, 2 + 2 * Pos);
        D.Value = D.Raw1 * 0.01;
    }
    quint8 Pos;
};

void BM_ProcessDataFrame(benchmark::State& State)
{
    const int Channels = static_cast<int>(State.range(0));
    // The registry is shared by the whole process, so entries of an earlier run with another
    // channel count are dropped first.
    QKComponentRegistry::Clear();
    for (int T = 100; T < 100 + Channels; ++T)
        QKComponentRegistry::Register(quint16(T),
                                      [T](TQKDeviceContext& D) { return new TBenchChannel(D, quint16(T)); });
    TQKDevice Device;
    // The component list as BuildComponents takes it: a word, a byte, then one type word per
    // channel, 11 bytes for four channels.
    QByteArray Reply = WordToBE(1) + char(1);
    for (int T = 100; T < 100 + Channels; ++T)
        Reply += WordToBE(quint16(T));
    Device.BuildComponents(Reply);
    Device.SetSessionStart(45000.5);
    QByteArray Payload(2 + 2 * Channels, '\x01');
    // The bytes after the second stay 1, so a full word of them reads 0x0101 = 257 and decodes to
    // 2.57.
    Payload[1] = char(120);
    int InRound = 0;
    for (auto _ : State) {
        Device.ProcessDataFrame(Payload);
        if (++InRound == SamplesPerRound) {
            // Clearing is kept out of the measured time. Records, sample count and session start
            // go back together, so that sample numbers and records begin again in step.
            State.PauseTiming();
            InRound = 0;
            for (TQKDevCompMonitoring* C : Device.Channels)
                C->Values.Clear();
            Device.SampleCount = 0;
            Device.SetSessionStart(45000.5);
            State.ResumeTiming();
        }
    }
    State.SetItemsProcessed(State.iterations());
    Device.FreeComponents();
    QKComponentRegistry::Clear();
}
BENCHMARK(BM_ProcessDataFrame)->Arg(4)->Arg(20)->Arg(60);

} // namespace

BENCHMARK_MAIN();
