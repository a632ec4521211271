// The largest log a run can write: 1000 experiments of 30 items that all reach +14.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "EnchantRun.h"
#include "RunHost.h"

namespace {

class LargestRunHost : public calc::RunHost {
  public:
    std::vector<std::string> log;

    std::string MoneyFieldText(calc::MoneyField) override { return "000'001'000'000"; }
    std::int32_t CountValue(calc::CountField field) override {
        switch (field) {
            case calc::CountField::ItemCount:
                return 30;
            case calc::CountField::ChancePercent:
                return 100;
            case calc::CountField::Experiments:
                return 1000;
            case calc::CountField::KeepCount:
                return 1;
        }
        return 1;
    }
    bool BlessedAfterPlus3() override { return false; }
    void ClearLog() override { log.clear(); }
    void AppendLogLine(std::string line) override { log.push_back(std::move(line)); }
    void SetLogVisible(bool) override {}
    void SetProgressCaption(std::string) override {}
    void ProcessPendingMessages() override {}
};

void LargestRun(benchmark::State& state) {
    LargestRunHost host;
    calc::SeededRandom random(1);
    for (auto _ : state) {
        calc::Run(host, random, ",");
        benchmark::DoNotOptimize(host.log.data());
    }
    state.counters["lines"] = static_cast<double>(host.log.size());
}
BENCHMARK(LargestRun)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
