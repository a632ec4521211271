#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace calc {

struct ExperimentRecord;

// The five money fields of the window, each holding a masked twelve-digit text.
enum class MoneyField { ItemPrice, ScrollPrice, BlessedScrollPrice, CrystalsPerItem, CrystalPrice };

// The spin fields of the window, each read as a whole number.
enum class CountField { ItemCount, ChancePercent, Experiments, KeepCount };

// Everything a run needs from the place it runs in: the window, the command-line runner or a
// test. Settings change only while a host processes its pending messages, so the run reads them
// at its start and after each ProcessPendingMessages: the counts and the checkbox at once, a money
// field when the experiment first needs it. A host hands out what its controls hold then.
class RunHost {
  public:
    virtual ~RunHost() = default;

    // The field's text as the user sees it, apostrophes included; converted by the run.
    virtual std::string MoneyFieldText(MoneyField field) = 0;
    virtual std::int32_t CountValue(CountField field) = 0;
    virtual bool BlessedAfterPlus3() = 0;

    virtual void ClearLog() = 0;
    // The text is the run's buffer and holds only during the call: a host that keeps it copies it.
    virtual void AppendLogLine(std::string_view line) = 0;
    virtual void SetLogVisible(bool visible) = 0;
    virtual void SetProgressCaption(std::string_view caption) = 0;

    // Called once per experiment: the window repaints and handles the input that waits.
    virtual void ProcessPendingMessages() = 0;

    // The amounts of an experiment whose summary lines were just appended, for hosts that want
    // them as numbers rather than text.
    virtual void ExperimentEnded(const ExperimentRecord& /*record*/) {}
    // Whether those records carry the signs of every round; building them costs a run time.
    virtual bool WantsRoundSigns() const { return false; }
};

}  // namespace calc
