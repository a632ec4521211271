#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "RunHost.h"

namespace form {

// A window as the flow sees it: the fields it reads, the log and the progress caption it writes,
// and the window system's pending input it lets in. Every view implements it over its controls;
// the rules of when and what stand in FieldsRunHost and FormFlow.
class FormView {
  public:
    virtual ~FormView() = default;

    // The field's text as the user sees it: fifteen characters, a space for an unfilled position.
    virtual std::string MoneyFieldText(calc::MoneyField field) const = 0;
    // The number the spin field's text holds, as the spin field reads it.
    virtual std::int32_t CountValue(calc::CountField field) const = 0;
    virtual bool BlessedAfterPlus3() const = 0;

    // The log's lines, '\n' between them; an empty log has no line.
    virtual std::string LogText() const = 0;
    virtual void SetLogText(const std::string& text) = 0;
    // While the log is hidden, its lines are offered in pieces as the run writes them, each
    // ending at the end of a line. A view that takes one (returns true) keeps it, and the next
    // SetLogText sets the pieces it took followed by its text; a ClearLog drops them. A view that
    // converts the text can so convert it as the run goes on, and the host's buffer stays small.
    virtual bool TakeHiddenLogPiece(std::string_view /*piece*/) { return false; }
    virtual void ClearLog() = 0;
    virtual void AppendLogLine(const std::string& line) = 0;
    virtual void SetLogVisible(bool visible) = 0;
    // The view at the end of the log and the caret at the start of its last line.
    virtual void ShowLogEnd() = 0;

    // The caption's text changes once per experiment; a view may paint it less often.
    virtual void SetCaption(const std::string& caption) = 0;
    // A run has ended, however it ended: the caption is painted as it stands from now on.
    virtual void RunEnded() = 0;

    // Handles the input that waits, once per experiment of a run.
    virtual void ProcessPendingMessages() = 0;

    // The separator of the log's shares and the exact odds' percentages: the user's locale's.
    virtual std::string DecimalSeparator() const = 0;
};

}  // namespace form
