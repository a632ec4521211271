// The runner as a script meets it, in one of two comparisons of whole processes, each writing to
// /dev/null. Each round starts the programs compared in turn, each round beginning with the next
// one, so that none profits from what another left warm.
//
// log (the default): the largest log (1000 experiments of 30 items that all reach +14) against
// minimal-run, the least program that makes the same draws and writes the same bytes (the goal:
// at most 1.0 times it), and against write-log-once, which only writes those bytes with one
// fwrite; then a 10-experiment run for the memory figure.
// exact: the exact odds of 30 items at 50 % against a sampling run of one experiment of the same
// batch, which the exact answer replaces.
//
// Usage: runner-process-bench [log|exact] [ROUNDS]   (default log, 200 rounds)
// ENCHANT_RUN=PATH measures another build of the runner in its place. Besides the wall times the
// medians of the CPU time (user and system) are given: on a loaded machine they move far less.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {

struct Measure {
    double milliseconds = 0;
    double cpuMilliseconds = 0;
    long maxRssKib = 0;
};

// Runs the program with its standard output on outputPath, and returns its wall time and
// peak resident memory, or exits when it does not end well.
Measure Spawn(const std::vector<std::string>& arguments, const char* outputPath) {
    std::vector<char*> argv;
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath,
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        std::fprintf(stderr, "runner-process-bench: cannot start %s\n", argv[0]);
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "runner-process-bench: %s failed\n", argv[0]);
        std::exit(1);
    }
    const std::chrono::duration<double, std::milli> elapsed =
        std::chrono::steady_clock::now() - start;
    const auto cpu = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
    };
    return {elapsed.count(), cpu(usage.ru_utime) + cpu(usage.ru_stime), usage.ru_maxrss};
}

// Starts the programs in turn, round r beginning with program r modulo their number, and returns
// their measures in the programs' order.
std::vector<Measure> SpawnInTurn(const std::vector<std::vector<std::string>>& programs, int round) {
    std::vector<Measure> measures(programs.size());
    for (std::size_t i = 0; i < programs.size(); ++i) {
        const std::size_t program = (static_cast<std::size_t>(round) + i) % programs.size();
        measures[program] = Spawn(programs[program], "/dev/null");
    }
    return measures;
}

std::string FileText(const char* path) {
    std::string text;
    if (std::FILE* file = std::fopen(path, "rb")) {
        char chunk[1 << 16];
        for (std::size_t read; (read = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
            text.append(chunk, read);
        }
        std::fclose(file);
    }
    return text;
}

std::string RunnerPath() {
    const char* path = std::getenv("ENCHANT_RUN");
    return path != nullptr && *path != '\0' ? path : ENCHANT_RUN_PATH;
}

template <typename Value>
Value Median(std::vector<Value> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Returns 0 when the exact odds cost at most 1.5 times the one-experiment run.
int CompareExactWithOneExperiment(int rounds) {
    const std::vector<std::string> batch{"--items",      "30",      "--chance",        "50",
                                         "--item-price", "1000000", "--scroll-price",  "25000",
                                         "--crystals",   "10",      "--crystal-price", "300"};
    std::vector<std::string> exact{RunnerPath(), "--exact"};
    exact.insert(exact.end(), batch.begin(), batch.end());
    std::vector<std::string> oneExperiment{RunnerPath(), "--experiments", "1", "--seed", "1"};
    oneExperiment.insert(oneExperiment.end(), batch.begin(), batch.end());

    std::vector<double> exactTimes;
    std::vector<double> oneExperimentTimes;
    std::vector<long> exactRss;
    std::vector<long> oneExperimentRss;
    for (int round = 0; round < rounds; ++round) {
        const std::vector<Measure> measures = SpawnInTurn({exact, oneExperiment}, round);
        const Measure& odds = measures[0];
        const Measure& sampled = measures[1];
        exactTimes.push_back(odds.milliseconds);
        oneExperimentTimes.push_back(sampled.milliseconds);
        exactRss.push_back(odds.maxRssKib);
        oneExperimentRss.push_back(sampled.maxRssKib);
    }
    const double exactMedian = Median(exactTimes);
    const double oneExperimentMedian = Median(oneExperimentTimes);
    const double ratio = exactMedian / oneExperimentMedian;
    const bool fastEnough = ratio <= 1.5;
    std::printf("30 items at 50 %%, %d rounds\n", rounds);
    std::printf(
        "wall time, median: enchant-run --exact %.3f ms, one experiment %.3f ms, ratio %.3f "
        "(goal <= 1.5: %s)\n",
        exactMedian, oneExperimentMedian, ratio, fastEnough ? "met" : "missed");
    std::printf("peak memory, median: --exact %ld KiB, one experiment %ld KiB\n", Median(exactRss),
                Median(oneExperimentRss));
    return fastEnough ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    bool exactMode = false;
    int rounds = 200;
    int argument = 1;
    if (argument < argc &&
        (std::strcmp(argv[argument], "exact") == 0 || std::strcmp(argv[argument], "log") == 0)) {
        exactMode = std::strcmp(argv[argument], "exact") == 0;
        ++argument;
    }
    if (argument < argc) {
        rounds = std::atoi(argv[argument++]);
    }
    if (rounds < 1 || argument < argc) {
        std::fputs("usage: runner-process-bench [log|exact] [ROUNDS]\n", stderr);
        return 2;
    }
    if (exactMode) {
        return CompareExactWithOneExperiment(rounds);
    }
    const std::vector<std::string> largest{RunnerPath(),    "--items", "30",     "--chance", "100",
                                           "--experiments", "1000",    "--seed", "1"};
    const std::vector<std::string> small{RunnerPath(),    "--items", "30",     "--chance", "100",
                                         "--experiments", "10",      "--seed", "1"};
    const std::vector<std::string> minimal{MINIMAL_RUN_PATH, "30", "100", "1000", "1"};

    char logPath[] = "/tmp/runner-process-bench-XXXXXX";
    char minimalLogPath[] = "/tmp/runner-process-bench-minimal-XXXXXX";
    const int logFd = mkstemp(logPath);
    const int minimalLogFd = mkstemp(minimalLogPath);
    if (logFd == -1 || minimalLogFd == -1) {
        std::perror("runner-process-bench");
        return 1;
    }
    close(logFd);
    close(minimalLogFd);
    Spawn(largest, logPath);
    Spawn(minimal, minimalLogPath);
    const std::string log = FileText(logPath);
    const bool sameBytes = !log.empty() && log == FileText(minimalLogPath);
    std::remove(minimalLogPath);
    if (!sameBytes) {
        std::remove(logPath);
        std::fputs("runner-process-bench: minimal-run does not write the runner's log\n", stderr);
        return 1;
    }
    const std::vector<std::string> writeOnce{WRITE_LOG_ONCE_PATH, logPath};

    std::vector<double> runnerTimes;
    std::vector<double> minimalTimes;
    std::vector<double> writeOnceTimes;
    std::vector<double> runnerCpu;
    std::vector<double> minimalCpu;
    std::vector<long> largestRss;
    std::vector<long> smallRss;
    for (int round = 0; round < rounds; ++round) {
        const std::vector<Measure> measures = SpawnInTurn({largest, minimal, writeOnce}, round);
        const Measure tenExperiments = Spawn(small, "/dev/null");
        runnerTimes.push_back(measures[0].milliseconds);
        minimalTimes.push_back(measures[1].milliseconds);
        writeOnceTimes.push_back(measures[2].milliseconds);
        runnerCpu.push_back(measures[0].cpuMilliseconds);
        minimalCpu.push_back(measures[1].cpuMilliseconds);
        largestRss.push_back(measures[0].maxRssKib);
        smallRss.push_back(tenExperiments.maxRssKib);
    }
    std::remove(logPath);

    const double runnerMedian = Median(runnerTimes);
    const double minimalMedian = Median(minimalTimes);
    const double writeOnceMedian = Median(writeOnceTimes);
    const double ratio = runnerMedian / minimalMedian;
    const long largestMedian = Median(largestRss);
    const long smallMedian = Median(smallRss);
    const long rssGrowth = largestMedian - smallMedian;
    const bool fastEnough = ratio <= 1.0;
    const bool smallEnough = rssGrowth <= 1024;
    std::printf("largest log: %zu bytes, %d rounds\n", log.size(), rounds);
    std::printf(
        "wall time, median: enchant-run %.2f ms, minimal-run %.2f ms, ratio %.3f "
        "(goal <= 1.0: %s)\n",
        runnerMedian, minimalMedian, ratio, fastEnough ? "met" : "missed");
    std::printf("CPU time, median: enchant-run %.2f ms, minimal-run %.2f ms, ratio %.3f\n",
                Median(runnerCpu), Median(minimalCpu), Median(runnerCpu) / Median(minimalCpu));
    std::printf("wall time, median: write-log-once %.2f ms, enchant-run / write-log-once %.3f\n",
                writeOnceMedian, runnerMedian / writeOnceMedian);
    std::printf(
        "peak memory, median: largest log %ld KiB, 10 experiments %ld KiB, "
        "difference %ld KiB (goal <= 1024 KiB: %s)\n",
        largestMedian, smallMedian, rssGrowth, smallEnough ? "met" : "missed");
    return fastEnough && smallEnough ? 0 : 1;
}
