// The largest log a run can write: 1000 experiments of 30 items that all reach +14, given the
// seeded source as itself and as the interface.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "EnchantRun.h"
#include "FixedSettingsHost.h"

namespace {

// Runs the largest log with its seeded source seen as Random: as itself, or as the interface.
template <typename Random>
void RunLargestLog(benchmark::State& state, Random& random) {
    const std::string price = "000'001'000'000";
    bench::FixedSettingsHost host({.moneyFields = {price, price, price, price, price},
                                   .itemCount = 30,
                                   .chancePercent = 100,
                                   .experiments = 1000});
    for (auto _ : state) {
        calc::Run(host, random, ",");
        benchmark::DoNotOptimize(host.log.data());
    }
    state.counters["lines"] = static_cast<double>(host.log.size());
}

void LargestRun(benchmark::State& state) {
    calc::SeededRandom random(1);
    RunLargestLog(state, random);
}
BENCHMARK(LargestRun)->Unit(benchmark::kMillisecond);

// The same run as the windows start it: their flow hands its seeded source over as the interface.
void LargestRunThroughTheInterface(benchmark::State& state) {
    calc::SeededRandom random(1);
    RunLargestLog<calc::RandomSource>(state, random);
}
BENCHMARK(LargestRunThroughTheInterface)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
