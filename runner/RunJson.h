#pragma once

// The runner's JSON documents, one per run: the exact odds, the plan, or the experiments of a
// sampling run with their tally. Amounts are JSON integers, except one beyond the signed 64-bit
// range (only a crystal value can be), which is a string of its digits.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "BudgetPlan.h"
#include "CommandLine.h"
#include "EnchantRun.h"
#include "ExactOdds.h"
#include "TargetPlan.h"

namespace runner {

// Keys stay in the order they are written, as a reader expects them.
using Json = nlohmann::ordered_json;

Json ExactOddsJson(const Settings& settings, const calc::ExactOdds& odds);

// The plan of every target level it holds, with the chances within a budget when given (one
// target each, in the plan's order): the money per success and per item at the target are null
// where the probability is 0, and best (BestChoiceOf) is null where it names no choice;
// best_within_budget is null where every chance within the budget is 0.
Json PlanJson(const Settings& settings, const calc::Plan& plan,
              const std::vector<calc::BudgetTarget>* budgets = nullptr);

// The document of a sampling run, filled as its experiments end.
class SamplingJson {
  public:
    // seed: the one the run was started with, given or read from the clock.
    SamplingJson(const Settings& settings, std::uint64_t seed);

    void AddExperiment(const calc::ExperimentRecord& record);
    // The whole document; its experiments are moved into it.
    Json Finish(const calc::RunTally& tally);

  private:
    Json settings_;
    Json experiments_ = Json::array();
};

// Indented by two spaces, with a line break at the end.
std::string DocumentText(const Json& document);

}  // namespace runner
