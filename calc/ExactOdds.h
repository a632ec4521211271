#pragma once

// The experiment solved exactly instead of sampled. One experiment is a small Markov chain over
// (level, items left, scrolls spent after +3), and each round moves it by a binomial step, so the
// whole distribution of its end comes from one pass over the levels. The model is the one that
// RunExperiment (Experiment.h) samples: each attempt succeeds with probability chance / 100, a
// keep-count below 1 counts as 1, and a last item whose companions all failed is kept untried.

#include <array>
#include <cstdint>
#include <vector>

#include "Experiment.h"
#include "Settings.h"
#include "UInt128.h"

namespace calc {

// The largest batch the exact computation takes: the window's largest item count.
inline constexpr std::int32_t kMaxExactItemCount = 30;

struct ExactOddsSettings {
    std::int32_t itemCount = Range(CountField::ItemCount).initial;  // 0 to kMaxExactItemCount
    // Below 0 every attempt fails, above 100 every one succeeds.
    std::int32_t chancePercent = Range(CountField::ChancePercent).initial;
    std::int32_t keepCount = Range(CountField::KeepCount).initial;
    bool blessedAfterPlus3 = false;
    MoneySettings money;

    friend bool operator==(const ExactOddsSettings&, const ExactOddsSettings&) = default;
};

struct LevelOdds {
    double endsHere = 0;
    double endsHereOrHigher = 0;
};

// Amounts of money needed to start enchanting: items, scrolls to +3 and scrolls after +3.
struct MoneyNeededOdds {
    double mean = 0;
    // Each the smallest amount m with P(money needed <= m) >= q, for q = 0.5, 0.9 and 0.99.
    std::int64_t median = 0;
    std::int64_t p90 = 0;
    std::int64_t p99 = 0;
    std::int64_t max = 0;  // the largest amount any experiment can need
};

struct ExactOdds {
    ExactOddsSettings settings;  // those it was computed from
    // Index = level; only 3 to kMaxLevel are filled. "Here or higher" is exactly 1 at +3, never
    // rises from one level to the next, stays below 1 above a level with any chance of ending
    // and is never below the chance of ending at its own level.
    std::array<LevelOdds, kMaxLevel + 1> levels{};
    std::vector<double> itemsLeft;  // index = items left at the end, 0 to the item count
    double meanItemsLeft = 0;
    std::vector<double> scrollsAfterPlus3;  // index = scrolls spent after +3
    double meanScrollsAfterPlus3 = 0;

    std::int64_t itemsCost = 0;
    std::int64_t scrollsToPlus3Cost = 0;
    std::int64_t scrollPriceAfterPlus3 = 0;  // the blessed price when blessed scrolls are used
    double meanScrollsAfterPlus3Cost = 0;
    MoneyNeededOdds moneyNeeded;

    // Every lost item leaves the same crystals, so the crystal value is this times the items
    // lost; 0 with blessed scrolls. The total can pass the 64-bit range.
    UInt128 crystalValuePerLostItem;
    double meanCrystalValue = 0;
};

// Throws std::invalid_argument for an item count or a field value outside its range.
ExactOdds ComputeExactOdds(const ExactOddsSettings& settings);

// The smallest amount m with P(money needed <= m) >= quantile, 0 < quantile <= 1. A cumulative
// probability within 1e-12 of the quantile counts as reaching it, so that an exact tie lost to
// rounding stays a tie.
std::int64_t MoneyNeededQuantile(const ExactOdds& odds, double quantile);

// The settings as a run would read them from the source; throws ConversionError as the run does.
// Like the run, it reads the other fields only when a round runs, the blessed scroll price only
// with blessed scrolls and the two crystal fields only without them; a field not read stays 0.
ExactOddsSettings ReadExactOddsSettings(const SettingsSource& source);

}  // namespace calc
