#pragma once

#include <cstdint>
#include <string>

namespace calc {

struct ExperimentRecord;

// The five money fields of the window, each holding a masked twelve-digit text.
enum class MoneyField { ItemPrice, ScrollPrice, BlessedScrollPrice, CrystalsPerItem, CrystalPrice };

// The spin fields of the window, each read as a whole number.
enum class CountField { ItemCount, ChancePercent, Experiments, KeepCount };

// Everything a run needs from the place it runs in: the window, the command-line runner or a
// test. The run asks for a setting each time it needs it, so a host hands out what its controls
// hold at that moment.
class RunHost {
  public:
    virtual ~RunHost() = default;

    // The field's text as the user sees it, apostrophes included; converted by the run.
    virtual std::string MoneyFieldText(MoneyField field) = 0;
    virtual std::int32_t CountValue(CountField field) = 0;
    virtual bool BlessedAfterPlus3() = 0;

    virtual void ClearLog() = 0;
    virtual void AppendLogLine(std::string line) = 0;
    virtual void SetLogVisible(bool visible) = 0;
    virtual void SetProgressCaption(std::string caption) = 0;

    // Called once per experiment: the window repaints and handles the input that waits.
    virtual void ProcessPendingMessages() = 0;

    // The amounts of an experiment whose summary lines were just appended, for hosts that want
    // them as numbers rather than text.
    virtual void ExperimentEnded(const ExperimentRecord& /*record*/) {}
};

}  // namespace calc
