#pragma once

// The window's flow: START, Exit and the exact-odds command, the log shown and hidden, the
// progress caption, and the last finished run kept for the exact odds. A view forwards its
// commands here and shows what comes back; it reads and writes its controls only through
// FormView.

#include <memory>
#include <optional>
#include <string>

#include "EnchantRun.h"
#include "ExactOdds.h"
#include "ExactOddsContents.h"
#include "FormView.h"
#include "RandomSource.h"
#include "RunPacing.h"
#include "WindowRunLog.h"

namespace form {

enum class FlowState {
    Idle,            // the log shows, the caption lies covered
    Running,         // the log is hidden, the caption counts the experiments
    AfterFailedRun,  // an error ended the last run: the log stays hidden until a run finishes
};

enum class ExitEffect {
    EndProgram,          // the window stays up until the message loop has ended
    EndProgramAfterRun,  // the run goes on to its end, then the program ends
};

enum class ExactOddsStep {
    Nothing,            // during a run
    LeaveFocusedField,  // the focused money field must keep the focus: it raises its mask error
    OpenDialog,         // with ExactOddsNow()
};

// What the view does after a step of a run.
enum class AfterStep {
    RunFinished,  // the log shows the whole run
    NextStep,     // only what the program posted to itself is delivered first
    HandleInput,  // a frame is due: the window system's input is handled and the window repainted
};

// The tally of the last finished run, when all its experiments ran with the same settings.
struct FinishedRun {
    calc::RunTally tally;
    calc::ExactOddsSettings settings;
};

class FormFlow {
  public:
    explicit FormFlow(FormView& view, RunPacing::Clock clock = std::chrono::steady_clock::now);

    FlowState State() const { return state_; }
    bool LogVisible() const { return log_.Visible(); }
    // "Идет расчет ...." until the first run, then the last progress caption.
    const std::string& Caption() const { return log_.Caption(); }

    // START: clears the log and fills it with one whole run, the random source seeded from the
    // clock, the window's messages processed between two experiments as StepRun says. During a
    // run it does nothing and returns false. An error of the run leaves here once the flow is in
    // AfterFailedRun.
    bool Start();
    bool Start(calc::RandomSource& random);

    // START for a view that returns to its event loop between two experiments: BeginRun, then
    // StepRun until the run has finished, with the event loop let in whenever a step asks for it.
    // The source must last until then. During a run BeginRun does nothing and returns false;
    // StepRun throws as Start does.
    bool BeginRun(calc::RandomSource& random);
    AfterStep StepRun();

    // The caption of the run's experiment on the screen at the next repaint, as before a box
    // covers the window in the middle of a run.
    void ShowCaption() { log_.ShowCaption(); }

    // Exit, the frame's close button and Alt+F4.
    ExitEffect Exit() const;

    // "Точный расчет…" and F2. focusedFieldMustKeepFocus: a money field has the focus, was edited
    // and still has an unfilled position.
    ExactOddsStep ExactOddsRequested(bool focusedFieldMustKeepFocus) const;
    // The exact odds of the fields as they stand, beside the last run when it had the same
    // settings. Throws calc::ConversionError when a field it reads does not convert.
    ExactOddsContents ExactOddsNow() const;

    const std::optional<FinishedRun>& LastRun() const { return lastRun_; }

  private:
    void RunEnded();
    void WatchSettings();

    FormView& view_;
    WindowRunLog log_;
    RunPacing pacing_;
    FlowState state_ = FlowState::Idle;
    std::optional<calc::EnchantRun> run_;
    bool runBegun_ = false;
    // The settings of every experiment so far, while they have all been the same.
    bool steadySettings_ = false;
    std::optional<calc::ExactOddsSettings> runSettings_;
    std::optional<FinishedRun> lastRun_;
};

}  // namespace form
