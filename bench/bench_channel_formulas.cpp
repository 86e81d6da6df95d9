// Cost of the per-sample formulas of the computed channels: a recalculation
// after a filter change runs them for every stored sample.

#include "computed/QKOxygenConcentration.h"
#include "formulas/QKPressureFormulas.h"
#include "formulas/QKSeawater.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

void BM_SeawaterSet(benchmark::State& State)
{
    double t = 10.0;
    for (auto _ : State) {
        const double s = SalinityValue(42.0, t, 1000.0);
        benchmark::DoNotOptimize(SoundVelocityValue(1000.0, t, s));
        benchmark::DoNotOptimize(DensityValue(t, s, 1000.0));
        t = t < 30.0 ? t + 0.001 : 0.0;
    }
}
BENCHMARK(BM_SeawaterSet);

void BM_OxygenPair(benchmark::State& State)
{
    double t = 10.0;
    for (auto _ : State) {
        const double ml = OxygenMlPerLValue(95.0, t, 35.0);
        benchmark::DoNotOptimize(OxygenMgPerLFromMlPerL(ml));
        t = t < 30.0 ? t + 0.001 : 0.0;
    }
}
BENCHMARK(BM_OxygenPair);

void BM_Pressure(benchmark::State& State)
{
    const std::array<float, 9> c{1.0f, 0.01f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.01f, 0.0f};
    std::uint16_t p = 0;
    for (auto _ : State)
        benchmark::DoNotOptimize(PressureValue(p++, 500, c, false));
}
BENCHMARK(BM_Pressure);

} // namespace

BENCHMARK_MAIN();
