#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Settings.h"

namespace form {

// What a run asks of the window between two experiments.
enum class PendingMessages {
    Posted,  // only what the program posted to its own objects is delivered
    All,     // the window system's input is handled and the window repainted too
};

// A window as the flow sees it: the fields a run reads (as a settings source: a money field's
// text as the user sees it, fifteen characters with a space for an unfilled position; the number
// a spin field's text holds, as the spin field reads it), the log and the progress caption it
// writes, and the window system's pending input it lets in. Every view implements it over its
// controls; the rules of when and what stand in WindowRunLog and FormFlow.
class FormView : public calc::SettingsSource {
  public:
    // The log's lines, '\n' between them; an empty log has no line.
    virtual std::string LogText() const = 0;
    virtual void ClearLog() = 0;
    // As a text control appends: a line break before the line but in an empty log.
    virtual void AppendLogLine(const std::string& line) = 0;
    virtual void HideLog() = 0;
    // A hidden log is given its text as a run writes it: set, then appended to in pieces, each
    // ending at the end of a line, where the view takes them as they come; otherwise set once,
    // whole, before it is shown. A view that converts the text can so convert it as the run goes
    // on, and the run's buffer stays the size of a piece.
    virtual bool TakesHiddenLogPieces() const { return false; }
    virtual void SetHiddenLogText(std::string_view text) = 0;
    virtual void AppendHiddenLogText(std::string_view text) = 0;
    // Shown again: the view at the end of the log and the caret at the start of its last line.
    virtual void ShowLog() = 0;

    virtual void SetCaption(const std::string& caption) = 0;

    // Between two experiments of a run.
    virtual void ProcessPendingMessages(PendingMessages which) = 0;

    // The separator of the log's shares and the exact odds' percentages: the user's locale's.
    virtual std::string DecimalSeparator() const = 0;
};

}  // namespace form
