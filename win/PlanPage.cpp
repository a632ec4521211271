#include "PlanPage.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AccessibleName.h"
#include "ExactOddsDialog.h"
#include "WideText.h"

namespace win {

namespace {

constexpr UINT kPlaceFlags = SWP_NOZORDER | SWP_NOACTIVATE;
constexpr int kFewestRows = 8;       // the table shows at least these rows
constexpr int kBeforeBudget = 24;    // between the target's box and the budget's label, at 96 dpi
constexpr int kEditTextPadding = 8;  // an edit's frame and margins about its text, at 96 dpi

// The widest budget the field holds, grouped as a player reads it.
constexpr std::string_view kWidestBudget = "888'888'888'888'888'888";

}  // namespace

PlanPage::PlanPage(HWND dialog, const form::ExactOddsContents& contents)
    : plan_(contents.plan),
      decimalSeparator_(contents.decimalSeparator),
      // Each label before the control it names, which a screen reader names by it.
      label_(CreateChild(dialog, kExactOddsTargetLabelId, WC_STATICW, form::kTargetLevelLabel,
                         SS_LEFT | SS_NOPREFIX)),
      targets_(dialog, kExactOddsTargetLevelId),
      budgetLabel_(CreateChild(dialog, kExactOddsBudgetLabelId, WC_STATICW, form::kBudgetLabel,
                               SS_LEFT | SS_NOPREFIX)),
      budget_(dialog, kExactOddsBudgetId, [this] { ShowChosenTarget(); }),
      table_(dialog, kExactOddsPlanTableId, form::WidestPlanTable(contents.decimalSeparator)),
      bestChoice_(
          CreateChild(dialog, kExactOddsBestChoiceId, WC_STATICW, "", SS_LEFT | SS_NOPREFIX)),
      budgetChoice_(
          CreateChild(dialog, kExactOddsBudgetChoiceId, WC_STATICW, "", SS_LEFT | SS_NOPREFIX)) {
    for (const form::PlanTargetContents& target : plan_.targets) {
        targets_.Add(target.name, target.targetLevel);
    }
    // Its own text is the level chosen.
    SetAccessibleName(targets_.Handle(), form::kTargetLevelLabel);
    if (plan_.targets.empty()) {
        EnableWindow(targets_.Handle(), FALSE);
        EnableWindow(budget_.Handle(), FALSE);
        SetWindowTextW(bestChoice_, Wide(plan_.unavailable).c_str());
        return;
    }
    const form::PlanTargetContents* first = form::PlanTarget(plan_, form::kFirstShownTargetLevel);
    targets_.Choose(first != nullptr ? static_cast<int>(first - plan_.targets.data()) : 0);
}

void PlanPage::SetFont(HFONT font, Scale scale) {
    scale_ = scale;
    for (HWND control : {label_, targets_.Handle(), budgetLabel_, budget_.Handle(), table_.Handle(),
                         bestChoice_, budgetChoice_}) {
        win::SetFont(control, font);
    }
    labelSize_ = TextSize(label_, WindowText(label_));
    targetsSize_ = targets_.FitToItems(scale);
    budgetLabelSize_ = TextSize(budgetLabel_, WindowText(budgetLabel_));
    budgetWidth_ = TextSize(budget_.Handle(), Wide(kWidestBudget)).cx + 2 * scale(kEditTextPadding);
    FitTableToTheWidestPlan();
}

void PlanPage::Show(bool shown) const {
    for (HWND control : {label_, targets_.Handle(), budgetLabel_, budget_.Handle(), bestChoice_}) {
        ShowWindow(control, shown ? SW_SHOWNA : SW_HIDE);
    }
    const bool withPlan = shown && !plan_.targets.empty();
    ShowWindow(table_.Handle(), withPlan ? SW_SHOWNA : SW_HIDE);
    ShowWindow(budgetChoice_,
               withPlan && shown_ && !shown_->budgetChoice.empty() ? SW_SHOWNA : SW_HIDE);
}

SIZE PlanPage::PreferredSize() const {
    const int width = std::max(tableWidth_, RowWidth());
    return {width, targetsSize_.cy + scale_(kDialogSpacing) + fewestRowsHeight_ +
                       scale_(kDialogSpacing) + SentenceHeight(width)};
}

int PlanPage::MinimumWidth() const {
    return RowWidth();
}

void PlanPage::Place(const RECT& area) const {
    const int width = area.right - area.left;
    const int spacing = scale_(kDialogSpacing);
    int left = area.left;
    SetWindowPos(label_, nullptr, left, area.top + (targetsSize_.cy - labelSize_.cy) / 2,
                 labelSize_.cx, labelSize_.cy, kPlaceFlags);
    left += labelSize_.cx + spacing;
    SetWindowPos(targets_.Handle(), nullptr, left, area.top, 0, 0, kPlaceFlags | SWP_NOSIZE);
    left += targetsSize_.cx + scale_(kBeforeBudget);
    SetWindowPos(budgetLabel_, nullptr, left,
                 area.top + (targetsSize_.cy - budgetLabelSize_.cy) / 2, budgetLabelSize_.cx,
                 budgetLabelSize_.cy, kPlaceFlags);
    left += budgetLabelSize_.cx + spacing;
    SetWindowPos(budget_.Handle(), nullptr, left, area.top, budgetWidth_, targetsSize_.cy,
                 kPlaceFlags);
    const int below = area.top + targetsSize_.cy + spacing;
    const int sentenceHeight = SentenceHeight(width);
    if (plan_.targets.empty()) {
        SetWindowPos(bestChoice_, nullptr, area.left, below, width, sentenceHeight, kPlaceFlags);
        return;
    }
    // The best choice, and the budget's sentence under it, at the foot of the page.
    const int lineHeight = TextSize(bestChoice_, L" ").cy;
    const int bestHeight = sentenceHeight - lineHeight - spacing;
    const int sentenceTop = area.bottom - sentenceHeight;
    SetWindowPos(table_.Handle(), nullptr, area.left, below, std::min(tableWidth_, width),
                 std::max(0, sentenceTop - spacing - below), kPlaceFlags);
    SetWindowPos(bestChoice_, nullptr, area.left, sentenceTop, width, bestHeight, kPlaceFlags);
    SetWindowPos(budgetChoice_, nullptr, area.left, sentenceTop + bestHeight + spacing, width,
                 area.bottom - (sentenceTop + bestHeight + spacing), kPlaceFlags);
}

void PlanPage::ShowChosenTarget() {
    const std::optional<int> level = targets_.Chosen();
    if (!level || form::PlanTarget(plan_, *level) == nullptr) {
        return;
    }
    shown_ = form::PlanTargetWithin(plan_, *level, budget_.Budget());
    table_.Fill(shown_->choices);
    // Columns as wide as the widest plan's, or wider for a wider cell; the table scrolls then.
    std::vector<int> widths = table_.TextWidths(shown_->choices, scale_);
    for (std::size_t column = 0; column < widths.size() && column < columnWidths_.size();
         ++column) {
        widths[column] = std::max(widths[column], columnWidths_[column]);
    }
    table_.SetColumnWidths(widths);
    SetAccessibleName(table_.Handle(), shown_->tableName);
    SetWindowTextW(bestChoice_, Wide(shown_->bestChoice).c_str());
    SetWindowTextW(budgetChoice_, Wide(shown_->budgetChoice).c_str());
    if (IsWindowVisible(table_.Handle())) {
        ShowWindow(budgetChoice_, shown_->budgetChoice.empty() ? SW_HIDE : SW_SHOWNA);
    }
}

void PlanPage::FitTableToTheWidestPlan() {
    const form::Table widest = form::WidestPlanTable(decimalSeparator_);
    table_.Fill(widest);
    // Measured as the shown targets are, so that no narrower cell widens a column.
    columnWidths_ = table_.ColumnWidths(widest, scale_);
    const std::vector<int> textWidths = table_.TextWidths(widest, scale_);
    for (std::size_t column = 0; column < columnWidths_.size() && column < textWidths.size();
         ++column) {
        columnWidths_[column] = std::max(columnWidths_[column], textWidths[column]);
    }
    // Beside the scroll bar of the rows.
    tableWidth_ = table_.SetColumnWidths(columnWidths_) +
                  GetSystemMetricsForDpi(SM_CXVSCROLL, static_cast<UINT>(scale_.dpi));
    fewestRowsHeight_ = table_.HeightDownToRow(std::min(table_.RowCount(), kFewestRows) - 1);
    ShowChosenTarget();
}

int PlanPage::RowWidth() const {
    const int spacing = scale_(kDialogSpacing);
    return labelSize_.cx + spacing + targetsSize_.cx + scale_(kBeforeBudget) + budgetLabelSize_.cx +
           spacing + budgetWidth_;
}

// The best choice's longest sentence wrapped at the width, and a line for the budget's (the
// widest of which takes one line in every dialog wide enough for the table).
int PlanPage::SentenceHeight(int width) const {
    int height = TextSize(bestChoice_, Wide(plan_.unavailable), width).cy;
    for (const form::PlanTargetContents& target : plan_.targets) {
        height = std::max(
            height, static_cast<int>(TextSize(bestChoice_, Wide(target.bestChoice), width).cy));
    }
    if (plan_.targets.empty()) {
        return height;
    }
    return height + scale_(kDialogSpacing) + TextSize(bestChoice_, L" ").cy;
}

}  // namespace win
