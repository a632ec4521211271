#pragma once

#include <cstdint>
#include <string>

namespace calc {

// The five money fields of the window, each holding a masked twelve-digit text.
enum class MoneyField { ItemPrice, ScrollPrice, BlessedScrollPrice, CrystalsPerItem, CrystalPrice };

// The spin fields of the window, each read as a whole number.
enum class CountField { ItemCount, ChancePercent, Experiments, KeepCount };

// Where a run reads its settings: the window's fields, the command line or a test. A field is
// read when the run first needs it; the window changes its fields only while it handles its
// pending input, between two experiments, and an experiment holds what it read (Experiment.h).
class SettingsSource {
  public:
    virtual ~SettingsSource() = default;

    // The field's text as the user sees it, apostrophes included; converted by the run.
    virtual std::string MoneyFieldText(MoneyField field) const = 0;
    virtual std::int32_t CountValue(CountField field) const = 0;
    virtual bool BlessedAfterPlus3() const = 0;
};

}  // namespace calc
