#include "FormFlow.h"

#include <stdexcept>
#include <utility>

#include "NumberText.h"

namespace form {

namespace {

// The settings as a run would read them now; none when a field does not convert.
std::optional<calc::ExactOddsSettings> ConvertibleSettings(const FormView& view) {
    try {
        return calc::ReadExactOddsSettings(view);
    } catch (const calc::ConversionError&) {
        return std::nullopt;
    }
}

}  // namespace

FormFlow::FormFlow(FormView& view, RunPacing::Clock clock)
    : view_(view), log_(view), pacing_(std::move(clock)) {}

bool FormFlow::Start() {
    if (state_ == FlowState::Running) {
        return false;
    }
    calc::SeededRandom random(calc::ClockSeed());
    return Start(random);
}

bool FormFlow::Start(calc::RandomSource& random) {
    if (!BeginRun(random)) {
        return false;
    }
    for (AfterStep step = StepRun(); step != AfterStep::RunFinished; step = StepRun()) {
        view_.ProcessPendingMessages(step == AfterStep::HandleInput ? PendingMessages::All
                                                                    : PendingMessages::Posted);
    }
    return true;
}

bool FormFlow::BeginRun(calc::RandomSource& random) {
    // A click handled while the run processes messages would clear the log under it.
    if (state_ == FlowState::Running) {
        return false;
    }
    state_ = FlowState::Running;
    lastRun_.reset();
    steadySettings_ = true;
    runSettings_.reset();
    pacing_.Restart();
    runBegun_ = false;
    run_.emplace(view_, log_, random, view_.DecimalSeparator());
    return true;
}

AfterStep FormFlow::StepRun() {
    if (!run_) {
        throw std::logic_error("no run to step");
    }
    bool goesOn = false;
    try {
        // Between two steps the window has handled its input.
        if (runBegun_) {
            WatchSettings();
        }
        runBegun_ = true;
        goesOn = run_->Step();
    } catch (...) {
        state_ = FlowState::AfterFailedRun;
        RunEnded();
        throw;
    }
    if (goesOn) {
        if (!pacing_.FrameDue()) {
            return AfterStep::NextStep;
        }
        log_.ShowCaption();
        return AfterStep::HandleInput;
    }
    const calc::RunTally tally = run_->Tally();
    state_ = FlowState::Idle;
    RunEnded();
    if (steadySettings_ && runSettings_ && tally.experiments >= 1) {
        lastRun_ = FinishedRun{tally, *runSettings_};
    }
    return AfterStep::RunFinished;
}

void FormFlow::RunEnded() {
    run_.reset();
    // The caption as it stands, however the run ended.
    log_.ShowCaption();
}

// Reads the settings after every message processing, the only time they can change: a run's
// tally samples one setting only when they all agree.
void FormFlow::WatchSettings() {
    if (!steadySettings_) {
        return;
    }
    std::optional<calc::ExactOddsSettings> now = ConvertibleSettings(view_);
    steadySettings_ = now && (!runSettings_ || *runSettings_ == *now);
    runSettings_ = steadySettings_ ? now : std::nullopt;
}

ExitEffect FormFlow::Exit() const {
    return state_ == FlowState::Running ? ExitEffect::EndProgramAfterRun : ExitEffect::EndProgram;
}

ExactOddsStep FormFlow::ExactOddsRequested(bool focusedFieldMustKeepFocus) const {
    // The run's message processing may bring the request here.
    if (state_ == FlowState::Running) {
        return ExactOddsStep::Nothing;
    }
    // As a press on START asks it, a money field being edited is asked to give up the focus; one
    // with an unfilled position refuses with the mask error and keeps it.
    return focusedFieldMustKeepFocus ? ExactOddsStep::LeaveFocusedField : ExactOddsStep::OpenDialog;
}

namespace {

// The plan tries both scroll kinds, so it reads the blessed price and the crystal fields that the
// odds of one kind leave unread; one of them that does not convert takes the plan away, not the
// odds.
PlanContents PlanOfTheFields(const FormView& view, const calc::ExactOddsSettings& odds) {
    calc::PlanSettings settings = calc::PlanSettingsOf(odds);
    try {
        settings.money = calc::ReadMoneySettings(view);
    } catch (const calc::ConversionError& error) {
        return UnavailablePlan(error.what());
    }
    return MakePlanContents(calc::ComputePlan(settings), view.DecimalSeparator());
}

}  // namespace

ExactOddsContents FormFlow::ExactOddsNow() const {
    const calc::ExactOdds odds = calc::ComputeExactOdds(calc::ReadExactOddsSettings(view_));
    const bool sameAsLastRun = lastRun_ && lastRun_->settings == odds.settings;
    return MakeExactOddsContents(odds, sameAsLastRun ? &lastRun_->tally : nullptr,
                                 PlanOfTheFields(view_, odds.settings), view_.DecimalSeparator());
}

}  // namespace form
