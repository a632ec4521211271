#include "BudgetPlan.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

#include "PlanTies.h"
#include "RoundOutcomes.h"

namespace calc {

namespace {

// The most scrolls any batch can be charged after +3: every item in every round.
constexpr int kMostScrolls = kMaxPlanItemCount * (kMaxLevel - 3);

// The scrolls after +3 that a batch can pay for within the budget, as far as they count; -1 where
// its items and scrolls to +3 do not fit. The money stays far inside 64 bits: 30 items and their
// scrolls to +3 cost at most 120 times 2147483647.
int ScrollsWithin(std::int64_t budget, std::int64_t fixedCost, std::int64_t scrollPrice) {
    if (fixedCost > budget) {
        return -1;
    }
    if (scrollPrice == 0) {
        return kMostScrolls;
    }
    return static_cast<int>(
        std::min((budget - fixedCost) / scrollPrice, std::int64_t{kMostScrolls}));
}

// The chance that a batch climbs some levels from wherever it stands, paying for at most r scrolls
// on the way, for every item count and every r: a round does not depend on the level, so this
// is the same from +3 to every target, and one table serves every choice and every budget.
// Climbing one level more, k items need a round that charges k scrolls and then the climb of
// those that go on with what is left.
class ClimbWithinScrolls {
  public:
    ClimbWithinScrolls(int keepCount, const detail::RoundSteps& steps)
        : keepCount_(keepCount), steps_(steps), places_(new double[2 * kPlaces]) {
        std::fill(places_.get(), places_.get() + kPlaces, 1.0);  // climbing no level
    }

    int Levels() const { return levels_; }

    void ClimbOneMore() {
        const double* before = Row(levels_, 0);
        ++levels_;
        double* after = Row(levels_, 0);
        for (int items = 1; items <= kMaxPlanItemCount; ++items) {
            double* row = after + items * kWidth;
            if (items <= keepCount_) {
                std::fill(row, row + kWidth, 0.0);
                continue;
            }
            // Below `items` scrolls the round cannot start; from items * levels on every path fits.
            const int last = items * levels_;
            std::fill(row, row + last + 1, 0.0);
            for (int goOn = 1; goOn <= items; ++goOn) {
                const double weight = steps_.GoOn(items, goOn);
                if (weight == 0) {
                    continue;
                }
                const double* climb = before + goOn * kWidth - items;  // what is left after it
                for (int scrolls = items; scrolls <= last; ++scrolls) {
                    row[scrolls] += weight * climb[scrolls];
                }
            }
            std::fill(row + last + 1, row + kWidth, row[last]);
        }
    }

    // Paying for -1 (the items themselves do not fit) to kMostScrolls.
    double At(int items, int scrolls) const {
        return scrolls < 0 ? 0.0 : Row(levels_, items)[scrolls];
    }

  private:
    static constexpr int kWidth = kMostScrolls + 1;
    static constexpr std::size_t kPlaces = (kMaxPlanItemCount + 1) * kWidth;

    // Two tables in turn: the levels climbed so far and one more.
    double* Row(int levels, int items) const {
        return places_.get() + (levels % 2) * kPlaces + items * kWidth;
    }

    int keepCount_;
    const detail::RoundSteps& steps_;
    int levels_ = 0;
    std::unique_ptr<double[]> places_;  // index = items * kWidth + scrolls
};

std::vector<BudgetTarget> BudgetTargets(const PlanSettings& settings,
                                        std::span<const TargetPlan> plans, std::int64_t budget) {
    if (budget < 0 || budget > kMaxBudget) {
        throw std::invalid_argument("the budget must be 0 to " + std::to_string(kMaxBudget));
    }
    RequireMoneySettings(settings.money);

    const int keepCount = std::max(settings.keepCount, 1);
    const detail::RoundSteps steps(kMaxPlanItemCount, detail::OddsOfChance(settings.chancePercent));
    std::vector<BudgetTarget> targets;
    int lastLevel = 3;
    for (const TargetPlan& plan : plans) {
        for (const PlanChoice& choice : plan.choices) {
            if (choice.itemCount < 1 || choice.itemCount > kMaxPlanItemCount) {
                throw std::invalid_argument("a plan's item count must be 1 to " +
                                            std::to_string(kMaxPlanItemCount));
            }
        }
        targets.push_back(
            {plan.targetLevel, budget, std::vector<double>(plan.choices.size(), 0.0), {}});
        lastLevel = std::max(lastLevel, plan.targetLevel);
    }
    ClimbWithinScrolls climb(keepCount, steps);
    while (climb.Levels() < lastLevel - 3) {
        climb.ClimbOneMore();
        for (std::size_t target = 0; target < plans.size(); ++target) {
            const TargetPlan& plan = plans[target];
            if (plan.targetLevel - 3 != climb.Levels()) {
                continue;
            }
            for (std::size_t index = 0; index < plan.choices.size(); ++index) {
                const PlanChoice& choice = plan.choices[index];
                const std::int64_t fixedCost =
                    choice.itemCount * (std::int64_t{settings.money.itemPrice} +
                                        3 * std::int64_t{settings.money.scrollPrice});
                const std::int64_t scrollPrice =
                    choice.blessed ? settings.money.blessedScrollPrice : settings.money.scrollPrice;
                targets[target].probabilities[index] =
                    climb.At(choice.itemCount, ScrollsWithin(budget, fixedCost, scrollPrice));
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
        candidates, [&](std::size_t index) { return probabilities[index]; }, detail::Best::Highest);
    detail::KeepTiedBest(
        candidates,
        [&](std::size_t index) {
            const std::optional<long double>& money = plan.choices[index].moneyPerSuccess;
            return money ? *money : std::numeric_limits<long double>::infinity();
        },
        detail::Best::Lowest);
    return candidates.front();
}

}  // namespace calc
