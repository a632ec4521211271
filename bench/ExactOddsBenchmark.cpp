// The exact odds of one batch: the computation alone, with its lines, with cold caches, and side
// by side with a sampling run of one experiment, which the exact answer replaces; the whole plan,
// alone and with a budget, beside one exact computation; and one target's chances within a
// budget, recomputed as the budget is typed.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "BudgetPlan.h"
#include "EnchantRun.h"
#include "ExactOdds.h"
#include "ExactOddsText.h"
#include "FixedWindow.h"
#include "TargetPlan.h"

namespace {

calc::ExactOddsSettings Batch(int items, int chance) {
    calc::ExactOddsSettings settings;
    settings.itemCount = items;
    settings.chancePercent = chance;
    settings.money.itemPrice = 1'000'000;
    settings.money.scrollPrice = 25'000;
    settings.money.blessedScrollPrice = 100'000;
    settings.money.crystalsPerItem = 10;
    settings.money.crystalPrice = 300;
    return settings;
}

// Arguments: item count, chance.
void ExactOdds(benchmark::State& state) {
    const calc::ExactOddsSettings settings =
        Batch(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(calc::ComputeExactOdds(settings));
    }
}
BENCHMARK(ExactOdds)
    ->Unit(benchmark::kMicrosecond)
    ->ArgNames({"items", "chance"})
    ->Args({30, 50})
    ->Args({15, 40})
    ->Args({30, 1})
    ->Args({30, 2})
    ->Args({30, 10})
    ->Args({30, 70})
    ->Args({30, 90})
    ->Args({30, 95})
    ->Args({30, 99})
    ->Args({30, 100});

void ExactOddsWithLines(benchmark::State& state) {
    const calc::ExactOddsSettings settings = Batch(30, 50);
    for (auto _ : state) {
        const std::vector<std::string> lines =
            calc::ExactOddsLines(calc::ComputeExactOdds(settings), ",");
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(ExactOddsWithLines)->Unit(benchmark::kMicrosecond);

// As a process meets it: the caches hold nothing of the computation, so every state it touches
// is fetched from memory.
void ExactOddsColdCaches(benchmark::State& state) {
    const calc::ExactOddsSettings settings = Batch(30, static_cast<int>(state.range(0)));
    std::vector<char> evictor(32 << 20);
    char stamp = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t i = 0; i < evictor.size(); i += 64) {
            evictor[i] = ++stamp;
        }
        benchmark::ClobberMemory();
        state.ResumeTiming();
        benchmark::DoNotOptimize(calc::ComputeExactOdds(settings));
    }
}
BENCHMARK(ExactOddsColdCaches)->Unit(benchmark::kMicrosecond)->ArgName("chance")->Arg(50)->Arg(95);

// The exact odds with their lines against a run of one experiment, alternating in one loop;
// the counters give the mean microseconds of each.
void ExactOddsAgainstOneExperimentRun(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const calc::ExactOddsSettings settings = Batch(30, 50);
    bench::FixedWindow host(
        {.moneyFields = {"000'001'000'000", "000'000'025'000", "000'000'100'000", "000'000'000'010",
                         "000'000'000'300"},
         .itemCount = 30,
         .chancePercent = 50,
         .experiments = 1});
    calc::SeededRandom random(1);
    Clock::duration exactTime{};
    Clock::duration runTime{};
    for (auto _ : state) {
        const auto exactStart = Clock::now();
        const std::vector<std::string> lines =
            calc::ExactOddsLines(calc::ComputeExactOdds(settings), ",");
        benchmark::DoNotOptimize(lines.data());
        const auto runStart = Clock::now();
        calc::Run(host, host, random, ",");
        benchmark::DoNotOptimize(host.log.data());
        const auto runEnd = Clock::now();
        exactTime += runStart - exactStart;
        runTime += runEnd - runStart;
    }
    const auto microseconds = [&](Clock::duration total) {
        return std::chrono::duration<double, std::micro>(total).count() /
               static_cast<double>(state.iterations());
    };
    state.counters["exact_us"] = microseconds(exactTime);
    state.counters["one_run_us"] = microseconds(runTime);
}
BENCHMARK(ExactOddsAgainstOneExperimentRun)->Unit(benchmark::kMicrosecond);

// The whole plan (every target level, item count and scroll kind) against one exact-odds
// computation of 30 items, alternating in one loop; the goal is a ratio of at most 10.
void PlanAgainstExactOddsOfThirtyItems(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const calc::ExactOddsSettings settings = Batch(30, static_cast<int>(state.range(0)));
    const calc::PlanSettings planSettings = calc::PlanSettingsOf(settings);
    Clock::duration planTime{};
    Clock::duration exactTime{};
    for (auto _ : state) {
        const auto planStart = Clock::now();
        benchmark::DoNotOptimize(calc::ComputePlan(planSettings));
        const auto exactStart = Clock::now();
        benchmark::DoNotOptimize(calc::ComputeExactOdds(settings));
        const auto exactEnd = Clock::now();
        planTime += exactStart - planStart;
        exactTime += exactEnd - exactStart;
    }
    const auto microseconds = [&](Clock::duration total) {
        return std::chrono::duration<double, std::micro>(total).count() /
               static_cast<double>(state.iterations());
    };
    state.counters["plan_us"] = microseconds(planTime);
    state.counters["exact_us"] = microseconds(exactTime);
    state.counters["ratio"] = microseconds(planTime) / microseconds(exactTime);
}
BENCHMARK(PlanAgainstExactOddsOfThirtyItems)
    ->Unit(benchmark::kMicrosecond)
    ->ArgName("chance")
    ->Arg(1)
    ->Arg(50)
    ->Arg(95);

// The whole plan with a budget (every target level, item count and scroll kind) against one
// exact-odds computation of 30 items, alternating in one loop; the goal is a ratio of at most 10.
// The work does not depend on the budget: one beyond every batch's needs, and one that leaves the
// largest batches a few rounds, show it.
void PlanWithBudgetAgainstExactOddsOfThirtyItems(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const calc::ExactOddsSettings settings = Batch(30, static_cast<int>(state.range(0)));
    const calc::PlanSettings planSettings = calc::PlanSettingsOf(settings);
    const std::int64_t budget = state.range(1);
    Clock::duration planTime{};
    Clock::duration exactTime{};
    for (auto _ : state) {
        const auto planStart = Clock::now();
        const calc::Plan plan = calc::ComputePlan(planSettings);
        benchmark::DoNotOptimize(calc::ComputeBudgetPlan(plan, budget));
        const auto exactStart = Clock::now();
        benchmark::DoNotOptimize(calc::ComputeExactOdds(settings));
        const auto exactEnd = Clock::now();
        planTime += exactStart - planStart;
        exactTime += exactEnd - exactStart;
    }
    const auto microseconds = [&](Clock::duration total) {
        return std::chrono::duration<double, std::micro>(total).count() /
               static_cast<double>(state.iterations());
    };
    state.counters["plan_us"] = microseconds(planTime);
    state.counters["exact_us"] = microseconds(exactTime);
    state.counters["ratio"] = microseconds(planTime) / microseconds(exactTime);
}
BENCHMARK(PlanWithBudgetAgainstExactOddsOfThirtyItems)
    ->Unit(benchmark::kMicrosecond)
    ->ArgNames({"chance", "budget"})
    ->Args({1, calc::kMaxBudget})
    ->Args({50, calc::kMaxBudget})
    ->Args({95, calc::kMaxBudget})
    ->Args({50, 40'000'000});

// One target's chances within a budget, as the dialog recomputes them while the budget is typed:
// +14, the highest target and the most rounds, with every item count and both scroll kinds at the
// largest prices. The goal is one screen frame, 16 ms.
void BudgetRecomputationOfOneTarget(benchmark::State& state) {
    calc::PlanSettings settings;
    settings.chancePercent = static_cast<int>(state.range(0));
    settings.money.itemPrice = settings.money.scrollPrice = settings.money.blessedScrollPrice =
        2'147'483'647;
    settings.money.crystalsPerItem = settings.money.crystalPrice = 2'147'483'647;
    const calc::TargetPlan plan = calc::ComputeTargetPlan(settings, calc::kMaxLevel);
    for (auto _ : state) {
        benchmark::DoNotOptimize(calc::ComputeBudgetTarget(settings, plan, calc::kMaxBudget));
    }
}
BENCHMARK(BudgetRecomputationOfOneTarget)
    ->Unit(benchmark::kMicrosecond)
    ->ArgName("chance")
    ->Arg(50)
    ->Arg(95)
    ->Arg(100);

}  // namespace

BENCHMARK_MAIN();
