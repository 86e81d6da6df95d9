// Per-sample cost of the component types: one data frame decoded by a
// pressure, temperature and conductivity set with its salinity, sound
// velocity and density channels, and a recalculation of every stored sample
// of that set (what switching the averaging does).

#include "../tests/components/TypesFakeDevice.h"
#include "channels/QKPolynomialChannels.h"
#include "channels/QKPressureChannels.h"
#include "computed/QKSeawaterChannels.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int StoredSamples = 10000;

struct TSeawaterSet
{
    QTemporaryDir Dir;
    TTypesDevice Device{Dir.filePath("Velmora3.INI")};
    std::vector<std::unique_ptr<TQKDevCompMonitoring>> Channels;

    TSeawaterSet()
    {
        Device.Answer(InfoQuery(106), InfoReply(106, QByteArray::fromHex("0608") + SingleToBE(1000.0f)));
        for (int I = 0; I < 9; ++I)
            Device.Answer(CoefQuery(106, I), CoefReply(106, I, I == 3 ? 1.0f : I == 7 ? 0.01f : 0.0f));
        Device.Answer(InfoQuery(110),
                      InfoReply(110, QByteArray::fromHex("0a") + SingleToBE(-2.0f) + SingleToBE(35.0f)));
        Device.Answer(CoefQuery(110, 0), CoefReply(110, 0, -2.0f));
        Device.Answer(CoefQuery(110, 1), CoefReply(110, 1, 0.001f));
        Device.Answer(InfoQuery(111), InfoReply(111, QByteArray::fromHex("0c") + SingleToBE(70.0f)));
        Device.Answer(CoefQuery(111, 1), CoefReply(111, 1, 0.001f));
        Add(std::make_unique<TQK106>(Device));
        Add(std::make_unique<TQK110>(Device));
        Add(std::make_unique<TQK111>(Device));
        auto S = std::make_unique<TQK32768>(Device);
        auto V = std::make_unique<TQK32769>(Device);
        auto D = std::make_unique<TQK32770>(Device);
        for (TQKLinkedComponent* L :
             {static_cast<TQKLinkedComponent*>(S.get()), static_cast<TQKLinkedComponent*>(V.get()),
              static_cast<TQKLinkedComponent*>(D.get())}) {
            L->SetLink(TCompLink::Pressure, Channels[0].get());
            L->SetLink(TCompLink::Temperature, Channels[1].get());
            L->SetLink(TCompLink::Conductivity, Channels[2].get());
        }
        V->SetLink(TCompLink::Salinity, S.get());
        D->SetLink(TCompLink::Salinity, S.get());
        Add(std::move(S));
        Add(std::move(V));
        Add(std::move(D));
    }
    void Add(std::unique_ptr<TQKDevCompMonitoring> C)
    {
        Device.Comps.append(C.get());
        Channels.push_back(std::move(C));
    }
    static QByteArray Frame(int I)
    {
        return QByteArray::fromHex("0078") + WordToBE(quint16(I % 20000)) + WordToBE(0) +
               WordToBE(quint16(12000 + I % 5000)) + WordToBE(quint16(30000 + I % 9000));
    }
};

void BM_DecodeSeawaterSet(benchmark::State& State)
{
    TSeawaterSet B;
    int I = 0;
    for (auto _ : State) {
        B.Device.Feed(TSeawaterSet::Frame(I++));
        if (B.Device.Samples >= StoredSamples) {
            State.PauseTiming();
            for (auto& C : B.Channels)
                C->Values.Clear();
            B.Device.Samples = 0;
            State.ResumeTiming();
        }
    }
    State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_DecodeSeawaterSet);

void BM_RecalculateSeawaterSet(benchmark::State& State)
{
    TSeawaterSet B;
    for (int I = 0; I < StoredSamples; ++I)
        B.Device.Feed(TSeawaterSet::Frame(I));
    for (auto _ : State)
        B.Device.RecalculateAllSamples();
    State.SetItemsProcessed(State.iterations() * StoredSamples);
}
BENCHMARK(BM_RecalculateSeawaterSet);

} // namespace

BENCHMARK_MAIN();
