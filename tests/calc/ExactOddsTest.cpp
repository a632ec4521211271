/*
 * Checks ComputeExactOdds, which gives exact distributions for a batch of items raised from +3:
 * the level where the batch stops, the items left, the scrolls spent after +3, the money needed
 * and its quantiles, and the crystal value of lost items. Hand-worked cases fix exact numbers, and
 * edge cases cover clamping and refused settings. Three independent references are compared
 * against it. EveryOutcome drives the real experiment through each sequence of attempt outcomes,
 * BackwardModel solves the same rules recursively from each (level, items) state, and a seeded
 * sampling run must agree within five standard errors. ReadExactOddsSettings is checked to read
 * only the window fields a run would read.
 */
#include "ExactOdds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numeric>
#include <stdexcept>
#include <utility>
#include <vector>

#include "Experiment.h"
#include "MemoryWindow.h"
#include "NumberText.h"

namespace calc {
namespace {

// Absolute tolerance for probabilities that carry only rounding error; checks on larger magnitudes
// such as money or means of hundreds of scrolls use looser bounds.
constexpr double kExact = 1e-12;

double Sum(const std::vector<double>& probabilities) {
    return std::accumulate(probabilities.begin(), probabilities.end(), 0.0);
}

// Reads each index as the value, so for itemsLeft or scrollsAfterPlus3 it gives the expected
// count; e.g. {0.5, 0.25, 0.25} gives 0.25 + 0.5 = 0.75.
double Mean(const std::vector<double>& probabilities) {
    double mean = 0;
    for (std::size_t value = 0; value < probabilities.size(); ++value) {
        mean += static_cast<double>(value) * probabilities[value];
    }
    return mean;
}

// Population variance about Mean, with the same index-as-value reading; the sampling test uses it
// for standard errors.
double Variance(const std::vector<double>& probabilities) {
    const double mean = Mean(probabilities);
    double variance = 0;
    for (std::size_t value = 0; value < probabilities.size(); ++value) {
        const double deviation = static_cast<double>(value) - mean;
        variance += deviation * deviation * probabilities[value];
    }
    return variance;
}

// Fills in only the batch shape; each test that checks money sets the prices it relies on.
ExactOddsSettings Batch(int items, int chance, int keepCount = 1) {
    ExactOddsSettings settings;
    settings.itemCount = items;
    settings.chancePercent = chance;
    settings.keepCount = keepCount;
    return settings;
}

// 2 items at 50 %: a round at +L with both items ends at +L with one item kept untried (1/2,
// one scroll refunded), ends at +L+1 with one item (1/4), or goes on with both (1/4).
TEST(ExactOdds, TwoItemsAtChanceFifty) {
    ExactOddsSettings settings = Batch(2, 50);
    settings.money.itemPrice = 1'500'000;
    settings.money.scrollPrice = 2'000;
    settings.money.blessedScrollPrice = 999'999;  // not used without blessed scrolls
    settings.money.crystalsPerItem = 3;
    settings.money.crystalPrice = 7;
    const ExactOdds odds = ComputeExactOdds(settings);

    // Chance that a round with both items sends both on: first and second attempts succeed, 1/2 x
    // 1/2.
    const double goOn = 0.25;
    // Half of all batches fail the first attempt at +3 and stop there, with the second item
    // untried.
    EXPECT_EQ(odds.levels[3].endsHere, 0.5);
    for (int level = 4; level <= 13; ++level) {
        // +L is reached with both items with 1/4^(L-3) and with one item with 1/4^(L-3); it ends
        // there for every one-item arrival and for half of the two-item arrivals (first attempt
        // fails), 1.5 x 1/4^(L-3). E.g. +4: 1/4 + 1/8 = 0.375.
        EXPECT_NEAR(odds.levels[level].endsHere, 1.5 * std::pow(goOn, level - 3), kExact) << level;
    }
    // +14 ends every batch that reaches it, with both items (1/4^11) or with one (1/4^11).
    EXPECT_NEAR(odds.levels[14].endsHere, 2 * std::pow(goOn, 11), kExact);
    EXPECT_EQ(odds.levels[3].endsHereOrHigher, 1);
    EXPECT_NEAR(odds.levels[4].endsHereOrHigher, 0.5, kExact);
    // Nothing is above the top level, so the two fields must be equal with no tolerance.
    EXPECT_NEAR(odds.levels[14].endsHereOrHigher, odds.levels[14].endsHere, 0);

    // Two items are left only when both reach +14.
    ASSERT_EQ(odds.itemsLeft.size(), 3u);
    // With a keep-count of one, a batch here ends either with the untried last item or with at
    // least one item carried up, so never with none.
    EXPECT_EQ(odds.itemsLeft[0], 0);
    EXPECT_NEAR(odds.itemsLeft[2], std::pow(goOn, 11), kExact);
    EXPECT_NEAR(odds.meanItemsLeft, 1 + std::pow(goOn, 11), kExact);

    // 2m + 1 scrolls: kept untried after m rounds with both; 2m + 2: the last one failed.
    ASSERT_EQ(odds.scrollsAfterPlus3.size(), 23u);
    // Two items exceed the keep-count, so every batch spends at least one scroll after +3.
    EXPECT_EQ(odds.scrollsAfterPlus3[0], 0);
    for (int rounds = 0; rounds <= 10; ++rounds) {
        EXPECT_NEAR(odds.scrollsAfterPlus3[2 * rounds + 1], 0.5 * std::pow(goOn, rounds), kExact);
    }
    for (int rounds = 0; rounds <= 9; ++rounds) {
        EXPECT_NEAR(odds.scrollsAfterPlus3[2 * rounds + 2], std::pow(goOn, rounds + 1), kExact);
    }
    // 22 is the cap, 11 rounds x 2 items, and both +14 paths spend all of it.
    EXPECT_NEAR(odds.scrollsAfterPlus3[22], 2 * std::pow(goOn, 11), kExact);
    EXPECT_NEAR(odds.meanScrollsAfterPlus3, 2 - std::ldexp(1.0, -21), kExact);

    // Fixed costs: 2 items at 1,500,000, and 3 ordinary scrolls per item to reach +3, 2 x 3 x
    // 2,000 = 12,000.
    EXPECT_EQ(odds.itemsCost, 3'000'000);
    EXPECT_EQ(odds.scrollsToPlus3Cost, 12'000);
    EXPECT_EQ(odds.scrollPriceAfterPlus3, 2'000);
    EXPECT_NEAR(odds.meanScrollsAfterPlus3Cost, 2'000 * (2 - std::ldexp(1.0, -21)), 1e-9);
    // Money needed is the fixed costs plus scrolls after +3 at the after-+3 price; the crystal
    // value is not subtracted from it.
    EXPECT_NEAR(odds.moneyNeeded.mean, 3'012'000 + 2'000 * (2 - std::ldexp(1.0, -21)), 1e-6);
    // P(1 scroll) is exactly 1/2, so the median is the smaller amount; then 15/16 at 4 scrolls
    // and 127/128 at 7.
    EXPECT_EQ(odds.moneyNeeded.median, 3'012'000 + 1 * 2'000);
    EXPECT_EQ(odds.moneyNeeded.p90, 3'012'000 + 4 * 2'000);
    EXPECT_EQ(odds.moneyNeeded.p99, 3'012'000 + 7 * 2'000);
    // The maximum takes the largest scroll count that can occur.
    EXPECT_EQ(odds.moneyNeeded.max, 3'012'000 + 22 * 2'000);

    // 3 crystals at 7 each for every lost item; the mean scales 21 by the expected items lost, 2 -
    // meanItemsLeft.
    EXPECT_EQ(odds.crystalValuePerLostItem, UInt128{21});
    EXPECT_NEAR(static_cast<double>(odds.meanCrystalValue), 21 * (1 - std::pow(goOn, 11)), 1e-11);
}

// Every chance of 100 or more, up to the int maximum, acts like 100: no attempt fails.
TEST(ExactOdds, ChanceOneHundredTakesTheWholeBatchToPlus14) {
    ExactOddsSettings settings = Batch(15, 100);
    settings.money.scrollPrice = 10;
    settings.money.crystalsPerItem = 5;
    settings.money.crystalPrice = 5;
    for (const int chance : {100, 101, 2147483647}) {
        settings.chancePercent = chance;
        const ExactOdds odds = ComputeExactOdds(settings);
        // No level below the top can end a batch, so each has "here or higher" at exactly 1.
        for (int level = 3; level < kMaxLevel; ++level) {
            EXPECT_EQ(odds.levels[level].endsHere, 0) << chance << ", level " << level;
            EXPECT_EQ(odds.levels[level].endsHereOrHigher, 1) << chance << ", level " << level;
        }
        EXPECT_EQ(odds.levels[kMaxLevel].endsHere, 1);
        EXPECT_EQ(odds.itemsLeft[15], 1);
        // All 15 items spend a scroll in each of the 11 rounds from +3 to +14, so 165 scrolls is
        // certain and is the last entry.
        ASSERT_EQ(odds.scrollsAfterPlus3.size(), 11u * 15 + 1);
        EXPECT_EQ(odds.scrollsAfterPlus3.back(), 1);
        // 15 items x 3 scrolls to reach +3, plus 165 scrolls after, at 10 each.
        const std::int64_t money = 15 * 3 * 10 + 11 * 15 * 10;
        EXPECT_EQ(odds.moneyNeeded.mean, money);
        EXPECT_EQ(odds.moneyNeeded.median, money);
        EXPECT_EQ(odds.moneyNeeded.p99, money);
        EXPECT_EQ(odds.moneyNeeded.max, money);
        // No item is lost, so there is no crystal value.
        EXPECT_EQ(odds.meanCrystalValue, 0);
    }
}

// Chances of 0 and below, down to the int minimum (written as -2147483647 - 1 since 2147483648 is
// no int literal), act like 0.
TEST(ExactOdds, ChanceZeroOrBelowKeepsTheLastItemAtPlus3) {
    ExactOddsSettings settings = Batch(6, 0);
    settings.money.scrollPrice = 10;
    for (const int chance : {0, -1, -2147483647 - 1}) {
        settings.chancePercent = chance;
        const ExactOdds odds = ComputeExactOdds(settings);
        EXPECT_EQ(odds.levels[3].endsHere, 1);
        EXPECT_EQ(odds.itemsLeft[1], 1);
        ASSERT_EQ(odds.scrollsAfterPlus3.size(), 6u);  // five attempted, the sixth refunded
        EXPECT_EQ(odds.scrollsAfterPlus3[5], 1);
        // 6 items x 3 scrolls to reach +3 plus 5 after, all at 10.
        EXPECT_EQ(odds.moneyNeeded.max, 6 * 3 * 10 + 5 * 10);
    }
}

// Batches that end before their first round: one item, or no more than the keep-count.
TEST(ExactOdds, BatchesThatNeverStartEndAtPlus3WithEveryItem) {
    struct NoRoundCase {
        int items;
        int keepCount;
    };
    // {1, 0} and {1, -5} still have no round because a keep-count below one counts as one; {0, 1}
    // is the empty batch.
    const NoRoundCase cases[] = {{1, 1}, {1, 0}, {1, -5}, {5, 5}, {5, 99}, {30, 30}, {0, 1}};
    for (const auto& [items, keepCount] : cases) {
        ExactOddsSettings settings = Batch(items, 40, keepCount);
        settings.money.itemPrice = 100;
        settings.money.scrollPrice = 7;
        settings.money.crystalsPerItem = 2;
        settings.money.crystalPrice = 3;
        const ExactOdds odds = ComputeExactOdds(settings);
        EXPECT_EQ(odds.levels[3].endsHere, 1) << items << " items, keep " << keepCount;
        EXPECT_EQ(odds.levels[4].endsHereOrHigher, 0) << items << " items, keep " << keepCount;
        EXPECT_EQ(odds.itemsLeft[items], 1) << items << " items, keep " << keepCount;
        // No scroll is spent after +3, so the distribution is the single point at zero.
        EXPECT_EQ(odds.scrollsAfterPlus3, std::vector<double>{1});
        // Item price plus 3 scrolls to reach +3 per item; with no round there is no scroll after
        // +3 and no loss.
        const std::int64_t money = items * 100 + items * 3 * 7;
        EXPECT_EQ(odds.moneyNeeded.median, money);
        EXPECT_EQ(odds.moneyNeeded.max, money);
        EXPECT_EQ(odds.meanCrystalValue, 0);
    }
}

TEST(ExactOdds, KeepCountBelowOneCountsAsOne) {
    // Keep-count one is the reference that 0 and -3 must match in both distributions.
    const ExactOdds asOne = ComputeExactOdds(Batch(12, 45, 1));
    for (const int keepCount : {0, -3}) {
        const ExactOdds odds = ComputeExactOdds(Batch(12, 45, keepCount));
        EXPECT_EQ(odds.itemsLeft, asOne.itemsLeft);
        EXPECT_EQ(odds.scrollsAfterPlus3, asOne.scrollsAfterPlus3);
    }
}

TEST(ExactOdds, BlessedScrollsChangeThePriceAfterPlus3AndLeaveNoCrystals) {
    ExactOddsSettings settings = Batch(10, 60);
    settings.money.scrollPrice = 100;
    settings.money.blessedScrollPrice = 3'000;
    settings.money.crystalsPerItem = 4;
    settings.money.crystalPrice = 25;
    // The same settings are solved twice, ordinary and then blessed after +3, so each field can be
    // compared across the two.
    const ExactOdds ordinary = ComputeExactOdds(settings);
    settings.blessedAfterPlus3 = true;
    const ExactOdds blessed = ComputeExactOdds(settings);

    // The kind of scroll after +3 changes prices only, never the odds of an attempt.
    EXPECT_EQ(blessed.scrollsAfterPlus3, ordinary.scrollsAfterPlus3);
    // The 3 scrolls per item that reach +3 are priced as ordinary scrolls in both runs.
    EXPECT_EQ(blessed.scrollsToPlus3Cost, ordinary.scrollsToPlus3Cost);  // always ordinary scrolls
    EXPECT_EQ(ordinary.scrollPriceAfterPlus3, 100);
    EXPECT_EQ(blessed.scrollPriceAfterPlus3, 3'000);
    // 3,000 / 100 = 30, over the shared scroll-count distribution.
    EXPECT_DOUBLE_EQ(blessed.meanScrollsAfterPlus3Cost, 30 * ordinary.meanScrollsAfterPlus3Cost);
    // 10 items x 3 ordinary scrolls at 100, plus the cap of 11 x 10 = 110 blessed scrolls at
    // 3,000.
    EXPECT_EQ(blessed.moneyNeeded.max, 10 * 3 * 100 + 110 * 3'000);

    // 4 crystals x 25 per lost item.
    EXPECT_EQ(ordinary.crystalValuePerLostItem, UInt128{100});
    EXPECT_NEAR(static_cast<double>(ordinary.meanCrystalValue), 100 * (10 - ordinary.meanItemsLeft),
                1e-9);
    // With blessed scrolls a lost item is worth nothing, although the crystal fields are set.
    EXPECT_EQ(blessed.crystalValuePerLostItem, UInt128{});
    EXPECT_EQ(blessed.meanCrystalValue, 0);
}

TEST(ExactOdds, CrystalValueBeyondTheSigned64BitRangeStaysExact) {
    // At 1 % almost every item fails, and the crystal fields are at the int32 maximum, so their
    // product per item is near 2^62.
    ExactOddsSettings settings = Batch(30, 1);
    settings.money.crystalsPerItem = 2147483647;
    settings.money.crystalPrice = 2147483647;
    const ExactOdds odds = ComputeExactOdds(settings);
    const std::uint64_t perItem = 4611686014132420609u;  // (2^31 - 1)^2
    EXPECT_EQ(odds.crystalValuePerLostItem, UInt128{perItem});
    // Nearly always 29 items are lost: far beyond 2^63.
    const long double expected = (30 - odds.meanItemsLeft) * static_cast<long double>(perItem);
    // Above 2^63 the total cannot be held in a signed 64-bit value.
    EXPECT_GT(odds.meanCrystalValue, std::ldexp(1.0L, 63));
    // Compared as a ratio, since an absolute tolerance means nothing at this size.
    EXPECT_NEAR(static_cast<double>(odds.meanCrystalValue / expected), 1, 1e-14);
}

TEST(ExactOdds, RefusesSettingsOutsideTheirRanges) {
    // Start from defaults so that only the field under test is out of range.
    ExactOddsSettings settings;
    // Item counts must lie in 0..30; 31 is just past the top.
    for (const int items : {-1, 31, 1000}) {
        settings.itemCount = items;
        EXPECT_THROW(ComputeExactOdds(settings), std::invalid_argument) << items;
    }
    settings.itemCount = 15;
    // A pointer to each std::int32_t field of MoneySettings, so one loop makes each field -1 on a
    // fresh copy of valid settings.
    for (std::int32_t MoneySettings::*field :
         {&MoneySettings::itemPrice, &MoneySettings::scrollPrice,
          &MoneySettings::blessedScrollPrice, &MoneySettings::crystalsPerItem,
          &MoneySettings::crystalPrice}) {
        ExactOddsSettings negative = settings;
        negative.money.*field = -1;
        EXPECT_THROW(ComputeExactOdds(negative), std::invalid_argument);
    }
    const ExactOdds odds = ComputeExactOdds(settings);
    // Zero, negative, above one and NaN are each refused as quantiles.
    for (const double quantile : {0.0, -0.5, 1.5, std::nan("")}) {
        EXPECT_THROW(MoneyNeededQuantile(odds, quantile), std::invalid_argument) << quantile;
    }
}

TEST(ExactOdds, QuantilesAreTheSmallestAmountsThatReachTheirProbability) {
    // 30 items at 50 % give a long scroll-count distribution, up to 330 scrolls.
    ExactOddsSettings settings = Batch(30, 50);
    settings.money.scrollPrice = 3;
    const ExactOdds odds = ComputeExactOdds(settings);
    // 30 items x 3 scrolls to reach +3, at price 3.
    const std::int64_t fixedCost = 30 * 3 * 3;
    for (const double quantile : {0.01, 0.5, 0.9, 0.99, 0.999999}) {
        const std::int64_t amount = MoneyNeededQuantile(odds, quantile);
        // Every amount must be fixed costs plus a whole number of scrolls after +3.
        ASSERT_EQ((amount - fixedCost) % 3, 0);
        const auto scrolls = static_cast<std::size_t>((amount - fixedCost) / 3);
        const double atMost = std::accumulate(odds.scrollsAfterPlus3.begin(),
                                              odds.scrollsAfterPlus3.begin() + scrolls + 1, 0.0);
        // The cumulative chance up to that scroll count reaches the quantile, allowing for
        // rounding in the sum.
        EXPECT_GE(atMost, quantile - 1e-12) << quantile;
        // One scroll fewer stays below it, so the amount is the smallest that qualifies; e.g. in
        // the two-item case at 0.5, 1 scroll reaches exactly 1/2 while 0 scrolls has 0.
        EXPECT_LT(atMost - odds.scrollsAfterPlus3[scrolls], quantile) << quantile;
    }
    // The stored median, p90 and p99 are these same quantiles.
    EXPECT_EQ(MoneyNeededQuantile(odds, 0.5), odds.moneyNeeded.median);
    EXPECT_EQ(MoneyNeededQuantile(odds, 0.9), odds.moneyNeeded.p90);
    EXPECT_EQ(MoneyNeededQuantile(odds, 0.99), odds.moneyNeeded.p99);
    EXPECT_LE(odds.moneyNeeded.p99, odds.moneyNeeded.max);
    // The maximum is the cap, 11 rounds x 30 items.
    EXPECT_EQ(odds.moneyNeeded.max, fixedCost + 330 * 3);
}

// Sweeps item counts, chances (clamped ones too) and keep-counts; every distribution must sum to
// 1, and every stored mean must match its distribution.
TEST(ExactOdds, ProbabilitiesSumToOne) {
    for (const int items : {0, 1, 2, 3, 7, 15, 29, 30}) {
        for (const int chance : {-5, 0, 1, 2, 10, 33, 40, 50, 70, 97, 99, 100, 150}) {
            for (const int keepCount : {0, 1, 2, 5, 29, 99}) {
                const ExactOdds odds = ComputeExactOdds(Batch(items, chance, keepCount));
                double levels = 0;
                for (int level = 3; level <= kMaxLevel; ++level) {
                    const LevelOdds& at = odds.levels[level];
                    ASSERT_GE(at.endsHere, 0);
                    ASSERT_GE(at.endsHereOrHigher, at.endsHere);
                    levels += at.endsHere;
                }
                const auto where = ::testing::Message() << items << " items, chance " << chance
                                                        << ", keep " << keepCount;
                EXPECT_NEAR(levels, 1, kExact) << where;
                // Ending at +3 and ending at +4 or above must split all batches between them.
                EXPECT_NEAR(odds.levels[4].endsHereOrHigher + odds.levels[3].endsHere, 1, kExact)
                    << where;
                EXPECT_NEAR(Sum(odds.itemsLeft), 1, kExact) << where;
                EXPECT_NEAR(Sum(odds.scrollsAfterPlus3), 1, kExact) << where;
                EXPECT_NEAR(odds.meanItemsLeft, Mean(odds.itemsLeft), kExact) << where;
                // Looser, since scroll counts of up to 330 scale the rounding in the mean.
                EXPECT_NEAR(odds.meanScrollsAfterPlus3, Mean(odds.scrollsAfterPlus3), 1e-10)
                    << where;
            }
        }
    }
}

// Summed from +14 down, "here or higher" passed 1 and the level below it by rounding, and read
// 100 % while a lower level still had a chance.
TEST(ExactOdds, HereOrHigherNeverRisesNorReachesOneAboveALevelThatCanEnd) {
    for (const int items : {2, 9, 15, 23, 30}) {
        for (const int chance : {1, 37, 60, 85, 91, 92, 95, 98, 99}) {
            for (const int keepCount : {1, 2, 7}) {
                const ExactOdds odds = ComputeExactOdds(Batch(items, chance, keepCount));
                const auto where = ::testing::Message() << items << " items, chance " << chance
                                                        << ", keep " << keepCount;
                ASSERT_EQ(odds.levels[3].endsHereOrHigher, 1) << where;
                // Running total of the chance of ending below the current level.
                double below = odds.levels[3].endsHere;
                for (int level = 4; level <= kMaxLevel; ++level) {
                    const LevelOdds& at = odds.levels[level];
                    EXPECT_LE(at.endsHereOrHigher, odds.levels[level - 1].endsHereOrHigher)
                        << where << ", +" << level;
                    EXPECT_GE(at.endsHereOrHigher, at.endsHere) << where << ", +" << level;
                    // Once a lower level can end the batch, reaching this level or higher cannot
                    // be certain.
                    if (below > 0) {
                        EXPECT_LT(at.endsHereOrHigher, 1) << where << ", +" << level;
                    }
                    below += at.endsHere;
                }
            }
        }
    }
}

// Runs the real experiment once for every sequence of attempt outcomes, depth first: each
// experiment takes the outcomes of the path so far and then successes, and the next path fails
// the last success that is followed only by failures.
class EveryOutcome : public RandomSource {
  public:
    // Called once per attempt; each call uses the next outcome on the path, and a run that goes
    // further than the path extends it with a success.
    std::uint32_t Below(std::uint32_t bound) override {
        // Every attempt must draw against 100, the percent scale that the success and failure
        // chances assume.
        EXPECT_EQ(bound, 100u);
        if (taken_ == path_.size()) {
            path_.push_back(false);
        }
        return path_[taken_++] ? testing::kFailure : testing::kSuccess;
    }
    // Multiplies the chances of the outcomes this run used; e.g. success then failure at 40 %
    // gives 0.4 x 0.6 = 0.24.
    double PathProbability(double success, double failure) const {
        double probability = 1;
        for (std::size_t i = 0; i < taken_; ++i) {
            probability *= path_[i] ? failure : success;
        }
        return probability;
    }
    // Steps like a binary counter from the end: trailing failures are dropped and the last success
    // becomes a failure. Returns false once every position is a failure, after all paths have run.
    bool NextPath() {
        // Keeps only the outcomes the last run consumed, so the counter steps the path that was
        // actually taken.
        path_.resize(taken_);
        while (!path_.empty() && path_.back()) {
            path_.pop_back();
        }
        // The next run reads the path again from its start.
        taken_ = 0;
        if (path_.empty()) {
            return false;
        }
        path_.back() = true;
        return true;
    }

  private:
    std::vector<bool> path_;  // true: the attempt fails
    // How many outcomes the current run has used so far.
    std::size_t taken_ = 0;
};

TEST(ExactOdds, AgreesWithEveryOutcomeOfTheExperimentItself) {
    struct EnumeratedCase {
        int items;
        int chance;
        int keepCount;
        bool blessed;
    };
    const EnumeratedCase cases[] = {
        {2, 50, 1, false}, {2, 3, 1, true},   {3, 40, 1, false}, {3, 91, 2, false},
        {4, 73, 1, true},  {4, 10, 1, false}, {4, 55, 3, false}, {5, 60, 2, false},
    };
    for (const auto& [items, chance, keepCount, blessed] : cases) {
        testing::MemoryWindow window;
        window.counts[CountField::ChancePercent] = chance;
        window.counts[CountField::KeepCount] = keepCount;
        window.blessed = blessed;
        // One money unit per scroll and per lost item: the costs count scrolls and items.
        window.moneyFields[MoneyField::ScrollPrice] = "000'000'000'001";
        window.moneyFields[MoneyField::BlessedScrollPrice] = "000'000'000'001";
        window.moneyFields[MoneyField::CrystalsPerItem] = "000'000'000'001";
        window.moneyFields[MoneyField::CrystalPrice] = "000'000'000'001";
        // Per-attempt chances that weight each enumerated path.
        const double success = chance / 100.0;
        const double failure = (100 - chance) / 100.0;

        std::vector<double> levels(kMaxLevel + 1, 0.0);
        std::vector<double> itemsLeft(items + 1, 0.0);
        // The most scrolls after +3 is one per item in each of 11 rounds.
        std::vector<double> scrolls(items * 11 + 1, 0.0);
        double meanItemsLost = 0;
        EveryOutcome outcomes;
        // Each path runs once; the weights of all paths add to 1.
        do {
            // Every run starts with an empty log.
            window.log.clear();
            const ExperimentResult result = testing::OneExperiment(window, outcomes, items);
            const double probability = outcomes.PathProbability(success, failure);
            levels[result.level] += probability;
            itemsLeft[result.itemCount] += probability;
            // At price 1 the cost after +3 equals the scroll count, so it serves as an index.
            scrolls[result.scrollsAfterPlus3Cost] += probability;
            // With one crystal at price 1, the crystal value equals the number of items lost.
            meanItemsLost += probability * static_cast<double>(result.crystalValue.low);
        } while (outcomes.NextPath());

        ExactOddsSettings settings = Batch(items, chance, keepCount);
        settings.blessedAfterPlus3 = blessed;
        // The same unit prices as the window, so exact scroll and crystal figures count scrolls
        // and items.
        settings.money.scrollPrice = settings.money.blessedScrollPrice = 1;
        settings.money.crystalsPerItem = settings.money.crystalPrice = 1;
        const ExactOdds odds = ComputeExactOdds(settings);
        const auto where = ::testing::Message()
                           << items << " items, chance " << chance << ", keep " << keepCount;
        for (int level = 3; level <= kMaxLevel; ++level) {
            EXPECT_NEAR(odds.levels[level].endsHere, levels[level], kExact)
                << where << ", +" << level;
        }
        for (int left = 0; left <= items; ++left) {
            EXPECT_NEAR(odds.itemsLeft[left], itemsLeft[left], kExact) << where << ", " << left;
        }
        // Trims or pads the enumerated counts to the exact vector's length before comparing them
        // one by one.
        scrolls.resize(odds.scrollsAfterPlus3.size());
        for (std::size_t spent = 0; spent < scrolls.size(); ++spent) {
            EXPECT_NEAR(odds.scrollsAfterPlus3[spent], scrolls[spent], kExact)
                << where << ", " << spent;
        }
        // With blessed scrolls the exact mean crystal value must be zero, whatever the runs
        // record.
        EXPECT_NEAR(static_cast<double>(odds.meanCrystalValue), blessed ? 0 : meanItemsLost, kExact)
            << where;
    }
}

// The same model solved backwards from each state, with the successes of a round built attempt
// by attempt rather than from binomial terms.
class BackwardModel {
  public:
    // Distributions from one state on: the level where the batch ends, the items left at the end,
    // and the scrolls spent from this state.
    struct Outcome {
        std::vector<double> levels;
        std::vector<double> itemsLeft;
        std::vector<double> scrollsFromHere;
    };

    // Applies the same rules as ComputeExactOdds: keep-count at least one, and the chance clamped
    // to 0..100.
    BackwardModel(int itemCount, int chance, int keepCount)
        : itemCount_(itemCount),
          keepCount_(std::max(keepCount, 1)),
          success_(std::clamp(chance, 0, 100) / 100.0),
          failure_((100 - std::clamp(chance, 0, 100)) / 100.0) {}

    // Memoized on (level, items). The returned reference points into a std::map, whose elements
    // stay in place when later states are inserted, so a caller can hold it across recursive
    // calls.
    const Outcome& From(int level, int items) {
        const auto key = std::make_pair(level, items);
        if (const auto known = memo_.find(key); known != memo_.end()) {
            return known->second;
        }
        Outcome outcome{std::vector<double>(kMaxLevel + 1, 0.0),
                        std::vector<double>(itemCount_ + 1, 0.0),
                        std::vector<double>(itemCount_ * 11 + 1, 0.0)};
        // A state with no more items than the keep-count, or one at +14, ends the batch here with
        // all its items and no further scrolls.
        if (items <= keepCount_ || level == kMaxLevel) {
            outcome.levels[level] = 1;
            outcome.itemsLeft[items] = 1;
            outcome.scrollsFromHere[0] = 1;
            return memo_[key] = outcome;
        }
        std::vector<double> successes{1.0};  // among the items tried before the last
        // Adds one attempt at a time, so after items - 1 attempts successes[k] is the chance of k
        // successes among them; e.g. 3 items at 50 % give {1/4, 1/2, 1/4}.
        for (int attempt = 1; attempt < items; ++attempt) {
            std::vector<double> after(successes.size() + 1, 0.0);
            for (std::size_t k = 0; k < successes.size(); ++k) {
                after[k] += successes[k] * failure_;
                after[k + 1] += successes[k] * success_;
            }
            successes = after;
        }
        // No success before the last item: the round stops with that item kept untried, so it
        // spends items - 1 scrolls and leaves a single item.
        outcome.levels[level] += successes[0];
        outcome.itemsLeft[1] += successes[0];
        outcome.scrollsFromHere[items - 1] += successes[0];
        for (int k = 1; k < items; ++k) {
            // With k successes the last item is tried as well: a success carries k + 1 items up a
            // level, a failure carries k.
            for (const auto& [goOn, chance] : {std::pair{k + 1, successes[k] * success_},
                                               std::pair{k, successes[k] * failure_}}) {
                // Skips branches with no chance, so no unreachable state is solved or stored.
                if (chance == 0) {
                    continue;
                }
                const Outcome& later = From(level + 1, goOn);
                for (int l = 0; l <= kMaxLevel; ++l) {
                    outcome.levels[l] += chance * later.levels[l];
                }
                for (int left = 0; left <= itemCount_; ++left) {
                    outcome.itemsLeft[left] += chance * later.itemsLeft[left];
                }
                // This round spent one scroll per item, so every later count shifts up by items;
                // the bound keeps the shifted index inside the vector.
                for (std::size_t s = 0; s + items < outcome.scrollsFromHere.size(); ++s) {
                    outcome.scrollsFromHere[s + items] += chance * later.scrollsFromHere[s];
                }
            }
        }
        return memo_[key] = outcome;
    }

  private:
    int itemCount_;
    int keepCount_;
    double success_;
    double failure_;
    // Solved states keyed by (level, items).
    std::map<std::pair<int, int>, Outcome> memo_;
};

TEST(ExactOdds, AgreesWithABackwardSolutionOfTheSameModel) {
    for (const int items : {2, 7, 15, 30}) {
        for (const int chance : {1, 13, 40, 50, 87, 99}) {
            for (const int keepCount : {1, 3}) {
                BackwardModel model(items, chance, keepCount);
                // The whole batch starts at +3.
                const BackwardModel::Outcome& expected = model.From(3, items);
                const ExactOdds odds = ComputeExactOdds(Batch(items, chance, keepCount));
                const auto where = ::testing::Message() << items << " items, chance " << chance
                                                        << ", keep " << keepCount;
                for (int level = 3; level <= kMaxLevel; ++level) {
                    EXPECT_NEAR(odds.levels[level].endsHere, expected.levels[level], kExact)
                        << where << ", +" << level;
                }
                for (int left = 0; left <= items; ++left) {
                    EXPECT_NEAR(odds.itemsLeft[left], expected.itemsLeft[left], kExact)
                        << where << ", " << left << " left";
                }
                // The exact vector may be shorter than the 11 x items cap; entries past its end
                // are taken as 0.
                ASSERT_LE(odds.scrollsAfterPlus3.size(), expected.scrollsFromHere.size());
                for (std::size_t s = 0; s < expected.scrollsFromHere.size(); ++s) {
                    const double exact =
                        s < odds.scrollsAfterPlus3.size() ? odds.scrollsAfterPlus3[s] : 0.0;
                    EXPECT_NEAR(exact, expected.scrollsFromHere[s], kExact)
                        << where << ", " << s << " scrolls";
                }
            }
        }
    }
}

TEST(ExactOdds, AgreesWithASeededSamplingRun) {
    struct SampledCase {
        int items;
        int chance;
        int keepCount;
        std::uint64_t seed;
    };
    constexpr int kExperiments = 20000;
    const SampledCase cases[] = {{15, 40, 1, 11}, {30, 70, 1, 12}, {30, 50, 4, 13}, {5, 10, 1, 14}};
    for (const auto& [items, chance, keepCount, seed] : cases) {
        testing::MemoryWindow window;
        window.counts[CountField::ChancePercent] = chance;
        window.counts[CountField::KeepCount] = keepCount;
        // At price 1 the cost after +3 counts scrolls.
        window.moneyFields[MoneyField::ScrollPrice] = "000'000'000'001";
        // A fixed seed makes each run draw the same outcomes every time.
        SeededRandom random(seed);
        std::vector<double> levels(kMaxLevel + 1, 0.0);
        double itemsLeft = 0;
        double scrolls = 0;
        for (int experiment = 0; experiment < kExperiments; ++experiment) {
            window.log.clear();
            const ExperimentResult result = testing::OneExperiment(window, random, items);
            // Counts the runs that end at each level.
            ++levels[result.level];
            itemsLeft += static_cast<double>(result.itemCount);
            scrolls += static_cast<double>(result.scrollsAfterPlus3Cost);
        }

        const ExactOdds odds = ComputeExactOdds(Batch(items, chance, keepCount));
        const auto where = ::testing::Message()
                           << items << " items, chance " << chance << ", keep " << keepCount;
        // Five standard errors: at these fixed seeds a test passes or fails for good.
        for (int level = 3; level <= kMaxLevel; ++level) {
            const double p = odds.levels[level].endsHere;
            // The 1/N term keeps the bound above zero where p is 0 or 1, allowing a difference of
            // one run.
            const double bound = 5 * std::sqrt(p * (1 - p) / kExperiments) + 1.0 / kExperiments;
            EXPECT_NEAR(levels[level] / kExperiments, p, bound) << where << ", +" << level;
        }
        // The sample mean must lie within five standard errors taken from the exact variance; 1e-9
        // covers distributions with no variance.
        EXPECT_NEAR(itemsLeft / kExperiments, odds.meanItemsLeft,
                    5 * std::sqrt(Variance(odds.itemsLeft) / kExperiments) + 1e-9)
            << where;
        EXPECT_NEAR(scrolls / kExperiments, odds.meanScrollsAfterPlus3,
                    5 * std::sqrt(Variance(odds.scrollsAfterPlus3) / kExperiments) + 1e-9)
            << where;
    }
}

TEST(ReadExactOddsSettings, ReadsWhatARunWouldRead) {
    testing::MemoryWindow window;
    window.counts[CountField::ItemCount] = 30;
    window.counts[CountField::ChancePercent] = 70;
    window.counts[CountField::KeepCount] = 2;
    // Money fields are grouped digit text and read as the numbers they show.
    window.moneyFields[MoneyField::ItemPrice] = "000'001'000'000";
    window.moneyFields[MoneyField::ScrollPrice] = "000'000'025'000";
    window.moneyFields[MoneyField::CrystalsPerItem] = "000'000'000'010";
    window.moneyFields[MoneyField::CrystalPrice] = "000'000'000'300";
    // Without blessed scrolls a run never reads the blessed price, so it cannot fail here.
    window.moneyFields[MoneyField::BlessedScrollPrice] = "999'999'999'999";
    ExactOddsSettings settings = ReadExactOddsSettings(window);
    EXPECT_EQ(settings.itemCount, 30);
    EXPECT_EQ(settings.chancePercent, 70);
    EXPECT_EQ(settings.keepCount, 2);
    EXPECT_FALSE(settings.blessedAfterPlus3);
    EXPECT_EQ(settings.money.itemPrice, 1'000'000);
    EXPECT_EQ(settings.money.scrollPrice, 25'000);
    EXPECT_EQ(settings.money.crystalsPerItem, 10);
    EXPECT_EQ(settings.money.crystalPrice, 300);

    window.blessed = true;
    // With blessed scrolls on, the blessed price is read, and 999'999'999'999 does not fit the
    // std::int32_t money fields, so reading fails.
    EXPECT_THROW(ReadExactOddsSettings(window), ConversionError);
    window.moneyFields[MoneyField::BlessedScrollPrice] = "000'000'100'000";
    window.moneyFields[MoneyField::CrystalPrice] = "   '   '   '   ";  // not read with blessed
    settings = ReadExactOddsSettings(window);
    EXPECT_TRUE(settings.blessedAfterPlus3);
    EXPECT_EQ(settings.money.blessedScrollPrice, 100'000);

    window.blessed = false;
    // Without blessed scrolls the crystal price is read again, and the blank field cannot be
    // converted.
    EXPECT_THROW(ReadExactOddsSettings(window), ConversionError);
    // A batch that never has a round never reads a round's fields.
    window.counts[CountField::KeepCount] = 30;
    // The crystal price is left unread and stays 0.
    EXPECT_EQ(ReadExactOddsSettings(window).money.crystalPrice, 0);
}

}  // namespace
}  // namespace calc
