// The runner's reading of a long command line: 100,000 arguments of one kind, then --version, so
// that the process reads them all and computes nothing, in turn with the runner given --version
// alone. Each is a process of its own, so the memory it touches is new to it, as a script's
// runner meets it; each round begins with the next program. The goal: every long command line
// read in under a second, its whole process included.
//
// Usage: command-line-bench [ROUNDS]   (default 20)
// ENCHANT_RUN=PATH measures another build of the runner in its place.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr std::size_t kArguments = 100'000;

struct Measure {
    double milliseconds = 0;
    double cpuMilliseconds = 0;
};

Measure Spawn(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        std::fprintf(stderr, "command-line-bench: cannot start %s with %zu arguments\n", argv[0],
                     arguments.size() - 1);
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "command-line-bench: %s failed\n", argv[0]);
        std::exit(1);
    }
    const std::chrono::duration<double, std::milli> elapsed =
        std::chrono::steady_clock::now() - start;
    const auto cpu = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
    };
    return {elapsed.count(), cpu(usage.ru_utime) + cpu(usage.ru_stime)};
}

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

struct Program {
    std::string name;
    std::vector<std::string> arguments;
    std::vector<double> times;
    std::vector<double> cpuTimes;
};

// The runner, the unit repeated up to kArguments arguments, then --version.
Program LongCommandLine(const std::string& runner, const std::vector<std::string>& unit) {
    Program program;
    for (const std::string& argument : unit) {
        program.name += (program.name.empty() ? "" : " ") + argument;
    }
    program.arguments.reserve(kArguments + 2);
    program.arguments.push_back(runner);
    while (program.arguments.size() < kArguments + 1) {
        program.arguments.insert(program.arguments.end(), unit.begin(), unit.end());
    }
    program.arguments.push_back("--version");
    return program;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const char* path = std::getenv("ENCHANT_RUN");
    const std::string runner = path != nullptr && *path != '\0' ? path : ENCHANT_RUN_PATH;

    // The kernel takes arguments up to a quarter of the stack limit that the new process gets.
    rlimit stack{};
    getrlimit(RLIMIT_STACK, &stack);
    constexpr rlim_t kStackForArguments = 64 << 20;
    if (stack.rlim_cur != RLIM_INFINITY && stack.rlim_cur < kStackForArguments &&
        (stack.rlim_max == RLIM_INFINITY || stack.rlim_max >= kStackForArguments)) {
        stack.rlim_cur = kStackForArguments;
        setrlimit(RLIMIT_STACK, &stack);
    }

    std::vector<Program> programs;
    programs.push_back({"--version alone", {runner, "--version"}, {}, {}});
    for (const std::vector<std::string>& unit : std::vector<std::vector<std::string>>{
             {"--exact"},
             {"--items=5"},
             {"--items", "5"},
             {"--item-price", "123456789012"},
             {"--seed", "18446744073709551615"},
             {"--decimal-separator", "٫"},
         }) {
        programs.push_back(LongCommandLine(runner, unit));
    }
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < programs.size(); ++i) {
            Program& program = programs[(static_cast<std::size_t>(round) + i) % programs.size()];
            const Measure measure = Spawn(program.arguments);
            program.times.push_back(measure.milliseconds);
            program.cpuTimes.push_back(measure.cpuMilliseconds);
        }
    }

    std::printf("enchant-run, %zu arguments then --version, %d rounds (medians)\n", kArguments,
                rounds);
    const double alone = Median(programs.front().times);
    bool met = true;
    for (const Program& program : programs) {
        const double wall = Median(program.times);
        std::printf("wall %7.1f ms (%+7.1f ms beside --version alone), cpu %7.1f ms: %s\n", wall,
                    wall - alone, Median(program.cpuTimes), program.name.c_str());
        met = met && wall < 1000;
    }
    std::printf("goal: every long command line under 1000 ms: %s\n", met ? "met" : "missed");
    return met ? 0 : 1;
}
