#include "SpinEdit.h"

#include <commctrl.h>

#include "ErrorBox.h"
#include "WideText.h"

namespace win {

SpinEdit::SpinEdit(HWND parent, const form::ControlDescription& control, Scale scale,
                   std::u16string decimalSeparator)
    : ModelEdit(parent, control, scale),
      model_(control.spin.minimum, control.spin.maximum, control.spin.initial,
             control.spin.editorEnabled, control.spin.maxLength),
      decimalSeparator_(std::move(decimalSeparator)) {
    Subclass();
    ShowState(model_.State());
    // No range or buddy number of its own: the up-down control only tells of its arrows.
    upDown_ = CreateWindowExW(
        0, UPDOWN_CLASSW, nullptr, WS_CHILD | UDS_ALIGNRIGHT | (control.visible ? WS_VISIBLE : 0),
        0, 0, 0, 0, parent, nullptr,
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
    SendMessageW(upDown_, UDM_SETRANGE32, static_cast<WPARAM>(-1), 1);
    SendMessageW(upDown_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(Handle()), 0);
}

void SpinEdit::Place(const form::ControlDescription& control, Scale scale) {
    PlaceControl(Handle(), control, scale);
    // Aligned again at the right of the edit, which it narrows by its own width.
    SendMessageW(upDown_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(Handle()), 0);
}

void SpinEdit::Step(int steps) {
    if (GetFocus() != Handle()) {
        SetFocus(Handle());
    }
    ReadSelection(model_);
    Show(model_.Step(steps));
}

LRESULT SpinEdit::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE:
            // Enter comes here too; Tab goes on to the next control.
            return Default(message, wParam, lParam) | DLGC_WANTALLKEYS;
        case WM_CHAR:
            if (Character(static_cast<wchar_t>(wParam))) {
                return 0;
            }
            break;
        case WM_KEYDOWN:
            if (wParam == VK_UP || wParam == VK_DOWN) {
                Step(wParam == VK_UP ? 1 : -1);
                return 0;
            }
            if (wParam == VK_DELETE) {
                if ((GetKeyState(VK_SHIFT) & 0x8000) != 0) {
                    Cut();
                } else {
                    ReadSelection(model_);
                    Show(model_.Delete());
                }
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
        case WM_SETTEXT: {
            const wchar_t* text = reinterpret_cast<const wchar_t*>(lParam);
            ReportErrors(GetParent(Handle()), [&] {
                model_.SetText(U16(text != nullptr ? text : L""));
                ShowState(model_.State());
            });
            return TRUE;
        }
        case WM_SETFOCUS: {
            const LRESULT result = Default(message, wParam, lParam);
            Show(model_.Enter((GetKeyState(VK_LBUTTON) & 0x8000) != 0));
            return result;
        }
        case WM_KILLFOCUS: {
            const LRESULT result = Default(message, wParam, lParam);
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
    if (const std::optional<bool> taken = ControlCharacter(character)) {
        return *taken;
    }
    ReadSelection(model_);
    const char16_t typed[] = {static_cast<char16_t>(character)};
    Show(model_.Type(std::u16string_view(typed, 1), decimalSeparator_));
    return true;
}

void SpinEdit::Paste() {
    if (!model_.TakesPasteAndCut()) {
        return;
    }
    const std::wstring pasted = ClipboardText(Handle());
    ReadSelection(model_);
    Show(model_.Paste(U16(pasted)));
}

void SpinEdit::Cut() {
    if (!model_.TakesPasteAndCut()) {
        return;
    }
    ReadSelection(model_);
    if (model_.State().HasSelection()) {
        PutOnClipboard(Handle(), SelectedText());
    }
    Show(model_.Cut());
}

}  // namespace win
