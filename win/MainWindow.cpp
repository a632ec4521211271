#include "MainWindow.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <stdexcept>

#include "ControlIds.h"
#include "ErrorBox.h"
#include "ExactOddsDialog.h"
#include "Fonts.h"
#include "FormDescription.h"
#include "WideText.h"

namespace win {

namespace {

constexpr int kIconResource = 1;

using Kind = form::ControlKind;

// The controls in the order Tab visits them, each field just after its label, then those that
// take no focus: the order of creation is that of Tab, and a control made later lies under those
// made before it. A screen reader names a field by the label just before it.
std::vector<const form::ControlDescription*> CreationOrder() {
    std::vector<const form::ControlDescription*> byTab;
    for (const form::ControlDescription& control : form::Controls()) {
        byTab.push_back(&control);
    }
    std::stable_sort(byTab.begin(), byTab.end(), [](const auto* left, const auto* right) {
        const auto rank = [](const form::ControlDescription* control) {
            return control->tabOrder == form::kNoTabOrder ? INT_MAX : control->tabOrder;
        };
        return rank(left) < rank(right);
    });
    std::vector<const form::ControlDescription*> order;
    const auto add = [&order](const form::ControlDescription* control) {
        if (std::find(order.begin(), order.end(), control) == order.end()) {
            order.push_back(control);
        }
    };
    for (const form::ControlDescription* control : byTab) {
        if (!control->labelledBy.empty()) {
            add(&form::Control(control->labelledBy));
        }
        add(control);
    }
    return order;
}

void RegisterWindowClass(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconResource),
                                                        IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        throw std::runtime_error("cannot register the window class");
    }
}

}  // namespace

TForm1::TForm1(HINSTANCE instance) : instance_(instance) {
    RegisterWindowClass(instance, Procedure);
    const form::WindowDescription& description = form::MainWindow();
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    // Sized and placed for its monitor's dpi once it exists.
    CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass, Wide(description.title).c_str(), style,
                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                    instance, this);
    if (window_ == nullptr) {
        throw std::runtime_error("cannot create the window");
    }
}

TForm1::~TForm1() {
    if (window_ != nullptr) {
        DestroyWindow(window_);
    }
    DeleteObject(textFont_);
    DeleteObject(captionFont_);
    DeleteObject(linkFont_);
}

void TForm1::Show(int showCommand) {
    ShowWindow(window_, showCommand);
    UpdateWindow(window_);
    SetFocus(Child(form::FocusOrder().front()->name));
}

int TForm1::RunMessageLoop() {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!PreTranslate(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return static_cast<int>(message.wParam);
}

bool TForm1::PreTranslate(MSG& message) {
    if (window_ == nullptr || (message.hwnd != window_ && !IsChild(window_, message.hwnd))) {
        return false;
    }
    if (message.message == WM_KEYDOWN &&
        message.wParam ==
            static_cast<WPARAM>(VK_F1 + form::MainWindow().exactOddsFunctionKey - 1)) {
        ReportErrors(window_, [this] { ShowExactOdds(); });
        return true;
    }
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
        result = form->HandleMessage(message, wParam, lParam);
    } catch (...) {
        ShowCurrentException(window);
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        form->window_ = nullptr;
    }
    return result;
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = window_;
    switch (message) {
        HANDLE_MSG(window, WM_CREATE, OnCreate);
        HANDLE_MSG(window, WM_COMMAND, OnCommand);
        HANDLE_MSG(window, WM_GETMINMAXINFO, OnGetMinMaxInfo);
        HANDLE_MSG(window, WM_ACTIVATE, OnActivate);
        HANDLE_MSG(window, WM_CLOSE, OnClose);
        HANDLE_MSG(window, WM_DESTROY, OnDestroy);
        case WM_DPICHANGED:
            OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_CTLCOLORSTATIC:
            return OnControlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        case WM_SETCURSOR:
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
    scale_.dpi = static_cast<int>(GetDpiForWindow(window));
    CreateFonts();
    CreateControls();
    LayOutControls(Placement::AsCreated);
    FormCreate();
    PlaceAtScreenCentre();
    return TRUE;
}

void TForm1::CreateFonts() {
    DeleteObject(textFont_);
    DeleteObject(captionFont_);
    DeleteObject(linkFont_);
    textFont_ = NewFont(form::MainWindow().textFont, scale_.dpi);
    captionFont_ = NewFont(form::MainWindow().captionFont, scale_.dpi);
    LOGFONTW underlined{};
    GetObjectW(textFont_, sizeof underlined, &underlined);
    underlined.lfUnderline = TRUE;
    linkFont_ = CreateFontIndirectW(&underlined);
}

void TForm1::CreateControls() {
    const std::wstring separator = UserDecimalSeparator();
    for (const form::ControlDescription* control : CreationOrder()) {
        switch (control->kind) {
            case Kind::Label:
                if (control->name == form::MainWindow().exactOddsLink) {
                    // Tells of its clicks.
                    CreateControl(window_, *control, WC_STATICW, SS_LEFT | SS_NOPREFIX | SS_NOTIFY,
                                  scale_);
                } else {
                    CreateLabel(window_, *control, scale_);
                }
                break;
            case Kind::StaticText:
                CreateStaticText(window_, *control, scale_);
                break;
            case Kind::MoneyField:
                moneyFields_.push_back(std::make_unique<MoneyEdit>(window_, *control, scale_));
                break;
            case Kind::SpinField:
                spinFields_.push_back(
                    std::make_unique<SpinEdit>(window_, *control, scale_, U16(separator)));
                break;
            case Kind::CheckBox:
                CreateCheckBox(window_, *control, scale_);
                break;
            case Kind::Button:
                CreateButton(window_, *control, scale_);
                break;
            case Kind::Log:
                CreateNameLabel(window_, form::AccessibleName(*control));
                log_ = std::make_unique<LogEdit>(window_, *control, scale_, [this] {
                    ReportErrors(window_, [this] { ShowExactOdds(); });
                });
                break;
        }
    }
    RunControls controls;
    for (const auto& field : moneyFields_) {
        const auto id = GetDlgCtrlID(field->Handle());
        const form::ControlDescription& control =
            form::Controls()[static_cast<std::size_t>(id - kFirstControlId)];
        controls.money.at(static_cast<std::size_t>(*control.moneyField)) = field.get();
    }
    for (const auto& field : spinFields_) {
        const auto id = GetDlgCtrlID(field->Handle());
        const form::ControlDescription& control =
            form::Controls()[static_cast<std::size_t>(id - kFirstControlId)];
        controls.counts.at(static_cast<std::size_t>(*control.countField)) = field.get();
    }
    controls.blessedAfterPlus3 = Child(form::kBlessedControl);
    controls.log = Child(form::kLogControl);
    controls.progressCaption = Child(form::kCaptionControl);
    view_ = std::make_unique<WindowView>(controls, [this] { ProcessPendingMessages(); });
    flow_ = std::make_unique<form::FormFlow>(*view_);
}

void TForm1::LayOutControls(Placement placement) {
    for (const form::ControlDescription& description : form::Controls()) {
        HWND control = Child(description.name);
        HFONT font = description.font == form::FontKind::Caption ? captionFont_ : textFont_;
        if (description.name == form::MainWindow().exactOddsLink) {
            font = linkFont_;
        }
        SetWindowFont(control, font, FALSE);
        if (placement == Placement::Move) {
            PlaceControl(control, description, scale_);
        }
        if (description.kind == Kind::Label) {
            FitLabelToText(control);
        }
    }
    if (placement == Placement::Move) {
        for (const auto& field : spinFields_) {
            const auto id = GetDlgCtrlID(field->Handle());
            field->Place(form::Controls()[static_cast<std::size_t>(id - kFirstControlId)], scale_);
        }
        InvalidateRect(window_, nullptr, TRUE);
    }
}

void TForm1::FormCreate() {
    for (const form::CreationText& text : form::CreationTexts()) {
        HWND control = Child(text.control);
        SetWindowTextW(control, Wide(text.text).c_str());
        if (form::Control(text.control).kind == Kind::Label) {
            FitLabelToText(control);
        }
    }
}

int TForm1::ClientHeight() const {
    int height = scale_(form::MainWindow().clientSize.height);
    for (const form::ControlDescription& description : form::Controls()) {
        HWND control = GetDlgItem(window_, ControlId(description.name));
        if (!description.visible || control == nullptr) {
            continue;
        }
        RECT place{};
        GetWindowRect(control, &place);
        MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&place), 2);
        height = std::max<int>(height, place.bottom);
    }
    return height;
}

SIZE TForm1::OuterSize(int clientWidth) const {
    RECT outer{0, 0, scale_(clientWidth), ClientHeight()};
    AdjustWindowRectExForDpi(&outer, static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE)),
                             FALSE, static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE)),
                             static_cast<UINT>(scale_.dpi));
    return {outer.right - outer.left, outer.bottom - outer.top};
}

void TForm1::PlaceAtScreenCentre() {
    const SIZE outer = OuterSize(form::MainWindow().clientSize.width);
    const form::Point centred =
        form::CentredOnScreen({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)},
                              {static_cast<int>(outer.cx), static_cast<int>(outer.cy)});
    SetWindowPos(window_, nullptr, centred.x, centred.y, outer.cx, outer.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND TForm1::Child(std::string_view name) const {
    HWND control = GetDlgItem(window_, ControlId(name));
    if (control == nullptr) {
        throw std::logic_error("the window has no control " + std::string(name));
    }
    return control;
}

MoneyEdit* TForm1::FocusedMoneyField() const {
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
        Button2Click();
    }
}

void TForm1::OnGetMinMaxInfo(HWND, LPMINMAXINFO limits) {
    // The client area keeps the height of the layout under any frame.
    const form::WindowDescription& description = form::MainWindow();
    const SIZE widest = OuterSize(description.clientSize.width);
    const SIZE narrowest = OuterSize(description.minClientWidth);
    limits->ptMinTrackSize = {narrowest.cx, narrowest.cy};
    limits->ptMaxTrackSize = {widest.cx, widest.cy};
    limits->ptMaxSize = {widest.cx, widest.cy};
    // Maximised: in the corner of the work area of its monitor.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
        limits->ptMaxPosition = {monitor.rcWork.left - monitor.rcMonitor.left,
                                 monitor.rcWork.top - monitor.rcMonitor.top};
    }
}

void TForm1::OnActivate(HWND, UINT state, HWND, BOOL minimized) {
    // The focus comes back to the control that had it, as in a dialog.
    if (state == WA_INACTIVE) {
        HWND focused = GetFocus();
        if (focused != nullptr && IsChild(window_, focused)) {
            focusBeforeDeactivation_ = focused;
        }
    } else if (!minimized && focusBeforeDeactivation_ != nullptr &&
               IsWindow(focusBeforeDeactivation_)) {
        SetFocus(focusBeforeDeactivation_);
    }
}

void TForm1::OnClose(HWND) {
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
    PostQuitMessage(0);
}

void TForm1::OnDpiChanged(int dpi, const RECT& suggested) {
    // As wide as it was, within the limits.
    RECT client{};
    GetClientRect(window_, &client);
    const form::WindowDescription& description = form::MainWindow();
    const int clientWidth = std::clamp(MulDiv(client.right, USER_DEFAULT_SCREEN_DPI, scale_.dpi),
                                       description.minClientWidth, description.clientSize.width);
    scale_.dpi = dpi;
    CreateFonts();
    LayOutControls(Placement::Move);
    const SIZE outer = OuterSize(clientWidth);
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
