#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace calc {

// An unsigned 128-bit integer in two 64-bit halves, so that the crystal value and the share
// rounding come out the same with every compiler, with or without a native 128-bit type.
struct UInt128 {
    std::uint64_t high = 0;
    std::uint64_t low = 0;

    constexpr UInt128() = default;
    constexpr UInt128(std::uint64_t value) : low(value) {}  // NOLINT: widening like a built-in
    constexpr UInt128(std::uint64_t highHalf, std::uint64_t lowHalf)
        : high(highHalf), low(lowHalf) {}

    friend constexpr bool operator==(const UInt128&, const UInt128&) = default;
    friend constexpr std::strong_ordering operator<=>(const UInt128& a, const UInt128& b) {
        if (auto order = a.high <=> b.high; order != 0) {
            return order;
        }
        return a.low <=> b.low;
    }

    UInt128& operator+=(const UInt128& other);
    // Position of the highest set bit plus one; 0 for zero.
    int BitWidth() const;
    UInt128 ShiftedRight(int bits) const;
    UInt128 ShiftedLeft(int bits) const;
    bool Bit(int index) const;
};

// The full 128-bit product of two 64-bit values from four 32-bit products, for compilers without
// a 128-bit type.
constexpr UInt128 MultiplyByHalves(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t mask = 0xFFFFFFFFu;
    const std::uint64_t aLow = a & mask, aHigh = a >> 32;
    const std::uint64_t bLow = b & mask, bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t highLow = aHigh * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t highHigh = aHigh * bHigh;
    const std::uint64_t middle = (lowLow >> 32) + (highLow & mask) + (lowHigh & mask);
    return {highHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32),
            (middle << 32) | (lowLow & mask)};
}

// The full 128-bit product of two 64-bit values; inline, as every random draw takes one. Where
// the compiler has a 128-bit type, one multiplication gives the same halves.
constexpr UInt128 Multiply(std::uint64_t a, std::uint64_t b) {
#ifdef __SIZEOF_INT128__
    __extension__ typedef unsigned __int128 Native;
    const Native product = Native{a} * b;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
    return MultiplyByHalves(a, b);
#endif
}

std::string DecimalText(UInt128 value);

// The value as a double, the same with every compiler: exact up to 2^53, then rounded.
double ToDouble(UInt128 value);

}  // namespace calc
