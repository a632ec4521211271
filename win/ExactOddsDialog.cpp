#include "ExactOddsDialog.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
constexpr int kPagePadding = 8;         // between a page's frame and its controls
constexpr int kComboPadding = 12;       // beside the widest target level, with the arrow
constexpr int kFewestPlanRows = 8;      // the plan's table shows at least these rows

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
        LVCOLUMNW description{};
        description.mask = LVCF_FMT | LVCF_SUBITEM;
        description.fmt = FormatOf(table.alignment[column]);
        description.iSubItem = static_cast<int>(column);
        ListView_InsertColumn(list, static_cast<int>(column) + 1, &description);
    }
    ListView_DeleteColumn(list, 0);
    return list;
}

// The header's texts and the rows of the table, in place of those shown before.
void FillTable(HWND list, const form::Table& table) {
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    for (std::size_t column = 0; column < table.header.size(); ++column) {
        std::wstring header = win::Wide(table.header[column]);
        LVCOLUMNW description{};
        description.mask = LVCF_TEXT;
        description.pszText = header.data();
        ListView_SetColumn(list, static_cast<int>(column), &description);
    }
    ListView_DeleteAllItems(list);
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
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

HWND NewFilledTable(HWND parent, int id, const form::Table& table) {
    HWND list = NewTable(parent, id, table);
    FillTable(list, table);
    return list;
}

// The width of each column that its widest cell and its header need, for the rows shown.
std::vector<int> ColumnWidths(HWND list, const form::Table& table, int dpi) {
    // Measured at a size large enough to need no scroll bar.
    SetWindowPos(list, nullptr, 0, 0, 10000, 10000, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    std::vector<int> widths;
    for (std::size_t column = 0; column < table.alignment.size(); ++column) {
        const int index = static_cast<int>(column);
        ListView_SetColumnWidth(list, index, LVSCW_AUTOSIZE);
        int columnWidth = ListView_GetColumnWidth(list, index);
        if (column < table.header.size()) {
            const std::wstring header = win::Wide(table.header[column]);
            columnWidth = std::max(columnWidth, ListView_GetStringWidth(list, header.c_str()) +
                                                    Scaled(kHeaderTextPadding, dpi));
        }
        widths.push_back(columnWidth);
    }
    return widths;
}

// What a control's frame adds to its client area, across and down.
SIZE FrameSize(HWND control) {
    RECT outer{};
    RECT inner{};
    GetWindowRect(control, &outer);
    GetClientRect(control, &inner);
    return {(outer.right - outer.left) - inner.right, (outer.bottom - outer.top) - inner.bottom};
}

// The list view's height that shows its rows down to this one, with its header and frame.
int HeightDownToRow(HWND list, int row) {
    // The rows start below the header.
    RECT bounds{};
    ListView_GetItemRect(list, row, &bounds, LVIR_BOUNDS);
    return bounds.bottom + HeightOf(FrameSize(list));
}

// Sets the columns' widths and returns the width of them all with the list view's frame.
int SetColumnWidths(HWND list, const std::vector<int>& widths) {
    int width = 0;
    for (std::size_t column = 0; column < widths.size(); ++column) {
        ListView_SetColumnWidth(list, static_cast<int>(column), widths[column]);
        width += widths[column];
    }
    return width + WidthOf(FrameSize(list));
}

// Columns as wide as their widest cell or header, and the table as large as all of its rows, so
// that it never scrolls.
SIZE FitTable(HWND list, const form::Table& table, int dpi) {
    const int width = SetColumnWidths(list, ColumnWidths(list, table, dpi));
    return {width, HeightDownToRow(list, static_cast<int>(table.rows.size()) - 1)};
}

// The size of a text in a control's font; wrapped at the width when one is given.
SIZE TextSize(HWND control, const std::wstring& text, int wrapWidth = 0) {
    HDC dc = GetDC(control);
    HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT bounds{0, 0, wrapWidth, 0};
    const UINT format = DT_CALCRECT | DT_NOPREFIX | (wrapWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &bounds, format);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}

HWND NewButton(HWND parent, int id, std::string_view text, bool isDefault) {
    const DWORD style =
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    return CreateWindowExW(0, WC_BUTTONW, win::Wide(text).c_str(), style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
}

int ButtonWidth(HWND button, int dpi) {
    return std::max(
        Scaled(kMinButtonWidth, dpi),
        WidthOf(TextSize(button, win::WindowText(button))) + 2 * Scaled(kButtonPadding, dpi));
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

HWND NewChild(HWND parent, int id, const wchar_t* className, std::string_view text, DWORD style,
              DWORD extendedStyle = 0) {
    return CreateWindowExW(extendedStyle, className, win::Wide(text).c_str(), WS_CHILD | style, 0,
                           0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
}

void SetControlFont(HWND control, HFONT font) {
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

constexpr UINT kPlaceFlags = SWP_NOZORDER | SWP_NOACTIVATE;

// The tables one above the other, the chart beside them over their whole height. A page of its
// own, so that a tab control can put other pages beside it.
class OddsPage {
  public:
    OddsPage(HWND parent, const form::ExactOddsContents& contents)
        : contents_(contents),
          levels_(NewFilledTable(parent, kExactOddsLevelTableId, contents.levels)),
          chart_(parent, contents),
          amounts_(NewFilledTable(parent, kExactOddsAmountTableId, contents.amounts)) {
        SetWindowLongPtrW(chart_.hwnd(), GWLP_ID, kExactOddsChartId);
    }

    void SetFont(HFONT font, int dpi) {
        SetControlFont(levels_, font);
        SetControlFont(amounts_, font);
        chart_.SetFont(font, dpi);
        dpi_ = dpi;
        levelsSize_ = FitTable(levels_, contents_.levels, dpi);
        amountsSize_ = FitTable(amounts_, contents_.amounts, dpi);
    }

    void Show(bool shown) const {
        for (HWND control : {levels_, chart_.hwnd(), amounts_}) {
            ShowWindow(control, shown ? SW_SHOWNA : SW_HIDE);
        }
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
    void Place(const RECT& area) const {
        const int left = area.left;
        const int top = area.top;
        SetWindowPos(levels_, nullptr, left, top, WidthOf(levelsSize_), HeightOf(levelsSize_),
                     kPlaceFlags);
        SetWindowPos(amounts_, nullptr, left, top + HeightOf(levelsSize_) + Scaled(kSpacing, dpi_),
                     WidthOf(amountsSize_), HeightOf(amountsSize_), kPlaceFlags);
        const int chartLeft = left + TablesWidth() + Scaled(kSpacing, dpi_);
        // On a screen too low for it, its last rows are cut off, not the dialog's buttons.
        SetWindowPos(chart_.hwnd(), nullptr, chartLeft, top, area.right - chartLeft,
                     std::min<int>(HeightOf(chart_.PreferredSize()), area.bottom - top),
                     kPlaceFlags);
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

// "План": the target level to choose, the table of its choices, which scrolls down them in the
// height the first page leaves, and the cheapest choice in a sentence below it. Without a plan
// there is nothing to choose, and the sentence says why.
class PlanPage {
  public:
    PlanPage(HWND parent, const form::PlanContents& plan)
        : plan_(plan),
          // Before the box, which a screen reader names by it.
          label_(NewChild(parent, kExactOddsTargetLabelId, WC_STATICW, form::kTargetLevelLabel,
                          SS_LEFT | SS_NOPREFIX)),
          targets_(NewChild(parent, kExactOddsTargetLevelId, WC_COMBOBOXW, "",
                            WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST)),
          table_(NewTable(parent, kExactOddsPlanTableId,
                          plan.targets.empty() ? form::Table{} : plan.targets.front().choices)),
          bestChoice_(
              NewChild(parent, kExactOddsBestChoiceId, WC_STATICW, "", SS_LEFT | SS_NOPREFIX)) {
        for (const form::PlanTargetContents& target : plan.targets) {
            const auto index =
                SendMessageW(targets_, CB_ADDSTRING, 0,
                             reinterpret_cast<LPARAM>(win::Wide(target.name).c_str()));
            SendMessageW(targets_, CB_SETITEMDATA, static_cast<WPARAM>(index), target.targetLevel);
        }
        if (plan.targets.empty()) {
            EnableWindow(targets_, FALSE);
            SetWindowTextW(bestChoice_, win::Wide(plan.unavailable).c_str());
            return;
        }
        const form::PlanTargetContents* first =
            form::PlanTarget(plan, form::kFirstShownTargetLevel);
        SendMessageW(targets_, CB_SETCURSEL,
                     first != nullptr ? static_cast<WPARAM>(first - plan.targets.data()) : 0, 0);
        ShowChosenTarget();
    }

    void SetFont(HFONT font, int dpi) {
        dpi_ = dpi;
        for (HWND control : {label_, targets_, table_, bestChoice_}) {
            SetControlFont(control, font);
        }
        labelSize_ = TextSize(label_, win::WindowText(label_));
        int widestTarget = 0;
        for (const form::PlanTargetContents& target : plan_.targets) {
            widestTarget =
                std::max(widestTarget, WidthOf(TextSize(targets_, win::Wide(target.name))));
        }
        const int arrow = GetSystemMetricsForDpi(SM_CXVSCROLL, static_cast<UINT>(dpi));
        comboWidth_ = widestTarget + arrow + Scaled(kComboPadding, dpi);
        // The height given a drop-down list is that of the list dropped: all the levels.
        const auto itemHeight = static_cast<int>(SendMessageW(targets_, CB_GETITEMHEIGHT, 0, 0));
        const auto fieldHeight =
            static_cast<int>(SendMessageW(targets_, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
        const int levels = std::max<int>(1, static_cast<int>(plan_.targets.size()));
        SetWindowPos(targets_, nullptr, 0, 0, comboWidth_,
                     fieldHeight + itemHeight * levels +
                         4 * GetSystemMetricsForDpi(SM_CYEDGE, static_cast<UINT>(dpi)),
                     SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
        RECT field{};
        GetWindowRect(targets_, &field);
        comboHeight_ = field.bottom - field.top;
        FitTableToEveryTarget();
    }

    void Show(bool shown) const {
        for (HWND control : {label_, targets_, bestChoice_}) {
            ShowWindow(control, shown ? SW_SHOWNA : SW_HIDE);
        }
        ShowWindow(table_, shown && !plan_.targets.empty() ? SW_SHOWNA : SW_HIDE);
    }

    // All the table's columns, and a few of its rows.
    SIZE PreferredSize() const {
        const int width = std::max(tableWidth_, RowWidth());
        return {width, comboHeight_ + Scaled(kSpacing, dpi_) + fewestRowsHeight_ +
                           Scaled(kSpacing, dpi_) + SentenceHeight(width)};
    }

    // The table scrolls sideways in less than all its columns.
    int MinimumWidth() const { return RowWidth(); }

    // The table takes the height that the choice above it and the sentence below it leave.
    void Place(const RECT& area) const {
        const int width = area.right - area.left;
        const int spacing = Scaled(kSpacing, dpi_);
        SetWindowPos(label_, nullptr, area.left,
                     area.top + (comboHeight_ - HeightOf(labelSize_)) / 2, WidthOf(labelSize_),
                     HeightOf(labelSize_), kPlaceFlags);
        SetWindowPos(targets_, nullptr, area.left + WidthOf(labelSize_) + spacing, area.top, 0, 0,
                     kPlaceFlags | SWP_NOSIZE);
        const int below = area.top + comboHeight_ + spacing;
        const int sentenceHeight = SentenceHeight(width);
        if (plan_.targets.empty()) {
            SetWindowPos(bestChoice_, nullptr, area.left, below, width, sentenceHeight,
                         kPlaceFlags);
            return;
        }
        const int sentenceTop = area.bottom - sentenceHeight;
        SetWindowPos(table_, nullptr, area.left, below, std::min(tableWidth_, width),
                     std::max(0, sentenceTop - spacing - below), kPlaceFlags);
        SetWindowPos(bestChoice_, nullptr, area.left, sentenceTop, width, sentenceHeight,
                     kPlaceFlags);
    }

    // The target chosen, or null when there is no plan.
    const form::PlanTargetContents* ChosenTarget() const {
        const auto index = SendMessageW(targets_, CB_GETCURSEL, 0, 0);
        if (index == CB_ERR) {
            return nullptr;
        }
        const auto level =
            static_cast<int>(SendMessageW(targets_, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
        return form::PlanTarget(plan_, level);
    }

    void ShowChosenTarget() const {
        if (const form::PlanTargetContents* target = ChosenTarget()) {
            FillTable(table_, target->choices);
            SetWindowTextW(bestChoice_, win::Wide(target->bestChoice).c_str());
        }
    }

  private:
    // Columns as wide as the widest of every target, so that the table keeps its width whichever
    // is chosen.
    void FitTableToEveryTarget() {
        if (plan_.targets.empty()) {
            return;
        }
        std::vector<int> widths;
        for (const form::PlanTargetContents& target : plan_.targets) {
            FillTable(table_, target.choices);
            const std::vector<int> these = ColumnWidths(table_, target.choices, dpi_);
            widths.resize(these.size());
            for (std::size_t column = 0; column < these.size(); ++column) {
                widths[column] = std::max(widths[column], these[column]);
            }
        }
        // Beside the scroll bar of the rows.
        tableWidth_ = SetColumnWidths(table_, widths) +
                      GetSystemMetricsForDpi(SM_CXVSCROLL, static_cast<UINT>(dpi_));
        fewestRowsHeight_ =
            HeightDownToRow(table_, std::min(ListView_GetItemCount(table_), kFewestPlanRows) - 1);
        ShowChosenTarget();
    }

    int RowWidth() const { return WidthOf(labelSize_) + Scaled(kSpacing, dpi_) + comboWidth_; }

    // The height of the longest of the sentences, wrapped at the width.
    int SentenceHeight(int width) const {
        int height = HeightOf(TextSize(bestChoice_, win::Wide(plan_.unavailable), width));
        for (const form::PlanTargetContents& target : plan_.targets) {
            height = std::max(height,
                              HeightOf(TextSize(bestChoice_, win::Wide(target.bestChoice), width)));
        }
        return height;
    }

    const form::PlanContents& plan_;
    HWND label_;
    HWND targets_;
    HWND table_;
    HWND bestChoice_;
    int dpi_ = USER_DEFAULT_SCREEN_DPI;
    SIZE labelSize_{};
    int comboWidth_ = 0;
    int comboHeight_ = 0;
    int tableWidth_ = 0;
    int fewestRowsHeight_ = 0;
};

enum Page { kOddsPage, kPlanPage };

class ExactOddsDialog {
  public:
    explicit ExactOddsDialog(const form::ExactOddsContents& contents) : contents_(contents) {}
    ~ExactOddsDialog() {
        if (pageKeys_ != nullptr) {
            UnhookWindowsHookEx(pageKeys_);
        }
        if (open_ == this) {
            open_ = nullptr;
        }
        if (font_ != nullptr) {
            DeleteObject(font_);
        }
    }

    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  private:
    BOOL OnInitDialog(HWND hwnd);
    void OnCommand(int id, int code);
    void ShowPage() const;
    // Ctrl+Tab and Ctrl+Shift+Tab turn the pages from any control, as in a property sheet; the
    // dialog manager would take them for Tab. Its loop shows each message to the thread's
    // message filter first.
    static LRESULT CALLBACK PageKeys(int code, WPARAM wParam, LPARAM lParam);
    void TurnPage(int by);
    void SetDpi(int dpi);
    void Layout() const;
    RECT OuterRect(int clientWidth, int clientHeight) const;
    SIZE ClientSize(SIZE page) const;
    SIZE MinimumClientSize() const;
    SIZE PreferredClientSize() const;
    RECT WorkArea() const;
    void CentreOnOwner(int width, int height) const;
    std::string CopiedText() const;

    const form::ExactOddsContents& contents_;
    HWND hwnd_ = nullptr;
    std::unique_ptr<OddsPage> odds_;
    std::unique_ptr<PlanPage> plan_;
    HWND copy_ = nullptr;
    HWND close_ = nullptr;
    HWND pages_ = nullptr;
    HFONT font_ = nullptr;
    int dpi_ = USER_DEFAULT_SCREEN_DPI;
    HHOOK pageKeys_ = nullptr;
    // The dialog open on this thread, for its message filter; one at a time, as it is modal.
    static inline thread_local ExactOddsDialog* open_ = nullptr;
};

BOOL ExactOddsDialog::OnInitDialog(HWND hwnd) {
    hwnd_ = hwnd;
    SetWindowTextW(hwnd, win::Wide(form::kExactOddsTitle).c_str());
    // In the order Tab visits them. The tab control comes last, below the pages it frames, as in
    // a property sheet: after "Закрыть", before the page shown.
    odds_ = std::make_unique<OddsPage>(hwnd, contents_);
    plan_ = std::make_unique<PlanPage>(hwnd, contents_.plan);
    copy_ = NewButton(hwnd, kExactOddsCopyButtonId, form::kCopyButtonText, false);
    close_ = NewButton(hwnd, kExactOddsCloseButtonId, form::kCloseButtonText, true);
    SendMessageW(hwnd, DM_SETDEFID, kExactOddsCloseButtonId, 0);
    // It draws nothing over the pages' controls, which stand above it.
    pages_ = NewChild(hwnd, kExactOddsPagesId, WC_TABCONTROLW, "",
                      WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS);
    SetWindowPos(pages_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    for (const std::string_view title : {form::kOddsPageTitle, form::kPlanPageTitle}) {
        std::wstring text = win::Wide(title);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text.data();
        TabCtrl_InsertItem(pages_, TabCtrl_GetItemCount(pages_), &item);
    }
    TabCtrl_SetCurSel(pages_, kOddsPage);
    ShowPage();

    SetDpi(static_cast<int>(GetDpiForWindow(hwnd)));
    const SIZE client = PreferredClientSize();
    const RECT outer = OuterRect(WidthOf(client), HeightOf(client));
    CentreOnOwner(outer.right - outer.left, outer.bottom - outer.top);
    Layout();
    // The default button has the focus when the dialog opens, though the pages come first.
    SetFocus(close_);
    open_ = this;
    pageKeys_ = SetWindowsHookExW(WH_MSGFILTER, PageKeys, nullptr, GetCurrentThreadId());
    return FALSE;
}

LRESULT CALLBACK ExactOddsDialog::PageKeys(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    ExactOddsDialog* dialog = open_;
    if (code == MSGF_DIALOGBOX && dialog != nullptr && message->message == WM_KEYDOWN &&
        message->wParam == VK_TAB && (GetKeyState(VK_CONTROL) & 0x8000) != 0 &&
        (message->hwnd == dialog->hwnd_ || IsChild(dialog->hwnd_, message->hwnd))) {
        dialog->TurnPage((GetKeyState(VK_SHIFT) & 0x8000) != 0 ? -1 : 1);
        return TRUE;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void ExactOddsDialog::TurnPage(int by) {
    const int count = TabCtrl_GetItemCount(pages_);
    TabCtrl_SetCurSel(pages_, (TabCtrl_GetCurSel(pages_) + by + count) % count);
    ShowPage();
    // A control of the page left behind gives the focus to the tabs.
    HWND focused = GetFocus();
    if (focused == nullptr || !IsWindowVisible(focused)) {
        SendMessageW(hwnd_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pages_), TRUE);
    }
}

void ExactOddsDialog::ShowPage() const {
    const int shown = TabCtrl_GetCurSel(pages_);
    odds_->Show(shown == kOddsPage);
    plan_->Show(shown == kPlanPage);
}

void ExactOddsDialog::SetDpi(int dpi) {
    dpi_ = dpi;
    HFONT previous = font_;
    font_ = NewTextFont(dpi);
    odds_->SetFont(font_, dpi);
    plan_->SetFont(font_, dpi);
    for (HWND control : {copy_, close_, pages_}) {
        SetControlFont(control, font_);
    }
    if (previous != nullptr) {
        DeleteObject(previous);
    }
}

// The client area of the dialog around a page of that size, with the tabs and the buttons.
SIZE ExactOddsDialog::ClientSize(SIZE page) const {
    const int padding = Scaled(kPagePadding, dpi_);
    RECT frame{0, 0, WidthOf(page) + 2 * padding, HeightOf(page) + 2 * padding};
    TabCtrl_AdjustRect(pages_, TRUE, &frame);
    const int buttons =
        ButtonWidth(copy_, dpi_) + Scaled(kSpacing, dpi_) + ButtonWidth(close_, dpi_);
    return {std::max<int>(frame.right - frame.left, buttons) + 2 * Scaled(kMargin, dpi_),
            (frame.bottom - frame.top) + Scaled(kSpacing, dpi_) + Scaled(kButtonHeight, dpi_) +
                2 * Scaled(kMargin, dpi_)};
}

SIZE ExactOddsDialog::PreferredClientSize() const {
    const SIZE odds = odds_->PreferredSize();
    const SIZE plan = plan_->PreferredSize();
    return ClientSize(
        {std::max(WidthOf(odds), WidthOf(plan)), std::max(HeightOf(odds), HeightOf(plan))});
}

// The plan's table gives up height where the screen is too low for the chart: the dialog is no
// higher than the work area, so that its buttons stay on the screen.
SIZE ExactOddsDialog::MinimumClientSize() const {
    const SIZE preferred = PreferredClientSize();
    const SIZE page = {std::max(odds_->MinimumWidth(), plan_->MinimumWidth()), 0};
    const RECT work = WorkArea();
    const RECT frame = OuterRect(0, 0);
    const int highest = (work.bottom - work.top) - (frame.bottom - frame.top);
    return {WidthOf(ClientSize(page)), std::min(HeightOf(preferred), highest)};
}

// The work area of the owner's monitor, or of the primary one.
RECT ExactOddsDialog::WorkArea() const {
    HWND owner = GetWindow(hwnd_, GW_OWNER);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(owner != nullptr ? MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST)
                                     : MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY),
                    &monitor);
    return monitor.rcWork;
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
    const RECT work = WorkArea();
    RECT around = work;
    if (owner != nullptr) {
        GetWindowRect(owner, &around);
    }
    // On a small screen the chart gives up width, down to its narrowest, and the plan's table
    // height.
    const SIZE smallest = MinimumClientSize();
    const RECT smallestOuter = OuterRect(WidthOf(smallest), HeightOf(smallest));
    width = std::max<int>(smallestOuter.right - smallestOuter.left,
                          std::min<int>(width, work.right - work.left));
    height = std::max<int>(smallestOuter.bottom - smallestOuter.top,
                           std::min<int>(height, work.bottom - work.top));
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
    const int buttonHeight = Scaled(kButtonHeight, dpi_);
    const int top = client.bottom - margin - buttonHeight;

    const int framesBottom = top - Scaled(kSpacing, dpi_);
    SetWindowPos(pages_, nullptr, margin, margin, client.right - 2 * margin, framesBottom - margin,
                 kPlaceFlags);
    RECT page{0, 0, client.right - 2 * margin, framesBottom - margin};
    TabCtrl_AdjustRect(pages_, FALSE, &page);
    const int padding = Scaled(kPagePadding, dpi_);
    OffsetRect(&page, margin, margin);
    InflateRect(&page, -padding, -padding);
    odds_->Place(page);
    plan_->Place(page);

    const int closeWidth = ButtonWidth(close_, dpi_);
    const int copyWidth = ButtonWidth(copy_, dpi_);
    const int closeLeft = client.right - margin - closeWidth;
    SetWindowPos(close_, nullptr, closeLeft, top, closeWidth, buttonHeight, kPlaceFlags);
    SetWindowPos(copy_, nullptr, closeLeft - Scaled(kSpacing, dpi_) - copyWidth, top, copyWidth,
                 buttonHeight, kPlaceFlags);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

// The page shown: the tables of the odds, or the plan of the target chosen.
std::string ExactOddsDialog::CopiedText() const {
    if (TabCtrl_GetCurSel(pages_) == kPlanPage) {
        if (const form::PlanTargetContents* target = plan_->ChosenTarget()) {
            return target->copiedText;
        }
    }
    return form::TabSeparatedText(contents_);
}

void ExactOddsDialog::OnCommand(int id, int code) {
    switch (id) {
        case kExactOddsCopyButtonId:
            if (!PutOnClipboard(hwnd_, WithCarriageReturns(win::Wide(CopiedText())))) {
                MessageBeep(MB_ICONWARNING);
            }
            break;
        case kExactOddsTargetLevelId:
            if (code == CBN_SELCHANGE) {
                plan_->ShowChosenTarget();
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
            dialog->OnCommand(LOWORD(wParam), HIWORD(wParam));
            return TRUE;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header->code == NM_CUSTOMDRAW && (header->idFrom == kExactOddsLevelTableId ||
                                                  header->idFrom == kExactOddsAmountTableId ||
                                                  header->idFrom == kExactOddsPlanTableId)) {
                SetWindowLongPtrW(
                    hwnd, DWLP_MSGRESULT,
                    DrawFirstColumn(*reinterpret_cast<const NMLVCUSTOMDRAW*>(lParam)));
                return TRUE;
            }
            if (header->code == TCN_SELCHANGE && header->idFrom == kExactOddsPagesId) {
                dialog->ShowPage();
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
        INITCOMMONCONTROLSEX classes{sizeof classes,
                                     ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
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
