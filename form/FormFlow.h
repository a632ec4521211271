#pragma once

// The window's flow: START, Exit and the exact-odds command, the log shown and hidden, the
// progress caption, and the last finished run kept for the exact odds. A view forwards its
// commands here and shows what comes back; it reads and writes its controls only through
// FormView.

#include <optional>
#include <string>

#include "EnchantRun.h"
#include "ExactOdds.h"
#include "ExactOddsContents.h"
#include "FieldsRunHost.h"
#include "FormView.h"
#include "RandomSource.h"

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

// The tally of the last finished run, when all its experiments ran with the same settings.
struct FinishedRun {
    calc::RunTally tally;
    calc::ExactOddsSettings settings;
};

class FormFlow {
  public:
    explicit FormFlow(FormView& view);

    FlowState State() const { return state_; }
    bool LogVisible() const { return host_.LogVisible(); }
    // "Идет расчет ...." until the first run, then the last progress caption.
    const std::string& Caption() const { return host_.Caption(); }

    // START: clears the log and fills it with one whole run, the random source seeded from the
    // clock. During a run it does nothing and returns false. An error of the run leaves here once
    // the flow is in AfterFailedRun.
    bool Start();
    bool Start(calc::RandomSource& random);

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
    FormView& view_;
    FieldsRunHost host_;
    FlowState state_ = FlowState::Idle;
    std::optional<FinishedRun> lastRun_;
};

}  // namespace form
