#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "LogLine.h"
#include "RandomSource.h"
#include "RunLog.h"
#include "Settings.h"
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
    // only for a log that asks for them (RunLog::WantsRoundSigns).
    std::vector<std::string> roundSigns;
};

// The settings of one experiment. The window changes its fields only while it handles its
// pending input, before the experiment, so what the experiment reads holds until it ends: the
// counts and the checkbox are read at once, and a money field is read and converted where the
// experiment first needs it, so one that does not convert fails there (ConversionError).
class ExperimentSettings {
  public:
    explicit ExperimentSettings(const SettingsSource& source);

    std::int32_t Money(MoneyField field) {
        std::optional<std::int32_t>& value = money_[static_cast<std::size_t>(field)];
        if (!value) {
            value = Convert(field);
        }
        return *value;
    }

    const std::int32_t itemCount;
    const std::int32_t chancePercent;
    const std::int32_t keepCount;
    const bool blessedAfterPlus3;

  private:
    std::int32_t Convert(MoneyField field);

    const SettingsSource& source_;
    std::array<std::optional<std::int32_t>, 5> money_;
};

// Enchants a batch that starts at +3 one level per round until it is no larger than the
// keep-count or has reached +14, appending one round line per round to the log, built in line.
ExperimentResult RunExperiment(ExperimentSettings& settings, RandomSource& random, RunLog& log,
                               std::int64_t startItemCount, LogLine& line);

}  // namespace calc
