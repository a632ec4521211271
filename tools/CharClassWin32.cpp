#include <windows.h>

#include <algorithm>
#include <array>
#include <utility>

#include "CharClass.h"

namespace runner {

namespace {

using Range = std::pair<char32_t, char32_t>;

bool InRanges(char32_t c, const auto& ranges) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [c](const Range& range) { return c >= range.first && c <= range.second; });
}

// Windows' character types have no class of format characters (Unicode's Cf): they are these,
// with the line and paragraph separators, which Windows counts as white space.
constexpr std::array<Range, 21> kFormatAndSeparators = {{
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
    {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
    {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
    {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
    {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
}};

constexpr std::array<Range, 3> kPrivateUse = {{
    {0xE000, 0xF8FF},
    {0xF0000, 0xFFFFD},
    {0x100000, 0x10FFFD},
}};

// Nor of numbers other than digits (fractions, superscripts, Roman and circled numerals), which
// it counts as punctuation: those of the Basic Multilingual Plane.
constexpr std::array<Range, 26> kNumbersNotDigits = {{
    {0x00B2, 0x00B3}, {0x00B9, 0x00B9}, {0x00BC, 0x00BE}, {0x09F4, 0x09F9}, {0x0BF0, 0x0BF2},
    {0x0F2A, 0x0F33}, {0x1369, 0x137C}, {0x16EE, 0x16F0}, {0x2070, 0x2070}, {0x2074, 0x2079},
    {0x2080, 0x2089}, {0x2150, 0x2189}, {0x2460, 0x249B}, {0x24EA, 0x24FF}, {0x2776, 0x2793},
    {0x2CFD, 0x2CFD}, {0x3007, 0x3007}, {0x3021, 0x3029}, {0x3038, 0x303A}, {0x3192, 0x3195},
    {0x3220, 0x3229}, {0x3248, 0x324F}, {0x3251, 0x325F}, {0x3280, 0x3289}, {0x32B1, 0x32BF},
    {0xA830, 0xA835},
}};

// Nor of dashes and mathematical signs: Unicode's dashes, mathematical symbols and the signs
// named plus or minus outside them, with the grouping marks of the amounts and of Arabic.
constexpr std::array<Range, 43> kSignsAndGrouping = {{
    {'\'', '\''},     {'+', '+'},       {'-', '-'},       {'<', '>'},       {'^', '^'},
    {'|', '|'},       {'~', '~'},       {0x00AC, 0x00AC}, {0x00B1, 0x00B1}, {0x00D7, 0x00D7},
    {0x00F7, 0x00F7}, {0x02D6, 0x02D7}, {0x03F6, 0x03F6}, {0x058A, 0x058A}, {0x05BE, 0x05BE},
    {0x0606, 0x0608}, {0x066C, 0x066C}, {0x1400, 0x1400}, {0x1806, 0x1806}, {0x2010, 0x2016},
    {0x2032, 0x2034}, {0x2040, 0x2040}, {0x2044, 0x2044}, {0x2052, 0x2052}, {0x2061, 0x2064},
    {0x207A, 0x207E}, {0x208A, 0x208E}, {0x2118, 0x2118}, {0x2140, 0x2144}, {0x214B, 0x214B},
    {0x2190, 0x21FF}, {0x2200, 0x23FF}, {0x25A0, 0x25FF}, {0x2795, 0x2797}, {0x27C0, 0x27FF},
    {0x2900, 0x2AFF}, {0x2E17, 0x2E17}, {0x2E1A, 0x2E1A}, {0x2E3A, 0x2E3B}, {0x2E40, 0x2E40},
    {0x301C, 0x301C}, {0xFE58, 0xFE66}, {0xFF0B, 0xFF0D},
}};

struct Types {
    WORD ctype1 = 0;
    WORD ctype3 = 0;
};

// Windows classifies UTF-16 units, so only characters of the Basic Multilingual Plane.
Types TypesOf(char32_t c) {
    Types types;
    const wchar_t unit = static_cast<wchar_t>(c);
    GetStringTypeW(CT_CTYPE1, &unit, 1, &types.ctype1);
    GetStringTypeW(CT_CTYPE3, &unit, 1, &types.ctype3);
    return types;
}

}  // namespace

bool HiddenOnTerminal(char32_t c) {
    if (InRanges(c, kFormatAndSeparators) || InRanges(c, kPrivateUse) ||
        (c >= 0xD800 && c <= 0xDFFF)) {
        return true;
    }
    // Beyond the Basic Multilingual Plane, Windows says nothing of a character; it is shown.
    if (c > 0xFFFF) {
        return false;
    }
    const Types types = TypesOf(c);
    return (types.ctype1 & C1_CNTRL) != 0 || (types.ctype1 & C1_DEFINED) == 0;
}

bool PunctuationOrSymbol(char32_t c) {
    if (c > 0xFFFF || HiddenOnTerminal(c) || InRanges(c, kNumbersNotDigits)) {
        return false;
    }
    // Windows' punctuation holds most symbols as well, though not all (the currency signs);
    // a combining mark is never one of either.
    const Types types = TypesOf(c);
    constexpr WORD kOther = C1_ALPHA | C1_DIGIT | C1_SPACE | C1_BLANK | C1_CNTRL;
    return ((types.ctype1 & C1_PUNCT) != 0 || (types.ctype3 & C3_SYMBOL) != 0) &&
           (types.ctype1 & kOther) == 0 && (types.ctype3 & C3_NONSPACING) == 0;
}

bool ReadsAsSignOrGrouping(char32_t c) {
    return InRanges(c, kSignsAndGrouping) || c == 0x3030 || c == 0x30A0 || c == 0xFE31 ||
           c == 0xFE32 || c == 0xFF1C || c == 0xFF1D || c == 0xFF1E || c == 0xFF5C || c == 0xFF5E;
}

}  // namespace runner
