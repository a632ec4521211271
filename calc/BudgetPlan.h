#pragma once

// What a budget buys. The items and their scrolls to +3 are bought first; from +3 a round is
// started only while the scrolls for every item of the batch still fit in what is left, as the
// round charges the whole batch up front. A batch that cannot pay for its next round has failed,
// so a batch reaches the target within the budget when it reaches it with its items, its scrolls
// to +3 and every scroll charged after +3 costing at most the budget. The chances are solved
// exactly, in the model of the plan (TargetPlan.h), over the levels still to climb, the items and
// the scrolls still paid for; the solution does not depend on the prices, so one serves every
// choice.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "TargetPlan.h"

namespace calc {

inline constexpr std::int64_t kMaxBudget = 999'999'999'999'999'999;  // 18 digits

struct BudgetTarget {
    int targetLevel = 10;
    std::int64_t budget = 0;  // what the chances were computed for
    // Index as in TargetPlan::choices: the chance that a batch reaches the target within the
    // budget.
    std::vector<double> probabilities;
    // The best chance (BestWithinBudget); none where every probability is 0.
    std::optional<std::size_t> best;
};

// The plan's choices within a budget of 0 to kMaxBudget; the settings are those the plan was
// computed from. Throws std::invalid_argument for a budget, a price or a choice's item count
// outside its range.
BudgetTarget ComputeBudgetTarget(const PlanSettings& settings, const TargetPlan& plan,
                                 std::int64_t budget);
// Every target of the plan, all read from one solution.
std::vector<BudgetTarget> ComputeBudgetPlan(const Plan& plan, std::int64_t budget);

// Index into plan.choices of the highest of the probabilities, which are in the order of the
// choices; probabilities within 1e-12 of each other (relative) tie, and ties go to less money per
// batch that reaches the target, then to fewer items, then to ordinary scrolls. None where every
// probability is 0.
std::optional<std::size_t> BestWithinBudget(const TargetPlan& plan,
                                            const std::vector<double>& probabilities);

}  // namespace calc
