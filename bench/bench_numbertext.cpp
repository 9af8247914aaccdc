// The field conversions: they run on every keystroke and at every read-in.
#include "core/NumberText.h"

#include <benchmark/benchmark.h>

static void StrToFloatDecimal(benchmark::State &state)
{
    const QString text = QStringLiteral("1.2124355");
    for (auto _ : state)
        benchmark::DoNotOptimize(StrToFloat(text, QLatin1Char('.')));
}
BENCHMARK(StrToFloatDecimal);

static void FloatToStrFifteenDigits(benchmark::State &state)
{
    const Extended value = 1.2124355652982L;
    for (auto _ : state)
        benchmark::DoNotOptimize(FloatToStr(value, QLatin1Char('.')));
}
BENCHMARK(FloatToStrFifteenDigits);

BENCHMARK_MAIN();
