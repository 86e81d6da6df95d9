// Cost of the formatters and codecs that run for every sample and every value
// shown: a value display formats a few dozen numbers per second, a log replay
// formats and decodes thousands of frames.

#include "core/QKFunctions.h"

#include <benchmark/benchmark.h>

namespace {

void BM_FormatFloatDot_Fixed(benchmark::State& State)
{
    const QString Pattern = QStringLiteral("0.000");
    double V = 1234.5678;
    for (auto _ : State) {
        benchmark::DoNotOptimize(FormatFloatDot(Pattern, V));
        V += 0.001;
    }
}
BENCHMARK(BM_FormatFloatDot_Fixed);

void BM_FormatFloatDot_Grouped(benchmark::State& State)
{
    const QString Pattern = QStringLiteral("#,##0.00;(#,##0.00);\"zero\"");
    double V = -1234567.891;
    for (auto _ : State) {
        benchmark::DoNotOptimize(FormatFloatDot(Pattern, V));
        V += 0.37;
    }
}
BENCHMARK(BM_FormatFloatDot_Grouped);

void BM_FormatFloatDot_Exponent(benchmark::State& State)
{
    const QString Pattern = QStringLiteral("0.000E+00");
    double V = 1.2345e-7;
    for (auto _ : State) {
        benchmark::DoNotOptimize(FormatFloatDot(Pattern, V));
        V = V > 1e30 ? 1.2345e-7 : V * 1.01;
    }
}
BENCHMARK(BM_FormatFloatDot_Exponent);

void BM_FloatToStr(benchmark::State& State)
{
    double V = 1.0 / 3;
    for (auto _ : State) {
        benchmark::DoNotOptimize(FloatToStr(V));
        V += 0.1;
    }
}
BENCHMARK(BM_FloatToStr);

void BM_FormatDateTime(benchmark::State& State)
{
    const QString Pattern = QStringLiteral("yyyy-mm-dd hh:nn:ss");
    TDateTime T = EncodeDate(2026, 12, 14) + EncodeTime(13, 5, 2, 0);
    for (auto _ : State) {
        benchmark::DoNotOptimize(FormatDateTime(Pattern, T));
        T += 1.0 / 86400;
    }
}
BENCHMARK(BM_FormatDateTime);

void BM_BuildFrame(benchmark::State& State)
{
    const QByteArray Payload(static_cast<qsizetype>(State.range(0)), '\x5a');
    for (auto _ : State)
        benchmark::DoNotOptimize(BuildFrame(Payload));
}
BENCHMARK(BM_BuildFrame)->Arg(3)->Arg(253);

void BM_DecodeFrame(benchmark::State& State)
{
    // A 253-byte payload read as words, the way a data frame is taken apart.
    const QByteArray Frame = BuildFrame(QByteArray(253, '\x12'));
    for (auto _ : State) {
        unsigned Sum = 0;
        for (int Pos = 2; Pos < Frame.size(); Pos += 2)
            Sum += GetWordBE(Frame, Pos);
        benchmark::DoNotOptimize(Sum);
    }
}
BENCHMARK(BM_DecodeFrame);

void BM_Bcd7RoundTrip(benchmark::State& State)
{
    TDateTime T = EncodeDate(2026, 12, 14) + EncodeTime(13, 5, 2, 0);
    for (auto _ : State) {
        benchmark::DoNotOptimize(Bcd7ToDateTime(DateTimeToBcd7(T), 1));
        T += 1.0 / 86400;
    }
}
BENCHMARK(BM_Bcd7RoundTrip);

} // namespace

BENCHMARK_MAIN();
