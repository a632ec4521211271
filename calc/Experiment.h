#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "LogLine.h"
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
    // One text per round with a '+' or '-' per attempted item, as the round lines show them;
    // only for a host that asks for them (RunHost::WantsRoundSigns).
    std::vector<std::string> roundSigns;
};

// The settings of one experiment as the host holds them between two message processings. The
// counts and the checkbox are read at once; a money field is read and converted where the
// experiment first needs it, so one that does not convert fails there (ConversionError).
class ExperimentSettings {
  public:
    explicit ExperimentSettings(RunHost& host);

    std::int32_t Money(MoneyField field) {
        std::optional<std::int32_t>& value = money_[static_cast<std::size_t>(field)];
        if (!value) {
            value = Convert(field);
        }
        return *value;
    }

    RunHost& Host() const { return host_; }

    const std::int32_t itemCount;
    const std::int32_t chancePercent;
    const std::int32_t keepCount;
    const bool blessedAfterPlus3;

  private:
    std::int32_t Convert(MoneyField field);

    RunHost& host_;
    std::array<std::optional<std::int32_t>, 5> money_;
};

// Enchants a batch that starts at +3 one level per round until it is no larger than the
// keep-count or has reached +14, handing the host one round line per round, built in line.
// The first form draws without a call; both make the same draws.
ExperimentResult RunExperiment(ExperimentSettings& settings, SeededRandom& random,
                               std::int64_t startItemCount, LogLine& line, bool recordSigns);
ExperimentResult RunExperiment(ExperimentSettings& settings, RandomSource& random,
                               std::int64_t startItemCount, LogLine& line, bool recordSigns);

// One experiment with the host's settings as they stand.
ExperimentResult RunExperiment(RunHost& host, RandomSource& random, std::int64_t startItemCount);

}  // namespace calc
