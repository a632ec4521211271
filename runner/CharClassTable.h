#pragma once

// The character classes as tables of code point ranges, made at build time from ICU by the
// build machine's tool (CharClassTableGenerator.cpp) and compiled into the Windows runner, whose
// system classes are not Unicode's.

#include <algorithm>
#include <cstddef>

namespace runner {

struct CodePointRange {
    char32_t first;
    char32_t last;
};

// Ranges in ascending order, apart from each other.
template <std::size_t N>
constexpr bool InRanges(const CodePointRange (&ranges)[N], char32_t c) {
    const CodePointRange* after = std::upper_bound(
        ranges, ranges + N, c,
        [](char32_t value, const CodePointRange& range) { return value < range.first; });
    return after != ranges && c <= (after - 1)->last;
}

}  // namespace runner
