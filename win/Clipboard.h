#pragma once

// The clipboard's text, for the fields, the log and the exact odds dialog.

#include <windows.h>

#include <string>
#include <string_view>

namespace win {

// Empty when the clipboard holds no text.
std::wstring ClipboardText(HWND owner);
// Whether the text is on the clipboard; another program may hold the clipboard for a moment.
bool PutOnClipboard(HWND owner, std::wstring_view text);

}  // namespace win
