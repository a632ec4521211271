/*
 * Wraps a Win32 combo box of the drop-down-list style, in which each added text carries an integer
 * stored as its item data. Add appends a text and attaches its number, Choose selects by position,
 * and Chosen reads the number back through the current selection. FitToItems measures every stored
 * text to size the box, so it belongs after the Add calls.
 */
#include "DropDownList.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "WideText.h"

namespace win {

namespace {

constexpr int kPadding = 12;  // beside the widest text, with the arrow, at 96 dpi

}  // namespace

DropDownList::DropDownList(HWND parent, int id)
    : box_(CreateChild(parent, id, WC_COMBOBOXW, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST)) {}

void DropDownList::Add(std::string_view text, int number) {
    // CB_ADDSTRING returns the index the text landed at, which is the end because the box has no
    // CBS_SORT; the wide temporary lives to the end of this statement, long enough for the call.
    const auto index =
        SendMessageW(box_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(text).c_str()));
    SendMessageW(box_, CB_SETITEMDATA, static_cast<WPARAM>(index), number);
}

// Takes a position among the added texts, not the number given with one.
void DropDownList::Choose(int index) {
    SendMessageW(box_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::optional<int> DropDownList::Chosen() const {
    const auto index = SendMessageW(box_, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR) {
        return std::nullopt;
    }
    // Narrows back to int, which is what Add stored as the item data.
    return static_cast<int>(SendMessageW(box_, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

SIZE DropDownList::FitToItems(Scale scale) {
    const auto count = static_cast<int>(SendMessageW(box_, CB_GETCOUNT, 0, 0));
    int widest = 0;
    for (int index = 0; index < count; ++index) {
        // One extra character for the terminator that CB_GETLBTEXT writes; it is dropped again
        // after the copy.
        std::wstring text(
            static_cast<std::size_t>(SendMessageW(box_, CB_GETLBTEXTLEN, index, 0)) + 1, L'\0');
        SendMessageW(box_, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
        text.resize(text.size() - 1);
        widest = std::max(widest, static_cast<int>(TextSize(box_, text).cx));
    }
    const auto dpi = static_cast<UINT>(scale.dpi);
    // Width is the widest text plus the arrow, taken as a vertical scroll bar's width at this dpi,
    // plus the scaled padding.
    const int width = widest + GetSystemMetricsForDpi(SM_CXVSCROLL, dpi) + scale(kPadding);
    // The height given a drop-down list is that of the list dropped: all the texts.
    const auto itemHeight = static_cast<int>(SendMessageW(box_, CB_GETITEMHEIGHT, 0, 0));
    // An index of -1 asks for the height of the selection field; 0 asks for the height of the
    // list's items.
    const auto fieldHeight =
        static_cast<int>(SendMessageW(box_, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    // With 5 texts of height 16, a field of 18 and an edge of 2, this is 18 + 80 + 8 = 106; max(1,
    // count) keeps one row when the list is empty.
    SetWindowPos(
        box_, nullptr, 0, 0, width,
        fieldHeight + itemHeight * std::max(1, count) + 4 * GetSystemMetricsForDpi(SM_CYEDGE, dpi),
        SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    RECT field{};
    GetWindowRect(box_, &field);
    return {width, field.bottom - field.top};
}

}  // namespace win
