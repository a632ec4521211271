#include "TargetPlan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "PlanTies.h"
#include "RoundOutcomes.h"

namespace calc {

namespace {

// One pass of the exact model over the levels, items only: the scrolls enter the costs only
// through their mean, which adds up round by round. A batch stopped at +N has lived the first
// N - 3 rounds of the unstopped experiment, so one pass serves every target level.
struct Arrivals {
    // Index = level.
    std::array<double, kMaxLevel + 1> reach{};     // the batch reaches the level
    std::array<double, kMaxLevel + 1> itemsAt{};   // mean items at it, 0 where not reached
    std::array<double, kMaxLevel + 1> scrolls{};   // mean scrolls after +3 spent before it
    std::array<double, kMaxLevel + 1> keptLeft{};  // mean items left by batches ended below it
};

Arrivals ArrivalsOf(int itemCount, int keepCount, const detail::RoundSteps& steps) {
    Arrivals arrivals;
    std::vector<double> batch(itemCount + 1, 0.0);  // index = items at the current level
    std::vector<double> next(itemCount + 1, 0.0);
    batch[itemCount] = 1;
    double scrolls = 0;
    double keptLeft = 0;
    for (int level = 3; level <= kMaxLevel; ++level) {
        double reach = 0;
        double itemsAt = 0;
        for (int items = 1; items <= itemCount; ++items) {
            reach += batch[items];
            itemsAt += items * batch[items];
        }
        arrivals.reach[level] = reach;
        arrivals.itemsAt[level] = itemsAt;
        arrivals.scrolls[level] = scrolls;
        arrivals.keptLeft[level] = keptLeft;
        if (level == kMaxLevel) {
            break;
        }
        std::fill(next.begin(), next.end(), 0.0);
        for (int items = 1; items <= itemCount; ++items) {
            const double chance = batch[items];
            if (chance == 0) {
                continue;
            }
            if (items <= keepCount) {
                keptLeft += items * chance;
                continue;
            }
            // Every item is charged; a last item kept untried gets its scroll back.
            const double keepsLast = steps.KeepsLast(items);
            scrolls += chance * (items - keepsLast);
            keptLeft += chance * keepsLast;
            for (int goOn = 1; goOn <= items; ++goOn) {
                next[goOn] += chance * steps.GoOn(items, goOn);
            }
        }
        batch.swap(next);
    }
    return arrivals;
}

// The quotient rounded as a double quotient is, in the range of a long double: the same value
// whatever the width of long double, also where a double's quotient would overflow.
long double QuotientOf(double dividend, double divisor) {
    // divisor = fraction * 2^exponent with 0.5 <= |fraction| < 1: the double quotient by the
    // fraction cannot overflow, and scaling it by a power of two is exact.
    int exponent = 0;
    const double fraction = std::frexp(divisor, &exponent);
    return std::ldexp(static_cast<long double>(dividend / fraction), -exponent);
}

PlanChoice ChoiceOf(const PlanSettings& settings, int itemCount, bool blessed,
                    const Arrivals& arrivals, int targetLevel) {
    PlanChoice choice;
    choice.itemCount = itemCount;
    choice.blessed = blessed;
    choice.probability = arrivals.reach[targetLevel];
    choice.meanItemsAtTarget = arrivals.itemsAt[targetLevel];
    const std::int64_t fixedCost = std::int64_t{settings.money.itemPrice} * itemCount +
                                   std::int64_t{settings.money.scrollPrice} * itemCount * 3;
    const std::int64_t scrollPrice =
        blessed ? settings.money.blessedScrollPrice : settings.money.scrollPrice;
    choice.meanMoney = static_cast<double>(fixedCost) +
                       arrivals.scrolls[targetLevel] * static_cast<double>(scrollPrice);
    if (!blessed) {
        const double itemsLost =
            itemCount - (arrivals.itemsAt[targetLevel] + arrivals.keptLeft[targetLevel]);
        const UInt128 perLostItem =
            Multiply(static_cast<std::uint64_t>(settings.money.crystalsPerItem),
                     static_cast<std::uint64_t>(settings.money.crystalPrice));
        choice.meanCrystalValue = std::max(itemsLost, 0.0) * ToDouble(perLostItem);
    }
    if (choice.probability > 0) {
        const double moneyLessCrystals = choice.meanMoney - choice.meanCrystalValue;
        choice.moneyPerSuccess = QuotientOf(moneyLessCrystals, choice.probability);
        choice.moneyPerItemAtTarget = QuotientOf(moneyLessCrystals, choice.meanItemsAtTarget);
    }
    return choice;
}

void RequireTargetLevel(int targetLevel) {
    if (targetLevel < kMinTargetLevel || targetLevel > kMaxLevel) {
        throw std::invalid_argument("the target level must be " + std::to_string(kMinTargetLevel) +
                                    " to " + std::to_string(kMaxLevel));
    }
}

// Every target level from first to last, each item count's pass shared by all of them.
std::vector<TargetPlan> ComputeTargets(const PlanSettings& settings, int first, int last) {
    RequireMoneySettings(settings.money);
    const int keepCount = std::max(settings.keepCount, 1);
    const detail::RoundSteps steps(kMaxPlanItemCount, detail::OddsOfChance(settings.chancePercent));
    const bool withBlessed = settings.money.blessedScrollPrice > 0;

    std::vector<TargetPlan> targets;
    for (int level = first; level <= last; ++level) {
        TargetPlan& plan = targets.emplace_back();
        plan.targetLevel = level;
        plan.choices.reserve(withBlessed ? 2 * kMaxPlanItemCount : kMaxPlanItemCount);
    }
    for (int items = 1; items <= kMaxPlanItemCount; ++items) {
        const Arrivals arrivals = ArrivalsOf(items, keepCount, steps);
        for (TargetPlan& plan : targets) {
            plan.choices.push_back(ChoiceOf(settings, items, false, arrivals, plan.targetLevel));
            if (withBlessed) {
                plan.choices.push_back(ChoiceOf(settings, items, true, arrivals, plan.targetLevel));
            }
        }
    }
    for (TargetPlan& plan : targets) {
        plan.best = BestChoiceOf(plan);
    }
    return targets;
}

}  // namespace

PlanSettings PlanSettingsOf(const ExactOddsSettings& settings) {
    return {.chancePercent = settings.chancePercent,
            .keepCount = settings.keepCount,
            .money = settings.money};
}

TargetPlan ComputeTargetPlan(const PlanSettings& settings, int targetLevel) {
    RequireTargetLevel(targetLevel);
    return std::move(ComputeTargets(settings, targetLevel, targetLevel).front());
}

Plan ComputePlan(const PlanSettings& settings) {
    return {settings, ComputeTargets(settings, kMinTargetLevel, kMaxLevel)};
}

BestChoice BestChoiceOf(const TargetPlan& plan) {
    const std::vector<PlanChoice>& choices = plan.choices;
    std::vector<std::size_t> reaching;
    for (std::size_t index = 0; index < choices.size(); ++index) {
        if (choices[index].probability > 0) {
            reaching.push_back(index);
        }
    }
    if (reaching.empty()) {
        return {};
    }
    const auto moneyLessCrystals = [&](std::size_t index) {
        return choices[index].meanMoney - choices[index].meanCrystalValue;
    };
    const auto probability = [&](std::size_t index) { return choices[index].probability; };
    std::vector<std::size_t> paidFor = reaching;
    std::erase_if(paidFor, [&](std::size_t index) { return moneyLessCrystals(index) > 0; });
    if (!paidFor.empty()) {
        if (std::all_of(paidFor.begin(), paidFor.end(), [&](std::size_t index) {
                return choices[index].meanMoney == 0 && choices[index].meanCrystalValue == 0;
            })) {
            return {BestChoiceKind::NothingSpent, std::nullopt};
        }
        detail::KeepTiedBest(paidFor, probability, detail::Best::Highest);
        return {BestChoiceKind::CrystalsPay, paidFor.front()};
    }
    detail::KeepTiedBest(
        reaching, [&](std::size_t index) { return *choices[index].moneyPerSuccess; },
        detail::Best::Lowest);
    detail::KeepTiedBest(reaching, probability, detail::Best::Highest);
    return {BestChoiceKind::LeastMoney, reaching.front()};
}

}  // namespace calc
