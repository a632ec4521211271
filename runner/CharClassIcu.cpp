// The character classes from ICU, loaded at their first use and not linked: loading ICU and its
// 30 MB data library would cost every start of the runner, and only a separator beyond ASCII
// given on the command line or text beyond ASCII quoted in an error asks for a class. The library
// is the one of the headers built against (its soname and versioned entry names); the Debian
// package depends on it (data/Package.cmake).

#include <dlfcn.h>
#include <unicode/uvernum.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "CharClass.h"
#include "CharClassRules.h"

#define ENCHANT_ICU_TEXT(name) ENCHANT_ICU_TEXT_OF(name)
#define ENCHANT_ICU_TEXT_OF(name) #name

namespace runner {

namespace {

// The entry names of ICU's headers carry its version (u_charType_72): each name below expands to
// the one of the library built against.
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

IcuFunctions Load() {
    // Never closed: the runner uses it until it ends.
    void* library = dlopen(kLibrary, RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) {
        FailToLoad();
    }
    IcuFunctions icu;
    Find(library, ENCHANT_ICU_TEXT(u_charType), icu.charType);
    Find(library, ENCHANT_ICU_TEXT(u_hasBinaryProperty), icu.hasBinaryProperty);
    Find(library, ENCHANT_ICU_TEXT(u_charName), icu.charName);
    return icu;
}

// Loaded once; a failure is an exception with the loader's reason, and the next use tries again.
const IcuFunctions& LoadedIcu() {
    static const IcuFunctions icu = Load();
    return icu;
}

// ASCII, the commonest text of an error and the commonest separators, is answered without ICU:
// its classes are settled (tests/runner/CharClassIcuTest.cpp holds them against ICU's). Its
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
    return IcuHiddenOnTerminal(LoadedIcu(), c);
}

bool PunctuationOrSymbol(char32_t c) {
    if (IsAscii(c)) {
        return c > 0x20 && c < 0x7F && !IsAsciiLetterOrDigit(c);
    }
    return IcuPunctuationOrSymbol(LoadedIcu(), c);
}

bool ReadsAsSignOrGrouping(char32_t c) {
    if (IsAscii(c)) {
        return kAsciiSignsAndGrouping.find(c) != std::u32string_view::npos;
    }
    return IcuReadsAsSignOrGrouping(LoadedIcu(), c);
}

}  // namespace runner
