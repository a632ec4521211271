// Running out of memory ends the runner as any other failure does: one line on standard error
// and exit status 4, wherever it happens, in a static initialiser before main, in the run, or in
// a destructor while the exception unwinds. What that path needs is set aside at start-up,
// before any other initialiser of the runner runs.

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <exception>
#include <new>
#include <string_view>

#include "CommandLine.h"

namespace runner {

namespace {

// Given back at the first failed allocation, for what the failure path allocates: the exception,
// the destructors that run while it unwinds (nlohmann's JSON tree allocates in its own) and the
// report. Never touched, so it costs address space but no memory.
constexpr std::size_t kHeapReserve = 1024 * 1024;

// A stack page is mapped when it is first touched. Once the heap has taken all the address space
// a limit allows, growing the stack is a SIGSEGV, as the 64 KiB output buffer did when the JSON
// document was written. So the stack is grown over the runner's deepest need, with room to spare,
// up front: touching the deepest page of the reserve grows the stack's mapping, and with it the
// address space taken, over the whole reserve at once. The pages between get their memory when
// the run first uses them, as the stack of any program does, and cost no fault each at start-up.
// (On Windows the frame's own stack probes touch every page on the way down.)
constexpr std::size_t kStackReserve = 256 * 1024;

void* heapReserve = nullptr;
bool memoryRanOut = false;

void WriteToStandardError(std::string_view text) {
    while (!text.empty()) {
#ifdef _WIN32
        const int written = _write(2, text.data(), static_cast<unsigned>(text.size()));
#else
        const ssize_t written = write(STDERR_FILENO, text.data(), text.size());
#endif
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

// What is left when an exception cannot be thrown or caught: out of memory in a static
// initialiser, or for the exception object itself, or in a destructor that may not throw.
[[noreturn]] void EndWithFailure() {
    WriteToStandardError(memoryRanOut ? "enchant-run: not enough memory\n"
                                      : "enchant-run: unexpected failure\n");
    _exit(kOtherFailure);
}

// Fails the allocation at once, so that the reserve is there for the failure path and not taken
// by the run, which would only fail again a little later without it.
void FailAllocation() {
    memoryRanOut = true;
    std::free(heapReserve);
    heapReserve = nullptr;
    throw std::bad_alloc();
}

// Whether the address space that a limit (`ulimit -v`) allows has room for so many more bytes.
// A stack page beyond it is a SIGSEGV, not a failure that can be reported.
bool AddressSpaceHasRoom([[maybe_unused]] std::size_t bytes) {
#ifdef _WIN32
    // Windows has no address-space limit of a process's own to check.
    return true;
#else
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return true;
    }
    // The first field of statm is the size of the address space, in pages.
    const int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return true;
    }
    char text[128];
    const ssize_t size = read(fd, text, sizeof text);
    close(fd);
    std::size_t pages = 0;
    if (size <= 0 || std::from_chars(text, text + size, pages).ec != std::errc{}) {
        return true;
    }
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + bytes <= limit.rlim_cur;
#endif
}

// Returns what it read back, so that the write is not taken for unused.
[[gnu::noinline]] int MapStack() {
    volatile char pages[kStackReserve];
    pages[0] = 0;  // the lowest address: the stack grows down
    return pages[0];
}

struct FailurePath {
    FailurePath() {
        std::set_terminate(EndWithFailure);
        std::set_new_handler(FailAllocation);
        if (!AddressSpaceHasRoom(kStackReserve + kHeapReserve)) {
            memoryRanOut = true;
            EndWithFailure();
        }
        MapStack();
        heapReserve = std::malloc(kHeapReserve);
    }
};

// Before CLI11's validators and every other static object of the program.
[[gnu::init_priority(101)]] const FailurePath failurePath;

}  // namespace

}  // namespace runner
