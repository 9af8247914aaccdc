// The real fall: one run with the program's start-up ladder, one with a long slide after its
// impact, and what reading its rows costs.
#include "model/RealFall.h"

#include <benchmark/benchmark.h>

namespace {

FallParameters Parameters(const benchmark::State &state)
{
    FallParameters parameters;
    parameters.startTilt = Extended(state.range(0)) / 1000;
    parameters.wallFriction = parameters.floorFriction = Extended(state.range(1)) / 100;
    return parameters;
}

// Runs of the fall, the count of samples a run keeps as the counter `samples`.
void Runs(benchmark::State &state, const FallParameters &parameters)
{
    std::size_t samples = 0;
    for (auto _ : state)
        samples = SimulateFall(parameters).SampleCount();
    state.counters["samples"] = double(samples);
}

void Fall(benchmark::State &state)
{
    Runs(state, Parameters(state));
}

// On a floor all but smooth the slide after the impact lasts days: its samples are thinned to
// their bound once, before they are made.
void LongSlide(benchmark::State &state)
{
    FallParameters parameters;
    parameters.floorFriction = 1e-6L;
    Runs(state, parameters);
}

void ReadRows(benchmark::State &state)
{
    const FallResult result = SimulateFall(Parameters(state));
    for (auto _ : state)
        for (std::size_t i = 0; i < result.SampleCount(); ++i)
            benchmark::DoNotOptimize(result.Sample(i));
    state.SetItemsProcessed(state.iterations() * result.SampleCount());
}

} // namespace

// Start tilt in thousandths of a degree, the same friction at wall and floor in hundredths.
BENCHMARK(Fall)->ArgNames({"tilt", "mu"})->Args({30000, 0})->Args({60000, 30})->Args({1, 0});
BENCHMARK(LongSlide)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadRows)->ArgNames({"tilt", "mu"})->Args({30000, 0});

BENCHMARK_MAIN();
