#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "UInt128.h"

namespace calc {

class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // A uniformly distributed integer from 0 to bound - 1; bound >= 1.
    virtual std::uint32_t Below(std::uint32_t bound) = 0;
    // As many draws of Below in turn, in one call: the attempts of a round.
    virtual void FillBelow(std::uint32_t bound, std::span<std::uint32_t> draws) {
        for (std::uint32_t& draw : draws) {
            draw = Below(bound);
        }
    }
};

// The 64-bit Mersenne Twister, std::mt19937_64, written out so that a draw inlines into the
// bounded draw around it (the library's is not inlined); it gives the same numbers.
class MersenneTwister64 {
  public:
    explicit MersenneTwister64(std::uint64_t seed);

    std::uint64_t operator()() {
        if (next_ == kStateSize) {
            Twist();
        }
        std::uint64_t x = state_[next_++];
        x ^= (x >> 29) & 0x5555555555555555u;
        x ^= (x << 17) & 0x71D67FFFEDA60000u;
        x ^= (x << 37) & 0xFFF7EEE000000000u;
        return x ^ (x >> 43);
    }

  private:
    static constexpr std::size_t kStateSize = 312;
    void Twist();

    std::array<std::uint64_t, kStateSize> state_;
    std::size_t next_ = kStateSize;
};

// The same seed gives the same draws with every compiler and standard library: the engine is
// fully specified and the bounded draw is our own. A round's draws are made in one call, each
// without one.
class SeededRandom final : public RandomSource {
  public:
    explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}

    std::uint32_t Below(std::uint32_t bound) override { return Draw(bound); }
    void FillBelow(std::uint32_t bound, std::span<std::uint32_t> draws) override {
        for (std::uint32_t& draw : draws) {
            draw = Draw(bound);
        }
    }

  private:
    std::uint32_t Draw(std::uint32_t bound) {
        // The high half of draw * bound, rejecting the few low halves that would favour some
        // values (Lemire's method): unbiased, and without a division in all but the rarest draws.
        UInt128 product = Multiply(engine_(), bound);
        if (product.low < bound) {
            const std::uint64_t rejected = (0 - std::uint64_t{bound}) % bound;
            while (product.low < rejected) {
                product = Multiply(engine_(), bound);
            }
        }
        return static_cast<std::uint32_t>(product.high);
    }

    MersenneTwister64 engine_;
};

// A seed from the high-resolution clock, as every START takes one: below 2^53, so that every
// JSON reader, JavaScript's included, reads the seed of a document as the very number written.
inline constexpr std::uint64_t kMostClockSeed = std::uint64_t{1} << 53;
std::uint64_t ClockSeed();

}  // namespace calc
