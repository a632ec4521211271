// enchant-calc.exe under Wine, driven from outside: the field scripts of form/ through the real
// edit controls, the frame's sizes, the controls' names for screen readers, START and its log,
// the error box, F2, and Exit during a run.

#include <gtest/gtest.h>
#include <oleacc.h>

#include <memory>
#include <sstream>

#include "EnchantRun.h"
#include "FieldScripts.h"
#include "FormDescription.h"
#include "RandomSource.h"
#include "RunHost.h"
#include "RunningWindow.h"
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
    const auto [start, end] = window.Selection(edit);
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

// The window around a client area of that width and the layout's height, with the frame the
// system draws at the window's dpi.
SIZE OuterSize(HWND window, int clientWidth) {
    const win::Scale scale{static_cast<int>(GetDpiForWindow(window))};
    RECT outer{0, 0, scale(clientWidth), scale(form::MainWindow().clientSize.height)};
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

    static inline std::unique_ptr<RunningWindow> window_;
};

TEST_F(WindowTest, StartsAsTheDescriptionSays) {
    RunningWindow& window = *window_;
    EXPECT_EQ(window.Text(window.Window()), win::Wide(form::MainWindow().title));
    // The client area the layout needs, and the system's frame around it.
    const form::Size client = form::MainWindow().clientSize;
    RECT shown{};
    GetClientRect(window.Window(), &shown);
    EXPECT_EQ(shown.right, client.width);
    EXPECT_EQ(shown.bottom, client.height);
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
        EXPECT_EQ(rect.left, control.rect.left);
        EXPECT_EQ(rect.top, control.rect.top);
        if (control.kind != form::ControlKind::Label &&
            control.kind != form::ControlKind::SpinField) {
            EXPECT_EQ(rect.right - rect.left, control.rect.width);
            EXPECT_EQ(rect.bottom - rect.top, control.rect.height);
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

// Settings of a run whose every attempt succeeds: its log is the same whatever the seed.
class CertainRunHost final : public calc::RunHost {
  public:
    std::string log;
    std::string MoneyFieldText(calc::MoneyField field) override {
        return field == calc::MoneyField::ItemPrice ? "000'000'001'500" : "000'000'000'000";
    }
    std::int32_t CountValue(calc::CountField field) override {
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
    bool BlessedAfterPlus3() override { return false; }
    void ClearLog() override { log.clear(); }
    void AppendLogLine(std::string_view line) override {
        if (!log.empty()) {
            log += '\n';
        }
        log += line;
    }
    void SetLogVisible(bool) override {}
    void SetProgressCaption(std::string_view) override {}
    void ProcessPendingMessages() override {}
};

TEST_F(WindowTest, StartFillsTheLogAsTheRunnerDoes) {
    RunningWindow& window = *window_;
    window.SetText(Control("MaskEdit1"), L"000'000'001'500");
    window.SetText(Control("SpinEdit4"), L"4");
    window.SetText(Control("SpinEdit2"), L"100");
    window.SetText(Control("SpinEdit3"), L"3");
    window.Send(Control("Button1"), BM_CLICK);

    CertainRunHost expected;
    calc::SeededRandom random(1);
    calc::Run(expected, random, win::Utf8(win::UserDecimalSeparator()));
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

TEST_F(WindowTest, F2OpensTheExactOdds) {
    RunningWindow& window = *window_;
    window.Focus(Control(form::kLogControl));
    window.Post(Control(form::kLogControl), WM_KEYDOWN,
                VK_F1 + form::MainWindow().exactOddsFunctionKey - 1, 1);
    HWND dialog = window.WaitForOwnedWindow(30s);
    ASSERT_NE(dialog, nullptr) << "no dialog";
    window.Post(dialog, WM_CLOSE);
    EXPECT_TRUE(window.WaitUntil([&] { return !IsWindow(dialog); }, 30s));
}

TEST(WindowExitTest, ExitDuringARunEndsTheProgramAfterTheRun) {
    RunningWindow window(g_program);
    window.SetText(window.Control("SpinEdit4"), L"30");
    window.SetText(window.Control("SpinEdit2"), L"100");
    window.SetText(window.Control("SpinEdit3"), L"1000");
    window.Post(window.Control("Button1"), BM_CLICK);
    HWND log = window.Control(form::kLogControl);
    ASSERT_TRUE(window.WaitUntil([&] { return !IsWindowVisible(log); }, 30s));
    window.Post(window.Control("Button2"), BM_CLICK);
    // The run goes on meanwhile: its caption still counts.
    const std::wstring caption = window.Text(window.Control(form::kCaptionControl));
    EXPECT_EQ(window.WaitForExit(300s), 0u) << "last caption: " << win::Utf8(caption);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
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
