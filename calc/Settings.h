#pragma once

// The settings of a run, as the window, the runner and the tests name them: the five money
// fields and the four counts with their ranges and initial values, and where a run reads them.

#include <cstdint>
#include <string>
#include <string_view>

namespace calc {

// The five money fields of the window, each holding a masked twelve-digit text.
enum class MoneyField { ItemPrice, ScrollPrice, BlessedScrollPrice, CrystalsPerItem, CrystalPrice };

// The spin fields of the window, each read as a whole number.
enum class CountField { ItemCount, ChancePercent, Experiments, KeepCount };

// What a money field holds when the window starts: twelve digits in groups of three.
inline constexpr std::string_view kInitialMoneyFieldText = "000'000'000'000";
inline constexpr int kMoneyFieldDigits = 12;
// The largest field value that converts (FieldValue); a larger one fails the conversion.
inline constexpr std::int32_t kLargestFieldValue = 2147483647;

struct CountRange {
    std::int32_t minimum = 1;
    std::int32_t maximum = 1;
    std::int32_t initial = 1;
};

// 1 to 30 items, 15 at first; a chance of 1 to 100 %, 40; 1 to 1000 experiments, 100; a
// keep-count of 1 to 99, 1 (the window hides it).
constexpr CountRange Range(CountField field) {
    switch (field) {
        case CountField::ItemCount:
            return {1, 30, 15};
        case CountField::ChancePercent:
            return {1, 100, 40};
        case CountField::Experiments:
            return {1, 1000, 100};
        case CountField::KeepCount:
            return {1, 99, 1};
    }
    return {};
}

// The five money fields' values as a run converts them, each 0 to kLargestFieldValue.
struct MoneySettings {
    std::int32_t itemPrice = 0;
    std::int32_t scrollPrice = 0;
    std::int32_t blessedScrollPrice = 0;
    std::int32_t crystalsPerItem = 0;
    std::int32_t crystalPrice = 0;

    friend bool operator==(const MoneySettings&, const MoneySettings&) = default;
};

// Throws std::invalid_argument for a value below 0, which no field converts to.
void RequireMoneySettings(const MoneySettings& money);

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

// Every money field of the source, each converted as a run converts it and in the order a run
// reads them (the crystal price before the crystal count): throws ConversionError for the first
// that does not convert.
MoneySettings ReadMoneySettings(const SettingsSource& source);

}  // namespace calc
