#include "ExactOddsText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace calc {
namespace {

TEST(PercentText, NeverShowsAnUncertainProbabilityAsZeroOrOneHundred) {
    struct PercentCase {
        double probability;
        const char* expected;
    };
    const PercentCase cases[] = {
        {0, "0"},
        {1, "100"},
        {1 + 1e-15, "100"},  // a sum of rounded probabilities
        {0.4, "40"},
        {0.123456, "12,35"},
        {0.03125, "3,13"},  // ties round up, as the tally's shares do
        {0.99999, "99,999"},
        {1 - std::ldexp(1.0, -53), "99,99999999999999"},
        {0.0001, "0,01"},
        {0.00009, "0,009"},
        {0.0000999, "0,01"},
        {1.234e-5, "0,0012"},
        {1e-6, "0,0001"},  // 9.99...e-5 rounds up into the next decade
        {4.76837158203125e-7, "4,8E-5"},
        {1e-300, "1E-298"},
        {std::numeric_limits<double>::denorm_min(), "4,9E-322"},
    };
    for (const auto& [probability, expected] : cases) {
        EXPECT_EQ(PercentText(probability, ","), expected) << probability;
    }
    EXPECT_EQ(PercentText(0.123456, "."), "12.35");
    EXPECT_EQ(PercentText(4.76837158203125e-7, "."), "4.8E-5");
    for (const double outside : {-1e-300, 1.1, std::nan("")}) {
        EXPECT_THROW(PercentText(outside, ","), std::invalid_argument) << outside;
    }
}

TEST(MeanAmountText, RoundsToHundredthsAndGroupsTheWholePart) {
    struct MeanCase {
        long double mean;
        const char* expected;
    };
    const MeanCase cases[] = {
        {0, "0"},      {2.5L, "2,5"},   {23.3333L, "23,33"}, {1234567.891, "1'234'567,89"},
        {0.004L, "0"}, {0.005, "0,01"}, {999.999L, "1'000"}, {1e20L, "100'000'000'000'000'000'000"},
    };
    for (const auto& [mean, expected] : cases) {
        EXPECT_EQ(MeanAmountText(mean, ","), expected) << static_cast<double>(mean);
    }
    EXPECT_EQ(MeanAmountText(1234567.891, "."), "1'234'567.89");
    for (const long double outside : {-1.0L, std::numeric_limits<long double>::infinity(),
                                      std::numeric_limits<long double>::quiet_NaN()}) {
        EXPECT_THROW(MeanAmountText(outside, ","), std::invalid_argument);
    }
}

// 2 items at 50 %: the level probabilities are dyadic, so every percentage is exact and the
// ties of half-up rounding are real (3,125 % reads 3,13).
TEST(ExactOddsLines, WriteTheOddsAndAmountsOfASmallBatch) {
    ExactOddsSettings settings;
    settings.itemCount = 2;
    settings.chancePercent = 50;
    settings.itemPrice = 1'500'000;
    settings.scrollPrice = 2'000;
    settings.crystalsPerItem = 3;
    settings.crystalPrice = 7;
    const std::vector<std::string> expected = {
        "-------------Шансы-------------",
        "+3 : 50% (на +3 или выше: 100%)",
        "+4 : 37,5% (на +4 или выше: 50%)",
        "+5 : 9,38% (на +5 или выше: 12,5%)",
        "+6 : 2,34% (на +6 или выше: 3,13%)",
        "+7 : 0,59% (на +7 или выше: 0,78%)",
        "+8 : 0,15% (на +8 или выше: 0,2%)",
        "+9 : 0,04% (на +9 или выше: 0,05%)",
        "+10 : 0,0092% (на +10 или выше: 0,01%)",
        "+11 : 0,0023% (на +11 или выше: 0,0031%)",
        "+12 : 0,00057% (на +12 или выше: 0,00076%)",
        "+13 : 0,00014% (на +13 или выше: 0,00019%)",
        "+14 : 4,8E-5% (на +14 или выше: 4,8E-5%)",
        "-----------В среднем-----------",
        "На покупку 2 предмета(ов) по 1'500'000 адден нужно 3'000'000 адден",
        "На покупку 6 скролов для заточки 2 предметов до уровня +3 нужно 12'000 адден",
        "На покупку в среднем 2 скролов для заточки предметов после уровня +3 нужно 4'000 адден",
        "Для начала заточки необходимо иметь в среднем 3'016'000 адден",
        "От сломанных предметов останеться кристаллов в среднем на сумму 21 аденн",
        "У нас останется в среднем 1 предмета(ов)",
        "---------Сколько иметь---------",
        "Чтобы на всю заточку хватило с вероятностью 50%, нужно иметь 3'014'000 адден",
        "Чтобы на всю заточку хватило с вероятностью 90%, нужно иметь 3'020'000 адден",
        "Чтобы на всю заточку хватило с вероятностью 99%, нужно иметь 3'026'000 адден",
        "Чтобы на всю заточку хватило наверняка, нужно иметь 3'056'000 адден",
        "-------------Финиш-------------",
    };
    EXPECT_EQ(ExactOddsLines(ComputeExactOdds(settings), ","), expected);
}

TEST(ExactOddsLines, WriteFractionalMeansWithTheGivenSeparator) {
    ExactOddsSettings settings;
    settings.itemCount = 3;
    settings.chancePercent = 100;
    settings.blessedAfterPlus3 = true;
    settings.blessedScrollPrice = 1'000'000'000;
    const std::vector<std::string> lines = ExactOddsLines(ComputeExactOdds(settings), ".");
    EXPECT_EQ(lines[1], "+3 : 0% (на +3 или выше: 100%)");
    EXPECT_EQ(lines[12], "+14 : 100% (на +14 или выше: 100%)");
    EXPECT_EQ(lines[16],
              "На покупку в среднем 33 скролов для заточки предметов после уровня +3 "
              "нужно 33'000'000'000 адден");
    EXPECT_EQ(lines[24],
              "Чтобы на всю заточку хватило наверняка, нужно иметь 33'000'000'000 адден");

    settings.itemCount = 4;
    settings.chancePercent = 30;
    settings.keepCount = 4;
    EXPECT_EQ(ExactOddsLines(ComputeExactOdds(settings), ".")[19],
              "У нас останется в среднем 4 предмета(ов)");
    settings.keepCount = 1;
    settings.chancePercent = 90;
    EXPECT_EQ(ExactOddsLines(ComputeExactOdds(settings), ".")[19],
              "У нас останется в среднем 1.48 предмета(ов)");
}

}  // namespace
}  // namespace calc
