#include <windows.h>

#include <array>

#include "UserLocale.h"

namespace runner {

// The one of Region settings, as the user may have changed it, in UTF-16: the C library's
// locale knows only the defaults of the locale's name, in the ANSI code page.
std::string LocaleDecimalSeparator() {
    std::array<wchar_t, 8> separator{};
    const int units = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator.data(),
                                      static_cast<int>(separator.size()));
    if (units <= 1) {
        return ".";
    }
    std::array<char, 32> utf8{};
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, separator.data(), units - 1, utf8.data(),
                                          static_cast<int>(utf8.size()), nullptr, nullptr);
    return bytes > 0 ? std::string(utf8.data(), static_cast<std::size_t>(bytes)) : ".";
}

}  // namespace runner
