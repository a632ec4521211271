#pragma once

// A combo box of the drop-down-list kind: texts to choose one of, each with a number of its own.

#include <windows.h>

#include <optional>
#include <string_view>

#include "Controls.h"

namespace win {

class DropDownList {
  public:
    DropDownList(HWND parent, int id);

    HWND Handle() const { return box_; }

    void Add(std::string_view text, int number);
    void Choose(int index);
    // The number of the text chosen; none before one is.
    std::optional<int> Chosen() const;
    // As wide as its widest text with the arrow beside it, and as high, dropped, as to show every
    // text: the size of the closed box that leaves.
    SIZE FitToItems(Scale scale);

  private:
    HWND box_;
};

}  // namespace win
