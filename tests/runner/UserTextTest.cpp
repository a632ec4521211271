#include "UserText.h"

#include <gtest/gtest.h>

#include <string>

namespace runner {
namespace {

TEST(Printable, EscapesWhatWouldMoveOrHideTheText) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"--bogus", "--bogus"},
        {"", ""},
        {"--bad\nline", "--bad\\nline"},
        {"a\tb\rc", "a\\tb\\rc"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x7f", "\\x7f"},
        {"back\\slash", "back\\\\slash"},
        {"\xc2\x85", "\\u0085"},  // a C1 control
        {"\xe2\x80\xae"
         "abc",
         "\\u202eabc"},                       // right-to-left override
        {"\xe2\x80\xa8", "\\u2028"},          // line separator
        {"\xf3\xb0\x80\x80", "\\U000f0000"},  // private use
        {"\xff\xfe", "\\xff\\xfe"},
        {"\xe2\x82", "\\xe2\\x82"},           // cut short
        {"\xc0\xaf", "\\xc0\\xaf"},           // overlong '/'
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
        {"цена ٫ €", "цена ٫ €"},
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(Printable(text), shown) << text;
    }
}

TEST(Printable, CutsToSixtyCharactersWithAnEllipsisAndKeepsEscapesWhole) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const std::string a59(59, 'a');
    const Case cases[] = {
        {std::string(60, 'a'), std::string(60, 'a')},
        {std::string(61, 'a'), a59 + "…"},
        {std::string(128 * 1024, 'a'), a59 + "…"},
        {std::string(57, 'a') + "\nb", std::string(57, 'a') + "\\nb"},  // just fits
        {std::string(58, 'a') + "\nb", std::string(58, 'a') + "…"},
        {std::string(58, 'a') + "\x1b", std::string(58, 'a') + "…"},
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(Printable(text), shown) << text.size();
    }
    std::string cyrillic;
    for (int i = 0; i < 70; ++i) {
        cyrillic += "й";
    }
    EXPECT_EQ(Printable(cyrillic), cyrillic.substr(0, 59 * 2) + "…");
    EXPECT_EQ(Printable("abcdef", 4), "abc…");
}

TEST(IsDecimalSeparator, TakesOnePunctuationMarkOrSymbolThatIsNotADashASignOrAGroupingMark) {
    // Unicode's classes on every platform: Windows' own count U+FF0C as no punctuation, and
    // know nothing of emoji.
    const std::string taken[] = {".", ",", "٫", "·", "/", "_", "€", "!", "*", "°", "$", "¿", "«",
                                 "，",  // fullwidth comma
                                 "、", "。", "¤", "©", "😀", "𝄞",
                                 // The replacement character, a symbol: what a lone surrogate of a
                                 // Windows argument must not become.
                                 "\xef\xbf\xbd"};
    for (const auto& text : taken) {
        EXPECT_TRUE(IsDecimalSeparator(text)) << text;
    }
    const std::string refused[] = {
        "", "..", ", ", "\n", "\t", " ",
        "\xc2\xa0",  // no-break space
        "5", "٣", "a", "E", "б", "E-3", "½", "Ⅻ", "²", "+", "-", "−", "±", "＋",
        // The grouping marks of the amounts and of Arabic, and dashes and signs by any name.
        "'", "٬",
        "➖",  // heavy minus sign: a symbol, not of the mathematical class
        "➕",
        "˗",  // modifier letter minus sign
        "˖",
        "‐",  // hyphen
        "‒",  // figure dash
        "–",  // en dash
        "—", "⸺", "=", "<", "~", "∕", "×", "÷", "\x7f", "\xc2\x85",
        "\xe2\x80\x8b",  // zero width space
        "\xcc\x81",      // a combining accent
        "\xe2\x80\xae",  // right-to-left override
        "\xd9",          // the first byte of "٫" alone
        "\xff",
        "\xc0\xae",  // an overlong '.'
        std::string(".\0", 2),
        "⹝",           // oblique hyphen: a dash by Unicode's property, punctuation to Windows
        "\xed\xa0\x80",  // a lone surrogate's bytes, as a Windows argument brings it
        "\xed\xbf\xbf",
        "\xf0\x9f\x98",  // an emoji cut short
        "\xe0\xb8\x81",  // a Thai letter
        "\xef\xbf\xbe",  // a noncharacter
    };
    for (const auto& text : refused) {
        EXPECT_FALSE(IsDecimalSeparator(text)) << Printable(text);
    }
}

TEST(Utf8OfUtf16, WritesEveryUnitAndALoneSurrogateAsItsThreeBytes) {
    struct Case {
        std::u16string text;
        std::string utf8;
    };
    const Case cases[] = {
        {u"", ""},
        {u"--items", "--items"},
        {u"цена ٫ €", "цена ٫ €"},
        {u"\U0001F600", "\xf0\x9f\x98\x80"},
        {u"\U0010FFFF", "\xf4\x8f\xbf\xbf"},
        {u"\uFFFF", "\xef\xbf\xbf"},
        {std::u16string(1, u'\0'), std::string(1, '\0')},
        {std::u16string(1, char16_t{0xD800}), "\xed\xa0\x80"},
        {std::u16string(1, char16_t{0xDFFF}), "\xed\xbf\xbf"},
        {u"a" + std::u16string(1, char16_t{0xD83D}), "a\xed\xa0\xbd"},  // cut after its first half
        // The halves the wrong way round are two lone surrogates.
        {std::u16string{char16_t{0xDE00}, char16_t{0xD83D}}, "\xed\xb8\x80\xed\xa0\xbd"},
    };
    for (const auto& [text, utf8] : cases) {
        EXPECT_EQ(Utf8OfUtf16(text), utf8) << Printable(utf8);
    }
    // Refused and escaped, as Linux does the same bytes.
    const std::string lone = Utf8OfUtf16(u"--" + std::u16string(1, char16_t{0xD800}));
    EXPECT_EQ(Printable(lone), "--\\xed\\xa0\\x80");
    EXPECT_FALSE(IsDecimalSeparator(Utf8OfUtf16(std::u16string(1, char16_t{0xDC00}))));
}

}  // namespace
}  // namespace runner
