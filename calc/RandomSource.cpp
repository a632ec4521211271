#include "RandomSource.h"

#include <chrono>

#include "UInt128.h"

namespace calc {

std::uint32_t SeededRandom::Below(std::uint32_t bound) {
    // The high half of draw * bound, rejecting the few low halves that would favour some values
    // (Lemire's method): unbiased, and without a division in all but the rarest draws.
    UInt128 product = Multiply(engine_(), bound);
    if (product.low < bound) {
        const std::uint64_t rejected = (0 - std::uint64_t{bound}) % bound;
        while (product.low < rejected) {
            product = Multiply(engine_(), bound);
        }
    }
    return static_cast<std::uint32_t>(product.high);
}

std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

}  // namespace calc
