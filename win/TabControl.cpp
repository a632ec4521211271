/*
 * Wraps a Win32 tab control: creates it with one tab per title, tells and sets the selected page
 * by index or by a turn either way, and converts a page's size or area to the tab frame around it,
 * and back, with TabCtrl_AdjustRect.
 */
#include "TabControl.h"

#include <commctrl.h>

#include <string>

#include "WideText.h"

namespace win {

TabControl::TabControl(HWND parent, int id, std::initializer_list<std::string_view> titles)
    : tabs_(
          CreateChild(parent, id, WC_TABCONTROLW, "", WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS)) {
    // At the bottom of the Z order, so the pages' controls stand above the tabs.
    SetWindowPos(tabs_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    for (const std::string_view title : titles) {
        std::wstring text = Wide(title);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text.data();
        // Each tab is appended at the end, so the tabs keep the titles' order.
        TabCtrl_InsertItem(tabs_, TabCtrl_GetItemCount(tabs_), &item);
    }
}

int TabControl::Shown() const {
    return TabCtrl_GetCurSel(tabs_);
}

void TabControl::Show(int page) {
    TabCtrl_SetCurSel(tabs_, page);
}

void TabControl::Turn(int by) {
    const int count = TabCtrl_GetItemCount(tabs_);
    // The double modulo wraps either way: with 3 tabs, shown 0 and by -4, -4 % 3 is -1, plus 3
    // gives 2, and (0 + 2) % 3 selects tab 2.
    Show((Shown() + by % count + count) % count);
}

SIZE TabControl::FrameAround(SIZE page) const {
    RECT frame{0, 0, page.cx, page.cy};
    // TRUE grows the page rectangle to the whole control's.
    TabCtrl_AdjustRect(tabs_, TRUE, &frame);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

RECT TabControl::PageWithin(const RECT& frame) const {
    RECT page{0, 0, frame.right - frame.left, frame.bottom - frame.top};
    // FALSE shrinks the frame to the display area; the offset then moves it back to the frame's
    // place.
    TabCtrl_AdjustRect(tabs_, FALSE, &page);
    OffsetRect(&page, frame.left, frame.top);
    return page;
}

}  // namespace win
