#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "Experiment.h"
#include "MemoryWindow.h"

namespace calc {
namespace {

using LevelProbabilities = std::array<double, kMaxLevel + 1>;

double Binomial(int n, int k, double p) {
    double coefficient = 1;
    for (int i = 1; i <= k; ++i) {
        coefficient = coefficient * (n - k + i) / i;
    }
    return coefficient * std::pow(p, k) * std::pow(1 - p, n - k);
}

// The exact chance of each final level: the batch (items, level) is followed round by round.
LevelProbabilities ExactFinalLevels(int items, double p) {
    LevelProbabilities finalLevel{};
    std::vector<double> batch(items + 1, 0.0);  // chance of each batch size at the current level
    batch[items] = 1;
    for (int level = 3; level <= kMaxLevel; ++level) {
        std::vector<double> next(items + 1, 0.0);
        for (int n = 0; n <= items; ++n) {
            if (batch[n] == 0) {
                continue;
            }
            if (n <= 1 || level == kMaxLevel) {
                finalLevel[level] += batch[n];
                continue;
            }
            // The first n - 1 items are tried; the last one only when one of them survived.
            finalLevel[level] += batch[n] * Binomial(n - 1, 0, p);
            for (int k = 1; k <= n - 1; ++k) {
                const double chance = batch[n] * Binomial(n - 1, k, p);
                next[k + 1] += chance * p;
                next[k] += chance * (1 - p);
            }
        }
        batch = next;
    }
    return finalLevel;
}

struct DistributionCase {
    int items;
    int chance;
    std::uint64_t seed;
};

TEST(FinalLevelDistribution, MatchesTheExactProbabilities) {
    constexpr int kExperiments = 20000;
    const DistributionCase cases[] = {{15, 40, 1}, {30, 70, 2}, {2, 99, 3}, {5, 10, 4}, {4, 50, 5}};
    for (const auto& [items, chance, seed] : cases) {
        testing::MemoryWindow window;
        window.counts[CountField::ChancePercent] = chance;
        SeededRandom random(seed);
        std::array<int, kMaxLevel + 1> observed{};
        for (int experiment = 0; experiment < kExperiments; ++experiment) {
            window.log.clear();
            ++observed[testing::OneExperiment(window, random, items).level];
        }
        const LevelProbabilities expected = ExactFinalLevels(items, chance / 100.0);
        for (int level = 3; level <= kMaxLevel; ++level) {
            const double mean = kExperiments * expected[level];
            // Five standard deviations: at these fixed seeds it passes or fails for good.
            const double bound = 5 * std::sqrt(mean * (1 - expected[level])) + 3;
            EXPECT_NEAR(observed[level], mean, bound)
                << items << " items, chance " << chance << ", level " << level;
        }
    }
}

}  // namespace
}  // namespace calc
