/*
 * Implements calc::RunHost from a fixed FixedSettings value. Money fields come back as stored
 * strings, and counts come from the struct, with the keep-count fixed at 1. Blessed scrolls after
 * +3 are always declined. Log lines collect in the public log vector, where the benchmark can read
 * them after a run. Log visibility, progress captions and pending-message processing do nothing,
 * so a run measures only its own work.
 */
#pragma once

// A window whose settings never change and whose log is kept in memory, for the benchmarks.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "RunHost.h"

namespace bench {

struct FixedSettings {
    // In the order of calc::MoneyField.
    std::array<std::string, 5> moneyFields;
    std::int32_t itemCount = 30;
    std::int32_t chancePercent = 100;
    std::int32_t experiments = 1000;
};

class FixedSettingsHost : public calc::RunHost {
  public:
    explicit FixedSettingsHost(FixedSettings settings) : settings_(std::move(settings)) {}

    // Public so the caller can inspect or size the lines; it empties only when the run calls
    // ClearLog.
    std::vector<std::string> log;

    std::string MoneyFieldText(calc::MoneyField field) override {
        // at() throws std::out_of_range for a field whose value is 5 or more instead of reading
        // past the array.
        return settings_.moneyFields.at(static_cast<std::size_t>(field));
    }
    std::int32_t CountValue(calc::CountField field) override {
        switch (field) {
            case calc::CountField::ItemCount:
                return settings_.itemCount;
            case calc::CountField::ChancePercent:
                return settings_.chancePercent;
            case calc::CountField::Experiments:
                return settings_.experiments;
            case calc::CountField::KeepCount:
                return 1;
        }
        // Reached only for a value outside the four enumerators, such as one cast from an integer.
        return 1;
    }
    bool BlessedAfterPlus3() override { return false; }
    void ClearLog() override { log.clear(); }
    void AppendLogLine(std::string_view line) override { log.emplace_back(line); }
    void SetLogVisible(bool) override {}
    void SetProgressCaption(std::string_view) override {}
    void ProcessPendingMessages() override {}

  private:
    FixedSettings settings_;
};

}  // namespace bench
