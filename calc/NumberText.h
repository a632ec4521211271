#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace calc {

// A money field whose digits do not make a 32-bit value, or that holds no digit at all.
class ConversionError : public std::runtime_error {
  public:
    explicit ConversionError(std::string_view digits);
};

// The parts one after the other, in one string sized for them all. Used where GCC 12 would warn
// wrongly (-Wrestrict) about an inlined chain of a literal + std::string.
std::string Joined(std::initializer_list<std::string_view> parts);

// The characters '0' to '9' of the text, in their order.
std::string DigitsOnly(std::string_view text);

// "1234567" -> "1'234'567": an apostrophe between groups of three counted from the right.
std::string GroupThousands(std::string_view digits);

// The number a money field holds: its digits, leading zeros allowed, as a value from 0 to
// 2147483647. Throws ConversionError otherwise.
std::int32_t FieldValue(std::string_view fieldText);

std::string IntText(std::int64_t value);

// counter / experiments * 100 written as the tally shows it: at most 15 significant digits,
// trailing zeros dropped, in fixed notation down to 0.0001; a smaller share is written in
// exponent form, the first digit, the separator and the others if any, then "E-" and the
// exponent without leading zeros: 1 of 2000000 is "5E-5", 3 of 2000000000 "1,5E-7". A run of
// at most 1000 experiments never gets there: its shares are 0.1 or more. The quotient and the
// product are each rounded to a 64-bit significand, and the digits come through an 18-digit
// integer, so rare shares such as 499 of 999 end in ...4995 rather than ...499. A counter of 0
// is written 0; otherwise needs counter > 0 and experiments >= 1.
std::string ShareText(std::int32_t counter, std::int32_t experiments,
                      std::string_view decimalSeparator);

}  // namespace calc
