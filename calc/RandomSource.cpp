#include "RandomSource.h"

#include <chrono>
#include <limits>

namespace calc {

std::uint32_t SeededRandom::Below(std::uint32_t bound) {
    // Rejecting the engine's lowest (2^64 mod bound) values leaves every remainder equally likely.
    const std::uint64_t rejected = (std::numeric_limits<std::uint64_t>::max() - bound + 1) % bound;
    std::uint64_t draw = engine_();
    while (draw < rejected) {
        draw = engine_();
    }
    return static_cast<std::uint32_t>(draw % bound);
}

std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

}  // namespace calc
