#pragma once

// The page "План" of the exact odds dialog: the target level to choose, the table of its
// choices, which scrolls down them in the height the first page leaves, and the cheapest choice
// in a sentence below it. Without a plan there is nothing to choose, and the sentence says why.

#include <windows.h>

#include "Controls.h"
#include "DropDownList.h"
#include "ExactOddsContents.h"
#include "ListView.h"

namespace win {

class PlanPage {
  public:
    PlanPage(HWND dialog, const form::PlanContents& plan);

    void SetFont(HFONT font, Scale scale);
    void Show(bool shown) const;
    // All the table's columns, and a few of its rows.
    SIZE PreferredSize() const;
    // The table scrolls sideways in less than all its columns.
    int MinimumWidth() const;
    // The table takes the height that the choice above it and the sentence below it leave.
    void Place(const RECT& area) const;

    // The target chosen, or null when there is no plan.
    const form::PlanTargetContents* ChosenTarget() const;
    void ShowChosenTarget();

  private:
    void FitTableToEveryTarget();
    int RowWidth() const;
    int SentenceHeight(int width) const;

    const form::PlanContents& plan_;
    HWND label_;
    DropDownList targets_;
    ListView table_;
    HWND bestChoice_;
    Scale scale_;
    SIZE labelSize_{};
    SIZE targetsSize_{};
    int tableWidth_ = 0;
    int fewestRowsHeight_ = 0;
};

}  // namespace win
