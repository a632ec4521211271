#pragma once

// enchant-calc.exe started and driven from outside, as a user's input reaches it: its window and
// controls found by the description's IDs, real keyboard and mouse input (SendInput) or
// messages, texts read back. Every wait is bounded.

#include <windows.h>

#include <chrono>
#include <string>
#include <string_view>

namespace wintest {

using namespace std::chrono_literals;

class RunningWindow {
  public:
    explicit RunningWindow(const std::wstring& program);
    RunningWindow(const RunningWindow&) = delete;
    RunningWindow& operator=(const RunningWindow&) = delete;
    // Ends the program if it is still running.
    ~RunningWindow();

    HWND Window() const { return window_; }
    HWND Control(std::string_view name) const;
    // The edit of a spin field, and so on: the control itself.
    std::wstring Text(HWND control) const;
    void SetText(HWND control, std::wstring_view text) const;
    // The selection of an edit control: start and end.
    std::pair<int, int> Selection(HWND edit) const;
    void Select(HWND edit, int anchor, int caret) const;
    LRESULT Send(HWND control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void Post(HWND control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // The keyboard focus moved as a click or Tab would move it.
    void Focus(HWND control) const;
    HWND Focused() const;
    // A window of the program's own that it owns (a message box, a dialog), once one is up.
    HWND WaitForOwnedWindow(std::chrono::milliseconds timeout) const;
    // A context menu of the program's, once one is up.
    HWND WaitForMenu(std::chrono::milliseconds timeout) const;

    // Real input, as the keyboard and the mouse give it: to the window in the foreground, which
    // Activate makes the program's, and to the control with the focus or under the pointer.
    void Activate() const;
    enum Modifiers : unsigned { kNoModifier = 0, kShift = 1, kControl = 2 };
    void PressKey(WORD virtualKey, unsigned modifiers = kNoModifier) const;
    // Each character as a key of its own.
    void Type(std::wstring_view text) const;
    // At a point of the control's client area, or at its middle.
    void Click(HWND control, bool rightButton = false) const;
    void Click(HWND control, POINT at, bool rightButton = false) const;
    void PressMouse(HWND control, POINT at) const;
    void ReleaseMouse() const;
    bool WaitUntil(auto condition, std::chrono::milliseconds timeout) const;
    // The program's exit code, or STILL_ACTIVE when it did not end in time.
    DWORD WaitForExit(std::chrono::milliseconds timeout) const;

  private:
    PROCESS_INFORMATION process_{};
    HWND window_ = nullptr;
    DWORD windowThread_ = 0;
};

bool RunningWindow::WaitUntil(auto condition, std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        Sleep(20);
    }
    return true;
}

// The texts of a box's or dialog's static controls, one a line.
std::wstring StaticTexts(HWND window);
void SetClipboardText(std::wstring_view text);
std::wstring ClipboardText();
// The key that chooses the command in an edit control's own context menu, in the user's
// language.
wchar_t EditMenuKey(UINT command);
// The name of the window's control, or the window's class.
std::string NameOf(HWND window);

}  // namespace wintest
