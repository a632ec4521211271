/*
 * Keeps a fifteen-character money mask whose digit positions are overwritten or blanked by the
 * edit methods, while the apostrophes at positions 3, 7 and 11 never move. The text, anchor and
 * caret live in state_, and each reply hands back a copy of it for the view to show. Every edit
 * goes through Edit, which saves the text before the first change so that Escape can restore it.
 * entered_ and edited_ are set by Enter and cleared by Escape and Leave; MustKeepFocus decides
 * whether AskToLeave and Leave let the focus go.
 */
#include "MoneyFieldModel.h"

#include <algorithm>

namespace form {

namespace {

constexpr int kLength = MoneyFieldModel::kLength;
constexpr int kGroupStride = 4;  // three digit positions and an apostrophe
constexpr int kLastGroup = 3;
constexpr char16_t kBlank = u'_';
constexpr char16_t kApostrophe = u'\'';
constexpr std::u16string_view kBlankMask = u"___'___'___'___";

bool IsDigitPosition(int position) {
    // The last slot of each four-wide group is the apostrophe, so positions 3, 7 and 11 fail this
    // test and all others pass.
    return position % kGroupStride != kGroupStride - 1;
}

// The first digit position at or after position, or kLength when there is none.
int DigitPositionFrom(int position) {
    while (position < kLength && !IsDigitPosition(position)) {
        ++position;
    }
    // A start past the end is capped: 16, reached as 15 + 1, comes back as 15.
    return std::min(position, kLength);
}

}  // namespace

MaskError::MaskError()
    : std::runtime_error("Invalid input value.  Use escape key to abandon changes") {}

// Anchor and caret both start at the end of the mask.
MoneyFieldModel::MoneyFieldModel() : state_{std::u16string(kBlankMask), kLength, kLength} {}

std::string MoneyFieldModel::FieldText() const {
    std::string fieldText;
    for (const char16_t character : state_.text) {
        // The text always keeps the mask form, so apart from blanks it holds only ASCII digits and
        // apostrophes, and the narrowing cast keeps them intact.
        fieldText += character == kBlank ? ' ' : static_cast<char>(character);
    }
    return fieldText;
}

bool MoneyFieldModel::MustKeepFocus() const {
    // A field that was never edited may be left even when it is unfilled.
    return edited_ && state_.text.find(kBlank) != std::u16string::npos;
}

bool MoneyFieldModel::HasMaskForm(std::u16string_view text) {
    if (text.size() != kLength) {
        return false;
    }
    for (int position = 0; position < kLength; ++position) {
        const char16_t character = text[position];
        // Each character is checked against its slot, so text of the right length with an
        // apostrophe out of place is rejected.
        const bool fits = IsDigitPosition(position) ? IsAsciiDigit(character) || character == kBlank
                                                    : character == kApostrophe;
        if (!fits) {
            return false;
        }
    }
    return true;
}

// Input apostrophes do not move to the next group: "12'3" becomes "123'___'___'___". A space
// becomes a blank, and digits past the twelfth are dropped.
std::u16string MoneyFieldModel::InMaskForm(std::u16string_view text) {
    std::u16string form(kBlankMask);
    int position = 0;
    for (const char16_t character : text) {
        if (!IsAsciiDigit(character) && character != kBlank && character != u' ') {
            continue;
        }
        position = DigitPositionFrom(position);
        if (position == kLength) {
            break;
        }
        form[position++] = character == u' ' ? kBlank : character;
    }
    return form;
}

FieldReply MoneyFieldModel::SetText(std::u16string_view text) {
    std::u16string newText = HasMaskForm(text) ? std::u16string(text) : InMaskForm(text);
    // The reply is empty when nothing changed, so the caret and selection the user set survive.
    if (newText == state_.text) {
        return {};
    }
    // Not an edit: edited_ and the saved text stay as they were.
    state_ = {std::move(newText), kLength, kLength};
    return {state_};
}

void MoneyFieldModel::Select(int anchor, int caret) {
    // Apostrophe positions are not avoided here; Type and Delete handle a caret that sits on one.
    state_.anchor = std::clamp(anchor, 0, kLength);
    state_.caret = std::clamp(caret, 0, kLength);
}

int MoneyFieldModel::EditStart() const {
    return state_.HasSelection() ? state_.SelectionStart() : state_.caret;
}

FieldReply MoneyFieldModel::Type(char16_t character) {
    const int from = EditStart();
    if (IsAsciiDigit(character)) {
        // A caret on an apostrophe types into the next group: caret 3 writes position 4 and the
        // caret moves to 5. At 14 the caret ends at 15.
        const int position = DigitPositionFrom(from);
        if (position == kLength) {
            return FieldReply::Beep();
        }
        // The selection is blanked first, so the digit replaces its first digit position and the
        // rest become blanks.
        std::u16string newText = TextWithSelectionBlanked();
        newText[position] = character;
        return Edit(std::move(newText), DigitPositionFrom(position + 1));
    }
    if (character == kApostrophe) {
        // The caret moves to the start of the next group and the text is untouched: from 5 it goes
        // to group 1, caret 8. From 12 or later this is the last group, which beeps.
        const int group = std::min(from / kGroupStride, kLastGroup);
        if (group == kLastGroup) {
            return FieldReply::Beep();
        }
        return ShowCaret((group + 1) * kGroupStride);
    }
    return FieldReply::Beep();
}

// Digits fill the digit positions from the caret on; an apostrophe moves on to the next group
// unless it meets the mask's own apostrophe; anything else is dropped.
FieldReply MoneyFieldModel::Paste(std::u16string_view pasted) {
    std::u16string newText = TextWithSelectionBlanked();
    int position = EditStart();
    bool placed = false;
    for (const char16_t character : pasted) {
        if (position >= kLength) {
            break;
        }
        if (IsAsciiDigit(character)) {
            position = DigitPositionFrom(position);
            if (position == kLength) {
                break;
            }
            newText[position++] = character;
            placed = true;
        } else if (character == kApostrophe) {
            // An apostrophe at a digit position jumps ahead: 5 becomes 8. One that meets the
            // mask's apostrophe only steps over it, so "456'7" pasted at 4 fills 4 to 6 and puts
            // the 7 at 8.
            position = IsDigitPosition(position) ? (position / kGroupStride + 1) * kGroupStride
                                                 : position + 1;
        }
    }
    // Nothing is changed when no digit was placed, and the selection is not blanked either.
    if (!placed) {
        return FieldReply::Beep();
    }
    // The min caps an apostrophe jump from the last group, which gives 16.
    return Edit(std::move(newText), DigitPositionFrom(std::min(position, kLength)));
}

FieldReply MoneyFieldModel::Cut() {
    if (!state_.HasSelection()) {
        return {};
    }
    return Edit(TextWithSelectionBlanked(), state_.SelectionStart());
}

FieldReply MoneyFieldModel::Delete() {
    if (state_.HasSelection()) {
        return Edit(TextWithSelectionBlanked(), state_.SelectionStart());
    }
    const int position = state_.caret;
    // The caret does not move when it is at the end or on an apostrophe, and nothing is deleted.
    if (position == kLength || !IsDigitPosition(position)) {
        return {};
    }
    std::u16string newText = state_.text;
    newText[position] = kBlank;
    return Edit(std::move(newText), position);
}

FieldReply MoneyFieldModel::Backspace() {
    if (state_.HasSelection()) {
        return Edit(TextWithSelectionBlanked(), state_.SelectionStart());
    }
    int position = state_.caret - 1;
    // Backspacing over an apostrophe blanks the digit before it: caret 4 blanks position 2, and
    // the caret goes to 2.
    if (position >= 0 && !IsDigitPosition(position)) {
        --position;
    }
    if (position < 0) {
        return {};
    }
    std::u16string newText = state_.text;
    newText[position] = kBlank;
    return Edit(std::move(newText), position);
}

FieldReply MoneyFieldModel::Escape() {
    if (!edited_) {
        return {};
    }
    // After this the next edit saves a new snapshot, because edited_ is false again.
    state_.text = textBeforeEditing_;
    edited_ = false;
    return ShowSelection(0, 1);
}

FieldReply MoneyFieldModel::Enter(bool byMouse) {
    // Focus that comes back to a field that was never left keeps edited_, so Escape still undoes
    // the earlier changes.
    if (entered_) {
        return {};
    }
    entered_ = true;
    edited_ = false;
    if (byMouse) {
        return {};
    }
    return ShowSelection(0, 1);
}

FieldReply MoneyFieldModel::AskToLeave() {
    if (!MustKeepFocus()) {
        return {};
    }
    // MustKeepFocus holds here, so a blank exists and find does not return npos.
    const int position = static_cast<int>(state_.text.find(kBlank));
    FieldReply reply = ShowSelection(position, position + 1);
    reply.signal = FieldSignal::MaskError;
    return reply;
}

FieldReply MoneyFieldModel::Leave() {
    if (!MustKeepFocus()) {
        // entered_ is cleared only when the field really lets go; otherwise the next Enter
        // continues the same editing.
        entered_ = false;
        return {};
    }
    return AskToLeave();
}

FieldReply MoneyFieldModel::Edit(std::u16string newText, int caret) {
    // Escape brings back the text from before the first change since the field was entered,
    // even where the window system never reported the entering.
    if (!edited_) {
        textBeforeEditing_ = state_.text;
        edited_ = true;
    }
    state_.text = std::move(newText);
    return ShowCaret(caret);
}

FieldReply MoneyFieldModel::ShowCaret(int caret) {
    return ShowSelection(caret, caret);
}

FieldReply MoneyFieldModel::ShowSelection(int anchor, int caret) {
    // Callers pass positions within 0 to kLength; no clamping happens here.
    state_.anchor = anchor;
    state_.caret = caret;
    return {state_};
}

std::u16string MoneyFieldModel::TextWithSelectionBlanked() const {
    std::u16string blanked = state_.text;
    // Only digit positions are blanked, so apostrophes survive. With no selection, start equals
    // end and the copy is unchanged.
    for (int position = state_.SelectionStart(); position < state_.SelectionEnd(); ++position) {
        if (IsDigitPosition(position)) {
            blanked[position] = kBlank;
        }
    }
    return blanked;
}

}  // namespace form
