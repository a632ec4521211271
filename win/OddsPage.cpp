/*
 * Lays out the odds page: the levels table above the amounts table, with the chart to their right,
 * all as children of the dialog. The constructor fills the tables and names them. SetFont must
 * come before PreferredSize, MinimumWidth and Place, because it computes the table sizes those
 * methods use. The members are created in the order levels, chart, amounts, and the dialog's
 * children follow that order.
 */
#include "OddsPage.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "AccessibleName.h"
#include "ExactOddsDialog.h"

namespace win {

namespace {

constexpr UINT kPlaceFlags = SWP_NOZORDER | SWP_NOACTIVATE;

}  // namespace

OddsPage::OddsPage(HWND dialog, const form::ExactOddsContents& contents)
    : contents_(contents),
      levels_(dialog, kExactOddsLevelTableId, contents.levels),
      chart_(dialog, contents),
      amounts_(dialog, kExactOddsAmountTableId, contents.amounts) {
    levels_.Fill(contents.levels);
    amounts_.Fill(contents.amounts);
    // OddsChart takes no control ID, so the ID is set on its window afterwards.
    SetWindowLongPtrW(chart_.Handle(), GWLP_ID, kExactOddsChartId);
    SetAccessibleName(levels_.Handle(), form::kLevelTableName);
    SetAccessibleName(amounts_.Handle(), form::kAmountTableName);
}

void OddsPage::SetFont(HFONT font, Scale scale) {
    win::SetFont(levels_.Handle(), font);
    win::SetFont(amounts_.Handle(), font);
    chart_.SetFont(font, scale.dpi);
    scale_ = scale;
    levelsSize_ = levels_.FitTo(contents_.levels, scale);
    // The widest possible amounts are loaded only to measure them, and then the real amounts are
    // loaded back. Each column takes the larger of the two widths, so changing the amounts never
    // narrows the table.
    const form::Table widest = form::WidestAmountTable(contents_.decimalSeparator);
    amounts_.Fill(widest);
    const std::vector<int> widestWidths = amounts_.ColumnWidths(widest, scale);
    amounts_.Fill(contents_.amounts);
    std::vector<int> widths = amounts_.ColumnWidths(contents_.amounts, scale);
    for (std::size_t column = 0; column < widths.size() && column < widestWidths.size(); ++column) {
        widths[column] = std::max(widths[column], widestWidths[column]);
    }
    // The width is the one SetColumnWidths returns. The height reaches down to the last row, so
    // every amount shows without scrolling.
    amountsSize_ = {amounts_.SetColumnWidths(widths),
                    amounts_.HeightDownToRow(amounts_.RowCount() - 1)};
}

void OddsPage::Show(bool shown) const {
    for (HWND control : {levels_.Handle(), chart_.Handle(), amounts_.Handle()}) {
        // SW_SHOWNA shows each control without activating it.
        ShowWindow(control, shown ? SW_SHOWNA : SW_HIDE);
    }
}

SIZE OddsPage::PreferredSize() const {
    const SIZE chart = chart_.PreferredSize();
    // The tables and the chart side by side, as tall as the taller of the two.
    return {TablesWidth() + scale_(kDialogSpacing) + chart.cx,
            std::max(TablesHeight(), int{chart.cy})};
}

int OddsPage::MinimumWidth() const {
    return TablesWidth() + scale_(kDialogSpacing) + chart_.MinimumWidth();
}

void OddsPage::Place(const RECT& area) const {
    const int left = area.left;
    const int top = area.top;
    // The tables keep the sizes SetFont gave them; the levels table sits at the area's top left,
    // and the amounts table goes one spacing below it.
    SetWindowPos(levels_.Handle(), nullptr, left, top, levelsSize_.cx, levelsSize_.cy, kPlaceFlags);
    SetWindowPos(amounts_.Handle(), nullptr, left, top + levelsSize_.cy + scale_(kDialogSpacing),
                 amountsSize_.cx, amountsSize_.cy, kPlaceFlags);
    const int chartLeft = left + TablesWidth() + scale_(kDialogSpacing);
    // On a screen too low for it, its last rows are cut off, not the dialog's buttons.
    SetWindowPos(chart_.Handle(), nullptr, chartLeft, top, area.right - chartLeft,
                 std::min<int>(chart_.PreferredSize().cy, area.bottom - top), kPlaceFlags);
}

// The two tables share one column, so the wider of them decides where the chart begins.
int OddsPage::TablesWidth() const {
    return std::max(levelsSize_.cx, amountsSize_.cx);
}

int OddsPage::TablesHeight() const {
    return levelsSize_.cy + scale_(kDialogSpacing) + amountsSize_.cy;
}

}  // namespace win
