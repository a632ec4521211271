/*
 * Builds TForm1's window and everything in it, in the order OnCreate calls the steps: the dpi, the
 * fonts, the controls in Tab order, their fonts and label sizes, their first texts, then the
 * window's size and place. CreateControls also finds the slot in RunControls of each money and
 * spin field through its control id. It hands those slots to a WindowView, from which a
 * form::FormFlow is built. The fonts and the layout depend on scale_.dpi, so a dpi change runs
 * CreateFonts and LayOutControls again; ClientHeight and OuterSize derive the window's size from
 * the controls as they are laid out.
 */
#include "MainWindow.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <stdexcept>

#include "ControlIds.h"
#include "ErrorBox.h"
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
    // stable_sort keeps the order of form::Controls() among equal ranks, so controls with no tab
    // order (ranked INT_MAX) come last in their declared order.
    std::stable_sort(byTab.begin(), byTab.end(), [](const auto* left, const auto* right) {
        const auto rank = [](const form::ControlDescription* control) {
            return control->tabOrder == form::kNoTabOrder ? INT_MAX : control->tabOrder;
        };
        return rank(left) < rank(right);
    });
    std::vector<const form::ControlDescription*> order;
    const auto add = [&order](const form::ControlDescription* control) {
        // A label may come up both as the label of a field and on its own in byTab; the first time
        // places it, and later ones are skipped. Example: label L with no tab order and field F
        // with tab order 1 give byTab [F, L] and order [L, F].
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
    // A system colour index must be given plus one when it is used as a class brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    // A class already registered is accepted, so a second TForm1 in the same process can be made.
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
    // window_ is set only by Procedure on WM_NCCREATE, so it is still null here when creation
    // failed.
    if (window_ == nullptr) {
        throw std::runtime_error("cannot create the window");
    }
}

TForm1::~TForm1() {
    if (window_ != nullptr) {
        // DestroyWindow runs WM_DESTROY and WM_NCDESTROY while the members are still alive; the
        // fonts are deleted only after that, once the controls are gone.
        DestroyWindow(window_);
    }
    DeleteObject(textFont_);
    DeleteObject(captionFont_);
    DeleteObject(linkFont_);
}

void TForm1::Show(int showCommand) {
    ShowWindow(window_, showCommand);
    UpdateWindow(window_);
    // FocusOrder must not be empty, because front() is taken without a check.
    SetFocus(Child(form::FocusOrder().front()->name));
}

void TForm1::CreateFonts() {
    // Deletes the fonts of the previous dpi, when there are any, before making new ones.
    DeleteObject(textFont_);
    DeleteObject(captionFont_);
    DeleteObject(linkFont_);
    textFont_ = NewFont(form::MainWindow().textFont, scale_.dpi);
    captionFont_ = NewFont(form::MainWindow().captionFont, scale_.dpi);
    LOGFONTW underlined{};
    // linkFont_ is textFont_ at the same size and dpi, with underline added, so textFont_ must be
    // made first.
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
                // Each spin field gets the user's decimal separator, read once for all of them.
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
                // The log's exact-odds item runs the same ShowExactOdds as the link and the
                // function key, with its errors reported to the main window.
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
    // view_ is made before flow_, which is built from it. WindowView gets ProcessPendingMessages
    // to keep the window answering during a run.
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
        // FALSE skips a redraw per control; after a move, the one InvalidateRect below repaints
        // them all.
        SetWindowFont(control, font, FALSE);
        if (placement == Placement::Move) {
            PlaceControl(control, description, scale_);
        }
        if (description.kind == Kind::Label) {
            // A label's size is set from its text in the font just set, so it follows the font and
            // not only the dpi.
            FitLabelToText(control);
        }
    }
    if (placement == Placement::Move) {
        for (const auto& field : spinFields_) {
            const auto id = GetDlgCtrlID(field->Handle());
            // Spin fields are placed again with their own Place, after the generic PlaceControl.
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
            // A label's text has changed, so its size is fitted again.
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
        // Two points turn the screen rectangle into the window's client coordinates, so that
        // place.bottom can be compared with the client height.
        MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&place), 2);
        // The result is the larger of the scaled layout height and the lowest bottom of any
        // visible control.
        height = std::max<int>(height, place.bottom);
    }
    return height;
}

SIZE TForm1::OuterSize(int clientWidth) const {
    RECT outer{0, 0, scale_(clientWidth), ClientHeight()};
    // Uses the window's own styles and dpi, with no menu (FALSE), so that the frame added is the
    // one the system draws here.
    AdjustWindowRectExForDpi(&outer, static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE)),
                             FALSE, static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE)),
                             static_cast<UINT>(scale_.dpi));
    return {outer.right - outer.left, outer.bottom - outer.top};
}

void TForm1::PlaceAtScreenCentre() {
    const SIZE outer = OuterSize(form::MainWindow().clientSize.width);
    // Centres on the primary screen's full size (SM_CXSCREEN, SM_CYSCREEN), not on the work area
    // or on the window's monitor.
    const form::Point centred =
        form::CentredOnScreen({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)},
                              {static_cast<int>(outer.cx), static_cast<int>(outer.cy)});
    SetWindowPos(window_, nullptr, centred.x, centred.y, outer.cx, outer.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND TForm1::Child(std::string_view name) const {
    HWND control = GetDlgItem(window_, ControlId(name));
    if (control == nullptr) {
        // A missing control is a logic_error, so a name absent from the window is never silently
        // returned as null.
        throw std::logic_error("the window has no control " + std::string(name));
    }
    return control;
}

}  // namespace win
