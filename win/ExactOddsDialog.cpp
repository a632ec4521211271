#include "ExactOddsDialog.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "FormDescription.h"
#include "OddsChartWin32.h"
#include "WideText.h"

namespace {

// At 96 dots per inch.
constexpr int kMargin = 11;
constexpr int kSpacing = 6;
constexpr int kButtonHeight = 23;
constexpr int kMinButtonWidth = 75;
constexpr int kButtonPadding = 10;      // on either side of a button's text
constexpr int kHeaderTextPadding = 12;  // a header cell's text and its two margins

int Scaled(int pixelsAt96Dpi, int dpi) {
    return MulDiv(pixelsAt96Dpi, dpi, USER_DEFAULT_SCREEN_DPI);
}

int WidthOf(const SIZE& size) {
    return static_cast<int>(size.cx);
}

int HeightOf(const SIZE& size) {
    return static_cast<int>(size.cy);
}

int FormatOf(form::Alignment alignment) {
    switch (alignment) {
        case form::Alignment::Left:
            return LVCFMT_LEFT;
        case form::Alignment::Centre:
            return LVCFMT_CENTER;
        case form::Alignment::Right:
            return LVCFMT_RIGHT;
    }
    return LVCFMT_LEFT;
}

HFONT NewTextFont(int dpi) {
    const form::FontDescription& text = form::MainWindow().textFont;
    LOGFONTW font{};
    font.lfHeight = -Scaled(text.pixelHeight, dpi);
    font.lfWeight = text.bold ? FW_BOLD : FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    const std::wstring family = win::Wide(text.family);
    family.copy(font.lfFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

// A report-style list view that shows the cells and takes the focus with Tab, so that a screen
// reader can read them with the arrow keys; nothing in it is selected or edited.
HWND NewTable(HWND parent, int id, const form::Table& table) {
    DWORD style =
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_NOSORTHEADER | LVS_SINGLESEL;
    if (table.header.empty()) {
        style |= LVS_NOCOLUMNHEADER;
    }
    HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", style, 0, 0, 0, 0, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                GetModuleHandleW(nullptr), nullptr);
    ListView_SetExtendedListViewStyle(list, LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER);

    // A list view keeps its first column left-aligned; one put in front and then deleted lets
    // every column take its own alignment.
    LVCOLUMNW placeholder{};
    placeholder.mask = LVCF_WIDTH;
    ListView_InsertColumn(list, 0, &placeholder);
    for (std::size_t column = 0; column < table.alignment.size(); ++column) {
        std::wstring header =
            column < table.header.size() ? win::Wide(table.header[column]) : std::wstring();
        LVCOLUMNW description{};
        description.mask = LVCF_FMT | LVCF_TEXT | LVCF_SUBITEM;
        description.fmt = FormatOf(table.alignment[column]);
        description.pszText = header.data();
        description.iSubItem = static_cast<int>(column);
        ListView_InsertColumn(list, static_cast<int>(column) + 1, &description);
    }
    ListView_DeleteColumn(list, 0);

    for (std::size_t row = 0; row < table.rows.size(); ++row) {
        const std::vector<std::string>& cells = table.rows[row];
        for (std::size_t column = 0; column < cells.size(); ++column) {
            std::wstring text = win::Wide(cells[column]);
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = static_cast<int>(row);
            item.iSubItem = static_cast<int>(column);
            item.pszText = text.data();
            if (column == 0) {
                ListView_InsertItem(list, &item);
            } else {
                ListView_SetItem(list, &item);
            }
        }
    }
    return list;
}

// Columns as wide as their widest cell or header, and the table as large as all of its rows, so
// that it never scrolls.
SIZE FitTable(HWND list, const form::Table& table, int dpi) {
    // Measured at a size large enough to need no scroll bar.
    SetWindowPos(list, nullptr, 0, 0, 10000, 10000, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    int width = 0;
    for (std::size_t column = 0; column < table.alignment.size(); ++column) {
        const int index = static_cast<int>(column);
        ListView_SetColumnWidth(list, index, LVSCW_AUTOSIZE);
        int columnWidth = ListView_GetColumnWidth(list, index);
        if (column < table.header.size()) {
            const std::wstring header = win::Wide(table.header[column]);
            columnWidth = std::max(columnWidth, ListView_GetStringWidth(list, header.c_str()) +
                                                    Scaled(kHeaderTextPadding, dpi));
        }
        ListView_SetColumnWidth(list, index, columnWidth);
        width += columnWidth;
    }
    // The rows start below the header.
    RECT lastRow{};
    ListView_GetItemRect(list, static_cast<int>(table.rows.size()) - 1, &lastRow, LVIR_BOUNDS);
    RECT outer{};
    RECT inner{};
    GetWindowRect(list, &outer);
    GetClientRect(list, &inner);
    const int frameWidth = (outer.right - outer.left) - inner.right;
    const int frameHeight = (outer.bottom - outer.top) - inner.bottom;
    return {width + frameWidth, lastRow.bottom + frameHeight};
}

HWND NewButton(HWND parent, int id, std::string_view text, bool isDefault) {
    const DWORD style =
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    return CreateWindowExW(0, WC_BUTTONW, win::Wide(text).c_str(), style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
}

int ButtonWidth(HWND button, int dpi) {
    std::array<wchar_t, 64> text{};
    const int length = GetWindowTextW(button, text.data(), static_cast<int>(text.size()));
    HDC dc = GetDC(button);
    HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), length, &size);
    SelectObject(dc, previous);
    ReleaseDC(button, dc);
    return std::max(Scaled(kMinButtonWidth, dpi), WidthOf(size) + 2 * Scaled(kButtonPadding, dpi));
}

// Wine draws a list view's first column left-aligned, whatever its format says: the cells of that
// column are drawn here as the format says, on Windows too, where they look the same.
LRESULT DrawFirstColumn(const NMLVCUSTOMDRAW& draw) {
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
    return CDRF_SKIPDEFAULT;
}

// Line ends as Windows programs expect them of text on the clipboard.
std::wstring WithCarriageReturns(const std::wstring& text) {
    std::wstring result;
    result.reserve(text.size() + text.size() / 8);
    for (wchar_t character : text) {
        if (character == L'\n') {
            result += L'\r';
        }
        result += character;
    }
    return result;
}

bool PutOnClipboard(HWND owner, const std::wstring& text) {
    // Another program may hold the clipboard for a moment.
    bool opened = false;
    for (int attempt = 0; attempt < 10 && !opened; ++attempt) {
        opened = OpenClipboard(owner) != FALSE;
        if (!opened) {
            Sleep(20);
        }
    }
    if (!opened) {
        return false;
    }
    bool done = false;
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void* target = GlobalLock(memory)) {
            std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t*>(target));
            GlobalUnlock(memory);
            done = EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        }
        if (!done) {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
    return done;
}

// The tables one above the other, the chart beside them over their whole height. A page of its
// own, so that a tab control can put other pages beside it.
class OddsPage {
  public:
    OddsPage(HWND parent, const form::ExactOddsContents& contents)
        : contents_(contents),
          levels_(NewTable(parent, kExactOddsLevelTableId, contents.levels)),
          chart_(parent, contents),
          amounts_(NewTable(parent, kExactOddsAmountTableId, contents.amounts)) {
        SetWindowLongPtrW(chart_.hwnd(), GWLP_ID, kExactOddsChartId);
    }

    void SetFont(HFONT font, int dpi) {
        SendMessageW(levels_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SendMessageW(amounts_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        chart_.SetFont(font, dpi);
        dpi_ = dpi;
        levelsSize_ = FitTable(levels_, contents_.levels, dpi);
        amountsSize_ = FitTable(amounts_, contents_.amounts, dpi);
    }

    SIZE PreferredSize() const {
        const SIZE chart = chart_.PreferredSize();
        return {TablesWidth() + Scaled(kSpacing, dpi_) + WidthOf(chart),
                std::max(TablesHeight(), HeightOf(chart))};
    }

    int MinimumWidth() const {
        return TablesWidth() + Scaled(kSpacing, dpi_) + chart_.MinimumWidth();
    }

    // The chart takes what width the tables leave.
    void Place(int left, int top, int width) const {
        const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
        SetWindowPos(levels_, nullptr, left, top, WidthOf(levelsSize_), HeightOf(levelsSize_),
                     flags);
        SetWindowPos(amounts_, nullptr, left, top + HeightOf(levelsSize_) + Scaled(kSpacing, dpi_),
                     WidthOf(amountsSize_), HeightOf(amountsSize_), flags);
        const int chartLeft = left + TablesWidth() + Scaled(kSpacing, dpi_);
        SetWindowPos(chart_.hwnd(), nullptr, chartLeft, top, left + width - chartLeft,
                     HeightOf(chart_.PreferredSize()), flags);
    }

  private:
    int TablesWidth() const { return std::max(WidthOf(levelsSize_), WidthOf(amountsSize_)); }
    int TablesHeight() const {
        return HeightOf(levelsSize_) + Scaled(kSpacing, dpi_) + HeightOf(amountsSize_);
    }

    const form::ExactOddsContents& contents_;
    HWND levels_;
    win::OddsChart chart_;
    HWND amounts_;
    int dpi_ = USER_DEFAULT_SCREEN_DPI;
    SIZE levelsSize_{};
    SIZE amountsSize_{};
};

class ExactOddsDialog {
  public:
    explicit ExactOddsDialog(const form::ExactOddsContents& contents) : contents_(contents) {}
    ~ExactOddsDialog() {
        if (font_ != nullptr) {
            DeleteObject(font_);
        }
    }

    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  private:
    BOOL OnInitDialog(HWND hwnd);
    void OnCommand(int id);
    void SetDpi(int dpi);
    void Layout() const;
    RECT OuterRect(int clientWidth, int clientHeight) const;
    SIZE MinimumClientSize() const;
    SIZE PreferredClientSize() const;
    void CentreOnOwner(int width, int height) const;

    const form::ExactOddsContents& contents_;
    HWND hwnd_ = nullptr;
    std::unique_ptr<OddsPage> page_;
    HWND copy_ = nullptr;
    HWND close_ = nullptr;
    HFONT font_ = nullptr;
    int dpi_ = USER_DEFAULT_SCREEN_DPI;
};

BOOL ExactOddsDialog::OnInitDialog(HWND hwnd) {
    hwnd_ = hwnd;
    SetWindowTextW(hwnd, win::Wide(form::kExactOddsTitle).c_str());
    // In the order Tab visits them.
    page_ = std::make_unique<OddsPage>(hwnd, contents_);
    copy_ = NewButton(hwnd, kExactOddsCopyButtonId, form::kCopyButtonText, false);
    close_ = NewButton(hwnd, kExactOddsCloseButtonId, form::kCloseButtonText, true);
    SendMessageW(hwnd, DM_SETDEFID, kExactOddsCloseButtonId, 0);

    SetDpi(static_cast<int>(GetDpiForWindow(hwnd)));
    const SIZE client = PreferredClientSize();
    const RECT outer = OuterRect(WidthOf(client), HeightOf(client));
    CentreOnOwner(outer.right - outer.left, outer.bottom - outer.top);
    Layout();
    // The default button has the focus when the dialog opens, though the tables come first.
    SetFocus(close_);
    return FALSE;
}

void ExactOddsDialog::SetDpi(int dpi) {
    dpi_ = dpi;
    HFONT previous = font_;
    font_ = NewTextFont(dpi);
    page_->SetFont(font_, dpi);
    SendMessageW(copy_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    SendMessageW(close_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    if (previous != nullptr) {
        DeleteObject(previous);
    }
}

SIZE ExactOddsDialog::PreferredClientSize() const {
    const SIZE page = page_->PreferredSize();
    const int buttons =
        ButtonWidth(copy_, dpi_) + Scaled(kSpacing, dpi_) + ButtonWidth(close_, dpi_);
    return {std::max(WidthOf(page), buttons) + 2 * Scaled(kMargin, dpi_),
            HeightOf(page) + Scaled(kSpacing, dpi_) + Scaled(kButtonHeight, dpi_) +
                2 * Scaled(kMargin, dpi_)};
}

SIZE ExactOddsDialog::MinimumClientSize() const {
    const SIZE preferred = PreferredClientSize();
    const int buttons =
        ButtonWidth(copy_, dpi_) + Scaled(kSpacing, dpi_) + ButtonWidth(close_, dpi_);
    return {std::max(page_->MinimumWidth(), buttons) + 2 * Scaled(kMargin, dpi_),
            HeightOf(preferred)};
}

RECT ExactOddsDialog::OuterRect(int clientWidth, int clientHeight) const {
    RECT rect{0, 0, clientWidth, clientHeight};
    AdjustWindowRectExForDpi(&rect, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)), FALSE,
                             static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)),
                             static_cast<UINT>(dpi_));
    return rect;
}

// Over the middle of the owner, within the work area of its monitor where it fits.
void ExactOddsDialog::CentreOnOwner(int width, int height) const {
    HWND owner = GetWindow(hwnd_, GW_OWNER);
    RECT around{};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (owner != nullptr) {
        GetWindowRect(owner, &around);
        GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor);
    } else {
        GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
        around = monitor.rcWork;
    }
    const RECT& work = monitor.rcWork;
    // On a small screen the chart gives up width, down to its narrowest.
    const SIZE smallest = MinimumClientSize();
    const RECT smallestOuter = OuterRect(WidthOf(smallest), HeightOf(smallest));
    width = std::max<int>(smallestOuter.right - smallestOuter.left,
                          std::min<int>(width, work.right - work.left));
    int left = (around.left + around.right - width) / 2;
    int top = (around.top + around.bottom - height) / 2;
    left = std::max<int>(work.left, std::min<int>(left, work.right - width));
    top = std::max<int>(work.top, std::min<int>(top, work.bottom - height));
    SetWindowPos(hwnd_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void ExactOddsDialog::Layout() const {
    RECT client{};
    GetClientRect(hwnd_, &client);
    const int margin = Scaled(kMargin, dpi_);
    page_->Place(margin, margin, client.right - 2 * margin);
    const int buttonHeight = Scaled(kButtonHeight, dpi_);
    const int top = client.bottom - margin - buttonHeight;
    const int closeWidth = ButtonWidth(close_, dpi_);
    const int copyWidth = ButtonWidth(copy_, dpi_);
    const int closeLeft = client.right - margin - closeWidth;
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    SetWindowPos(close_, nullptr, closeLeft, top, closeWidth, buttonHeight, flags);
    SetWindowPos(copy_, nullptr, closeLeft - Scaled(kSpacing, dpi_) - copyWidth, top, copyWidth,
                 buttonHeight, flags);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void ExactOddsDialog::OnCommand(int id) {
    switch (id) {
        case kExactOddsCopyButtonId:
            if (!PutOnClipboard(
                    hwnd_, WithCarriageReturns(win::Wide(form::TabSeparatedText(contents_))))) {
                MessageBeep(MB_ICONWARNING);
            }
            break;
        case IDOK:
        case IDCANCEL:
            EndDialog(hwnd_, id);
            break;
    }
}

INT_PTR CALLBACK ExactOddsDialog::DialogProc(HWND hwnd, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* dialog = reinterpret_cast<ExactOddsDialog*>(lParam);
        SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
        return dialog->OnInitDialog(hwnd);
    }
    auto* dialog = reinterpret_cast<ExactOddsDialog*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    if (dialog == nullptr) {
        return FALSE;
    }
    switch (message) {
        case WM_COMMAND:
            dialog->OnCommand(LOWORD(wParam));
            return TRUE;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header->code == NM_CUSTOMDRAW && (header->idFrom == kExactOddsLevelTableId ||
                                                  header->idFrom == kExactOddsAmountTableId)) {
                SetWindowLongPtrW(
                    hwnd, DWLP_MSGRESULT,
                    DrawFirstColumn(*reinterpret_cast<const NMLVCUSTOMDRAW*>(lParam)));
                return TRUE;
            }
            // Nothing in the tables is selected: "Копировать" takes them whole.
            const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
            if (change->hdr.code == LVN_ITEMCHANGING && (change->uChanged & LVIF_STATE) != 0 &&
                (change->uNewState & LVIS_SELECTED) != 0) {
                SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, TRUE);
                return TRUE;
            }
            return FALSE;
        }
        case WM_SIZE:
            dialog->Layout();
            return TRUE;
        case WM_GETMINMAXINFO: {
            const SIZE smallest = dialog->MinimumClientSize();
            const RECT outer = dialog->OuterRect(WidthOf(smallest), HeightOf(smallest));
            auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
            limits->ptMinTrackSize = {outer.right - outer.left, outer.bottom - outer.top};
            return TRUE;
        }
        case WM_DPICHANGED: {
            // Moved to a monitor of another scale: the font, the tables and the margins anew.
            dialog->SetDpi(HIWORD(wParam));
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            const SIZE client = dialog->PreferredClientSize();
            const RECT outer = dialog->OuterRect(WidthOf(client), HeightOf(client));
            SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, outer.right - outer.left,
                         outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
            dialog->Layout();
            return TRUE;
        }
    }
    return FALSE;
}

// A dialog of no controls, in memory: the controls are made in WM_INITDIALOG, in pixels.
struct alignas(DWORD) EmptyDialogTemplate {
    DLGTEMPLATE dialog;
    WORD menu = 0;
    WORD windowClass = 0;
    WORD title = 0;
};

}  // namespace

void ShowExactOddsDialog(HWND owner, const form::ExactOddsContents& contents) {
    static const bool commonControls = [] {
        INITCOMMONCONTROLSEX classes{sizeof classes, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
        return InitCommonControlsEx(&classes) != FALSE;
    }();
    (void)commonControls;

    EmptyDialogTemplate empty{};
    empty.dialog.style =
        WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | WS_CLIPCHILDREN;
    ExactOddsDialog dialog(contents);
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &empty.dialog, owner,
                            &ExactOddsDialog::DialogProc, reinterpret_cast<LPARAM>(&dialog));
}
