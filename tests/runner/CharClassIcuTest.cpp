// The runner answers ASCII's classes without loading ICU: every ASCII character against ICU's
// own data, read here through the linked library.

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <array>
#include <cstdint>
#include <string_view>

#include "CharClass.h"

namespace runner {
namespace {

// U_GET_GC_MASK turns the general category into a single bit, so one AND tests a character against
// a whole union of categories.
std::uint32_t Category(UChar32 c) {
    return U_GET_GC_MASK(c);
}

// True when the character's Unicode name contains PLUS or MINUS. The zeroed 128-byte buffer keeps
// the view terminated, and a failed lookup counts as false.
bool NamedPlusOrMinus(UChar32 c) {
    std::array<char, 128> name{};
    UErrorCode error = U_ZERO_ERROR;
    u_charName(c, U_UNICODE_CHAR_NAME, name.data(), static_cast<std::int32_t>(name.size()), &error);
    const std::string_view named(name.data());
    return U_SUCCESS(error) && (named.find("PLUS") != std::string_view::npos ||
                                named.find("MINUS") != std::string_view::npos);
}

TEST(CharClassIcu, AnswersAsciiAsIcuDoes) {
    for (UChar32 c = 0; c < 0x80; ++c) {
        const auto character = static_cast<char32_t>(c);
        // A character counts as hidden when it is a control, format, surrogate, private-use or
        // unassigned character, or a line or paragraph separator.
        const bool hidden =
            (Category(c) & (U_GC_CC_MASK | U_GC_CF_MASK | U_GC_CS_MASK | U_GC_CO_MASK |
                            U_GC_CN_MASK | U_GC_ZL_MASK | U_GC_ZP_MASK)) != 0;
        const bool punctuationOrSymbol = (Category(c) & (U_GC_P_MASK | U_GC_S_MASK)) != 0;
        // The apostrophe is listed outright. Every other character qualifies through dash
        // punctuation, math symbols, the Dash or Math properties, or its name.
        const bool signOrGrouping = c == '\'' ||
                                    (Category(c) & (U_GC_PD_MASK | U_GC_SM_MASK)) != 0 ||
                                    u_hasBinaryProperty(c, UCHAR_DASH) ||
                                    u_hasBinaryProperty(c, UCHAR_MATH) || NamedPlusOrMinus(c);
        EXPECT_EQ(HiddenOnTerminal(character), hidden) << c;
        EXPECT_EQ(PunctuationOrSymbol(character), punctuationOrSymbol) << c;
        EXPECT_EQ(ReadsAsSignOrGrouping(character), signOrGrouping) << c;
    }
}

}  // namespace
}  // namespace runner
