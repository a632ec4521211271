// The Windows "Точный расчет" dialog driven through the Windows API as a user would: the test
// opens it over a window of its own and, from a second thread, reads the tables and the chart,
// walks the controls with Tab, turns to "План" and chooses target levels there, presses
// "Копировать" and reads the clipboard, and closes it with the keys that close it. A watchdog
// ends the program if the dialog ever stops answering.
//   exact-odds-dialog-test             run the checks; exit status 0 when all pass (with
//                                      ENCHANT_EXPECTED_DPI set, the screen's scale is checked too)
//   exact-odds-dialog-test --show      only show the dialog, until it is closed (for a screenshot)
//   exact-odds-dialog-test --show-plan the same, turned to "План"

#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "EnchantRun.h"
#include "ExactOdds.h"
#include "ExactOddsContents.h"
#include "ExactOddsDialog.h"
#include "FieldScripts.h"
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

// The settings of the README's pictures: item price 50'000, scroll price 1'500, blessed price
// 7'000 (so that the plan has both scroll kinds), 12 crystals at 300, and the shares of a run of
// 1000 experiments beside the exact bars.
calc::ExactOddsSettings PictureSettings() {
    calc::ExactOddsSettings settings;
    settings.money.itemPrice = 50000;
    settings.money.scrollPrice = 1500;
    settings.money.blessedScrollPrice = 7000;
    settings.money.crystalsPerItem = 12;
    settings.money.crystalPrice = 300;
    return settings;
}

form::ExactOddsContents PictureContents() {
    calc::RunTally tally;
    tally.experiments = 1000;
    const std::array<int, calc::kMaxLevel + 1> endedAt{0, 0, 0, 0, 99, 460, 310, 106, 21, 4};
    for (std::size_t level = 0; level < endedAt.size(); ++level) {
        tally.experimentsEndedAt[level] = endedAt[level];
    }
    return form::MakeExactOddsContents(calc::ComputeExactOdds(PictureSettings()), &tally, ",");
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

// Ctrl+Tab, with Shift or without, as the keyboard gives it: pressed on the X display by
// xdotool, to the window with the focus. Wine reads the modifiers' state from the display again
// whenever the window manager moves the X focus, which a busy window manager may do late,
// after the dialog is in front; keys sent by SendInput would then lose their Ctrl in between.
void PressControlTab(bool shift) {
    std::wstring command = std::wstring(L"start.exe /wait /unix /usr/bin/xdotool key ") +
                           (shift ? L"ctrl+shift+Tab" : L"ctrl+Tab");
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &process)) {
        Check(false, "xdotool starts");
        return;
    }
    WaitForSingleObject(process.hProcess, 30'000);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    Check(status == 0, "xdotool presses Ctrl+Tab");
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

// Whether a table shows all its rows, scrolls down them, or, in a dialog held to the width of a
// small screen, scrolls sideways too.
enum class Rows { AllShown, Scroll, ScrollBothWays };

// Every cell, header and column alignment, and every column shown; all the rows too, unless the
// table scrolls down them.
void CheckTable(HWND list, const form::Table& table, const std::string& name,
                Rows rowsShown = Rows::AllShown) {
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
    const LONG_PTR style = GetWindowLongPtrW(list, GWL_STYLE);
    RECT lastRow{};
    if (rowsShown == Rows::AllShown) {
        ListView_GetItemRect(list, rows - 1, &lastRow, LVIR_BOUNDS);
        Check(lastRow.bottom <= client.bottom && lastRow.right <= client.right,
              name + ": every row and column shows whole");
        Check((style & (WS_VSCROLL | WS_HSCROLL)) == 0, name + ": no scroll bar");
    } else if (rowsShown == Rows::Scroll) {
        ListView_GetItemRect(list, ListView_GetTopIndex(list), &lastRow, LVIR_BOUNDS);
        Check(lastRow.right <= client.right, name + ": every column shows whole");
        Check((style & WS_HSCROLL) == 0, name + ": no scroll bar sideways");
    }
}

void CheckFont(HWND control, int dpi, const std::string& name) {
    LOGFONTW font{};
    const auto handle = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    Check(handle != nullptr && GetObjectW(handle, sizeof font, &font) == sizeof font,
          name + " has a font of its own");
    const form::FontDescription& text = form::MainWindow().textFont;
    CheckEqual(font.lfFaceName, Wide(text.family), name + ": font family");
    // The main window's text font, of its points at the dpi, as Windows makes a font.
    constexpr int kPointsPerInch = 72;
    Check(font.lfHeight == -MulDiv(text.points, dpi, kPointsPerInch),
          name + ": font height " + std::to_string(font.lfHeight));
}

// In the font of the text, and inside the rectangle (the dialog's client area, or the frame of
// the pages), in the dialog's coordinates.
void CheckFontAndPlace(HWND dialog, HWND control, int dpi, const RECT& inside,
                       const std::string& name) {
    CheckFont(control, dpi, name);
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    Check(place.left >= inside.left && place.top >= inside.top && place.right <= inside.right &&
              place.bottom <= inside.bottom,
          name + " lies inside " + std::to_string(inside.left) + "," + std::to_string(inside.top) +
              " to " + std::to_string(inside.right) + "," + std::to_string(inside.bottom) + ": " +
              std::to_string(place.left) + "," + std::to_string(place.top) + " to " +
              std::to_string(place.right) + "," + std::to_string(place.bottom));
}

// The part of the dialog that the tab control gives its pages, in the dialog's coordinates.
RECT PageArea(HWND dialog) {
    HWND pages = GetDlgItem(dialog, win::kExactOddsPagesId);
    RECT area{};
    GetClientRect(pages, &area);
    TabCtrl_AdjustRect(pages, FALSE, &area);
    MapWindowPoints(pages, dialog, reinterpret_cast<POINT*>(&area), 2);
    return area;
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

// From "Закрыть", Tab visits the controls in turn.
void CheckTabOrder(HWND dialog, DWORD thread,
                   const std::vector<std::pair<HWND, const char*>>& order) {
    HWND close = GetDlgItem(dialog, win::kExactOddsCloseButtonId);
    PostMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(close), TRUE);
    Check(WaitFor([&] { return FocusOf(thread) == close; }), "the focus on \"Закрыть\"");
    for (const auto& [control, name] : order) {
        PressKey(thread, VK_TAB);
        Check(WaitFor([&, control = control] { return FocusOf(thread) == control; }),
              std::string("Tab goes on to ") + name);
    }
}

// What the user sees and reads, the focus and Tab, and "Копировать"; then Escape closes it.
void CheckDialog(HWND dialog, HWND owner, DWORD thread, const form::ExactOddsContents& contents) {
    CheckEqual(WindowText(dialog), Wide(form::kExactOddsTitle), "the dialog's title");
    Check(GetWindow(dialog, GW_OWNER) == owner, "the window owns the dialog");
    Check(!IsWindowEnabled(owner), "the window takes no input while the dialog is open");

    HWND levels = GetDlgItem(dialog, win::kExactOddsLevelTableId);
    HWND amounts = GetDlgItem(dialog, win::kExactOddsAmountTableId);
    HWND chart = GetDlgItem(dialog, win::kExactOddsChartId);
    HWND copy = GetDlgItem(dialog, win::kExactOddsCopyButtonId);
    HWND close = GetDlgItem(dialog, win::kExactOddsCloseButtonId);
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
    // Two pages, the first shown.
    HWND pages = GetDlgItem(dialog, win::kExactOddsPagesId);
    Check(pages != nullptr && ClassOf(pages) == WC_TABCONTROLW, "the pages are a tab control");
    Check(TabCtrl_GetItemCount(pages) == 2, "two pages");
    const std::pair<int, std::string_view> titles[] = {{0, form::kOddsPageTitle},
                                                       {1, form::kPlanPageTitle}};
    for (const auto& [index, title] : titles) {
        std::array<wchar_t, 64> text{};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text.data();
        item.cchTextMax = static_cast<int>(text.size());
        TabCtrl_GetItem(pages, index, &item);
        CheckEqual(text.data(), Wide(title), "page " + std::to_string(index) + "'s title");
    }
    Check(TabCtrl_GetCurSel(pages) == 0, "the dialog opens on \"Шансы\"");
    for (const int id :
         {win::kExactOddsTargetLevelId, win::kExactOddsPlanTableId, win::kExactOddsBestChoiceId}) {
        Check(!IsWindowVisible(GetDlgItem(dialog, id)),
              "the plan's control " + std::to_string(id) + " is hidden on \"Шансы\"");
    }

    // On the screen from top to bottom, however small, with its buttons.
    RECT place{};
    GetWindowRect(dialog, &place);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor);
    Check(place.top >= monitor.rcWork.top && place.bottom <= monitor.rcWork.bottom,
          "the dialog within the work area's height");

    RECT client{};
    GetClientRect(dialog, &client);
    const RECT pageArea = PageArea(dialog);
    const std::pair<HWND, const char*> controls[] = {
        {levels, "the level table"}, {amounts, "the amount table"}, {chart, "the chart"}};
    for (const auto& [control, name] : controls) {
        CheckFontAndPlace(dialog, control, dpi, pageArea, name);
    }
    const std::pair<HWND, const char*> framed[] = {
        {pages, "the pages"}, {copy, "the copy button"}, {close, "the close button"}};
    for (const auto& [control, name] : framed) {
        CheckFontAndPlace(dialog, control, dpi, client, name);
    }

    // Once the dialog is active, which the window manager may take a moment over.
    Check(WaitFor([&] { return FocusOf(thread) == close; }),
          "\"Закрыть\" has the focus when the dialog opens");
    SetClipboardText(L"before the copy");
    SendMessageW(copy, BM_CLICK, 0, 0);
    CheckEqual(ClipboardText(), WithCarriageReturns(form::TabSeparatedText(contents)),
               "\"Копировать\" puts the tables on the clipboard");
    Check(IsWindow(dialog), "\"Копировать\" leaves the dialog open");

    // Clicked, the button took the focus; Tab goes round from "Закрыть" again, by the pages' tabs
    // and the page shown, as in the Qt dialog.
    CheckTabOrder(dialog, thread,
                  {{pages, "the pages"},
                   {levels, "the level table"},
                   {amounts, "the amount table"},
                   {copy, "the copy button"},
                   {close, "the close button"}});
}

std::wstring BoxItem(HWND box, int index) {
    std::wstring text(
        static_cast<std::size_t>(SendMessageW(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0)),
        L'\0');
    std::vector<wchar_t> buffer(text.size() + 1);
    SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(buffer.data()));
    return buffer.data();
}

// A click on a page's tab, as the mouse gives it.
void ClickTab(HWND pages, int index) {
    RECT tab{};
    TabCtrl_GetItemRect(pages, index, &tab);
    const LPARAM at = MAKELPARAM((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
    PostMessageW(pages, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(pages, WM_LBUTTONUP, 0, at);
}

void CheckCopies(HWND dialog, const std::string& expected, const std::string& what) {
    SetClipboardText(L"before the copy");
    SendMessageW(GetDlgItem(dialog, win::kExactOddsCopyButtonId), BM_CLICK, 0, 0);
    CheckEqual(ClipboardText(), WithCarriageReturns(expected), what);
}

// The plan's page shows the target chosen: its level, its table, its cheapest choice, and
// "Копировать" copies them.
void CheckShownTarget(HWND dialog, const form::PlanTargetContents& target) {
    const std::string name = "at " + target.name;
    CheckEqual(WindowText(GetDlgItem(dialog, win::kExactOddsTargetLevelId)), Wide(target.name),
               name + ": the level chosen");
    RECT place{};
    GetWindowRect(dialog, &place);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor);
    const bool heldToTheScreen =
        place.right - place.left >= monitor.rcWork.right - monitor.rcWork.left;
    CheckTable(GetDlgItem(dialog, win::kExactOddsPlanTableId), target.choices, name + ": the plan",
               heldToTheScreen ? Rows::ScrollBothWays : Rows::Scroll);
    CheckEqual(WindowText(GetDlgItem(dialog, win::kExactOddsBestChoiceId)), Wide(target.bestChoice),
               name + ": the cheapest choice");
    CheckCopies(dialog, target.copiedText, name + ": \"Копировать\" copies the plan shown");
}

bool ShowsPage(HWND dialog, int page) {
    const int shownId = page == 0 ? win::kExactOddsLevelTableId : win::kExactOddsPlanTableId;
    const int hiddenId = page == 0 ? win::kExactOddsPlanTableId : win::kExactOddsLevelTableId;
    return TabCtrl_GetCurSel(GetDlgItem(dialog, win::kExactOddsPagesId)) == page &&
           IsWindowVisible(GetDlgItem(dialog, shownId)) &&
           !IsWindowVisible(GetDlgItem(dialog, hiddenId));
}

// "План" reached with the keys, its levels chosen with the keys of a closed drop-down list, and
// "Шансы" again with a click on its tab.
void CheckPlanPage(HWND dialog, DWORD thread, const form::ExactOddsContents& contents) {
    HWND pages = GetDlgItem(dialog, win::kExactOddsPagesId);
    HWND label = GetDlgItem(dialog, win::kExactOddsTargetLabelId);
    HWND box = GetDlgItem(dialog, win::kExactOddsTargetLevelId);
    HWND table = GetDlgItem(dialog, win::kExactOddsPlanTableId);
    HWND sentence = GetDlgItem(dialog, win::kExactOddsBestChoiceId);
    PostMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pages), TRUE);
    Check(WaitFor([&] { return FocusOf(thread) == pages; }), "the pages' tabs take the focus");
    PressKey(thread, VK_RIGHT);
    Check(WaitFor([&] { return ShowsPage(dialog, 1); }), "the right arrow turns to \"План\"");
    for (const int id : {win::kExactOddsAmountTableId, win::kExactOddsChartId}) {
        Check(!IsWindowVisible(GetDlgItem(dialog, id)),
              "the odds' control " + std::to_string(id) + " is hidden on \"План\"");
    }

    CheckEqual(WindowText(label), Wide(form::kTargetLevelLabel), "the target level's label");
    Check(ClassOf(box) == WC_COMBOBOXW &&
              (GetWindowLongPtrW(box, GWL_STYLE) & CBS_DROPDOWNLIST) == CBS_DROPDOWNLIST,
          "the target level is a drop-down list");
    const auto& targets = contents.plan.targets;
    const auto count = static_cast<int>(SendMessageW(box, CB_GETCOUNT, 0, 0));
    Check(count == static_cast<int>(targets.size()), "a target level for every target");
    for (int index = 0; index < count && index < static_cast<int>(targets.size()); ++index) {
        CheckEqual(BoxItem(box, index), Wide(targets[static_cast<std::size_t>(index)].name),
                   "target level " + std::to_string(index));
    }
    CheckEqual(WindowText(box), L"+10", "\"План\" opens at +10");
    CheckShownTarget(dialog, *form::PlanTarget(contents.plan, form::kFirstShownTargetLevel));

    // Every control of the page within the pages' frame, the label before the box, the table's
    // rows above the sentence; the table shows a good part of its rows.
    const int dpi = static_cast<int>(GetDpiForWindow(dialog));
    const RECT pageArea = PageArea(dialog);
    const std::pair<HWND, const char*> controls[] = {
        {label, "the target level's label"},
        {box, "the target level"},
        {GetDlgItem(dialog, win::kExactOddsBudgetLabelId), "the budget's label"},
        {GetDlgItem(dialog, win::kExactOddsBudgetId), "the budget"},
        {table, "the plan's table"},
        {sentence, "the cheapest choice"}};
    for (const auto& [control, name] : controls) {
        CheckFontAndPlace(dialog, control, dpi, pageArea, name);
    }
    RECT labelPlace{};
    RECT boxPlace{};
    RECT tablePlace{};
    RECT sentencePlace{};
    GetWindowRect(label, &labelPlace);
    GetWindowRect(box, &boxPlace);
    GetWindowRect(table, &tablePlace);
    GetWindowRect(sentence, &sentencePlace);
    Check(labelPlace.right <= boxPlace.left && boxPlace.bottom <= tablePlace.top &&
              tablePlace.bottom <= sentencePlace.top,
          "the label, the box, the table and the sentence do not overlap");
    const int rowsShown = ListView_GetCountPerPage(table);
    Check(rowsShown >= 8, "the plan shows " + std::to_string(rowsShown) + " rows, at least 8");

    // Tab visits the pages' tabs, the target level and the plan, then the buttons.
    CheckTabOrder(dialog, thread,
                  {{pages, "the pages"},
                   {box, "the target level"},
                   {GetDlgItem(dialog, win::kExactOddsBudgetId), "the budget"},
                   {table, "the plan's table"},
                   {GetDlgItem(dialog, win::kExactOddsCopyButtonId), "the copy button"},
                   {GetDlgItem(dialog, win::kExactOddsCloseButtonId), "the close button"}});

    struct Pick {
        const char* key;
        WPARAM code;
        int level;
    };
    for (const Pick& pick :
         {Pick{"End", VK_END, 14}, Pick{"Home", VK_HOME, 4}, Pick{"Down", VK_DOWN, 5}}) {
        // Back from "Копировать", which took the focus when it was clicked.
        PostMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(box), TRUE);
        Check(WaitFor([&] { return FocusOf(thread) == box; }), "the target level takes the focus");
        const form::PlanTargetContents& target = *form::PlanTarget(contents.plan, pick.level);
        PressKey(thread, pick.code);
        // The sentence is the last thing a choice changes.
        Check(WaitFor([&] { return WindowText(sentence) == Wide(target.bestChoice); }),
              std::string(pick.key) + " chooses " + target.name);
        CheckShownTarget(dialog, target);
    }

    ClickTab(pages, 0);
    Check(WaitFor([&] { return ShowsPage(dialog, 0); }), "a click on its tab turns to \"Шансы\"");
    for (const int id : {win::kExactOddsTargetLabelId, win::kExactOddsTargetLevelId,
                         win::kExactOddsBestChoiceId}) {
        Check(!IsWindowVisible(GetDlgItem(dialog, id)),
              "the plan's control " + std::to_string(id) + " is hidden on \"Шансы\"");
    }
    CheckCopies(dialog, form::TabSeparatedText(contents),
                "\"Копировать\" copies the odds again on \"Шансы\"");
}

// Characters as the keyboard types them, to the window in the foreground.
void TypeCharacters(const std::wstring& text) {
    std::vector<INPUT> inputs;
    for (const wchar_t character : text) {
        for (const DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = character;
            input.ki.dwFlags = KEYEVENTF_UNICODE | up;
            inputs.push_back(input);
        }
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// A budget typed on the keyboard: each digit brings the plan's column and sentence within it, as
// form makes them; the grouping marks go unseen; emptied, the field leaves no budget.
void CheckBudget(HWND dialog, DWORD thread, const form::ExactOddsContents& contents) {
    HWND budget = GetDlgItem(dialog, win::kExactOddsBudgetId);
    HWND table = GetDlgItem(dialog, win::kExactOddsPlanTableId);
    HWND sentence = GetDlgItem(dialog, win::kExactOddsBudgetChoiceId);
    ClickTab(GetDlgItem(dialog, win::kExactOddsPagesId), 1);
    Check(WaitFor([&] { return ShowsPage(dialog, 1); }), "a click turns to \"План\"");
    CheckEqual(WindowText(GetDlgItem(dialog, win::kExactOddsBudgetLabelId)),
               Wide(form::kBudgetLabel), "the budget's label");
    Check(!IsWindowVisible(sentence), "no budget's sentence without a budget");
    SetForegroundWindow(dialog);
    Check(WaitFor([&] { return GetForegroundWindow() == dialog; }), "the dialog is in front");
    PostMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(budget), TRUE);
    Check(WaitFor([&] { return FocusOf(thread) == budget; }), "the budget takes the focus");
    RECT before{};
    GetWindowRect(dialog, &before);
    const auto shows = [&](const form::PlanTargetContents& expected) {
        if (WindowText(sentence) != Wide(expected.budgetChoice)) {
            return false;
        }
        for (int row = 0; row < static_cast<int>(expected.choices.rows.size()); ++row) {
            if (CellText(table, row, 3) != Wide(expected.choices.rows[row][3])) {
                return false;
            }
        }
        return true;
    };
    for (const auto& [typed, budget] :
         {std::pair<std::wstring, std::int64_t>{L"2", 2}, {L"'000", 2'000}, {L" 000", 2'000'000}}) {
        TypeCharacters(typed);
        const form::PlanTargetContents expected = form::PlanTargetWithin(contents.plan, 10, budget);
        Check(WaitFor([&] { return shows(expected); }),
              "typing \"" + Utf8(typed) + "\" shows the plan within " + std::to_string(budget));
        CheckEqual(WindowText(GetDlgItem(dialog, win::kExactOddsBudgetId)),
                   Wide(std::to_string(budget)), "the budget's digits");
    }
    Check(IsWindowVisible(sentence), "the budget's sentence shows");
    CheckCopies(dialog, form::PlanTargetWithin(contents.plan, 10, 2'000'000).copiedText,
                "\"Копировать\" copies the plan within the budget");
    PostMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(budget), TRUE);
    Check(WaitFor([&] { return FocusOf(thread) == budget; }), "the budget takes the focus again");
    TypeCharacters(L"x");
    Sleep(200);
    CheckEqual(WindowText(budget), L"2000000", "a letter is refused");
    SendMessageW(budget, EM_SETSEL, 0, -1);
    TypeCharacters(L"\b");
    const form::PlanTargetContents without = *form::PlanTarget(contents.plan, 10);
    Check(WaitFor([&] { return shows(without) && !IsWindowVisible(sentence); }),
          "emptied, the field leaves no budget");
    RECT after{};
    GetWindowRect(dialog, &after);
    Check(after.right - after.left == before.right - before.left,
          "the dialog keeps its width as the budget is typed");
}

// The model's scripts of the budget field through the edit control's messages: the edit the
// model makes, whatever the keys.
void CheckBudgetScripts(HWND dialog) {
    HWND budget = GetDlgItem(dialog, win::kExactOddsBudgetId);
    for (const fieldscripts::BudgetEditingScript& script : fieldscripts::kBudgetEditing) {
        const auto parse = [](std::string state) {
            std::string text;
            int start = -1;
            int end = -1;
            for (const char character : state) {
                if (character == '|' || character == '[') {
                    start = static_cast<int>(Wide(text).size());
                } else if (character == ']') {
                    end = static_cast<int>(Wide(text).size());
                } else {
                    text += character;
                }
            }
            return std::tuple{text, start, end < 0 ? start : end};
        };
        const auto replaced = [](std::string text) {
            for (std::size_t at = text.find("<Sep>"); at != std::string::npos;
                 at = text.find("<Sep>")) {
                text.replace(at, 5, ",");
            }
            return text;
        };
        const auto [startText, startFrom, startTo] = parse(script.start);
        SendMessageW(budget, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(startText).c_str()));
        SendMessageW(budget, EM_SETSEL, static_cast<WPARAM>(startFrom), startTo);
        SetClipboardText(Wide(replaced(script.clipboard)));
        std::istringstream tokens(replaced(script.keys));
        for (std::string token; tokens >> token;) {
            if (token == "<Del>") {
                SendMessageW(budget, WM_KEYDOWN, VK_DELETE, 1);
            } else if (token == "<BS>") {
                SendMessageW(budget, WM_CHAR, L'\b', 1);
            } else if (token == "<Space>") {
                SendMessageW(budget, WM_CHAR, L' ', 1);
            } else if (token == "<C-v>") {
                SendMessageW(budget, WM_CHAR, 0x16, 1);
            } else if (token == "<C-x>") {
                SendMessageW(budget, WM_CHAR, 0x18, 1);
            } else {
                for (const wchar_t character : Wide(token)) {
                    SendMessageW(budget, WM_CHAR, character, 1);
                }
            }
        }
        const auto [text, from, to] = parse(script.expected);
        DWORD shownFrom = 0;
        DWORD shownTo = 0;
        SendMessageW(budget, EM_GETSEL, reinterpret_cast<WPARAM>(&shownFrom),
                     reinterpret_cast<LPARAM>(&shownTo));
        CheckEqual(WindowText(budget), Wide(text), std::string("budget script: ") + script.name);
        Check(static_cast<int>(shownFrom) == std::min(from, to) &&
                  static_cast<int>(shownTo) == std::max(from, to),
              std::string("budget script: ") + script.name + ": the caret");
    }
    SendMessageW(budget, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
}

// A screen reader's names: the tables by theirs, the target box and the budget by their labels;
// the amounts' table has no header to read.
void CheckScreenReaderNames(HWND dialog) {
    // As a screen reader does, through COM.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const auto nameOf = [](HWND control) {
        IAccessible* accessible = nullptr;
        if (AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT),
                                       __uuidof(IAccessible),
                                       reinterpret_cast<void**>(&accessible)) != S_OK) {
            return std::wstring(L"(no accessible object)");
        }
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR name = nullptr;
        accessible->get_accName(self, &name);
        const std::wstring said = name != nullptr ? std::wstring(name, SysStringLen(name)) : L"";
        SysFreeString(name);
        accessible->Release();
        return said;
    };
    ClickTab(GetDlgItem(dialog, win::kExactOddsPagesId), 1);
    Check(WaitFor([&] { return ShowsPage(dialog, 1); }), "a click turns to \"План\"");
    CheckEqual(nameOf(GetDlgItem(dialog, win::kExactOddsLevelTableId)), Wide(form::kLevelTableName),
               "the level table's name");
    CheckEqual(nameOf(GetDlgItem(dialog, win::kExactOddsAmountTableId)),
               Wide(form::kAmountTableName), "the amount table's name");
    CheckEqual(nameOf(GetDlgItem(dialog, win::kExactOddsPlanTableId)), L"План до +10",
               "the plan table's name");
    CheckEqual(nameOf(GetDlgItem(dialog, win::kExactOddsTargetLevelId)),
               Wide(form::kTargetLevelLabel), "the target box's name");
    CheckEqual(nameOf(GetDlgItem(dialog, win::kExactOddsBudgetId)), Wide(form::kBudgetLabel),
               "the budget's name");
    HWND header = ListView_GetHeader(GetDlgItem(dialog, win::kExactOddsAmountTableId));
    Check(header == nullptr || !IsWindowVisible(header),
          "the amounts' header, which shows nothing, is hidden from screen readers too");
    CoUninitialize();
}

// Ctrl+Tab turns to the next page and Ctrl+Shift+Tab to the one before, round, from any control
// of the dialog, as in the Qt dialog; the focus stays where it was unless its page was left.
void CheckControlTabTurnsPages(HWND dialog, DWORD thread) {
    SetForegroundWindow(dialog);
    Check(WaitFor([&] { return GetForegroundWindow() == dialog; }), "the dialog is in front");
    const struct {
        int control;
        const char* name;
    } starts[] = {{win::kExactOddsCloseButtonId, "\"Закрыть\""},
                  {win::kExactOddsCopyButtonId, "\"Копировать\""},
                  {win::kExactOddsPagesId, "the pages' tabs"}};
    for (const auto& start : starts) {
        HWND control = GetDlgItem(dialog, start.control);
        PostMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
        Check(WaitFor([&] { return FocusOf(thread) == control; }),
              std::string(start.name) + " takes the focus");
        const int first = TabCtrl_GetCurSel(GetDlgItem(dialog, win::kExactOddsPagesId));
        for (const bool back : {false, false, true, true}) {
            const int before = TabCtrl_GetCurSel(GetDlgItem(dialog, win::kExactOddsPagesId));
            PressControlTab(back);
            Check(WaitFor([&] { return ShowsPage(dialog, 1 - before); }),
                  std::string(back ? "Ctrl+Shift+Tab" : "Ctrl+Tab") + " from " + start.name +
                      " turns the page");
            Check(FocusOf(thread) == control, std::string("the focus stays on ") + start.name);
        }
        Check(ShowsPage(dialog, first), "round to the page it started from");
    }
}

// Without a plan, its page says why, with nothing to choose and no table; "Копировать" copies
// the odds there.
void CheckPageWithoutPlan(HWND dialog, const form::ExactOddsContents& contents) {
    HWND sentence = GetDlgItem(dialog, win::kExactOddsBestChoiceId);
    ClickTab(GetDlgItem(dialog, win::kExactOddsPagesId), 1);
    Check(WaitFor([&] {
              return TabCtrl_GetCurSel(GetDlgItem(dialog, win::kExactOddsPagesId)) == 1 &&
                     IsWindowVisible(sentence);
          }),
          "a click on its tab turns to \"План\"");
    CheckEqual(WindowText(sentence), Wide(contents.plan.unavailable), "why there is no plan");
    Check(!IsWindowEnabled(GetDlgItem(dialog, win::kExactOddsTargetLevelId)),
          "no target level to choose");
    Check(!IsWindowVisible(GetDlgItem(dialog, win::kExactOddsPlanTableId)) &&
              !IsWindowVisible(GetDlgItem(dialog, win::kExactOddsLevelTableId)),
          "neither the plan's table nor the odds show");
    CheckFontAndPlace(dialog, sentence, static_cast<int>(GetDpiForWindow(dialog)), PageArea(dialog),
                      "the reason");
    CheckCopies(dialog, form::TabSeparatedText(contents),
                "\"Копировать\" copies the odds where there is no plan");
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
    {"Enter on the pages' tabs", 1, VK_RETURN, true},
    {"Enter on the level table", 2, VK_RETURN, true},
    {"Escape on the amount table", 3, VK_ESCAPE, true},
    {"Enter on \"Копировать\"", 4, VK_RETURN, false},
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

// Opens the dialog over the owner, with a driver on a second thread that finds it and checks
// it; closes it when the driver leaves it open.
void WithDialog(HWND owner, const form::ExactOddsContents& contents, const std::string& name,
                const std::function<void(HWND dialog, DWORD thread)>& drive) {
    const DWORD thread = GetCurrentThreadId();
    std::thread driver([&] {
        HWND dialog = FindDialog(thread);
        Check(dialog != nullptr, name + ": the dialog opens");
        if (dialog == nullptr) {
            PostThreadMessageW(thread, WM_QUIT, 0, 0);
            return;
        }
        drive(dialog, thread);
        if (IsWindow(dialog)) {
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        }
    });
    win::ShowExactOddsDialog(owner, contents);
    driver.join();
    Check(IsWindowEnabled(owner), name + ": the window takes input again");
}

}  // namespace

int main(int argc, char** argv) {
    // As the window's manifest asks.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    const form::ExactOddsContents contents = PictureContents();
    HWND owner = NewOwner();
    const std::string option = argc > 1 ? argv[1] : "";
    if (option == "--show") {
        win::ShowExactOddsDialog(owner, contents);
        return 0;
    }
    if (option == "--show-plan") {
        WithDialog(owner, contents, option, [](HWND dialog, DWORD) {
            ClickTab(GetDlgItem(dialog, win::kExactOddsPagesId), 1);
            // With a budget typed, grouped as a player types it.
            for (const wchar_t character : std::wstring(L"2'000'000")) {
                PostMessageW(GetDlgItem(dialog, win::kExactOddsBudgetId), WM_CHAR, character, 1);
            }
            // Until the dialog is closed.
            while (IsWindow(dialog)) {
                Sleep(100);
            }
        });
        return 0;
    }

    // Each dialog opened and closed in turn moves it on.
    std::atomic<int> dialogsDone = 0;
    std::atomic<bool> done = false;
    std::thread watchdog([&] {
        int seen = 0;
        for (int second = 0; second < 180 && !done; ++second) {
            Sleep(1000);
            if (dialogsDone != seen) {
                seen = dialogsDone;
                second = 0;
            }
        }
        if (!done) {
            std::fprintf(stderr, "FAILED: the dialog did not answer within three minutes\n");
            std::fflush(stderr);
            ExitProcess(2);
        }
    });

    bool first = true;
    for (const Closing& closing : kClosings) {
        WithDialog(owner, contents, closing.name, [&](HWND dialog, DWORD thread) {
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
        });
        ++dialogsDone;
        first = false;
    }

    WithDialog(owner, contents, "the plan",
               [&](HWND dialog, DWORD thread) { CheckPlanPage(dialog, thread, contents); });
    ++dialogsDone;
    WithDialog(owner, contents, "Ctrl+Tab",
               [&](HWND dialog, DWORD thread) { CheckControlTabTurnsPages(dialog, thread); });
    ++dialogsDone;
    WithDialog(owner, contents, "the budget",
               [&](HWND dialog, DWORD thread) { CheckBudget(dialog, thread, contents); });
    ++dialogsDone;
    WithDialog(owner, contents, "the budget's scripts",
               [&](HWND dialog, DWORD) { CheckBudgetScripts(dialog); });
    ++dialogsDone;
    WithDialog(owner, contents, "screen readers",
               [&](HWND dialog, DWORD) { CheckScreenReaderNames(dialog); });
    ++dialogsDone;
    // A money field that the plan reads and the odds do not, which does not convert.
    const form::ExactOddsContents withoutPlan = form::MakeExactOddsContents(
        calc::ComputeExactOdds(PictureSettings()), nullptr,
        form::UnavailablePlan("'009000000004' is not a valid integer value"), ",");
    WithDialog(owner, withoutPlan, "without a plan",
               [&](HWND dialog, DWORD) { CheckPageWithoutPlan(dialog, withoutPlan); });

    done = true;
    watchdog.join();
    DestroyWindow(owner);
    std::printf("%s\n", failures == 0 ? "all checks passed" : "some checks failed");
    return failures == 0 ? 0 : 1;
}
