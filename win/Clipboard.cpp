/*
 * Reads and writes Unicode text on the clipboard. Reading gives up at once if the clipboard is
 * busy; writing tries to open it ten times, 20 ms apart, about 200 ms in all.
 */
#include "Clipboard.h"

namespace win {

std::wstring ClipboardText(HWND owner) {
    std::wstring text;
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(owner)) {
        return text;
    }
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* locked = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = locked;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

bool PutOnClipboard(HWND owner, std::wstring_view text) {
    bool opened = false;
    for (int attempt = 0; attempt < 10 && !opened; ++attempt) {
        opened = OpenClipboard(owner) != FALSE;
        if (!opened) {
            Sleep(20);
        }
    }
    if (!opened) {
        return false;
    }
    bool done = false;
    // Room for the terminator: "ab" needs three characters, six bytes.
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (auto* locked = static_cast<wchar_t*>(GlobalLock(data))) {
            text.copy(locked, text.size());
            locked[text.size()] = L'\0';
            GlobalUnlock(data);
            done = EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, data) != nullptr;
        }
        // Once SetClipboardData succeeds the system owns the memory, so it is freed only on
        // failure.
        if (!done) {
            GlobalFree(data);
        }
    }
    CloseClipboard();
    return done;
}

}  // namespace win
