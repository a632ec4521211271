#include "BudgetPlan.h"

#include <algorithm>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

#include "PlanTies.h"
#include "RoundOutcomes.h"

namespace calc {

namespace {

// The most scrolls after +3 that a batch can pay for within the budget, at most `most`; -1 where
// its items and scrolls to +3 do not fit. The money stays far inside 64 bits: 30 items and their
// scrolls to +3 cost at most 120 times 2147483647.
int ScrollsWithin(std::int64_t budget, std::int64_t fixedCost, std::int64_t scrollPrice, int most) {
    if (fixedCost > budget) {
        return -1;
    }
    if (scrollPrice == 0) {
        return most;
    }
    return static_cast<int>(std::min<std::int64_t>((budget - fixedCost) / scrollPrice, most));
}

// For one item count, the chance of reaching each level from +3 to lastLevel having spent at most
// s scrolls after +3, for s from 0 to maxScrolls. Every round raises the money charged, so a batch
// that reaches a level within the budget has paid for each round on the way; a path that would
// charge more than maxScrolls is dropped where it would.
class ReachWithinScrolls {
  public:
    ReachWithinScrolls(int itemCount, int keepCount, int maxScrolls, int lastLevel,
                       const detail::RoundSteps& steps)
        : stride_(maxScrolls + 1), reached_(static_cast<std::size_t>(lastLevel - 2) * stride_) {
        // Index = items * stride + scrolls. n items at +L have spent n(L - 3) to
        // itemCount(L - 3) scrolls, and only that span of a row is ever read or written.
        std::vector<double> batch(static_cast<std::size_t>(itemCount + 1) * stride_, 0.0);
        std::vector<double> next(batch.size(), 0.0);
        batch[static_cast<std::size_t>(itemCount) * stride_] = 1;
        for (int level = 3;; ++level) {
            const int rounds = level - 3;
            const int mostSpent = std::min(itemCount * rounds, maxScrolls);
            double* reached = reached_.data() + static_cast<std::size_t>(rounds) * stride_;
            for (int items = 1; items <= itemCount; ++items) {
                const double* row = Row(batch, items);
                for (int spent = items * rounds; spent <= mostSpent; ++spent) {
                    reached[spent] += row[spent];
                }
            }
            for (int spent = 1; spent < stride_; ++spent) {
                reached[spent] += reached[spent - 1];
            }
            if (level == lastLevel) {
                break;
            }
            const int nextMostSpent = std::min(itemCount * (rounds + 1), maxScrolls);
            for (int items = 1; items <= itemCount; ++items) {
                double* row = Row(next, items);
                const int first = items * (rounds + 1);
                if (first <= nextMostSpent) {
                    std::fill(row + first, row + nextMostSpent + 1, 0.0);
                }
            }
            // Every item is charged; the rounds of a last item kept untried end the batch below
            // the level, so they need no place.
            for (int items = std::min(keepCount, itemCount) + 1; items <= itemCount; ++items) {
                const double* row = Row(batch, items);
                const int first = items * rounds;
                const int last = std::min(itemCount * rounds, maxScrolls - items);
                for (int goOn = 1; goOn <= items && first <= last; ++goOn) {
                    const double weight = steps.GoOn(items, goOn);
                    if (weight == 0) {
                        continue;
                    }
                    double* target = Row(next, goOn) + items;
                    for (int spent = first; spent <= last; ++spent) {
                        target[spent] += row[spent] * weight;
                    }
                }
            }
            batch.swap(next);
        }
    }

    // The chance of reaching the level having spent at most `scrolls`, -1 to maxScrolls.
    double At(int level, int scrolls) const {
        return scrolls < 0 ? 0.0
                           : reached_[static_cast<std::size_t>(level - 3) * stride_ + scrolls];
    }

  private:
    double* Row(std::vector<double>& states, int items) const {
        return states.data() + static_cast<std::size_t>(items) * stride_;
    }
    const double* Row(const std::vector<double>& states, int items) const {
        return states.data() + static_cast<std::size_t>(items) * stride_;
    }

    int stride_;
    std::vector<double> reached_;  // index = (level - 3) * stride + scrolls
};

void RequirePrice(std::int32_t value, const char* name) {
    if (value < 0) {
        throw std::invalid_argument(std::string("the ") + name + " must be 0 to 2147483647");
    }
}

std::vector<BudgetTarget> BudgetTargets(const PlanSettings& settings,
                                        std::span<const TargetPlan> plans, std::int64_t budget) {
    if (budget < 0 || budget > kMaxBudget) {
        throw std::invalid_argument("the budget must be 0 to " + std::to_string(kMaxBudget));
    }
    RequirePrice(settings.itemPrice, "item price");
    RequirePrice(settings.scrollPrice, "scroll price");
    RequirePrice(settings.blessedScrollPrice, "blessed scroll price");

    const int keepCount = std::max(settings.keepCount, 1);
    const detail::RoundSteps steps(kMaxPlanItemCount, detail::OddsOfChance(settings.chancePercent));
    int lastLevel = 3;
    std::vector<BudgetTarget> targets;
    for (const TargetPlan& plan : plans) {
        targets.push_back({plan.targetLevel, std::vector<double>(plan.choices.size(), 0.0), {}});
        lastLevel = std::max(lastLevel, plan.targetLevel);
    }
    const auto scrollsWithin = [&](const PlanChoice& choice) {
        const std::int64_t fixedCost = std::int64_t{settings.itemPrice} * choice.itemCount +
                                       std::int64_t{settings.scrollPrice} * choice.itemCount * 3;
        return ScrollsWithin(budget, fixedCost,
                             choice.blessed ? settings.blessedScrollPrice : settings.scrollPrice,
                             choice.itemCount * (lastLevel - 3));
    };

    for (int items = 1; items <= kMaxPlanItemCount; ++items) {
        int maxScrolls = -1;
        for (const TargetPlan& plan : plans) {
            for (const PlanChoice& choice : plan.choices) {
                if (choice.itemCount == items) {
                    maxScrolls = std::max(maxScrolls, scrollsWithin(choice));
                }
            }
        }
        if (maxScrolls < 0) {
            continue;  // no such choice, or none that can buy its items
        }
        const ReachWithinScrolls reach(items, keepCount, maxScrolls, lastLevel, steps);
        for (std::size_t target = 0; target < plans.size(); ++target) {
            const TargetPlan& plan = plans[target];
            for (std::size_t index = 0; index < plan.choices.size(); ++index) {
                const PlanChoice& choice = plan.choices[index];
                if (choice.itemCount == items) {
                    targets[target].probabilities[index] =
                        reach.At(plan.targetLevel, scrollsWithin(choice));
                }
            }
        }
    }
    for (std::size_t target = 0; target < plans.size(); ++target) {
        targets[target].best = BestWithinBudget(plans[target], targets[target].probabilities);
    }
    return targets;
}

}  // namespace

BudgetTarget ComputeBudgetTarget(const PlanSettings& settings, const TargetPlan& plan,
                                 std::int64_t budget) {
    return std::move(BudgetTargets(settings, {&plan, 1}, budget).front());
}

std::vector<BudgetTarget> ComputeBudgetPlan(const Plan& plan, std::int64_t budget) {
    return BudgetTargets(plan.settings, plan.targets, budget);
}

std::optional<std::size_t> BestWithinBudget(const TargetPlan& plan,
                                            const std::vector<double>& probabilities) {
    std::vector<std::size_t> candidates;
    for (std::size_t index = 0; index < probabilities.size(); ++index) {
        if (probabilities[index] > 0) {
            candidates.push_back(index);
        }
    }
    if (candidates.empty()) {
        return std::nullopt;
    }
    detail::KeepTiedBest(
        candidates,
        [&](std::size_t index) { return static_cast<long double>(probabilities[index]); },
        detail::Best::Highest);
    detail::KeepTiedBest(
        candidates,
        [&](std::size_t index) {
            const std::optional<long double>& money = plan.choices[index].moneyPerItem;
            return money ? *money : std::numeric_limits<long double>::infinity();
        },
        detail::Best::Lowest);
    return candidates.front();
}

}  // namespace calc
