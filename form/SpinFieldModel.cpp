/*
 * Holds a spin field's text and selection together with its range, editor flag and maximum length.
 * Each edit builds a new text through ReplaceSelection, and ShowText stores it in state_ and
 * returns a copy as the reply. Value parses the text with WholeNumber; Step and Leave write a
 * number clamped into the range. Select, Backspace, Delete and PastedPart keep a caret or cut out
 * of the middle of a surrogate pair.
 */
#include "SpinFieldModel.h"

#include <algorithm>
#include <climits>

namespace form {

namespace {

std::u16string NumberText(long long number) {
    const std::string digits = std::to_string(number);
    // The digits of to_string are ASCII, so widening each char gives the exact UTF-16 text: -42
    // becomes u"-42".
    return std::u16string(digits.begin(), digits.end());
}

// Whether the position falls between the two UTF-16 units of one character (an emoji, say),
// where no edit may cut.
bool WithinCharacter(std::u16string_view text, std::size_t position) {
    // A high surrogate before the position and a low surrogate at it means the position lies
    // inside one pair.
    return position > 0 && position < text.size() && text[position - 1] >= 0xD800 &&
           text[position - 1] <= 0xDBFF && text[position] >= 0xDC00 && text[position] <= 0xDFFF;
}

int OutOfCharacter(std::u16string_view text, int position) {
    return WithinCharacter(text, static_cast<std::size_t>(position)) ? position - 1 : position;
}

}  // namespace

SpinFieldModel::SpinFieldModel(int minimum, int maximum, int initial, bool editorEnabled,
                               int maxLength)
    : minimum_(minimum), maximum_(maximum), editorEnabled_(editorEnabled), maxLength_(maxLength) {
    // The initial value is not clamped into the range here; Leave brings it into range later.
    SetText(NumberText(initial));
}

std::optional<int> SpinFieldModel::WholeNumber(std::u16string_view text) {
    std::size_t index = 0;
    const bool negative = !text.empty() && text.front() == u'-';
    if (!text.empty() && (text.front() == u'+' || negative)) {
        index = 1;
    }
    // Empty text and a lone "+" or "-" are not numbers.
    if (index == text.size()) {
        return std::nullopt;
    }
    long long magnitude = 0;
    for (; index < text.size(); ++index) {
        if (!IsAsciiDigit(text[index])) {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (text[index] - u'0');
        // Checked after each digit, so the long long never overflows: "-2147483648" passes here,
        // "2147483648" fails below, and "007" reads as 7.
        if (magnitude > -static_cast<long long>(INT_MIN)) {
            return std::nullopt;
        }
    }
    const long long value = negative ? -magnitude : magnitude;
    if (value > INT_MAX) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

int SpinFieldModel::Value() const {
    return WholeNumber(state_.text).value_or(minimum_);
}

void SpinFieldModel::SetText(std::u16string_view text) {
    // Unchanged text keeps the current selection, as after an edit the control has already made.
    if (text != state_.text) {
        const int end = static_cast<int>(text.size());
        state_ = {std::u16string(text), end, end};
    }
}

void SpinFieldModel::Select(int anchor, int caret) {
    const int end = static_cast<int>(state_.text.size());
    state_.anchor = OutOfCharacter(state_.text, std::clamp(anchor, 0, end));
    state_.caret = OutOfCharacter(state_.text, std::clamp(caret, 0, end));
}

bool SpinFieldModel::Accepts(std::u16string_view typed,
                             std::u16string_view decimalSeparator) const {
    if (!editorEnabled_) {
        return false;
    }
    for (const char16_t character : typed) {
        // The separator is compared with a single UTF-16 unit, so a separator of two units never
        // matches. A sign is allowed at any place, as in "1-2".
        const bool allowed = IsAsciiDigit(character) || character == u'+' || character == u'-' ||
                             decimalSeparator == std::u16string_view(&character, 1);
        if (!allowed) {
            return false;
        }
    }
    const auto selected = static_cast<std::size_t>(state_.SelectionEnd() - state_.SelectionStart());
    // The length after the edit decides: with "123", one character selected and a maximum of 3,
    // typing "45" gives 3 - 1 + 2 = 4 and is refused whole, not cut short.
    return state_.text.size() - selected + typed.size() <= static_cast<std::size_t>(maxLength_);
}

FieldReply SpinFieldModel::Type(std::u16string_view typed, std::u16string_view decimalSeparator) {
    if (!Accepts(typed, decimalSeparator)) {
        return FieldReply::Beep();
    }
    return ReplaceSelection(typed);
}

FieldReply SpinFieldModel::Backspace() {
    if (!editorEnabled_) {
        return FieldReply::Beep();
    }
    if (!state_.HasSelection()) {
        // At the start there is nothing to remove: an empty reply, no beep.
        if (state_.caret == 0) {
            return {};
        }
        // The anchor goes one unit back, or two when that would land inside a pair, and the
        // selection made this way is removed.
        state_.anchor = OutOfCharacter(state_.text, state_.caret - 1);
    }
    return ReplaceSelection({});
}

FieldReply SpinFieldModel::Delete() {
    if (!state_.HasSelection()) {
        // Not gated by editorEnabled_, so a field without an editor still deletes.
        if (state_.caret == static_cast<int>(state_.text.size())) {
            return {};
        }
        const int next = state_.caret + 1;
        state_.anchor =
            WithinCharacter(state_.text, static_cast<std::size_t>(next)) ? next + 1 : next;
    }
    return ReplaceSelection({});
}

FieldReply SpinFieldModel::Paste(std::u16string_view pasted) {
    if (!editorEnabled_) {
        return {};
    }
    const std::u16string_view taken = PastedPart(pasted);
    const bool cutShort = taken.size() < pasted.size();
    // An empty paste over a selection still goes on and removes the selection.
    if (!cutShort && pasted.empty() && !state_.HasSelection()) {
        return {};
    }
    FieldReply reply = ReplaceSelection(taken);
    if (cutShort) {
        // The part that fits is still inserted, and the beep tells of the rest.
        reply.signal = FieldSignal::Beep;
    }
    return reply;
}

std::u16string_view SpinFieldModel::PastedPart(std::u16string_view pasted) const {
    const int selected = state_.SelectionEnd() - state_.SelectionStart();
    // Room is the maximum length less the text that stays: a maximum of 5, four units and one
    // selected give 2. The max keeps text already longer than the maximum from giving a negative
    // room.
    const int room = std::max(0, maxLength_ - static_cast<int>(state_.text.size()) + selected);
    std::size_t taken = std::min(pasted.size(), static_cast<std::size_t>(room));
    if (WithinCharacter(pasted, taken)) {
        --taken;
    }
    return pasted.substr(0, taken);
}

FieldReply SpinFieldModel::Cut() {
    if (!editorEnabled_ || !state_.HasSelection()) {
        return {};
    }
    return ReplaceSelection({});
}

FieldReply SpinFieldModel::PressEnter() {
    // The Enter key is refused with a beep whether or not the editor is enabled.
    return FieldReply::Beep();
}

FieldReply SpinFieldModel::Step(int steps) {
    // Adding in long long keeps INT_MAX plus steps from overflowing before the clamp.
    const long long stepped = static_cast<long long>(Value()) + steps;
    std::u16string text = NumberText(std::clamp<long long>(stepped, minimum_, maximum_));
    const int end = static_cast<int>(text.size());
    return ShowText(std::move(text), 0, end);
}

FieldReply SpinFieldModel::Enter(bool byMouse) {
    if (byMouse) {
        return {};
    }
    return ShowText(state_.text, 0, static_cast<int>(state_.text.size()));
}

FieldReply SpinFieldModel::Leave() {
    const std::optional<int> number = WholeNumber(state_.text);
    // Text that holds no number and a number within the range are left as they are.
    if (!number || (*number >= minimum_ && *number <= maximum_)) {
        return {};
    }
    std::u16string text = NumberText(std::clamp(*number, minimum_, maximum_));
    const int end = static_cast<int>(text.size());
    return ShowText(std::move(text), end, end);
}

FieldReply SpinFieldModel::ReplaceSelection(std::u16string_view replacement) {
    const int start = state_.SelectionStart();
    std::u16string text = state_.text;
    // The selected units are replaced by the replacement, and the caret lands just after it.
    text.replace(start, state_.SelectionEnd() - start, replacement);
    const int caret = start + static_cast<int>(replacement.size());
    return ShowText(std::move(text), caret, caret);
}

FieldReply SpinFieldModel::ShowText(std::u16string text, int anchor, int caret) {
    state_ = {std::move(text), anchor, caret};
    return {state_};
}

}  // namespace form
