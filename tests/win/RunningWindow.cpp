/*
 * Starts a program as a child process and drives it from outside, the way a user's input would
 * reach it. The constructor finds the program's visible main window by process id and window
 * class, and every other member works from that window and its thread. Controls are found by the
 * IDs the form description gives them. Messages go out with a bounded timeout, and real keyboard
 * and mouse input goes through SendInput to whichever window is in the foreground, so Activate
 * must come before PressKey, Type or Click. The EnumWindows callbacks share one Search record.
 * Free helpers read and set the clipboard, collect a box's static texts and name a window for
 * failure messages.
 */
#include "RunningWindow.h"

#include <stdexcept>
#include <vector>

#include "ControlIds.h"
#include "FormDescription.h"
#include "MainWindow.h"
#include "WideText.h"

namespace wintest {

namespace {

// Wine on a busy machine can take long over a first start; a hang is still caught.
constexpr UINT kMessageTimeoutMs = 180'000;

// Carries the search into an EnumWindows callback through its lParam and brings the first match
// back; found stays null when nothing matched.
struct Search {
    DWORD processId;
    HWND owner;
    HWND found;
};

// Returning FALSE stops the enumeration at the first visible window of the process whose class is
// the main window's, so a window that exists but is not yet shown is passed over until it shows.
BOOL CALLBACK FindMainWindow(HWND window, LPARAM lParam) {
    auto& search = *reinterpret_cast<Search*>(lParam);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    wchar_t className[64]{};
    GetClassNameW(window, className, 64);
    if (processId == search.processId && std::wstring_view(className) == win::kWindowClass &&
        IsWindowVisible(window)) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

// Matches on the owner alone: being owned by the program's main window ties the box or dialog to
// that process.
BOOL CALLBACK FindOwnedWindow(HWND window, LPARAM lParam) {
    auto& search = *reinterpret_cast<Search*>(lParam);
    if (GetWindow(window, GW_OWNER) == search.owner && IsWindowVisible(window)) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

// "#32768" is the system's class for popup menus; the process check keeps another program's open
// menu from being taken.
BOOL CALLBACK FindMenu(HWND window, LPARAM lParam) {
    auto& search = *reinterpret_cast<Search*>(lParam);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    wchar_t className[64]{};
    GetClassNameW(window, className, 64);
    if (processId == search.processId && std::wstring_view(className) == L"#32768" &&
        IsWindowVisible(window)) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

// The navigation keys and arrows must carry the extended flag; without it their scan codes are
// read as the numeric keypad's keys.
bool IsExtendedKey(WORD key) {
    switch (key) {
        case VK_INSERT:
        case VK_DELETE:
        case VK_HOME:
        case VK_END:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
        case VK_APPS:
            return true;
        default:
            return false;
    }
}

// Both the virtual key and its scan code are filled in, so a receiver that reads either one sees
// the same key.
INPUT KeyInput(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags =
        (up ? KEYEVENTF_KEYUP : 0) | (IsExtendedKey(key) ? KEYEVENTF_EXTENDEDKEY : 0);
    return input;
}

INPUT MouseInput(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    return input;
}

// SendInput returns how many events it inserted, and a shorter count throws so that a test never
// runs on half a key press. The vector is taken by value so callers can move it in or build it
// with braces.
void Send(std::vector<INPUT> inputs) {
    const auto sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    if (sent != inputs.size()) {
        throw std::runtime_error("SendInput did not take the input");
    }
}

// Client coordinates are turned into screen coordinates, and the cursor's position is read back
// because a click anywhere else would land on another control.
void MovePointer(HWND control, POINT at) {
    ClientToScreen(control, &at);
    SetCursorPos(at.x, at.y);
    POINT now{};
    GetCursorPos(&now);
    if (now.x != at.x || now.y != at.y) {
        throw std::runtime_error("the pointer did not move where it was sent");
    }
}

// EnumChildWindows visits descendants too; returning TRUE every time keeps the walk going over all
// of them. The class is compared without regard to case.
BOOL CALLBACK CollectStaticText(HWND child, LPARAM lParam) {
    wchar_t className[64]{};
    GetClassNameW(child, className, 64);
    if (_wcsicmp(className, L"Static") == 0) {
        const std::wstring text = win::WindowText(child);
        if (!text.empty()) {
            *reinterpret_cast<std::wstring*>(lParam) += text + L"\n";
        }
    }
    return TRUE;
}

}  // namespace

// The quoted path is the command line so that the child's first argument survives spaces; it is a
// writable string because CreateProcessW may write into it.
RunningWindow::RunningWindow(const std::wstring& program) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring commandLine = L"\"" + program + L"\"";
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process_)) {
        throw std::runtime_error("cannot start " + win::Utf8(program));
    }
    // The result is not checked: the window search that follows decides whether the start
    // succeeded.
    WaitForInputIdle(process_.hProcess, 30'000);
    Search search{process_.dwProcessId, nullptr, nullptr};
    // Polls every 20 ms for up to kMessageTimeoutMs (180 s).
    WaitUntil(
        [&] {
            EnumWindows(FindMainWindow, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        std::chrono::milliseconds(kMessageTimeoutMs));
    if (search.found == nullptr) {
        throw std::runtime_error("the window did not come up within three minutes");
    }
    window_ = search.found;
    // The window's thread is kept for the input attaching in Focus and Activate and for reading
    // the focus in Focused.
    windowThread_ = GetWindowThreadProcessId(window_, nullptr);
}

RunningWindow::~RunningWindow() {
    // A zero wait that times out means the program still runs. It is ended with code 1 and given
    // up to 10 s to go before both handles from CreateProcessW are closed.
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.hProcess, 1);
        WaitForSingleObject(process_.hProcess, 10'000);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

HWND RunningWindow::Control(std::string_view name) const {
    // GetDlgItem looks only among the main window's direct children.
    HWND control = GetDlgItem(window_, win::ControlId(name));
    if (control == nullptr) {
        throw std::runtime_error("the window has no control " + std::string(name));
    }
    return control;
}

LRESULT RunningWindow::Send(HWND control, UINT message, WPARAM wParam, LPARAM lParam) const {
    DWORD_PTR result = 0;
    // With SMTO_ABORTIFHUNG the call returns at once for a window the system counts as hung;
    // otherwise it waits up to 180 s. A zero return, whether a timeout or a failure, throws.
    if (SendMessageTimeoutW(control, message, wParam, lParam, SMTO_ABORTIFHUNG, kMessageTimeoutMs,
                            &result) == 0) {
        throw std::runtime_error("the window did not answer a message within three minutes");
    }
    return static_cast<LRESULT>(result);
}

void RunningWindow::Post(HWND control, UINT message, WPARAM wParam, LPARAM lParam) const {
    // Returns without waiting, for messages whose handling would block the sender, such as a click
    // that opens a modal box.
    PostMessageW(control, message, wParam, lParam);
}

std::wstring RunningWindow::Text(HWND control) const {
    // The buffer holds one more unit than the reported length for the terminator. WM_GETTEXT
    // returns the count copied without it, so the resize trims it off: "15" gives a length of 2, a
    // buffer of 3, a return of 2 and a text of "15".
    std::wstring text(static_cast<std::size_t>(Send(control, WM_GETTEXTLENGTH)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        Send(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

void RunningWindow::SetText(HWND control, std::wstring_view text) const {
    // A string_view need not end in a terminator, and WM_SETTEXT reads up to one, so the text is
    // copied into a std::wstring first; the system carries this message's string across processes.
    const std::wstring terminated(text);
    Send(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(terminated.c_str()));
}

std::pair<int, int> RunningWindow::Selection(HWND edit) const {
    // The positions come back in the result: pointers would not reach across processes.
    const auto packed = static_cast<DWORD>(Send(edit, EM_GETSEL));
    // The start sits in the low word and the end in the high word, so each position reads
    // correctly up to 65535.
    return {LOWORD(packed), HIWORD(packed)};
}

void RunningWindow::Select(HWND edit, int anchor, int caret) const {
    // The anchor goes in wParam and the caret in lParam; a caret before the anchor makes a
    // selection that runs backwards.
    Send(edit, EM_SETSEL, static_cast<WPARAM>(anchor), caret);
}

void RunningWindow::Focus(HWND control) const {
    // SetFocus only works for windows of the calling thread's input queue, so this thread is
    // attached to the window's thread for the two calls and detached again.
    const DWORD self = GetCurrentThreadId();
    AttachThreadInput(self, windowThread_, TRUE);
    SetForegroundWindow(window_);
    SetFocus(control);
    AttachThreadInput(self, windowThread_, FALSE);
    // The focus messages are handled by the time the window answers one more.
    Send(window_, WM_NULL);
}

HWND RunningWindow::Focused() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // If the call fails, info stays zeroed and the result is null.
    GetGUIThreadInfo(windowThread_, &info);
    return info.hwndFocus;
}

// Returns null when no visible owned window comes up before the timeout.
HWND RunningWindow::WaitForOwnedWindow(std::chrono::milliseconds timeout) const {
    Search search{process_.dwProcessId, window_, nullptr};
    WaitUntil(
        [&] {
            EnumWindows(FindOwnedWindow, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        timeout);
    return search.found;
}

// Returns null when no menu comes up before the timeout.
HWND RunningWindow::WaitForMenu(std::chrono::milliseconds timeout) const {
    Search search{process_.dwProcessId, nullptr, nullptr};
    WaitUntil(
        [&] {
            EnumWindows(FindMenu, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        timeout);
    return search.found;
}

void RunningWindow::Activate() const {
    // Nothing to do when the window is already in front.
    if (GetForegroundWindow() == window_) {
        return;
    }
    const DWORD self = GetCurrentThreadId();
    // As in Focus, the input is attached, since a background process's SetForegroundWindow can
    // otherwise be refused.
    AttachThreadInput(self, windowThread_, TRUE);
    SetForegroundWindow(window_);
    AttachThreadInput(self, windowThread_, FALSE);
    // Waits up to 10 s for the change to show, then throws.
    if (!WaitUntil([&] { return GetForegroundWindow() == window_; }, 10s)) {
        throw std::runtime_error("the window did not come to the foreground");
    }
}

// All events go in one SendInput call, so no other input falls between them. For kShift | kControl
// with 'V' the order is Ctrl down, Shift down, V down, V up, Shift up, Ctrl up.
void RunningWindow::PressKey(WORD virtualKey, unsigned modifiers) const {
    std::vector<INPUT> inputs;
    if ((modifiers & kControl) != 0) {
        inputs.push_back(KeyInput(VK_CONTROL, false));
    }
    if ((modifiers & kShift) != 0) {
        inputs.push_back(KeyInput(VK_SHIFT, false));
    }
    inputs.push_back(KeyInput(virtualKey, false));
    inputs.push_back(KeyInput(virtualKey, true));
    if ((modifiers & kShift) != 0) {
        inputs.push_back(KeyInput(VK_SHIFT, true));
    }
    if ((modifiers & kControl) != 0) {
        inputs.push_back(KeyInput(VK_CONTROL, true));
    }
    wintest::Send(std::move(inputs));
}

// With KEYEVENTF_UNICODE the character travels in wScan and the virtual key stays zero. Each
// UTF-16 unit gets its own down and up, so "abc" sends six events and a surrogate pair goes as two
// units.
void RunningWindow::Type(std::wstring_view text) const {
    std::vector<INPUT> inputs;
    for (const wchar_t character : text) {
        for (const bool up : {false, true}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = character;
            input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
            inputs.push_back(input);
        }
    }
    wintest::Send(std::move(inputs));
}

// Picks the middle of the client area: a client area of 80 by 20 is clicked at (40, 10).
void RunningWindow::Click(HWND control, bool rightButton) const {
    RECT client{};
    GetClientRect(control, &client);
    Click(control, {client.right / 2, client.bottom / 2}, rightButton);
}

void RunningWindow::Click(HWND control, POINT at, bool rightButton) const {
    MovePointer(control, at);
    // The button events carry no move flag, so they act where MovePointer has just put the
    // pointer.
    wintest::Send({MouseInput(rightButton ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN),
                   MouseInput(rightButton ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP)});
}

// Only the button goes down; ReleaseMouse must follow, or the button stays held.
void RunningWindow::PressMouse(HWND control, POINT at) const {
    MovePointer(control, at);
    wintest::Send({MouseInput(MOUSEEVENTF_LEFTDOWN)});
}

void RunningWindow::ReleaseMouse() const {
    wintest::Send({MouseInput(MOUSEEVENTF_LEFTUP)});
}

DWORD RunningWindow::WaitForExit(std::chrono::milliseconds timeout) const {
    // The wait's result is ignored; the exit code tells the outcome, since it reads STILL_ACTIVE
    // while the process runs.
    WaitForSingleObject(process_.hProcess, static_cast<DWORD>(timeout.count()));
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
}

std::wstring StaticTexts(HWND window) {
    std::wstring texts;
    EnumChildWindows(window, CollectStaticText, reinterpret_cast<LPARAM>(&texts));
    return texts;
}

std::wstring ClipboardText() {
    // Up to 50 tries, 20 ms apart (about 1 s), since another process may hold the clipboard open.
    for (int attempt = 0; attempt < 50 && !OpenClipboard(nullptr); ++attempt) {
        Sleep(20);
    }
    std::wstring text;
    // With no Unicode text on the clipboard, the result is an empty string.
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* locked = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = locked;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// Loads user32's own edit menu resource, first by number and then by the name EDITMENU, and reads
// the item's text by its command. The result is the lowercased character after '&': "&Paste" gives
// 'p'. No ampersand, or an ampersand at the end, throws.
wchar_t EditMenuKey(UINT command) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    HMENU resource = LoadMenuW(user32, MAKEINTRESOURCEW(1));
    if (resource == nullptr) {
        resource = LoadMenuW(user32, L"EDITMENU");
    }
    std::wstring text(64, L'\0');
    text.resize(static_cast<std::size_t>(
        GetMenuStringW(GetSubMenu(resource, 0), command, text.data(), 64, MF_BYCOMMAND)));
    DestroyMenu(resource);
    const std::size_t ampersand = text.find(L'&');
    if (ampersand == std::wstring::npos || ampersand + 1 == text.size()) {
        throw std::runtime_error("the edit menu's item has no key");
    }
    return static_cast<wchar_t>(towlower(text[ampersand + 1]));
}

// Control IDs run on from kFirstControlId in the order of form::Controls(), so kFirstControlId + 2
// names the third control. Any other ID falls back to the class name, and a null window to
// "nothing".
std::string NameOf(HWND window) {
    const int id = GetDlgCtrlID(window);
    const auto controls = form::Controls();
    if (id >= win::kFirstControlId &&
        id < win::kFirstControlId + static_cast<int>(controls.size())) {
        return std::string(controls[static_cast<std::size_t>(id - win::kFirstControlId)].name);
    }
    wchar_t className[64]{};
    GetClassNameW(window, className, 64);
    return window == nullptr ? "nothing" : "a window of class " + win::Utf8(className);
}

void SetClipboardText(std::wstring_view text) {
    for (int attempt = 0; attempt < 50 && !OpenClipboard(nullptr); ++attempt) {
        Sleep(20);
    }
    // EmptyClipboard makes this process the clipboard's owner, which SetClipboardData requires.
    EmptyClipboard();
    // Clipboard data must be movable global memory, with room for the terminator; after
    // SetClipboardData the system owns it.
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    auto* locked = static_cast<wchar_t*>(GlobalLock(data));
    text.copy(locked, text.size());
    // std::wstring_view::copy adds no terminator, so it is written here.
    locked[text.size()] = L'\0';
    GlobalUnlock(data);
    SetClipboardData(CF_UNICODETEXT, data);
    CloseClipboard();
}

}  // namespace wintest
