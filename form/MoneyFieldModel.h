#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "FieldState.h"

namespace form {

// Raised when a money field that was edited and still has an unfilled position is asked to give
// up the focus.
class MaskError : public std::runtime_error {
  public:
    MaskError();
};

// A money field: twelve digit positions in four groups, "000'000'000'000", with fixed
// apostrophes and "_" in an unfilled position. Typing overwrites positions, deleting blanks
// them; the text always keeps the fifteen characters of the mask.
//
// The view reports the caret and selection the user moved (Select) and forwards each edit; the
// reply says what the control must show and whether to beep. A field that was edited and still
// has an unfilled position may not be left: AskToLeave answers with the mask error and the first
// unfilled position selected, and the view keeps the focus.
class MoneyFieldModel {
  public:
    static constexpr int kLength = 15;

    // The empty mask, every position unfilled.
    MoneyFieldModel();

    const FieldState& State() const { return state_; }
    // The text the run reads: apostrophes in their places, a space for an unfilled position.
    std::string FieldText() const;
    // Edited since the field was entered (what Escape would undo).
    bool Edited() const { return edited_; }
    // Edited since the field was entered and still with an unfilled position.
    bool MustKeepFocus() const;

    // A text set by the program: its digits and blanks (a space or "_") fill the positions from
    // the first one on, anything else is dropped. Not an edit; the caret goes to the end when
    // the text changes.
    FieldReply SetText(std::u16string_view text);
    // The caret and selection as the user placed them; kept within the text.
    void Select(int anchor, int caret);

    FieldReply Type(char16_t character);
    FieldReply Paste(std::u16string_view pasted);
    // Blanks the selection; the view puts the selected text on the clipboard first.
    FieldReply Cut();
    FieldReply Delete();
    FieldReply Backspace();
    // Brings back the text from before the first change since the field was entered.
    FieldReply Escape();

    // The focus came in: a new editing starts unless the field was never left. A field entered
    // by keyboard selects its first position; a click places the caret itself.
    FieldReply Enter(bool byMouse);
    // Tab, Enter or a press on another control asks the field to give up the focus: an empty
    // reply lets it go, the mask error keeps it.
    FieldReply AskToLeave();
    // The focus went without asking: the field is left when it may be, otherwise the reply is
    // the mask error and the view takes the focus back.
    FieldReply Leave();

    static bool HasMaskForm(std::u16string_view text);
    static std::u16string InMaskForm(std::u16string_view text);

  private:
    FieldReply Edit(std::u16string newText, int caret);
    FieldReply ShowCaret(int caret);
    FieldReply ShowSelection(int anchor, int caret);
    std::u16string TextWithSelectionBlanked() const;
    int EditStart() const;

    FieldState state_;
    std::u16string textBeforeEditing_;
    bool entered_ = false;
    bool edited_ = false;
};

}  // namespace form
