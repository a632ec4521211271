#include "RunningWindow.h"

#include <stdexcept>
#include <vector>

#include "ControlIds.h"
#include "MainWindow.h"
#include "WideText.h"

namespace wintest {

namespace {

// Wine on a busy machine can take long over a first start; a hang is still caught.
constexpr UINT kMessageTimeoutMs = 180'000;

struct Search {
    DWORD processId;
    HWND owner;
    HWND found;
};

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

BOOL CALLBACK FindOwnedWindow(HWND window, LPARAM lParam) {
    auto& search = *reinterpret_cast<Search*>(lParam);
    if (GetWindow(window, GW_OWNER) == search.owner && IsWindowVisible(window)) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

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

RunningWindow::RunningWindow(const std::wstring& program) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring commandLine = L"\"" + program + L"\"";
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process_)) {
        throw std::runtime_error("cannot start " + win::Utf8(program));
    }
    WaitForInputIdle(process_.hProcess, 30'000);
    Search search{process_.dwProcessId, nullptr, nullptr};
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
    windowThread_ = GetWindowThreadProcessId(window_, nullptr);
}

RunningWindow::~RunningWindow() {
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.hProcess, 1);
        WaitForSingleObject(process_.hProcess, 10'000);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

HWND RunningWindow::Control(std::string_view name) const {
    HWND control = GetDlgItem(window_, win::ControlId(name));
    if (control == nullptr) {
        throw std::runtime_error("the window has no control " + std::string(name));
    }
    return control;
}

LRESULT RunningWindow::Send(HWND control, UINT message, WPARAM wParam, LPARAM lParam) const {
    DWORD_PTR result = 0;
    if (SendMessageTimeoutW(control, message, wParam, lParam, SMTO_ABORTIFHUNG, kMessageTimeoutMs,
                            &result) == 0) {
        throw std::runtime_error("the window did not answer a message within three minutes");
    }
    return static_cast<LRESULT>(result);
}

void RunningWindow::Post(HWND control, UINT message, WPARAM wParam, LPARAM lParam) const {
    PostMessageW(control, message, wParam, lParam);
}

std::wstring RunningWindow::Text(HWND control) const {
    std::wstring text(static_cast<std::size_t>(Send(control, WM_GETTEXTLENGTH)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        Send(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

void RunningWindow::SetText(HWND control, std::wstring_view text) const {
    const std::wstring terminated(text);
    Send(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(terminated.c_str()));
}

std::pair<int, int> RunningWindow::Selection(HWND edit) const {
    // The positions come back in the result: pointers would not reach across processes.
    const auto packed = static_cast<DWORD>(Send(edit, EM_GETSEL));
    return {LOWORD(packed), HIWORD(packed)};
}

void RunningWindow::Select(HWND edit, int anchor, int caret) const {
    Send(edit, EM_SETSEL, static_cast<WPARAM>(anchor), caret);
}

void RunningWindow::Focus(HWND control) const {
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
    GetGUIThreadInfo(windowThread_, &info);
    return info.hwndFocus;
}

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

DWORD RunningWindow::WaitForExit(std::chrono::milliseconds timeout) const {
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

void SetClipboardText(std::wstring_view text) {
    for (int attempt = 0; attempt < 50 && !OpenClipboard(nullptr); ++attempt) {
        Sleep(20);
    }
    EmptyClipboard();
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    auto* locked = static_cast<wchar_t*>(GlobalLock(data));
    text.copy(locked, text.size());
    locked[text.size()] = L'\0';
    GlobalUnlock(data);
    SetClipboardData(CF_UNICODETEXT, data);
    CloseClipboard();
}

}  // namespace wintest
