/*
 * Checks the helpers that turn settings text into numbers and numbers into text: digit filtering,
 * apostrophe grouping, integer conversion with its error message, plain decimals, and the percent
 * share a tally shows. The last test recomputes every share of up to 1'000 experiments in extended
 * precision and requires ShareText to match it digit for digit.
 */
#include "NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace calc {
namespace {

struct TextCase {
    std::string input;
    std::string expected;
};

// Any non-digit, signs and separators included, is dropped.
TEST(DigitsOnly, KeepsTheDigitsInTheirOrder) {
    const TextCase cases[] = {
        {"000'000'000'000", "000000000000"}, {"", ""},        {"12a3", "123"},
        {"12 '3 4'   '  9", "12349"},        {"-+.,'/:", ""},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(DigitsOnly(input), expected) << input;
    }
}

// Grouping counts from the right, so a leading group may hold one or two digits.
TEST(GroupThousands, PutsAnApostropheBetweenGroupsOfThreeFromTheRight) {
    const TextCase cases[] = {
        {"", ""},
        {"7", "7"},
        {"123", "123"},
        {"1234", "1'234"},
        {"1000", "1'000"},
        {"100000", "100'000"},
        {"1000000", "1'000'000"},
        {"1234567", "1'234'567"},
        {"3000000000", "3'000'000'000"},
        {"133738894409840197661", "133'738'894'409'840'197'661"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(GroupThousands(input), expected) << input;
    }
}

// The digits are read as a 32-bit signed value, so 2'147'483'647 is the largest accepted.
TEST(FieldValue, ConvertsTheDigitsOfAMoneyField) {
    EXPECT_EQ(FieldValue("000'000'000'000"), 0);
    EXPECT_EQ(FieldValue("002'147'483'647"), 2147483647);
    EXPECT_EQ(FieldValue("000'000'100'000"), 100000);
    // A field in the middle of an edit: its unfilled positions contribute no digit.
    EXPECT_EQ(FieldValue("000'000'1 0'000"), 10000);
}

// One past the 32-bit maximum fails, and the message quotes the digits without apostrophes. A
// field with no digits quotes an empty text.
TEST(FieldValue, FailsWithTheConversionMessage) {
    const TextCase cases[] = {
        {"002'147'483'648", "'002147483648' is not a valid integer value"},
        {"999'999'999'999", "'999999999999' is not a valid integer value"},
        {"   '   '   '   ", "'' is not a valid integer value"},
        {"", "'' is not a valid integer value"},
    };
    for (const auto& [input, expected] : cases) {
        try {
            FieldValue(input);
            ADD_FAILURE() << input << " converted";
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.what(), expected);
        }
    }
}

TEST(IntText, WritesPlainDecimal) {
    EXPECT_EQ(IntText(0), "0");
    EXPECT_EQ(IntText(3000000000), "3000000000");
    EXPECT_EQ(IntText(-42), "-42");
    EXPECT_EQ(IntText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

struct ShareCase {
    std::int32_t counter;
    std::int32_t experiments;
    std::string expected;
};

// The share is counter / experiments × 100, with up to 15 significant digits and trailing zeros
// dropped. A very small share turns to E notation, as 1/2'000'000 gives 5E-5, and a counter above
// the experiments gives a share above 100.
TEST(ShareText, WritesTheShareAsTheTallyShowsIt) {
    const ShareCase cases[] = {
        {37, 100, "37"},
        {0, 7, "0"},
        {7, 7, "100"},
        {1, 3, "33,3333333333333"},
        {2, 3, "66,6666666666667"},
        {12, 17, "70,5882352941176"},  // double precision would end in 7
        {1, 1000, "0,1"},
        {499, 999, "49,94994994995"},  // rounded twice: at the 18th digit, then at the 16th
        {1, 8, "12,5"},
        {1, 700, "0,142857142857143"},
        {3, 1000000, "0,0003"},
        {1, 2000000, "5E-5"},
        {2147483647, 1, "214748364700"},
    };
    for (const auto& [counter, experiments, expected] : cases) {
        EXPECT_EQ(ShareText(counter, experiments, ","), expected) << counter << "/" << experiments;
    }
    EXPECT_EQ(ShareText(1, 3, "."), "33.3333333333333");
    // A zero counter reads 0 even over zero experiments, while the next test shows that a nonzero
    // counter is refused.
    EXPECT_EQ(ShareText(0, 0, "."), "0");
}

TEST(ShareText, RefusesAShareOfNoExperiments) {
    EXPECT_THROW(ShareText(1, 0, "."), std::invalid_argument);
    EXPECT_THROW(ShareText(-1, 5, "."), std::invalid_argument);
}

// Where long double is the x87 extended type, the hardware itself is the reference for the
// two roundings to a 64-bit significand and the rounding of the scaled value to an integer.
TEST(ShareText, MatchesExtendedPrecisionHardwareForEveryShareOfUpToAThousandExperiments) {
    if (std::numeric_limits<long double>::digits != 64) {
        GTEST_SKIP() << "long double is not the 64-bit-significand extended type here";
    }
    // Finds the share's decimal exponent, from 2 down to -1, and scales the share to 18
    // significant digits. It then rounds to 15 by adding 500 and dividing by 1'000, and after each
    // rounding drops a digit if a carry made one too many. The volatile stores make each step
    // round to the 64-bit significand.
    const auto hardwareShare = [](std::int32_t counter, std::int32_t experiments) {
        volatile long double quotient = static_cast<long double>(counter) / experiments;
        volatile long double share = quotient * 100;
        int exponent = 2;
        while (exponent > -1 && share < std::pow(10.0L, exponent)) {
            --exponent;
        }
        volatile long double scaled = share * std::pow(10.0L, 17 - exponent);
        long long digits = std::llrint(scaled);
        if (digits >= 1'000'000'000'000'000'000LL) {
            digits /= 10;
            ++exponent;
        }
        digits = (digits + 500) / 1000;
        if (digits >= 1'000'000'000'000'000LL) {
            digits /= 10;
            ++exponent;
        }
        std::string text = std::to_string(digits);
        text.erase(text.find_last_not_of('0') + 1);
        if (exponent < 0) {
            return "0." + text;
        }
        // Zeros are put back up to the units place, as for 100, and a point goes in only when
        // fraction digits remain.
        text.resize(std::max<std::size_t>(text.size(), exponent + 1), '0');
        if (text.size() > static_cast<std::size_t>(exponent) + 1) {
            text.insert(exponent + 1, ".");
        }
        return text;
    };
    int mismatches = 0;
    // All 500'500 pairs are checked; only the first 10 mismatches are reported, and the final
    // count covers the rest.
    for (std::int32_t experiments = 1; experiments <= 1000; ++experiments) {
        for (std::int32_t counter = 1; counter <= experiments; ++counter) {
            const std::string expected = hardwareShare(counter, experiments);
            const std::string actual = ShareText(counter, experiments, ".");
            if (actual != expected && ++mismatches <= 10) {
                ADD_FAILURE() << counter << "/" << experiments << ": " << actual << " instead of "
                              << expected;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace calc
