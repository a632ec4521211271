#include "BufferedOutput.h"

#include <cerrno>
#include <cstring>

#include "StandardStreams.h"

namespace runner {

WriteError::WriteError(std::string_view what, int error)
    : std::runtime_error("cannot write " + std::string(what) + ": " + std::strerror(error)) {}

void BufferedOutput::Write(std::string_view text) {
    if (text.size() > buffer_.size() - used_) {
        Flush();
        if (text.size() >= buffer_.size()) {
            WriteAll(text);
            return;
        }
    }
    text.copy(buffer_.data() + used_, text.size());
    used_ += text.size();
}

void BufferedOutput::WriteLine(std::string_view line) {
    // The log's lines are short: one copy into the buffer, the line break after it.
    if (line.size() < buffer_.size() - used_) {
        line.copy(buffer_.data() + used_, line.size());
        used_ += line.size();
        buffer_[used_++] = '\n';
        return;
    }
    Write(line);
    Write("\n");
}

void BufferedOutput::Flush() {
    const std::size_t used = used_;
    used_ = 0;
    WriteAll(std::string_view(buffer_.data(), used));
}

void BufferedOutput::Close() {
    Flush();
    if (fd_ < 0) {
        return;
    }
    const int fd = fd_;
    fd_ = -1;
    // After EINTR the descriptor is closed all the same on Linux.
    if (CloseStream(fd) != 0 && errno != EINTR) {
        failure_ = errno;
        throw WriteError(what_, failure_);
    }
}

void BufferedOutput::WriteAll(std::string_view bytes) {
    if (failure_ != 0) {
        throw WriteError(what_, failure_);
    }
    if (bytes.empty()) {
        return;
    }
    if (fd_ < 0) {
        failure_ = EBADF;
        throw WriteError(what_, failure_);
    }
    while (!bytes.empty()) {
        const std::ptrdiff_t written = WriteSome(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // Nothing written and no reason given would otherwise repeat for ever.
            failure_ = written < 0 ? errno : EIO;
            throw WriteError(what_, failure_);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace runner
