/*
 * The POSIX side of the standard streams: missing standard descriptors are filled from /dev/null,
 * argv is kept as given, and writes and closes go straight to the system calls.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

#include "StandardStreams.h"

namespace runner {

void PrepareStandardStreams() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        const int held = open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        // open takes the lowest free descriptor, so with fd closed it normally returns fd itself;
        // only otherwise is it moved there with dup2.
        if (held != -1 && held != fd) {
            dup2(held, fd);
            close(held);
        }
    }
}

Arguments::Arguments(int argc, char** argv) : texts_(argv, argv + argc) {
    for (const std::string& text : texts_) {
        values_.push_back(text.c_str());
    }
    values_.push_back(nullptr);
}

std::ptrdiff_t WriteSome(int fd, const char* data, std::size_t size) {
    return ::write(fd, data, size);
}

int CloseStream(int fd) {
    return ::close(fd);
}

}  // namespace runner
