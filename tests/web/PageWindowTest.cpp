/*
 * Drives the page's window one run step at a time and checks what it does to the log and caption.
 * ScriptLog records each call the window makes on its PageLog. LogOfSeed builds the expected text
 * by running the same item count, experiment count and seed in a memory window in one go, with
 * lines joined the same way. The fixture applies link settings of 30 items, 200 experiments and
 * seed 7, with a comma separator, before each test, and RunToItsEnd calls ContinueRun until a step
 * other than HandleInput comes back.
 */
#include "PageWindow.h"

#include <gtest/gtest.h>

#include <string>

#include "MemoryWindow.h"
#include "NumberText.h"

namespace page {
namespace {

// The page's log and caption as the script keeps them.
class ScriptLog final : public PageLog {
  public:
    // The whole log as the window left it; Clear, AppendLine and the two hidden-text calls all
    // change it.
    std::string text;
    // Set by Hide and cleared by Show, so a test can tell whether the log is hidden at its end.
    bool hidden = false;
    // Counts the Show calls, so a test can check that a run showed its log exactly once.
    int shown = 0;
    std::string caption;

    std::string Text() const override { return text; }
    void Clear() override { text.clear(); }
    // Lines are joined with a single "\n" and no trailing newline, the same join LogOfSeed uses,
    // so the two texts compare equal.
    void AppendLine(const std::string& line) override { text += (text.empty() ? "" : "\n") + line; }
    void Hide() override { hidden = true; }
    // Replaces the whole text, while AppendHiddenText adds its piece with no newline between.
    void SetHiddenText(std::string_view piece) override { text = piece; }
    void AppendHiddenText(std::string_view piece) override { text += piece; }
    void Show() override {
        hidden = false;
        ++shown;
    }
    void SetCaption(const std::string& newCaption) override { caption = newCaption; }
};

// The log of the same settings and seed in a window that runs in one go.
std::string LogOfSeed(std::uint64_t seed, int items, int experiments) {
    calc::testing::MemoryWindow memoryWindow;
    memoryWindow.counts[calc::CountField::ItemCount] = items;
    memoryWindow.counts[calc::CountField::Experiments] = experiments;
    calc::SeededRandom random(seed);
    // The comma matches the separator the fixture sets on the page's view, so the numbers in both
    // logs are written the same way.
    calc::testing::RunIn(memoryWindow, random, ",");
    std::string text;
    for (const std::string& line : memoryWindow.log) {
        text += (text.empty() ? "" : "\n") + line;
    }
    return text;
}

// Stops at the first step other than HandleInput and returns it. An exception thrown by
// ContinueRun passes straight through to the caller, which the failing-field test relies on.
RunStep RunToItsEnd(PageWindow& window) {
    RunStep step = RunStep::HandleInput;
    while (step == RunStep::HandleInput) {
        step = window.ContinueRun();
    }
    return step;
}

class PageWindowRuns : public testing::Test {
  protected:
    PageWindowRuns() {
        LinkSettings settings = LinkSettings::Initial();
        settings.Count(calc::CountField::ItemCount) = 30;
        settings.Count(calc::CountField::Experiments) = 200;
        settings.seed = 7;
        window.Fields().Apply(settings);
        window.View().SetDecimalSeparator(",");
    }

    ScriptLog log;
    PageWindow window{log};
};

TEST_F(PageWindowRuns, TheFirstStartAfterALinkTakesItsSeedAndTheNextOneTheClocks) {
    ASSERT_TRUE(window.Start());
    // Start has already taken the link's seed before any experiment runs.
    EXPECT_EQ(window.Fields().seed, 7u);
    // Its first experiment is on the screen before it runs.
    EXPECT_EQ(window.ContinueRun(), RunStep::HandleInput);
    EXPECT_TRUE(log.hidden);
    EXPECT_EQ(log.caption, "Идет расчет (эксперимент 1 из 200)");
    EXPECT_EQ(RunToItsEnd(window), RunStep::Over);
    EXPECT_FALSE(log.hidden);
    EXPECT_EQ(log.shown, 1);
    // The page, run step by step, writes the same log as the one-go run with the same seed.
    EXPECT_EQ(log.text, LogOfSeed(7, 30, 200));

    ASSERT_TRUE(window.Start());
    RunToItsEnd(window);
    // The second start has chosen some seed other than the link's; the log must still match that
    // seed's one-go run.
    ASSERT_TRUE(window.Fields().seed);
    EXPECT_NE(*window.Fields().seed, 7u);
    EXPECT_EQ(log.text, LogOfSeed(*window.Fields().seed, 30, 200));
}

TEST_F(PageWindowRuns, StartDuringARunDoesNothingAndKeepsTheRunsSeed) {
    ASSERT_TRUE(window.Start());
    window.ContinueRun();
    // A second Start while the run is going returns false and leaves the seed untouched.
    EXPECT_FALSE(window.Start());
    EXPECT_EQ(window.Fields().seed, 7u);
    RunToItsEnd(window);
    EXPECT_EQ(log.text, LogOfSeed(7, 30, 200));
}

TEST_F(PageWindowRuns, AFieldThatDoesNotConvertEndsTheRunWithItsLogHidden) {
    // A price that does not convert makes ContinueRun throw ConversionError on the first
    // experiment. The flow is left in AfterFailedRun, with the log still hidden and the caption of
    // experiment 1.
    window.Fields().Money(calc::MoneyField::ItemPrice).SetText(u"999'999'999'999");
    ASSERT_TRUE(window.Start());
    EXPECT_THROW(RunToItsEnd(window), calc::ConversionError);
    EXPECT_EQ(window.Flow().State(), form::FlowState::AfterFailedRun);
    EXPECT_TRUE(log.hidden);
    EXPECT_EQ(log.caption, "Идет расчет (эксперимент 1 из 200)");
    // The next START runs again.
    window.Fields().Money(calc::MoneyField::ItemPrice).SetText(u"000'000'000'001");
    ASSERT_TRUE(window.Start());
    EXPECT_EQ(RunToItsEnd(window), RunStep::Over);
    EXPECT_FALSE(log.hidden);
}

}  // namespace
}  // namespace page
