// The runner under every limit of its address space, as `ulimit -v` sets it: from the least one
// the loader maps it with up to the least one the run succeeds with, it either succeeds with the
// whole output or ends with status 4, one line on standard error and no part of a document.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <ostream>
#include <string>
#include <vector>

#include "RunnerProcess.h"

namespace {

using runner_test::Outcome;
using runner_test::RunRunner;

constexpr rlim_t kKiB = 1024;
// Narrow enough to land in the window where only the start-up's static objects fail, or only
// the last 64 KiB of stack.
constexpr rlim_t kStep = 16 * kKiB;

Outcome RunWithin(const std::vector<std::string>& arguments, rlim_t limit) {
    return RunRunner(arguments, {.addressSpaceLimit = limit});
}

// The least limit in (low, high] for which refused(limit) is false, given that it is false at
// high and that it stays false above the least one.
template <typename Refused>
rlim_t LeastAccepted(rlim_t low, rlim_t high, Refused refused) {
    while (high - low > kKiB) {
        const rlim_t middle = low + (high - low) / 2 / kKiB * kKiB;
        (refused(middle) ? low : high) = middle;
    }
    return high;
}

// Below this the loader refuses to map the runner and its libraries (status 127), before any
// code of the runner runs; the same for every command line.
[[maybe_unused]] rlim_t LeastLimitLoaded() {
    static const rlim_t least = LeastAccepted(0, 256 * 1024 * kKiB, [](rlim_t limit) {
        return RunWithin({"--version"}, limit).status == 127;
    });
    return least;
}

struct Mode {
    const char* name;
    std::vector<std::string> arguments;
    bool streamed;  // the log is written as it goes: what stands written is its beginning
    // The start of the other line it may fail with: the loader's reason when ICU, loaded only
    // for a character class, does not fit in what is left.
    std::string otherFailure = {};
    // ICU's 30 MB widen the sweep: coarser steps keep its time that of the others.
    rlim_t step = kStep;
};

void PrintTo(const Mode& mode, std::ostream* out) {
    *out << mode.name;
}

class RunnerMemory : public testing::TestWithParam<Mode> {};

TEST_P(RunnerMemory, SucceedsOrEndsWithStatusFourUnderEveryLimit) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves address space beyond any limit";
#else
    const Mode& mode = GetParam();
    const Outcome unlimited = RunRunner(mode.arguments);
    ASSERT_EQ(unlimited.status, 0) << unlimited.err;

    const rlim_t loaded = LeastLimitLoaded();
    const rlim_t succeeds = LeastAccepted(loaded, loaded + 64 * 1024 * kKiB, [&](rlim_t limit) {
        return RunWithin(mode.arguments, limit).status != 0;
    });
    ASSERT_LT(succeeds, loaded + 64 * 1024 * kKiB) << "no success within 64 MiB of " << loaded;

    for (rlim_t limit = loaded; limit <= succeeds + 4 * mode.step; limit += mode.step) {
        const Outcome outcome = RunWithin(mode.arguments, limit);
        SCOPED_TRACE(testing::Message()
                     << "ulimit -v " << limit / kKiB << " (the runner is loaded from "
                     << loaded / kKiB << ", succeeds from " << succeeds / kKiB << ")");
        ASSERT_EQ(outcome.signal, 0) << outcome.err;
        if (outcome.status == 0) {
            ASSERT_EQ(outcome.out, unlimited.out);
            ASSERT_EQ(outcome.err, "");
            continue;
        }
        ASSERT_EQ(outcome.status, 4) << outcome.err;
        if (mode.otherFailure.empty() || !outcome.err.starts_with(mode.otherFailure)) {
            ASSERT_EQ(outcome.err, "enchant-run: not enough memory\n");
        }
        ASSERT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
        if (mode.streamed) {
            ASSERT_TRUE(unlimited.out.starts_with(outcome.out));
        } else {
            ASSERT_EQ(outcome.out, "");
        }
    }
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RunnerMemory,
    testing::Values(
        Mode{"LargestLog",
             {"--items", "30", "--chance", "100", "--experiments", "1000", "--seed", "1"},
             true},
        Mode{"SamplingJson",
             {"--items", "30", "--chance", "100", "--experiments", "200", "--seed", "1", "--format",
              "json"},
             false},
        Mode{"ExactText", {"--exact", "--items", "30", "--chance", "50"}, false},
        Mode{
            "ExactJson", {"--exact", "--items", "30", "--chance", "50", "--format", "json"}, false},
        Mode{"Help", {"--help"}, false},
        Mode{"SeparatorGiven",
             {"--items", "30", "--chance", "100", "--experiments", "1000", "--seed", "1",
              "--decimal-separator", "٫"},
             true,
             "enchant-run: cannot load ICU: ",
             256 * kKiB}),
    [](const testing::TestParamInfo<Mode>& info) { return std::string(info.param.name); });

}  // namespace
