// The largest log a run can write: 1000 experiments of 30 items that all reach +14.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "EnchantRun.h"
#include "FixedWindow.h"

namespace {

void LargestRun(benchmark::State& state) {
    calc::SeededRandom random(1);
    // The same grouped price goes in all five money fields.
    const std::string price = "000'001'000'000";
    bench::FixedWindow host({.moneyFields = {price, price, price, price, price},
                             .itemCount = 30,
                             .chancePercent = 100,
                             .experiments = 1000});
    // The random source is not reseeded, so each iteration continues the previous draws rather
    // than repeating them.
    for (auto _ : state) {
        calc::Run(host, host, random, ",");
        benchmark::DoNotOptimize(host.log.data());
    }
    // Counts the log after the last iteration only.
    state.counters["lines"] = static_cast<double>(host.log.size());
}
BENCHMARK(LargestRun)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
