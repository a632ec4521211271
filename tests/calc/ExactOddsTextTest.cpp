/*
 * Checks how exact-odds results become text: single probabilities as percents, columns of percents
 * whose rare entries get extra digits so they read apart, money means grouped with apostrophes,
 * counts with an agreeing noun, and columns padded so their separators line up. Every function
 * takes the decimal separator as text, so some cases run with a point or with a multibyte
 * separator. The last two tests pass ComputeExactOdds results through ExactOddsLines and compare
 * the full report or chosen lines of it.
 */
#include "ExactOddsText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "NumberText.h"

namespace calc {
namespace {

// The cases follow one rule: from 1 % up there are two decimals, and below 1 % two significant
// digits, so 0.0008 reads 0,080 and 1.234e-5 reads 0,0012. The values 0 and 1, and a sum just over
// 1, lose their decimals. Anything that would round to 100 reads > 99,99, and anything under
// 0,000001 % reads < 0,000001.
TEST(PercentText, NeverShowsAnUncertainProbabilityAsZeroOrOneHundredNorInExponentForm) {
    struct PercentCase {
        double probability;
        const char* expected;
    };
    const PercentCase cases[] = {
        {0, "0"},
        {1, "100"},
        {1 + 1e-15, "100"},  // a sum of rounded probabilities
        {0.4, "40,00"},
        {0.123456, "12,35"},
        {0.03125, "3,13"},  // ties round up, as the tally's shares do
        {0.094, "9,40"},
        {0.01, "1,00"},
        {0.00996, "1,00"},  // two significant digits would round up to 1 %
        {0.9999, "99,99"},
        {0.99995, "> 99,99"},
        {1 - std::ldexp(1.0, -53), "> 99,99"},
        {0.008, "0,80"},
        {0.0008, "0,080"},
        {0.0001, "0,010"},
        {0.00009, "0,0090"},
        {0.0000999, "0,010"},
        {1.234e-5, "0,0012"},
        {1e-6, "0,00010"},  // 9.99...e-5 rounds up into the next decade
        {4.76837158203125e-7, "0,000048"},
        {4.6e-7, "0,000046"},
        {1e-8, "0,0000010"},
        {9.9e-9, "< 0,000001"},
        {1e-300, "< 0,000001"},
        {std::numeric_limits<double>::denorm_min(), "< 0,000001"},
    };
    for (const auto& [probability, expected] : cases) {
        EXPECT_EQ(PercentText(probability, ","), expected) << probability;
    }
    EXPECT_EQ(PercentText(0.123456, "."), "12.35");
    // A separator of several bytes is placed as given, where the comma would stand.
    EXPECT_EQ(PercentText(4.76837158203125e-7, "٫"), "0٫000048");
    EXPECT_EQ(PercentText(0.99999, "."), "> 99.99");
    // Negatives, NaN and 1.1 throw, although 1 + 1e-15 above is accepted as 100.
    for (const double outside : {-1e-300, 1.1, std::nan("")}) {
        EXPECT_THROW(PercentText(outside, ","), std::invalid_argument) << outside;
    }
}

// Below 1 %, when two different chances print alike, every such entry gets more significant digits
// until all of them read apart, at most six. So 3e-7 also becomes 0,0000300, with the three digits
// that 0,00151 needs.
TEST(PercentColumnTexts, GiveRareChancesThatReadAlikeMoreDigitsTogether) {
    struct ColumnCase {
        std::vector<double> probabilities;
        std::vector<std::string> expected;
    };
    const ColumnCase cases[] = {
        // Apart already: as PercentText writes each.
        {{1, 0.5, 0.0123, 4.6e-7, 0}, {"100", "50,00", "1,23", "0,000046", "0"}},
        // 0.00151 % and 0.00149 % both read 0,0015; the equal pair does not count.
        {{0.2, 1.51e-5, 1.49e-5, 3e-7, 3e-7},
         {"20,00", "0,00151", "0,00149", "0,0000300", "0,0000300"}},
        {{1.23451e-5, 1.23449e-5}, {"0,001235", "0,001234"}},
        {{1.2345671e-5, 1.2345669e-5}, {"0,00123457", "0,00123457"}},  // six digits at most
        // At 1 % and above, and under the least shown, digits are not raised.
        {{0.123451, 0.123449, 1e-9, 2e-9}, {"12,35", "12,34", "< 0,000001", "< 0,000001"}},
        {{}, {}},
    };
    for (const auto& [probabilities, expected] : cases) {
        EXPECT_EQ(PercentColumnTexts(probabilities, ","), expected) << probabilities.size();
    }
}

// Means read in hundredths, so 0.004 gives 0,00, 0.005 gives 0,01 and 999.999 carries to 1'000,00.
// Past 15 significant digits the decimals go and the whole part is rounded, so
// 12'345'678'901'234.56 ends in 235, and the rest of a larger value reads as zeros.
TEST(MeanAmountText, RoundsToHundredthsAndGroupsTheWholePart) {
    struct MeanCase {
        long double mean;
        const char* expected;
    };
    const MeanCase cases[] = {
        {0, "0,00"},
        {2.5L, "2,50"},
        {23.3333L, "23,33"},
        {1234567.891, "1'234'567,89"},
        {0.004L, "0,00"},
        {0.005, "0,01"},
        {999.999L, "1'000,00"},
        {9'999'999'999'999.99L, "9'999'999'999'999,99"},
        // Beyond 15 significant digits only zeros: the computation carries no more.
        {12'345'678'901'234.56L, "12'345'678'901'235"},
        {1e20L, "100'000'000'000'000'000'000"},
        {133'738'894'409'840'197'661.0L, "133'738'894'409'840'000'000"},
    };
    for (const auto& [mean, expected] : cases) {
        EXPECT_EQ(MeanAmountText(mean, ","), expected) << static_cast<double>(mean);
    }
    EXPECT_EQ(MeanAmountText(1234567.891, "."), "1'234'567.89");
    // However many whole digits an amount has: 10^155 and beyond took more than a fixed buffer.
    struct LargeCase {
        long double mean;
        std::string expected;
    };
    // Each expectation is 15 leading digits padded with zeros to the value's full digit count,
    // then grouped: 157 digits for 1.15e156 and 4'933 for the long double maximum.
    const LargeCase large[] = {
        {1e155L, GroupThousands("1" + std::string(155, '0'))},
        {1.15e156L, GroupThousands("115" + std::string(154, '0'))},
        {2.4552904419285288e330L, GroupThousands("245529044192853" + std::string(316, '0'))},
        {std::numeric_limits<long double>::max(),
         GroupThousands("118973149535723" + std::string(4918, '0'))},
    };
    for (const auto& [mean, expected] : large) {
        EXPECT_EQ(MeanAmountText(mean, ","), expected) << static_cast<double>(mean);
    }
    // Negatives, infinity and NaN throw rather than produce text.
    for (const long double outside : {-1.0L, std::numeric_limits<long double>::infinity(),
                                      std::numeric_limits<long double>::quiet_NaN()}) {
        EXPECT_THROW(MeanAmountText(outside, ","), std::invalid_argument);
    }
}

// In a column the amounts keep two decimals at any size, so that standing right they line up;
// what the computation does not carry reads as zeros.
TEST(ColumnAmountText, KeepsTwoDecimalsAtAnySize) {
    struct Case {
        long double mean;
        std::string expected;
    };
    // As in MeanAmountText the value is kept to 15 significant digits, then two decimals always
    // follow. 99'999'999'999'999.97 rounds at its first decimal and carries to
    // 100'000'000'000'000,00, and from 15 whole digits on both decimals read 00.
    const Case cases[] = {
        {0, "0,00"},
        {1234567.891, "1'234'567,89"},
        {9'999'999'999'999.99L, "9'999'999'999'999,99"},
        // 14 whole digits: the first decimal is the 15th digit carried.
        {12'345'678'901'234.56L, "12'345'678'901'234,60"},
        {99'999'999'999'999.97L, "100'000'000'000'000,00"},
        {123'456'789'012'345.6L, "123'456'789'012'346,00"},
        {133'738'894'409'840'197'661.0L, "133'738'894'409'840'000'000,00"},
        {1.15e156L, GroupThousands("115" + std::string(154, '0')) + ",00"},
    };
    for (const auto& [mean, expected] : cases) {
        EXPECT_EQ(ColumnAmountText(mean, ","), expected) << static_cast<double>(mean);
    }
    EXPECT_EQ(ColumnAmountText(1e20L, "٫"), "100'000'000'000'000'000'000٫00");
    EXPECT_THROW(ColumnAmountText(-1, ","), std::invalid_argument);
}

// The noun form follows the count's last two digits: a last digit 1 takes the first form, 2 to 4
// the second, any other digit the third, and 11 to 14 always take the third. The number is
// grouped, as in 1'002.
TEST(CountText, AgreesTheNounWithTheCount) {
    struct CountCase {
        std::int64_t count;
        const char* expected;
    };
    const CountCase cases[] = {
        {0, "0 предметов"},       {1, "1 предмет"},       {2, "2 предмета"},
        {4, "4 предмета"},        {5, "5 предметов"},     {11, "11 предметов"},
        {12, "12 предметов"},     {14, "14 предметов"},   {21, "21 предмет"},
        {22, "22 предмета"},      {25, "25 предметов"},   {30, "30 предметов"},
        {101, "101 предмет"},     {111, "111 предметов"}, {112, "112 предметов"},
        {1002, "1'002 предмета"},
    };
    for (const auto& [count, expected] : cases) {
        EXPECT_EQ(ItemCountText(count), expected) << count;
    }
    // CountText takes the three forms in that order, so 3 picks the second.
    EXPECT_EQ(CountText(3, "скрол", "скрола", "скролов"), "3 скрола");
}

// Each text is padded left and right so that the separators share one column, and every line gets
// the width of the widest part before the separator plus the widest part after it. A text without
// a separator, such as 100 or нет, ends where the separators stand. Widths count characters, so
// each two-byte Cyrillic letter counts once.
TEST(AlignedOnSeparator, LinesUpTheSeparatorsAndTheEnds) {
    EXPECT_EQ(AlignedOnSeparator({"1'000,50", "7,00", "100", "0,000046", "нет", "> 99,99"}, ","),
              (std::vector<std::string>{"1'000,50    ", "    7,00    ", "  100       ",
                                        "    0,000046", "  нет       ", " > 99,99    "}));
    EXPECT_EQ(AlignedOnSeparator({"12٫5", "3"}, "٫"), (std::vector<std::string>{"12٫5", " 3  "}));
    // This counts characters, not bytes: these five take nine bytes in UTF-8.
    EXPECT_EQ(CharacterCount("нет ٫"), 5u);
}

// 2 items at 50 %: the level probabilities are dyadic, so every percentage is exact and the
// ties of half-up rounding are real (3,125 % reads 3,13).
TEST(ExactOddsLines, WriteTheOddsAndAmountsOfASmallBatch) {
    ExactOddsSettings settings;
    settings.itemCount = 2;
    settings.chancePercent = 50;
    settings.money.itemPrice = 1'500'000;
    settings.money.scrollPrice = 2'000;
    settings.money.crystalsPerItem = 3;
    settings.money.crystalPrice = 7;
    // With 2 items only the first is tried at +3, and its failure, half the time, ends the batch
    // there. On success the second is tried, giving 2 items at +4 or one lone item at +4, with 25
    // % each, so +4 ends with 25 + 12,5 = 37,50 %.
    const std::vector<std::string> expected = {
        "-------------Шансы-------------",
        "+3 : 50,00% (на +3 или выше: 100%)",
        "+4 : 37,50% (на +4 или выше: 50,00%)",
        "+5 : 9,38% (на +5 или выше: 12,50%)",
        "+6 : 2,34% (на +6 или выше: 3,13%)",
        "+7 : 0,59% (на +7 или выше: 0,78%)",
        "+8 : 0,15% (на +8 или выше: 0,20%)",
        "+9 : 0,037% (на +9 или выше: 0,049%)",
        "+10 : 0,0092% (на +10 или выше: 0,012%)",
        "+11 : 0,0023% (на +11 или выше: 0,0031%)",
        "+12 : 0,00057% (на +12 или выше: 0,00076%)",
        "+13 : 0,00014% (на +13 или выше: 0,00019%)",
        "+14 : 0,000048% (на +14 или выше: 0,000048%)",
        "-----------В среднем-----------",
        "На покупку 2 предмета(ов) по 1'500'000 адден нужно 3'000'000 адден",
        "На покупку 6 скролов для заточки 2 предметов до уровня +3 нужно 12'000 адден",
        "На покупку в среднем 2,00 скролов для заточки предметов после уровня +3 нужно 4'000,00 "
        "адден",
        "Для начала заточки необходимо иметь в среднем 3'016'000,00 адден",
        "От сломанных предметов останеться кристаллов в среднем на сумму 21,00 аденн",
        "У нас останется в среднем 1,00 предмета(ов)",
        "---------Сколько иметь---------",
        "Чтобы на всю заточку хватило с вероятностью 50%, нужно иметь 3'014'000 адден",
        "Чтобы на всю заточку хватило с вероятностью 90%, нужно иметь 3'020'000 адден",
        "Чтобы на всю заточку хватило с вероятностью 99%, нужно иметь 3'026'000 адден",
        "Чтобы на всю заточку хватило наверняка, нужно иметь 3'056'000 адден",
        "-------------Финиш-------------",
    };
    // The amounts trace back to the settings. 6 scrolls to +3 at 2'000 cost 12'000, and a mean of
    // 2 scrolls after +3 adds 4'000. One broken item on average leaves 3 × 7 = 21 in crystals. The
    // sure amount covers 22 scrolls after +3, 11 rounds of 2 items, on top of the 3'012'000 base.
    EXPECT_EQ(ExactOddsLines(ComputeExactOdds(settings), ","), expected);
}

// At 100 % all 3 items reach +14, so +3 reads 0 %, and the mean is 11 rounds × 3 items = 33
// blessed scrolls at 1'000'000'000 each.
TEST(ExactOddsLines, WriteFractionalMeansWithTheGivenSeparator) {
    ExactOddsSettings settings;
    settings.itemCount = 3;
    settings.chancePercent = 100;
    settings.blessedAfterPlus3 = true;
    settings.money.blessedScrollPrice = 1'000'000'000;
    // Indices 16, 19 and 24 are the mean-scrolls, remaining-items and sure-amount lines, placed as
    // in the full report above.
    const std::vector<std::string> lines = ExactOddsLines(ComputeExactOdds(settings), ".");
    EXPECT_EQ(lines[1], "+3 : 0% (на +3 или выше: 100%)");
    EXPECT_EQ(lines[12], "+14 : 100% (на +14 или выше: 100%)");
    EXPECT_EQ(lines[16],
              "На покупку в среднем 33.00 скролов для заточки предметов после уровня +3 "
              "нужно 33'000'000'000.00 адден");
    EXPECT_EQ(lines[24],
              "Чтобы на всю заточку хватило наверняка, нужно иметь 33'000'000'000 адден");

    settings.itemCount = 4;
    settings.chancePercent = 30;
    // A keep count equal to the batch of 4 leaves 4.00 items on average.
    settings.keepCount = 4;
    EXPECT_EQ(ExactOddsLines(ComputeExactOdds(settings), ".")[19],
              "У нас останется в среднем 4.00 предмета(ов)");
    settings.keepCount = 1;
    settings.chancePercent = 90;
    EXPECT_EQ(ExactOddsLines(ComputeExactOdds(settings), ".")[19],
              "У нас останется в среднем 1.48 предмета(ов)");
}

}  // namespace
}  // namespace calc
