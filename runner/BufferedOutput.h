#pragma once

// Text written to a file descriptor through one buffer of fixed size, so that memory does not
// grow with the output. Every failed write is reported, never passed over.

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace runner {

// "cannot write the log: No space left on device"
class WriteError : public std::runtime_error {
  public:
    WriteError(std::string_view what, int error);
};

class BufferedOutput {
  public:
    static constexpr std::size_t kBufferSize = 64 * 1024;

    // what names the output in a WriteError: "the log".
    BufferedOutput(int fd, std::string what) : fd_(fd), what_(std::move(what)) {}
    BufferedOutput(const BufferedOutput&) = delete;
    BufferedOutput& operator=(const BufferedOutput&) = delete;

    // Each of these throws WriteError, and so does every later call once one has.
    void Write(std::string_view text);
    void WriteLine(std::string_view line);
    void Flush();
    // Flushes and closes the descriptor: some file systems report a failed write only there.
    void Close();

  private:
    void WriteAll(std::string_view bytes);

    int fd_;
    std::string what_;
    int failure_ = 0;
    std::size_t used_ = 0;
    std::array<char, kBufferSize> buffer_;
};

}  // namespace runner
