#pragma once

// A window held in memory for the flow and the run host: fields the test sets, a log that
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
        {calc::MoneyField::ItemPrice, "000'000'000'000"},
        {calc::MoneyField::ScrollPrice, "000'000'000'000"},
        {calc::MoneyField::BlessedScrollPrice, "000'000'000'000"},
        {calc::MoneyField::CrystalsPerItem, "000'000'000'000"},
        {calc::MoneyField::CrystalPrice, "000'000'000'000"},
    };
    std::map<calc::CountField, std::int32_t> counts = {
        {calc::CountField::ItemCount, 15},
        {calc::CountField::ChancePercent, 40},
        {calc::CountField::Experiments, 100},
        {calc::CountField::KeepCount, 1},
    };
    bool blessed = false;

    std::string log;
    bool logVisible = true;
    // Whether the view takes a hidden log's pieces; those it took since the last set or clear,
    // and those each set put before its text.
    bool takesLogPieces = false;
    std::vector<std::string> logPieces;
    std::vector<std::string> piecesSet;
    // "clear", "append", "set", "hide", "show", "end", "caption", "ended", in call order.
    std::vector<std::string> calls;
    std::vector<std::string> captions;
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
    void SetLogText(const std::string& text) override {
        calls.push_back("set");
        log.clear();
        for (std::string& piece : logPieces) {
            log += piece;
            piecesSet.push_back(std::move(piece));
        }
        log += text;
        logPieces.clear();
    }
    bool TakeHiddenLogPiece(std::string_view piece) override {
        if (takesLogPieces) {
            logPieces.emplace_back(piece);
        }
        return takesLogPieces;
    }
    void ClearLog() override {
        calls.push_back("clear");
        log.clear();
        logPieces.clear();
    }
    // As a text control appends: a line break before every line but into an empty control.
    void AppendLogLine(const std::string& line) override {
        calls.push_back("append");
        if (!log.empty()) {
            log += '\n';
        }
        log += line;
    }
    void SetLogVisible(bool visible) override {
        calls.push_back(visible ? "show" : "hide");
        logVisible = visible;
    }
    void ShowLogEnd() override { calls.push_back("end"); }
    void SetCaption(const std::string& caption) override {
        calls.push_back("caption");
        captions.push_back(caption);
    }
    void RunEnded() override { calls.push_back("ended"); }
    void ProcessPendingMessages() override {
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
