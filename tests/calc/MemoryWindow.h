#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "EnchantRun.h"
#include "RandomSource.h"
#include "RunLog.h"
#include "Settings.h"

namespace calc::testing {

// A window held in memory: settings the test sets, and a record of what the run did with them.
class MemoryWindow : public SettingsSource, public RunLog {
  public:
    std::map<MoneyField, std::string> moneyFields = {
        {MoneyField::ItemPrice, std::string(kInitialMoneyFieldText)},
        {MoneyField::ScrollPrice, std::string(kInitialMoneyFieldText)},
        {MoneyField::BlessedScrollPrice, std::string(kInitialMoneyFieldText)},
        {MoneyField::CrystalsPerItem, std::string(kInitialMoneyFieldText)},
        {MoneyField::CrystalPrice, std::string(kInitialMoneyFieldText)},
    };
    std::map<CountField, std::int32_t> counts = {
        {CountField::ItemCount, Range(CountField::ItemCount).initial},
        {CountField::ChancePercent, Range(CountField::ChancePercent).initial},
        {CountField::Experiments, Range(CountField::Experiments).initial},
        {CountField::KeepCount, Range(CountField::KeepCount).initial},
    };
    bool blessed = false;

    std::vector<std::string> log;
    bool logVisible = true;
    std::vector<std::string> captions;
    // Called where the window would handle its pending input.
    std::function<void(MemoryWindow&)> onPendingMessages;

    std::string MoneyFieldText(MoneyField field) const override { return moneyFields.at(field); }
    std::int32_t CountValue(CountField field) const override { return counts.at(field); }
    bool BlessedAfterPlus3() const override { return blessed; }
    void Clear() override { log.clear(); }
    void AppendLine(std::string_view line) override { log.emplace_back(line); }
    void SetVisible(bool visible) override { logVisible = visible; }
    void SetProgressCaption(std::string_view caption) override { captions.emplace_back(caption); }
    void ProcessPendingMessages() {
        if (onPendingMessages) {
            onPendingMessages(*this);
        }
    }
};

// A whole run in the window, its pending input handled between two steps.
inline RunTally RunIn(MemoryWindow& window, RandomSource& random,
                      std::string_view decimalSeparator) {
    return Run(window, window, random, decimalSeparator,
               [&window] { window.ProcessPendingMessages(); });
}

// One experiment with the window's settings as they stand, its round lines in the window's log.
inline ExperimentResult OneExperiment(MemoryWindow& window, RandomSource& random,
                                      std::int64_t startItemCount) {
    ExperimentSettings settings(window);
    LogLine line;
    return RunExperiment(settings, random, window, startItemCount, line);
}

// Hands out the draws of a script, then `afterwards` for ever (or fails the test).
class ScriptedRandom : public RandomSource {
  public:
    explicit ScriptedRandom(std::deque<std::uint32_t> draws,
                            std::optional<std::uint32_t> afterwards = std::nullopt)
        : draws_(std::move(draws)), afterwards_(afterwards) {}

    std::uint32_t Below(std::uint32_t bound) override {
        EXPECT_EQ(bound, 100u);
        if (draws_.empty()) {
            if (!afterwards_) {
                ADD_FAILURE() << "the experiment drew more than its script";
                return 0;
            }
            return *afterwards_;
        }
        const std::uint32_t draw = draws_.front();
        draws_.pop_front();
        return draw;
    }
    bool Exhausted() const { return draws_.empty(); }

  private:
    std::deque<std::uint32_t> draws_;
    std::optional<std::uint32_t> afterwards_;
};

// Draws that make the roll (draw + 1) succeed or fail against any chance from 1 to 99.
inline constexpr std::uint32_t kSuccess = 0;
inline constexpr std::uint32_t kFailure = 99;

}  // namespace calc::testing
