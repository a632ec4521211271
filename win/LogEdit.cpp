/*
 * Builds the log's edit control and subclasses it, so that its context menu and every way of
 * pasting pass through LogEdit. Procedure gets the LogEdit pointer as subclass data. It takes Tab
 * out of the keys the edit wants, sends WM_CONTEXTMENU to ShowMenu, and sends WM_PASTE, Ctrl+V and
 * Shift+Insert to Paste. ShowMenu builds the menu anew from EditMenu each time, adds the
 * exact-odds item and runs the chosen command itself. Paste measures the line that the paste would
 * make with LongestLine, and throws LineTooLongMessage instead of pasting when that line passes
 * kLongestPastedLine.
 */
#include "LogEdit.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "Clipboard.h"
#include "ErrorBox.h"
#include "FormDescription.h"
#include "NumberText.h"
#include "WideText.h"

namespace win {

namespace {

// The id of the item ShowMenu appends. It differs from every message in kEditCommands, so a chosen
// id names one action only; it is also nonzero, and zero is what TrackPopupMenu returns when
// nothing is chosen.
constexpr UINT kExactOddsCommand = 1;
// An item of the edit control's menu is the message it sends to the edit.
constexpr std::array kEditCommands{UINT{WM_UNDO},  UINT{WM_CUT},   UINT{WM_COPY},
                                   UINT{WM_PASTE}, UINT{WM_CLEAR}, UINT{EM_SETSEL}};

// Used twice: to prune user32's menu down to these six items, and to check that a chosen id is one
// of them before it is sent to the edit as a message.
bool IsEditCommand(UINT id) {
    for (const UINT command : kEditCommands) {
        if (command == id) {
            return true;
        }
    }
    return false;
}

// The edit control's menu as user32 has it, in the user's language (Windows has it as menu 1,
// Wine by the name EDITMENU); without the items of reading order and input methods, which a log
// of Russian lines has no use for.
HMENU EditMenu() {
    // Taking user32's own menu gives the items in the user's language; the hand-made menu below is
    // used only when neither resource name loads.
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    HMENU resource = LoadMenuW(user32, MAKEINTRESOURCEW(1));
    if (resource == nullptr) {
        resource = LoadMenuW(user32, L"EDITMENU");
    }
    HMENU menu = resource != nullptr ? GetSubMenu(resource, 0) : nullptr;
    if (menu == nullptr) {
        menu = CreatePopupMenu();
        AppendMenuW(menu, MF_STRING, WM_UNDO, L"&Undo");
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, WM_CUT, L"Cu&t");
        AppendMenuW(menu, MF_STRING, WM_COPY, L"&Copy");
        AppendMenuW(menu, MF_STRING, WM_PASTE, L"&Paste");
        AppendMenuW(menu, MF_STRING, WM_CLEAR, L"&Delete");
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, EM_SETSEL, L"Select &All");
        return menu;
    }
    // Detaches the submenu from its resource before the resource is destroyed, so that destroying
    // the resource does not destroy the menu returned; the caller destroys that menu after showing
    // it.
    RemoveMenu(resource, 0, MF_BYPOSITION);
    DestroyMenu(resource);
    // Starts as true so that a separator at the top is dropped, and so that each run of separators
    // left by removed items shrinks to one.
    bool lastWasSeparator = true;
    for (int position = 0; position < GetMenuItemCount(menu);) {
        const UINT id = GetMenuItemID(menu, position);
        const bool separator = (GetMenuState(menu, position, MF_BYPOSITION) & MF_SEPARATOR) != 0;
        if ((separator && lastWasSeparator) || (!separator && !IsEditCommand(id))) {
            DeleteMenu(menu, position, MF_BYPOSITION);
            // position is not advanced, because deleting the item shifts the next one into this
            // position.
            continue;
        }
        lastWasSeparator = separator;
        ++position;
    }
    return menu;
}

// The longest line of the text in UTF-16 units, as the edit control counts; its first line
// joins the end of the line before it, its last the start of the line after.
std::size_t LongestLine(std::wstring_view text, std::size_t before, std::size_t after) {
    // Example: text "ab\r\ncde" with before 3 and after 2 gives a first line of 2 + 3 = 5 and a
    // last line of 3 + 2 = 5, so 5. Text with no line break is one line of before + size + after.
    std::size_t longest = 0;
    for (std::size_t lineStart = 0;;) {
        const std::size_t next = text.find(L"\r\n", lineStart);
        const bool last = next == std::wstring_view::npos;
        std::size_t length = (last ? text.size() : next) - lineStart;
        if (lineStart == 0) {
            length += before;
        }
        if (last) {
            return std::max(longest, length + after);
        }
        longest = std::max(longest, length);
        // Skips both units of "\r\n"; Paste has already turned the clipboard's breaks into this
        // form, so only these breaks are counted.
        lineStart = next + 2;
    }
}

std::string LineTooLongMessage() {
    return "Журнал не принимает строки длиннее " +
           calc::GroupThousands(std::to_string(LogEdit::kLongestPastedLine)) +
           " знаков: вставка отменена";
}

}  // namespace

LogEdit::LogEdit(HWND parent, const form::ControlDescription& control, Scale scale,
                 std::function<void()> exactOdds)
    : edit_(CreateControl(parent, control, WC_EDITW,
                          ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN |
                              ES_NOHIDESEL | WS_VSCROLL | WS_HSCROLL,
                          scale)),
      exactOdds_(std::move(exactOdds)) {
    // As long as memory lasts, instead of 30000 characters: the largest log is megabytes.
    SendMessageW(edit_, EM_SETLIMITTEXT, 0, 0);
    // The pointer to this LogEdit is kept as the subclass's data and used for every message, which
    // is why LogEdit cannot be copied.
    SetWindowSubclass(edit_, Procedure, 0, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK LogEdit::Procedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                    DWORD_PTR self) {
    switch (message) {
        case WM_GETDLGCODE:
            // Tab leaves the log; Ctrl+Tab types a tab.
            if (AsksAboutKey(lParam, VK_TAB) && (GetKeyState(VK_CONTROL) & 0x8000) == 0) {
                // The bit 0x8000 of GetKeyState is set while the key is held. With these bits
                // cleared, IsDialogMessage handles Tab and moves the focus; the edit's other
                // answers stay as they were.
                return DefSubclassProc(edit, message, wParam, lParam) &
                       ~(DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTMESSAGE);
            }
            break;
        case WM_CONTEXTMENU: {
            POINT position{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // From the keyboard: at the caret.
            if (position.x == -1 && position.y == -1) {
                // GetCaretPos gives client coordinates, and the menu needs screen ones.
                GetCaretPos(&position);
                ClientToScreen(edit, &position);
            }
            reinterpret_cast<LogEdit*>(self)->ShowMenu(position);
            return 0;
        }
        case WM_PASTE:
            // Each paste route goes to Paste, so the line-length check cannot be bypassed; the
            // runtime_error Paste throws goes to ReportErrors with the parent window.
            ReportErrors(GetParent(edit), [self] { reinterpret_cast<LogEdit*>(self)->Paste(); });
            return 0;
        case WM_CHAR:
            if (wParam == 0x16) {  // Ctrl+V
                ReportErrors(GetParent(edit),
                             [self] { reinterpret_cast<LogEdit*>(self)->Paste(); });
                return 0;
            }
            break;
        case WM_KEYDOWN:
            // Only Shift+Insert without Ctrl is taken; Ctrl+Shift+Insert and the other keys reach
            // the edit unchanged.
            if (wParam == VK_INSERT && (GetKeyState(VK_SHIFT) & 0x8000) != 0 &&
                (GetKeyState(VK_CONTROL) & 0x8000) == 0) {
                ReportErrors(GetParent(edit),
                             [self] { reinterpret_cast<LogEdit*>(self)->Paste(); });
                return 0;
            }
            break;
        case WM_NCDESTROY:
            // The subclass is removed as the edit is destroyed; the message still goes on to
            // DefSubclassProc below.
            RemoveWindowSubclass(edit, Procedure, 0);
            break;
        default:
            break;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

void LogEdit::Paste() {
    const std::wstring pasted = WithWindowsLineBreaks(ClipboardText(edit_));
    // An empty clipboard leaves the selection as it was rather than deleting it.
    if (pasted.empty()) {
        return;
    }
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    const auto lineStartOf = [this](DWORD at) {
        const LRESULT line = SendMessageW(edit_, EM_LINEFROMCHAR, at, 0);
        return static_cast<DWORD>(SendMessageW(edit_, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
    };
    const DWORD endLineStart = lineStartOf(end);
    const auto endLineLength = static_cast<DWORD>(SendMessageW(edit_, EM_LINELENGTH, end, 0));
    // before is the part of the start line left of the selection, and after is the part of the end
    // line right of it. Example: line "hello world" with "world" selected (6 to 11) gives before 6
    // and after 0, so pasting "X" makes a line of 7.
    const std::size_t before = start - lineStartOf(start);
    const std::size_t after = endLineStart + endLineLength - end;
    if (LongestLine(pasted, before, after) > static_cast<std::size_t>(kLongestPastedLine)) {
        throw std::runtime_error(LineTooLongMessage());
    }
    // TRUE makes the replacement undoable, so the menu's Undo can take back a paste.
    SendMessageW(edit_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(pasted.c_str()));
}

void LogEdit::ShowMenu(POINT screenPosition) {
    // The edit takes the focus first, so that the commands act on it and its selection is what the
    // menu's states describe.
    if (GetFocus() != edit_) {
        SetFocus(edit_);
    }
    HMENU menu = EditMenu();
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    const bool selected = start != end;
    // Each item's state is set again for every showing, because EditMenu builds the menu anew.
    const auto enable = [menu](UINT id, bool enabled) {
        EnableMenuItem(menu, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    };
    enable(WM_UNDO, SendMessageW(edit_, EM_CANUNDO, 0, 0) != 0);
    enable(WM_CUT, selected);
    enable(WM_COPY, selected);
    enable(WM_CLEAR, selected);
    enable(WM_PASTE, IsClipboardFormatAvailable(CF_UNICODETEXT) != 0);
    enable(EM_SETSEL, GetWindowTextLengthW(edit_) > 0);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kExactOddsCommand,
                Wide(form::MainWindow().exactOddsCommand).c_str());
    const UINT chosen =
        static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                         screenPosition.x, screenPosition.y, 0, edit_, nullptr));
    // The menu is destroyed before the command runs, so the exact-odds callback runs with no menu
    // left open.
    DestroyMenu(menu);
    if (chosen == kExactOddsCommand) {
        exactOdds_();
    } else if (chosen == EM_SETSEL) {
        // Select All's id is EM_SETSEL, but the message needs 0 and -1 to select the whole text,
        // so it cannot be sent with the zero parameters below.
        SendMessageW(edit_, EM_SETSEL, 0, -1);
    } else if (IsEditCommand(chosen)) {
        SendMessageW(edit_, chosen, 0, 0);
    }
}

}  // namespace win
