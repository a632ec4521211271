/*
 * Runs single experiments through OneExperiment, with a MemoryWindow for settings and a
 * ScriptedRandom for draws. Each test checks the logged round lines and the result: the final
 * level, the items left, the cost of scrolls after +3 and the value of crystals from broken items.
 * The fixture sets small distinct prices, so each expected cost traces back to one field. Several
 * tests put unconvertible text in a field to show that the run does not read it, or reads it in a
 * given order.
 */
#include "Experiment.h"

#include <gtest/gtest.h>

#include "MemoryWindow.h"
#include "NumberText.h"

namespace calc {
namespace {

using testing::kFailure;
using testing::kSuccess;
using testing::MemoryWindow;
using testing::ScriptedRandom;

// Builds the expected log line of one round, with ' + ' or ' - ' for each attempted item in order.
// So (4, "+-") is the +4 round in which the first item succeeds and the second fails.
std::string RoundLine(int level, std::string_view signs) {
    std::string line = "точим на +" + std::to_string(level) + " : ";
    for (char sign : signs) {
        line += sign == '+' ? " + " : " - ";
    }
    return line;
}

class ExperimentTest : public ::testing::Test {
  protected:
    MemoryWindow window;
    void SetUp() override {
        // The fields hold grouped 12-digit text, which FieldValue reads as 7, 1000, 10 and 100.
        window.moneyFields[MoneyField::ScrollPrice] = "000'000'000'007";
        window.moneyFields[MoneyField::BlessedScrollPrice] = "000'000'001'000";
        window.moneyFields[MoneyField::CrystalsPerItem] = "000'000'000'010";
        window.moneyFields[MoneyField::CrystalPrice] = "000'000'000'100";
    }
};

TEST_F(ExperimentTest, KeepsTheLastItemUntriedWhenAllOthersFailed) {
    window.counts[CountField::ChancePercent] = 1;
    // At 1 % the first of the 2 items fails, and with no survivor the last one is not tried, so
    // the batch stops at +3.
    ScriptedRandom random({kFailure});
    const ExperimentResult result = testing::OneExperiment(window, random, 2);
    EXPECT_EQ(window.log, std::vector{RoundLine(4, "-")});
    EXPECT_EQ(result.itemCount, 1);
    EXPECT_EQ(result.level, 3);
    EXPECT_EQ(result.scrollsAfterPlus3Cost, 7);  // two charged up front, the kept one refunded
    EXPECT_EQ(result.crystalValue, UInt128(1 * 10 * 100));
}

TEST_F(ExperimentTest, ChargesEveryRoundAndCountsTheCrystalsOfTheBrokenItems) {
    // +4: 3 of 5 break; +5: one of the 2 breaks and the batch is down to one.
    window.counts[CountField::ChancePercent] = 50;
    // At +4 four items are tried and one survives, so the fifth is tried too. At +5 the first of 2
    // succeeds, then the second is tried and fails.
    ScriptedRandom random({kSuccess, kFailure, kFailure, kFailure, kSuccess, kSuccess, kFailure});
    const ExperimentResult result = testing::OneExperiment(window, random, 5);
    EXPECT_EQ(window.log, (std::vector{RoundLine(4, "+---+"), RoundLine(5, "+-")}));
    EXPECT_EQ(result.itemCount, 1);
    EXPECT_EQ(result.level, 5);
    // One scroll is charged per attempted item: 5 at +4 and 2 at +5.
    EXPECT_EQ(result.scrollsAfterPlus3Cost, (5 + 2) * 7);
    EXPECT_EQ(result.crystalValue, UInt128(3000 + 1000));
    EXPECT_TRUE(random.Exhausted());
}

TEST_F(ExperimentTest, BlessedScrollsCostTheBlessedPriceAndLeaveNoCrystals) {
    window.blessed = true;
    // Unconvertible crystal fields show that a blessed run never reads them.
    window.moneyFields[MoneyField::CrystalsPerItem] = "999'999'999'999";
    window.moneyFields[MoneyField::CrystalPrice] = "999'999'999'999";
    ScriptedRandom random({kSuccess, kSuccess, kFailure, kFailure});
    const ExperimentResult result = testing::OneExperiment(window, random, 3);
    EXPECT_EQ(window.log, (std::vector{RoundLine(4, "++-"), RoundLine(5, "-")}));
    EXPECT_EQ(result.level, 4);
    EXPECT_EQ(result.itemCount, 1);
    // 3 scrolls are charged at +4 and 2 at +5. At +5 the first item failed, so the second was left
    // untried and its blessed scroll refunded.
    EXPECT_EQ(result.scrollsAfterPlus3Cost, 3 * 1000 + 2 * 1000 - 1000);
    EXPECT_TRUE(random.Exhausted());
    EXPECT_EQ(result.crystalValue, UInt128(0));
}

TEST_F(ExperimentTest, ChanceOfAHundredTakesTheWholeBatchToPlus14) {
    window.counts[CountField::ChancePercent] = 100;
    ScriptedRandom random({}, kFailure);  // the highest roll, 100, still succeeds
    const ExperimentResult result = testing::OneExperiment(window, random, 15);
    // There is one round per level from +4 to +14, 11 in all.
    ASSERT_EQ(window.log.size(), 11u);
    for (int level = 4; level <= 14; ++level) {
        EXPECT_EQ(window.log[level - 4], RoundLine(level, std::string(15, '+')));
    }
    EXPECT_EQ(result.itemCount, 15);
    EXPECT_EQ(result.level, 14);
    EXPECT_EQ(result.scrollsAfterPlus3Cost, 11 * 15 * 7);
    EXPECT_EQ(result.crystalValue, UInt128(0));
}

TEST_F(ExperimentTest, ASingleItemIsNeverEnchanted) {
    // A lone item starts no round, so neither a draw nor this unconvertible price is used.
    window.moneyFields[MoneyField::ScrollPrice] = "999'999'999'999";
    ScriptedRandom random({});
    const ExperimentResult result = testing::OneExperiment(window, random, 1);
    EXPECT_TRUE(window.log.empty());
    EXPECT_EQ(result.itemCount, 1);
    EXPECT_EQ(result.level, 3);
    EXPECT_EQ(result.scrollsAfterPlus3Cost, 0);
}

TEST_F(ExperimentTest, RollsFromOneToAHundred) {
    struct Case {
        std::int32_t chance;
        std::uint32_t draw;
        const char* signs;
    };
    // The roll is draw + 1: it succeeds when it does not exceed the chance.
    const Case cases[] = {
        {100, 99, "++"}, {99, 99, "-"}, {99, 98, "++"}, {1, 0, "++"}, {1, 1, "-"}};
    // With chance 99, the draw 99 rolls 100 and fails, which leaves the second item untried.
    for (const auto& [chance, draw, signs] : cases) {
        // Each case has a fresh window, so its log holds only its own rounds.
        MemoryWindow roundWindow;
        roundWindow.counts[CountField::ChancePercent] = chance;
        ScriptedRandom random({}, draw);
        testing::OneExperiment(roundWindow, random, 2);
        ASSERT_FALSE(roundWindow.log.empty());
        EXPECT_EQ(roundWindow.log[0], RoundLine(4, signs))
            << "chance " << chance << ", draw " << draw;
    }
}

TEST_F(ExperimentTest, ReadsTheCrystalPriceBeforeTheCrystalsPerItem) {
    window.moneyFields[MoneyField::CrystalsPerItem] = "100'000'000'001";
    window.moneyFields[MoneyField::CrystalPrice] = "100'000'000'002";
    ScriptedRandom random({kSuccess, kSuccess});
    EXPECT_THROW(
        {
            try {
                testing::OneExperiment(window, random, 2);
            } catch (const ConversionError& error) {
                // The message quotes the crystal price's digits, so that field is converted first,
                // after the round line was written.
                EXPECT_STREQ(error.what(), "'100000000002' is not a valid integer value");
                throw;
            }
        },
        ConversionError);
    EXPECT_EQ(window.log, std::vector{RoundLine(4, "++")});  // the round line came first
}

TEST_F(ExperimentTest, AccountsCrystalValuesBeyondTheRangeOfAMoneyAmount) {
    window.moneyFields[MoneyField::CrystalsPerItem] = "002'147'483'647";
    window.moneyFields[MoneyField::CrystalPrice] = "002'147'483'647";
    ScriptedRandom random({}, kFailure);
    // Every draw fails, so the value is 29 × 2'147'483'647², about 1.3e20, more than 64 bits hold.
    const ExperimentResult result = testing::OneExperiment(window, random, 30);
    EXPECT_EQ(result.itemCount, 1);
    EXPECT_EQ(DecimalText(result.crystalValue), "133738894409840197661");  // 29 broken items
}

TEST_F(ExperimentTest, StopsAtALoneItemWhateverTheKeepCount) {
    window.counts[CountField::KeepCount] = 0;
    ScriptedRandom random({kFailure});
    // Even with keep count 0, the last item is not tried once the first has broken.
    const ExperimentResult result = testing::OneExperiment(window, random, 2);
    EXPECT_EQ(window.log.size(), 1u);
    EXPECT_EQ(result.itemCount, 1);
    EXPECT_EQ(result.level, 3);
}

}  // namespace
}  // namespace calc
