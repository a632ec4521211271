#pragma once

#include <windows.h>

#include <string_view>

namespace win {

// The window's error box: its title, the stop icon, the message as the rules write it, and OK;
// modal to the owner.
void ShowError(HWND owner, std::string_view message);

// Shows an exception that leaves the handler in the error box; nothing leaves a window
// procedure.
template <typename Handler>
void ReportErrors(HWND owner, Handler&& handler);

void ShowCurrentException(HWND owner);

template <typename Handler>
void ReportErrors(HWND owner, Handler&& handler) {
    try {
        handler();
    } catch (...) {
        ShowCurrentException(owner);
    }
}

}  // namespace win
