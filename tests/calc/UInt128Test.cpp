/*
 * Checks UInt128 arithmetic: 64-by-64-bit products kept whole, agreement of MultiplyByHalves with
 * Multiply across edge factors, carry on +=, decimal text, bit width, shifts and single bits.
 * UInt128(high, low) takes the high word first, as (2^64 − 1)² = (2^64 − 2)·2^64 + 1 in the first
 * check shows.
 */
#include "UInt128.h"

#include <gtest/gtest.h>

#include <limits>

namespace calc {
namespace {

constexpr std::uint64_t kMax64 = std::numeric_limits<std::uint64_t>::max();

TEST(UInt128, MultipliesAndAddsWithoutLosingHighBits) {
    EXPECT_EQ(Multiply(kMax64, kMax64), UInt128(kMax64 - 1, 1));
    // 2^31 · 2^31 = 2^62 still fits in the low word, so the high word is 0.
    EXPECT_EQ(Multiply(1u << 31, 1u << 31), UInt128(0, std::uint64_t{1} << 62));
    // The native product and the one from 32-bit halves, where a compiler has no 128-bit type.
    const std::uint64_t factors[] = {
        0, 1, 99, 100, 0xFFFFFFFFu, 0x100000000u, 0x9E3779B97F4A7C15u, kMax64 - 1, kMax64};
    for (const std::uint64_t a : factors) {
        for (const std::uint64_t b : factors) {
            EXPECT_EQ(MultiplyByHalves(a, b), Multiply(a, b)) << a << " * " << b;
        }
    }
    // Used in static_assert, so Multiply is constexpr. (2^64 − 1)·100 = 99·2^64 + (2^64 − 100),
    // and 2^64 − 100 is kMax64 − 99.
    static_assert(Multiply(kMax64, 100) == UInt128(99, kMax64 - 99));
    UInt128 sum(kMax64);
    // Adding 1 to the largest 64-bit value carries into the high word.
    sum += 1;
    EXPECT_EQ(sum, UInt128(1, 0));
}

TEST(UInt128, WritesDecimalDigits) {
    EXPECT_EQ(DecimalText(0), "0");
    EXPECT_EQ(DecimalText(kMax64), "18446744073709551615");
    EXPECT_EQ(DecimalText(UInt128(1, 0)), "18446744073709551616");
    EXPECT_EQ(DecimalText(UInt128(kMax64, kMax64)), "340282366920938463463374607431768211455");
    // A product above 2^64 written in full, testing division across both words.
    EXPECT_EQ(DecimalText(Multiply(29 * std::uint64_t{2147483647}, 2147483647)),
              "133738894409840197661");
}

TEST(UInt128, ShiftsAndReadsBits) {
    // High word 0x8000'0000'0000'0001 and low word 1 set bits 127, 64 and 0.
    const UInt128 value(0x8000'0000'0000'0001u, 0x1u);
    EXPECT_EQ(value.BitWidth(), 128);
    EXPECT_EQ(UInt128(0).BitWidth(), 0);
    EXPECT_EQ(value.ShiftedRight(64), UInt128(0x8000'0000'0000'0001u));
    EXPECT_EQ(value.ShiftedRight(127), UInt128(1));
    // A left shift by 63 moves bit 0 to bit 63 and bit 64 to bit 127; bit 127 falls out.
    EXPECT_EQ(value.ShiftedLeft(63), UInt128(0x8000'0000'0000'0000u, 0x8000'0000'0000'0000u));
    // A shift by the full 128 bits yields 0.
    EXPECT_EQ(value.ShiftedLeft(128), UInt128(0));
    EXPECT_TRUE(value.Bit(127));
    EXPECT_TRUE(value.Bit(64));
    EXPECT_FALSE(value.Bit(65));
    EXPECT_TRUE(value.Bit(0));
}

}  // namespace
}  // namespace calc
