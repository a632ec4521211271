#pragma once

// The ties of the plan's best choices. Amounts that differ by rounding alone tie, and a choice
// list runs from fewer items to more, ordinary scrolls before blessed ones, so the first of the
// tied is the one with fewer items, then with ordinary scrolls.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace calc::detail {

inline constexpr long double kPlanTieTolerance = 1e-12L;  // relative

enum class Best { Lowest, Highest };

// Narrows the candidates, in their order, to those whose value ties with the best one.
template <typename ValueOf>
void KeepTiedBest(std::vector<std::size_t>& candidates, ValueOf valueOf, Best best) {
    if (candidates.empty()) {
        return;
    }
    long double bestValue = valueOf(candidates.front());
    for (const std::size_t index : candidates) {
        const long double value = valueOf(index);
        bestValue = best == Best::Highest ? std::max(bestValue, value) : std::min(bestValue, value);
    }
    const long double slack = kPlanTieTolerance * std::fabs(bestValue);
    std::erase_if(candidates, [&](std::size_t index) {
        const long double value = valueOf(index);
        return best == Best::Highest ? value < bestValue - slack : value > bestValue + slack;
    });
}

}  // namespace calc::detail
