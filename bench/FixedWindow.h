#pragma once

// A window whose settings never change and whose log is kept in memory, for the benchmarks:
// the run's settings source and its log.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "RunLog.h"
#include "Settings.h"

namespace bench {

struct FixedSettings {
    // In the order of calc::MoneyField.
    std::array<std::string, 5> moneyFields;
    std::int32_t itemCount = 30;
    std::int32_t chancePercent = 100;
    std::int32_t experiments = 1000;
};

class FixedWindow : public calc::SettingsSource, public calc::RunLog {
  public:
    explicit FixedWindow(FixedSettings settings) : settings_(std::move(settings)) {}

    std::vector<std::string> log;

    std::string MoneyFieldText(calc::MoneyField field) const override {
        return settings_.moneyFields.at(static_cast<std::size_t>(field));
    }
    std::int32_t CountValue(calc::CountField field) const override {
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
        return 1;
    }
    bool BlessedAfterPlus3() const override { return false; }
    void Clear() override { log.clear(); }
    void AppendLine(std::string_view line) override { log.emplace_back(line); }

  private:
    FixedSettings settings_;
};

}  // namespace bench
