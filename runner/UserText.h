#pragma once

// Checks and quoting of text the user typed on the command line, which may be any bytes.

#include <cstddef>
#include <string>
#include <string_view>

namespace runner {

// The text as an error line can quote it: control and format characters, invalid UTF-8 and
// backslashes escaped (\n, \x1b, \u202e, \\), and at most maxCharacters characters, the last
// of them an ellipsis when the text was cut. Only the part that is shown is read.
std::string Printable(std::string_view text, std::size_t maxCharacters = 60);

// One character in UTF-8 that can stand between the whole and the fractional digits of a
// share: a punctuation mark or a symbol, such as ".", "," or the Arabic decimal separator "٫",
// but no dash, no mathematical sign or other plus or minus sign, and not the grouping mark "'"
// of the amounts nor the Arabic thousands separator.
bool IsDecimalSeparator(std::string_view text);

// UTF-16 as UTF-8, an unpaired surrogate as the three bytes UTF-8 would give its code point,
// which no UTF-8 decoder takes: so that a Windows argument holding one is refused and escaped as
// the same bytes are on Linux, rather than read as U+FFFD.
std::string Utf8OfUtf16(std::u16string_view text);

}  // namespace runner
