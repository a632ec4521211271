// The character classes from ICU, loaded at their first use and not linked: loading ICU and its
// 30 MB data library would cost every start of the runner, and only a separator beyond ASCII
// given on the command line or text beyond ASCII quoted in an error asks for a class. The library
// is the one of the headers built against (its soname and versioned entry names); the Debian
// package depends on it (data/Package.cmake).

#include <dlfcn.h>
#include <unicode/uchar.h>
#include <unicode/utypes.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "CharClass.h"

#define ENCHANT_ICU_TEXT(name) ENCHANT_ICU_TEXT_OF(name)
#define ENCHANT_ICU_TEXT_OF(name) #name

namespace runner {

namespace {

// The entry names of ICU's headers carry its version (u_charType_72): each name below expands to
// the one of the library built against.
struct Icu {
    decltype(&u_charType) charType = nullptr;
    decltype(&u_hasBinaryProperty) hasBinaryProperty = nullptr;
    decltype(&u_charName) charName = nullptr;
};

constexpr const char* kLibrary = "libicuuc.so." ENCHANT_ICU_TEXT(U_ICU_VERSION_MAJOR_NUM);

[[noreturn]] void FailToLoad() {
    const char* reason = dlerror();
    throw std::runtime_error(std::string("cannot load ICU: ") +
                             (reason != nullptr ? reason : kLibrary));
}

template <typename Function>
void Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (function == nullptr) {
        FailToLoad();
    }
}

Icu Load() {
    // Never closed: the runner uses it until it ends.
    void* library = dlopen(kLibrary, RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) {
        FailToLoad();
    }
    Icu icu;
    Find(library, ENCHANT_ICU_TEXT(u_charType), icu.charType);
    Find(library, ENCHANT_ICU_TEXT(u_hasBinaryProperty), icu.hasBinaryProperty);
    Find(library, ENCHANT_ICU_TEXT(u_charName), icu.charName);
    return icu;
}

// Loaded once; a failure is an exception with the loader's reason, and the next use tries again.
const Icu& LoadedIcu() {
    static const Icu icu = Load();
    return icu;
}

std::uint32_t CategoryMask(UChar32 c) {
    return U_MASK(LoadedIcu().charType(c));
}

// ASCII, the commonest text of an error and the commonest separators, is answered without ICU:
// its classes are settled (tests/tools/CharClassIcuTest.cpp holds them against ICU's). Its
// controls are its only hidden characters, and all of its graphic characters but the letters and
// digits are punctuation marks or symbols.
constexpr bool IsAscii(char32_t c) {
    return c < 0x80;
}

constexpr bool IsAsciiLetterOrDigit(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Its dash, its mathematical signs, and the grouping mark of the amounts.
constexpr std::u32string_view kAsciiSignsAndGrouping = U"'+-<=>^|~";

}  // namespace

bool HiddenOnTerminal(char32_t c) {
    if (IsAscii(c)) {
        return c < 0x20 || c == 0x7F;
    }
    constexpr std::uint32_t kHidden = U_GC_CC_MASK | U_GC_CF_MASK | U_GC_CS_MASK | U_GC_CO_MASK |
                                      U_GC_CN_MASK | U_GC_ZL_MASK | U_GC_ZP_MASK;
    return (CategoryMask(static_cast<UChar32>(c)) & kHidden) != 0;
}

bool PunctuationOrSymbol(char32_t c) {
    if (IsAscii(c)) {
        return c > 0x20 && c < 0x7F && !IsAsciiLetterOrDigit(c);
    }
    return (CategoryMask(static_cast<UChar32>(c)) & (U_GC_P_MASK | U_GC_S_MASK)) != 0;
}

bool ReadsAsSignOrGrouping(char32_t character) {
    if (IsAscii(character)) {
        return kAsciiSignsAndGrouping.find(character) != std::u32string_view::npos;
    }
    const auto c = static_cast<UChar32>(character);
    if (c == 0x066C) {  // the Arabic thousands separator
        return true;
    }
    const Icu& icu = LoadedIcu();
    if ((CategoryMask(c) & (U_GC_PD_MASK | U_GC_SM_MASK)) != 0 ||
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
