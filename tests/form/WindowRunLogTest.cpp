// The run's log as the window shows it: the log the view ends with is the run's lines as they
// are, the view sees the lines only when the log is shown or in pieces that end at a line's end,
// and the caption reaches the view only when the flow shows it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "EnchantRun.h"
#include "FakeView.h"
#include "NumberText.h"
#include "RandomSource.h"
#include "WindowRunLog.h"

namespace {

using form::WindowRunLog;
using form::testing::FakeView;

// The run's own lines, as a log that keeps nothing back records them.
class LineRecorder final : public calc::RunLog {
  public:
    void Clear() override { lines.clear(); }
    void AppendLine(std::string_view line) override { lines.emplace_back(line); }

    std::vector<std::string> lines;
};

// The run's lines for the view's settings.
std::vector<std::string> RunsLines(const FakeView& view, std::uint64_t seed) {
    LineRecorder reference;
    calc::SeededRandom random(seed);
    calc::Run(view, reference, random, ",");
    return reference.lines;
}

void RunInto(WindowRunLog& log, FakeView& view, calc::RandomSource& random) {
    calc::Run(view, log, random, ",",
              [&view] { view.ProcessPendingMessages(form::PendingMessages::All); });
}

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

    WindowRunLog log(view);
    calc::SeededRandom random(c.seed);
    RunInto(log, view, random);

    EXPECT_EQ(view.log, Joined(RunsLines(view, c.seed)));
    EXPECT_TRUE(view.logVisible);
    // Only the start line reaches a shown log; the rest comes in one piece once it is shown.
    // The captions wait for the flow.
    EXPECT_EQ(view.calls,
              (std::vector<std::string>{"clear", "append", "clear", "hide", "set", "show"}));
    EXPECT_EQ(log.Caption(), calc::ProgressCaption(c.experiments, c.experiments));
}

// A view that takes the hidden lines in pieces ends with the same log; each piece ends at the
// end of a line, and the log's own buffer holds no more than a piece.
TEST_P(LogIsTheRunsLines, ByteForByteInPieces) {
    const LogCase& c = GetParam();
    FakeView view;
    view.takesLogPieces = true;
    view.counts[calc::CountField::ItemCount] = c.items;
    view.counts[calc::CountField::ChancePercent] = c.chance;
    view.counts[calc::CountField::Experiments] = c.experiments;
    view.blessed = c.blessed;
    view.money[calc::MoneyField::ItemPrice] = c.itemPrice;

    WindowRunLog runLog(view);
    calc::SeededRandom random(c.seed);
    RunInto(runLog, view, random);

    const std::string log = Joined(RunsLines(view, c.seed));
    EXPECT_EQ(view.log, log);
    ASSERT_FALSE(view.hiddenTexts.empty());
    std::size_t end = 0;
    for (const std::string& piece : view.hiddenTexts) {
        ASSERT_EQ(log.compare(end, piece.size(), piece), 0);
        end += piece.size();
        EXPECT_TRUE(end == log.size() || log[end] == '\n');
    }
    EXPECT_EQ(end, log.size());
    if (log.size() > 1024 * 1024) {
        EXPECT_GT(view.hiddenTexts.size(), 8u);
        EXPECT_LT(runLog.HiddenLogCapacity(), log.size() / 8);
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

TEST(WindowRunLog, LinesOfAFailedRunStayHiddenAndTheNextRunClearsThem) {
    FakeView view;
    SetUpChance100(view, 4);
    int processings = 0;
    view.onPendingMessages = [&processings](FakeView& v) {
        if (++processings == 3) {
            v.money[calc::MoneyField::ItemPrice] = "002'147'483'648";
        }
    };
    WindowRunLog log(view);
    calc::SeededRandom random(1);
    EXPECT_THROW(RunInto(log, view, random), calc::ConversionError);
    EXPECT_FALSE(log.Visible());
    EXPECT_FALSE(view.logVisible);
    EXPECT_EQ(view.log, "");  // two experiments' lines wait unseen
    EXPECT_EQ(log.Caption(), calc::ProgressCaption(3, 4));

    view.onPendingMessages = nullptr;
    view.money[calc::MoneyField::ItemPrice] = "000'000'001'000";
    view.calls.clear();
    calc::SeededRandom again(2);
    RunInto(log, view, again);
    EXPECT_EQ(view.log, Joined(RunsLines(view, 2)));
    // The log was hidden all along: nothing reached it before the whole run was there.
    EXPECT_EQ(view.calls.front(), "clear");
    EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "append"), 0);
    EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "set"), 1);
}

TEST(WindowRunLog, ShowingAndHidingAgainChangesNothing) {
    FakeView view;
    view.log = "kept";
    WindowRunLog log(view);
    EXPECT_EQ(log.Caption(), "Идет расчет ....");
    log.SetVisible(true);
    EXPECT_TRUE(view.calls.empty());

    // An empty log is hidden and shown without being refilled; one empty line comes back.
    FakeView empty;
    empty.log.clear();
    WindowRunLog emptyLog(empty);
    emptyLog.SetVisible(false);
    emptyLog.SetVisible(true);
    EXPECT_EQ(empty.calls, (std::vector<std::string>{"hide", "show"}));
    emptyLog.SetVisible(false);
    emptyLog.AppendLine("");
    empty.calls.clear();
    emptyLog.SetVisible(true);
    EXPECT_EQ(empty.calls, (std::vector<std::string>{"set", "show"}));
    EXPECT_EQ(empty.log, "");
}

// The caption as the run set it last, given to the view only when the flow shows it and only
// when it changed since.
TEST(WindowRunLog, ShowsTheLastCaptionWhenAskedAndOnlyOnce) {
    FakeView view;
    WindowRunLog log(view);
    log.ShowCaption();
    EXPECT_TRUE(view.captions.empty());  // the view shows the initial caption already
    log.SetProgressCaption(calc::ProgressCaption(1, 3));
    log.SetProgressCaption(calc::ProgressCaption(2, 3));
    EXPECT_TRUE(view.captions.empty());
    log.ShowCaption();
    log.ShowCaption();
    EXPECT_EQ(view.captions, std::vector<std::string>{calc::ProgressCaption(2, 3)});
}

// A run as long as the last one gathers its hidden lines without growing the buffer again, which
// would move the whole log onto fresh pages several times over.
TEST(WindowRunLog, TheHiddenLogKeepsItsCapacityForTheNextRun) {
    FakeView view;
    SetUpChance100(view, 50);
    WindowRunLog log(view);
    calc::SeededRandom random(1);
    RunInto(log, view, random);
    const std::size_t capacity = log.HiddenLogCapacity();
    ASSERT_GE(capacity, view.log.size());
    std::size_t leastDuringNextRun = capacity;
    view.onPendingMessages = [&](FakeView&) {
        leastDuringNextRun = std::min(leastDuringNextRun, log.HiddenLogCapacity());
    };
    RunInto(log, view, random);
    EXPECT_EQ(leastDuringNextRun, capacity);
    EXPECT_EQ(log.HiddenLogCapacity(), capacity);
}

}  // namespace
