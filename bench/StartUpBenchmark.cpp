// The window's start-up to its first paint against the least Qt Widgets window (one label), as
// whole processes on the display that DISPLAY names (meant for Xvfb with the xcb platform). Each
// round starts the two in turn, the first one first in even rounds only; each program writes the
// monotonic time of its first paint, taken against the time just before it was started, and ends
// there, so its CPU time is that of its start-up (the machine may be shared).
//
// Usage: xvfb-run -a start-up-bench [ROUNDS]   (default 40)

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {

long long NowNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

struct StartUp {
    double wallMs = 0;  // from the start of the program to its first paint
    double cpuMs = 0;   // of the program, which ends at its first paint
};

StartUp ToFirstPaint(const char* path) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        std::exit(1);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    char* argv[] = {const_cast<char*>(path), nullptr};
    const long long start = NowNanoseconds();
    pid_t pid = 0;
    if (posix_spawn(&pid, path, &actions, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "start-up-bench: cannot start %s\n", path);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    char buffer[64];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        output.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        output.empty()) {
        std::fprintf(stderr, "start-up-bench: %s did not paint\n", path);
        std::exit(1);
    }
    const auto milliseconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
    };
    return {static_cast<double>(std::stoll(output) - start) / 1e6,
            milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime)};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (getenv("DISPLAY") == nullptr) {
        std::fputs("start-up-bench: no DISPLAY; run it under xvfb-run -a\n", stderr);
        return 1;
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    std::vector<StartUp> window;
    std::vector<StartUp> label;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            window.push_back(ToFirstPaint(FIRST_PAINT_WINDOW_PATH));
            label.push_back(ToFirstPaint(FIRST_PAINT_LABEL_PATH));
        } else {
            label.push_back(ToFirstPaint(FIRST_PAINT_LABEL_PATH));
            window.push_back(ToFirstPaint(FIRST_PAINT_WINDOW_PATH));
        }
    }
    std::printf("%d rounds, medians\n", rounds);
    for (auto [figure, name] : {std::pair{&StartUp::wallMs, "wall"}, {&StartUp::cpuMs, "cpu "}}) {
        const auto median = [figure](const std::vector<StartUp>& startUps) {
            std::vector<double> values;
            for (const StartUp& startUp : startUps) {
                values.push_back(startUp.*figure);
            }
            return Median(values);
        };
        std::printf("%s window %.2f ms, one label %.2f ms, ratio %.2f (goal <= 1.3)\n", name,
                    median(window), median(label), median(window) / median(label));
    }
    return 0;
}
