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
    std::int32_t chancePercent =
        Range(CountField::ChancePercent).initial;  // as in ExactOddsSettings
    std::int32_t keepCount = Range(CountField::KeepCount).initial;
    // A blessed scroll price of 0 means none is given: the plan then has no choices with blessed
    // scrolls.
    MoneySettings money;

    friend bool operator==(const PlanSettings&, const PlanSettings&) = default;
};

// The window's settings without the item count and the scroll kind, which the plan varies.
PlanSettings PlanSettingsOf(const ExactOddsSettings& settings);

struct PlanChoice {
    std::int32_t itemCount = 1;
    bool blessed = false;    // blessed scrolls after +3
    double probability = 0;  // that one batch reaches the target
    // Items, scrolls to +3 and the scrolls after +3 until the batch stops.
    double meanMoney = 0;
    double meanCrystalValue = 0;   // 0 with blessed scrolls
    double meanItemsAtTarget = 0;  // 0 for a batch that failed
    // The money per batch that reaches the target, batches started again until one does:
    // (mean money - mean crystal value) / probability; none where the probability is 0. Below 0
    // where the crystals are worth more than the enchanting costs. Rounded as a double, but in
    // the range of a long double, which a probability below about 1e-300 needs.
    std::optional<long double> moneyPerSuccess;
    // What one item at the target costs: (mean money - mean crystal value) / mean items at the
    // target; none where the probability is 0.
    std::optional<long double> moneyPerItemAtTarget;
};

// How the best choice of a target was found, so that a text can word it.
enum class BestChoiceKind {
    Unreachable,  // no choice can reach the target
    LeastMoney,   // the least money per batch that reaches the target
    // The crystals of some choices are worth at least their money: the most probable of those.
    CrystalsPay,
    // The only choices that cost no more than their crystals cost nothing and leave nothing, as
    // where every price is 0: there is nothing to save by any batch size.
    NothingSpent,
};

struct BestChoice {
    BestChoiceKind kind = BestChoiceKind::Unreachable;
    // Into TargetPlan::choices; none for Unreachable and NothingSpent, where no batch is named.
    std::optional<std::size_t> index;

    friend bool operator==(const BestChoice&, const BestChoice&) = default;
};

struct TargetPlan {
    int targetLevel = 10;
    // Item counts 1 to kMaxPlanItemCount in turn, each with ordinary scrolls and then, when a
    // blessed price is given, blessed ones.
    std::vector<PlanChoice> choices;
    // As BestChoiceOf finds it.
    BestChoice best;
};

struct Plan {
    PlanSettings settings;
    std::vector<TargetPlan> targets;  // +4 to +14 in turn
};

// Among the choices that can reach the target: where the money less the crystals of some is 0 or
// below, the most probable of those (unless they all cost nothing); otherwise the least money per
// batch that reaches the target, then the higher probability. Amounts within 1e-12 of each other
// (relative) tie, and the last ties go to fewer items, then to ordinary scrolls.
BestChoice BestChoiceOf(const TargetPlan& plan);

// Throws std::invalid_argument for a field value outside its range or a target level outside
// kMinTargetLevel to kMaxLevel.
TargetPlan ComputeTargetPlan(const PlanSettings& settings, int targetLevel);
Plan ComputePlan(const PlanSettings& settings);

}  // namespace calc
