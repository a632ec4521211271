#include "FormFlow.h"

#include <utility>

#include "NumberText.h"

namespace form {

namespace {

// The settings as a run would read them now; none when a field does not convert.
std::optional<calc::ExactOddsSettings> ConvertibleSettings(const FormView& view) {
    // Read afresh: the run's host holds on to what it read until the run goes on.
    FieldsReader reader(view);
    try {
        return calc::ReadExactOddsSettings(reader);
    } catch (const calc::ConversionError&) {
        return std::nullopt;
    }
}

// Hands the run on to the window's host and reads the settings after every message processing,
// the only time they can change: a run's tally samples one setting only when they all agree.
class SettingsWatchingHost final : public calc::RunHost {
  public:
    SettingsWatchingHost(FieldsRunHost& host, const FormView& view) : host_(host), view_(view) {}

    std::string MoneyFieldText(calc::MoneyField field) override {
        return host_.MoneyFieldText(field);
    }
    std::int32_t CountValue(calc::CountField field) override { return host_.CountValue(field); }
    bool BlessedAfterPlus3() override { return host_.BlessedAfterPlus3(); }
    void ClearLog() override { host_.ClearLog(); }
    void AppendLogLine(std::string_view line) override { host_.AppendLogLine(line); }
    void SetLogVisible(bool visible) override { host_.SetLogVisible(visible); }
    void SetProgressCaption(std::string_view caption) override {
        host_.SetProgressCaption(caption);
    }
    void ExperimentEnded(const calc::ExperimentRecord& record) override {
        host_.ExperimentEnded(record);
    }

    void ProcessPendingMessages() override {
        host_.ProcessPendingMessages();
        if (!steady_) {
            return;
        }
        std::optional<calc::ExactOddsSettings> now = ConvertibleSettings(view_);
        steady_ = now && (!settings_ || *settings_ == *now);
        settings_ = steady_ ? now : std::nullopt;
    }

    // The one setting of all experiments; none when they differed or a field did not convert.
    const std::optional<calc::ExactOddsSettings>& SteadySettings() const { return settings_; }

  private:
    FieldsRunHost& host_;
    const FormView& view_;
    bool steady_ = true;
    std::optional<calc::ExactOddsSettings> settings_;
};

}  // namespace

FormFlow::FormFlow(FormView& view) : view_(view), host_(view) {}

bool FormFlow::Start() {
    if (state_ == FlowState::Running) {
        return false;
    }
    calc::SeededRandom random(calc::ClockSeed());
    return Start(random);
}

bool FormFlow::Start(calc::RandomSource& random) {
    // A click handled while the run processes messages would clear the log under it.
    if (state_ == FlowState::Running) {
        return false;
    }
    state_ = FlowState::Running;
    lastRun_.reset();
    SettingsWatchingHost host(host_, view_);
    calc::RunTally tally;
    try {
        tally = calc::Run(host, random, view_.DecimalSeparator());
    } catch (...) {
        state_ = FlowState::AfterFailedRun;
        host_.RunEnded();
        throw;
    }
    state_ = FlowState::Idle;
    host_.RunEnded();
    if (const auto& settings = host.SteadySettings(); settings && tally.experiments >= 1) {
        lastRun_ = FinishedRun{tally, *settings};
    }
    return true;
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
    FieldsReader reader(view);
    calc::PlanSettings settings = calc::PlanSettingsOf(odds);
    const auto read = [&reader](calc::MoneyField field) {
        return calc::FieldValue(reader.MoneyFieldText(field));
    };
    try {
        settings.itemPrice = read(calc::MoneyField::ItemPrice);
        settings.scrollPrice = read(calc::MoneyField::ScrollPrice);
        settings.blessedScrollPrice = read(calc::MoneyField::BlessedScrollPrice);
        settings.crystalsPerItem = read(calc::MoneyField::CrystalsPerItem);
        settings.crystalPrice = read(calc::MoneyField::CrystalPrice);
    } catch (const calc::ConversionError& error) {
        return UnavailablePlan(error.what());
    }
    return MakePlanContents(calc::ComputePlan(settings), view.DecimalSeparator());
}

}  // namespace

ExactOddsContents FormFlow::ExactOddsNow() const {
    FieldsReader reader(view_);
    const calc::ExactOdds odds = calc::ComputeExactOdds(calc::ReadExactOddsSettings(reader));
    const bool sameAsLastRun = lastRun_ && lastRun_->settings == odds.settings;
    return MakeExactOddsContents(odds, sameAsLastRun ? &lastRun_->tally : nullptr,
                                 PlanOfTheFields(view_, odds.settings), view_.DecimalSeparator());
}

}  // namespace form
