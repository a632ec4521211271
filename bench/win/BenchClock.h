/*
 * Steady-clock durations in milliseconds and a median of samples, for the Win32 benchmarks.
 */
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace winbench {

using Clock = std::chrono::steady_clock;

inline double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // An even count gives the upper middle value, not the mean of the two; empty input gives 0.
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace winbench
