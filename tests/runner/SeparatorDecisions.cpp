// separator-decisions: for every code point, whether the runner takes it as --decimal-separator
// and whether an error line shows it as it is or escaped, as ranges of code points decided
// alike. The Windows runner under Wine and the Linux one print the same (compare-decisions.sh).
// Each code point reaches the checks as the runner's arguments bring it: its UTF-16 read as
// UTF-8 on Windows, the same bytes on Linux, a lone surrogate as its three bytes.

#include <cstdio>
#include <string>

#include "UserText.h"

namespace {

std::string Verdict(char32_t c) {
    std::u16string units;
    if (c > 0xFFFF) {
        units = {static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
                 static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))};
    } else {
        units = {static_cast<char16_t>(c)};
    }
    const std::string text = runner::Utf8OfUtf16(units);
    return std::string(runner::IsDecimalSeparator(text) ? "taken" : "refused") +
           (runner::Printable(text) == text ? ", shown" : ", escaped");
}

}  // namespace

int main() {
    constexpr char32_t kLast = 0x10FFFF;
    char32_t first = 0;
    std::string verdict = Verdict(0);
    for (char32_t c = 1; c <= kLast + 1; ++c) {
        const std::string next = c <= kLast ? Verdict(c) : std::string();
        if (next != verdict) {
            std::printf("U+%04X..U+%04X %s\n", static_cast<unsigned>(first),
                        static_cast<unsigned>(c - 1), verdict.c_str());
            first = c;
            verdict = next;
        }
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
