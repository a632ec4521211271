#pragma once

// The runner started as its own process, with its standard output, SIGPIPE disposition and memory
// limits set by each case, and what it wrote and how it ended collected.

#include <sys/resource.h>

#include <string>
#include <vector>

namespace runner_test {

// Where the runner's standard output goes.
enum class Output {
    Pipe,          // read to the end
    PipeReadOnce,  // the first bytes read, then the read end closed
    DevFull,
    Closed,
};

struct Launch {
    Output output = Output::Pipe;
    bool ignoreSigpipe = false;
    rlim_t dataLimit = RLIM_INFINITY;
    rlim_t addressSpaceLimit = RLIM_INFINITY;  // as `ulimit -v` sets it
};

struct Outcome {
    int status = -1;  // the exit status, or -1 when a signal ended the runner
    int signal = 0;
    std::string out;
    std::string err;
};

Outcome RunRunner(const std::vector<std::string>& arguments, const Launch& launch = {});

std::vector<std::string> Lines(const std::string& text);

}  // namespace runner_test
