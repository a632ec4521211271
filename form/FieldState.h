#pragma once

#include <algorithm>
#include <optional>
#include <string>

namespace form {

// What a text control shows: its text, and the selection from the anchor to the caret (none when
// the two are equal). Positions count UTF-16 code units, as the edit controls of Qt and of
// Windows do.
struct FieldState {
    std::u16string text;
    int anchor = 0;
    int caret = 0;

    bool HasSelection() const { return anchor != caret; }
    int SelectionStart() const { return std::min(anchor, caret); }
    int SelectionEnd() const { return std::max(anchor, caret); }
    bool operator==(const FieldState&) const = default;
};

// What the view gives the user besides the new state.
enum class FieldSignal {
    None,
    Beep,       // the input is refused
    MaskError,  // a money field may not be left; the state selects its first unfilled position
};

// The answer to one operation on a field model.
struct FieldReply {
    // The state to copy to the control; none when the control stays as it is.
    std::optional<FieldState> show;
    FieldSignal signal = FieldSignal::None;

    static FieldReply Beep() { return {std::nullopt, FieldSignal::Beep}; }
};

inline bool IsAsciiDigit(char32_t character) {
    return character >= u'0' && character <= u'9';
}

}  // namespace form
