#pragma once

// The page "Шансы" of the exact odds dialog: form's table of levels above its table of amounts,
// the chart beside them over their whole height. The amounts' columns are as wide as the widest
// amounts need (form::WidestAmountTable), so that the dialog keeps its width. A page of its own, so
// that a tab control can put other pages beside it; its controls are the dialog's children.

#include <windows.h>

#include "Controls.h"
#include "ExactOddsContents.h"
#include "ListView.h"
#include "OddsChart.h"

namespace win {

class OddsPage {
  public:
    OddsPage(HWND dialog, const form::ExactOddsContents& contents);

    void SetFont(HFONT font, Scale scale);
    void Show(bool shown) const;
    SIZE PreferredSize() const;
    int MinimumWidth() const;
    // The chart takes what width the tables leave.
    void Place(const RECT& area) const;

  private:
    int TablesWidth() const;
    int TablesHeight() const;

    const form::ExactOddsContents& contents_;
    ListView levels_;
    OddsChart chart_;
    ListView amounts_;
    Scale scale_;
    SIZE levelsSize_{};
    SIZE amountsSize_{};
};

}  // namespace win
