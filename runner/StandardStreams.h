#pragma once

// The runner's arguments and standard streams, where Linux and Windows differ; the build picks
// StandardStreamsPosix.cpp or StandardStreamsWin32.cpp. Everything above this sees UTF-8
// arguments and writes UTF-8 bytes with "\n" line ends.

#include <cstddef>
#include <string>
#include <vector>

namespace runner {

// Before anything is read or written. A standard descriptor that the runner was started without
// is held open on the null device the other way round, so that writes to it fail instead of
// going into the next file opened. On Windows the streams are made binary, so that "\n" is
// not written as "\r\n".
void PrepareStandardStreams();

// The program's arguments in UTF-8. Windows gives main() its arguments in the ANSI code page,
// so there they are read again as UTF-16 from the process's command line.
class Arguments {
  public:
    Arguments(int argc, char** argv);
    int Count() const { return static_cast<int>(values_.size()) - 1; }
    const char* const* Values() const { return values_.data(); }

  private:
    std::vector<std::string> texts_;
    std::vector<const char*> values_;  // texts_, then a null pointer, as argv has it
};

// Writes the first bytes of data to the descriptor: how many were taken, or -1 with errno set.
// Allocates nothing. A Windows console is written in UTF-16 (WriteConsoleW), so that Russian
// text shows whatever its code page; a file or a pipe gets the bytes as they are.
std::ptrdiff_t WriteSome(int fd, const char* data, std::size_t size);

// 0, or -1 with errno set.
int CloseStream(int fd);

}  // namespace runner
