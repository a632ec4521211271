/*
 * Drives the field models from key scripts, one whitespace-separated token per key, as a view
 * would forward keystrokes. Widen turns a script's UTF-8 into UTF-16 and replaces the separator
 * token. PlaceCaret reads the '|' or '[...]' markers of a state string into a selection, and
 * Describe writes the model's state back in the same marker form, so a result can be compared as a
 * string. Each Play function maps tokens to model calls and counts the replies' signals in a
 * Played.
 */
#pragma once

// Plays the field scripts on the field models, as a view would forward the keys.

#include <sstream>
#include <string>
#include <string_view>

#include "BudgetFieldModel.h"
#include "FieldScripts.h"
#include "FieldState.h"
#include "MoneyFieldModel.h"
#include "SpinFieldModel.h"

namespace modelscript {

// The scripts' separator in these tests.
inline constexpr std::u16string_view kSeparator = u",";

// The scripts are UTF-8; "<Sep>" becomes the separator.
inline std::u16string Widen(std::string_view text) {
    // Decodes by hand. The lead byte gives the length (below 0x80 one byte, below 0xE0 two, below
    // 0xF0 three, otherwise four) and keeps its low bits, and each continuation byte adds six
    // bits; the input is expected to be well-formed UTF-8, and nothing is checked.
    std::u16string wide;
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text.substr(index).starts_with(fieldscripts::kSeparatorToken)) {
            wide += kSeparator;
            // Minus one, since the loop's own increment steps past the token's last character.
            index += std::string_view(fieldscripts::kSeparatorToken).size() - 1;
            continue;
        }
        const auto lead = static_cast<unsigned char>(text[index]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // For two bytes the mask is 0x1F: Я, bytes D0 AF, gives 0x10, then (0x10 << 6) | 0x2F =
        // 0x42F.
        char32_t character = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t more = 1; more < length; ++more) {
            character = (character << 6) | (static_cast<unsigned char>(text[index + more]) & 0x3F);
        }
        index += length - 1;
        // Code points above 0xFFFF become a surrogate pair: U+1F600 less 0x10000 is 0xF600, which
        // gives 0xD83D and 0xDE00.
        if (character > 0xFFFF) {
            wide += static_cast<char16_t>(0xD800 + ((character - 0x10000) >> 10));
            wide += static_cast<char16_t>(0xDC00 + ((character - 0x10000) & 0x3FF));
        } else {
            wide += static_cast<char16_t>(character);
        }
    }
    return wide;
}

inline std::string Narrow(std::u16string_view text) {
    std::string narrow;
    for (const char16_t character : text) {
        // One char per UTF-16 unit, with non-ASCII as '?', so a position in the narrow string is
        // the same as the model's position.
        narrow += character < 0x80 ? static_cast<char>(character) : '?';
    }
    return narrow;
}

inline std::string Describe(const form::FieldState& state) {
    std::string text = Narrow(state.text);
    if (state.HasSelection()) {
        // The closing mark goes in first so that it does not shift the start index; a selection
        // from 1 to 2 in 123 gives 1[2]3.
        text.insert(state.SelectionEnd(), "]");
        text.insert(state.SelectionStart(), "[");
    } else {
        text.insert(state.caret, "|");
    }
    return text;
}

// Strips the markers, which leaves the plain text a field is given.
inline std::string TextOf(std::string state) {
    std::erase_if(state, [](char character) {
        return character == '|' || character == '[' || character == ']';
    });
    return state;
}

// Positions in UTF-16 units, as the models count them.
template <typename Model>
void PlaceCaret(Model& model, std::string_view state) {
    const std::u16string wide = Widen(state);
    const auto open = wide.find(u'[');
    if (open != std::u16string::npos) {
        const int start = static_cast<int>(open);
        // The end is the index of ']' minus one, since '[' stands before it in the string; "[0]00"
        // gives Select(0, 1), with the anchor at the start and the caret at the end.
        model.Select(start, static_cast<int>(wide.find(u']')) - 1);
    } else if (const auto caret = wide.find(u'|'); caret != std::u16string::npos) {
        // A caret alone is an empty selection at it; a state with neither marker leaves the
        // model's selection as it was.
        model.Select(static_cast<int>(caret), static_cast<int>(caret));
    }
}

struct Played {
    bool known = true;  // every token was one the player knows
    int beeps = 0;
    int maskErrors = 0;
    bool left = false;  // the last Tab let the field go
};

inline void Count(const form::FieldReply& reply, Played& played) {
    // A bool adds 0 or 1, so each reply adds to at most one of the two counts.
    played.beeps += reply.signal == form::FieldSignal::Beep;
    played.maskErrors += reply.signal == form::FieldSignal::MaskError;
}

// Shift and an arrow move the caret and keep the anchor, as the control does.
template <typename Model>
void ExtendSelection(Model& model, int by) {
    const form::FieldState& state = model.State();
    // Select takes the anchor first, so the anchor stays put and only the caret moves.
    model.Select(state.anchor, state.caret + by);
}

// A money field's keys; "<Tab>" asks the field to give up the focus, the clipboard is what
// "<C-v>" pastes and "<C-x>" fills.
inline Played PlayMoney(form::MoneyFieldModel& model, std::string_view keys,
                        std::u16string clipboard) {
    // The clipboard is taken by value, so text cut here can be pasted later in the same script
    // without touching the caller's copy.
    Played played;
    std::istringstream tokens{std::string(keys)};
    for (std::string token; tokens >> token;) {
        if (token == "<Del>") {
            Count(model.Delete(), played);
        } else if (token == "<BS>") {
            Count(model.Backspace(), played);
        } else if (token == "<Esc>" || token == "<C-z>") {
            // Escape and Ctrl+Z both give back the text of the last entering.
            Count(model.Escape(), played);
        } else if (token == "<Enter>" || token == "<Tab>") {
            // Enter and Tab both ask to leave, and left is rewritten at each of them, so it
            // reflects the last such key; only a mask error refuses the leave.
            const form::FieldReply reply = model.AskToLeave();
            played.left = reply.signal != form::FieldSignal::MaskError;
            Count(reply, played);
        } else if (token == "<Space>") {
            Count(model.Type(u' '), played);
        } else if (token == "<S-Right>") {
            ExtendSelection(model, 1);
        } else if (token == "<S-Left>") {
            ExtendSelection(model, -1);
        } else if (token == "<C-v>") {
            Count(model.Paste(clipboard), played);
        } else if (token == "<C-x>") {
            // The selected text is copied before Cut changes the state.
            const form::FieldState& state = model.State();
            if (state.HasSelection()) {
                clipboard = state.text.substr(state.SelectionStart(),
                                              state.SelectionEnd() - state.SelectionStart());
            }
            Count(model.Cut(), played);
        } else if (token.starts_with('<') && token.size() > 2) {
            // A bracketed token the player does not know marks the script and is skipped; "<" or
            // "<>" are too short and are typed as characters.
            played.known = false;
        } else {
            // Any other token is typed one UTF-16 unit at a time, so "12" is two keys.
            for (const char16_t character : Widen(token)) {
                Count(model.Type(character), played);
            }
        }
    }
    return played;
}

// A spin field's keys; "<Tab>" leaves the field.
inline Played PlaySpin(form::SpinFieldModel& model, std::string_view keys,
                       std::u16string clipboard) {
    Played played;
    std::istringstream tokens{std::string(keys)};
    for (std::string token; tokens >> token;) {
        if (token == "<Del>") {
            Count(model.Delete(), played);
        } else if (token == "<BS>") {
            Count(model.Backspace(), played);
        } else if (token == "<Enter>") {
            Count(model.PressEnter(), played);
        } else if (token == "<Tab>") {
            Count(model.Leave(), played);
            // played.left is set on every Tab, whatever Leave replies.
            played.left = true;
        } else if (token == "<Up>" || token == "<Down>") {
            Count(model.Step(token == "<Up>" ? 1 : -1), played);
        } else if (token == "<Space>") {
            // The spin model gets the separator with each typed text.
            Count(model.Type(u" ", kSeparator), played);
        } else if (token == "<C-v>") {
            Count(model.Paste(clipboard), played);
        } else if (token == "<C-x>") {
            const form::FieldState& state = model.State();
            // Only a field that takes paste and cut fills the clipboard.
            if (model.TakesPasteAndCut() && state.HasSelection()) {
                clipboard = state.text.substr(state.SelectionStart(),
                                              state.SelectionEnd() - state.SelectionStart());
            }
            Count(model.Cut(), played);
        } else if (token.starts_with('<') && token.size() > 2) {
            played.known = false;
        } else {
            for (const char16_t character : Widen(token)) {
                Count(model.Type(std::u16string(1, character), kSeparator), played);
            }
        }
    }
    return played;
}

// The budget field's keys.
inline Played PlayBudget(form::BudgetFieldModel& model, std::string_view keys,
                         std::u16string clipboard) {
    Played played;
    std::istringstream tokens{std::string(keys)};
    for (std::string token; tokens >> token;) {
        if (token == "<Del>") {
            Count(model.Delete(), played);
        } else if (token == "<BS>") {
            Count(model.Backspace(), played);
        } else if (token == "<Space>") {
            Count(model.Type(u" "), played);
        } else if (token == "<C-v>") {
            Count(model.Paste(clipboard), played);
        } else if (token == "<C-x>") {
            const form::FieldState& state = model.State();
            if (state.HasSelection()) {
                clipboard = state.text.substr(state.SelectionStart(),
                                              state.SelectionEnd() - state.SelectionStart());
            }
            Count(model.Cut(), played);
        } else if (token.starts_with('<') && token.size() > 2 &&
                   token != fieldscripts::kSeparatorToken) {
            played.known = false;
        } else {
            for (const char16_t character : Widen(token)) {
                Count(model.Type(std::u16string(1, character)), played);
            }
        }
    }
    return played;
}

// A row's name as a test name: letters and digits, the rest as "_".
inline std::string TestName(std::string_view name) {
    // Test names may hold only letters, digits and underscores, so "blank on Enter" becomes
    // "blank_on_Enter".
    std::string testName;
    for (const char character : name) {
        const bool alphanumeric = (character >= 'a' && character <= 'z') ||
                                  (character >= 'A' && character <= 'Z') ||
                                  (character >= '0' && character <= '9');
        testName += alphanumeric ? character : '_';
    }
    return testName;
}

inline form::SpinFieldModel SpinModel(const fieldscripts::SpinFieldKind& kind) {
    return form::SpinFieldModel(kind.minimum, kind.maximum, kind.initial, kind.editorEnabled,
                                kind.maxLength);
}

}  // namespace modelscript
