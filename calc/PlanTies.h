#pragma once

// The ties of the plan's best choices. Amounts that differ by rounding alone tie, and a choice
// list runs from fewer items to more, ordinary scrolls before blessed ones, so the first of the
// tied is the one with fewer items, then with ordinary scrolls.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace calc::detail {

inline constexpr double kPlanTieTolerance = 1e-12;  // relative

enum class Best { Lowest, Highest };

// Narrows the candidates, in their order, to those whose value ties with the best one. The
// values are of a double's precision, some beyond its range (money per item): they are compared
// in double arithmetic, scaled by the power of two that brings the best one into [0.5, 1), so
// that the ties are the same whatever the width of long double.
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
    int exponent = 0;
    if (std::isfinite(bestValue)) {
        std::frexp(bestValue, &exponent);
    }
    const auto scaled = [exponent](long double value) {
        // A value too far from the best one for a double ties with nothing, whatever its size.
        constexpr long double kLargest = std::numeric_limits<double>::max();
        return static_cast<double>(std::clamp(std::ldexp(value, -exponent), -kLargest, kLargest));
    };
    const double scaledBest = scaled(bestValue);
    const double slack = kPlanTieTolerance * std::fabs(scaledBest);
    std::erase_if(candidates, [&](std::size_t index) {
        const double value = scaled(valueOf(index));
        return best == Best::Highest ? value < scaledBest - slack : value > scaledBest + slack;
    });
}

}  // namespace calc::detail
