#pragma once

// The window's texts are UTF-8 in the rules and UTF-16 in the Windows API.

#include <windows.h>

#include <string>
#include <string_view>

namespace win {

inline std::wstring Wide(std::string_view utf8) {
    if (utf8.empty()) {
        return {};
    }
    const int size = static_cast<int>(utf8.size());
    std::wstring wide(
        static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)),
        L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

inline std::string Utf8(std::wstring_view wide) {
    if (wide.empty()) {
        return {};
    }
    const int size = static_cast<int>(wide.size());
    std::string utf8(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), size,
                                                                  nullptr, 0, nullptr, nullptr)),
                     '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), static_cast<int>(utf8.size()),
                        nullptr, nullptr);
    return utf8;
}

// wchar_t is UTF-16 on Windows, as the field models' texts are.
inline std::u16string U16(std::wstring_view wide) {
    return {wide.begin(), wide.end()};
}

inline std::wstring Wide(std::u16string_view text) {
    return {text.begin(), text.end()};
}

// Line breaks of any system, CR LF, LF or CR, as Windows' controls and clipboard have them: CR LF.
inline std::wstring WithWindowsLineBreaks(std::wstring_view text) {
    std::wstring converted;
    converted.reserve(text.size() + text.size() / 16);
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == L'\r' || text[at] == L'\n') {
            if (text[at] == L'\r' && at + 1 < text.size() && text[at + 1] == L'\n') {
                ++at;
            }
            converted += L"\r\n";
        } else {
            converted += text[at];
        }
    }
    return converted;
}

inline std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace win
