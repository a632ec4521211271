/*
 * Unsigned 128-bit arithmetic held as two 64-bit halves: addition with carry, shifts, bit tests
 * and width, plus conversion to decimal text and to double. Each operation works on the halves
 * directly, so the results never depend on a native 128-bit type.
 */
#include "UInt128.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace calc {

UInt128& UInt128::operator+=(const UInt128& other) {
    const std::uint64_t sum = low + other.low;
    // The low sum wraps modulo 2^64; it comes out below low exactly when a carry occurred, and
    // that carry goes into high.
    high += other.high + (sum < low ? 1 : 0);
    low = sum;
    return *this;
}

int UInt128::BitWidth() const {
    return high != 0 ? 64 + std::bit_width(high) : static_cast<int>(std::bit_width(low));
}

UInt128 UInt128::ShiftedRight(int bits) const {
    if (bits <= 0) {
        return *this;
    }
    if (bits >= 128) {
        return {};
    }
    // Shifting a 64-bit value by 64 or more is undefined in C++, so a shift past the halfway point
    // moves one half into the other. The early return for 0 keeps the 64 - bits shift below in
    // range.
    if (bits >= 64) {
        return {0, high >> (bits - 64)};
    }
    return {high >> bits, (low >> bits) | (high << (64 - bits))};
}

UInt128 UInt128::ShiftedLeft(int bits) const {
    if (bits <= 0) {
        return *this;
    }
    if (bits >= 128) {
        return {};
    }
    if (bits >= 64) {
        return {low << (bits - 64), 0};
    }
    return {(high << bits) | (low >> (64 - bits)), low << bits};
}

bool UInt128::Bit(int index) const {
    if (index < 0 || index >= 128) {
        return false;
    }
    return index >= 64 ? ((high >> (index - 64)) & 1) != 0 : ((low >> index) & 1) != 0;
}

std::string DecimalText(UInt128 value) {
    if (value.high == 0) {
        return std::to_string(value.low);
    }
    // Long division by ten in 32-bit limbs: each partial dividend fits in 64 bits.
    std::uint32_t limbs[4] = {
        static_cast<std::uint32_t>(value.high >> 32), static_cast<std::uint32_t>(value.high),
        static_cast<std::uint32_t>(value.low >> 32), static_cast<std::uint32_t>(value.low)};
    std::string reversed;
    bool nonZero = true;
    // Each pass divides all four limbs by 10, most significant first; the remainder is the next
    // digit from the right, and the passes stop once the quotient is zero. The remainder is below
    // 10, so (remainder << 32) | limb stays below 10 * 2^32.
    while (nonZero) {
        std::uint64_t remainder = 0;
        nonZero = false;
        for (auto& limb : limbs) {
            const std::uint64_t dividend = (remainder << 32) | limb;
            limb = static_cast<std::uint32_t>(dividend / 10);
            remainder = dividend % 10;
            nonZero = nonZero || limb != 0;
        }
        reversed.push_back(static_cast<char>('0' + remainder));
    }
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

double ToDouble(UInt128 value) {
    // Each half is converted on its own and the two are added, so each conversion and the sum may
    // round.
    return std::ldexp(static_cast<double>(value.high), 64) + static_cast<double>(value.low);
}

}  // namespace calc
