// TForm1's messages: the loop, the window procedure that hands each message to its handler, the
// handlers, and the commands they pass to form::FormFlow.

#include "MainWindow.h"

#include <windowsx.h>

#include <algorithm>

#include "ControlIds.h"
#include "ErrorBox.h"
#include "ExactOddsDialog.h"
#include "FormDescription.h"

namespace win {

int TForm1::RunMessageLoop() {
    MSG message{};
    // GetMessageW returns 0 for WM_QUIT and -1 on error; both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!PreTranslate(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return static_cast<int>(message.wParam);
}

bool TForm1::PreTranslate(MSG& message) {
    // Messages for other windows, such as the exact-odds dialog, go through untouched.
    if (window_ == nullptr || (message.hwnd != window_ && !IsChild(window_, message.hwnd))) {
        return false;
    }
    if (message.message == WM_KEYDOWN &&
        message.wParam ==
            static_cast<WPARAM>(VK_F1 + form::MainWindow().exactOddsFunctionKey - 1)) {
        ReportErrors(window_, [this] { ShowExactOdds(); });
        return true;
    }
    // Refused presses are handled before IsDialogMessage, so neither the dialog manager nor the
    // control sees them.
    if (RefusesPress(message)) {
        return true;
    }
    return IsDialogMessageW(window_, &message) != 0;
}

bool TForm1::RefusesPress(const MSG& message) {
    switch (message.message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
            break;
        default:
            return false;
    }
    MoneyEdit* field = FocusedMoneyField();
    // Clicking the focused field itself, or clicking while it may be left, passes through.
    if (field == nullptr || message.hwnd == field->Handle() || !field->MustKeepFocus()) {
        return false;
    }
    // A control that takes the focus, or the arrows of one.
    for (HWND control = message.hwnd; control != nullptr && control != window_;
         control = GetParent(control)) {
        if ((GetWindowLongPtrW(control, GWL_STYLE) & WS_TABSTOP) != 0 && IsWindowEnabled(control)) {
            ReportErrors(window_, [field] { field->MayLeave(); });
            return true;
        }
    }
    return false;
}

void TForm1::ProcessPendingMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // Pumping inside a run would otherwise swallow WM_QUIT. OnCommand posts it again with the
        // same code when the run ends.
        if (message.message == WM_QUIT) {
            // For the message loop, once the run is over.
            quitDuringRun_ = true;
            quitCode_ = static_cast<int>(message.wParam);
            return;
        }
        if (!PreTranslate(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

LRESULT CALLBACK TForm1::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE is the first message that carries this TForm1; messages sent before it, such as
    // the first WM_GETMINMAXINFO, find no pointer and go to DefWindowProcW.
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    LRESULT result = 0;
    try {
        // Exceptions are caught here so that none crosses the system's call back into this
        // procedure; the result stays 0.
        result = form->HandleMessage(message, wParam, lParam);
    } catch (...) {
        ShowCurrentException(window);
    }
    if (message == WM_NCDESTROY) {
        // After WM_NCDESTROY the window no longer reaches this TForm1, and window_ is null, so the
        // destructor does not destroy it again.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        form->window_ = nullptr;
    }
    return result;
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = window_;
    switch (message) {
        // The HANDLE_MSG macros of windowsx.h unpack the parameters for each handler and return
        // its result.
        HANDLE_MSG(window, WM_CREATE, OnCreate);
        HANDLE_MSG(window, WM_COMMAND, OnCommand);
        HANDLE_MSG(window, WM_GETMINMAXINFO, OnGetMinMaxInfo);
        HANDLE_MSG(window, WM_ACTIVATE, OnActivate);
        HANDLE_MSG(window, WM_CLOSE, OnClose);
        HANDLE_MSG(window, WM_DESTROY, OnDestroy);
        case WM_DPICHANGED:
            // HIWORD is the new vertical dpi, and lParam points to the size and place the system
            // suggests.
            OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_CTLCOLORSTATIC:
            return OnControlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        case WM_SETCURSOR:
            // Over the exact-odds link the cursor is the hand, set each time the system asks.
            if (reinterpret_cast<HWND>(wParam) == Child(form::MainWindow().exactOddsLink)) {
                SetCursor(LoadCursorW(nullptr, IDC_HAND));
                return TRUE;
            }
            return DefWindowProcW(window, message, wParam, lParam);
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

BOOL TForm1::OnCreate(HWND window, LPCREATESTRUCTW) {
    // The dpi is read before anything else, because the fonts, the layout and the window's size
    // all scale by it.
    scale_.dpi = static_cast<int>(GetDpiForWindow(window));
    CreateFonts();
    CreateControls();
    LayOutControls(Placement::AsCreated);
    FormCreate();
    PlaceAtScreenCentre();
    // TRUE lets the creation go on; FALSE would make CreateWindowExW fail.
    return TRUE;
}

MoneyEdit* TForm1::FocusedMoneyField() const {
    // Null when the focus is on anything but a money field.
    HWND focused = GetFocus();
    for (const auto& field : moneyFields_) {
        if (field->Handle() == focused) {
            return field.get();
        }
    }
    return nullptr;
}

// The link to the exact odds in the colour of links, the other labels as the system has them.
LRESULT TForm1::OnControlColour(HDC context, HWND control) {
    // The default handling gives the system's brush and colours; only the link's text colour is
    // changed afterwards.
    const LRESULT brush =
        DefWindowProcW(window_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(context),
                       reinterpret_cast<LPARAM>(control));
    if (control == Child(form::MainWindow().exactOddsLink)) {
        // Windows' own link colour; Wine's COLOR_HOTLIGHT is too pale to read on the face.
        SetTextColor(context, RGB(0x00, 0x66, 0xCC));
    }
    return brush;
}

void TForm1::OnCommand(HWND, int id, HWND, UINT code) {
    // A label's STN_CLICKED is a button's BN_CLICKED.
    if (code != BN_CLICKED) {
        return;
    }
    if (id == ControlId(form::MainWindow().exactOddsLink)) {
        ReportErrors(window_, [this] { ShowExactOdds(); });
        return;
    }
    if (id == ControlId("Button1")) {
        ReportErrors(window_, [this] { Button1Click(); });
        // Exit during the run ends the program now that it is over.
        if (flow_->State() != form::FlowState::Running) {
            if (quitDuringRun_) {
                PostQuitMessage(quitCode_);
            } else if (exitAfterRun_) {
                DestroyWindow(window_);
            }
        }
    } else if (id == ControlId("Button2")) {
        // Sends WM_CLOSE, so this button and the window's close box both go through flow_->Exit()
        // in OnClose.
        Button2Click();
    }
}

void TForm1::OnGetMinMaxInfo(HWND, LPMINMAXINFO limits) {
    // The client area keeps the height of the layout under any frame.
    const form::WindowDescription& description = form::MainWindow();
    // Both sizes share ClientHeight, so the height is fixed and only the width can vary, from
    // minClientWidth to clientSize.width.
    const SIZE widest = OuterSize(description.clientSize.width);
    const SIZE narrowest = OuterSize(description.minClientWidth);
    limits->ptMinTrackSize = {narrowest.cx, narrowest.cy};
    limits->ptMaxTrackSize = {widest.cx, widest.cy};
    limits->ptMaxSize = {widest.cx, widest.cy};
    // Maximised: in the corner of the work area of its monitor.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
        // ptMaxPosition is relative to the monitor. Example: a work area starting 40 pixels below
        // the monitor's top gives a top of 40.
        limits->ptMaxPosition = {monitor.rcWork.left - monitor.rcMonitor.left,
                                 monitor.rcWork.top - monitor.rcMonitor.top};
    }
}

void TForm1::OnActivate(HWND, UINT state, HWND, BOOL minimized) {
    // The focus comes back to the control that had it, as in a dialog.
    if (state == WA_INACTIVE) {
        HWND focused = GetFocus();
        if (focused != nullptr && IsChild(window_, focused)) {
            // Only a child of this window is remembered, so focus that is already in another
            // window is not taken back.
            focusBeforeDeactivation_ = focused;
        }
    } else if (!minimized && focusBeforeDeactivation_ != nullptr &&
               IsWindow(focusBeforeDeactivation_)) {
        SetFocus(focusBeforeDeactivation_);
    }
}

void TForm1::OnClose(HWND) {
    // WM_CLOSE is not passed to DefWindowProcW, so the window closes only as the flow decides.
    // EndProgramAfterRun only sets the flag that OnCommand checks when the run ends; any other
    // effect leaves the window open.
    switch (flow_->Exit()) {
        case form::ExitEffect::EndProgram:
            DestroyWindow(window_);
            break;
        case form::ExitEffect::EndProgramAfterRun:
            exitAfterRun_ = true;
            break;
    }
}

void TForm1::OnDestroy(HWND) {
    // Ends RunMessageLoop with exit code 0.
    PostQuitMessage(0);
}

void TForm1::OnDpiChanged(int dpi, const RECT& suggested) {
    // As wide as it was, within the limits.
    RECT client{};
    GetClientRect(window_, &client);
    const form::WindowDescription& description = form::MainWindow();
    // The width is taken back to 96-dpi units with the old dpi before scale_ changes. Example: 600
    // pixels at 144 dpi give 600 × 96 / 144 = 400, which is then clamped to the layout's range.
    const int clientWidth = std::clamp(MulDiv(client.right, USER_DEFAULT_SCREEN_DPI, scale_.dpi),
                                       description.minClientWidth, description.clientSize.width);
    scale_.dpi = dpi;
    CreateFonts();
    LayOutControls(Placement::Move);
    const SIZE outer = OuterSize(clientWidth);
    // The suggested place is kept, but not the suggested size: the size comes from the new fonts
    // and layout at the new dpi.
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, outer.cx, outer.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::Button1Click() {
    flow_->Start();
}

void TForm1::Button2Click() {
    SendMessageW(window_, WM_CLOSE, 0, 0);
}

void TForm1::ShowExactOdds() {
    MoneyEdit* field = FocusedMoneyField();
    // The flow gets whether a focused money field must keep the focus, and answers with the step
    // to take.
    switch (flow_->ExactOddsRequested(field != nullptr && field->MustKeepFocus())) {
        case form::ExactOddsStep::Nothing:
            return;
        case form::ExactOddsStep::LeaveFocusedField:
            // Refused with the mask error; the field keeps the focus.
            field->MayLeave();
            return;
        case form::ExactOddsStep::OpenDialog:
            ShowExactOddsDialog(window_, flow_->ExactOddsNow());
            return;
    }
}

}  // namespace win
