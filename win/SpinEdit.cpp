/*
 * Runs a spin field by turning each key, character, clipboard message and arrow press into a call
 * on form::SpinFieldModel, whose result Show or ShowState puts back into the edit control. The
 * up-down child is subclassed so its presses, releases and timers reach HandleUpDownMessage, which
 * records the held direction and runs the field's own timer. The first tick comes after the
 * model's repeat delay, then RepeatStep resets the timer to the model's interval and steps while
 * the pointer stays on the pressed arrow. Before each change the edit's selection is read into the
 * model, so the model works on what the user sees.
 */
#include "SpinEdit.h"

#include <commctrl.h>
#include <windowsx.h>

#include "ErrorBox.h"
#include "WideText.h"

namespace win {

namespace {

// As narrow as the arrows can be drawn, and the text from the edge the edit control keeps itself,
// so that the widest number of the chance field shows whole in 41 pixels, in Tahoma and in the
// wider fonts that stand in for it.
constexpr int kUpDownWidth = 13;
constexpr int kTextMargin = 0;
// Apart from the up-down control's own timers.
constexpr UINT_PTR kRepeatTimer = 0x5350;

}  // namespace

// WS_CLIPCHILDREN keeps the edit's painting off the up-down child inside it; the model takes the
// description's minimum, maximum, initial value, editor flag and maximum length.
SpinEdit::SpinEdit(HWND parent, const form::ControlDescription& control, Scale scale,
                   std::u16string decimalSeparator)
    : ModelEdit(parent, control, scale, WS_CLIPCHILDREN),
      model_(control.spin.minimum, control.spin.maximum, control.spin.initial,
             control.spin.editorEnabled, control.spin.maxLength),
      decimalSeparator_(std::move(decimalSeparator)),
      scale_(scale) {
    // No range or buddy of its own: the up-down control only tells of its arrows, and the field
    // times their repeat itself.
    upDown_ = CreateWindowExW(
        0, UPDOWN_CLASSW, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, Handle(), nullptr,
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
    // The range -1 to 1 around position 0 leaves both arrows room to report a press.
    SendMessageW(upDown_, UDM_SETRANGE32, static_cast<WPARAM>(-1), 1);
    // The reference data is this object, so UpDownProcedure can forward to it; the destructor
    // removes this subclass again.
    SetWindowSubclass(upDown_, UpDownProcedure, 0, reinterpret_cast<DWORD_PTR>(this));
    Subclass();
    ShowState(model_.State());
    // Sets the arrows and margins for the size the control was created with.
    PlaceUpDown();
}

// Removes the subclass, so the up-down's later messages no longer call into this object.
SpinEdit::~SpinEdit() {
    RemoveWindowSubclass(upDown_, UpDownProcedure, 0);
}

// scale_ is stored first because PlaceUpDown reads it.
void SpinEdit::Place(const form::ControlDescription& control, Scale scale) {
    scale_ = scale;
    PlaceControl(Handle(), control, scale);
    PlaceUpDown();
}

void SpinEdit::PlaceUpDown() {
    RECT client{};
    GetClientRect(Handle(), &client);
    const int width = scale_(kUpDownWidth);
    // The arrows take the right edge at full height: for a client area 41 wide and an arrow width
    // of 13, they span x 28 to 41. The right margin set below is that same width, so the text
    // stays clear of them.
    MoveWindow(upDown_, client.right - width, 0, width, client.bottom, TRUE);
    // Sent past the field: a new font sets the edit control's margins anew.
    Default(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(scale_(kTextMargin), width));
}

// Focus comes first, so a click on an arrow leaves the caret in the field; the selection is then
// read so the model steps from the current state.
void SpinEdit::Step(int steps) {
    if (GetFocus() != Handle()) {
        SetFocus(Handle());
    }
    ReadSelection(model_);
    Show(model_.Step(steps));
}

LRESULT SpinEdit::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE: {
            // Enter comes here too, to be refused; Tab goes on to the next control.
            const LRESULT code = Default(message, wParam, lParam);
            return AsksAboutKey(lParam, VK_RETURN) ? code | DLGC_WANTMESSAGE : code;
        }
        case WM_CHAR:
            if (Character(static_cast<wchar_t>(wParam))) {
                return 0;
            }
            break;
        case WM_KEYDOWN:
            if (ClipboardKey(wParam)) {
                return 0;
            }
            // The arrow keys step like the arrows: up is +1 and down is -1.
            if (wParam == VK_UP || wParam == VK_DOWN) {
                Step(wParam == VK_UP ? 1 : -1);
                return 0;
            }
            // Delete goes through the model instead of the edit's own handling, so text and model
            // stay in step.
            if (wParam == VK_DELETE) {
                ReadSelection(model_);
                Show(model_.Delete());
                return 0;
            }
            break;
        case WM_PASTE:
            Paste();
            return 0;
        case WM_CUT:
            Cut();
            return 0;
        case WM_CLEAR:
            ReadSelection(model_);
            Show(model_.Delete());
            return 0;
        // New text goes to the model, not to the edit's default handler; a null text counts as
        // empty, and any error is reported over the parent window.
        case WM_SETTEXT: {
            const wchar_t* text = reinterpret_cast<const wchar_t*>(lParam);
            ReportErrors(GetParent(Handle()), [&] {
                model_.SetText(U16(text != nullptr ? text : L""));
                ShowState(model_.State());
            });
            return TRUE;
        }
        // A new font resets the edit's margins, so the arrows and margins are placed again after
        // it.
        case WM_SETFONT: {
            const LRESULT result = Default(message, wParam, lParam);
            PlaceUpDown();
            return result;
        }
        // The arrows follow the right edge after each resize.
        case WM_SIZE: {
            const LRESULT result = Default(message, wParam, lParam);
            PlaceUpDown();
            return result;
        }
        case WM_NOTIFY: {
            const auto* notification = reinterpret_cast<const NMUPDOWN*>(lParam);
            // Only UDN_DELTAPOS from this field's own arrows is taken; the sign of iDelta picks a
            // single step either way.
            if (notification->hdr.hwndFrom == upDown_ && notification->hdr.code == UDN_DELTAPOS) {
                ReportErrors(GetParent(Handle()), [&] { Step(notification->iDelta > 0 ? 1 : -1); });
                // The up-down control keeps no position of its own.
                return TRUE;
            }
            break;
        }
        case WM_VSCROLL:
            // Steps already come through UDN_DELTAPOS, so the up-down's scroll message is answered
            // here and never reaches the edit's default handling.
            if (reinterpret_cast<HWND>(lParam) == upDown_) {
                return 0;
            }
            break;
        case WM_SETFOCUS: {
            const LRESULT result = Default(message, wParam, lParam);
            // Enter learns whether the left button is down, that is whether the focus came with a
            // mouse press.
            Show(model_.Enter((GetKeyState(VK_LBUTTON) & 0x8000) != 0));
            return result;
        }
        case WM_KILLFOCUS: {
            const LRESULT result = Default(message, wParam, lParam);
            // Leave is applied only when WithinWindow accepts the window taking the focus, passed
            // in wParam.
            if (WithinWindow(reinterpret_cast<HWND>(wParam))) {
                ReadSelection(model_);
                Show(model_.Leave());
            }
            return result;
        }
        default:
            break;
    }
    return Default(message, wParam, lParam);
}

LRESULT CALLBACK SpinEdit::UpDownProcedure(HWND upDown, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR, DWORD_PTR self) {
    // The subclass is removed on WM_NCDESTROY, the last message the window gets.
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(upDown, UpDownProcedure, 0);
        return DefSubclassProc(upDown, message, wParam, lParam);
    }
    return reinterpret_cast<SpinEdit*>(self)->HandleUpDownMessage(message, wParam, lParam);
}

LRESULT SpinEdit::HandleUpDownMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            // The press steps once and captures the mouse.
            const LRESULT result = DefSubclassProc(upDown_, message, wParam, lParam);
            RECT arrows{};
            GetClientRect(upDown_, &arrows);
            // The repeat starts only when the default handler took the capture; the upper half
            // steps up, so with a client 20 high a press at y 7 gives +1 and one at y 14 gives -1.
            if (GetCapture() == upDown_) {
                heldSteps_ = GET_Y_LPARAM(lParam) < arrows.bottom / 2 ? 1 : -1;
                repeating_ = false;
                SetTimer(upDown_, kRepeatTimer, form::SpinFieldModel::kRepeatDelayMs, nullptr);
            }
            return result;
        }
        case WM_TIMER:
            // The up-down control's own repeat has other times; the field keeps its own.
            if (wParam == kRepeatTimer) {
                ReportErrors(GetParent(Handle()), [this] { RepeatStep(); });
            }
            // Every timer ends here, the up-down's own included, so none of them reaches
            // DefSubclassProc.
            return 0;
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
            // A release or a lost capture ends the repeat.
            KillTimer(upDown_, kRepeatTimer);
            heldSteps_ = 0;
            break;
        default:
            break;
    }
    return DefSubclassProc(upDown_, message, wParam, lParam);
}

void SpinEdit::RepeatStep() {
    // A tick after the release or after capture was lost stops the timer.
    if (heldSteps_ == 0 || GetCapture() != upDown_) {
        KillTimer(upDown_, kRepeatTimer);
        return;
    }
    // The first tick, after the delay, sets the same timer anew at the shorter interval.
    if (!repeating_) {
        repeating_ = true;
        SetTimer(upDown_, kRepeatTimer, form::SpinFieldModel::kRepeatIntervalMs, nullptr);
    }
    // Only while the pointer stays on the arrow that was pressed.
    POINT pointer{};
    GetCursorPos(&pointer);
    ScreenToClient(upDown_, &pointer);
    RECT arrows{};
    GetClientRect(upDown_, &arrows);
    RECT held = arrows;
    if (heldSteps_ > 0) {
        held.bottom = arrows.bottom / 2;
    } else {
        held.top = arrows.bottom / 2;
    }
    // Off the arrow the tick steps nothing, but the timer keeps running, so moving back onto the
    // arrow resumes the repeat.
    if (PtInRect(&held, pointer)) {
        Step(heldSteps_);
    }
}

bool SpinEdit::Character(wchar_t character) {
    switch (character) {
        case L'\b':
            ReadSelection(model_);
            Show(model_.Backspace());
            return true;
        case L'\r':
            ReadSelection(model_);
            Show(model_.PressEnter());
            return true;
        default:
            break;
    }
    // ControlCharacter decides other control characters; its answer, taken or not, is returned as
    // it is.
    if (const std::optional<bool> taken = ControlCharacter(character)) {
        return *taken;
    }
    ReadSelection(model_);
    // Any other character is typed into the model as one UTF-16 unit, with the locale's decimal
    // separator.
    const char16_t typed[] = {static_cast<char16_t>(character)};
    Show(model_.Type(std::u16string_view(typed, 1), decimalSeparator_));
    return true;
}

void SpinEdit::Paste() {
    // When the model takes no paste, the message is swallowed and the text stays as it is.
    if (!model_.TakesPasteAndCut()) {
        return;
    }
    Show(PasteThrough(model_));
}

void SpinEdit::Cut() {
    if (!model_.TakesPasteAndCut()) {
        return;
    }
    Show(CutThrough(model_));
}

}  // namespace win
