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
    if (IsConsole(handle)) {
        return WriteToConsole(handle, data, size);
    }
    // _write takes an unsigned int; a larger text is written in parts, like any short write.
    constexpr std::size_t kMostAtOnce = 1 << 30;
    return _write(fd, data, static_cast<unsigned>(std::min(size, kMostAtOnce)));
}

int CloseStream(int fd) {
    return _close(fd);
}

}  // namespace runner
