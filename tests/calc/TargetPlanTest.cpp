/*
 * Tests the planner that, for each stop level from +4 to +14, lists batches of 1 to 30 items with
 * ordinary or blessed scrolls after +3. For each batch it gives the chance of reaching that level,
 * the mean money, the crystal value and the money per success. These figures are checked three
 * ways: against StoppedModel, a separate backward solution of the experiment stopped at the
 * target; against ComputeExactOdds when the stop is +14; and against the means of seeded runs
 * through testing::OneExperiment. The remaining tests cover unreachable and certain targets, the
 * rule BestChoiceOf uses to name a best choice, and the settings ComputeTargetPlan and ComputePlan
 * refuse.
 */
#include "TargetPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "ExactOdds.h"
#include "Experiment.h"
#include "MemoryWindow.h"

namespace calc {
namespace {

// Absolute tolerance for probabilities, which lie between 0 and 1.
constexpr double kExact = 1e-12;
constexpr double kRelative = 1e-9;

// Allows kRelative times the larger of |expected| and 1, so large sums are compared relatively and
// values near zero absolutely. For an expected 2'000'000 the difference may be 0.002; for 0.5 it
// may be 1e-9.
void ExpectRelativelyNear(long double actual, long double expected,
                          const ::testing::Message& where) {
    EXPECT_LE(std::fabs(actual - expected), kRelative * std::max(std::fabs(expected), 1.0L))
        << where << ": " << static_cast<double>(actual) << " against "
        << static_cast<double>(expected);
}

// The stopped experiment solved backwards from each state, with the successes of a round built
// attempt by attempt.
class StoppedModel {
  public:
    // Means taken over the experiment from one state. reach is the chance of arriving at the
    // target, and itemsAtTarget counts the items that arrive, 0 whenever the target is missed.
    struct Outcome {
        double reach = 0;
        double scrolls = 0;    // mean scrolls after +3 from this state on
        double itemsLeft = 0;  // mean items when the experiment stops
        double itemsAtTarget = 0;
    };

    // The keep-count is raised to at least 1, and the chance is clamped to 0..100 before it
    // becomes the per-attempt success and failure probabilities.
    StoppedModel(int chance, int keepCount, int target)
        : keepCount_(std::max(keepCount, 1)),
          target_(target),
          success_(std::clamp(chance, 0, 100) / 100.0),
          failure_((100 - std::clamp(chance, 0, 100)) / 100.0) {}

    // Solves the state of a batch of items at a level, memoized by (level, items). The level only
    // rises, so the recursion ends either at the target or where the batch is no larger than the
    // keep-count.
    Outcome From(int level, int items) {
        const auto key = std::make_pair(level, items);
        if (const auto known = memo_.find(key); known != memo_.end()) {
            return known->second;
        }
        Outcome outcome;
        // At the target the experiment stops with every item there and needs no more scrolls.
        if (level == target_) {
            outcome = {1, 0, static_cast<double>(items), static_cast<double>(items)};
            return memo_[key] = outcome;
        }
        // A batch no larger than the keep-count ends without a round and never reaches the target.
        if (items <= keepCount_) {
            outcome.itemsLeft = items;
            return memo_[key] = outcome;
        }
        // Builds the binomial distribution one attempt at a time. After the loop, successes[k] is
        // the chance that k of the first items - 1 attempts succeed; for 3 items at 50 % it is
        // {0.25, 0.5, 0.25}.
        std::vector<double> successes{1.0};  // among the items tried before the last
        for (int attempt = 1; attempt < items; ++attempt) {
            std::vector<double> after(successes.size() + 1, 0.0);
            for (std::size_t k = 0; k < successes.size(); ++k) {
                after[k] += successes[k] * failure_;
                after[k + 1] += successes[k] * success_;
            }
            successes = after;
        }
        // All tried ones failed: the last is kept untried, unpaid, and the batch ends.
        outcome.scrolls += successes[0] * (items - 1);
        outcome.itemsLeft += successes[0];
        // With at least one success the last item is tried too, and every item's scroll is paid
        // this round. Its success takes k + 1 survivors to the next level and its failure k. For 2
        // items at 50 %: half the time the first item fails and the last is kept, and otherwise 2
        // or 1 items go on, each with chance 0.25.
        for (int k = 1; k < items; ++k) {
            for (const auto& [goOn, chance] : {std::pair{k + 1, successes[k] * success_},
                                               std::pair{k, successes[k] * failure_}}) {
                const Outcome later = From(level + 1, goOn);
                outcome.reach += chance * later.reach;
                outcome.scrolls += chance * (items + later.scrolls);
                outcome.itemsLeft += chance * later.itemsLeft;
                outcome.itemsAtTarget += chance * later.itemsAtTarget;
            }
        }
        return memo_[key] = outcome;
    }

  private:
    int keepCount_;
    int target_;
    double success_;
    double failure_;
    // Holds every solved state, so states reached by several paths are computed once.
    std::map<std::pair<int, int>, Outcome> memo_;
};

// The prices most tests use: an item at 1'000'000, scrolls at 25'000, blessed scrolls at 130'000,
// and each lost item worth 10 * 300 = 3'000 in crystals.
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

TEST(TargetPlan, AgreesWithABackwardSolutionOfTheStoppedExperiment) {
    struct Case {
        int chance;
        int keepCount;
    };
    const Case cases[] = {{1, 1}, {13, 1}, {40, 1}, {50, 3}, {70, 1}, {87, 2}, {99, 1}, {100, 1}};
    for (const auto& [chance, keepCount] : cases) {
        const PlanSettings settings = Prices(chance, keepCount);
        const Plan plan = ComputePlan(settings);
        // There are eleven targets, +4 to +14. Thirty item counts, each with ordinary and with
        // blessed scrolls, make 60 choices per target.
        ASSERT_EQ(plan.targets.size(), 11u);
        for (const TargetPlan& target : plan.targets) {
            StoppedModel model(chance, keepCount, target.targetLevel);
            ASSERT_EQ(target.choices.size(), 60u);
            for (const PlanChoice& choice : target.choices) {
                const auto where = ::testing::Message()
                                   << "chance " << chance << ", keep " << keepCount << ", +"
                                   << target.targetLevel << ", " << choice.itemCount << " items"
                                   << (choice.blessed ? ", blessed" : "");
                // Every choice is compared with the model started at +3 with the batch's item
                // count.
                const StoppedModel::Outcome expected = model.From(3, choice.itemCount);
                EXPECT_NEAR(choice.probability, expected.reach, kExact) << where;
                ExpectRelativelyNear(choice.meanItemsAtTarget, expected.itemsAtTarget, where);
                const long double scrollPrice =
                    choice.blessed ? settings.money.blessedScrollPrice : settings.money.scrollPrice;
                // Every item is bought and taken to +3 with three ordinary scrolls, even in a
                // blessed choice. Only the model's scrolls past +3 are paid at the choice's price.
                const long double money = choice.itemCount * (1'000'000.0L + 3 * 25'000.0L) +
                                          expected.scrolls * scrollPrice;
                ExpectRelativelyNear(choice.meanMoney, money, where);
                // Each lost item leaves 3'000 in crystals with ordinary scrolls, and none with
                // blessed ones.
                const long double crystals =
                    choice.blessed ? 0 : (choice.itemCount - expected.itemsLeft) * 3'000.0L;
                ExpectRelativelyNear(choice.meanCrystalValue, crystals, where);
                // The money per success and the money per item at the target exist exactly when
                // the target can be reached.
                ASSERT_EQ(choice.moneyPerSuccess.has_value(), expected.reach > 0) << where;
                ASSERT_EQ(choice.moneyPerItemAtTarget.has_value(), expected.reach > 0) << where;
                if (choice.moneyPerSuccess) {
                    ExpectRelativelyNear(*choice.moneyPerSuccess,
                                         (money - crystals) / expected.reach, where);
                    ExpectRelativelyNear(*choice.moneyPerItemAtTarget,
                                         (money - crystals) / expected.itemsAtTarget, where);
                }
            }
        }
    }
}

// Stopped at +14 the experiment is the whole one, which the exact odds solve on their own.
TEST(TargetPlan, StoppedAtPlus14IsTheWholeExperimentOfTheExactOdds) {
    // With the stop at +14, the plan's probability is the exact odds' chance of ending at +14, and
    // its money and crystal value are their whole-experiment means.
    for (const int chance : {10, 45, 92}) {
        const PlanSettings settings = Prices(chance, 2);
        const TargetPlan plan = ComputeTargetPlan(settings, 14);
        for (const PlanChoice& choice : plan.choices) {
            ExactOddsSettings exact;
            exact.itemCount = choice.itemCount;
            exact.chancePercent = chance;
            exact.keepCount = 2;
            exact.blessedAfterPlus3 = choice.blessed;
            exact.money.itemPrice = settings.money.itemPrice;
            exact.money.scrollPrice = settings.money.scrollPrice;
            exact.money.blessedScrollPrice = settings.money.blessedScrollPrice;
            exact.money.crystalsPerItem = settings.money.crystalsPerItem;
            exact.money.crystalPrice = settings.money.crystalPrice;
            const ExactOdds odds = ComputeExactOdds(exact);
            const auto where = ::testing::Message()
                               << "chance " << chance << ", " << choice.itemCount << " items";
            EXPECT_NEAR(choice.probability, odds.levels[14].endsHere, kExact) << where;
            ExpectRelativelyNear(choice.meanMoney, odds.moneyNeeded.mean, where);
            ExpectRelativelyNear(choice.meanCrystalValue, odds.meanCrystalValue, where);
        }
    }
}

TEST(TargetPlan, AgreesWithSeededSamplingOfTheExperimentItself) {
    struct SampledCase {
        int chance;
        int keepCount;
        int items;
        int target;
        std::uint64_t seed;
    };
    constexpr int kExperiments = 20000;
    const SampledCase cases[] = {
        {40, 1, 15, 6, 21}, {70, 1, 30, 10, 22}, {50, 4, 30, 8, 23}, {90, 1, 5, 14, 24}};
    // The rounds' signs come only to a window that asks for them.
    struct SignsWindow : testing::MemoryWindow {
        bool WantsRoundSigns() const override { return true; }
    };
    // The window carries the chance and the keep-count, the item count goes to each experiment
    // directly, and one seeded source feeds all 20'000 experiments.
    for (const auto& [chance, keepCount, items, target, seed] : cases) {
        SignsWindow window;
        window.counts[CountField::ChancePercent] = chance;
        window.counts[CountField::KeepCount] = keepCount;
        SeededRandom random(seed);
        // Per experiment: reached, scrolls until the stop, items at the target, items lost.
        std::vector<double> reached, scrolls, atTarget, lost;
        for (int experiment = 0; experiment < kExperiments; ++experiment) {
            // Clearing the log keeps 20'000 experiments from piling up their lines.
            window.log.clear();
            const ExperimentResult result = testing::OneExperiment(window, random, items);
            // A batch passes every level up to its final one, so the stopped experiment is the
            // rounds up to the target: a round's signs are the scrolls it paid for.
            const bool reaches = result.level >= target;
            double spent = 0;
            double survivors = 0;
            // Walks the rounds after +3 up to the target, adding each round's scrolls. survivors
            // ends as the '+' count of the last of those rounds, the items that passed it. A
            // target of +6 covers three such rounds.
            for (int round = 0;
                 round < target - 3 && round < static_cast<int>(result.roundSigns.size());
                 ++round) {
                const std::string& signs = result.roundSigns[static_cast<std::size_t>(round)];
                spent += static_cast<double>(signs.size());
                survivors = static_cast<double>(std::count(signs.begin(), signs.end(), '+'));
            }
            reached.push_back(reaches ? 1 : 0);
            scrolls.push_back(spent);
            atTarget.push_back(reaches ? survivors : 0);
            // Lost items are all but those at the target when it was reached; when it was not,
            // they are all but the items the experiment ended with.
            lost.push_back(items - (reaches ? survivors : static_cast<double>(result.itemCount)));
        }

        PlanSettings settings;
        settings.chancePercent = chance;
        settings.keepCount = keepCount;
        // With scrolls, crystals per item and crystal price all at 1, the plan's money counts
        // scrolls and its crystal value counts lost items.
        settings.money.scrollPrice = 1;
        settings.money.crystalsPerItem = 1;
        settings.money.crystalPrice = 1;
        const TargetPlan plan = ComputeTargetPlan(settings, target);
        // The assert confirms that the choice at index items - 1 holds that many items.
        const PlanChoice& choice = plan.choices[static_cast<std::size_t>(items - 1)];
        ASSERT_EQ(choice.itemCount, items);
        const auto where = ::testing::Message()
                           << items << " items, chance " << chance << ", +" << target;
        // Five standard errors of each sampled mean: at these fixed seeds a test passes or fails
        // for good.
        const auto expectMean = [&](const std::vector<double>& sample, long double exact,
                                    const char* what) {
            double mean = 0;
            for (const double value : sample) {
                mean += value;
            }
            mean /= kExperiments;
            double variance = 0;
            for (const double value : sample) {
                variance += (value - mean) * (value - mean);
            }
            // Sample variance, divided by n - 1.
            variance /= kExperiments - 1;
            // The 1 / kExperiments term keeps a sample with no spread, such as a probability that
            // is always 0, from needing an exact match.
            EXPECT_NEAR(mean, static_cast<double>(exact),
                        5 * std::sqrt(variance / kExperiments) + 1.0 / kExperiments)
                << where << ", " << what;
        };
        expectMean(reached, choice.probability, "probability");
        // meanMoney less the three scrolls each item takes to +3 is the mean number of scrolls
        // counted above.
        expectMean(scrolls, choice.meanMoney - items * 3, "scrolls");
        expectMean(atTarget, choice.meanItemsAtTarget, "items at the target");
        expectMean(lost, choice.meanCrystalValue, "items lost");
    }
}

TEST(TargetPlan, GivesNoMoneyPerItemWhereTheTargetCannotBeReached) {
    PlanSettings settings = Prices(60, 1);
    const TargetPlan plan = ComputeTargetPlan(settings, 10);
    // A single item never has a round.
    const PlanChoice& one = plan.choices[0];
    EXPECT_EQ(one.itemCount, 1);
    EXPECT_FALSE(one.blessed);
    // A probability of 0 leaves the money per success unset rather than dividing by zero.
    EXPECT_EQ(one.probability, 0);
    EXPECT_EQ(one.meanMoney, 1'000'000 + 3 * 25'000);
    EXPECT_EQ(one.meanCrystalValue, 0);
    EXPECT_FALSE(one.moneyPerSuccess);
    EXPECT_TRUE(plan.choices[1].blessed);
    EXPECT_FALSE(plan.choices[1].moneyPerSuccess);

    // A keep-count of 30 ends every batch before its first round.
    settings.keepCount = 30;
    // Every target's best stays a default BestChoice, and no choice gets a money per success.
    for (const TargetPlan& target : ComputePlan(settings).targets) {
        EXPECT_EQ(target.best, BestChoice{}) << target.targetLevel;
        for (const PlanChoice& choice : target.choices) {
            EXPECT_FALSE(choice.moneyPerSuccess) << choice.itemCount;
        }
    }
}

TEST(TargetPlan, AtChanceOneHundredEveryBatchReachesTheTargetWhole) {
    PlanSettings settings = Prices(100, 1);
    settings.money.crystalsPerItem = 0;
    const TargetPlan plan = ComputeTargetPlan(settings, 7);
    // One item has no round and is skipped. Every larger batch passes all four rounds whole.
    for (const PlanChoice& choice : plan.choices) {
        if (choice.itemCount == 1) {
            continue;
        }
        const long double scrollPrice = choice.blessed ? 130'000 : 25'000;
        EXPECT_EQ(choice.probability, 1) << choice.itemCount;
        EXPECT_EQ(choice.meanItemsAtTarget, choice.itemCount);
        EXPECT_EQ(choice.meanMoney,
                  choice.itemCount * (1'075'000.0L + 4 * scrollPrice));  // four rounds: +4 to +7
        // Reached for certain and with no crystals, the money per success equals the batch's
        // money.
        EXPECT_EQ(*choice.moneyPerSuccess, choice.meanMoney);
    }
    // Two items, ordinary scrolls: the cheapest batch that surely gets there.
    ASSERT_TRUE(plan.best.index);
    EXPECT_EQ(plan.best.kind, BestChoiceKind::LeastMoney);
    // Two ordinary items cost 2 * (1'075'000 + 100'000) = 2'350'000, less than the blessed 2 *
    // (1'075'000 + 520'000) and less than any larger batch.
    EXPECT_EQ(plan.choices[*plan.best.index].itemCount, 2);
    EXPECT_FALSE(plan.choices[*plan.best.index].blessed);
}

TEST(TargetPlan, TheBestChoiceIsTheLeastMoneyPerBatchThatReachesTheTarget) {
    for (const int chance : {5, 40, 75}) {
        for (const TargetPlan& plan : ComputePlan(Prices(chance, 1)).targets) {
            ASSERT_TRUE(plan.best.index) << chance << ", +" << plan.targetLevel;
            EXPECT_EQ(plan.best.kind, BestChoiceKind::LeastMoney);
            // Every choice that has a money per success must come to at least this least value,
            // less 1e-12 of it for rounding.
            const long double least = *plan.choices[*plan.best.index].moneyPerSuccess;
            for (std::size_t index = 0; index < plan.choices.size(); ++index) {
                const auto& money = plan.choices[index].moneyPerSuccess;
                if (money) {
                    EXPECT_GE(*money, least * (1 - 1e-12L))
                        << chance << ", +" << plan.targetLevel << ", choice " << index;
                }
            }
        }
    }
    // All money at 0: nothing to save by any batch, so none is named.
    PlanSettings free;
    free.money.blessedScrollPrice = 0;
    const TargetPlan plan = ComputeTargetPlan(free, 5);
    EXPECT_EQ(plan.choices.size(), 30u);  // no blessed price given: ordinary scrolls only
    EXPECT_EQ(plan.best, (BestChoice{BestChoiceKind::NothingSpent, std::nullopt}));
}

// Every batch of 2 or more reaches +5 whole at 100 %: two items cost 2 * 1'000 + 6 * 10 for the
// items and scrolls to +3 and 2 * 2 * 10 for two rounds, 2'100 per batch and 1'050 per item.
TEST(TargetPlan, GivesTheMoneyPerBatchThatReachesTheTargetAndPerItemAtIt) {
    PlanSettings settings;
    settings.chancePercent = 100;
    settings.money.itemPrice = 1'000;
    settings.money.scrollPrice = 10;
    const TargetPlan plan = ComputeTargetPlan(settings, 5);
    struct Case {
        int items;
        long double perBatch;
        long double perItem;
    };
    for (const Case& c : {Case{2, 2'100, 1'050}, Case{3, 3'150, 1'050}, Case{30, 31'500, 1'050}}) {
        // The assert confirms that choice items - 1 holds that many items. The money per item is
        // the batch's money divided by its items: 2'100 / 2 and 31'500 / 30 are both 1'050.
        const PlanChoice& choice = plan.choices[static_cast<std::size_t>(c.items - 1)];
        ASSERT_EQ(choice.itemCount, c.items);
        EXPECT_EQ(choice.moneyPerSuccess, c.perBatch) << c.items;
        EXPECT_EQ(choice.moneyPerItemAtTarget, c.perItem) << c.items;
    }
    EXPECT_FALSE(plan.choices[0].moneyPerItemAtTarget);  // one item never has a round
}

// Builds a choice by hand with meanItemsAtTarget equal to the probability, so both per-success
// figures are (money - crystals) / probability. For example, Choice(2, false, 0.5, 40) costs 80
// per success. A probability of 0 leaves both figures empty.
PlanChoice Choice(int items, bool blessed, double probability, long double money,
                  long double crystals = 0) {
    PlanChoice choice;
    choice.itemCount = items;
    choice.blessed = blessed;
    choice.probability = probability;
    choice.meanMoney = money;
    choice.meanCrystalValue = crystals;
    choice.meanItemsAtTarget = probability;
    if (probability > 0) {
        choice.moneyPerSuccess = (money - crystals) / probability;
        choice.moneyPerItemAtTarget = choice.moneyPerSuccess;
    }
    return choice;
}

TEST(BestChoiceOf, FollowsTheRuleOnPlansMadeForIt) {
    struct Case {
        const char* name;
        std::vector<PlanChoice> choices;
        BestChoiceKind kind;
        std::optional<std::size_t> index;
    };
    // In the first case the money per success is 40 / 0.5 = 80, 90 / 0.9 = 100 and 190 / 0.95 =
    // 200, so index 0 wins. A difference of 1e-13 relative counts as a tie and goes to the
    // likelier batch, while 1e-11 does not. When money and probability tie, fewer items win and
    // then ordinary scrolls. In the crystals case the first two choices net -50 and 0, and the
    // likelier of the two is named. A choice that spends nothing overrides this. When no choice
    // can reach the target, the result is Unreachable whatever the prices.
    const Case cases[] = {
        {"the least money per batch",
         {Choice(2, false, 0.5, 40), Choice(3, false, 0.9, 90), Choice(4, false, 0.95, 190)},
         BestChoiceKind::LeastMoney,
         0},
        {"a batch that cannot get there costs nothing per batch",
         {Choice(1, false, 0, 0), Choice(2, false, 0.5, 100)},
         BestChoiceKind::LeastMoney,
         1},
        {"money tied by rounding: the higher probability",
         {Choice(2, false, 0.5, 100), Choice(3, false, 0.8, 160 * (1 + 1e-13L))},
         BestChoiceKind::LeastMoney,
         1},
        {"money apart by more than rounding: the lower",
         {Choice(2, false, 0.5, 100), Choice(3, false, 0.8, 160 * (1 + 1e-11L))},
         BestChoiceKind::LeastMoney,
         0},
        {"money and probability tied: fewer items",
         {Choice(2, false, 0.5, 100), Choice(3, false, 0.5 * (1 + 1e-13), 100)},
         BestChoiceKind::LeastMoney,
         0},
        {"money and probability tied: ordinary scrolls",
         {Choice(2, false, 0.5, 100), Choice(2, true, 0.5, 100)},
         BestChoiceKind::LeastMoney,
         0},
        {"crystals pay: the most probable of those they pay for",
         {Choice(2, false, 0.1, 100, 150), Choice(3, false, 0.2, 100, 100),
          Choice(3, true, 0.2, 90), Choice(4, false, 0.3, 200, 150)},
         BestChoiceKind::CrystalsPay,
         1},
        {"crystals pay, equally probable: fewer items",
         {Choice(2, false, 0.3, 100, 150), Choice(3, false, 0.3, 100, 400)},
         BestChoiceKind::CrystalsPay,
         0},
        {"nothing spent",
         {Choice(1, false, 0, 0), Choice(2, false, 0.2, 0), Choice(3, false, 0.4, 0)},
         BestChoiceKind::NothingSpent,
         std::nullopt},
        {"nothing spent with ordinary scrolls, blessed ones paid for",
         {Choice(2, false, 0.2, 0), Choice(2, true, 0.2, 50)},
         BestChoiceKind::NothingSpent,
         std::nullopt},
        {"no batch gets there",
         {Choice(1, false, 0, 0), Choice(1, true, 0, 10)},
         BestChoiceKind::Unreachable,
         std::nullopt},
        {"no choices", {}, BestChoiceKind::Unreachable, std::nullopt},
    };
    // Each list becomes a plan's only choices and is judged by BestChoiceOf alone.
    for (const Case& c : cases) {
        TargetPlan plan;
        plan.choices = c.choices;
        const BestChoice best = BestChoiceOf(plan);
        EXPECT_EQ(best.kind, c.kind) << c.name;
        EXPECT_EQ(best.index, c.index) << c.name;
    }
}

TEST(BestChoiceOf, ReadsSensiblyOnComputedPlans) {
    struct Case {
        const char* name;
        PlanSettings settings;
        int target;
        BestChoiceKind kind;
        std::optional<int> items;  // with ordinary scrolls unless `blessed`
        bool blessed;
    };
    // Each lost item leaves crystals worth 30'000, more than it and its scrolls cost: every batch
    // with ordinary scrolls earns money, and 30 items are the likeliest to reach +10.
    const PlanSettings crystalsPay{.chancePercent = 40,
                                   .money = {.itemPrice = 10'000,
                                             .scrollPrice = 1'000,
                                             .blessedScrollPrice = 5'000,
                                             .crystalsPerItem = 100,
                                             .crystalPrice = 300}};
    PlanSettings free;
    free.money.blessedScrollPrice = 0;
    PlanSettings freeOrdinary = free;
    freeOrdinary.money.blessedScrollPrice = 100;
    // At chance 100, with items at 1'000 and scrolls at 10, two items are the cheapest sure batch
    // to +5.
    const PlanSettings sure{.chancePercent = 100, .money = {.itemPrice = 1'000, .scrollPrice = 10}};
    PlanSettings sameScrolls = Prices(100, 1);
    sameScrolls.money.blessedScrollPrice = sameScrolls.money.scrollPrice;
    sameScrolls.money.crystalsPerItem = 0;
    // Blessed scrolls at the ordinary price tie with ordinary ones and lose the tie; at 20'000
    // they are cheaper and win.
    PlanSettings cheaperBlessed = sameScrolls;
    cheaperBlessed.money.blessedScrollPrice = 20'000;
    PlanSettings freeItems = Prices(40, 1);
    freeItems.money.itemPrice = 0;
    freeItems.money.scrollPrice = 0;
    const Case cases[] = {
        {"crystals worth more than the enchanting", crystalsPay, 10, BestChoiceKind::CrystalsPay,
         30, false},
        {"every price 0", free, 10, BestChoiceKind::NothingSpent, std::nullopt, false},
        {"every price 0 but the blessed one", freeOrdinary, 7, BestChoiceKind::NothingSpent,
         std::nullopt, false},
        {"free items and scrolls leave crystals", freeItems, 8, BestChoiceKind::CrystalsPay, 30,
         false},
        {"a sure +5", sure, 5, BestChoiceKind::LeastMoney, 2, false},
        {"blessed scrolls at the ordinary price", sameScrolls, 9, BestChoiceKind::LeastMoney, 2,
         false},
        {"blessed scrolls cheaper", cheaperBlessed, 9, BestChoiceKind::LeastMoney, 2, true},
        {"the README's plan", Prices(70, 1), 10, BestChoiceKind::LeastMoney, 18, false},
        {"keep-count 30", Prices(60, 30), 10, BestChoiceKind::Unreachable, std::nullopt, false},
    };
    for (const Case& c : cases) {
        const TargetPlan plan = ComputeTargetPlan(c.settings, c.target);
        const BestChoice best = BestChoiceOf(plan);
        EXPECT_EQ(best.kind, c.kind) << c.name;
        ASSERT_EQ(best.index.has_value(), c.items.has_value()) << c.name;
        if (best.index) {
            EXPECT_EQ(plan.choices[*best.index].itemCount, *c.items) << c.name;
            EXPECT_EQ(plan.choices[*best.index].blessed, c.blessed) << c.name;
        }
    }
    // Where the crystals pay for no batch and nothing ties, the rule names the first choice of
    // the least money per batch that reaches the target; the plan's best is the rule's.
    for (const int chance : {5, 40, 75}) {
        for (const TargetPlan& plan : ComputePlan(Prices(chance, 1)).targets) {
            std::optional<std::size_t> cheapest;
            for (std::size_t index = 0; index < plan.choices.size(); ++index) {
                const std::optional<long double>& money = plan.choices[index].moneyPerSuccess;
                // The strict < keeps the first of equal minima, matching the rule's first choice
                // of least money.
                if (money && (!cheapest || *money < *plan.choices[*cheapest].moneyPerSuccess)) {
                    cheapest = index;
                }
            }
            const BestChoice best = BestChoiceOf(plan);
            EXPECT_EQ(best.kind, BestChoiceKind::LeastMoney) << chance << ", +" << plan.targetLevel;
            EXPECT_EQ(best.index, cheapest) << chance << ", +" << plan.targetLevel;
            // The best a computed plan holds must be the one BestChoiceOf names for it.
            EXPECT_EQ(plan.best, best) << chance << ", +" << plan.targetLevel;
        }
    }
}

TEST(TargetPlan, RefusesSettingsOutsideTheirRanges) {
    // Targets outside +4..+14 are refused with std::invalid_argument.
    for (const int level : {3, 15, -1}) {
        EXPECT_THROW(ComputeTargetPlan(PlanSettings{}, level), std::invalid_argument) << level;
    }
    // Sets each MoneySettings field negative in turn, through a pointer to it, with the other
    // fields at their defaults; any one of them must be refused.
    for (std::int32_t MoneySettings::*field :
         {&MoneySettings::itemPrice, &MoneySettings::scrollPrice,
          &MoneySettings::blessedScrollPrice, &MoneySettings::crystalsPerItem,
          &MoneySettings::crystalPrice}) {
        PlanSettings negative;
        negative.money.*field = -1;
        EXPECT_THROW(ComputePlan(negative), std::invalid_argument);
    }
}

}  // namespace
}  // namespace calc
