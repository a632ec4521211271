#pragma once

// The main window as data: every control's name, kind, place, text and tab order, the window's
// size and fonts, and the texts that FormCreate sets. Each view builds its window from this and
// keeps no layout of its own.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "Settings.h"

namespace form {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// What a window's frame takes on each side of its client area.
struct Margins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const Margins&, const Margins&) = default;
};

// At 96 pixels per inch, in the window's client area.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

enum class ControlKind {
    Label,       // sizes itself to its text; never takes the focus
    StaticText,  // a box of text of fixed size; never takes the focus
    MoneyField,  // the masked twelve-digit money field
    SpinField,   // a number with an up and a down button
    CheckBox,
    Button,  // clicked with the mouse, or with the keyboard while it has the focus; never a
             // default or cancel button
    Log,     // multi-line text the user may edit, both scroll bars, no wrapping; Tab leaves it
};

enum class FontKind { Text, Caption };

struct FontDescription {
    std::string_view family;
    int points = 0;
    int pixelHeight = 0;  // at 96 pixels per inch
    bool bold = false;
};

struct SpinSettings {
    std::int32_t minimum = 1;
    std::int32_t maximum = 1;
    std::int32_t initial = 1;
    bool editorEnabled = false;  // whether the user may type into it
    int maxLength = 0;
};

inline constexpr int kNoTabOrder = -1;

struct ControlDescription {
    std::string_view name;
    ControlKind kind = ControlKind::Label;
    Rect rect;              // for a label, that of its first text
    std::string_view text;  // as the window is built, before FormCreate
    int tabOrder = kNoTabOrder;
    bool visible = true;
    FontKind font = FontKind::Text;
    SpinSettings spin;                           // spin fields only
    std::string_view labelledBy;                 // the label whose text names the field
    std::string_view accessibleName;             // for a field that no label names
    std::optional<calc::MoneyField> moneyField;  // the run setting it carries
    std::optional<calc::CountField> countField;
    std::string_view coveredBy;  // the control that lies over it and hides it while shown
};

// A text that FormCreate sets once all controls exist, before the window is first shown.
struct CreationText {
    std::string_view control;
    std::string_view text;
};

struct WindowDescription {
    std::string_view title;  // also the application's title, which heads every error box
    // The client area the controls need: the width changes from minClientWidth up to
    // clientSize.width, the height never. The window is that and whatever frame the platform
    // draws around it, so that no title bar hides a control.
    Size clientSize;
    int minClientWidth = 0;
    // The frame the layout was made for, a sizeable frame with its caption: with it the window
    // is 553 × 601, and 537 wide at its narrowest.
    Margins layoutFrame;
    FontDescription textFont;
    FontDescription captionFont;
    std::string_view exactOddsCommand;  // the log menu's last item
    int exactOddsFunctionKey = 0;       // F2
    // The label that says where the exact odds are and opens them when clicked, as F2 does. It
    // takes no focus, so the window's tab order stays as it is; its lines fit left of "Выход".
    std::string_view exactOddsLink;
};

const WindowDescription& MainWindow();
// In the order of the fields of TForm1.
std::span<const ControlDescription> Controls();
std::span<const CreationText> CreationTexts();

// Throws std::out_of_range for a name that is no control of the window.
const ControlDescription& Control(std::string_view name);
const ControlDescription& ControlOf(calc::MoneyField field);
const ControlDescription& ControlOf(calc::CountField field);
// The check box of blessed scrolls, the log and the progress caption.
inline constexpr std::string_view kBlessedControl = "CheckBox1";
inline constexpr std::string_view kLogControl = "Memo1";
inline constexpr std::string_view kCaptionControl = "Label12";

const FontDescription& FontOf(const ControlDescription& control);

// Whether a control of the kind can have the keyboard focus.
bool TakesFocus(ControlKind kind);

// The controls Tab visits, in its order: visible, of a kind that takes the focus. The first of
// them has the focus when the window first becomes active.
std::vector<const ControlDescription*> FocusOrder();

// What a screen reader says of the control: its label's text, or its own text.
std::string_view AccessibleName(const ControlDescription& control);

// The window around a client area of that size.
Size OuterSize(Size client, const Margins& frame);

// Where the window's outer top left goes when it is first shown: centred on the screen, never
// above or left of it.
Point CentredOnScreen(const Rect& screen, Size outer);

}  // namespace form
