#include "ExactOddsDialog.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Clipboard.h"
#include "Controls.h"
#include "Fonts.h"
#include "FormDescription.h"
#include "OddsPage.h"
#include "PlanPage.h"
#include "TabControl.h"
#include "WideText.h"

namespace win {

namespace {

// At 96 dots per inch.
constexpr int kMargin = 11;
constexpr int kButtonHeight = 23;
constexpr int kMinButtonWidth = 75;
constexpr int kButtonPadding = 10;  // on either side of a button's text
constexpr int kPagePadding = 8;     // between a page's frame and its controls

constexpr UINT kPlaceFlags = SWP_NOZORDER | SWP_NOACTIVATE;

enum Page { kOddsPage, kPlanPage };

HWND NewButton(HWND parent, int id, std::string_view text, bool isDefault) {
    return CreateChild(parent, id, WC_BUTTONW, text,
                       WS_VISIBLE | WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON));
}

int ButtonWidth(HWND button, Scale scale) {
    return std::max(
        scale(kMinButtonWidth),
        static_cast<int>(TextSize(button, WindowText(button)).cx) + 2 * scale(kButtonPadding));
}

int Width(const RECT& rect) {
    return rect.right - rect.left;
}

int Height(const RECT& rect) {
    return rect.bottom - rect.top;
}

class ExactOddsDialog {
  public:
    explicit ExactOddsDialog(const form::ExactOddsContents& contents) : contents_(contents) {}
    ExactOddsDialog(const ExactOddsDialog&) = delete;
    ExactOddsDialog& operator=(const ExactOddsDialog&) = delete;
    ~ExactOddsDialog();

    static INT_PTR CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  private:
    // One handler per message; each returns what the dialog procedure returns for it.
    INT_PTR OnInitDialog(HWND hwnd);
    INT_PTR OnCommand(int id, int code);
    INT_PTR OnNotify(const NMHDR& header, LPARAM lParam);
    INT_PTR OnSize();
    INT_PTR OnGetMinMaxInfo(MINMAXINFO& limits) const;
    INT_PTR OnDpiChanged(int dpi, const RECT& suggested);

    // Ctrl+Tab and Ctrl+Shift+Tab turn the pages from any control, as in a property sheet; the
    // dialog manager would take them for Tab. Its loop shows each message to the thread's
    // message filter first.
    static LRESULT CALLBACK PageKeys(int code, WPARAM wParam, LPARAM lParam);
    void TurnPage(int by);
    void ShowPage() const;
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
    std::unique_ptr<TabControl> pages_;
    HFONT font_ = nullptr;
    Scale scale_;
    HHOOK pageKeys_ = nullptr;
    // The dialog open on this thread, for its message filter; one at a time, as it is modal.
    static inline thread_local ExactOddsDialog* open_ = nullptr;
};

ExactOddsDialog::~ExactOddsDialog() {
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

INT_PTR CALLBACK ExactOddsDialog::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
        return reinterpret_cast<ExactOddsDialog*>(lParam)->OnInitDialog(hwnd);
    }
    auto* dialog = reinterpret_cast<ExactOddsDialog*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    if (dialog == nullptr) {
        return FALSE;
    }
    switch (message) {
        case WM_COMMAND:
            return dialog->OnCommand(LOWORD(wParam), HIWORD(wParam));
        case WM_NOTIFY:
            return dialog->OnNotify(*reinterpret_cast<const NMHDR*>(lParam), lParam);
        case WM_SIZE:
            return dialog->OnSize();
        case WM_GETMINMAXINFO:
            return dialog->OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam));
        case WM_DPICHANGED:
            return dialog->OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
    }
    return FALSE;
}

INT_PTR ExactOddsDialog::OnInitDialog(HWND hwnd) {
    hwnd_ = hwnd;
    SetWindowTextW(hwnd, Wide(form::kExactOddsTitle).c_str());
    // In the order Tab visits them. The tab control comes last, below the pages it frames, as in
    // a property sheet: after "Закрыть", before the page shown.
    odds_ = std::make_unique<OddsPage>(hwnd, contents_);
    plan_ = std::make_unique<PlanPage>(hwnd, contents_);
    copy_ = NewButton(hwnd, kExactOddsCopyButtonId, form::kCopyButtonText, false);
    close_ = NewButton(hwnd, kExactOddsCloseButtonId, form::kCloseButtonText, true);
    SendMessageW(hwnd, DM_SETDEFID, kExactOddsCloseButtonId, 0);
    pages_ = std::make_unique<TabControl>(
        hwnd, kExactOddsPagesId,
        std::initializer_list<std::string_view>{form::kOddsPageTitle, form::kPlanPageTitle});
    pages_->Show(kOddsPage);
    ShowPage();

    SetDpi(static_cast<int>(GetDpiForWindow(hwnd)));
    const SIZE client = PreferredClientSize();
    const RECT outer = OuterRect(client.cx, client.cy);
    CentreOnOwner(Width(outer), Height(outer));
    Layout();
    // The default button has the focus when the dialog opens, though the pages come first.
    SetFocus(close_);
    open_ = this;
    pageKeys_ = SetWindowsHookExW(WH_MSGFILTER, PageKeys, nullptr, GetCurrentThreadId());
    return FALSE;
}

INT_PTR ExactOddsDialog::OnCommand(int id, int code) {
    switch (id) {
        case kExactOddsCopyButtonId:
            if (!PutOnClipboard(hwnd_, WithWindowsLineBreaks(Wide(CopiedText())))) {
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
    return TRUE;
}

INT_PTR ExactOddsDialog::OnNotify(const NMHDR& header, LPARAM lParam) {
    if (header.code == NM_CUSTOMDRAW &&
        (header.idFrom == kExactOddsLevelTableId || header.idFrom == kExactOddsAmountTableId ||
         header.idFrom == kExactOddsPlanTableId)) {
        SetWindowLongPtrW(
            hwnd_, DWLP_MSGRESULT,
            ListView::DrawFirstColumn(*reinterpret_cast<const NMLVCUSTOMDRAW*>(lParam)));
        return TRUE;
    }
    if (header.code == TCN_SELCHANGE && header.idFrom == kExactOddsPagesId) {
        ShowPage();
        return TRUE;
    }
    // Nothing in the tables is selected: "Копировать" takes them whole.
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
    if (header.code == LVN_ITEMCHANGING && (change->uChanged & LVIF_STATE) != 0 &&
        (change->uNewState & LVIS_SELECTED) != 0) {
        SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, TRUE);
        return TRUE;
    }
    return FALSE;
}

INT_PTR ExactOddsDialog::OnSize() {
    Layout();
    return TRUE;
}

INT_PTR ExactOddsDialog::OnGetMinMaxInfo(MINMAXINFO& limits) const {
    const SIZE smallest = MinimumClientSize();
    const RECT outer = OuterRect(smallest.cx, smallest.cy);
    limits.ptMinTrackSize = {Width(outer), Height(outer)};
    return TRUE;
}

// Moved to a monitor of another scale: the font, the tables and the margins anew.
INT_PTR ExactOddsDialog::OnDpiChanged(int dpi, const RECT& suggested) {
    SetDpi(dpi);
    const SIZE client = PreferredClientSize();
    const RECT outer = OuterRect(client.cx, client.cy);
    SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, Width(outer), Height(outer),
                 kPlaceFlags);
    Layout();
    return TRUE;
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
    pages_->Turn(by);
    ShowPage();
    // A control of the page left behind gives the focus to the tabs.
    HWND focused = GetFocus();
    if (focused == nullptr || !IsWindowVisible(focused)) {
        SendMessageW(hwnd_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pages_->Handle()), TRUE);
    }
}

void ExactOddsDialog::ShowPage() const {
    const int shown = pages_->Shown();
    odds_->Show(shown == kOddsPage);
    plan_->Show(shown == kPlanPage);
}

void ExactOddsDialog::SetDpi(int dpi) {
    scale_ = Scale{dpi};
    HFONT previous = font_;
    font_ = NewFont(form::MainWindow().textFont, dpi);
    odds_->SetFont(font_, scale_);
    plan_->SetFont(font_, scale_);
    for (HWND control : {copy_, close_, pages_->Handle()}) {
        SetFont(control, font_);
    }
    if (previous != nullptr) {
        DeleteObject(previous);
    }
}

// The client area of the dialog around a page of that size, with the tabs and the buttons.
SIZE ExactOddsDialog::ClientSize(SIZE page) const {
    const int padding = scale_(kPagePadding);
    const SIZE frame = pages_->FrameAround({page.cx + 2 * padding, page.cy + 2 * padding});
    const int buttons =
        ButtonWidth(copy_, scale_) + scale_(kDialogSpacing) + ButtonWidth(close_, scale_);
    return {std::max<int>(frame.cx, buttons) + 2 * scale_(kMargin),
            frame.cy + scale_(kDialogSpacing) + scale_(kButtonHeight) + 2 * scale_(kMargin)};
}

SIZE ExactOddsDialog::PreferredClientSize() const {
    const SIZE odds = odds_->PreferredSize();
    const SIZE plan = plan_->PreferredSize();
    return ClientSize({std::max(odds.cx, plan.cx), std::max(odds.cy, plan.cy)});
}

// The plan's table gives up height where the screen is too low for the chart: the dialog is no
// higher than the work area, so that its buttons stay on the screen.
SIZE ExactOddsDialog::MinimumClientSize() const {
    const SIZE preferred = PreferredClientSize();
    const SIZE page = {std::max(odds_->MinimumWidth(), plan_->MinimumWidth()), 0};
    const int highest = Height(WorkArea()) - Height(OuterRect(0, 0));
    return {ClientSize(page).cx, std::min<int>(preferred.cy, highest)};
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
                             static_cast<UINT>(scale_.dpi));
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
    const RECT smallestOuter = OuterRect(smallest.cx, smallest.cy);
    width = std::max(Width(smallestOuter), std::min(width, Width(work)));
    height = std::max(Height(smallestOuter), std::min(height, Height(work)));
    int left = (around.left + around.right - width) / 2;
    int top = (around.top + around.bottom - height) / 2;
    left = std::max<int>(work.left, std::min<int>(left, work.right - width));
    top = std::max<int>(work.top, std::min<int>(top, work.bottom - height));
    SetWindowPos(hwnd_, nullptr, left, top, width, height, kPlaceFlags);
}

void ExactOddsDialog::Layout() const {
    RECT client{};
    GetClientRect(hwnd_, &client);
    const int margin = scale_(kMargin);
    const int buttonHeight = scale_(kButtonHeight);
    const int top = client.bottom - margin - buttonHeight;

    const RECT frame{margin, margin, client.right - margin, top - scale_(kDialogSpacing)};
    SetWindowPos(pages_->Handle(), nullptr, frame.left, frame.top, Width(frame), Height(frame),
                 kPlaceFlags);
    RECT page = pages_->PageWithin(frame);
    const int padding = scale_(kPagePadding);
    InflateRect(&page, -padding, -padding);
    odds_->Place(page);
    plan_->Place(page);

    const int closeWidth = ButtonWidth(close_, scale_);
    const int copyWidth = ButtonWidth(copy_, scale_);
    const int closeLeft = client.right - margin - closeWidth;
    SetWindowPos(close_, nullptr, closeLeft, top, closeWidth, buttonHeight, kPlaceFlags);
    SetWindowPos(copy_, nullptr, closeLeft - scale_(kDialogSpacing) - copyWidth, top, copyWidth,
                 buttonHeight, kPlaceFlags);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

// The page shown: the tables of the odds, or the plan of the target chosen.
std::string ExactOddsDialog::CopiedText() const {
    if (pages_->Shown() == kPlanPage) {
        if (const std::optional<form::PlanTargetContents>& target = plan_->ShownTarget()) {
            return target->copiedText;
        }
    }
    return form::TabSeparatedText(contents_);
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
                            &ExactOddsDialog::Procedure, reinterpret_cast<LPARAM>(&dialog));
}

}  // namespace win
