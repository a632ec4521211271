#pragma once

// What one item at +N costs. For a target level, the experiment is stopped as soon as the batch
// reaches it; an experiment that ends before (by the keep-count, or with its last item kept
// untried) has failed. For every starting item count and scroll kind the planner gives the
// chance of success, the mean amounts of one batch and the mean money per +N item when batches
// are started again until one succeeds. The model and the costs are those of the exact odds
// (ExactOdds.h); only the end of an experiment moves.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "ExactOdds.h"

namespace calc {

inline constexpr int kMinTargetLevel = 4;
inline constexpr int kMaxPlanItemCount = kMaxExactItemCount;

struct PlanSettings {
    std::int32_t chancePercent = 40;  // as in ExactOddsSettings
    std::int32_t keepCount = 1;
    // Field values (FieldValue), each 0 to 2147483647. A blessed scroll price of 0 means none is
    // given: the plan then has no choices with blessed scrolls.
    std::int32_t itemPrice = 0;
    std::int32_t scrollPrice = 0;
    std::int32_t blessedScrollPrice = 0;
    std::int32_t crystalsPerItem = 0;
    std::int32_t crystalPrice = 0;

    friend bool operator==(const PlanSettings&, const PlanSettings&) = default;
};

// The window's settings without the item count and the scroll kind, which the plan varies.
PlanSettings PlanSettingsOf(const ExactOddsSettings& settings);

struct PlanChoice {
    std::int32_t itemCount = 1;
    bool blessed = false;    // blessed scrolls after +3
    double probability = 0;  // that one batch reaches the target
    // Items, scrolls to +3 and the scrolls after +3 until the batch stops.
    long double meanMoney = 0;
    long double meanCrystalValue = 0;  // 0 with blessed scrolls
    double meanItemsAtTarget = 0;      // 0 for a batch that failed
    // (mean money - mean crystal value) / probability; none where the probability is 0. Below 0
    // where the crystals are worth more than the enchanting costs.
    std::optional<long double> moneyPerItem;
};

struct TargetPlan {
    int targetLevel = 10;
    // Item counts 1 to kMaxPlanItemCount in turn, each with ordinary scrolls and then, when a
    // blessed price is given, blessed ones.
    std::vector<PlanChoice> choices;
    // Index into choices of the least money per item, the first of equals; none where every
    // choice has probability 0.
    std::optional<std::size_t> best;
};

struct Plan {
    PlanSettings settings;
    std::vector<TargetPlan> targets;  // +4 to +14 in turn
};

// Throws std::invalid_argument for a field value outside its range or a target level outside
// kMinTargetLevel to kMaxLevel.
TargetPlan ComputeTargetPlan(const PlanSettings& settings, int targetLevel);
Plan ComputePlan(const PlanSettings& settings);

}  // namespace calc
