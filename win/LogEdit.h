#pragma once

#include <functional>

#include "Controls.h"

namespace win {

// The log: a multi-line EDIT whose context menu has the edit control's own items and, after
// them, the window's exact-odds command.
class LogEdit {
  public:
    LogEdit(HWND parent, const form::ControlDescription& control, Scale scale,
            std::function<void()> exactOdds);
    LogEdit(const LogEdit&) = delete;
    LogEdit& operator=(const LogEdit&) = delete;

    HWND Handle() const { return edit_; }

  private:
    static LRESULT CALLBACK Procedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR, DWORD_PTR self);
    void ShowMenu(POINT screenPosition);

    HWND edit_ = nullptr;
    std::function<void()> exactOdds_;
};

}  // namespace win
