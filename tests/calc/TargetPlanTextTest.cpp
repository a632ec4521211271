#include "TargetPlanText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "ExactOddsText.h"
#include "NumberText.h"

namespace calc {
namespace {

PlanSettings Prices() {
    PlanSettings settings;
    settings.chancePercent = 70;
    settings.money.itemPrice = 1'000'000;
    settings.money.scrollPrice = 25'000;
    settings.money.blessedScrollPrice = 130'000;
    settings.money.crystalsPerItem = 10;
    settings.money.crystalPrice = 300;
    return settings;
}

// Character positions of every occurrence of the separator in the line.
std::vector<std::size_t> SeparatorColumns(const std::string& line, const std::string& separator) {
    std::vector<std::size_t> columns;
    for (auto at = line.find(separator); at != std::string::npos;
         at = line.find(separator, at + 1)) {
        columns.push_back(CharacterCount(line.substr(0, at)));
    }
    return columns;
}

TEST(TargetPlanLines, WriteOneLinePerChoiceAlignedOnTheSeparator) {
    for (const std::string separator : {",", "٫"}) {
        const TargetPlan plan = ComputeTargetPlan(Prices(), 10);
        const std::vector<std::string> lines = TargetPlanLines(plan, separator);
        ASSERT_EQ(lines.size(), 1 + 2 + 60 + 2u);
        EXPECT_EQ(lines[0], "-------------План на +10-------------");
        EXPECT_EQ(
            lines[1],
            "партия       скролы    шанс       денег на  кристаллы  предметов        денег за");
        EXPECT_EQ(
            lines[2],
            "                     на +10         партию   на сумму     на +10     предмет +10");
        EXPECT_EQ(lines[3], "1 предмет    обычные 0%       1'075'000" + separator + "00       0" +
                                separator + "00       0" + separator + "00          нет");
        EXPECT_TRUE(lines[4].starts_with("1 предмет    blessed ")) << lines[4];
        EXPECT_TRUE(lines[5].starts_with("2 предмета   обычные ")) << lines[5];
        EXPECT_TRUE(lines[44].starts_with("21 предмет   blessed ")) << lines[44];
        EXPECT_TRUE(lines[62].starts_with("30 предметов blessed ")) << lines[62];
        // From 2 items on every line has a separator in each of its five number columns, and
        // they stand where those of the first such line stand.
        const std::vector<std::size_t> first = SeparatorColumns(lines[5], separator);
        ASSERT_EQ(first.size(), 5u);
        for (std::size_t row = 5; row < 63; ++row) {
            EXPECT_EQ(SeparatorColumns(lines[row], separator), first) << lines[row];
            EXPECT_EQ(CharacterCount(lines[row]), CharacterCount(lines[5])) << lines[row];
        }
        // The sentence would pass 80 characters on one line.
        EXPECT_EQ(lines[63], "Дешевле всего: 18 предметов, обычные скролы,");
        EXPECT_EQ(lines[64], "в среднем 38'575'019 адден за предмет +10");
        for (const std::string& line : lines) {
            EXPECT_LE(CharacterCount(line), 80u) << line;
        }
    }
}

// A plan whose sentence fits on one line keeps it there; amounts of any size are written, the
// places past the 15 significant digits as zeros.
TEST(TargetPlanLines, WriteAmountsOfAnySize) {
    PlanSettings cheap;
    cheap.chancePercent = 100;
    const std::vector<std::string> short_ = TargetPlanLines(ComputeTargetPlan(cheap, 4), ".");
    EXPECT_EQ(short_.back(), BestChoiceText(ComputeTargetPlan(cheap, 4)));

    PlanSettings rare;
    rare.chancePercent = 1;
    rare.keepCount = 7;
    rare.money.itemPrice = 1;
    const TargetPlan plan = ComputeTargetPlan(rare, 14);
    const std::vector<std::string> lines = TargetPlanLines(plan, ",");
    ASSERT_EQ(lines.size(), 1 + 2 + 30 + 2u);
    ASSERT_TRUE(plan.choices.back().moneyPerItem);
    const long double perItem = *plan.choices.back().moneyPerItem;
    ASSERT_GT(perItem, 1e155L);
    const std::string written = MeanAmountText(perItem, ",");
    EXPECT_TRUE(lines[32].ends_with("  " + written)) << lines[32];
    const std::string digits = DigitsOnly(written);
    EXPECT_EQ(digits.size(), static_cast<std::size_t>(std::floor(std::log10(perItem))) + 1);
    EXPECT_EQ(digits.find_first_not_of('0', 15), std::string::npos) << written;
    EXPECT_NEAR(std::stold(digits) / perItem, 1.0L, 1e-14L);
}

TEST(BestChoiceText, NamesTheChoiceOrThatNoneCanReachTheTarget) {
    PlanSettings settings = Prices();
    settings.money.blessedScrollPrice =
        20'000;  // cheaper than an ordinary one, and no crystals lost
    settings.money.crystalsPerItem = 0;
    const TargetPlan blessed = ComputeTargetPlan(settings, 5);
    ASSERT_TRUE(blessed.best);
    const PlanChoice& best = blessed.choices[*blessed.best];
    EXPECT_TRUE(best.blessed);
    const std::int64_t whole = std::llround(static_cast<double>(*best.moneyPerItem));
    EXPECT_EQ(BestChoiceText(blessed), "Дешевле всего: " + ItemCountText(best.itemCount) +
                                           ", blessed скролы, в среднем " +
                                           GroupThousands(IntText(whole)) + " адден за предмет +5");
    settings.keepCount = 30;
    EXPECT_EQ(BestChoiceText(ComputeTargetPlan(settings, 14)), "Ни одна партия не доходит до +14");

    // Crystals worth more than the enchanting: the money per item is below 0.
    settings = Prices();
    settings.money.crystalsPerItem = 2'000'000'000;
    const TargetPlan gainful = ComputeTargetPlan(settings, 4);
    ASSERT_TRUE(gainful.best);
    EXPECT_LT(*gainful.choices[*gainful.best].moneyPerItem, 0);
    EXPECT_NE(BestChoiceText(gainful).find(", в среднем -"), std::string::npos);
    EXPECT_EQ(SignedMeanAmountText(-1234.5L, ","), "-1'234,50");
}

// The mean of 1'373'265'006'062'335'767 here has more digits than the doubles it comes from.
TEST(BestChoiceText, WritesAHugeAmountWithTheFifteenDigitsTheComputationCarries) {
    PlanSettings settings;
    settings.chancePercent = 1;
    settings.money.itemPrice = 300;
    settings.money.scrollPrice = 50'000;
    settings.money.crystalPrice = 300;
    EXPECT_EQ(BestChoiceText(ComputeTargetPlan(settings, 7)),
              "Дешевле всего: 30 предметов, обычные скролы, в среднем 1'373'265'006'062'340'000 "
              "адден за предмет +7");
    // Below 10^15 every whole unit is carried.
    EXPECT_EQ(BestChoiceText(ComputeTargetPlan(settings, 6)),
              "Дешевле всего: 30 предметов, обычные скролы, в среднем 137'454'692'614'612 адден "
              "за предмет +6");
}

TEST(PlanLines, WriteEveryTargetAndTheFinish) {
    const Plan plan = ComputePlan(Prices());
    const std::vector<std::string> lines = PlanLines(plan, ".");
    std::size_t first = 0;
    for (const TargetPlan& target : plan.targets) {
        const std::vector<std::string> targetLines = TargetPlanLines(target, ".");
        ASSERT_LE(first + targetLines.size(), lines.size());
        EXPECT_EQ(std::vector<std::string>(
                      lines.begin() + static_cast<std::ptrdiff_t>(first),
                      lines.begin() + static_cast<std::ptrdiff_t>(first + targetLines.size())),
                  targetLines);
        EXPECT_EQ(lines[first],
                  "-------------План на +" + std::to_string(target.targetLevel) + "-------------");
        EXPECT_TRUE(lines[first + 63].starts_with("Дешевле всего: ")) << lines[first + 63];
        first += targetLines.size();
    }
    EXPECT_EQ(plan.targets.size(), 11u);
    EXPECT_EQ(first + 1, lines.size());
    EXPECT_EQ(lines.back(), "-------------Финиш-------------");
}

}  // namespace
}  // namespace calc
