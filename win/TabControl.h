#pragma once

// The tabs over the pages of a dialog. It draws nothing over the pages' controls, which stand
// above it, as in a property sheet.

#include <windows.h>

#include <initializer_list>
#include <string_view>

#include "Controls.h"

namespace win {

class TabControl {
  public:
    TabControl(HWND parent, int id, std::initializer_list<std::string_view> titles);

    HWND Handle() const { return tabs_; }

    int Shown() const;
    void Show(int page);
    // The page after this many more, round the tabs either way.
    void Turn(int by);

    // The size of the tabs' frame around a page of that size.
    SIZE FrameAround(SIZE page) const;
    // The page's area within the frame of the tabs at that place.
    RECT PageWithin(const RECT& frame) const;

  private:
    HWND tabs_;
};

}  // namespace win
