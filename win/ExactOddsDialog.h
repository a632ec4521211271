#pragma once

// "Точный расчет" as a modal dialog of the Windows window, with two pages in a tab control:
// "Шансы" (OddsPage.h) and "План" (PlanPage.h); "Копировать" (the page shown) and "Закрыть"
// stand below. It lays out and shows what form/ wrote and keeps no rule of its own.

#include <windows.h>

#include "ExactOddsContents.h"

namespace win {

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
inline constexpr int kExactOddsBestChoiceId = 109;    // the sentence, or why no plan
inline constexpr int kExactOddsBudgetLabelId = 110;   // "Бюджет:"
inline constexpr int kExactOddsBudgetId = 111;        // the budget field
inline constexpr int kExactOddsBudgetChoiceId = 112;  // the budget's sentence

// Between the dialog's controls, at 96 dots per inch.
inline constexpr int kDialogSpacing = 6;

}  // namespace win
