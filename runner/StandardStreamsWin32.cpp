// windows.h first: the other Windows headers build on it.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <new>

#include "StandardStreams.h"
#include "UserText.h"

namespace runner {

namespace {

HANDLE HandleOf(int fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

// The errno of a failed write, as Linux gives it for the same cause, so that the runner names
// it alike on both: a pipe without a reader, a full disk, an output not open for writing.
int WriteErrno(DWORD error) {
    switch (error) {
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA:
        case ERROR_PIPE_NOT_CONNECTED:
            return EPIPE;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_FILE_TOO_LARGE:
            return EFBIG;
        case ERROR_INVALID_HANDLE:
        case ERROR_ACCESS_DENIED:
            return EBADF;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        default:
            return EIO;
    }
}

bool IsContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// At most one buffer of UTF-16 at a time, cut between characters, so nothing is allocated.
std::ptrdiff_t WriteToConsole(HANDLE console, const char* data, std::size_t size) {
    std::array<wchar_t, 2048> units;
    std::size_t taken = std::min(size, units.size() / 2);
    while (taken < size && taken > 0 && IsContinuation(data[taken])) {
        --taken;
    }
    if (taken == 0) {
        taken = std::min(size, units.size() / 2);
    }
    const int count = MultiByteToWideChar(CP_UTF8, 0, data, static_cast<int>(taken), units.data(),
                                          static_cast<int>(units.size()));
    for (int done = 0; done < count;) {
        DWORD written = 0;
        if (!WriteConsoleW(console, units.data() + done, static_cast<DWORD>(count - done), &written,
                           nullptr) ||
            written == 0) {
            errno = EIO;
            return -1;
        }
        done += static_cast<int>(written);
    }
    return static_cast<std::ptrdiff_t>(taken);
}

}  // namespace

void PrepareStandardStreams() {
    for (const int fd : {0, 1, 2}) {
        if (HandleOf(fd) == INVALID_HANDLE_VALUE || HandleOf(fd) == reinterpret_cast<HANDLE>(-2)) {
            const int held = _open("NUL", fd == 0 ? _O_WRONLY : _O_RDONLY);
            if (held != -1 && held != fd) {
                _dup2(held, fd);
                _close(held);
            }
        }
        _setmode(fd, _O_BINARY);
    }
}

Arguments::Arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        // Without the UTF-16 command line the C library's arguments are all there is.
        texts_.assign(argv, argv + argc);
    } else {
        for (int i = 0; i < count; ++i) {
            texts_.push_back(Utf8OfUtf16(reinterpret_cast<const char16_t*>(wide[i])));
        }
        LocalFree(wide);
    }
    for (const std::string& text : texts_) {
        values_.push_back(text.c_str());
    }
    values_.push_back(nullptr);
}

std::ptrdiff_t WriteSome(int fd, const char* data, std::size_t size) {
    const HANDLE handle = HandleOf(fd);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return -1;
    }
    if (IsConsole(handle)) {
        return WriteToConsole(handle, data, size);
    }
    // WriteFile rather than the C library's _write, which takes a write cut short (a disk
    // filled) for a failure and reads its reason from whatever call failed before, and has no
    // errno for the error of a write into a closed pipe (ERROR_NO_DATA on Windows,
    // ERROR_PIPE_NOT_CONNECTED under Wine), which it gives as EINVAL. A larger text is written in
    // parts, like any short write.
    constexpr std::size_t kMostAtOnce = 1 << 30;
    DWORD written = 0;
    if (WriteFile(handle, data, static_cast<DWORD>(std::min(size, kMostAtOnce)), &written,
                  nullptr)) {
        return static_cast<std::ptrdiff_t>(written);
    }
    errno = WriteErrno(GetLastError());
    return -1;
}

int CloseStream(int fd) {
    return _close(fd);
}

}  // namespace runner
