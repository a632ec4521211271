// The Windows "Точный расчет" dialog driven through the Windows API as a user would: the test
// opens it over a window of its own and, from a second thread, reads the tables and the chart,
// walks the controls with Tab, presses "Копировать" and reads the clipboard, and closes it with
// the keys that close it. A watchdog ends the program if the dialog ever stops answering.
//   exact-odds-dialog-test          run the checks; exit status 0 when all pass (with
//                                   ENCHANT_EXPECTED_DPI set, the screen's scale is checked too)
//   exact-odds-dialog-test --show   only show the dialog, until it is closed (for a screenshot)

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "EnchantRun.h"
#include "ExactOdds.h"
#include "ExactOddsContents.h"
#include "ExactOddsDialog.h"
#include "FormDescription.h"
#include "WideText.h"

namespace {

using win::Utf8;
using win::Wide;
using win::WindowText;

int failures = 0;

void Check(bool passed, const std::string& what) {
    if (!passed) {
        ++failures;
        std::fprintf(stderr, "FAILED: %s\n", what.c_str());
    }
}

void CheckEqual(const std::wstring& actual, const std::wstring& expected, const std::string& what) {
    Check(actual == expected,
          what + ": \"" + Utf8(actual) + "\", expected \"" + Utf8(expected) + "\"");
}

// The settings of the README's picture: item price 50'000, scroll price 1'500, 12 crystals at
// 300, and the shares of a run of 1000 experiments beside the exact bars.
form::ExactOddsContents PictureContents() {
    calc::ExactOddsSettings settings;
    settings.itemPrice = 50000;
    settings.scrollPrice = 1500;
    settings.crystalsPerItem = 12;
    settings.crystalPrice = 300;
    calc::RunTally tally;
    tally.experiments = 1000;
    const std::array<int, calc::kMaxLevel + 1> endedAt{0, 0, 0, 0, 99, 460, 310, 106, 21, 4};
    for (std::size_t level = 0; level < endedAt.size(); ++level) {
        tally.experimentsEndedAt[level] = endedAt[level];
    }
    return form::MakeExactOddsContents(calc::ComputeExactOdds(settings), &tally, ",");
}

std::wstring ClassOf(HWND window) {
    std::array<wchar_t, 256> name{};
    return {name.data(), static_cast<std::size_t>(GetClassNameW(window, name.data(), 256))};
}

// Waits up to ten seconds for the condition: Wine on a busy machine can take seconds.
template <typename Condition>
bool WaitFor(Condition condition) {
    for (int hundredth = 0; hundredth < 1000; ++hundredth) {
        if (condition()) {
            return true;
        }
        Sleep(10);
    }
    return condition();
}

HWND FindDialog(DWORD thread) {
    HWND found = nullptr;
    WaitFor([&] {
        EnumThreadWindows(
            thread,
            [](HWND window, LPARAM result) -> BOOL {
                if (ClassOf(window) == L"#32770" && IsWindowVisible(window)) {
                    *reinterpret_cast<HWND*>(result) = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found != nullptr;
    });
    return found;
}

HWND FocusOf(DWORD thread) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(thread, &info);
    return info.hwndFocus;
}

// A key as the keyboard sends it to the control with the focus, through the dialog's loop.
void PressKey(DWORD thread, WPARAM key) {
    HWND focus = FocusOf(thread);
    PostMessageW(focus, WM_KEYDOWN, key, 1);
    PostMessageW(focus, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
}

std::wstring CellText(HWND list, int row, int column) {
    std::array<wchar_t, 256> text{};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(text.size());
    const auto length = SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                                     reinterpret_cast<LPARAM>(&item));
    return {text.data(), static_cast<std::size_t>(length)};
}

int ExpectedFormat(form::Alignment alignment) {
    switch (alignment) {
        case form::Alignment::Left:
            return LVCFMT_LEFT;
        case form::Alignment::Centre:
            return LVCFMT_CENTER;
        case form::Alignment::Right:
            return LVCFMT_RIGHT;
    }
    return -1;
}

// Every cell, header and column alignment, and rows that all show without scrolling.
void CheckTable(HWND list, const form::Table& table, const std::string& name) {
    Check(list != nullptr && ClassOf(list) == WC_LISTVIEWW, name + " is a list view");
    if (list == nullptr) {
        return;
    }
    HWND header = ListView_GetHeader(list);
    const int columns = Header_GetItemCount(header);
    Check(columns == static_cast<int>(table.alignment.size()), name + ": the number of columns");
    const bool headerShown = (GetWindowLongPtrW(list, GWL_STYLE) & LVS_NOCOLUMNHEADER) == 0;
    Check(headerShown == !table.header.empty(), name + ": a header only where form has one");
    for (int column = 0; column < columns && column < static_cast<int>(table.alignment.size());
         ++column) {
        std::array<wchar_t, 256> text{};
        LVCOLUMNW description{};
        description.mask = LVCF_FMT | LVCF_TEXT;
        description.pszText = text.data();
        description.cchTextMax = static_cast<int>(text.size());
        ListView_GetColumn(list, column, &description);
        const std::string where = name + ", column " + std::to_string(column);
        Check((description.fmt & LVCFMT_JUSTIFYMASK) ==
                  ExpectedFormat(table.alignment[static_cast<std::size_t>(column)]),
              where + ": alignment");
        if (!table.header.empty()) {
            CheckEqual(text.data(), Wide(table.header[static_cast<std::size_t>(column)]),
                       where + ": header");
        }
    }
    const int rows = ListView_GetItemCount(list);
    Check(rows == static_cast<int>(table.rows.size()), name + ": the number of rows");
    for (int row = 0; row < rows && row < static_cast<int>(table.rows.size()); ++row) {
        const std::vector<std::string>& cells = table.rows[static_cast<std::size_t>(row)];
        for (int column = 0; column < static_cast<int>(cells.size()); ++column) {
            CheckEqual(
                CellText(list, row, column), Wide(cells[static_cast<std::size_t>(column)]),
                name + ", row " + std::to_string(row) + ", column " + std::to_string(column));
        }
    }
    RECT client{};
    GetClientRect(list, &client);
    RECT lastRow{};
    ListView_GetItemRect(list, rows - 1, &lastRow, LVIR_BOUNDS);
    Check(lastRow.bottom <= client.bottom && lastRow.right <= client.right,
          name + ": every row and column shows whole");
    const LONG_PTR style = GetWindowLongPtrW(list, GWL_STYLE);
    Check((style & (WS_VSCROLL | WS_HSCROLL)) == 0, name + ": no scroll bar");
}

void CheckFont(HWND control, int dpi, const std::string& name) {
    LOGFONTW font{};
    const auto handle = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    Check(handle != nullptr && GetObjectW(handle, sizeof font, &font) == sizeof font,
          name + " has a font of its own");
    const form::FontDescription& text = form::MainWindow().textFont;
    CheckEqual(font.lfFaceName, Wide(text.family), name + ": font family");
    Check(font.lfHeight == -MulDiv(text.pixelHeight, dpi, USER_DEFAULT_SCREEN_DPI),
          name + ": font height " + std::to_string(font.lfHeight));
}

std::wstring ClipboardText() {
    std::wstring text;
    if (!WaitFor([] { return OpenClipboard(nullptr) != FALSE; })) {
        return L"(the clipboard could not be opened)";
    }
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void SetClipboardText(const std::wstring& text) {
    if (!WaitFor([] { return OpenClipboard(nullptr) != FALSE; })) {
        return;
    }
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

std::wstring WithCarriageReturns(const std::string& text) {
    std::wstring result;
    for (wchar_t character : Wide(text)) {
        if (character == L'\n') {
            result += L'\r';
        }
        result += character;
    }
    return result;
}

// What the user sees and reads, the focus and Tab, and "Копировать"; then Escape closes it.
void CheckDialog(HWND dialog, HWND owner, DWORD thread, const form::ExactOddsContents& contents) {
    CheckEqual(WindowText(dialog), Wide(form::kExactOddsTitle), "the dialog's title");
    Check(GetWindow(dialog, GW_OWNER) == owner, "the window owns the dialog");
    Check(!IsWindowEnabled(owner), "the window takes no input while the dialog is open");

    HWND levels = GetDlgItem(dialog, kExactOddsLevelTableId);
    HWND amounts = GetDlgItem(dialog, kExactOddsAmountTableId);
    HWND chart = GetDlgItem(dialog, kExactOddsChartId);
    HWND copy = GetDlgItem(dialog, kExactOddsCopyButtonId);
    HWND close = GetDlgItem(dialog, kExactOddsCloseButtonId);
    CheckTable(levels, contents.levels, "the level table");
    CheckTable(amounts, contents.amounts, "the amount table");

    // The chart is read by its name, the chart in words.
    CheckEqual(WindowText(chart), Wide(form::ChartDescription(contents)), "the chart's name");
    RECT chartRect{};
    GetClientRect(chart, &chartRect);
    Check(IsWindowVisible(chart) && chartRect.right > 0 && chartRect.bottom > 0, "the chart shows");
    CheckEqual(WindowText(copy), Wide(form::kCopyButtonText), "the copy button");
    CheckEqual(WindowText(close), Wide(form::kCloseButtonText), "the close button");
    Check((GetWindowLongPtrW(close, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON,
          "\"Закрыть\" is the default button");

    const int dpi = static_cast<int>(GetDpiForWindow(dialog));
    std::array<wchar_t, 16> expected{};
    if (GetEnvironmentVariableW(L"ENCHANT_EXPECTED_DPI", expected.data(), 16) > 0) {
        Check(dpi == _wtoi(expected.data()),
              "the dialog at the screen's scale: " + std::to_string(dpi) + " dpi");
    }
    const std::pair<HWND, const char*> controls[] = {
        {levels, "the level table"}, {amounts, "the amount table"}, {chart, "the chart"},
        {copy, "the copy button"},   {close, "the close button"},
    };
    for (const auto& [control, name] : controls) {
        CheckFont(control, dpi, name);
        RECT place{};
        RECT client{};
        GetWindowRect(control, &place);
        GetClientRect(dialog, &client);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
        Check(place.left >= 0 && place.top >= 0 && place.right <= client.right &&
                  place.bottom <= client.bottom,
              std::string(name) + " lies inside the dialog");
    }

    // Once the dialog is active, which the window manager may take a moment over.
    Check(WaitFor([&] { return FocusOf(thread) == close; }),
          "\"Закрыть\" has the focus when the dialog opens");
    SetClipboardText(L"before the copy");
    SendMessageW(copy, BM_CLICK, 0, 0);
    CheckEqual(ClipboardText(), WithCarriageReturns(form::TabSeparatedText(contents)),
               "\"Копировать\" puts the tables on the clipboard");
    Check(IsWindow(dialog), "\"Копировать\" leaves the dialog open");

    // Clicked, the button took the focus; Tab goes round from "Закрыть" again.
    PostMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(close), TRUE);
    Check(WaitFor([&] { return FocusOf(thread) == close; }), "the focus back on \"Закрыть\"");
    const std::pair<HWND, const char*> tabOrder[] = {
        {levels, "the level table"},
        {amounts, "the amount table"},
        {copy, "the copy button"},
        {close, "the close button"},
    };
    for (const auto& [control, name] : tabOrder) {
        PressKey(thread, VK_TAB);
        Check(WaitFor([&, control = control] { return FocusOf(thread) == control; }),
              std::string("Tab goes on to ") + name);
    }
}

struct Closing {
    const char* name;
    int tabs;  // from "Закрыть", which has the focus when the dialog opens
    WPARAM key;
    bool closes;
};

// Escape anywhere, and Enter on the tables or the default button, close it as in the Qt dialog;
// Enter on "Копировать" presses that button instead.
constexpr Closing kClosings[] = {
    {"Escape on \"Закрыть\"", 0, VK_ESCAPE, true},
    {"Enter on \"Закрыть\"", 0, VK_RETURN, true},
    {"Enter on the level table", 1, VK_RETURN, true},
    {"Escape on the amount table", 2, VK_ESCAPE, true},
    {"Enter on \"Копировать\"", 3, VK_RETURN, false},
};

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND NewOwner() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = OwnerProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"ExactOddsDialogTestOwner";
    RegisterClassExW(&windowClass);
    HWND owner = CreateWindowExW(0, windowClass.lpszClassName, L"Расчет заточки",
                                 WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 553, 601, nullptr,
                                 nullptr, windowClass.hInstance, nullptr);
    UpdateWindow(owner);
    return owner;
}

}  // namespace

int main(int argc, char** argv) {
    // As the window's manifest asks.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    const form::ExactOddsContents contents = PictureContents();
    HWND owner = NewOwner();
    if (argc > 1 && std::string(argv[1]) == "--show") {
        ShowExactOddsDialog(owner, contents);
        return 0;
    }

    std::atomic<bool> done = false;
    std::thread watchdog([&done] {
        for (int second = 0; second < 180 && !done; ++second) {
            Sleep(1000);
        }
        if (!done) {
            std::fprintf(stderr, "FAILED: the dialog did not answer within three minutes\n");
            std::fflush(stderr);
            ExitProcess(2);
        }
    });

    const DWORD thread = GetCurrentThreadId();
    bool first = true;
    for (const Closing& closing : kClosings) {
        std::thread driver([&] {
            HWND dialog = FindDialog(thread);
            Check(dialog != nullptr, std::string(closing.name) + ": the dialog opens");
            if (dialog == nullptr) {
                PostThreadMessageW(thread, WM_QUIT, 0, 0);
                return;
            }
            if (first) {
                CheckDialog(dialog, owner, thread, contents);
                Check(WaitFor([&] { return FocusOf(thread) == GetDlgItem(dialog, IDCANCEL); }),
                      "Tab came round to \"Закрыть\"");
            }
            // Each key goes to the control with the focus, so the next waits for Tab to move it.
            for (int tab = 0; tab < closing.tabs; ++tab) {
                const HWND before = FocusOf(thread);
                PressKey(thread, VK_TAB);
                Check(WaitFor([&] { return FocusOf(thread) != before; }),
                      std::string(closing.name) + ": Tab moves the focus");
            }
            if (!closing.closes) {
                SetClipboardText(L"before the key");
            }
            PressKey(thread, closing.key);
            if (closing.closes) {
                Check(WaitFor([&] { return !IsWindow(dialog); }),
                      std::string(closing.name) + " closes the dialog");
            } else {
                Check(WaitFor([&] { return ClipboardText() != L"before the key"; }) &&
                          IsWindow(dialog),
                      std::string(closing.name) + " copies and leaves the dialog open");
            }
            if (IsWindow(dialog)) {
                PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            }
        });
        ShowExactOddsDialog(owner, contents);
        driver.join();
        Check(IsWindowEnabled(owner), std::string(closing.name) + ": the window takes input again");
        first = false;
    }

    done = true;
    watchdog.join();
    DestroyWindow(owner);
    std::printf("%s\n", failures == 0 ? "all checks passed" : "some checks failed");
    return failures == 0 ? 0 : 1;
}
