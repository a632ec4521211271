/*
 * Builds the standard child windows from the form's descriptions: each gets its ID from ControlId
 * and its place scaled from 96 dpi to the window's dpi. Buttons are subclassed so that Enter
 * clicks them. ModelEdit subclasses an edit control, passes its messages to the derived field's
 * HandleMessage, and writes the field model's text and selection back into the control.
 */
#include "Controls.h"

#include <commctrl.h>

#include "ControlIds.h"
#include "WideText.h"

namespace win {

HWND CreateChild(HWND parent, int id, const wchar_t* className, std::string_view text, DWORD style,
                 DWORD extendedStyle) {
    // Created at zero size, visible only if style says so; the caller places it later.
    return CreateWindowExW(extendedStyle, className, Wide(text).c_str(), WS_CHILD | style, 0, 0, 0,
                           0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
}

void SetFont(HWND control, HFONT font) {
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

HWND CreateControl(HWND parent, const form::ControlDescription& control, const wchar_t* className,
                   DWORD style, Scale scale) {
    const form::Rect& rect = control.rect;
    // Clipped by its siblings: the caption lies under the log.
    style |= WS_CHILD | WS_CLIPSIBLINGS;
    if (control.visible) {
        style |= WS_VISIBLE;
    }
    // A box of text has a place in the tab order, but never the focus.
    if (control.tabOrder != form::kNoTabOrder && form::TakesFocus(control.kind)) {
        style |= WS_TABSTOP;
    }
    // Only the money, spin and log controls get the sunken edge.
    const DWORD exStyle = control.kind == form::ControlKind::MoneyField ||
                                  control.kind == form::ControlKind::SpinField ||
                                  control.kind == form::ControlKind::Log
                              ? WS_EX_CLIENTEDGE
                              : 0;
    // ControlId runs before the window is made and throws for an unknown name. Scale turns lengths
    // into pixels: at 144 dpi, a width of 80 becomes MulDiv(80, 144, 96) = 120.
    HWND window = CreateWindowExW(
        exStyle, className, Wide(control.text).c_str(), style, scale(rect.left), scale(rect.top),
        scale(rect.width), scale(rect.height), parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(control.name))),
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
    if (window == nullptr) {
        throw std::runtime_error("cannot create the control " + std::string(control.name));
    }
    return window;
}

void PlaceControl(HWND control, const form::ControlDescription& description, Scale scale) {
    const form::Rect& rect = description.rect;
    MoveWindow(control, scale(rect.left), scale(rect.top), scale(rect.width), scale(rect.height),
               TRUE);
}

HWND CreateLabel(HWND parent, const form::ControlDescription& control, Scale scale) {
    return CreateControl(parent, control, WC_STATICW, SS_LEFT | SS_NOPREFIX, scale);
}

HWND CreateNameLabel(HWND parent, std::string_view name) {
    // No ID, and no WS_VISIBLE, so it is never shown.
    return CreateWindowExW(0, WC_STATICW, Wide(name).c_str(), WS_CHILD | SS_LEFT | SS_NOPREFIX, 0,
                           0, 0, 0, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

SIZE TextSize(HWND control, std::wstring_view text, int wrapWidth) {
    HDC context = GetDC(control);
    // The control's font is selected into the device context so the size is measured in it; the
    // previous object is put back before the context is released.
    const HGDIOBJ previous =
        SelectObject(context, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT bounds{0, 0, wrapWidth, 0};
    // With DT_CALCRECT, DrawTextW draws nothing and only grows bounds to the text; a wrap width of
    // 0 measures each line unbroken.
    const UINT format = DT_CALCRECT | DT_NOPREFIX | DT_LEFT | (wrapWidth > 0 ? DT_WORDBREAK : 0);
    DrawTextW(context, text.data(), static_cast<int>(text.size()), &bounds, format);
    SelectObject(context, previous);
    ReleaseDC(control, context);
    return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}

void FitLabelToText(HWND label) {
    const std::wstring text = WindowText(label);
    // An empty label keeps the height of a line.
    const SIZE size = TextSize(label, text.empty() ? L" " : text);
    // An empty label gets width 0 but the height measured for one space.
    SetWindowPos(label, nullptr, 0, 0, text.empty() ? 0 : size.cx, size.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND CreateStaticText(HWND parent, const form::ControlDescription& control, Scale scale) {
    return CreateControl(parent, control, WC_STATICW, SS_LEFT | SS_NOPREFIX, scale);
}

namespace {

// Enter clicks a push button that has the focus, as Space does; the dialog manager would click
// only a default button, and this window has none.
LRESULT CALLBACK ButtonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR) {
    switch (message) {
        case WM_GETDLGCODE:
            // DLGC_WANTMESSAGE makes the dialog manager hand Enter to the button instead of using
            // it itself.
            if (AsksAboutKey(lParam, VK_RETURN)) {
                return DefSubclassProc(button, message, wParam, lParam) | DLGC_WANTMESSAGE;
            }
            break;
        case WM_KEYDOWN:
            if (wParam == VK_RETURN) {
                // Tells the parent of a click just as the button's own click would, with its ID
                // and handle.
                SendMessageW(GetParent(button), WM_COMMAND,
                             MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                             reinterpret_cast<LPARAM>(button));
                return 0;
            }
            break;
        case WM_CHAR:
            // The '\r' that follows the Enter press is dropped, since the click was already sent
            // on the key press.
            if (wParam == L'\r') {
                return 0;
            }
            break;
        case WM_NCDESTROY:
            RemoveWindowSubclass(button, ButtonProcedure, 0);
            break;
        default:
            break;
    }
    return DefSubclassProc(button, message, wParam, lParam);
}

}  // namespace

bool AsksAboutKey(LPARAM message, WPARAM key) {
    const auto* asked = reinterpret_cast<const MSG*>(message);
    // Enter and Tab type the characters of their own codes.
    return asked != nullptr && (asked->message == WM_KEYDOWN || asked->message == WM_CHAR) &&
           asked->wParam == key;
}

HWND CreateButton(HWND parent, const form::ControlDescription& control, Scale scale) {
    // Never a default button: Enter clicks a button only while it has the focus.
    HWND button = CreateControl(parent, control, WC_BUTTONW, BS_PUSHBUTTON, scale);
    SetWindowSubclass(button, ButtonProcedure, 0, 0);
    return button;
}

HWND CreateCheckBox(HWND parent, const form::ControlDescription& control, Scale scale) {
    return CreateControl(parent, control, WC_BUTTONW, BS_AUTOCHECKBOX, scale);
}

bool IsChecked(HWND checkBox) {
    return SendMessageW(checkBox, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

ModelEdit::ModelEdit(HWND parent, const form::ControlDescription& control, Scale scale, DWORD style)
    : edit_(CreateControl(parent, control, WC_EDITW, ES_AUTOHSCROLL | style, scale)) {}

void ModelEdit::Subclass() {
    // The field's this pointer is the subclass data, read back in Procedure.
    SetWindowSubclass(edit_, Procedure, 0, reinterpret_cast<DWORD_PTR>(this));
}

ModelEdit::~ModelEdit() {
    // Removed here too, so a window that outlives its field sends no more messages to it.
    RemoveWindowSubclass(edit_, Procedure, 0);
}

LRESULT CALLBACK ModelEdit::Procedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR, DWORD_PTR self) {
    auto& field = *reinterpret_cast<ModelEdit*>(self);
    if (message == WM_NCDESTROY) {
        // The last message goes to the edit control, not to HandleMessage.
        RemoveWindowSubclass(edit, Procedure, 0);
        return DefSubclassProc(edit, message, wParam, lParam);
    }
    return field.HandleMessage(message, wParam, lParam);
}

LRESULT ModelEdit::Default(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefSubclassProc(edit_, message, wParam, lParam);
}

void ModelEdit::Show(const form::FieldReply& reply) {
    if (reply.show) {
        ShowState(*reply.show);
    }
    if (reply.signal == form::FieldSignal::Beep) {
        MessageBeep(MB_OK);
    }
}

void ModelEdit::ShowState(const form::FieldState& state) {
    const std::wstring text = Wide(std::u16string_view(state.text));
    // Only a different text is written, so a reply that only moves the selection leaves the text
    // alone.
    if (WindowText(edit_) != text) {
        // Past this class's own WM_SETTEXT, which hands a text set from outside to the model.
        Default(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    // The anchor goes first and the caret second, so a backward selection, anchor 5 and caret 2,
    // keeps its caret at 2.
    Default(EM_SETSEL, static_cast<WPARAM>(state.anchor), static_cast<LPARAM>(state.caret));
}

std::optional<bool> ModelEdit::ControlCharacter(wchar_t character) {
    switch (character) {
        case 0x16:  // Ctrl+V
            Paste();
            return true;
        case 0x18:  // Ctrl+X
            Cut();
            return true;
        case 0x03:  // Ctrl+C and Ctrl+A as the edit control has them
        case 0x01:
            return false;
        default:
            break;
    }
    // Any other character below a space, such as Tab or Ctrl+Z, is kept from the edit control and
    // ignored.
    if (character < L' ') {
        return true;
    }
    return std::nullopt;
}

bool ModelEdit::ClipboardKey(WPARAM key) {
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    // Only Shift without Ctrl: Ctrl+Insert returns false and so reaches the edit control, which
    // copies.
    if (!shift || control) {
        return false;
    }
    if (key == VK_INSERT) {
        Paste();
        return true;
    }
    if (key == VK_DELETE) {
        Cut();
        return true;
    }
    return false;
}

bool ModelEdit::WithinWindow(HWND other) const {
    // IsChild holds for any descendant of the edit control's parent window.
    return other != nullptr && IsChild(GetParent(edit_), other);
}

std::wstring ModelEdit::SelectedText() const {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    // EM_GETSEL gives start and end as character offsets with start at most end, so the span is
    // end - start characters.
    return WindowText(edit_).substr(start, end - start);
}

}  // namespace win
