/*
 * Starts the runner as a child process with the standard output, SIGPIPE disposition and resource
 * limits a Launch asks for. It collects the child's standard output from a pipe and its standard
 * error from a temporary file, and returns them with its exit status or signal in an Outcome.
 * Lines splits collected output into lines without their line breaks.
 */
#include "RunnerProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace runner_test {

// The runner is started here rather than through a shell, so that its standard output, its
// SIGPIPE disposition and its limits are exactly the ones a case sets.
Outcome RunRunner(const std::vector<std::string>& arguments, const Launch& launch) {
    // execv takes non-const pointers, but the strings are only read; arguments must outlive the
    // call.
    std::vector<char*> argv{const_cast<char*>(ENCHANT_RUN_PATH)};
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    // A file of its own per run: the tests run in parallel.
    std::string errPath = ::testing::TempDir() + "runner-stderr-XXXXXX";
    // mkstemp replaces the X's in place, so errPath then names the created file.
    const int errFd = mkstemp(errPath.data());
    EXPECT_NE(errFd, -1);
    int outPipe[2] = {-1, -1};
    const bool piped = launch.output == Output::Pipe || launch.output == Output::PipeReadOnce;
    if (piped) {
        EXPECT_EQ(pipe(outPipe), 0);
    }

    // Prepared before fork, so the child only calls sigaction with it.
    struct sigaction sigpipe {};
    sigpipe.sa_handler = launch.ignoreSigpipe ? SIG_IGN : SIG_DFL;
    const rlimit dataLimit{launch.dataLimit, launch.dataLimit};
    const rlimit addressSpaceLimit{launch.addressSpaceLimit, launch.addressSpaceLimit};
    // Only async-signal-safe calls between fork and exec.
    const pid_t pid = fork();
    if (pid == 0) {
        if (piped) {
            dup2(outPipe[1], STDOUT_FILENO);
            close(outPipe[0]);
            close(outPipe[1]);
        } else if (launch.output == Output::DevFull) {
            const int full = open("/dev/full", O_WRONLY);
            dup2(full, STDOUT_FILENO);
            close(full);
        } else {
            // With standard output closed, the runner's writes fail instead of reaching the test's
            // output.
            close(STDOUT_FILENO);
        }
        dup2(errFd, STDERR_FILENO);
        close(errFd);
        sigaction(SIGPIPE, &sigpipe, nullptr);
        setrlimit(RLIMIT_DATA, &dataLimit);
        setrlimit(RLIMIT_AS, &addressSpaceLimit);
        execv(argv[0], argv.data());
        // Reached only if execv fails; 127 is the status the memory test reads as a runner the
        // loader could not map.
        _exit(127);
    }
    EXPECT_GT(pid, 0);
    Outcome outcome;
    if (piped) {
        // The parent's write end must be closed, or read would never see the end of the file.
        close(outPipe[1]);
        char buffer[65536];
        for (ssize_t n; (n = read(outPipe[0], buffer, sizeof buffer)) > 0;) {
            outcome.out.append(buffer, static_cast<std::size_t>(n));
            // PipeReadOnce stops after the first read and closes the read end, so the child's
            // later writes meet a pipe with no reader.
            if (launch.output == Output::PipeReadOnce) {
                break;
            }
        }
        close(outPipe[0]);
    }
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    // Status is -1 and signal is nonzero when the child was killed rather than exited.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    close(errFd);
    // Standard error is read only after waitpid, when the child has written all of it.
    std::ifstream errFile(errPath);
    outcome.err.assign(std::istreambuf_iterator<char>(errFile), {});
    std::remove(errPath.c_str());
    return outcome;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace runner_test
