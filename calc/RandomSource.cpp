#include "RandomSource.h"

#include <chrono>

namespace calc {

MersenneTwister64::MersenneTwister64(std::uint64_t seed) {
    state_[0] = seed;
    for (std::size_t i = 1; i < kStateSize; ++i) {
        state_[i] = 6364136223846793005u * (state_[i - 1] ^ (state_[i - 1] >> 62)) + i;
    }
}

void MersenneTwister64::Twist() {
    constexpr std::size_t kShift = 156;
    // The low bit, which is random, selects the matrix through a mask: as a branch it was
    // mispredicted on half the words, which made a twist ten times slower.
    const auto twisted = [](std::uint64_t upper, std::uint64_t lower, std::uint64_t shifted) {
        const std::uint64_t x = (upper & 0xFFFFFFFF80000000u) | (lower & 0x7FFFFFFFu);
        return shifted ^ (x >> 1) ^ ((0 - (x & 1)) & 0xB5026F5AA96619E9u);
    };
    // In three stretches, so that no index wraps around.
    std::size_t i = 0;
    for (; i < kStateSize - kShift; ++i) {
        state_[i] = twisted(state_[i], state_[i + 1], state_[i + kShift]);
    }
    for (; i < kStateSize - 1; ++i) {
        state_[i] = twisted(state_[i], state_[i + 1], state_[i + kShift - kStateSize]);
    }
    state_[i] = twisted(state_[i], state_[0], state_[kShift - 1]);
    next_ = 0;
}

std::uint64_t ClockSeed() {
    // The clock's low bits, which change fastest; its count since the epoch is about 2^61.
    return static_cast<std::uint64_t>(
               std::chrono::high_resolution_clock::now().time_since_epoch().count()) &
           (kMostClockSeed - 1);
}

}  // namespace calc
