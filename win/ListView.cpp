/*
 * Wraps a report-style list view built from a form::Table. The constructor makes one column per
 * entry of table.alignment. Fill then puts in the header texts and the rows. ColumnWidths
 * autosizes the columns of the filled control, while TextWidths measures strings without changing
 * the control. SetColumnWidths and HeightDownToRow turn those widths and rows into an outer size,
 * and FitTo chains them. DrawFirstColumn is static: the parent calls it for NM_CUSTOMDRAW to draw
 * a non-left first column itself.
 */
#include "ListView.h"

#include <algorithm>
#include <array>
#include <string>

#include "WideText.h"

namespace win {

namespace {

constexpr int kHeaderTextPadding = 12;  // a header cell's text and its two margins, at 96 dpi

int FormatOf(form::Alignment alignment) {
    switch (alignment) {
        case form::Alignment::Left:
            return LVCFMT_LEFT;
        case form::Alignment::Centre:
            return LVCFMT_CENTER;
        case form::Alignment::Right:
            return LVCFMT_RIGHT;
    }
    // Reached only by a value outside the three enumerators.
    return LVCFMT_LEFT;
}

}  // namespace

// The window rectangle minus the client rectangle, covering the border and any scroll bars: an
// outer 200×100 around a client of 196×96 gives 4×4.
SIZE FrameSize(HWND control) {
    RECT outer{};
    RECT inner{};
    GetWindowRect(control, &outer);
    GetClientRect(control, &inner);
    return {(outer.right - outer.left) - inner.right, (outer.bottom - outer.top) - inner.bottom};
}

ListView::ListView(HWND parent, int id, const form::Table& table) {
    DWORD style =
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_NOSORTHEADER | LVS_SINGLESEL;
    // A table with no header texts gets no header row.
    if (table.header.empty()) {
        style |= LVS_NOCOLUMNHEADER;
    }
    list_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", style, 0, 0, 0, 0, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                            GetModuleHandleW(nullptr), nullptr);
    ListView_SetExtendedListViewStyle(list_, LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER);

    // A list view keeps its first column left-aligned; one put in front and then deleted lets
    // every column take its own alignment.
    LVCOLUMNW placeholder{};
    placeholder.mask = LVCF_WIDTH;
    ListView_InsertColumn(list_, 0, &placeholder);
    for (std::size_t column = 0; column < table.alignment.size(); ++column) {
        LVCOLUMNW description{};
        description.mask = LVCF_FMT | LVCF_SUBITEM;
        description.fmt = FormatOf(table.alignment[column]);
        description.iSubItem = static_cast<int>(column);
        // Inserted at column + 1 because the placeholder holds 0; deleting it below shifts each
        // column down to its own index.
        ListView_InsertColumn(list_, static_cast<int>(column) + 1, &description);
    }
    ListView_DeleteColumn(list_, 0);
}

void ListView::Fill(const form::Table& table) {
    // Redraw stays off until every cell is in, then the whole control is invalidated once.
    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    // Only sets text on columns that the constructor already made from table.alignment.
    for (std::size_t column = 0; column < table.header.size(); ++column) {
        std::wstring header = Wide(table.header[column]);
        LVCOLUMNW description{};
        description.mask = LVCF_TEXT;
        description.pszText = header.data();
        ListView_SetColumn(list_, static_cast<int>(column), &description);
    }
    ListView_DeleteAllItems(list_);
    for (std::size_t row = 0; row < table.rows.size(); ++row) {
        const std::vector<std::string>& cells = table.rows[row];
        for (std::size_t column = 0; column < cells.size(); ++column) {
            std::wstring text = Wide(cells[column]);
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = static_cast<int>(row);
            item.iSubItem = static_cast<int>(column);
            item.pszText = text.data();
            // Column 0 inserts the row, and the later cells are set as subitems of it.
            if (column == 0) {
                ListView_InsertItem(list_, &item);
            } else {
                ListView_SetItem(list_, &item);
            }
        }
    }
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, TRUE);
}

std::vector<int> ListView::ColumnWidths(const form::Table& table, Scale scale) {
    // Measured at a size large enough to need no scroll bar.
    SetWindowPos(list_, nullptr, 0, 0, 10000, 10000, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    std::vector<int> widths;
    for (std::size_t column = 0; column < table.alignment.size(); ++column) {
        const int index = static_cast<int>(column);
        // LVSCW_AUTOSIZE fits the column to its cells only, so the header text is measured
        // separately below.
        ListView_SetColumnWidth(list_, index, LVSCW_AUTOSIZE);
        int columnWidth = ListView_GetColumnWidth(list_, index);
        if (column < table.header.size()) {
            const std::wstring header = Wide(table.header[column]);
            // For example, an autosized column of 40 with a header string 50 wide and a scaled
            // padding of 12 becomes 62.
            columnWidth = std::max(columnWidth, ListView_GetStringWidth(list_, header.c_str()) +
                                                    scale(kHeaderTextPadding));
        }
        widths.push_back(columnWidth);
    }
    return widths;
}

// Leaves the control's size and columns untouched, so it also works before Fill. Each column takes
// the widest of its header and cell strings plus padding, and cells beyond table.alignment are
// ignored.
std::vector<int> ListView::TextWidths(const form::Table& table, Scale scale) const {
    std::vector<int> widths(table.alignment.size(), 0);
    const auto widen = [&](std::size_t column, const std::string& text) {
        const std::wstring wide = Wide(text);
        widths[column] = std::max(widths[column], ListView_GetStringWidth(list_, wide.c_str()) +
                                                      scale(kHeaderTextPadding));
    };
    for (std::size_t column = 0; column < table.header.size() && column < widths.size(); ++column) {
        widen(column, table.header[column]);
    }
    for (const std::vector<std::string>& row : table.rows) {
        for (std::size_t column = 0; column < row.size() && column < widths.size(); ++column) {
            widen(column, row[column]);
        }
    }
    return widths;
}

// Returns the control's outer width for these columns: widths {60, 40} with a frame of 4 give 104.
int ListView::SetColumnWidths(const std::vector<int>& widths) {
    int width = 0;
    for (std::size_t column = 0; column < widths.size(); ++column) {
        ListView_SetColumnWidth(list_, static_cast<int>(column), widths[column]);
        width += widths[column];
    }
    return width + FrameSize(list_).cx;
}

int ListView::HeightDownToRow(int row) const {
    // The rows start below the header.
    RECT bounds{};
    // LVIR_BOUNDS is in client coordinates, so its bottom already counts the header and every row
    // above.
    ListView_GetItemRect(list_, row, &bounds, LVIR_BOUNDS);
    return bounds.bottom + FrameSize(list_).cy;
}

SIZE ListView::FitTo(const form::Table& table, Scale scale) {
    const int width = SetColumnWidths(ColumnWidths(table, scale));
    return {width, HeightDownToRow(static_cast<int>(table.rows.size()) - 1)};
}

LRESULT ListView::DrawFirstColumn(const NMLVCUSTOMDRAW& draw) {
    // Asks for per-item and then per-subitem notifications; only a subitem's prepaint goes on to
    // be drawn here.
    switch (draw.nmcd.dwDrawStage) {
        case CDDS_PREPAINT:
            return CDRF_NOTIFYITEMDRAW;
        case CDDS_ITEMPREPAINT:
            return CDRF_NOTIFYSUBITEMDRAW;
        case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
            break;
        default:
            return CDRF_DODEFAULT;
    }
    HWND list = draw.nmcd.hdr.hwndFrom;
    LVCOLUMNW column{};
    column.mask = LVCF_FMT;
    ListView_GetColumn(list, 0, &column);
    const int alignment = column.fmt & LVCFMT_JUSTIFYMASK;
    // Only a first column that is centred or right-aligned is drawn by hand; every other cell
    // keeps the list view's own drawing.
    if (draw.iSubItem != 0 || alignment == LVCFMT_LEFT) {
        return CDRF_DODEFAULT;
    }
    const int row = static_cast<int>(draw.nmcd.dwItemSpec);
    RECT cell{};
    ListView_GetSubItemRect(list, row, 0, LVIR_LABEL, &cell);
    // Inside the grid lines.
    cell.right -= 1;
    cell.bottom -= 1;
    FillRect(draw.nmcd.hdc, &cell, GetSysColorBrush(COLOR_WINDOW));
    // Cell text longer than 255 characters is cut to fit this buffer.
    std::array<wchar_t, 256> text{};
    ListView_GetItemText(list, row, 0, text.data(), static_cast<int>(text.size()));
    // The padding a list view gives a cell's text.
    const int padding = GetSystemMetrics(SM_CXEDGE) * 3;
    cell.left += padding;
    cell.right -= padding;
    SetBkMode(draw.nmcd.hdc, TRANSPARENT);
    SetTextColor(draw.nmcd.hdc, GetSysColor(COLOR_WINDOWTEXT));
    DrawTextW(draw.nmcd.hdc, text.data(), -1, &cell,
              (alignment == LVCFMT_CENTER ? DT_CENTER : DT_RIGHT) | DT_VCENTER | DT_SINGLELINE |
                  DT_NOPREFIX | DT_END_ELLIPSIS);
    // Stops the list view from drawing the cell again over this text.
    return CDRF_SKIPDEFAULT;
}

}  // namespace win
