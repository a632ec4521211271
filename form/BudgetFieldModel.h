#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FieldState.h"

namespace form {

// The budget of the plan's page: up to 18 digits, empty for no budget. The grouping marks a
// player types or pastes out of habit (apostrophes, spaces, the no-break spaces of grouped
// numbers) are dropped without a beep; any other character is refused with a beep, and so is a
// paste that holds one or that would pass 18 digits, whole, so that no amount is taken cut short.
//
// The edits are those of a plain line edit. A view over a control that makes them itself (and
// keeps its own undo history) lets the control make an edit the model takes and beeps where the
// model refuses one.
class BudgetFieldModel {
  public:
    static constexpr int kMaxDigits = 18;

    const FieldState& State() const { return state_; }
    // None for an empty field, or one that a control was given something else than 1 to 18
    // digits.
    std::optional<std::int64_t> Budget() const;

    // A text changed by the control's own edit; the caret goes to the end when the text changes.
    void SetText(std::u16string_view text);
    // The caret and selection as the user placed them; kept within the text.
    void Select(int anchor, int caret);

    // Typed characters, one key's or an input method's: the digits replace the selection.
    FieldReply Type(std::u16string_view typed);
    FieldReply Backspace();
    FieldReply Delete();
    FieldReply Paste(std::u16string_view pasted);
    // What Paste and Type put in place of the selection: the digits of the text; none where the
    // model refuses it.
    std::optional<std::u16string> TakenPart(std::u16string_view text) const;
    // Removes the selection; the view puts the selected text on the clipboard first.
    FieldReply Cut();

    // A grouping mark, dropped wherever it is typed or pasted.
    static bool IsGroupingMark(char16_t character);

  private:
    FieldReply ReplaceSelection(std::u16string_view replacement);

    FieldState state_;
};

}  // namespace form
