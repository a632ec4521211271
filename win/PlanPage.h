#pragma once

// The page "План" of the exact odds dialog: the target level to choose and the budget to type, the
// table of the target's choices, which scrolls down them in the height the first page leaves, and
// below it the best choice and, with a budget, the best chance within it. The table is laid out
// once for the widest plan (form::WidestPlanTable), so that the dialog keeps its width. Without a
// plan there is nothing to choose, and the sentence says why.

#include <windows.h>

#include <optional>
#include <vector>

#include "BudgetEdit.h"
#include "Controls.h"
#include "DropDownList.h"
#include "ExactOddsContents.h"
#include "ListView.h"

namespace win {

class PlanPage {
  public:
    PlanPage(HWND dialog, const form::ExactOddsContents& contents);

    void SetFont(HFONT font, Scale scale);
    void Show(bool shown) const;
    // All the widest plan's columns, and a few of its rows.
    SIZE PreferredSize() const;
    // The table scrolls sideways in less than all its columns.
    int MinimumWidth() const;
    // The table takes the height that the choices above it and the sentences below it leave.
    void Place(const RECT& area) const;

    // The target chosen within the budget typed, as shown; none when there is no plan.
    const std::optional<form::PlanTargetContents>& ShownTarget() const { return shown_; }
    void ShowChosenTarget();

  private:
    void FitTableToTheWidestPlan();
    int RowWidth() const;
    int SentenceHeight(int width) const;

    const form::PlanContents& plan_;
    const std::string decimalSeparator_;
    HWND label_;
    DropDownList targets_;
    HWND budgetLabel_;
    BudgetEdit budget_;
    ListView table_;
    HWND bestChoice_;
    HWND budgetChoice_;
    Scale scale_;
    SIZE labelSize_{};
    SIZE targetsSize_{};
    SIZE budgetLabelSize_{};
    int budgetWidth_ = 0;
    int tableWidth_ = 0;
    int fewestRowsHeight_ = 0;
    std::vector<int> columnWidths_;
    std::optional<form::PlanTargetContents> shown_;
};

}  // namespace win
