#pragma once

// "Точный расчет" as a modal dialog of the Windows window: form's table of levels, the chart and
// the table of amounts on one page, with "Копировать" and "Закрыть" below. It lays out and shows
// what form/ wrote and keeps no rule of its own.

#include <windows.h>

#include "ExactOddsContents.h"

// Returns when the dialog is closed: "Закрыть", Escape, Enter or the frame's close box. The
// owner takes no input while it is open.
void ShowExactOddsDialog(HWND owner, const form::ExactOddsContents& contents);

// The controls' identifiers, for GetDlgItem.
inline constexpr int kExactOddsLevelTableId = 101;
inline constexpr int kExactOddsAmountTableId = 102;
inline constexpr int kExactOddsChartId = 103;
inline constexpr int kExactOddsCopyButtonId = 104;
inline constexpr int kExactOddsCloseButtonId = IDCANCEL;  // what Escape presses
