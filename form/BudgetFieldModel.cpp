/*
 * Keeps the budget field's text, anchor and caret and applies line-edit operations to them. Typed
 * and pasted text goes through TakenPart, which keeps the digits and drops grouping marks. It
 * refuses any other character, or too many digits. ReplaceSelection then puts the result in place
 * of the selection and returns the new state. Backspace and Delete widen an empty selection by one
 * character and go the same way, and Budget parses the text only when it is 1 to 18 ASCII digits.
 */
#include "BudgetFieldModel.h"

#include <algorithm>

namespace form {

bool BudgetFieldModel::IsGroupingMark(char16_t character) {
    // The apostrophe the amounts are grouped with, the space, and the no-break and narrow no-break
    // spaces that grouped numbers copied from elsewhere carry.
    return character == u'\'' || character == u' ' || character == u'\u00A0' ||
           character == u'\u202F';
}

std::optional<std::int64_t> BudgetFieldModel::Budget() const {
    const std::u16string& text = state_.text;
    if (text.empty() || text.size() > static_cast<std::size_t>(kMaxDigits) ||
        !std::all_of(text.begin(), text.end(), IsAsciiDigit)) {
        return std::nullopt;
    }
    std::int64_t budget = 0;
    for (const char16_t digit : text) {
        // With at most 18 digits the largest value is 999,999,999,999,999,999, below the
        // std::int64_t maximum of about 9.22e18, so the sum cannot overflow.
        budget = budget * 10 + (digit - u'0');
    }
    return budget;
}

void BudgetFieldModel::SetText(std::u16string_view text) {
    // Only a change resets the caret; the same text keeps the current selection.
    if (text != state_.text) {
        const int end = static_cast<int>(text.size());
        state_ = {std::u16string(text), end, end};
    }
}

void BudgetFieldModel::Select(int anchor, int caret) {
    const int end = static_cast<int>(state_.text.size());
    state_.anchor = std::clamp(anchor, 0, end);
    state_.caret = std::clamp(caret, 0, end);
}

std::optional<std::u16string> BudgetFieldModel::TakenPart(std::u16string_view text) const {
    std::u16string digits;
    for (const char16_t character : text) {
        if (IsAsciiDigit(character)) {
            digits += character;
        } else if (!IsGroupingMark(character)) {
            return std::nullopt;
        }
    }
    // The selection will be replaced, so only the characters outside it count: with 17 digits and
    // 2 selected, 3 new digits make 18 and pass, while 4 are refused.
    const auto kept = state_.text.size() -
                      static_cast<std::size_t>(state_.SelectionEnd() - state_.SelectionStart());
    if (kept + digits.size() > static_cast<std::size_t>(kMaxDigits)) {
        return std::nullopt;
    }
    return digits;
}

FieldReply BudgetFieldModel::Type(std::u16string_view typed) {
    const std::optional<std::u16string> taken = TakenPart(typed);
    if (!taken) {
        return FieldReply::Beep();
    }
    if (taken->empty()) {
        return {};  // a grouping mark alone
    }
    return ReplaceSelection(*taken);
}

FieldReply BudgetFieldModel::Backspace() {
    if (!state_.HasSelection()) {
        if (state_.caret == 0) {
            return {};
        }
        // Extends the selection one character to the left, so that ReplaceSelection removes the
        // character before the caret.
        state_.anchor = state_.caret - 1;
    }
    return ReplaceSelection({});
}

FieldReply BudgetFieldModel::Delete() {
    if (!state_.HasSelection()) {
        if (state_.caret == static_cast<int>(state_.text.size())) {
            return {};
        }
        state_.anchor = state_.caret + 1;
    }
    return ReplaceSelection({});
}

FieldReply BudgetFieldModel::Paste(std::u16string_view pasted) {
    const std::optional<std::u16string> taken = TakenPart(pasted);
    if (!taken) {
        return FieldReply::Beep();
    }
    // Unlike Type, a paste of grouping marks alone over a selection still replaces it with
    // nothing, removing the selected digits.
    if (taken->empty() && !state_.HasSelection()) {
        return {};
    }
    return ReplaceSelection(*taken);
}

FieldReply BudgetFieldModel::Cut() {
    if (!state_.HasSelection()) {
        return {};
    }
    return ReplaceSelection({});
}

FieldReply BudgetFieldModel::ReplaceSelection(std::u16string_view replacement) {
    const int start = state_.SelectionStart();
    state_.text.replace(start, state_.SelectionEnd() - start, replacement);
    // The selection collapses to a caret just after the inserted text.
    state_.caret = state_.anchor = start + static_cast<int>(replacement.size());
    return {state_};
}

}  // namespace form
