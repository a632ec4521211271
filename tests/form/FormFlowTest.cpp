// The window's flow: what START, Exit and the exact-odds command do when idle, during a run and
// after a failed run; the log and the caption in each state; and the last run kept for the exact
// odds only when all its experiments had the same settings.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "EnchantRun.h"
#include "FakeView.h"
#include "FormFlow.h"
#include "NumberText.h"
#include "RandomSource.h"

namespace {

using form::ExactOddsStep;
using form::ExitEffect;
using form::FlowState;
using form::FormFlow;
using form::testing::FakeView;

// One row per state and focus case: the state the flow is brought into, whether a field insists on
// keeping the focus, and what Exit, the exact-odds command and a nested Start must give there,
// with the log's visibility.
struct CommandCase {
    const char* name;
    FlowState state;
    // Passed to ExactOddsRequested; outside a run, the rows expect LeaveFocusedField when it is
    // true and OpenDialog when it is false.
    bool fieldMustKeepFocus;
    ExitEffect exit;
    ExactOddsStep exactOdds;
    // Whether a Start given in that state is accepted; when it is refused, the test also checks
    // that the log did not change.
    bool startAccepted;
    bool logVisible;
};

class Commands : public ::testing::TestWithParam<CommandCase> {};

// Brings the flow into the state, then gives each command there.
TEST_P(Commands, InEachState) {
    const CommandCase& c = GetParam();
    FakeView view;
    SetUpChance100(view, 3);
    FormFlow flow(view);
    calc::SeededRandom random(1);
    // During a run, ask is called from the view's pending-messages hook, which fires at each
    // processing; the flag lets only the first call check anything, so a run of several
    // experiments asks once.
    bool asked = false;
    const auto ask = [&] {
        if (asked) {
            return;
        }
        asked = true;
        EXPECT_EQ(flow.State(), c.state);
        EXPECT_EQ(flow.LogVisible(), c.logVisible);
        EXPECT_EQ(flow.Exit(), c.exit);
        EXPECT_EQ(flow.ExactOddsRequested(c.fieldMustKeepFocus), c.exactOdds);
        const std::string logBefore = view.log;
        // A generator of its own, seed 2, kept apart from the one the outer run draws from.
        calc::SeededRandom nested(2);
        EXPECT_EQ(flow.Start(nested), c.startAccepted);
        // An accepted Start writes a run of its own into the log, so the log is compared only when
        // the Start is refused.
        if (!c.startAccepted) {
            EXPECT_EQ(view.log, logBefore);
        }
    };
    // The Running rows ask from inside the run; the other rows first bring the flow into the state
    // and then ask directly.
    if (c.state == FlowState::Running) {
        view.onPendingMessages = [&](FakeView&) { ask(); };
        EXPECT_TRUE(flow.Start(random));
    } else {
        if (c.state == FlowState::AfterFailedRun) {
            // A scroll price past the 32-bit range makes the first Start throw, which leaves the
            // flow AfterFailedRun; the price is then made valid so that the Start asked in that
            // state can finish.
            view.money[calc::MoneyField::ScrollPrice] = "009'999'999'999";
            EXPECT_THROW(flow.Start(random), calc::ConversionError);
            view.money[calc::MoneyField::ScrollPrice] = "000'000'000'011";
        }
        ask();
    }
    // The flow ends Idle with the log shown in every row: the Running rows finish the outer run,
    // and the others finish the accepted nested Start.
    EXPECT_TRUE(asked);
    EXPECT_EQ(flow.State(), FlowState::Idle);
    EXPECT_TRUE(flow.LogVisible());
}

// During a run Exit only ends the program after the run, and the exact-odds command does nothing;
// the log is hidden during a run and after a failed one.
INSTANTIATE_TEST_SUITE_P(
    States, Commands,
    ::testing::Values(
        CommandCase{"Idle", FlowState::Idle, false, ExitEffect::EndProgram,
                    ExactOddsStep::OpenDialog, true, true},
        CommandCase{"IdleFieldKeepsFocus", FlowState::Idle, true, ExitEffect::EndProgram,
                    ExactOddsStep::LeaveFocusedField, true, true},
        CommandCase{"Running", FlowState::Running, false, ExitEffect::EndProgramAfterRun,
                    ExactOddsStep::Nothing, false, false},
        CommandCase{"RunningFieldKeepsFocus", FlowState::Running, true,
                    ExitEffect::EndProgramAfterRun, ExactOddsStep::Nothing, false, false},
        CommandCase{"AfterFailedRun", FlowState::AfterFailedRun, false, ExitEffect::EndProgram,
                    ExactOddsStep::OpenDialog, true, false},
        CommandCase{"AfterFailedRunFieldKeepsFocus", FlowState::AfterFailedRun, true,
                    ExitEffect::EndProgram, ExactOddsStep::LeaveFocusedField, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Before any run the caption is a fixed text. The first run breaks at its second processing, so it
// throws after showing the captions of experiments 1 and 2 of 4; the second run, with a valid
// price, finishes.
TEST(FormFlow, CaptionAndLogThroughARunThatFailsAndOneThatFinishes) {
    FakeView view;
    SetUpChance100(view, 4);
    FormFlow flow(view);
    EXPECT_EQ(flow.Caption(), "Идет расчет ....");
    EXPECT_TRUE(flow.LogVisible());

    std::vector<std::string> captionsSeen;
    // While a run is going, both the flow and the view report the log hidden.
    view.onPendingMessages = [&](FakeView& v) {
        EXPECT_FALSE(flow.LogVisible());
        EXPECT_FALSE(v.logVisible);
        captionsSeen.push_back(flow.Caption());
        if (captionsSeen.size() == 2) {
            // 2'147'483'648 is one past the largest 32-bit integer, so the next read of the item
            // price throws ConversionError with the digits in its message.
            v.money[calc::MoneyField::ItemPrice] = "002'147'483'648";
        }
    };
    calc::SeededRandom random(1);
    try {
        flow.Start(random);
        ADD_FAILURE() << "the run went through an unconvertible item price";
    } catch (const calc::ConversionError& error) {
        EXPECT_STREQ(error.what(), "'002147483648' is not a valid integer value");
    }
    EXPECT_EQ(captionsSeen,
              (std::vector<std::string>{calc::ProgressCaption(1, 4), calc::ProgressCaption(2, 4)}));
    // A failed run keeps the log hidden and keeps the caption of the experiment it reached, and
    // the view's last call shows that caption.
    EXPECT_EQ(flow.State(), FlowState::AfterFailedRun);
    EXPECT_FALSE(flow.LogVisible());
    EXPECT_EQ(flow.Caption(), calc::ProgressCaption(2, 4));
    // The caption is shown as it stands.
    EXPECT_EQ(view.calls.back(), "caption");
    EXPECT_EQ(view.captions.back(), calc::ProgressCaption(2, 4));

    // Clearing calls lets the last three calls be checked as the run's finishing steps.
    view.onPendingMessages = nullptr;
    view.money[calc::MoneyField::ItemPrice] = "000'000'001'000";
    view.calls.clear();
    EXPECT_TRUE(flow.Start(random));
    EXPECT_EQ(flow.State(), FlowState::Idle);
    EXPECT_TRUE(view.logVisible);
    EXPECT_EQ(flow.Caption(), calc::ProgressCaption(4, 4));
    // The last line of the log is the finish marker written when the run ends.
    EXPECT_EQ(view.log.substr(view.log.rfind('\n') + 1), "-------------Финиш-------------");
    const std::vector<std::string> shownAtTheEnd{"set", "show", "caption"};
    EXPECT_EQ(std::vector<std::string>(view.calls.end() - 3, view.calls.end()), shownAtTheEnd);
    EXPECT_EQ(view.captions.back(), calc::ProgressCaption(4, 4));
}

// A clock that moves on by a step's time each time it is read.
struct SteppingClock {
    // Starts at the zero time point; each read adds the step before returning, so the first read
    // is one step after zero.
    std::chrono::steady_clock::time_point now{};
    std::chrono::milliseconds step;
    std::chrono::steady_clock::time_point operator()() {
        now += step;
        return now;
    }
};

struct PacingCase {
    const char* name;
    // The SteppingClock's step, so each read of the clock moves it by this time.
    std::chrono::milliseconds experimentTime;
    std::int32_t experiments;
    // Between two experiments: whether the window's input was handled ('A') or only what the
    // program posted to itself was delivered ('p').
    const char* processings;
    // The experiments whose captions reached the view, the last shown when the run ended.
    std::vector<std::int32_t> shownCaptions;
};

class RunPacing : public ::testing::TestWithParam<PacingCase> {};

// A frame, with the window's input and the caption it shows, is due at a run's first experiment
// and then once 16 ms have passed; the caption of the last experiment is shown when it ends.
TEST_P(RunPacing, HandlesInputAndShowsTheCaptionOnceAFrame) {
    const PacingCase& c = GetParam();
    FakeView view;
    SetUpChance100(view, c.experiments);
    SteppingClock clock{.step = c.experimentTime};
    FormFlow flow(view, [&clock] { return clock(); });
    calc::SeededRandom random(1);
    EXPECT_TRUE(flow.Start(random));
    std::string processings;
    // Each processing the view recorded becomes one letter; in these rows there is one letter per
    // experiment.
    for (const form::PendingMessages which : view.processings) {
        processings += which == form::PendingMessages::All ? 'A' : 'p';
    }
    EXPECT_EQ(processings, c.processings);
    std::vector<std::string> shown;
    for (const std::int32_t experiment : c.shownCaptions) {
        shown.push_back(calc::ProgressCaption(experiment, c.experiments));
    }
    EXPECT_EQ(view.captions, shown);
}

// With 5 ms steps, 16 ms have passed four experiments after a frame (20 ms), so frames fall on
// experiments 1, 5 and 9 and caption 10 is shown at the end. With 20 ms every experiment is a
// frame, and the last caption, already shown by its frame, is not shown again.
INSTANTIATE_TEST_SUITE_P(
    Clocks, RunPacing,
    ::testing::Values(
        PacingCase{
            "FastExperiments", std::chrono::milliseconds(5), 10, "ApppApppAp", {1, 5, 9, 10}},
        PacingCase{"SlowExperiments", std::chrono::milliseconds(20), 4, "AAAA", {1, 2, 3, 4}},
        PacingCase{"OneExperiment", std::chrono::milliseconds(1), 1, "A", {1}}),
    [](const auto& info) { return std::string(info.param.name); });

// What happens between the run and the exact-odds command; the run itself has 20 experiments
// of the window's default settings, with crystals.
struct WatchCase {
    const char* name;
    // Called at each processing with the view and the processing's number, counted from 1.
    std::function<void(FakeView&, int processing)> duringRun;  // or null
    std::function<void(FakeView&, FormFlow&)> afterRun;        // or null
    bool runKept;                                              // LastRun
    bool shown;  // the dialog shows the run beside the exact bars
};

class SettingsWatch : public ::testing::TestWithParam<WatchCase> {};

// Runs 20 experiments, lets the case act, then checks whether LastRun was kept and whether
// ExactOddsNow adds it as a second series. When it is shown, the last bar of each level from 3 up
// is labelled with the share of the 20 experiments that ended at that level, with a comma as
// separator.
TEST_P(SettingsWatch, KeepsTheRunOnlyForItsOneSetting) {
    const WatchCase& c = GetParam();
    FakeView view;
    view.counts[calc::CountField::Experiments] = 20;
    view.money[calc::MoneyField::ScrollPrice] = "000'000'000'010";
    view.money[calc::MoneyField::CrystalsPerItem] = "000'000'000'002";
    view.money[calc::MoneyField::CrystalPrice] = "000'000'000'500";
    int processings = 0;
    if (c.duringRun) {
        view.onPendingMessages = [&](FakeView& v) { c.duringRun(v, ++processings); };
    }
    FormFlow flow(view);
    calc::SeededRandom random(11);
    // Start's result is not checked; the run is only the subject of the cases.
    flow.Start(random);
    view.onPendingMessages = nullptr;
    if (c.afterRun) {
        c.afterRun(view, flow);
    }
    EXPECT_EQ(flow.LastRun().has_value(), c.runKept);
    const form::ExactOddsContents contents = flow.ExactOddsNow();
    // The exact odds form one series, and the kept run is a second one only while the window's
    // fields match the run's settings.
    ASSERT_EQ(contents.series.size(), c.shown ? 2u : 1u);
    if (c.shown) {
        EXPECT_EQ(contents.series.back().name, "Последний расчет, экспериментов: 20");
        const calc::RunTally& tally = flow.LastRun()->tally;
        EXPECT_EQ(tally.experiments, 20);
        for (int level = 3; level <= calc::kMaxLevel; ++level) {
            const std::int32_t ended = tally.experimentsEndedAt[static_cast<std::size_t>(level)];
            // The chart rows begin at level 3, so level L is row L - 3.
            EXPECT_EQ(contents.chartRows.at(static_cast<std::size_t>(level - 3)).bars.back().label,
                      calc::ShareText(ended, 20, ",") + "%");
        }
    }
}

// Sets the chance field; the run's chance is 40, so 41 differs from it.
void SetChance(FakeView& view, std::int32_t chance) {
    view.counts[calc::CountField::ChancePercent] = chance;
}

// A changed chance hides the run without dropping it, and setting 40 again shows it, so the match
// is made against the fields as they are now. A price the run does not read changes nothing, a
// later failed run drops the kept run, and a chance that differed at one processing mixes the
// run's settings, so it is not kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsWatch,
    ::testing::Values(WatchCase{"RightAfterIt", nullptr, nullptr, true, true},
                      WatchCase{"ASettingChanged", nullptr,
                                [](FakeView& v, FormFlow&) { SetChance(v, 41); }, true, false},
                      WatchCase{"ChangedAndBack", nullptr,
                                [](FakeView& v, FormFlow&) {
                                    SetChance(v, 41);
                                    SetChance(v, 40);
                                },
                                true, true},
                      WatchCase{"AFieldTheRunDoesNotReadChanged", nullptr,
                                [](FakeView& v, FormFlow&) {
                                    v.money[calc::MoneyField::BlessedScrollPrice] =
                                        "000'000'000'777";
                                },
                                true, true},
                      WatchCase{"ALaterRunFailed", nullptr,
                                [](FakeView& v, FormFlow& flow) {
                                    v.money[calc::MoneyField::ItemPrice] = "009'999'999'999";
                                    calc::SeededRandom random(3);
                                    EXPECT_THROW(flow.Start(random), calc::ConversionError);
                                    // The item price is made valid again so that ExactOddsNow can
                                    // read it.
                                    v.money[calc::MoneyField::ItemPrice] = "000'000'000'000";
                                },
                                false, false},
                      WatchCase{"ASettingChangedDuringTheRun",
                                [](FakeView& v, int processing) {
                                    // Only the fifth processing sees 41; the field ends at 40, yet
                                    // the run is not kept.
                                    SetChance(v, processing == 5 ? 41 : 40);
                                },
                                nullptr, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormFlow, ExactOddsReadTheFieldsAsTheRunWould) {
    FakeView view;
    FormFlow flow(view);
    // With blessed scrolls off, the odds do not read the blessed price; the plan does read it, and
    // it reports the conversion error in unavailable with no targets instead of throwing. With
    // blessed scrolls on, the odds read the price and throw.
    view.money[calc::MoneyField::BlessedScrollPrice] = "009'000'000'004";
    // Not read for the odds without blessed scrolls; the plan, which tries them, has none.
    const form::ExactOddsContents contents = flow.ExactOddsNow();
    EXPECT_TRUE(contents.plan.targets.empty());
    EXPECT_EQ(contents.plan.unavailable, "'009000000004' is not a valid integer value");
    view.blessed = true;
    try {
        flow.ExactOddsNow();
        ADD_FAILURE() << "an unconvertible blessed price gave exact odds";
    } catch (const calc::ConversionError& error) {
        EXPECT_STREQ(error.what(), "'009000000004' is not a valid integer value");
    }
}

// The plan takes the prices of both scroll kinds and the crystals, whichever kind the window uses.
TEST(FormFlow, PlanReadsEveryMoneyField) {
    FakeView view;
    view.money[calc::MoneyField::ItemPrice] = "000'000'001'000";
    view.money[calc::MoneyField::ScrollPrice] = "000'000'000'010";
    view.money[calc::MoneyField::BlessedScrollPrice] = "000'000'000'090";
    view.money[calc::MoneyField::CrystalsPerItem] = "000'000'000'003";
    view.money[calc::MoneyField::CrystalPrice] = "000'000'000'020";
    calc::PlanSettings settings{.chancePercent = 40,
                                .keepCount = 1,
                                .money = {.itemPrice = 1000,
                                          .scrollPrice = 10,
                                          .blessedScrollPrice = 90,
                                          .crystalsPerItem = 3,
                                          .crystalPrice = 20}};
    // Built straight from ComputePlan with the view's decimal separator; the test expects the
    // view's chance and keep count to be 40 and 1.
    const form::PlanContents expected =
        form::MakePlanContents(calc::ComputePlan(settings), view.DecimalSeparator());
    FormFlow flow(view);
    // The same targets for both scroll kinds, so the blessed flag does not change what the plan
    // reads.
    for (const bool blessed : {false, true}) {
        view.blessed = blessed;
        const form::PlanContents plan = flow.ExactOddsNow().plan;
        ASSERT_EQ(plan.targets.size(), expected.targets.size());
        for (std::size_t i = 0; i < plan.targets.size(); ++i) {
            EXPECT_EQ(plan.targets[i].copiedText, expected.targets[i].copiedText);
        }
    }
}

TEST(FormFlow, ARunWithoutExperimentsIsNotKept) {
    FakeView view;
    view.counts[calc::CountField::Experiments] = 0;
    FormFlow flow(view);
    calc::SeededRandom random(1);
    // A run of zero experiments is accepted, but it leaves no run to keep.
    EXPECT_TRUE(flow.Start(random));
    EXPECT_FALSE(flow.LastRun().has_value());
}

}  // namespace
