#include "UserText.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>
#include <unicode/utypes.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

namespace runner {

namespace {

constexpr std::string_view kEllipsis = "…";

// Characters that would move, hide or join the text around them on a terminal.
bool ShownAsEscape(UChar32 c) {
    if (c == '\\') {
        return true;
    }
    constexpr std::uint32_t kHidden = U_GC_CC_MASK | U_GC_CF_MASK | U_GC_CS_MASK | U_GC_CO_MASK |
                                      U_GC_CN_MASK | U_GC_ZL_MASK | U_GC_ZP_MASK;
    return (U_GET_GC_MASK(c) & kHidden) != 0;
}

std::string Escape(UChar32 c) {
    switch (c) {
        case '\\':
            return "\\\\";
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\t':
            return "\\t";
        default:
            break;
    }
    std::array<char, 16> text{};
    if (c < 0x80) {
        std::snprintf(text.data(), text.size(), "\\x%02x", static_cast<unsigned>(c));
    } else if (c <= 0xFFFF) {
        std::snprintf(text.data(), text.size(), "\\u%04x", static_cast<unsigned>(c));
    } else {
        std::snprintf(text.data(), text.size(), "\\U%08x", static_cast<unsigned>(c));
    }
    return text.data();
}

std::string EscapedBytes(std::string_view bytes) {
    std::string escaped;
    for (const char byte : bytes) {
        std::array<char, 8> text{};
        std::snprintf(text.data(), text.size(), "\\x%02x", static_cast<unsigned char>(byte));
        escaped += text.data();
    }
    return escaped;
}

// Read as the sign of the fractional digits, or as a break inside the number: dashes and
// mathematical signs by class or property, signs named so outside them (U+2796 HEAVY MINUS SIGN,
// U+02D7 MODIFIER LETTER MINUS SIGN), and the grouping marks of the amounts and of Arabic.
bool ReadsAsSignOrGrouping(UChar32 c) {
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

}  // namespace

std::string Printable(std::string_view text, std::size_t maxCharacters) {
    std::string shown;
    std::size_t shownCharacters = 0;
    std::size_t roomForEllipsis = 0;  // bytes of the longest shown part that leaves room for it
    const auto length = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
    for (std::int32_t next = 0; next < length;) {
        const std::int32_t start = next;
        UChar32 c = 0;
        U8_NEXT(text.data(), next, length, c);
        const std::string_view bytes =
            text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(next - start));
        // Each piece is one character on screen or one escape, and is kept whole.
        std::string piece;
        std::size_t pieceCharacters = 1;
        if (c < 0) {
            piece = EscapedBytes(bytes);
            pieceCharacters = piece.size();
        } else if (ShownAsEscape(c)) {
            piece = Escape(c);
            pieceCharacters = piece.size();
        } else {
            piece = bytes;
        }
        if (shownCharacters + pieceCharacters > maxCharacters) {
            return shown.substr(0, roomForEllipsis) + std::string(kEllipsis);
        }
        shown += piece;
        shownCharacters += pieceCharacters;
        if (shownCharacters < maxCharacters) {
            roomForEllipsis = shown.size();
        }
    }
    return shown;
}

bool IsDecimalSeparator(std::string_view text) {
    if (text.empty() || text.size() > 4) {
        return false;
    }
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t next = 0;
    UChar32 c = 0;
    U8_NEXT(text.data(), next, length, c);
    if (c < 0 || next != length || ReadsAsSignOrGrouping(c)) {
        return false;
    }
    return (U_GET_GC_MASK(c) & (U_GC_P_MASK | U_GC_S_MASK)) != 0;
}

}  // namespace runner
