#include "BudgetPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Experiment.h"
#include "MemoryWindow.h"
#include "RandomSource.h"
#include "TargetPlan.h"

namespace calc {
namespace {

constexpr double kExact = 1e-12;

using Reach = std::array<double, kMaxLevel + 1>;  // index = level

// One batch within a budget solved backwards in money: a state is the level, the items and the
// money left, and a round's successes are weighed by binomial probabilities built by Pascal's
// rule. The rounds up to a level are those of the experiment stopped there, so one solution gives
// the chance of reaching every level.
class BudgetModel {
  public:
    BudgetModel(int chance, int keepCount, std::int64_t scrollPrice)
        : keepCount_(std::max(keepCount, 1)),
          success_(std::clamp(chance, 0, 100) / 100.0),
          failure_((100 - std::clamp(chance, 0, 100)) / 100.0),
          scrollPrice_(scrollPrice) {
        binomial_.push_back({1.0});
        for (int tries = 1; tries < kMaxPlanItemCount; ++tries) {
            std::vector<double> row(tries + 1, 0.0);
            for (int successes = 0; successes <= tries; ++successes) {
                if (successes < tries) {
                    row[successes] += binomial_.back()[successes] * failure_;
                }
                if (successes > 0) {
                    row[successes] += binomial_.back()[successes - 1] * success_;
                }
            }
            binomial_.push_back(row);
        }
    }

    // The chance of reaching each level from `items` at `level` with `moneyLeft`.
    Reach From(int level, int items, std::int64_t moneyLeft) {
        EXPECT_LT(moneyLeft, std::int64_t{1} << 53) << "beyond the memo's key";
        const std::int64_t key = (moneyLeft * 16 + level) * 32 + items;
        if (const auto known = memo_.find(key); known != memo_.end()) {
            return known->second;
        }
        Reach reach{};
        std::fill(reach.begin(), reach.begin() + level + 1, 1.0);
        const std::int64_t charge = items * scrollPrice_;
        if (level < kMaxLevel && items > keepCount_ && charge <= moneyLeft) {
            const std::vector<double>& tried = binomial_[static_cast<std::size_t>(items - 1)];
            // No success among the others: the last is kept and the batch stops where it is.
            for (int successes = 1; successes < items; ++successes) {
                for (const auto& [goOn, chance] :
                     {std::pair{successes + 1, tried[successes] * success_},
                      std::pair{successes, tried[successes] * failure_}}) {
                    const Reach later = From(level + 1, goOn, moneyLeft - charge);
                    for (int above = level + 1; above <= kMaxLevel; ++above) {
                        reach[above] += chance * later[above];
                    }
                }
            }
        }
        return memo_[key] = reach;
    }

  private:
    int keepCount_;
    double success_;
    double failure_;
    std::int64_t scrollPrice_;
    std::vector<std::vector<double>> binomial_;  // [tries][successes]
    std::unordered_map<std::int64_t, Reach> memo_;
};

struct Budgeted {
    PlanSettings settings;
    std::int64_t budget;
};

::testing::Message Where(const Budgeted& budgeted) {
    const PlanSettings& s = budgeted.settings;
    return ::testing::Message() << "chance " << s.chancePercent << ", keep " << s.keepCount
                                << ", item " << s.money.itemPrice << ", scroll "
                                << s.money.scrollPrice << ", blessed " << s.money.blessedScrollPrice
                                << ", budget " << budgeted.budget;
}

// Every choice of every target against the model, and the one-target form against the whole.
void ExpectAgreesWithTheModel(const Budgeted& budgeted) {
    const PlanSettings& settings = budgeted.settings;
    const Plan plan = ComputePlan(settings);
    const std::vector<BudgetTarget> targets = ComputeBudgetPlan(plan, budgeted.budget);
    ASSERT_EQ(targets.size(), plan.targets.size());
    std::vector<double> bestChance(targets.size(), 0.0);  // the model's, over every choice
    for (int items = 1; items <= kMaxPlanItemCount; ++items) {
        for (const bool blessed : {false, true}) {
            if (blessed && settings.money.blessedScrollPrice == 0) {
                continue;
            }
            const std::int64_t price =
                blessed ? settings.money.blessedScrollPrice : settings.money.scrollPrice;
            const std::int64_t fixedCost = items * (std::int64_t{settings.money.itemPrice} +
                                                    3 * std::int64_t{settings.money.scrollPrice});
            Reach expected{};
            if (fixedCost <= budgeted.budget) {
                BudgetModel model(settings.chancePercent, settings.keepCount, price);
                expected = model.From(3, items, budgeted.budget - fixedCost);
            }
            const std::size_t index =
                (items - 1) * (settings.money.blessedScrollPrice > 0 ? 2 : 1) + (blessed ? 1 : 0);
            for (std::size_t target = 0; target < targets.size(); ++target) {
                ASSERT_EQ(plan.targets[target].choices[index].itemCount, items);
                const int level = targets[target].targetLevel;
                EXPECT_NEAR(targets[target].probabilities[index], expected[level], kExact)
                    << Where(budgeted) << ": +" << level << ", " << items << " items"
                    << (blessed ? ", blessed" : "");
                bestChance[target] = std::max(bestChance[target], expected[level]);
            }
        }
    }
    // The best choice has the best chance the model finds, and there is one where any chance is.
    for (std::size_t target = 0; target < targets.size(); ++target) {
        const BudgetTarget& within = targets[target];
        ASSERT_EQ(within.best.has_value(), bestChance[target] > 0)
            << Where(budgeted) << ": +" << within.targetLevel;
        if (within.best) {
            EXPECT_NEAR(within.probabilities[*within.best], bestChance[target], kExact)
                << Where(budgeted) << ": +" << within.targetLevel;
        }
    }
    for (const int level : {4, 9, 14}) {
        const TargetPlan& targetPlan =
            plan.targets[static_cast<std::size_t>(level - kMinTargetLevel)];
        const BudgetTarget alone = ComputeBudgetTarget(settings, targetPlan, budgeted.budget);
        const BudgetTarget& whole = targets[static_cast<std::size_t>(level - kMinTargetLevel)];
        EXPECT_EQ(alone.targetLevel, level);
        EXPECT_EQ(alone.probabilities, whole.probabilities) << Where(budgeted) << ": +" << level;
        EXPECT_EQ(alone.best, whole.best) << Where(budgeted) << ": +" << level;
    }
}

PlanSettings Prices(int chance, int keepCount) {
    PlanSettings settings;
    settings.chancePercent = chance;
    settings.keepCount = keepCount;
    settings.money.itemPrice = 1'000'000;
    settings.money.scrollPrice = 25'000;
    settings.money.blessedScrollPrice = 130'000;
    settings.money.crystalsPerItem = 10;
    settings.money.crystalPrice = 300;
    return settings;
}

TEST(BudgetPlan, AgreesWithABackwardSolutionInMoney) {
    const Budgeted cases[] = {
        {Prices(70, 1), 20'700'000},  // 18 items with two rounds' scrolls to spare
        {Prices(40, 1), 12'345'678}, {Prices(50, 3), 31'000'000}, {Prices(90, 2), 8'000'000},
        {Prices(13, 1), 40'000'000}, {Prices(100, 1), 6'000'000}, {Prices(1, 1), 33'000'000},
        {Prices(0, 1), 5'000'000},
    };
    for (const Budgeted& budgeted : cases) {
        ExpectAgreesWithTheModel(budgeted);
    }
}

// Settings the computation was never tuned on: prices from 0 to the field's largest, a budget
// that leaves some batch between nothing and every round it could need.
TEST(BudgetPlan, AgreesWithABackwardSolutionOnRandomSettings) {
    SeededRandom random(2026);
    const auto price = [&](std::uint32_t most) -> std::int32_t {
        switch (random.Below(4)) {
            case 0:
                return 0;
            case 1:
                return static_cast<std::int32_t>(random.Below(most) + 1);
            default:
                // Of every magnitude, not only the largest.
                return static_cast<std::int32_t>(random.Below(1u << random.Below(31)) + 1);
        }
    };
    for (int draw = 0; draw < 12; ++draw) {
        Budgeted budgeted{};
        PlanSettings& settings = budgeted.settings;
        settings.chancePercent = static_cast<std::int32_t>(random.Below(103)) - 1;
        settings.keepCount = static_cast<std::int32_t>(random.Below(6));
        settings.money.itemPrice = price(2'147'483'647u);
        settings.money.scrollPrice = price(2'147'483'647u);
        settings.money.blessedScrollPrice = price(2'147'483'647u);
        settings.money.crystalsPerItem = price(1000);
        settings.money.crystalPrice = price(1000);
        const int items = static_cast<int>(random.Below(kMaxPlanItemCount)) + 1;
        const std::int64_t rounds = random.Below(static_cast<std::uint32_t>(items) * 11 + 1);
        budgeted.budget =
            items * (std::int64_t{settings.money.itemPrice} +
                     3 * std::int64_t{settings.money.scrollPrice}) +
            rounds * std::max(settings.money.scrollPrice, settings.money.blessedScrollPrice) +
            random.Below(1000);
        ExpectAgreesWithTheModel(budgeted);
    }
}

// Two items at 50 %, no item price, scrolls at 1: 6 buys the scrolls to +3 and each round
// charges 2. +4 is reached when the first item tried succeeds (1/2); +5 when both reached +4
// (1/4) and the first succeeds again.
TEST(BudgetPlan, ChargesEveryItemOfARoundBeforeItStarts) {
    PlanSettings settings;
    settings.chancePercent = 50;
    settings.money.scrollPrice = 1;
    const TargetPlan plus4 = ComputeTargetPlan(settings, 4);
    const TargetPlan plus5 = ComputeTargetPlan(settings, 5);
    struct Case {
        std::int64_t budget;
        double plus4;
        double plus5;
    };
    const Case cases[] = {
        {5, 0, 0},    // the scrolls to +3 do not fit
        {6, 0, 0},    // they do, and nothing is left
        {7, 0, 0},    // the kept last item's scroll comes back, but the round is charged whole
        {8, 0.5, 0},  // one round
        {9, 0.5, 0},  // not quite two
        {10, 0.5, 0.125},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ComputeBudgetTarget(settings, plus4, c.budget).probabilities[1], c.plus4)
            << c.budget;
        EXPECT_EQ(ComputeBudgetTarget(settings, plus5, c.budget).probabilities[1], c.plus5)
            << c.budget;
    }
}

TEST(BudgetPlan, BuysTheItemsAndTheScrollsToPlus3First) {
    const PlanSettings settings = Prices(60, 1);
    const Plan plan = ComputePlan(settings);
    const std::int64_t perItem = 1'000'000 + 3 * 25'000;
    for (const int items : {1, 2, 17, 30}) {
        const std::int64_t fixedCost = items * perItem;
        for (const BudgetTarget& target : ComputeBudgetPlan(plan, fixedCost - 1)) {
            for (std::size_t index = 0; index < target.probabilities.size(); ++index) {
                const PlanChoice& choice =
                    plan.targets[static_cast<std::size_t>(target.targetLevel - 4)].choices[index];
                if (choice.itemCount >= items) {
                    EXPECT_EQ(target.probabilities[index], 0)
                        << items << " items bought for one less, choice " << index;
                }
            }
        }
        // The cost of one round exactly: +4 as without a budget, nothing beyond.
        const std::int64_t oneRound = fixedCost + items * 25'000;
        const std::vector<BudgetTarget> targets = ComputeBudgetPlan(plan, oneRound);
        const std::size_t ordinary = static_cast<std::size_t>(items - 1) * 2;
        EXPECT_NEAR(targets[0].probabilities[ordinary],
                    plan.targets[0].choices[ordinary].probability, kExact)
            << items;
        EXPECT_EQ(targets[1].probabilities[ordinary], 0) << items;
        EXPECT_EQ(targets[0].probabilities[ordinary + 1], 0) << items << ", blessed";
        EXPECT_EQ(ComputeBudgetPlan(plan, oneRound - 1)[0].probabilities[ordinary], 0) << items;
    }
    for (const BudgetTarget& target : ComputeBudgetPlan(plan, 0)) {
        EXPECT_FALSE(target.best) << target.targetLevel;
    }
}

// Budgets beyond anything a batch can need, or scrolls that cost nothing after the items are
// bought: the chances of the plan itself.
TEST(BudgetPlan, AnUnreachedLimitLeavesThePlansChances) {
    struct Case {
        const char* name;
        PlanSettings settings;
        std::int64_t budget;
    };
    PlanSettings largest = Prices(95, 1);
    largest.money.itemPrice = largest.money.scrollPrice = largest.money.blessedScrollPrice =
        2'147'483'647;
    PlanSettings freeScrolls = Prices(55, 2);
    freeScrolls.money.scrollPrice = 0;
    freeScrolls.money.blessedScrollPrice = 0;
    PlanSettings freeOrdinary = Prices(35, 1);
    freeOrdinary.money.scrollPrice = 0;
    const Case cases[] = {
        {"18 nines", Prices(40, 1), kMaxBudget},
        {"18 nines, every price the largest", largest, kMaxBudget},
        {"free scrolls", freeScrolls, 30 * 1'000'000},
        {"free ordinary scrolls", freeOrdinary, 30 * 1'000'000},
    };
    for (const Case& c : cases) {
        const Plan plan = ComputePlan(c.settings);
        const std::vector<BudgetTarget> targets = ComputeBudgetPlan(plan, c.budget);
        for (std::size_t target = 0; target < targets.size(); ++target) {
            for (std::size_t index = 0; index < targets[target].probabilities.size(); ++index) {
                const PlanChoice& choice = plan.targets[target].choices[index];
                const double probability = targets[target].probabilities[index];
                if (choice.blessed && c.settings.money.scrollPrice == 0) {
                    // Blessed scrolls still cost: 30 items leave nothing for them.
                    if (choice.itemCount == 30) {
                        EXPECT_EQ(probability, 0) << c.name;
                    }
                    EXPECT_LE(probability, choice.probability + kExact) << c.name;
                    continue;
                }
                EXPECT_NEAR(probability, choice.probability, kExact)
                    << c.name << ", +" << targets[target].targetLevel << ", choice " << index;
            }
        }
    }
}

TEST(BudgetPlan, RefusesABudgetOutsideEighteenDigitsAndChoicesItCannotSolve) {
    const PlanSettings settings = Prices(40, 1);
    const TargetPlan plan = ComputeTargetPlan(settings, 10);
    for (const std::int64_t budget : {std::int64_t{-1}, kMaxBudget + 1}) {
        EXPECT_THROW(ComputeBudgetTarget(settings, plan, budget), std::invalid_argument) << budget;
    }
    PlanSettings negative = settings;
    negative.money.scrollPrice = -1;
    EXPECT_THROW(ComputeBudgetTarget(negative, plan, 1'000), std::invalid_argument);
    for (const int items : {0, kMaxPlanItemCount + 1}) {
        TargetPlan made = plan;
        made.choices.back().itemCount = items;
        EXPECT_THROW(ComputeBudgetTarget(settings, made, 1'000), std::invalid_argument) << items;
    }
}

PlanChoice Choice(int items, bool blessed, std::optional<long double> moneyPerBatch) {
    PlanChoice choice;
    choice.itemCount = items;
    choice.blessed = blessed;
    choice.probability = moneyPerBatch ? 0.5 : 0;
    choice.moneyPerSuccess = moneyPerBatch;
    return choice;
}

TEST(BestWithinBudget, TakesTheBestChanceThenTheLeastMoneyPerBatch) {
    struct Case {
        const char* name;
        std::vector<PlanChoice> choices;
        std::vector<double> probabilities;
        std::optional<std::size_t> best;
    };
    const Case cases[] = {
        {"the best chance, whatever it costs",
         {Choice(2, false, 100), Choice(3, false, 900), Choice(4, false, 50)},
         {0.2, 0.4, 0.3},
         1},
        {"chances tied by rounding: the least money per batch",
         {Choice(2, false, 300), Choice(3, false, 200), Choice(4, false, 250)},
         {0.4, 0.4 * (1 - 1e-13), 0.4},
         1},
        {"chances apart by more than rounding",
         {Choice(2, false, 300), Choice(3, false, 200)},
         {0.4, 0.4 * (1 - 1e-11)},
         0},
        {"money below 0 is less", {Choice(2, false, -10), Choice(3, false, -20)}, {0.5, 0.5}, 1},
        {"everything tied: fewer items", {Choice(2, false, 100), Choice(3, false, 100)}, {1, 1}, 0},
        {"everything tied: ordinary scrolls",
         {Choice(2, false, 100), Choice(2, true, 100)},
         {1, 1},
         0},
        {"no chance at all",
         {Choice(1, false, std::nullopt), Choice(2, false, 100)},
         {0, 0},
         std::nullopt},
        {"no choices", {}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        TargetPlan plan;
        plan.choices = c.choices;
        EXPECT_EQ(BestWithinBudget(plan, c.probabilities), c.best) << c.name;
    }
}

TEST(BestWithinBudget, NamesTheCheapestOfTheSureBatches) {
    // At 100 % every batch that can pay for its rounds gets there whole.
    PlanSettings settings = Prices(100, 1);
    settings.money.crystalsPerItem = 0;
    for (const auto& [blessedPrice, blessed] : {std::pair{130'000, false}, {20'000, true}}) {
        settings.money.blessedScrollPrice = blessedPrice;
        const TargetPlan plan = ComputeTargetPlan(settings, 9);
        const BudgetTarget within = ComputeBudgetTarget(settings, plan, 10'000'000);
        ASSERT_TRUE(within.best) << blessedPrice;
        EXPECT_EQ(within.probabilities[*within.best], 1) << blessedPrice;
        EXPECT_EQ(plan.choices[*within.best].itemCount, 2) << blessedPrice;
        EXPECT_EQ(plan.choices[*within.best].blessed, blessed) << blessedPrice;
    }
    // A budget for 8 sure items and their six rounds to +9, with ordinary scrolls; with blessed
    // ones, at 1'075'000 + 6 * 130'000 an item, it pays for 5.
    settings.money.blessedScrollPrice = 130'000;
    const TargetPlan plan = ComputeTargetPlan(settings, 9);
    const BudgetTarget eight = ComputeBudgetTarget(settings, plan, 8 * (1'075'000 + 6 * 25'000));
    for (std::size_t index = 0; index < plan.choices.size(); ++index) {
        const PlanChoice& choice = plan.choices[index];
        const bool sure = choice.itemCount >= 2 && choice.itemCount <= (choice.blessed ? 5 : 8);
        EXPECT_EQ(eight.probabilities[index], sure ? 1 : 0) << index;
    }
}

// Batches of the experiment itself, each stopped where its budget gives out: the rounds up to
// a stop are those the unstopped experiment draws, the first charging the whole batch and each
// later one the items the one before left.
TEST(BudgetPlan, AgreesWithSeededSamplingOfBatchesStoppedByTheBudget) {
    struct SampledCase {
        int chance;
        int keepCount;
        int items;
        bool blessed;
        std::int64_t budget;
        std::uint64_t seed;
    };
    constexpr int kBatches = 5000;
    // Budgets that leave each batch a few rounds of spare scrolls, so that the limit binds in
    // the middle of its spread.
    const SampledCase cases[] = {
        {70, 1, 18, false, 20'700'000, 31}, {40, 1, 30, false, 33'450'000, 32},
        {50, 3, 12, true, 16'020'000, 33},  {90, 1, 8, true, 13'800'000, 34},
        {60, 1, 24, false, 27'000'000, 35},
    };
    struct SignsWindow : testing::MemoryWindow {
        bool WantsRoundSigns() const override { return true; }
    };
    for (const SampledCase& c : cases) {
        PlanSettings settings = Prices(c.chance, c.keepCount);
        const std::int64_t price =
            c.blessed ? settings.money.blessedScrollPrice : settings.money.scrollPrice;
        const std::int64_t fixedCost = c.items * (1'000'000 + 3 * std::int64_t{25'000});
        SignsWindow window;
        window.counts[CountField::ChancePercent] = c.chance;
        window.counts[CountField::KeepCount] = c.keepCount;
        SeededRandom random(c.seed);
        std::array<int, kMaxLevel + 1> reached{};
        for (int batch = 0; batch < kBatches; ++batch) {
            window.log.clear();
            const ExperimentResult result = testing::OneExperiment(window, random, c.items);
            std::int64_t charged = fixedCost;
            std::int64_t items = c.items;
            int level = 3;
            for (const std::string& signs : result.roundSigns) {
                charged += items * price;
                if (charged > c.budget || level >= result.level) {
                    break;  // stopped by the budget, or a round that kept the last item
                }
                items = std::count(signs.begin(), signs.end(), '+');
                ++reached[++level];
            }
        }

        const Plan plan = ComputePlan(settings);
        const std::vector<BudgetTarget> targets = ComputeBudgetPlan(plan, c.budget);
        const std::size_t index = static_cast<std::size_t>(c.items - 1) * 2 + (c.blessed ? 1 : 0);
        for (const BudgetTarget& target : targets) {
            const double exact = target.probabilities[index];
            const double sampled = static_cast<double>(reached[target.targetLevel]) / kBatches;
            // Five standard errors of the sampled share, and one batch where there are none: at
            // these fixed seeds a test passes or fails for good, and a rule that moves a chance
            // by a few hundredths fails it.
            EXPECT_NEAR(sampled, exact,
                        5 * std::sqrt(exact * (1 - exact) / kBatches) + 1.0 / kBatches)
                << c.items << " items, chance " << c.chance << ", +" << target.targetLevel;
        }
        // The budget binds: the chance of the highest target it allows is below the plan's.
        const auto limited = std::find_if(targets.begin(), targets.end(), [&](const auto& target) {
            const double unlimited = plan.targets[static_cast<std::size_t>(target.targetLevel - 4)]
                                         .choices[index]
                                         .probability;
            return target.probabilities[index] < unlimited - 0.05;
        });
        EXPECT_NE(limited, targets.end()) << c.items << " items: the budget never binds";
    }
}

}  // namespace
}  // namespace calc
