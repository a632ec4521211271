#pragma once

// The classes of CharClass.h in Unicode's terms, as ICU gives them, over a set of ICU's
// functions: those the Linux runner loads (CharClassIcu.cpp) or those the build tool of the
// Windows table links (CharClassTableGenerator.cpp), so that both decide every code point alike.

#include <unicode/uchar.h>
#include <unicode/utypes.h>

#include <array>
#include <cstdint>
#include <string_view>

namespace runner {

struct IcuFunctions {
    decltype(&u_charType) charType = nullptr;
    decltype(&u_hasBinaryProperty) hasBinaryProperty = nullptr;
    decltype(&u_charName) charName = nullptr;
};

inline std::uint32_t IcuCategoryMask(const IcuFunctions& icu, char32_t c) {
    return U_MASK(icu.charType(static_cast<UChar32>(c)));
}

inline bool IcuHiddenOnTerminal(const IcuFunctions& icu, char32_t c) {
    constexpr std::uint32_t kHidden = U_GC_CC_MASK | U_GC_CF_MASK | U_GC_CS_MASK | U_GC_CO_MASK |
                                      U_GC_CN_MASK | U_GC_ZL_MASK | U_GC_ZP_MASK;
    return (IcuCategoryMask(icu, c) & kHidden) != 0;
}

inline bool IcuPunctuationOrSymbol(const IcuFunctions& icu, char32_t c) {
    return (IcuCategoryMask(icu, c) & (U_GC_P_MASK | U_GC_S_MASK)) != 0;
}

inline bool IcuReadsAsSignOrGrouping(const IcuFunctions& icu, char32_t character) {
    // The grouping mark of the amounts, and the Arabic thousands separator.
    if (character == U'\'' || character == 0x066C) {
        return true;
    }
    const auto c = static_cast<UChar32>(character);
    if ((IcuCategoryMask(icu, character) & (U_GC_PD_MASK | U_GC_SM_MASK)) != 0 ||
        icu.hasBinaryProperty(c, UCHAR_DASH) || icu.hasBinaryProperty(c, UCHAR_MATH)) {
        return true;
    }
    std::array<char, 128> name{};
    UErrorCode error = U_ZERO_ERROR;
    icu.charName(c, U_UNICODE_CHAR_NAME, name.data(), static_cast<std::int32_t>(name.size()),
                 &error);
    const std::string_view named(name.data());
    return U_SUCCESS(error) && (named.find("PLUS") != std::string_view::npos ||
                                named.find("MINUS") != std::string_view::npos);
}

}  // namespace runner
