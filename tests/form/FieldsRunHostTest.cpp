// The run through the window's host: the log the view ends with is the run's lines as they are,
// the view sees the lines only when the log is shown, and a field reads the same until the next
// message processing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "EnchantRun.h"
#include "FakeView.h"
#include "FieldsRunHost.h"
#include "NumberText.h"
#include "RandomSource.h"

namespace {

using form::FieldsRunHost;
using form::testing::FakeView;

// The run's own lines for the view's settings, through a host that keeps nothing back.
class LineRecorder final : public calc::RunHost {
  public:
    explicit LineRecorder(const FakeView& view) : view_(view) {}
    std::string MoneyFieldText(calc::MoneyField field) override {
        return view_.MoneyFieldText(field);
    }
    std::int32_t CountValue(calc::CountField field) override { return view_.counts.at(field); }
    bool BlessedAfterPlus3() override { return view_.blessed; }
    void ClearLog() override { lines.clear(); }
    void AppendLogLine(std::string_view line) override { lines.emplace_back(line); }
    void SetLogVisible(bool) override {}
    void SetProgressCaption(std::string_view) override {}
    void ProcessPendingMessages() override {}

    std::vector<std::string> lines;

  private:
    const FakeView& view_;
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += (i == 0 ? "" : "\n") + lines[i];
    }
    return text;
}

struct LogCase {
    const char* name;
    std::int32_t items;
    std::int32_t chance;
    std::int32_t experiments;
    bool blessed;
    const char* itemPrice;
    std::uint64_t seed;
};

class LogIsTheRunsLines : public ::testing::TestWithParam<LogCase> {};

TEST_P(LogIsTheRunsLines, ByteForByteAndHandedOverOnce) {
    const LogCase& c = GetParam();
    FakeView view;
    view.counts[calc::CountField::ItemCount] = c.items;
    view.counts[calc::CountField::ChancePercent] = c.chance;
    view.counts[calc::CountField::Experiments] = c.experiments;
    view.blessed = c.blessed;
    view.money[calc::MoneyField::ItemPrice] = c.itemPrice;
    view.money[calc::MoneyField::CrystalsPerItem] = "000'000'000'003";
    view.money[calc::MoneyField::CrystalPrice] = "000'000'000'250";
    view.log = "what the user typed into the log";

    LineRecorder reference(view);
    calc::SeededRandom referenceRandom(c.seed);
    calc::Run(reference, referenceRandom, ",");

    FieldsRunHost host(view);
    calc::SeededRandom random(c.seed);
    calc::Run(host, random, ",");
    host.RunEnded();

    EXPECT_EQ(view.log, Joined(reference.lines));
    EXPECT_TRUE(view.logVisible);
    // Only the start line reaches a shown log; the rest comes in one piece once it is shown.
    std::vector<std::string> expected{"clear", "append", "clear", "hide"};
    expected.insert(expected.end(), static_cast<std::size_t>(c.experiments), "caption");
    expected.insert(expected.end(), {"set", "show", "end", "ended"});
    EXPECT_EQ(view.calls, expected);
    ASSERT_EQ(view.captions.size(), static_cast<std::size_t>(c.experiments));
    EXPECT_EQ(view.captions.back(), calc::ProgressCaption(c.experiments, c.experiments));
}

// A view that takes the hidden lines in pieces ends with the same log; each piece ends at the
// end of a line, and the host's own buffer holds no more than a piece.
TEST_P(LogIsTheRunsLines, ByteForByteInPieces) {
    const LogCase& c = GetParam();
    FakeView view;
    view.takesLogPieces = true;
    view.counts[calc::CountField::ItemCount] = c.items;
    view.counts[calc::CountField::ChancePercent] = c.chance;
    view.counts[calc::CountField::Experiments] = c.experiments;
    view.blessed = c.blessed;
    view.money[calc::MoneyField::ItemPrice] = c.itemPrice;

    LineRecorder reference(view);
    calc::SeededRandom referenceRandom(c.seed);
    calc::Run(reference, referenceRandom, ",");

    FieldsRunHost host(view);
    calc::SeededRandom random(c.seed);
    // A piece the view took before the run's clear is not part of its log.
    view.TakeHiddenLogPiece("an earlier run's lines");
    calc::Run(host, random, ",");
    host.RunEnded();

    const std::string log = Joined(reference.lines);
    EXPECT_EQ(view.log, log);
    std::size_t end = 0;
    for (const std::string& piece : view.piecesSet) {
        ASSERT_EQ(log.compare(end, piece.size(), piece), 0);
        end += piece.size();
        EXPECT_TRUE(end == log.size() || log[end] == '\n');
    }
    if (log.size() > 1024 * 1024) {
        EXPECT_FALSE(view.piecesSet.empty());
        EXPECT_LT(host.HiddenLogCapacity(), log.size() / 8);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, LogIsTheRunsLines,
    ::testing::Values(LogCase{"defaults", 15, 40, 100, false, "000'000'000'000", 7},
                      LogCase{"the largest log", 30, 100, 1000, false, "000'000'050'000", 5},
                      LogCase{"one item, no rounds", 1, 40, 3, false, "000'000'000'005", 1},
                      LogCase{"blessed, large price", 30, 70, 20, true, "000'100'000'000", 99},
                      LogCase{"one experiment", 5, 1, 1, false, "002'147'483'647", 3}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& character : name) {
            character = std::isalnum(static_cast<unsigned char>(character)) ? character : '_';
        }
        return name;
    });

// Changes the view at every draw of the random source: inside an experiment, where the window
// handles no input.
class MeddlingRandom final : public calc::RandomSource {
  public:
    explicit MeddlingRandom(FakeView& view) : view_(view) {}
    std::uint32_t Below(std::uint32_t /*bound*/) override {
        view_.money[calc::MoneyField::ItemPrice] = "000'000'009'999";
        view_.counts[calc::CountField::ItemCount] = 7;
        return 0;
    }

  private:
    FakeView& view_;
};

TEST(FieldsRunHost, AReadingHoldsUntilTheNextMessageProcessing) {
    FakeView view;
    SetUpChance100(view, 3);
    view.counts[calc::CountField::ChancePercent] = 40;
    FieldsRunHost host(view);
    MeddlingRandom random(view);
    calc::Run(host, random, ",");

    const std::string log = view.log;
    // The first experiment's summary names the fields as they were when it began; the next
    // experiment sees the change.
    const std::size_t firstSummary = log.find("На покупку 2 предмета(ов) по 1'000 адден");
    const std::size_t secondSummary = log.find("На покупку 7 предмета(ов) по 9'999 адден");
    EXPECT_NE(firstSummary, std::string::npos);
    EXPECT_NE(secondSummary, std::string::npos);
    EXPECT_LT(firstSummary, secondSummary);
    // The chance, asked for at every attempt, comes from the view once per experiment.
    EXPECT_EQ(view.countReads[calc::CountField::ChancePercent], 3);
}

TEST(FieldsRunHost, LinesOfAFailedRunStayHiddenAndTheNextRunClearsThem) {
    FakeView view;
    SetUpChance100(view, 4);
    int processings = 0;
    view.onPendingMessages = [&processings](FakeView& v) {
        if (++processings == 3) {
            v.money[calc::MoneyField::ItemPrice] = "002'147'483'648";
        }
    };
    FieldsRunHost host(view);
    calc::SeededRandom random(1);
    EXPECT_THROW(calc::Run(host, random, ","), calc::ConversionError);
    host.RunEnded();
    EXPECT_FALSE(host.LogVisible());
    EXPECT_FALSE(view.logVisible);
    EXPECT_EQ(view.log, "");  // two experiments' lines wait unseen
    EXPECT_EQ(host.Caption(), calc::ProgressCaption(3, 4));

    view.onPendingMessages = nullptr;
    view.money[calc::MoneyField::ItemPrice] = "000'000'001'000";
    view.calls.clear();
    calc::SeededRandom again(2);
    calc::Run(host, again, ",");
    LineRecorder reference(view);
    calc::SeededRandom referenceRandom(2);
    calc::Run(reference, referenceRandom, ",");
    EXPECT_EQ(view.log, Joined(reference.lines));
    // The log was hidden all along: nothing reached it before the whole run was there.
    EXPECT_EQ(view.calls.front(), "clear");
    EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "append"), 0);
    EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "set"), 1);
}

TEST(FieldsRunHost, ShowingAndHidingAgainChangesNothing) {
    FakeView view;
    view.log = "kept";
    FieldsRunHost host(view);
    EXPECT_EQ(host.Caption(), "Идет расчет ....");
    host.SetLogVisible(true);
    EXPECT_TRUE(view.calls.empty());

    // An empty log is hidden and shown without being refilled; one empty line comes back.
    FakeView empty;
    empty.log.clear();
    FieldsRunHost emptyHost(empty);
    emptyHost.SetLogVisible(false);
    emptyHost.SetLogVisible(true);
    EXPECT_EQ(empty.calls, (std::vector<std::string>{"hide", "show", "end"}));
    emptyHost.SetLogVisible(false);
    emptyHost.AppendLogLine("");
    empty.calls.clear();
    emptyHost.SetLogVisible(true);
    EXPECT_EQ(empty.calls, (std::vector<std::string>{"set", "show", "end"}));
    EXPECT_EQ(empty.log, "");
}

// A run as long as the last one gathers its hidden lines without growing the buffer again, which
// would move the whole log onto fresh pages several times over.
TEST(FieldsRunHost, TheHiddenLogKeepsItsCapacityForTheNextRun) {
    FakeView view;
    SetUpChance100(view, 50);
    FieldsRunHost host(view);
    calc::SeededRandom random(1);
    calc::Run(host, random, ",");
    const std::size_t capacity = host.HiddenLogCapacity();
    ASSERT_GE(capacity, view.log.size());
    std::size_t leastDuringNextRun = capacity;
    view.onPendingMessages = [&](FakeView&) {
        leastDuringNextRun = std::min(leastDuringNextRun, host.HiddenLogCapacity());
    };
    calc::Run(host, random, ",");
    EXPECT_EQ(leastDuringNextRun, capacity);
    EXPECT_EQ(host.HiddenLogCapacity(), capacity);
}

}  // namespace
