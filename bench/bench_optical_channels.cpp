// Per-sample cost of the oxygen and fluorometer channels: decoding one data
// frame through a sensor and its computed pair, and calculating every stored
// sample again after an averaging change.

#include "../tests/device/DevCompFakes.h"
#include "channels/QKMultiRangeFluorometer.h"
#include "channels/QKOxygenSensors.h"
#include "comp/QKCommandCodes.h"
#include "computed/QKOxygenConcentrationChannels.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

// Runs four optical channels and a salinity channel on a fake device that answers from prepared
// replies, with no instrument involved. The channels form a chain: the sensor feeds Ml, which also
// takes salinity, and Ml feeds Mg, while the fluorometer stands apart. One benchmark decodes new
// frames into the channels' value lists; the other fills the lists first and then times only the
// recalculation. Both go through the chain from source to result, so that each channel finds its
// input for the same sample.
constexpr int SampleCount = 10000;

class TSalinity : public TQKDevCompMonitoring
{
  public:
    static TQKChannelDefaults Defaults()
    {
        TQKChannelDefaults D;
        D.CompType = 32768;
        D.ClassName = "TQK32768";
        return D;
    }
    explicit TSalinity(TQKDeviceContext& Device) : TQKDevCompMonitoring(Device, Defaults()) {}
};

QByteArray Coef(quint16 Type, int I, float V)
{
    return CompPayload(Type, rcCoefficient, QByteArray(1, char(I))) + SingleToBE(V);
}

struct TBenchSet
{
    // The folder comes before the device, whose settings path lies in it, and the device before
    // the channels that are constructed with it. Members are destroyed in reverse, so the device
    // outlives its channels.
    QTemporaryDir Dir;
    TFakeDevice Device{Dir.filePath("Velmora3.INI")};
    std::unique_ptr<TQK144> Sensor;
    std::unique_ptr<TQK32789> Ml;
    std::unique_ptr<TQK32790> Mg;
    std::unique_ptr<TQK142> Fluorometer;
    TSalinity Salinity{Device};

    TBenchSet()
    {
        // The replies are in place before the channels are created, so a query made during
        // construction already finds its answer.
        Device.Answer(CompPayload(144, cmdGetInfo),
                      CompPayload(144, rcInfo) + char(7) + char(9) + SingleToBE(200));
        const float C144[17] = {0, 0.01f, 0, 0.001f, 1, 0.01f, 0, 0, 0, 1, 0, 1, 0, 0, 20, 0, 0};
        for (int I = 0; I < 17; ++I)
            Device.Answer(CompPayload(144, cmdGetCoefficient, QByteArray(1, char(I))), Coef(144, I, C144[I]));
        Device.Answer(CompPayload(142, cmdGetInfo),
                      CompPayload(142, rcInfo) + char(11) + char(13) + SingleToBE(50) + SingleToBE(500));
        for (int I = 0; I < 4; ++I)
            Device.Answer(CompPayload(142, cmdGetCoefficient, QByteArray(1, char(I))), Coef(142, I, 0.01f));
        Sensor = std::make_unique<TQK144>(Device);
        Ml = std::make_unique<TQK32789>(Device);
        Mg = std::make_unique<TQK32790>(Device);
        Fluorometer = std::make_unique<TQK142>(Device);
        Ml->SetLink(TCompLink::Source, Sensor.get());
        Ml->SetLink(TCompLink::Salinity, &Salinity);
        Mg->SetLink(TCompLink::Source, Ml.get());
        Device.IsReplaying = true; // no rows to paint
    }

    void DecodeOne(const QByteArray& Frame)
    {
        // Salinity has no frame data here; a constant 35.0 is added first, so that Ml has a
        // salinity entry for the sample it is about to decode.
        Salinity.Values[Salinity.Values.Add()].Value = 35.0;
        Sensor->DecodeData(Frame);
        Ml->DecodeData(Frame);
        Mg->DecodeData(Frame);
        Fluorometer->DecodeData(Frame);
        Fluorometer->HandleStatus(Frame);
    }
    // The frame number goes into bytes 7 and 8, high byte first, so frame 300 holds 1 and 44. Byte
    // 9 switches between 1 and 2 every 100 frames: 1 for frame 99, 2 for frame 100.
    static QByteArray Frame(int I)
    {
        QByteArray F(16, '\0');
        F[3] = char(0x30);
        F[4] = char(I & 0xFF);
        F[5] = char(0x10);
        F[7] = char(I >> 8);
        F[8] = char(I & 0xFF);
        F[9] = char(1 + (I / 100) % 2);
        return F;
    }
};

void BM_DecodeOxygenAndFluorometerFrame(benchmark::State& State)
{
    TBenchSet B;
    int I = 0;
    for (auto _ : State) {
        if (B.Sensor->Values.Count() > SampleCount) {
            State.PauseTiming();
            // All five lists are emptied together, since the linked channels rely on matching
            // sample indexes. The casts are needed because a braced list must have one element
            // type.
            for (TQKDevCompMonitoring* C : {static_cast<TQKDevCompMonitoring*>(B.Sensor.get()),
                                            static_cast<TQKDevCompMonitoring*>(B.Ml.get()),
                                            static_cast<TQKDevCompMonitoring*>(B.Mg.get()),
                                            static_cast<TQKDevCompMonitoring*>(B.Fluorometer.get()),
                                            static_cast<TQKDevCompMonitoring*>(&B.Salinity)})
                C->Values.Clear();
            State.ResumeTiming();
        }
        B.DecodeOne(TBenchSet::Frame(++I));
    }
    State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_DecodeOxygenAndFluorometerFrame);

void BM_RecalculateOxygenAndFluorometer(benchmark::State& State)
{
    TBenchSet B;
    for (int I = 1; I <= SampleCount; ++I)
        B.DecodeOne(TBenchSet::Frame(I));
    // The filters change only after the samples are stored and before timing starts, so the loop
    // measures recalculation under the new setting alone.
    B.Fluorometer->SetFilterNo(1);
    B.Ml->SetFilterNo(1);
    for (auto _ : State)
        for (int S = 1; S <= SampleCount; ++S) {
            B.Sensor->Calibrate(S);
            B.Ml->Calibrate(S);
            B.Mg->Calibrate(S);
            B.Fluorometer->Calibrate(S);
        }
    // One pass covers 10000 samples, so the rate is per sample and can be compared with the
    // decoding benchmark, where an iteration is one frame.
    State.SetItemsProcessed(State.iterations() * SampleCount);
}
BENCHMARK(BM_RecalculateOxygenAndFluorometer);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
