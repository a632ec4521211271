#include <unicode/uchar.h>
#include <unicode/utypes.h>

#include <array>
#include <cstdint>
#include <string_view>

#include "CharClass.h"

namespace runner {

bool HiddenOnTerminal(char32_t c) {
    constexpr std::uint32_t kHidden = U_GC_CC_MASK | U_GC_CF_MASK | U_GC_CS_MASK | U_GC_CO_MASK |
                                      U_GC_CN_MASK | U_GC_ZL_MASK | U_GC_ZP_MASK;
    return (U_GET_GC_MASK(static_cast<UChar32>(c)) & kHidden) != 0;
}

bool PunctuationOrSymbol(char32_t c) {
    return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_P_MASK | U_GC_S_MASK)) != 0;
}

bool ReadsAsSignOrGrouping(char32_t character) {
    const auto c = static_cast<UChar32>(character);
    if (c == '\'' || c == 0x066C) {
        return true;
    }
    if ((U_GET_GC_MASK(c) & (U_GC_PD_MASK | U_GC_SM_MASK)) != 0 ||
        u_hasBinaryProperty(c, UCHAR_DASH) || u_hasBinaryProperty(c, UCHAR_MATH)) {
        return true;
    }
    std::array<char, 128> name{};
    UErrorCode error = U_ZERO_ERROR;
    u_charName(c, U_UNICODE_CHAR_NAME, name.data(), static_cast<std::int32_t>(name.size()), &error);
    const std::string_view named(name.data());
    return U_SUCCESS(error) && (named.find("PLUS") != std::string_view::npos ||
                                named.find("MINUS") != std::string_view::npos);
}

}  // namespace runner
