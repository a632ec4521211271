#pragma once

#include <functional>

#include "Controls.h"

namespace win {

// The log: a multi-line EDIT whose context menu has the edit control's own items and, after
// them, the window's exact-odds command. A paste is refused, with a message, when it would make a
// line longer than the log lays out in a moment.
class LogEdit {
  public:
    LogEdit(HWND parent, const form::ControlDescription& control, Scale scale,
            std::function<void()> exactOdds);
    LogEdit(const LogEdit&) = delete;
    LogEdit& operator=(const LogEdit&) = delete;

    HWND Handle() const { return edit_; }

    // Wine's edit control lays out a line with emoji in a time that grows as the square of its
    // length, and one that changes script often faster still (20,000 characters of Hebrew and
    // Cyrillic mixed take 1.7 s, 40,000 take 13 s; 100,000 units of emoji 11 s), which the window
    // spends without answering; the same characters in short lines take linear time. A line of
    // this length takes at most about 60 ms (bench/win/log-line-bench).
    static constexpr int kLongestPastedLine = 10'000;

  private:
    static LRESULT CALLBACK Procedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR, DWORD_PTR self);
    void ShowMenu(POINT screenPosition);
    // The clipboard's text in place of the selection, its line breaks those of the edit control.
    void Paste();

    HWND edit_ = nullptr;
    std::function<void()> exactOdds_;
};

}  // namespace win
