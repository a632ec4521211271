/*
 * A money edit control whose edits all go through form::MoneyFieldModel. HandleMessage turns
 * typing, keys, clipboard, undo and set-text messages into model calls; each call is preceded by
 * ReadSelection so the model works on the control's current selection, and each reply goes to
 * Show. Leaving is asked in two ways: Enter and Tab call MayLeave, which refuses at once, while a
 * focus loss to another window of the program calls Leave. A MaskError from Leave is kept in
 * refusedLeave_ and acted on from a posted message, where KeepFocus shows the error and takes the
 * focus back.
 */
#include "MoneyEdit.h"

#include <windowsx.h>

#include "ErrorBox.h"
#include "WideText.h"

namespace win {

namespace {

// Posted when the focus went without asking and the field refused: the box may not come up
// inside WM_KILLFOCUS. Posted messages come before the mouse input that follows, so the press
// that took the focus away clicks nothing.
constexpr UINT kTakeFocusBack = WM_APP + 1;

// The high bit of GetKeyState's result is set while the key is down, as of the message now being
// handled rather than the live keyboard.
bool KeyHeld(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

}  // namespace

MoneyEdit::MoneyEdit(HWND parent, const form::ControlDescription& control, Scale scale)
    : ModelEdit(parent, control, scale) {
    // Subclassed before any message is sent, so the limit below and everything after it already
    // reach HandleMessage.
    Subclass();
    SendMessageW(Handle(), EM_SETLIMITTEXT, form::MoneyFieldModel::kLength, 0);
    ShowState(model_.State());
}

LRESULT MoneyEdit::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE:
            // Tab, Enter and Escape come here: the field decides whether the focus may go.
            return Default(message, wParam, lParam) | DLGC_WANTALLKEYS | DLGC_WANTTAB;
        // A character that Character declines falls through to the default edit procedure.
        case WM_CHAR:
            if (Character(static_cast<wchar_t>(wParam))) {
                return 0;
            }
            break;
        case WM_KEYDOWN:
            if (KeyDown(wParam)) {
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
        // Undo means the same as Escape and Ctrl+Z: the model's Escape reply.
        case WM_UNDO:
        case EM_UNDO:
            ReadSelection(model_);
            Show(model_.Escape());
            return TRUE;
        case EM_CANUNDO:
            return model_.Edited();
        // The text is not passed to the default procedure: the model checks it and Show writes
        // what it accepts. A null pointer counts as empty, and errors are reported against the
        // parent.
        case WM_SETTEXT: {
            const wchar_t* text = reinterpret_cast<const wchar_t*>(lParam);
            ReportErrors(GetParent(Handle()),
                         [&] { Show(model_.SetText(U16(text != nullptr ? text : L""))); });
            return TRUE;
        }
        case WM_SETFOCUS: {
            // Default runs first so the edit already holds the focus when the model's reply moves
            // the selection. A held left button tells Enter that the focus came by a click.
            const LRESULT result = Default(message, wParam, lParam);
            Show(model_.Enter(KeyHeld(VK_LBUTTON)));
            return result;
        }
        case WM_KILLFOCUS: {
            const LRESULT result = Default(message, wParam, lParam);
            // A box, a menu or another program taking the focus is no leaving.
            if (WithinWindow(reinterpret_cast<HWND>(wParam))) {
                ReadSelection(model_);
                form::FieldReply reply = model_.Leave();
                // Only a refusal is acted on here; any other reply of Leave changes nothing on
                // screen.
                if (reply.signal == form::FieldSignal::MaskError) {
                    refusedLeave_ = std::move(reply);
                    PostMessageW(Handle(), kTakeFocusBack, 0, 0);
                }
            }
            return result;
        }
        case kTakeFocusBack:
            KeepFocus(refusedLeave_);
            return 0;
        default:
            break;
    }
    return Default(message, wParam, lParam);
}

bool MoneyEdit::Character(wchar_t character) {
    switch (character) {
        case L'\b':
            ReadSelection(model_);
            Show(model_.Backspace());
            return true;
        case 0x1b:  // Escape
        case 0x1a:  // Ctrl+Z
            ReadSelection(model_);
            Show(model_.Escape());
            return true;
        // Enter never moves the focus itself, and it is always consumed whether or not leaving is
        // allowed.
        case L'\r':
            MayLeave();
            return true;
        default:
            break;
    }
    // A value means the base class settled the control character; an empty result means the
    // character is typed into the model.
    if (const std::optional<bool> taken = ControlCharacter(character)) {
        return *taken;
    }
    ReadSelection(model_);
    Show(model_.Type(static_cast<char16_t>(character)));
    return true;
}

bool MoneyEdit::KeyDown(WPARAM key) {
    if (ClipboardKey(key)) {
        return true;
    }
    switch (key) {
        case VK_DELETE:
            ReadSelection(model_);
            Show(model_.Delete());
            return true;
        case VK_TAB:
            // The focus moves only when leaving is allowed. With Shift held, GetNextDlgTabItem
            // searches backwards, so Shift+Tab goes to the previous control.
            if (MayLeave()) {
                HWND next = GetNextDlgTabItem(GetParent(Handle()), Handle(), KeyHeld(VK_SHIFT));
                if (next != nullptr) {
                    SetFocus(next);
                }
            }
            return true;
        default:
            // Every other key, such as the arrows and Home, goes to the default edit procedure.
            return false;
    }
}

void MoneyEdit::Paste() {
    Show(PasteThrough(model_));
}

void MoneyEdit::Cut() {
    Show(CutThrough(model_));
}

bool MoneyEdit::MayLeave() {
    ReadSelection(model_);
    const form::FieldReply reply = model_.AskToLeave();
    if (reply.signal != form::FieldSignal::MaskError) {
        return true;
    }
    KeepFocus(reply);
    return false;
}

void MoneyEdit::KeepFocus(const form::FieldReply& maskError) {
    Show(maskError);
    ShowError(GetParent(Handle()), form::MaskError().what());
    // Calling SetFocus only when the focus has really gone keeps an extra pair of focus messages
    // away.
    if (GetFocus() != Handle()) {
        SetFocus(Handle());
    }
    // The box and the focus coming back may have moved the selection.
    Show(maskError);
}

}  // namespace win
