#pragma once

// Times of one user action in a window, started on fresh memory, and their medians, for the
// benchmarks that alternate an action with its baseline in one loop.

#include <malloc.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <vector>

namespace bench {

struct Timing {
    double wallMs = 0;
    double cpuMs = 0;  // of the process: the machine may be shared, and waits are not the call's
};

inline double CpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The call's times, started on fresh memory (the freed pages given back to the system, so that
// the call pays for the pages it touches as a first click does); what it leaves to paint is
// painted after.
inline Timing TimedOnFreshMemory(const std::function<void()>& call) {
    malloc_trim(0);
    const double cpuStart = CpuMilliseconds();
    const auto start = std::chrono::steady_clock::now();
    call();
    const std::chrono::duration<double, std::milli> elapsed =
        std::chrono::steady_clock::now() - start;
    const double cpu = CpuMilliseconds() - cpuStart;
    QCoreApplication::processEvents();
    return {elapsed.count(), cpu};
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

inline double Median(const std::vector<Timing>& timings, double Timing::*figure) {
    std::vector<double> values;
    for (const Timing& timing : timings) {
        values.push_back(timing.*figure);
    }
    return Median(values);
}

}  // namespace bench
