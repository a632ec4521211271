#pragma once

// The runner's command line: the option table, read by CLI11 into Settings, and the help and
// version texts made from the same table.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "Settings.h"

namespace runner {

// What a script sees of a run.
enum ExitStatus : int {
    kDone = 0,
    kConversionFailed = 1,
    kMalformedCommandLine = 2,
    kOutputFailed = 3,
    kOtherFailure = 4,
};

// A command line the runner cannot take; the message names the option and what it accepts.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class OutputFormat { Text, Json };

struct Settings {
    // Money fields as the window holds them: twelve digits in four groups.
    std::string itemPrice{calc::kInitialMoneyFieldText};
    std::string scrollPrice = itemPrice;
    std::string blessedPrice = itemPrice;
    std::string crystals = itemPrice;
    std::string crystalPrice = itemPrice;
    std::int32_t items = calc::Range(calc::CountField::ItemCount).initial;
    std::int32_t chance = calc::Range(calc::CountField::ChancePercent).initial;
    std::int32_t keepCount = calc::Range(calc::CountField::KeepCount).initial;
    std::int32_t experiments = calc::Range(calc::CountField::Experiments).initial;
    bool blessed = false;
    std::optional<std::uint64_t> seed;
    // The odds computed instead of sampled: no experiments, no seed.
    bool exact = false;
    // The plan of every item count and scroll kind, for one target level or all of them.
    bool plan = false;
    std::optional<std::int32_t> targetLevel;
    // The money a player brings to the plan: each choice's chance of reaching the target within it.
    std::optional<std::int64_t> budget;
    OutputFormat format = OutputFormat::Text;
    std::optional<std::string> decimalSeparator;
};

struct CommandLine {
    enum class Action { Run, ShowHelp, ShowVersion };
    Action action = Action::Run;
    Settings settings;
    std::string text;  // the help or the version
};

// Throws UsageError.
CommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace runner
