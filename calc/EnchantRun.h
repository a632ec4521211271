#pragma once

// The START run. The host (window, runner or test) calls Run; Run reads the settings through
// the host at its start and after each message processing, runs each experiment (Experiment.h)
// and writes every log line and the progress caption back through the host.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "Experiment.h"
#include "RandomSource.h"
#include "RunHost.h"

namespace calc {

// What the six summary lines of one experiment say.
struct ExperimentRecord {
    std::int64_t itemsCost = 0;
    std::int64_t scrollsToPlus3Cost = 0;
    std::int64_t moneyNeeded = 0;
    ExperimentResult result;
};

// The tally lines of a finished run: how many of its experiments ended at each level.
struct RunTally {
    std::int32_t experiments = 0;
    std::array<std::int32_t, kMaxLevel + 1> experimentsEndedAt{};  // index = level
};

// Clears the log and fills it with one whole run. Throws ConversionError when a money field
// read during the run cannot be converted; the lines appended until then stay in the log and
// the log stays hidden. The first form draws without a call; both make the same draws.
RunTally Run(RunHost& host, SeededRandom& random, std::string_view decimalSeparator);
RunTally Run(RunHost& host, RandomSource& random, std::string_view decimalSeparator);

// "Идет расчет (эксперимент 3 из 4)", as the run sets it.
std::string ProgressCaption(std::int32_t experiment, std::int32_t experiments);

}  // namespace calc
