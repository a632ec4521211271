/*
 * Turns numbers into text and field text into numbers: it joins and groups digits, reads a field's
 * digits into a 32-bit value, and writes a share of experiments as a percentage. ShareText rounds
 * every intermediate result to a 64-bit significand with ties to even, through Divide and
 * RoundToExtended. It finds the power of ten exactly through DecimalExponent, then scales to 18
 * digits and rounds half up to 15.
 */
#include "NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "UInt128.h"

namespace calc {

std::string Joined(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (const std::string_view part : parts) {
        size += part.size();
    }
    std::string text;
    text.reserve(size);
    for (const std::string_view part : parts) {
        text.append(part);
    }
    return text;
}

ConversionError::ConversionError(std::string_view digits)
    : std::runtime_error(Joined({"'", digits, "' is not a valid integer value"})) {}

std::string DigitsOnly(std::string_view text) {
    std::string digits;
    digits.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(digits),
                 [](char c) { return c >= '0' && c <= '9'; });
    return digits;
}

// Walks the digits from the right and adds an apostrophe after every third unless it was the last:
// "1234567" reversed is "7654321", becomes "765'432'1" and reads back as "1'234'567".
std::string GroupThousands(std::string_view digits) {
    std::string reversed;
    reversed.reserve(digits.size() + digits.size() / 3);
    std::size_t taken = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        reversed.push_back(*it);
        ++taken;
        if (taken % 3 == 0 && taken != digits.size()) {
            reversed.push_back('\'');
        }
    }
    return {reversed.rbegin(), reversed.rend()};
}

// Skips every character that is not a digit, so "1'500 a" reads as 1500; the check after each
// digit stops the 64-bit value before it can overflow.
std::int32_t FieldValue(std::string_view fieldText) {
    std::int64_t value = 0;
    bool anyDigit = false;
    for (char c : fieldText) {
        if (c < '0' || c > '9') {
            continue;
        }
        anyDigit = true;
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<std::int32_t>::max()) {
            throw ConversionError(DigitsOnly(fieldText));
        }
    }
    if (!anyDigit) {
        throw ConversionError("");
    }
    return static_cast<std::int32_t>(value);
}

std::string IntText(std::int64_t value) {
    return std::to_string(value);
}

namespace {

// An x87 extended value: a 64-bit significand with its top bit set, times 2^exponent.
struct Extended {
    std::uint64_t significand;
    int exponent;
};

// value >> shift, rounded to nearest with ties to even; sticky says that bits below value's
// lowest were already dropped and were not all zero.
UInt128 RoundShift(UInt128 value, int shift, bool sticky) {
    if (shift <= 0) {
        return value.ShiftedLeft(-shift);
    }
    UInt128 kept = value.ShiftedRight(shift);
    // half is the highest dropped bit, and below says whether any dropped bit under it is set.
    // With shift 2, 0b1011 rounds up to 0b11, 0b0110 to the even 0b10, and 0b0010 down to 0.
    const bool half = value.Bit(shift - 1);
    const bool below = sticky || value.ShiftedLeft(128 - (shift - 1)) != UInt128{};
    if (half && (below || kept.Bit(0))) {
        kept += 1;
    }
    return kept;
}

// Rounds value * 2^exponent to a 64-bit significand, as every x87 operation does.
Extended RoundToExtended(UInt128 value, int exponent, bool sticky = false) {
    const int width = value.BitWidth();
    if (width <= 64) {
        // A narrow value is shifted left until its top bit is bit 63, which is exact.
        return {value.low << (64 - width), exponent - (64 - width)};
    }
    int shift = width - 64;
    UInt128 rounded = RoundShift(value, shift, sticky);
    // Rounding up a run of ones carries into a 65th bit; the result is then a power of two, so the
    // right shift drops only a zero.
    if (rounded.BitWidth() > 64) {
        rounded = rounded.ShiftedRight(1);
        ++shift;
    }
    return {rounded.low, exponent + shift};
}

Extended Divide(std::uint32_t dividend, std::uint32_t divisor) {
    // dividend * 2^96 / divisor keeps well over 64 quotient bits for any 31-bit operands.
    constexpr int scale = 96;
    const UInt128 scaled = UInt128(dividend).ShiftedLeft(scale);
    std::uint32_t limbs[4] = {
        static_cast<std::uint32_t>(scaled.high >> 32), static_cast<std::uint32_t>(scaled.high),
        static_cast<std::uint32_t>(scaled.low >> 32), static_cast<std::uint32_t>(scaled.low)};
    // Long division in four 32-bit limbs from the top. Each partial dividend is below divisor *
    // 2^32, so its quotient fits a limb. A non-zero remainder becomes the sticky bit.
    std::uint64_t remainder = 0;
    for (auto& limb : limbs) {
        const std::uint64_t part = (remainder << 32) | limb;
        limb = static_cast<std::uint32_t>(part / divisor);
        remainder = part % divisor;
    }
    const UInt128 quotient((std::uint64_t{limbs[0]} << 32) | limbs[1],
                           (std::uint64_t{limbs[2]} << 32) | limbs[3]);
    return RoundToExtended(quotient, -scale, remainder != 0);
}

// Compares a * 2^aExponent with b * 2^bExponent, both a and b non-zero.
int CompareScaled(UInt128 a, int aExponent, UInt128 b, int bExponent) {
    // Compares the top bit positions first. When they are equal, shifting the operand with the
    // larger exponent left cannot overflow, and a plain comparison decides.
    const int aTop = a.BitWidth() + aExponent;
    const int bTop = b.BitWidth() + bExponent;
    if (aTop != bTop) {
        return aTop < bTop ? -1 : 1;
    }
    if (aExponent > bExponent) {
        a = a.ShiftedLeft(aExponent - bExponent);
    } else {
        b = b.ShiftedLeft(bExponent - aExponent);
    }
    return a < b ? -1 : (a == b ? 0 : 1);
}

std::uint64_t PowerOfFive(int n) {
    std::uint64_t power = 1;
    for (int i = 0; i < n; ++i) {
        power *= 5;
    }
    return power;
}

// Sign of value - 10^decimalExponent.
int CompareWithPowerOfTen(Extended value, int decimalExponent) {
    // For n >= 0, 10^n is 5^n * 2^n. For n < 0, the value is multiplied by 5^-n instead, so both
    // sides stay integers times powers of two.
    if (decimalExponent >= 0) {
        return CompareScaled(value.significand, value.exponent, PowerOfFive(decimalExponent),
                             decimalExponent);
    }
    // 10^-n = 2^-n / 5^n
    return CompareScaled(Multiply(value.significand, PowerOfFive(-decimalExponent)), value.exponent,
                         1, decimalExponent);
}

int DecimalExponent(Extended value) {
    // The estimate through double can be one off near a power of ten. The two loops then settle on
    // the e with 10^e <= value < 10^(e+1), compared exactly.
    int exponent = static_cast<int>(
        std::floor(std::log10(std::ldexp(static_cast<double>(value.significand), value.exponent))));
    while (CompareWithPowerOfTen(value, exponent) < 0) {
        --exponent;
    }
    while (CompareWithPowerOfTen(value, exponent + 1) >= 0) {
        ++exponent;
    }
    return exponent;
}

constexpr std::uint64_t kTenTo15 = 1'000'000'000'000'000u;
constexpr std::uint64_t kTenTo18 = 1'000'000'000'000'000'000u;

}  // namespace

std::string ShareText(std::int32_t counter, std::int32_t experiments,
                      std::string_view decimalSeparator) {
    if (counter == 0) {
        return "0";  // also when no experiment ran at all
    }
    if (counter < 0 || experiments < 1) {
        throw std::invalid_argument("a share needs a counter >= 0 and experiments >= 1");
    }
    const Extended quotient =
        Divide(static_cast<std::uint32_t>(counter), static_cast<std::uint32_t>(experiments));
    // The product is rounded like the quotient, so the share carries two roundings to 64 bits: one
    // after the division and one after the multiplication by 100.
    const Extended share = RoundToExtended(Multiply(quotient.significand, 100), quotient.exponent);

    // Scale to an 18-digit integer by one multiplication with 10^(17 - exponent); the product
    // is rounded to the significand first and only then to an integer.
    int exponent = DecimalExponent(share);
    const int scale = 17 - exponent;  // shares stay below 10^12, so the scale is positive
    const Extended scaled =
        RoundToExtended(Multiply(share.significand, PowerOfFive(scale)), share.exponent + scale);
    // Rounding to an integer can reach 10^18, which then drops a zero digit and raises the
    // exponent.
    std::uint64_t eighteenDigits = RoundShift(scaled.significand, -scaled.exponent, false).low;
    if (eighteenDigits >= kTenTo18) {
        eighteenDigits /= 10;
        ++exponent;
    }
    // Half up to 15 digits: 999999999999999500 becomes 10^15, which is brought back to 15 digits
    // the same way.
    std::uint64_t fifteenDigits = (eighteenDigits + 500) / 1000;
    if (fifteenDigits >= kTenTo15) {
        fifteenDigits /= 10;
        ++exponent;
    }

    std::string digits = std::to_string(fifteenDigits);
    digits.erase(digits.find_last_not_of('0') + 1);

    const std::string_view shown = digits;
    if (exponent < -4) {
        // Below 0.0001 the conversion switches to exponent notation.
        const std::string_view fraction = shown.substr(1);
        return Joined({shown.substr(0, 1), fraction.empty() ? "" : decimalSeparator, fraction, "E-",
                       std::to_string(-exponent)});
    }
    if (exponent < 0) {
        return Joined({"0", decimalSeparator, std::string(-exponent - 1, '0'), shown});
    }
    // With 1 of 3 the digits are 333333333333333 with exponent 1, giving "33,3333333333333"; a
    // share of 50 has the digits "5" and gets its zero back here.
    const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
    if (shown.size() <= integerDigits) {
        return Joined({shown, std::string(integerDigits - shown.size(), '0')});
    }
    return Joined({shown.substr(0, integerDigits), decimalSeparator, shown.substr(integerDigits)});
}

}  // namespace calc
