#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "FieldState.h"

namespace form {

// A spin field: a text and a range. The value steps by 1 with the field's buttons and the arrow
// keys, never leaving the range that way; the text holds whatever was typed, pasted or deleted
// and reads as the number it holds, or the minimum when it holds none; a number outside the
// range is brought into it when the field is left.
//
// A field whose editor is not enabled refuses typing, Backspace and Enter with a beep and takes
// no paste or cut; Delete still removes characters. An enabled editor takes digits, signs and
// the decimal separator up to its maximum length, and pasted text unfiltered.
//
// The edits are those of a plain line edit. A view over a control that makes them itself (and
// keeps its own undo history) lets the control make an edit the model takes and beeps where the
// model refuses one.
class SpinFieldModel {
  public:
    // A held step button steps again after the delay, then at every interval.
    static constexpr int kRepeatDelayMs = 400;
    static constexpr int kRepeatIntervalMs = 100;

    SpinFieldModel(int minimum, int maximum, int initial, bool editorEnabled, int maxLength);

    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }
    int MaxLength() const { return maxLength_; }
    bool TakesPasteAndCut() const { return editorEnabled_; }

    const FieldState& State() const { return state_; }
    // The number the text holds, or the minimum when it is empty or not a whole number.
    int Value() const;

    // A text set by the program, or changed by the control's own edit; the caret goes to the end
    // when the text changes.
    void SetText(std::u16string_view text);
    // The caret and selection as the user placed them; kept within the text, and never between
    // the two UTF-16 units of one character (such a position moves to before the character).
    void Select(int anchor, int caret);

    FieldReply Type(std::u16string_view typed, std::u16string_view decimalSeparator);
    // Backspace and Delete remove a character of two UTF-16 units whole.
    FieldReply Backspace();
    FieldReply Delete();
    // Cut short at the maximum length, with a beep; never within a character, so that a field
    // never holds half of one.
    FieldReply Paste(std::u16string_view pasted);
    // What of the pasted text Paste takes with the selection as it stands: for a view whose
    // control makes the edit itself.
    std::u16string_view PastedPart(std::u16string_view pasted) const;
    // Removes the selection; the view puts the selected text on the clipboard first.
    FieldReply Cut();
    FieldReply PressEnter();
    // From the value read, by steps, kept within the range; the whole text is selected after.
    FieldReply Step(int steps);

    // The keyboard and the step buttons select the whole text, so typing replaces it; a click
    // into the text places the caret itself.
    FieldReply Enter(bool byMouse);
    // A number outside the range becomes the nearest end of the range; other text stays.
    FieldReply Leave();

    // An optional sign and decimal digits making a 32-bit value.
    static std::optional<int> WholeNumber(std::u16string_view text);

  private:
    bool Accepts(std::u16string_view typed, std::u16string_view decimalSeparator) const;
    FieldReply ReplaceSelection(std::u16string_view replacement);
    FieldReply ShowText(std::u16string text, int anchor, int caret);

    const int minimum_;
    const int maximum_;
    const bool editorEnabled_;
    const int maxLength_;
    FieldState state_;
};

}  // namespace form
