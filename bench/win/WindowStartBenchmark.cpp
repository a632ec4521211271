// The largest run through the Win32 window (1000 experiments of 30 items that all reach +14),
// from the START click to the filled and painted log, against one SetWindowTextW of the same text
// into the same log, in turn within one loop: the first should cost at most 1.5 times the second.
//   window-start-bench [ROUNDS]

#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchClock.h"
#include "ControlIds.h"
#include "MainWindow.h"
#include "WideText.h"

namespace {

void HandlePendingMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : 10;
    win::TForm1 form(GetModuleHandleW(nullptr));
    form.Show(SW_SHOWNORMAL);
    HWND window = form.Handle();
    const auto control = [window](std::string_view name) {
        return GetDlgItem(window, win::ControlId(name));
    };
    SetWindowTextW(control("SpinEdit4"), L"30");
    SetWindowTextW(control("SpinEdit2"), L"100");
    SetWindowTextW(control("SpinEdit3"), L"1000");
    HWND button = control("Button1");
    HWND log = control("Memo1");
    const auto clickStart = [&] {
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
        UpdateWindow(window);
    };
    clickStart();
    HandlePendingMessages();
    const std::wstring text = win::WindowText(log);

    std::vector<double> start;
    std::vector<double> setText;
    for (int round = 0; round < rounds; ++round) {
        auto began = winbench::Clock::now();
        clickStart();
        start.push_back(winbench::Milliseconds(winbench::Clock::now() - began));
        HandlePendingMessages();

        SetWindowTextW(log, L"");
        HandlePendingMessages();
        began = winbench::Clock::now();
        SetWindowTextW(log, text.c_str());
        UpdateWindow(window);
        setText.push_back(winbench::Milliseconds(winbench::Clock::now() - began));
        HandlePendingMessages();
    }
    const double startMs = winbench::Median(start);
    const double setTextMs = winbench::Median(setText);
    std::printf("log of %zu characters, %d rounds\n", text.size(), rounds);
    std::printf("START:          %8.1f ms (median)\n", startMs);
    std::printf("SetWindowTextW: %8.1f ms (median)\n", setTextMs);
    std::printf("ratio:          %8.2f (goal: at most 1.5)\n", startMs / setTextMs);
    return 0;
}
