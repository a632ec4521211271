// Draws the Windows window after a run with chance 100 and 1000 experiments into a bitmap file,
// as it stands on the screen, frame included:
//   window-screenshot OUT.bmp PATH-TO-enchant-calc.exe
// Runs on a display under Wine (scripts/windows-screenshot).

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "FormDescription.h"
#include "RunningWindow.h"
#include "WideText.h"

namespace {

using namespace std::chrono_literals;

// Copies the window's rectangle from the screen, frame included, so whatever lies on top of the
// window is captured with it. The copy is written as an uncompressed 24-bit BMP, and the function
// returns false when the file cannot be opened or fully written.
bool WriteBitmap(const std::wstring& path, HWND window) {
    RECT place{};
    GetWindowRect(window, &place);
    const int width = place.right - place.left;
    const int height = place.bottom - place.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, place.left, place.top, SRCCOPY);
    // The bitmap is selected out again because GetDIBits needs a bitmap that no device context has
    // selected.
    SelectObject(memory, previous);

    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    // A positive height means the rows are stored bottom-up, as BMP files usually hold them.
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    // Rows are padded to 4 bytes: a width of 101 gives 303 bytes, padded to 304.
    const int stride = (width * 3 + 3) / 4 * 4;
    std::vector<char> pixels(static_cast<std::size_t>(stride) * height);
    GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(),
              reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);

    BITMAPFILEHEADER file{};
    file.bfType = 0x4d42;  // "BM"
    // The pixels follow the two headers directly, since a 24-bit image has no colour table.
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
    FILE* out = _wfopen(path.c_str(), L"wb");
    if (out == nullptr) {
        return false;
    }
    const bool written = std::fwrite(&file, sizeof file, 1, out) == 1 &&
                         std::fwrite(&info, sizeof info, 1, out) == 1 &&
                         std::fwrite(pixels.data(), pixels.size(), 1, out) == 1;
    // A failed close counts as a failed write.
    return std::fclose(out) == 0 && written;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // Window rectangles and screen copies are then in the screen's pixels, the same ones the
    // window uses.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    if (argc != 3) {
        std::fprintf(stderr, "usage: window-screenshot OUT.bmp PATH-TO-enchant-calc.exe\n");
        return 2;
    }
    try {
        wintest::RunningWindow window(argv[2]);
        // The fields are set through messages; only the click goes through real input, which needs
        // the window in front.
        window.SetText(window.Control("SpinEdit2"), L"100");
        window.SetText(window.Control("SpinEdit3"), L"1000");
        window.Activate();
        window.Click(window.Control("Button1"));
        HWND log = window.Control(form::kLogControl);
        const std::wstring finish = L"-------------Финиш-------------";
        // Polls for up to 300 s until the log is visible and its text ends in the finish line.
        if (!window.WaitUntil(
                [&] {
                    const std::wstring text = window.Text(log);
                    return IsWindowVisible(log) && text.size() >= finish.size() &&
                           text.ends_with(finish);
                },
                300s)) {
            std::fprintf(stderr, "the run did not end within five minutes\n");
            return 1;
        }
        // Painted: the window has answered once more since the run ended.
        window.Send(window.Window(), WM_NULL);
        // Forces a repaint of the frame and every child now, so the copy shows the finished state;
        // the WM_NULL after it returns only once the window has handled what came before.
        RedrawWindow(window.Window(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
        window.Send(window.Window(), WM_NULL);
        if (!WriteBitmap(argv[1], window.Window())) {
            std::fprintf(stderr, "cannot write %s\n", win::Utf8(argv[1]).c_str());
            return 1;
        }
        // The program is closed normally, and only an exit code of 0 within 30 s counts as
        // success.
        window.Send(window.Window(), WM_CLOSE);
        return window.WaitForExit(30s) == 0 ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
