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
    settings.itemPrice = 1'000'000;
    settings.scrollPrice = 25'000;
    settings.blessedScrollPrice = 130'000;
    settings.crystalsPerItem = 10;
    settings.crystalPrice = 300;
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
        ASSERT_EQ(lines.size(), 1 + 1 + 60 + 1u);
        EXPECT_EQ(lines[0], "-------------План на +10-------------");
        EXPECT_EQ(lines[1],
                  "партия        скролы   шанс на +10  денег на партию  кристаллы на сумму  "
                  "предметов на +10  денег за предмет +10");
        EXPECT_EQ(lines[2], "1 предмет     обычные       0%         1'075'000" + separator +
                                "00                0" + separator + "00              0" +
                                separator + "00                нет");
        EXPECT_TRUE(lines[3].starts_with("1 предмет     blessed ")) << lines[3];
        EXPECT_TRUE(lines[4].starts_with("2 предмета    обычные ")) << lines[4];
        EXPECT_TRUE(lines[43].starts_with("21 предмет    blessed ")) << lines[43];
        EXPECT_TRUE(lines[61].starts_with("30 предметов  blessed ")) << lines[61];
        // From 2 items on every line has a separator in each of its five number columns, and
        // they stand where those of the first such line stand.
        const std::vector<std::size_t> first = SeparatorColumns(lines[4], separator);
        ASSERT_EQ(first.size(), 5u);
        for (std::size_t row = 4; row < 62; ++row) {
            EXPECT_EQ(SeparatorColumns(lines[row], separator), first) << lines[row];
            EXPECT_EQ(CharacterCount(lines[row]), CharacterCount(lines[4])) << lines[row];
        }
        EXPECT_EQ(lines.back(),
                  "Дешевле всего: 18 предметов, обычные скролы, в среднем 38'575'019 адден за "
                  "предмет +10");
    }
}

TEST(BestChoiceText, NamesTheChoiceOrThatNoneCanReachTheTarget) {
    PlanSettings settings = Prices();
    settings.blessedScrollPrice = 20'000;  // cheaper than an ordinary one, and no crystals lost
    settings.crystalsPerItem = 0;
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
    settings.crystalsPerItem = 2'000'000'000;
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
    settings.itemPrice = 300;
    settings.scrollPrice = 50'000;
    settings.crystalPrice = 300;
    EXPECT_EQ(BestChoiceText(ComputeTargetPlan(settings, 7)),
              "Дешевле всего: 30 предметов, обычные скролы, в среднем 1'373'265'006'062'340'000 "
              "адден за предмет +7");
    // Below 10^15 every whole unit is carried.
    EXPECT_EQ(BestChoiceText(ComputeTargetPlan(settings, 6)),
              "Дешевле всего: 30 предметов, обычные скролы, в среднем 137'454'692'614'612 адден "
              "за предмет +6");
}

TEST(PlanLines, WriteEveryTargetAndTheFinish) {
    const std::vector<std::string> lines = PlanLines(ComputePlan(Prices()), ".");
    ASSERT_EQ(lines.size(), 11 * 63 + 1u);
    for (int level = 4; level <= 14; ++level) {
        const auto first = static_cast<std::size_t>(level - 4) * 63;
        EXPECT_EQ(lines[first], "-------------План на +" + std::to_string(level) + "-------------");
        EXPECT_TRUE(lines[first + 62].starts_with("Дешевле всего: ")) << lines[first + 62];
    }
    EXPECT_EQ(lines.back(), "-------------Финиш-------------");
}

}  // namespace
}  // namespace calc
