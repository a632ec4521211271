/*
 * Quotes bytes the user typed for error lines, checks a decimal separator and turns UTF-16
 * arguments into UTF-8. DecodeUtf8 is the shared step: Printable walks the text with it one
 * sequence at a time, turning each character, escape or bad sequence into a piece kept whole, and
 * IsDecimalSeparator requires it to take the whole text as one valid character.
 */
#include "UserText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

#include "CharClass.h"

namespace runner {

namespace {

// Three bytes, but counted by Printable as one character.
constexpr std::string_view kEllipsis = "…";

// One character decoded from UTF-8, or the bytes of a sequence that is not one.
struct Decoded {
    char32_t character = 0;
    bool valid = false;
    // Left at 1 by the bare return {}, so a lead byte that starts nothing is taken alone.
    std::size_t size = 1;  // bytes taken
};

// An ill-formed sequence takes its longest start that could still have been well formed (at
// least one byte), as Unicode recommends and ICU does, so every platform cuts it the same.
Decoded DecodeUtf8(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(0);
    if (lead < 0x80) {
        return {lead, true, 1};
    }
    std::size_t length = 0;
    unsigned low = 0x80;   // the range of the second byte, narrowed against overlong forms,
    unsigned high = 0xBF;  // surrogates and code points beyond U+10FFFF
    char32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
        // E0 needs A0 or more, so E0 80 80 cannot spell U+0000 overlong; ED stops at 9F, keeping
        // out the surrogates from U+D800; F0 and F4 bound four-byte forms to U+10000 through
        // U+10FFFF.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= text.size() || byte(i) < low || byte(i) > high) {
            // Only the bytes so far are taken: for E2 82 41 the first two form the bad sequence
            // and 41 is read next as "A".
            return {0, false, i};
        }
        c = (c << 6) | (byte(i) & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {c, true, length};
}

bool ShownAsEscape(char32_t c) {
    // The backslash is escaped too, so a quoted text never shows a lone backslash that could pass
    // for an escape.
    return c == '\\' || HiddenOnTerminal(c);
}

std::string Escape(char32_t c) {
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

}  // namespace

std::string Printable(std::string_view text, std::size_t maxCharacters) {
    std::string shown;
    std::size_t shownCharacters = 0;
    std::size_t roomForEllipsis = 0;  // bytes of the longest shown part that leaves room for it
    for (std::size_t next = 0; next < text.size();) {
        const Decoded decoded = DecodeUtf8(text.substr(next));
        const std::string_view bytes = text.substr(next, decoded.size);
        next += decoded.size;
        // Each piece is one character on screen or one escape, and is kept whole.
        std::string piece;
        std::size_t pieceCharacters = 1;
        if (!decoded.valid) {
            piece = EscapedBytes(bytes);
            // Escapes are ASCII, so their byte count is their character count.
            pieceCharacters = piece.size();
        } else if (ShownAsEscape(decoded.character)) {
            piece = Escape(decoded.character);
            pieceCharacters = piece.size();
        } else {
            piece = bytes;
        }
        // With maxCharacters 5, "abcdefg" keeps "abcde" until "f" overflows, then returns "abcd"
        // plus the ellipsis, five characters; "abcde" alone is returned whole.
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
    const Decoded decoded = DecodeUtf8(text);
    const char32_t c = decoded.character;
    // The character must fill the text, so ",," fails though its first byte is a comma.
    if (!decoded.valid || decoded.size != text.size() || ReadsAsSignOrGrouping(c)) {
        return false;
    }
    return PunctuationOrSymbol(c);
}

std::string Utf8OfUtf16(std::u16string_view text) {
    const auto isHigh = [](char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
    const auto isLow = [](char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
    std::string utf8;
    utf8.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high and a low surrogate combine, e.g. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
        // = 0x1F600.
        if (isHigh(c) && i + 1 < text.size() && isLow(text[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        // An unpaired surrogate stays below 0x10000 and takes the three-byte branch, giving ED A0
        // to ED BF, which DecodeUtf8 rejects through ED's bound.
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else if (c < 0x800) {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            utf8 += static_cast<char>(0xE0 | (c >> 12));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | (c >> 18));
            utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

}  // namespace runner
