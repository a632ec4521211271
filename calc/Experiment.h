#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "RandomSource.h"
#include "RunHost.h"
#include "UInt128.h"

namespace calc {

// The game's highest enchant level; every experiment starts at +3.
inline constexpr int kMaxLevel = 14;

struct ExperimentResult {
    std::int64_t itemCount = 0;
    std::int64_t level = 3;
    std::int64_t scrollsAfterPlus3Cost = 0;
    UInt128 crystalValue;  // may pass the 64-bit range with large crystal fields
    // One text per round with a '+' or '-' per attempted item, as the round lines show them.
    std::vector<std::string> roundSigns;
};

// Enchants a batch that starts at +3 one level per round until it is no larger than the
// keep-count or has reached +14, appending one round line per round.
ExperimentResult RunExperiment(RunHost& host, RandomSource& random, std::int64_t startItemCount);

}  // namespace calc
