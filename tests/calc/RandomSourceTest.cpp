#include "RandomSource.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

namespace calc {
namespace {

TEST(RandomSource, MakesTheNumbersOfTheStandardEngine) {
    for (const std::uint64_t seed :
         {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{5489},
          std::uint64_t{0x9E3779B97F4A7C15}, std::numeric_limits<std::uint64_t>::max()}) {
        MersenneTwister64 ours(seed);
        std::mt19937_64 standard(seed);
        for (int draw = 0; draw < 2000; ++draw) {  // several refills of the state
            ASSERT_EQ(ours(), standard()) << "seed " << seed << ", draw " << draw;
        }
    }
    // The value the standard gives for the 10000th draw after the default seed.
    MersenneTwister64 engine(5489);
    for (int draw = 1; draw < 10000; ++draw) {
        engine();
    }
    EXPECT_EQ(engine(), 9981545732273789042u);
}

TEST(RandomSource, DrawsBelowTheBoundWithoutFavouringAValue) {
    SeededRandom random(3);
    std::uint32_t counts[100] = {};
    for (int draw = 0; draw < 100000; ++draw) {
        const std::uint32_t value = random.Below(100);
        ASSERT_LT(value, 100u);
        ++counts[value];
    }
    for (const std::uint32_t count : counts) {
        EXPECT_NEAR(count, 1000, 160);  // five standard deviations
    }
    // A bound that rejects nearly half of the raw draws still ends.
    SeededRandom wide(4);
    const std::uint32_t bound = (1u << 31) + 1;
    for (int draw = 0; draw < 1000; ++draw) {
        ASSERT_LT(wide.Below(bound), bound);
    }
}

TEST(RandomSource, TakesClockSeedsThatADoubleHoldsExactly) {
    for (int draw = 0; draw < 1000; ++draw) {
        const std::uint64_t seed = ClockSeed();
        ASSERT_LT(seed, kMostClockSeed);
        ASSERT_EQ(static_cast<std::uint64_t>(static_cast<double>(seed)), seed);
    }
}

}  // namespace
}  // namespace calc
