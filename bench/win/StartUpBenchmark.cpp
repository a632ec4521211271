// enchant-calc.exe's start-up, from CreateProcess to its shown window, against that of the least
// Win32 window (bare-window.exe), in turn within one loop: the first should cost at most 1.3
// times the second.
//   start-up-bench [ROUNDS]
// enchant-calc.exe is the stripped copy of this build, as the packages hold it.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchClock.h"

namespace {

struct Search {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK FindShownWindow(HWND window, LPARAM lParam) {
    auto& search = *reinterpret_cast<Search*>(lParam);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId == search.processId && IsWindowVisible(window) &&
        GetWindow(window, GW_OWNER) == nullptr) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

// Milliseconds until the program's window shows, or a negative number when it did not in a
// minute; the program is closed after.
double StartUp(const std::wstring& program) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring commandLine = L"\"" + program + L"\"";
    const auto began = winbench::Clock::now();
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
        return -1;
    }
    Search search{process.dwProcessId, nullptr};
    double elapsed = -1;
    while (winbench::Clock::now() - began < std::chrono::minutes(1)) {
        EnumWindows(FindShownWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr) {
            elapsed = winbench::Milliseconds(winbench::Clock::now() - began);
            break;
        }
        Sleep(1);
    }
    if (search.found != nullptr) {
        PostMessageW(search.found, WM_CLOSE, 0, 0);
    }
    if (WaitForSingleObject(process.hProcess, 30'000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return elapsed;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : 10;
    std::vector<double> window;
    std::vector<double> bare;
    for (int round = 0; round < rounds; ++round) {
        window.push_back(StartUp(ENCHANT_CALC_PATH));
        bare.push_back(StartUp(BARE_WINDOW_PATH));
        if (window.back() < 0 || bare.back() < 0) {
            std::fprintf(stderr, "a window did not show within a minute\n");
            return 1;
        }
    }
    const double windowMs = winbench::Median(window);
    const double bareMs = winbench::Median(bare);
    std::printf("%d rounds\n", rounds);
    std::printf("enchant-calc.exe: %8.1f ms to a shown window (median)\n", windowMs);
    std::printf("bare window:      %8.1f ms (median)\n", bareMs);
    std::printf("ratio:            %8.2f (goal: at most 1.3)\n", windowMs / bareMs);
    return 0;
}
