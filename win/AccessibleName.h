#pragma once

// A control's name for a screen reader, where its own text or the label before it would not give
// it: the table, whose text is none, and the drop-down list, whose text is the item chosen. The
// control answers for its client area with the system's accessible object, its name put in place.

#include <windows.h>

#include <string_view>

namespace win {

// The name stays until the control is destroyed; another call names it anew.
void SetAccessibleName(HWND control, std::string_view name);

}  // namespace win
