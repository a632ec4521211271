#include "PlanPage.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "ExactOddsDialog.h"
#include "WideText.h"

namespace win {

namespace {

constexpr UINT kPlaceFlags = SWP_NOZORDER | SWP_NOACTIVATE;
constexpr int kFewestRows = 8;  // the table shows at least these rows

}  // namespace

PlanPage::PlanPage(HWND dialog, const form::PlanContents& plan)
    : plan_(plan),
      // Before the box, which a screen reader names by it.
      label_(CreateChild(dialog, kExactOddsTargetLabelId, WC_STATICW, form::kTargetLevelLabel,
                         SS_LEFT | SS_NOPREFIX)),
      targets_(dialog, kExactOddsTargetLevelId),
      table_(dialog, kExactOddsPlanTableId,
             plan.targets.empty() ? form::Table{} : plan.targets.front().choices),
      bestChoice_(
          CreateChild(dialog, kExactOddsBestChoiceId, WC_STATICW, "", SS_LEFT | SS_NOPREFIX)) {
    for (const form::PlanTargetContents& target : plan.targets) {
        targets_.Add(target.name, target.targetLevel);
    }
    if (plan.targets.empty()) {
        EnableWindow(targets_.Handle(), FALSE);
        SetWindowTextW(bestChoice_, Wide(plan.unavailable).c_str());
        return;
    }
    const form::PlanTargetContents* first = form::PlanTarget(plan, form::kFirstShownTargetLevel);
    targets_.Choose(first != nullptr ? static_cast<int>(first - plan.targets.data()) : 0);
    ShowChosenTarget();
}

void PlanPage::SetFont(HFONT font, Scale scale) {
    scale_ = scale;
    for (HWND control : {label_, targets_.Handle(), table_.Handle(), bestChoice_}) {
        win::SetFont(control, font);
    }
    labelSize_ = TextSize(label_, WindowText(label_));
    targetsSize_ = targets_.FitToItems(scale);
    FitTableToEveryTarget();
}

void PlanPage::Show(bool shown) const {
    for (HWND control : {label_, targets_.Handle(), bestChoice_}) {
        ShowWindow(control, shown ? SW_SHOWNA : SW_HIDE);
    }
    ShowWindow(table_.Handle(), shown && !plan_.targets.empty() ? SW_SHOWNA : SW_HIDE);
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
    SetWindowPos(label_, nullptr, area.left, area.top + (targetsSize_.cy - labelSize_.cy) / 2,
                 labelSize_.cx, labelSize_.cy, kPlaceFlags);
    SetWindowPos(targets_.Handle(), nullptr, area.left + labelSize_.cx + spacing, area.top, 0, 0,
                 kPlaceFlags | SWP_NOSIZE);
    const int below = area.top + targetsSize_.cy + spacing;
    const int sentenceHeight = SentenceHeight(width);
    if (plan_.targets.empty()) {
        SetWindowPos(bestChoice_, nullptr, area.left, below, width, sentenceHeight, kPlaceFlags);
        return;
    }
    const int sentenceTop = area.bottom - sentenceHeight;
    SetWindowPos(table_.Handle(), nullptr, area.left, below, std::min(tableWidth_, width),
                 std::max(0, sentenceTop - spacing - below), kPlaceFlags);
    SetWindowPos(bestChoice_, nullptr, area.left, sentenceTop, width, sentenceHeight, kPlaceFlags);
}

const form::PlanTargetContents* PlanPage::ChosenTarget() const {
    const std::optional<int> level = targets_.Chosen();
    return level ? form::PlanTarget(plan_, *level) : nullptr;
}

void PlanPage::ShowChosenTarget() {
    if (const form::PlanTargetContents* target = ChosenTarget()) {
        table_.Fill(target->choices);
        SetWindowTextW(bestChoice_, Wide(target->bestChoice).c_str());
    }
}

// Columns as wide as the widest of every target, so that the table keeps its width whichever is
// chosen.
void PlanPage::FitTableToEveryTarget() {
    if (plan_.targets.empty()) {
        return;
    }
    std::vector<int> widths;
    for (const form::PlanTargetContents& target : plan_.targets) {
        table_.Fill(target.choices);
        const std::vector<int> these = table_.ColumnWidths(target.choices, scale_);
        widths.resize(these.size());
        for (std::size_t column = 0; column < these.size(); ++column) {
            widths[column] = std::max(widths[column], these[column]);
        }
    }
    // Beside the scroll bar of the rows.
    tableWidth_ = table_.SetColumnWidths(widths) +
                  GetSystemMetricsForDpi(SM_CXVSCROLL, static_cast<UINT>(scale_.dpi));
    fewestRowsHeight_ = table_.HeightDownToRow(std::min(table_.RowCount(), kFewestRows) - 1);
    ShowChosenTarget();
}

int PlanPage::RowWidth() const {
    return labelSize_.cx + scale_(kDialogSpacing) + targetsSize_.cx;
}

// The height of the longest of the sentences, wrapped at the width.
int PlanPage::SentenceHeight(int width) const {
    int height = TextSize(bestChoice_, Wide(plan_.unavailable), width).cy;
    for (const form::PlanTargetContents& target : plan_.targets) {
        height = std::max(
            height, static_cast<int>(TextSize(bestChoice_, Wide(target.bestChoice), width).cy));
    }
    return height;
}

}  // namespace win
