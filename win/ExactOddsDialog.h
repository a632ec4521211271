#pragma once

// "Точный расчет" as a modal dialog of the Windows window, with two pages in a tab control:
// "Шансы", form's table of levels, the chart and the table of amounts; "План", the target level
// to choose, the plan's table for it and the cheapest choice. "Копировать" (the page shown) and
// "Закрыть" stand below. It lays out and shows what form/ wrote and keeps no rule of its own.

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
inline constexpr int kExactOddsPagesId = 105;             // the tab control
inline constexpr int kExactOddsTargetLabelId = 106;       // "Заточить до:"
inline constexpr int kExactOddsTargetLevelId = 107;       // a drop-down list, "+4" to "+14"
inline constexpr int kExactOddsPlanTableId = 108;
inline constexpr int kExactOddsBestChoiceId = 109;  // the sentence, or why no plan
