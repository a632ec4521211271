// What one long line costs the Win32 window's log under Wine: the same characters set as one line
// and in lines of 80, in turn within one loop, each put in with EM_REPLACESEL and painted, for
// lines up to four times the longest a paste may make (win::LogEdit::kLongestPastedLine). The
// growth from each length to the next tells whether the edit control lays a line out in linear
// time (2) or worse (4 is quadratic); the goal is that a line of the longest length takes at most
// 0.25 s in every script.
//   log-line-bench [ROUNDS]

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "ControlIds.h"
#include "LogEdit.h"
#include "MainWindow.h"

namespace {

void HandlePendingMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

double PutIn(HWND window, HWND log, const std::wstring& text) {
    SetWindowTextW(log, L"");
    HandlePendingMessages();
    const auto began = winbench::Clock::now();
    SendMessageW(log, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    UpdateWindow(window);
    return winbench::Milliseconds(winbench::Clock::now() - began);
}

std::wstring InLinesOf80(const std::wstring& line) {
    std::wstring lines;
    for (std::size_t at = 0; at < line.size(); at += 80) {
        lines += line.substr(at, 80) + L"\r\n";
    }
    return lines;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : 5;
    win::TForm1 form(GetModuleHandleW(nullptr));
    form.Show(SW_SHOWNORMAL);
    HWND window = form.Handle();
    HWND log = GetDlgItem(window, win::ControlId("Memo1"));

    std::mt19937 random(1);
    struct Kind {
        const char* name;
        wchar_t (*next)(std::mt19937&);
    };
    const Kind kinds[] = {
        {"Russian words",
         [](std::mt19937& r) {
             return r() % 7 == 0 ? L' ' : static_cast<wchar_t>(0x430 + r() % 32);
         }},
        {"emoji", [](std::mt19937&) { return L'\0'; }},
        {"Hebrew and Cyrillic mixed",
         [](std::mt19937& r) {
             return static_cast<wchar_t>(r() % 2 ? 0x430 + r() % 32 : 0x5d0 + r() % 27);
         }},
    };
    constexpr int longest = win::LogEdit::kLongestPastedLine;
    const int lengths[] = {longest / 4, longest / 2, longest, longest * 2, longest * 4};
    std::printf("%-26s %8s %12s %12s %8s\n", "characters", "length", "one line", "lines of 80",
                "growth");
    for (const Kind& kind : kinds) {
        double before = 0;
        for (const int length : lengths) {
            std::wstring line;
            while (static_cast<int>(line.size()) < length) {
                if (kind.next(random) == L'\0') {
                    line += L"\U0001F600";
                } else {
                    line += kind.next(random);
                }
            }
            line.resize(static_cast<std::size_t>(length));
            const std::wstring lines = InLinesOf80(line);
            std::vector<double> one;
            std::vector<double> many;
            for (int round = 0; round < rounds; ++round) {
                one.push_back(PutIn(window, log, line));
                many.push_back(PutIn(window, log, lines));
            }
            const double oneMs = winbench::Median(one);
            const std::string growth =
                before > 0 ? std::to_string(oneMs / before).substr(0, 4) : "";
            std::printf(
                "%-26s %8d %9.1f ms %9.1f ms %8s%s\n", kind.name, length, oneMs,
                winbench::Median(many), growth.c_str(),
                length == longest ? (oneMs <= 250 ? "  (goal met)" : "  (goal missed)") : "");
            std::fflush(stdout);
            before = oneMs;
        }
    }
    return 0;
}
