#pragma once

// A window held in memory for the flow and the run's log: fields the test sets, a log that
// behaves as a text control's, and a record of every call on the log and the caption.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FormView.h"

namespace form::testing {

class FakeView : public FormView {
  public:
    std::map<calc::MoneyField, std::string> money = {
        {calc::MoneyField::ItemPrice, std::string(calc::kInitialMoneyFieldText)},
        {calc::MoneyField::ScrollPrice, std::string(calc::kInitialMoneyFieldText)},
        {calc::MoneyField::BlessedScrollPrice, std::string(calc::kInitialMoneyFieldText)},
        {calc::MoneyField::CrystalsPerItem, std::string(calc::kInitialMoneyFieldText)},
        {calc::MoneyField::CrystalPrice, std::string(calc::kInitialMoneyFieldText)},
    };
    std::map<calc::CountField, std::int32_t> counts = {
        {calc::CountField::ItemCount, calc::Range(calc::CountField::ItemCount).initial},
        {calc::CountField::ChancePercent, calc::Range(calc::CountField::ChancePercent).initial},
        {calc::CountField::Experiments, calc::Range(calc::CountField::Experiments).initial},
        {calc::CountField::KeepCount, calc::Range(calc::CountField::KeepCount).initial},
    };
    bool blessed = false;

    std::string log;
    bool logVisible = true;
    // Whether the view takes a hidden log's pieces, and every text a hidden log was given.
    bool takesLogPieces = false;
    std::vector<std::string> hiddenTexts;
    // "clear", "append", "hide", "set", "add", "show", "caption", in call order.
    std::vector<std::string> calls;
    std::vector<std::string> captions;
    std::vector<PendingMessages> processings;
    mutable std::map<calc::CountField, int> countReads;
    // Called where the window handles its pending input.
    std::function<void(FakeView&)> onPendingMessages;

    std::string MoneyFieldText(calc::MoneyField field) const override { return money.at(field); }
    std::int32_t CountValue(calc::CountField field) const override {
        ++countReads[field];
        return counts.at(field);
    }
    bool BlessedAfterPlus3() const override { return blessed; }

    std::string LogText() const override { return log; }
    void ClearLog() override {
        calls.push_back("clear");
        log.clear();
    }
    // As a text control appends: a line break before every line but into an empty control.
    void AppendLogLine(const std::string& line) override {
        calls.push_back("append");
        if (!log.empty()) {
            log += '\n';
        }
        log += line;
    }
    void HideLog() override {
        calls.push_back("hide");
        logVisible = false;
    }
    bool TakesHiddenLogPieces() const override { return takesLogPieces; }
    void SetHiddenLogText(std::string_view text) override {
        calls.push_back("set");
        log = text;
        hiddenTexts.emplace_back(text);
    }
    void AppendHiddenLogText(std::string_view text) override {
        calls.push_back("add");
        log += text;
        hiddenTexts.emplace_back(text);
    }
    void ShowLog() override {
        calls.push_back("show");
        logVisible = true;
    }
    void SetCaption(const std::string& caption) override {
        calls.push_back("caption");
        captions.push_back(caption);
    }
    void ProcessPendingMessages(PendingMessages which) override {
        processings.push_back(which);
        if (onPendingMessages) {
            onPendingMessages(*this);
        }
    }
    std::string DecimalSeparator() const override { return ","; }
};

// Two items at chance 100 with nonzero prices: every experiment reaches +14 with both.
inline void SetUpChance100(FakeView& view, std::int32_t experiments) {
    view.money[calc::MoneyField::ItemPrice] = "000'000'001'000";
    view.money[calc::MoneyField::ScrollPrice] = "000'000'000'011";
    view.money[calc::MoneyField::CrystalsPerItem] = "000'000'000'005";
    view.money[calc::MoneyField::CrystalPrice] = "000'000'000'007";
    view.counts[calc::CountField::ItemCount] = 2;
    view.counts[calc::CountField::ChancePercent] = 100;
    view.counts[calc::CountField::Experiments] = experiments;
}

}  // namespace form::testing
