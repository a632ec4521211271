#pragma once

#include <cstdint>
#include <random>

namespace calc {

class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // A uniformly distributed integer from 0 to bound - 1; bound >= 1.
    virtual std::uint32_t Below(std::uint32_t bound) = 0;
};

// The same seed gives the same draws with every compiler and standard library: the engine is
// fully specified and the bounded draw is our own.
class SeededRandom : public RandomSource {
  public:
    explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}
    std::uint32_t Below(std::uint32_t bound) override;

  private:
    std::mt19937_64 engine_;
};

// A seed from the high-resolution clock, as every START takes one.
std::uint64_t ClockSeed();

}  // namespace calc
