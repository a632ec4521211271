#pragma once

// The Unicode classes of single characters that the runner's text checks need, from the
// platform's own data: ICU's (CharClassIcu.cpp) or Windows' (CharClassWin32.cpp), chosen by
// the build. Both pass the same table of cases (tests/runner/UserTextTest.cpp).

namespace runner {

// Control, format, private-use and unassigned characters and the line and paragraph
// separators: on a terminal they would move, hide or join the text around them.
bool HiddenOnTerminal(char32_t c);

// A punctuation mark or a symbol.
bool PunctuationOrSymbol(char32_t c);

// Read as the sign of the fractional digits, or as a break inside the number: dashes and
// mathematical signs, signs named so outside them (U+2796 HEAVY MINUS SIGN, U+02D7 MODIFIER
// LETTER MINUS SIGN), and the grouping marks of the amounts and of Arabic.
bool ReadsAsSignOrGrouping(char32_t c);

}  // namespace runner
