// enchant-calc.exe under Wine, driven from outside, with messages and with the keyboard and the
// mouse as a user has them (SendInput): the field scripts of form/ through the real edit
// controls, the tab order, Enter on the buttons, every way to paste, cut and copy, the mask error
// against presses, the spin fields' arrows and digits, the log's menu and long pastes, the frame
// and the client area at the window's dpi, the controls' names for screen readers, START and its
// log, the error box, F2, and Exit.

#include <gtest/gtest.h>
#include <oleacc.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <vector>

#include "ControlIds.h"
#include "EnchantRun.h"
#include "FieldScripts.h"
#include "FormDescription.h"
#include "LogEdit.h"
#include "RandomSource.h"
#include "RunLog.h"
#include "RunningWindow.h"
#include "Settings.h"
#include "WideText.h"
#include "WindowView.h"

namespace {

using namespace std::chrono_literals;
using wintest::RunningWindow;

std::wstring g_program;

// A field's state in the scripts' notation: "12|3" has the caret after "2", "1[23]" a selection.
struct ScriptState {
    std::wstring text;
    int start = 0;
    int end = 0;
};

std::wstring WithSeparator(std::string_view script) {
    std::string text(script);
    const std::string token = fieldscripts::kSeparatorToken;
    const std::string separator = win::Utf8(win::UserDecimalSeparator());
    for (std::size_t at; (at = text.find(token)) != std::string::npos;) {
        text.replace(at, token.size(), separator);
    }
    return win::Wide(text);
}

ScriptState ParseState(std::string_view script) {
    ScriptState state;
    for (const wchar_t character : WithSeparator(script)) {
        const int position = static_cast<int>(state.text.size());
        if (character == L'|') {
            state.start = state.end = position;
        } else if (character == L'[') {
            state.start = position;
        } else if (character == L']') {
            state.end = position;
        } else {
            state.text += character;
        }
    }
    return state;
}

std::string Shown(const RunningWindow& window, HWND edit) {
    const std::wstring text = window.Text(edit);
    // Read apart from the text, while keys may still come.
    const auto length = static_cast<int>(text.size());
    const auto [startRead, endRead] = window.Selection(edit);
    const int start = std::min(startRead, length);
    const int end = std::min(endRead, length);
    if (start == end) {
        return win::Utf8(text.substr(0, start) + L"|" + text.substr(start));
    }
    return win::Utf8(text.substr(0, start) + L"[" + text.substr(start, end - start) + L"]" +
                     text.substr(end));
}

std::string ShownOf(std::string_view script) {
    const ScriptState state = ParseState(script);
    const auto& text = state.text;
    if (state.start == state.end) {
        return win::Utf8(text.substr(0, state.start) + L"|" + text.substr(state.start));
    }
    return win::Utf8(text.substr(0, state.start) + L"[" +
                     text.substr(state.start, state.end - state.start) + L"]" +
                     text.substr(state.end));
}

// Plays the keys as messages to the edit; false when a key is one that cannot be sent so (Shift
// held, or a key that would bring up the error box and block the sender).
bool CanPlay(std::string_view keys) {
    std::istringstream tokens{std::string(keys)};
    for (std::string token; tokens >> token;) {
        if (token.starts_with("<S-") || token == "<Tab>" || token == "<Left>" ||
            token == "<Right>" || token == "<Home>" || token == "<End>") {
            return false;
        }
    }
    return true;
}

void PlayKeys(const RunningWindow& window, HWND edit, std::string_view keys) {
    std::istringstream tokens{std::string(keys)};
    for (std::string token; tokens >> token;) {
        const auto character = [&](wchar_t typed) { window.Send(edit, WM_CHAR, typed, 1); };
        if (token == "<Del>") {
            window.Send(edit, WM_KEYDOWN, VK_DELETE, 1);
        } else if (token == "<BS>") {
            character(L'\b');
        } else if (token == "<Esc>") {
            character(0x1b);
        } else if (token == "<C-z>") {
            character(0x1a);
        } else if (token == "<C-v>") {
            character(0x16);
        } else if (token == "<C-x>") {
            character(0x18);
        } else if (token == "<Enter>") {
            character(L'\r');
        } else if (token == "<Space>") {
            character(L' ');
        } else if (token == "<Up>" || token == "<Down>") {
            window.Send(edit, WM_KEYDOWN, token == "<Up>" ? VK_UP : VK_DOWN, 1);
        } else {
            for (const wchar_t typed : WithSeparator(token)) {
                character(typed);
            }
        }
    }
}

// The layout's height at the window's dpi, or the bottom of its lowest control where a label's
// text grows faster than the dpi.
int ClientHeight(HWND window) {
    const win::Scale scale{static_cast<int>(GetDpiForWindow(window))};
    int height = scale(form::MainWindow().clientSize.height);
    for (const form::ControlDescription& control : form::Controls()) {
        if (control.visible) {
            RECT place{};
            GetWindowRect(GetDlgItem(window, win::ControlId(control.name)), &place);
            MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
            height = std::max<int>(height, place.bottom);
        }
    }
    return height;
}

// The window around a client area of that width and the height its controls need, with the
// frame the system draws at the window's dpi.
SIZE OuterSize(HWND window, int clientWidth) {
    const win::Scale scale{static_cast<int>(GetDpiForWindow(window))};
    RECT outer{0, 0, scale(clientWidth), ClientHeight(window)};
    AdjustWindowRectExForDpi(&outer, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)),
                             FALSE, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)),
                             static_cast<UINT>(scale.dpi));
    return {outer.right - outer.left, outer.bottom - outer.top};
}

class WindowTest : public testing::Test {
  protected:
    static void SetUpTestSuite() { window_ = std::make_unique<RunningWindow>(g_program); }
    static void TearDownTestSuite() { window_.reset(); }

    static HWND Control(std::string_view name) { return window_->Control(name); }

    // Entered anew, as Tab enters it: from a control that leaves it be.
    static void EnterAnew(HWND field) {
        window_->Focus(Control(form::kBlessedControl));
        window_->Focus(field);
    }

    // As after a finished run: a run that failed leaves the log hidden.
    static void ShowTheLog() {
        HWND log = Control(form::kLogControl);
        if (IsWindowVisible(log)) {
            return;
        }
        window_->SetText(Control("SpinEdit4"), L"1");
        window_->SetText(Control("SpinEdit3"), L"1");
        window_->Send(Control("Button1"), BM_CLICK);
        window_->SetText(Control("SpinEdit4"), L"15");
        window_->SetText(Control("SpinEdit3"), L"100");
        ASSERT_TRUE(IsWindowVisible(log));
    }

    static inline std::unique_ptr<RunningWindow> window_;
};

TEST_F(WindowTest, StartsAsTheDescriptionSays) {
    RunningWindow& window = *window_;
    EXPECT_EQ(window.Text(window.Window()), win::Wide(form::MainWindow().title));
    // The client area the layout needs at the window's dpi, and the system's frame around it.
    const win::Scale scale{static_cast<int>(GetDpiForWindow(window.Window()))};
    const form::Size client = form::MainWindow().clientSize;
    RECT shown{};
    GetClientRect(window.Window(), &shown);
    EXPECT_EQ(shown.right, scale(client.width));
    EXPECT_EQ(shown.bottom, ClientHeight(window.Window()));
    EXPECT_GE(shown.bottom, scale(client.height));
    RECT outer{};
    GetWindowRect(window.Window(), &outer);
    const SIZE expected = OuterSize(window.Window(), client.width);
    EXPECT_EQ(outer.right - outer.left, expected.cx);
    EXPECT_EQ(outer.bottom - outer.top, expected.cy);
    for (const form::ControlDescription& control : form::Controls()) {
        SCOPED_TRACE(std::string(control.name));
        HWND child = Control(control.name);
        EXPECT_EQ(IsWindowVisible(child) != 0, control.visible);
        RECT rect{};
        GetWindowRect(child, &rect);
        MapWindowPoints(nullptr, window.Window(), reinterpret_cast<POINT*>(&rect), 2);
        EXPECT_EQ(rect.left, scale(control.rect.left));
        EXPECT_EQ(rect.top, scale(control.rect.top));
        if (control.kind != form::ControlKind::Label) {
            EXPECT_EQ(rect.right - rect.left, scale(control.rect.width));
            EXPECT_EQ(rect.bottom - rect.top, scale(control.rect.height));
        }
        if (control.kind == form::ControlKind::Button ||
            control.kind == form::ControlKind::CheckBox) {
            EXPECT_EQ(window.Text(child), win::Wide(control.text));
        }
    }
    for (const form::CreationText& text : form::CreationTexts()) {
        std::wstring expected = win::Wide(text.text);
        if (form::Control(text.control).kind == form::ControlKind::StaticText ||
            form::Control(text.control).kind == form::ControlKind::Label) {
            continue;  // shown as written; multi-line texts keep their breaks
        }
        EXPECT_EQ(window.Text(Control(text.control)), expected) << text.control;
    }
    EXPECT_EQ(window.Text(Control("SpinEdit4")), L"15");
    EXPECT_EQ(window.Text(Control("SpinEdit2")), L"40");
    EXPECT_EQ(window.Text(Control("SpinEdit3")), L"100");
    // The item price field has the focus with its first digit selected.
    EXPECT_EQ(window.Focused(), Control(form::FocusOrder().front()->name));
    EXPECT_EQ(window.Selection(Control("MaskEdit1")), std::make_pair(0, 1));
}

TEST_F(WindowTest, MoneyFieldPlaysTheScripts) {
    RunningWindow& window = *window_;
    HWND field = Control("MaskEdit3");
    int played = 0;
    for (const auto& script : fieldscripts::kMoneyEditing) {
        if (!CanPlay(script.keys)) {
            continue;
        }
        SCOPED_TRACE(script.name);
        // Every position filled, so the field may be left for a new editing.
        window.SetText(field, L"000'000'000'000");
        EnterAnew(field);
        const ScriptState start = ParseState(script.start);
        window.SetText(field, start.text);
        window.Select(field, start.start, start.end);
        wintest::SetClipboardText(win::Wide(std::string_view(script.clipboard)));
        PlayKeys(window, field, script.keys);
        EXPECT_EQ(Shown(window, field), ShownOf(script.expected));
        ++played;
    }
    window.SetText(field, L"000'000'000'000");
    EXPECT_GT(played, 20);
}

TEST_F(WindowTest, MoneyFieldTakesTextsFromCode) {
    HWND field = Control("MaskEdit4");
    for (const auto& script : fieldscripts::kMoneyTextsFromCode) {
        SCOPED_TRACE(script.name);
        window_->SetText(field, win::Wide(std::string_view(script.text)));
        EXPECT_EQ(win::Utf8(window_->Text(field)), script.shown);
    }
    window_->SetText(field, L"000'000'000'000");
}

TEST_F(WindowTest, SpinFieldsPlayTheScripts) {
    RunningWindow& window = *window_;
    for (const auto& script : fieldscripts::kSpinTyping) {
        if (!CanPlay(script.keys)) {
            continue;
        }
        SCOPED_TRACE(script.name);
        HWND field = Control(script.field == &fieldscripts::kItemCount ? "SpinEdit4" : "SpinEdit3");
        EnterAnew(field);
        const ScriptState start = ParseState(script.start);
        window.SetText(field, start.text);
        window.Select(field, start.start, start.end);
        wintest::SetClipboardText(win::Wide(std::string_view(script.clipboard)));
        PlayKeys(window, field, script.keys);
        EXPECT_EQ(Shown(window, field), ShownOf(script.expected));
    }
    // Left, the experiments field brings its number into the range.
    HWND experiments = Control("SpinEdit3");
    for (const auto& script : fieldscripts::kSpinReading) {
        SCOPED_TRACE(script.name);
        EnterAnew(experiments);
        window.SetText(experiments, WithSeparator(script.text));
        window.Focus(Control(form::kBlessedControl));
        EXPECT_EQ(window.Text(experiments), WithSeparator(script.textAfterLeaving));
    }
    window.SetText(Control("SpinEdit4"), L"15");
    window.SetText(experiments, L"100");
}

// Plays the keys of a script from the keyboard, to the control with the focus.
void PressKeys(const RunningWindow& window, std::string_view keys) {
    struct Named {
        std::string_view token;
        WORD key;
        unsigned modifiers;
    };
    constexpr unsigned kShift = RunningWindow::kShift;
    constexpr unsigned kControl = RunningWindow::kControl;
    const Named named[] = {
        {"<Del>", VK_DELETE, 0},       {"<BS>", VK_BACK, 0},     {"<Esc>", VK_ESCAPE, 0},
        {"<C-z>", 'Z', kControl},      {"<C-v>", 'V', kControl}, {"<C-x>", 'X', kControl},
        {"<Enter>", VK_RETURN, 0},     {"<Space>", VK_SPACE, 0}, {"<Up>", VK_UP, 0},
        {"<Down>", VK_DOWN, 0},        {"<Left>", VK_LEFT, 0},   {"<Right>", VK_RIGHT, 0},
        {"<Home>", VK_HOME, 0},        {"<End>", VK_END, 0},     {"<S-Right>", VK_RIGHT, kShift},
        {"<S-Left>", VK_LEFT, kShift},
    };
    std::istringstream tokens{std::string(keys)};
    for (std::string token; tokens >> token;) {
        const auto found = std::find_if(std::begin(named), std::end(named),
                                        [&](const Named& key) { return key.token == token; });
        if (found != std::end(named)) {
            window.PressKey(found->key, found->modifiers);
        } else {
            window.Type(WithSeparator(token));
        }
    }
}

// Plays a script from the keyboard and reads the field once its keys are taken: at once the
// state it expects, or, for a script that expects no change, the text after End, the keys
// before having been taken by then.
std::string PlayedFromTheKeyboard(const RunningWindow& window, HWND field, std::string_view start,
                                  std::string_view keys, std::string_view expected) {
    PressKeys(window, keys);
    const std::string wanted = ShownOf(expected);
    if (wanted != ShownOf(start)) {
        window.WaitUntil([&] { return Shown(window, field) == wanted; }, 10s);
        return Shown(window, field);
    }
    window.PressKey(VK_END);
    const std::wstring text = ParseState(expected).text;
    const auto end = static_cast<int>(text.size());
    window.WaitUntil([&] { return window.Selection(field) == std::make_pair(end, end); }, 10s);
    return Shown(window, field) == win::Utf8(text) + "|" ? wanted : Shown(window, field);
}

// Settings of a run whose every attempt succeeds: its log is the same whatever the seed.
class CertainRun final : public calc::SettingsSource, public calc::RunLog {
  public:
    std::string log;
    std::string MoneyFieldText(calc::MoneyField field) const override {
        return field == calc::MoneyField::ItemPrice ? "000'000'001'500" : "000'000'000'000";
    }
    std::int32_t CountValue(calc::CountField field) const override {
        switch (field) {
            case calc::CountField::ItemCount:
                return 4;
            case calc::CountField::ChancePercent:
                return 100;
            case calc::CountField::Experiments:
                return 3;
            case calc::CountField::KeepCount:
                return 1;
        }
        return 1;
    }
    bool BlessedAfterPlus3() const override { return false; }
    void Clear() override { log.clear(); }
    void AppendLine(std::string_view line) override {
        if (!log.empty()) {
            log += '\n';
        }
        log += line;
    }
};

TEST_F(WindowTest, StartFillsTheLogAsTheRunnerDoes) {
    RunningWindow& window = *window_;
    window.SetText(Control("MaskEdit1"), L"000'000'001'500");
    window.SetText(Control("SpinEdit4"), L"4");
    window.SetText(Control("SpinEdit2"), L"100");
    window.SetText(Control("SpinEdit3"), L"3");
    window.Send(Control("Button1"), BM_CLICK);

    CertainRun expected;
    calc::SeededRandom random(1);
    calc::Run(expected, expected, random, win::Utf8(win::UserDecimalSeparator()));
    HWND log = Control(form::kLogControl);
    std::wstring shown = window.Text(log);
    std::erase(shown, L'\r');
    EXPECT_EQ(win::Utf8(shown), expected.log);
    EXPECT_TRUE(IsWindowVisible(log));
    // At its end, the caret at the start of the last line.
    const auto lastLineStart = static_cast<int>(
        window.Send(log, EM_LINEINDEX, static_cast<WPARAM>(window.Send(log, EM_GETLINECOUNT) - 1)));
    EXPECT_EQ(window.Selection(log), std::make_pair(lastLineStart, lastLineStart));
    EXPECT_NE(window.Text(Control(form::kCaptionControl)), L"Идет расчет ....");

    window.SetText(Control("MaskEdit1"), L"000'000'000'000");
    window.SetText(Control("SpinEdit4"), L"15");
    window.SetText(Control("SpinEdit2"), L"40");
    window.SetText(Control("SpinEdit3"), L"100");
}

TEST_F(WindowTest, FieldThatDoesNotConvertShowsTheErrorBox) {
    RunningWindow& window = *window_;
    window.SetText(Control("MaskEdit1"), L"999'999'999'999");
    window.Post(Control("Button1"), BM_CLICK);
    HWND box = window.WaitForOwnedWindow(30s);
    ASSERT_NE(box, nullptr) << "no error box";
    wchar_t className[64]{};
    GetClassNameW(box, className, 64);
    EXPECT_STREQ(className, L"#32770");
    EXPECT_EQ(window.Text(box), win::Wide(form::MainWindow().title));
    EXPECT_NE(wintest::StaticTexts(box).find(L"'999999999999' is not a valid integer value."),
              std::wstring::npos)
        << win::Utf8(wintest::StaticTexts(box));
    // Modal: the window takes no input until OK.
    EXPECT_FALSE(IsWindowEnabled(window.Window()));
    window.Post(GetDlgItem(box, IDOK), BM_CLICK);
    EXPECT_TRUE(window.WaitUntil([&] { return !IsWindow(box); }, 30s));
    EXPECT_TRUE(IsWindowEnabled(window.Window()));
    // The failed run leaves the log hidden and the caption showing.
    EXPECT_FALSE(IsWindowVisible(Control(form::kLogControl)));
    window.SetText(Control("MaskEdit1"), L"000'000'000'000");
}

TEST_F(WindowTest, LeavingAnUnfilledMoneyFieldShowsTheMaskError) {
    RunningWindow& window = *window_;
    HWND field = Control("MaskEdit5");
    EnterAnew(field);
    window.Select(field, 0, 0);
    window.Send(field, WM_KEYDOWN, VK_DELETE, 1);
    // Tab asks the field to let the focus go.
    window.Post(field, WM_KEYDOWN, VK_TAB, 1);
    HWND box = window.WaitForOwnedWindow(30s);
    ASSERT_NE(box, nullptr) << "no mask error";
    window.Post(GetDlgItem(box, IDOK), BM_CLICK);
    EXPECT_TRUE(window.WaitUntil([&] { return !IsWindow(box); }, 30s));
    EXPECT_TRUE(window.WaitUntil([&] { return window.Focused() == field; }, 10s));
    EXPECT_EQ(window.Selection(field), std::make_pair(0, 1));
    window.SetText(field, L"000'000'000'000");
}

// The frame lets the user change only the width, within its limits; maximised, the window is
// its widest and as high as ever, and restored, it is as it was.
TEST_F(WindowTest, OnlyTheWidthChangesWithinItsLimitsAndMaximisedItIsWidest) {
    RunningWindow& window = *window_;
    const form::WindowDescription& description = form::MainWindow();
    const int widest = OuterSize(window.Window(), description.clientSize.width).cx;
    const int narrowest = OuterSize(window.Window(), description.minClientWidth).cx;
    const int height = OuterSize(window.Window(), description.clientSize.width).cy;
    const auto outerSize = [&] {
        RECT outer{};
        GetWindowRect(window.Window(), &outer);
        return std::make_pair(static_cast<int>(outer.right - outer.left),
                              static_cast<int>(outer.bottom - outer.top));
    };
    // The window manager may answer after Wine has: each size is waited for as it settles.
    const auto settlesAt = [&](int width) {
        return window.WaitUntil([&] { return outerSize() == std::make_pair(width, height); }, 10s);
    };

    // From the size it starts with, as the size the window manager has last confirmed is the one
    // a restore goes back to.
    window.Send(window.Window(), WM_SYSCOMMAND, SC_MAXIMIZE);
    EXPECT_TRUE(window.WaitUntil([&] { return IsZoomed(window.Window()) != 0; }, 10s));
    EXPECT_TRUE(settlesAt(widest))
        << "maximised: " << outerSize().first << "x" << outerSize().second;
    window.Send(window.Window(), WM_SYSCOMMAND, SC_RESTORE);
    EXPECT_TRUE(window.WaitUntil([&] { return IsZoomed(window.Window()) == 0; }, 10s));
    EXPECT_TRUE(settlesAt(widest))
        << "restored: " << outerSize().first << "x" << outerSize().second;

    const struct {
        int width, height, expectedWidth;
    } resizes[] = {
        {narrowest + 5, height, narrowest + 5},
        {narrowest - 100, height - 50, narrowest},
        {widest + 300, height + 200, widest},
    };
    for (const auto& asked : resizes) {
        SetWindowPos(window.Window(), nullptr, 0, 0, asked.width, asked.height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_TRUE(settlesAt(asked.expectedWidth))
            << "asked " << asked.width << "x" << asked.height << ", have " << outerSize().first
            << "x" << outerSize().second;
    }
}

// A screen reader names each control as the Qt window's accessible names say: a field by the
// label just before it, the log, which no label names, by its own name, a button by its text.
TEST_F(WindowTest, ScreenReadersNameTheControlsAsTheDescriptionDoes) {
    for (const form::ControlDescription& control : form::Controls()) {
        if (control.kind == form::ControlKind::Label ||
            control.kind == form::ControlKind::StaticText) {
            continue;
        }
        SCOPED_TRACE(std::string(control.name));
        IAccessible* accessible = nullptr;
        ASSERT_EQ(AccessibleObjectFromWindow(
                      Control(control.name), static_cast<DWORD>(OBJID_CLIENT),
                      __uuidof(IAccessible), reinterpret_cast<void**>(&accessible)),
                  S_OK);
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR name = nullptr;
        const HRESULT got = accessible->get_accName(self, &name);
        const std::wstring said = name != nullptr ? std::wstring(name, SysStringLen(name)) : L"";
        SysFreeString(name);
        accessible->Release();
        EXPECT_EQ(got, S_OK);
        EXPECT_EQ(win::Utf8(said), form::AccessibleName(control));
    }
}

// The exact odds dialog that the window opens, closed again.
static void ExpectTheDialogOpensAndCloses(RunningWindow& window) {
    HWND dialog = window.WaitForOwnedWindow(30s);
    ASSERT_NE(dialog, nullptr) << "no dialog";
    window.Post(dialog, WM_CLOSE);
    EXPECT_TRUE(window.WaitUntil([&] { return !IsWindow(dialog); }, 30s));
}

TEST_F(WindowTest, F2OpensTheExactOdds) {
    RunningWindow& window = *window_;
    window.Focus(Control(form::kLogControl));
    window.Post(Control(form::kLogControl), WM_KEYDOWN,
                VK_F1 + form::MainWindow().exactOddsFunctionKey - 1, 1);
    ExpectTheDialogOpensAndCloses(window);
}

// A click on the link to the exact odds opens them as F2 does; the link takes no focus, so Tab
// never stops at it.
TEST_F(WindowTest, TheLinkOpensTheExactOdds) {
    RunningWindow& window = *window_;
    HWND link = Control(form::MainWindow().exactOddsLink);
    EXPECT_EQ(win::Utf8(win::WindowText(link)), "Шансы, план:\nF2, щелчок");
    EXPECT_EQ(GetWindowLongPtrW(link, GWL_STYLE) & WS_TABSTOP, 0);
    window.Activate();
    window.Click(link);
    ExpectTheDialogOpensAndCloses(window);
}

// The link's two lines, underlined, end left of "Выход" in Tahoma and in the face Wine gives for
// one it does not have, and the link stays where the credit label stood.
TEST_F(WindowTest, TheLinkFitsLeftOfExitInEveryFont) {
    RunningWindow& window = *window_;
    const win::Scale scale{static_cast<int>(GetDpiForWindow(window.Window()))};
    const form::FontDescription& font = form::MainWindow().textFont;
    HWND link = Control(form::MainWindow().exactOddsLink);
    RECT exit{};
    GetWindowRect(Control("Button2"), &exit);
    RECT placed{};
    GetWindowRect(link, &placed);
    POINT origin{placed.left, placed.top};
    ScreenToClient(window.Window(), &origin);
    const form::Rect& described = form::Control(form::MainWindow().exactOddsLink).rect;
    EXPECT_EQ(origin.x, scale(described.left));
    EXPECT_EQ(origin.y, scale(described.top));
    EXPECT_LT(placed.right, exit.left);
    HDC context = GetDC(nullptr);
    for (const wchar_t* face : {L"Tahoma", L"No Such Face"}) {
        HFONT made =
            CreateFontW(-MulDiv(font.points, scale.dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, TRUE, FALSE,
                        DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                        DEFAULT_PITCH | FF_SWISS, face);
        const HGDIOBJ previous = SelectObject(context, made);
        wchar_t got[LF_FACESIZE]{};
        GetTextFaceW(context, LF_FACESIZE, got);
        for (const std::wstring line : {L"Шансы, план:", L"F2, щелчок"}) {
            SIZE extent{};
            GetTextExtentPoint32W(context, line.c_str(), static_cast<int>(line.size()), &extent);
            EXPECT_LT(placed.left + extent.cx, exit.left)
                << win::Utf8(line) << " in " << win::Utf8(got) << " is " << extent.cx
                << " pixels wide";
        }
        SelectObject(context, previous);
        DeleteObject(made);
    }
    ReleaseDC(nullptr, context);
}

// The field scripts of the rules once more, every one of them, from the keyboard.
TEST_F(WindowTest, FieldScriptsPlayFromTheKeyboard) {
    RunningWindow& window = *window_;
    window.Activate();
    HWND money = Control("MaskEdit6");
    for (const auto& script : fieldscripts::kMoneyEditing) {
        SCOPED_TRACE(script.name);
        window.SetText(money, L"000'000'000'000");
        EnterAnew(money);
        const ScriptState start = ParseState(script.start);
        window.SetText(money, start.text);
        window.Select(money, start.start, start.end);
        wintest::SetClipboardText(win::Wide(std::string_view(script.clipboard)));
        EXPECT_EQ(PlayedFromTheKeyboard(window, money, script.start, script.keys, script.expected),
                  ShownOf(script.expected));
    }
    window.SetText(money, L"000'000'000'000");
    for (const auto& script : fieldscripts::kSpinTyping) {
        SCOPED_TRACE(script.name);
        HWND field = Control(script.field == &fieldscripts::kItemCount ? "SpinEdit4" : "SpinEdit3");
        EnterAnew(field);
        const ScriptState start = ParseState(script.start);
        window.SetText(field, start.text);
        window.Select(field, start.start, start.end);
        wintest::SetClipboardText(win::Wide(std::string_view(script.clipboard)));
        EXPECT_EQ(PlayedFromTheKeyboard(window, field, script.start, script.keys, script.expected),
                  ShownOf(script.expected));
    }
    window.SetText(Control("SpinEdit4"), L"15");
    window.SetText(Control("SpinEdit3"), L"100");
}

// Tab and Shift+Tab from the keyboard, from every control the focus can be in: each visits the
// next control of the tab order, the whole round, and nothing else.
TEST_F(WindowTest, TabAndShiftTabWalkTheTabOrderFromEveryControl) {
    RunningWindow& window = *window_;
    ShowTheLog();
    window.Activate();
    const std::vector<const form::ControlDescription*> order = form::FocusOrder();
    const std::size_t count = order.size();
    for (std::size_t start = 0; start < count; ++start) {
        for (const bool backward : {false, true}) {
            SCOPED_TRACE(std::string(backward ? "Shift+Tab" : "Tab") + " from " +
                         std::string(order[start]->name));
            window.Focus(Control(order[start]->name));
            std::size_t at = start;
            for (std::size_t step = 0; step < count; ++step) {
                const std::size_t next = backward ? (at + count - 1) % count : (at + 1) % count;
                HWND from = Control(order[at]->name);
                window.PressKey(VK_TAB, backward ? unsigned{RunningWindow::kShift} : 0u);
                window.WaitUntil([&] { return window.Focused() != from; }, 10s);
                HWND focused = window.Focused();
                if (focused != Control(order[next]->name)) {
                    ADD_FAILURE() << "from " << order[at]->name << " the focus went to "
                                  << wintest::NameOf(focused) << ", not to " << order[next]->name;
                    break;
                }
                at = next;
            }
        }
    }
}

// Enter on a button that has the focus clicks it, however the focus came; in another control
// Enter clicks no button.
TEST_F(WindowTest, EnterClicksTheFocusedStartButton) {
    RunningWindow& window = *window_;
    window.Activate();
    window.SetText(Control("SpinEdit4"), L"1");
    window.SetText(Control("SpinEdit2"), L"100");
    window.SetText(Control("SpinEdit3"), L"1");
    HWND log = Control(form::kLogControl);
    HWND start = Control("Button1");
    for (const bool byTab : {true, false}) {
        SCOPED_TRACE(byTab ? "focused by Tab" : "focused as a click focuses");
        window.SetText(log, L"");
        if (byTab) {
            window.Focus(Control("SpinEdit3"));
            window.PressKey(VK_TAB);
            ASSERT_TRUE(window.WaitUntil([&] { return window.Focused() == start; }, 10s));
        } else {
            window.Focus(start);
        }
        window.PressKey(VK_RETURN);
        EXPECT_TRUE(window.WaitUntil([&] { return !window.Text(log).empty(); }, 30s))
            << "Enter did not start a run";
        EXPECT_TRUE(window.WaitUntil([&] { return IsWindowVisible(log) != 0; }, 30s));
    }

    // Enter on the check box clicks neither button; Space then ticks the box, after the Enter.
    window.SetText(log, L"");
    HWND checkBox = Control(form::kBlessedControl);
    window.Focus(checkBox);
    window.PressKey(VK_RETURN);
    window.PressKey(VK_SPACE);
    EXPECT_TRUE(
        window.WaitUntil([&] { return window.Send(checkBox, BM_GETCHECK) == BST_CHECKED; }, 10s));
    EXPECT_EQ(window.Text(log), L"");
    window.PressKey(VK_SPACE);
    EXPECT_TRUE(
        window.WaitUntil([&] { return window.Send(checkBox, BM_GETCHECK) == BST_UNCHECKED; }, 10s));

    window.SetText(Control("SpinEdit4"), L"15");
    window.SetText(Control("SpinEdit2"), L"40");
    window.SetText(Control("SpinEdit3"), L"100");
}

// The field's text once the keys before have been taken: End, which every field takes as the
// edit control has it, moves the caret to the end of the text.
std::wstring TextAfterKeys(const RunningWindow& window, HWND field) {
    window.PressKey(VK_END);
    std::wstring text;
    window.WaitUntil(
        [&] {
            text = window.Text(field);
            const int end = static_cast<int>(text.size());
            return window.Selection(field) == std::make_pair(end, end);
        },
        10s);
    return text;
}

enum class ClipboardAction { Paste, Cut, Copy };

// Each of the clipboard's keys, and the item of the field's context menu, does to every field
// what Ctrl+V, Ctrl+X or Ctrl+C does: the same rules, whichever way the user asks.
TEST_F(WindowTest, EveryWayToPasteCutAndCopyFollowsTheFieldsRules) {
    RunningWindow& window = *window_;
    window.Activate();
    struct Field {
        const char* name;
        const wchar_t* text;
        int selectionStart;
        int selectionEnd;
    };
    // A selection that is no caret at the end, so that End moves the caret.
    const Field fields[] = {
        {"MaskEdit1", L"000'000'000'000", 4, 6},
        {"MaskEdit3", L"123'456'789'012", 1, 5},
        {"MaskEdit4", L"000'000'000'000", 0, 2},
        {"MaskEdit5", L"999'000'000'000", 2, 3},
        {"MaskEdit6", L"000'000'000'000", 8, 11},
        {"SpinEdit4", L"15", 0, 2},
        {"SpinEdit2", L"40", 0, 1},
        {"SpinEdit3", L"100", 0, 3},
    };
    struct Way {
        const char* name;
        WORD key;
        unsigned modifiers;
        UINT menuCommand;  // the context menu's item instead of a key
    };
    struct Action {
        ClipboardAction action;
        Way reference;
        std::vector<Way> others;
    };
    const Action actions[] = {
        {ClipboardAction::Paste,
         {"Ctrl+V", 'V', RunningWindow::kControl, 0},
         {{"Shift+Insert", VK_INSERT, RunningWindow::kShift, 0}, {"menu Paste", 0, 0, WM_PASTE}}},
        {ClipboardAction::Cut,
         {"Ctrl+X", 'X', RunningWindow::kControl, 0},
         {{"Shift+Delete", VK_DELETE, RunningWindow::kShift, 0}, {"menu Cut", 0, 0, WM_CUT}}},
        {ClipboardAction::Copy,
         {"Ctrl+C", 'C', RunningWindow::kControl, 0},
         {{"Ctrl+Insert", VK_INSERT, RunningWindow::kControl, 0}, {"menu Copy", 0, 0, WM_COPY}}},
    };
    constexpr std::wstring_view kClipboard = L"abc12";

    const auto play = [&](HWND field, const Field& start, const Way& way) {
        // Every position filled, so that the field may be left for a new editing.
        window.SetText(field, start.text);
        EnterAnew(field);
        window.Select(field, start.selectionStart, start.selectionEnd);
        wintest::SetClipboardText(kClipboard);
        if (way.menuCommand == 0) {
            window.PressKey(way.key, way.modifiers);
        } else {
            window.Click(field, {3, 5}, true);
            HWND menu = window.WaitForMenu(10s);
            if (menu == nullptr) {
                ADD_FAILURE() << "no context menu";
                return std::make_pair(std::wstring(), std::wstring());
            }
            window.Type(std::wstring(1, wintest::EditMenuKey(way.menuCommand)));
            if (!window.WaitUntil([&] { return !IsWindow(menu) || !IsWindowVisible(menu); }, 10s)) {
                ADD_FAILURE() << "the menu's item was not chosen";
                window.PressKey(VK_ESCAPE);
            }
        }
        const std::wstring text = TextAfterKeys(window, field);
        return std::make_pair(text, wintest::ClipboardText());
    };

    for (const Field& start : fields) {
        HWND field = Control(start.name);
        for (const Action& action : actions) {
            const auto reference = play(field, start, action.reference);
            for (const Way& way : action.others) {
                SCOPED_TRACE(std::string(start.name) + ": " + way.name + " as " +
                             action.reference.name);
                const auto played = play(field, start, way);
                EXPECT_EQ(win::Utf8(played.first), win::Utf8(reference.first));
                EXPECT_EQ(win::Utf8(played.second), win::Utf8(reference.second));
            }
        }
        window.SetText(field, start.text);
    }
    window.SetText(Control("SpinEdit4"), L"15");
    window.SetText(Control("SpinEdit2"), L"40");
    window.SetText(Control("SpinEdit3"), L"100");
}

// The up-down control of a spin field.
HWND UpDownOf(HWND field) {
    if (HWND inside = FindWindowExW(field, nullptr, UPDOWN_CLASSW, nullptr)) {
        return inside;
    }
    for (HWND sibling = FindWindowExW(GetParent(field), nullptr, UPDOWN_CLASSW, nullptr);
         sibling != nullptr;
         sibling = FindWindowExW(GetParent(field), sibling, UPDOWN_CLASSW, nullptr)) {
        if (reinterpret_cast<HWND>(SendMessageW(sibling, UDM_GETBUDDY, 0, 0)) == field) {
            return sibling;
        }
    }
    return nullptr;
}

POINT UpArrow(HWND upDown) {
    RECT arrows{};
    GetClientRect(upDown, &arrows);
    return {arrows.right / 2, arrows.bottom / 4};
}

POINT DownArrow(HWND upDown) {
    RECT arrows{};
    GetClientRect(upDown, &arrows);
    return {arrows.right / 2, arrows.bottom * 3 / 4};
}

// A press on another control while a money field with a blank refuses to be left shows the mask
// error, and the press does nothing: no arrow steps, no button clicks.
TEST_F(WindowTest, APressThatWouldLeaveAnUnfilledMoneyFieldDoesNothing) {
    RunningWindow& window = *window_;
    window.Activate();
    struct Press {
        const char* name;
        const char* control;
        bool upArrow;  // on the spin field's up arrow, or down arrow; elsewhere the middle
        bool onArrows;
    };
    const Press presses[] = {
        {"the item count's up arrow", "SpinEdit4", true, true},
        {"the experiments' down arrow", "SpinEdit3", false, true},
        {"the check box", "CheckBox1", false, false},
        {"START", "Button1", false, false},
        {"Exit", "Button2", false, false},
    };
    HWND field = Control("MaskEdit1");
    HWND log = Control(form::kLogControl);
    for (const Press& press : presses) {
        SCOPED_TRACE(press.name);
        window.SetText(log, L"");
        EnterAnew(field);
        window.Select(field, 5, 5);
        window.PressKey(VK_DELETE);
        ASSERT_TRUE(
            window.WaitUntil([&] { return window.Text(field) == L"000'0_0'000'000"; }, 10s));
        HWND target = Control(press.control);
        const std::wstring before = window.Text(target);
        if (press.onArrows) {
            HWND upDown = UpDownOf(target);
            ASSERT_NE(upDown, nullptr);
            window.Click(upDown, press.upArrow ? UpArrow(upDown) : DownArrow(upDown));
        } else {
            window.Click(target);
        }
        HWND box = window.WaitForOwnedWindow(30s);
        ASSERT_NE(box, nullptr) << "no mask error";
        EXPECT_EQ(window.Text(target), before);
        window.Post(GetDlgItem(box, IDOK), BM_CLICK);
        EXPECT_TRUE(window.WaitUntil([&] { return !IsWindow(box); }, 30s));
        EXPECT_TRUE(window.WaitUntil([&] { return window.Focused() == field; }, 10s));
        EXPECT_EQ(window.Text(target), before);
        EXPECT_EQ(window.Send(Control(form::kBlessedControl), BM_GETCHECK), BST_UNCHECKED);
        EXPECT_EQ(window.Text(log), L"");
        window.SetText(field, L"000'000'000'000");
    }
    EXPECT_EQ(window.WaitForExit(0ms), static_cast<DWORD>(STILL_ACTIVE));
}

// A held arrow steps once, again after 400 ms, then every 100 ms; the times are read from the
// field's text as it changes, so a slow machine can only make them later, never earlier.
TEST_F(WindowTest, AHeldArrowRepeatsAfter400MsThenEvery100Ms) {
    RunningWindow& window = *window_;
    window.Activate();
    HWND field = Control("SpinEdit3");
    HWND upDown = UpDownOf(field);
    ASSERT_NE(upDown, nullptr);
    using Clock = std::chrono::steady_clock;
    const auto hold = [&] {
        window.SetText(field, L"100");
        std::vector<Clock::time_point> steps;
        std::wstring shown = window.Text(field);
        window.PressMouse(upDown, UpArrow(upDown));
        const auto deadline = Clock::now() + 30s;
        while (steps.size() < 12 && Clock::now() < deadline) {
            const std::wstring now = window.Text(field);
            if (now != shown) {
                shown = now;
                steps.push_back(Clock::now());
            }
            Sleep(1);
        }
        window.ReleaseMouse();
        return steps;
    };
    const auto ms = [](Clock::duration duration) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
    };
    for (int attempt = 1;; ++attempt) {
        const std::vector<Clock::time_point> steps = hold();
        ASSERT_EQ(steps.size(), 12u) << "the arrow stepped " << steps.size() << " times";
        const auto delay = ms(steps[1] - steps[0]);
        std::vector<long long> intervals;
        for (std::size_t i = 2; i < steps.size(); ++i) {
            intervals.push_back(ms(steps[i] - steps[i - 1]));
        }
        std::sort(intervals.begin(), intervals.end());
        const long long interval = intervals[intervals.size() / 2];
        EXPECT_GE(delay, 390) << "the first repeat came early";
        EXPECT_GE(interval, 90) << "the repeats came too often";
        if (delay < 390 || interval < 90 || (delay < 480 && interval < 130) || attempt == 3) {
            EXPECT_LT(delay, 480) << "the first repeat came late, three times";
            EXPECT_LT(interval, 130) << "the repeats came too seldom, three times";
            break;
        }
    }
    window.SetText(field, L"100");
}

// The log's context menu has the edit control's own items in the user's language, as the
// fields' menus have, and the window's command after them: for a Russian user the Russian key of
// "Вставить" pastes.
TEST_F(WindowTest, TheLogsMenuSpeaksTheUsersLanguage) {
    ASSERT_EQ(PRIMARYLANGID(GetUserDefaultUILanguage()), LANG_RUSSIAN)
        << "the window tests run for a Russian user (wine-run-in-russian.sh)";
    RunningWindow& window = *window_;
    ShowTheLog();
    window.Activate();
    HWND log = Control(form::kLogControl);
    window.SetText(log, L"");
    window.Focus(log);
    wintest::SetClipboardText(L"вставлено");
    window.Click(log, {20, 20}, true);
    HWND menu = window.WaitForMenu(10s);
    ASSERT_NE(menu, nullptr) << "no context menu";
    window.Type(std::wstring(1, wintest::EditMenuKey(WM_PASTE)));
    EXPECT_TRUE(window.WaitUntil([&] { return window.Text(log) == L"вставлено"; }, 10s))
        << "the key of \"Вставить\" did not paste";
    if (IsWindow(menu) && IsWindowVisible(menu)) {
        window.PressKey(VK_ESCAPE);
    }
    window.SetText(log, L"");
}

// A paste that would make a line longer than the log lays out in a moment is refused with a word
// at once; a shorter one is taken, its line breaks those of the edit control.
TEST_F(WindowTest, APasteOfALineTooLongForTheLogIsRefused) {
    RunningWindow& window = *window_;
    ShowTheLog();
    window.Activate();
    HWND log = Control(form::kLogControl);
    std::wstring emoji;
    while (emoji.size() < 100'000) {
        emoji += L"\U0001F600";
    }
    const std::wstring longest(win::LogEdit::kLongestPastedLine, L'ж');
    const std::wstring almost(win::LogEdit::kLongestPastedLine - 5, L'x');
    const std::wstring brokenByLineFeeds = std::wstring(9000, L'y') + L"\n" +
                                           std::wstring(9000, L'y') + L"\n" +
                                           std::wstring(9000, L'y');
    const struct {
        const char* name;
        std::wstring log;  // the caret at its end
        std::wstring pasted;
        bool taken;
        std::wstring logAfter;
    } cases[] = {
        {"a line as long as the log takes", L"", longest, true, longest},
        {"a character more", L"", longest + L"ж", false, L""},
        {"100,000 units of emoji", L"", emoji, false, L""},
        {"joining the line of the caret", L"1\r\n" + almost, L"abcdef", false, L"1\r\n" + almost},
        {"joining it to the limit", L"1\r\n" + almost, L"abcde", true,
         L"1\r\n" + almost + L"abcde"},
        {"lines broken by line feeds", L"", brokenByLineFeeds, true,
         std::wstring(9000, L'y') + L"\r\n" + std::wstring(9000, L'y') + L"\r\n" +
             std::wstring(9000, L'y')},
        {"breaks of every system", L"", L"a\nb\rc\r\nd", true, L"a\r\nb\r\nc\r\nd"},
    };
    for (const auto& paste : cases) {
        SCOPED_TRACE(paste.name);
        window.SetText(log, paste.log);
        window.Focus(log);
        const auto end = static_cast<int>(paste.log.size());
        window.Select(log, end, end);
        wintest::SetClipboardText(paste.pasted);
        window.PressKey('V', RunningWindow::kControl);
        if (paste.taken) {
            EXPECT_TRUE(window.WaitUntil([&] { return window.Text(log) == paste.logAfter; }, 30s));
            continue;
        }
        HWND box = window.WaitForOwnedWindow(30s);
        ASSERT_NE(box, nullptr) << "no word on the refused paste";
        EXPECT_NE(wintest::StaticTexts(box).find(
                      L"Журнал не принимает строки длиннее 10'000 знаков: вставка отменена."),
                  std::wstring::npos)
            << win::Utf8(wintest::StaticTexts(box));
        window.Post(GetDlgItem(box, IDOK), BM_CLICK);
        EXPECT_TRUE(window.WaitUntil([&] { return !IsWindow(box); }, 30s));
        EXPECT_EQ(window.Text(log), paste.logAfter);
    }
    window.SetText(log, L"");
}

// Every number a spin field's range allows shows whole in its text area, clear of the arrows:
// in Tahoma, and in the font that stands in for it where Tahoma is missing (Wine's choice for an
// unknown face is the one it makes for a missing Tahoma).
TEST_F(WindowTest, SpinFieldsShowEveryDigitOfTheirRange) {
    RunningWindow& window = *window_;
    const win::Scale scale{static_cast<int>(GetDpiForWindow(window.Window()))};
    const form::FontDescription& font = form::MainWindow().textFont;
    struct Face {
        const wchar_t* asked;
        bool isTahoma;
    };
    HDC context = GetDC(nullptr);
    for (const Face face : {Face{L"Tahoma", true}, Face{L"No Such Face", false}}) {
        HFONT made =
            CreateFontW(-MulDiv(font.points, scale.dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                        FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS, face.asked);
        const HGDIOBJ previous = SelectObject(context, made);
        wchar_t got[LF_FACESIZE]{};
        GetTextFaceW(context, LF_FACESIZE, got);
        EXPECT_EQ(std::wstring_view(got) == L"Tahoma", face.isTahoma) << win::Utf8(got);
        for (const form::ControlDescription& control : form::Controls()) {
            if (control.kind != form::ControlKind::SpinField || !control.visible) {
                continue;
            }
            SCOPED_TRACE(std::string(control.name) + " in " + win::Utf8(got));
            RECT text{};
            window.Send(Control(control.name), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
            int widest = 0;
            std::wstring widestNumber;
            for (int value = control.spin.minimum; value <= control.spin.maximum; ++value) {
                const std::wstring number = std::to_wstring(value);
                SIZE extent{};
                GetTextExtentPoint32W(context, number.c_str(), static_cast<int>(number.size()),
                                      &extent);
                if (extent.cx > widest) {
                    widest = extent.cx;
                    widestNumber = number;
                }
            }
            // And the caret after it.
            EXPECT_LT(widest, text.right - text.left)
                << win::Utf8(widestNumber) << " is " << widest << " pixels wide";
            RECT arrows{};
            GetWindowRect(UpDownOf(Control(control.name)), &arrows);
            POINT textRight{text.right, 0};
            ClientToScreen(Control(control.name), &textRight);
            EXPECT_LE(textRight.x, arrows.left) << "the text runs under the arrows";
        }
        SelectObject(context, previous);
        DeleteObject(made);
    }
    ReleaseDC(nullptr, context);
}

// Enter on Exit ends the program, however the focus came to it.
TEST(WindowExitTest, EnterOnExitEndsTheProgram) {
    for (const bool byTab : {true, false}) {
        SCOPED_TRACE(byTab ? "focused by Tab" : "focused as a click focuses");
        RunningWindow window(g_program);
        window.Activate();
        HWND exit = window.Control("Button2");
        if (byTab) {
            window.Focus(window.Control(form::kLogControl));
            window.PressKey(VK_TAB);
            ASSERT_TRUE(window.WaitUntil([&] { return window.Focused() == exit; }, 10s));
        } else {
            window.Focus(exit);
        }
        window.PressKey(VK_RETURN);
        EXPECT_EQ(window.WaitForExit(30s), 0u);
    }
}

// Under the frame the system draws, whatever its size and the dpi: the client area is what the
// layout needs, the window is that and the frame, and every control lies inside the client area,
// "Выход" and the credit line too.
TEST(WindowFrameTest, EveryControlLiesInsideTheClientArea) {
    RunningWindow window(g_program);
    HWND shown = window.Window();
    const int dpi = static_cast<int>(GetDpiForWindow(shown));
    if (const char* expected = std::getenv("ENCHANT_EXPECTED_DPI")) {
        EXPECT_EQ(dpi, std::atoi(expected)) << "the window's dpi";
    }
    const win::Scale scale{dpi};
    const form::Size layout = form::MainWindow().clientSize;
    RECT client{};
    GetClientRect(shown, &client);
    EXPECT_EQ(client.right, scale(layout.width));
    EXPECT_EQ(client.bottom, ClientHeight(shown));
    EXPECT_GE(client.bottom, scale(layout.height));
    RECT outer{};
    GetWindowRect(shown, &outer);
    POINT origin{0, 0};
    ClientToScreen(shown, &origin);
    std::printf("at %d dpi the frame takes %ld, %ld, %ld and %ld pixels\n", dpi,
                origin.x - outer.left, origin.y - outer.top, outer.right - origin.x - client.right,
                outer.bottom - origin.y - client.bottom);
    const SIZE expected = OuterSize(shown, layout.width);
    EXPECT_EQ(outer.right - outer.left, expected.cx);
    EXPECT_EQ(outer.bottom - outer.top, expected.cy);
    for (const form::ControlDescription& control : form::Controls()) {
        HWND child = window.Control(control.name);
        if (!IsWindowVisible(child)) {
            continue;
        }
        RECT place{};
        GetWindowRect(child, &place);
        MapWindowPoints(nullptr, shown, reinterpret_cast<POINT*>(&place), 2);
        RECT inside{};
        IntersectRect(&inside, &place, &client);
        EXPECT_TRUE(EqualRect(&inside, &place))
            << control.name << " at " << place.left << ", " << place.top << " to " << place.right
            << ", " << place.bottom << " in " << client.right << " × " << client.bottom;
    }
    // A label's text, which grows with the font, runs into no other control.
    const auto placeOf = [&](const form::ControlDescription& control) {
        RECT place{};
        GetWindowRect(window.Control(control.name), &place);
        return place;
    };
    for (const form::ControlDescription& label : form::Controls()) {
        if (label.kind != form::ControlKind::Label || !label.visible || !label.coveredBy.empty()) {
            continue;
        }
        for (const form::ControlDescription& other : form::Controls()) {
            const RECT labelPlace = placeOf(label);
            const RECT otherPlace = placeOf(other);
            RECT overlap{};
            EXPECT_TRUE(&other == &label || !other.visible || !other.coveredBy.empty() ||
                        !IntersectRect(&overlap, &labelPlace, &otherPlace))
                << label.name << " runs into " << other.name;
        }
    }
}

TEST(WindowExitTest, ExitDuringARunEndsTheProgramAfterTheRun) {
    RunningWindow window(g_program);
    window.SetText(window.Control("SpinEdit4"), L"30");
    window.SetText(window.Control("SpinEdit2"), L"100");
    window.SetText(window.Control("SpinEdit3"), L"1000");
    window.Post(window.Control("Button1"), BM_CLICK);
    HWND log = window.Control(form::kLogControl);
    ASSERT_TRUE(window.WaitUntil([&] { return !IsWindowVisible(log); }, 30s));
    // Read before Exit: the run may end, and the program with it, at any moment after.
    const std::wstring caption = window.Text(window.Control(form::kCaptionControl));
    window.Post(window.Control("Button2"), BM_CLICK);
    EXPECT_EQ(window.WaitForExit(300s), 0u) << "the caption during the run: " << win::Utf8(caption);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // Places and sizes in the screen's pixels, as the window, which is aware of its dpi, has them.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    // For the controls' accessible objects.
    CoInitialize(nullptr);
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: window-test [GTEST OPTIONS] PATH-TO-enchant-calc.exe\n");
        return 2;
    }
    g_program = argv[1];
    return RUN_ALL_TESTS();
}
