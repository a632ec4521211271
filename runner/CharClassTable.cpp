// The character classes on Windows: those the Linux runner takes from ICU, for every code point,
// from the table made at build time (CharClassTable.h). Windows' own (GetStringTypeW) are not
// Unicode's: they count dashes as punctuation and a fullwidth comma as none, and know nothing
// beyond the Basic Multilingual Plane.

#include "CharClassTable.h"

#include "CharClass.h"

namespace runner {

namespace {

#include "CharClassRanges.inc"

}  // namespace

bool HiddenOnTerminal(char32_t c) {
    return InRanges(kHiddenOnTerminal, c);
}

bool PunctuationOrSymbol(char32_t c) {
    return InRanges(kPunctuationOrSymbol, c);
}

bool ReadsAsSignOrGrouping(char32_t c) {
    return InRanges(kReadsAsSignOrGrouping, c);
}

}  // namespace runner
