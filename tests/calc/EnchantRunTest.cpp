/*
 * Drives the enchant run through an in-memory window, with scripted, seeded or meddling random
 * sources, and checks the log, captions, log visibility and returned tally it leaves. Each run
 * replaces the old log with a start line. Each experiment then writes one line per round from +4,
 * six summary lines and a blank line, and the run ends with thirteen tally lines. The tests also
 * pin down when the window's fields are read: once per experiment, after the pending-message call,
 * with readings held for the whole experiment. An unconvertible field stops the run at its first
 * read, and fields a run does not use are never read.
 */
#include "EnchantRun.h"

#include <gtest/gtest.h>

#include <map>

#include "MemoryWindow.h"
#include "NumberText.h"

namespace calc {
namespace {

using testing::kFailure;
using testing::MemoryWindow;
using testing::ScriptedRandom;

// Builds the expected closing block: a header, then one line per level +4 to +14 taken in order
// from counterAndShare (entry level - 4, so it needs eleven entries), then the footer.
std::vector<std::string> Tally(const std::vector<std::string>& counterAndShare) {
    std::vector<std::string> lines{"-------------Итого-------------"};
    for (int level = 4; level <= 14; ++level) {
        lines.push_back("+" + std::to_string(level) + " : " + counterAndShare[level - 4]);
    }
    lines.push_back("-------------Финиш-------------");
    return lines;
}

TEST(EnchantRun, WritesTheWholeLogOfARun) {
    MemoryWindow window;
    window.counts[CountField::ItemCount] = 2;
    window.counts[CountField::ChancePercent] = 100;
    window.counts[CountField::Experiments] = 1;
    window.moneyFields[MoneyField::ItemPrice] = "000'000'001'500";
    window.moneyFields[MoneyField::ScrollPrice] = "000'000'000'250";
    // Whatever was left in the log is dropped: the expected log begins with the start line.
    window.log = {"what the last run left"};
    // At 100 % every attempt succeeds whatever is drawn, so both items pass all eleven rounds to
    // +14.
    ScriptedRandom random({}, kFailure);
    testing::RunIn(window, random, ",");

    std::vector<std::string> expected{"-------------Старт-------------"};
    for (int level = 4; level <= 14; ++level) {
        expected.push_back("точим на +" + std::to_string(level) + " :  +  + ");
    }
    // Worked sums: 2 × 1'500 = 3'000 for the items, and 6 scrolls × 250 = 1'500 to +3. Eleven
    // rounds of two scrolls are 22 × 250 = 5'500, for 10'000 in all.
    const std::vector<std::string> summary{
        "На покупку 2 предмета(ов) по 1'500 адден нужно 3'000 адден",
        "На покупку 6 скролов для заточки 2 предметов до уровня +3 нужно 1'500 адден",
        "На покупку скролов для заточки предметов после уровня +3 нужно 5'500 адден",
        "Для начала заточки необходимо иметь 10'000 адден",
        "От сломанных предметов останеться кристаллов на сумму 0 аденн",
        "У нас остался 2 предмет заточенный на +14",
        "",
    };
    expected.insert(expected.end(), summary.begin(), summary.end());
    const auto tally = Tally({"0 (0%)", "0 (0%)", "0 (0%)", "0 (0%)", "0 (0%)", "0 (0%)", "0 (0%)",
                              "0 (0%)", "0 (0%)", "0 (0%)", "1 (100%)"});
    expected.insert(expected.end(), tally.begin(), tally.end());
    EXPECT_EQ(window.log, expected);
    EXPECT_TRUE(window.logVisible);
    EXPECT_EQ(window.captions, std::vector<std::string>{"Идет расчет (эксперимент 1 из 1)"});
}

// The sums go far past 32 bits. 90 × 2'147'483'647 = 193'273'528'230, and 62'277'025'763 is 29
// scrolls, one per item broken at +4 while the last item is kept at +3. The total is
// 258'550'553'993.
TEST(EnchantRun, GroupsLargeAmountsAndCountsTheBoughtBatch) {
    MemoryWindow window;
    window.counts[CountField::ItemCount] = 30;
    window.counts[CountField::Experiments] = 1;
    window.moneyFields[MoneyField::ItemPrice] = "000'100'000'000";
    window.moneyFields[MoneyField::ScrollPrice] = "002'147'483'647";
    ScriptedRandom random({}, kFailure);  // everything breaks at +4 but the last item
    testing::RunIn(window, random, ",");
    const std::vector<std::string> summary(window.log.begin() + 2, window.log.begin() + 8);
    EXPECT_EQ(summary,
              (std::vector<std::string>{
                  "На покупку 30 предмета(ов) по 100'000'000 адден нужно 3'000'000'000 адден",
                  "На покупку 90 скролов для заточки 30 предметов до уровня +3 нужно "
                  "193'273'528'230 адден",
                  "На покупку скролов для заточки предметов после уровня +3 нужно "
                  "62'277'025'763 адден",
                  "Для начала заточки необходимо иметь 258'550'553'993 адден",
                  "От сломанных предметов останеться кристаллов на сумму 0 аденн",
                  "У нас остался 1 предмет заточенный на +3",
              }));
}

TEST(EnchantRun, ASingleItemEndsEveryExperimentAtPlus3) {
    MemoryWindow window;
    window.counts[CountField::ItemCount] = 1;
    window.counts[CountField::Experiments] = 3;
    ScriptedRandom random({});
    testing::RunIn(window, random, ",");
    // One start line, seven lines per experiment with no round lines because one item never enters
    // a round, and thirteen tally lines: 1 + 21 + 13 = 35.
    ASSERT_EQ(window.log.size(), 1 + 3 * 7 + 13u);
    // The sixth summary line of the first experiment, right after the start line and five summary
    // lines.
    EXPECT_EQ(window.log[6], "У нас остался 1 предмет заточенный на +3");
    const std::vector<std::string> tally(window.log.end() - 13, window.log.end());
    EXPECT_EQ(tally, Tally(std::vector<std::string>(11, "0 (0%)")));
}

TEST(EnchantRun, HidesTheLogAndShowsProgressOncePerExperiment) {
    MemoryWindow window;
    window.counts[CountField::ItemCount] = 1;
    window.counts[CountField::Experiments] = 3;
    std::vector<std::string> seenAtPendingMessages;
    // Runs at each pending-message point, once per experiment. At that point the log is hidden and
    // the caption for the coming experiment is already set.
    window.onPendingMessages = [&](MemoryWindow& h) {
        EXPECT_FALSE(h.logVisible);
        seenAtPendingMessages.push_back(h.captions.back());
        // Changed in the window during the run: neither the number of experiments performed,
        // nor the caption's total, nor the shares follow the field.
        h.counts[CountField::Experiments] = 0;
    };
    ScriptedRandom random({});
    testing::RunIn(window, random, ",");
    const std::vector<std::string> captions{"Идет расчет (эксперимент 1 из 3)",
                                            "Идет расчет (эксперимент 2 из 3)",
                                            "Идет расчет (эксперимент 3 из 3)"};
    EXPECT_EQ(window.captions, captions);
    EXPECT_EQ(seenAtPendingMessages, captions);
    EXPECT_EQ(window.log.back(), "-------------Финиш-------------");
    EXPECT_TRUE(window.logVisible);
}

// The second experiment must use the values changed at the second pending-message call, not those
// read for the first.
TEST(EnchantRun, ReadsEachSettingWhenItNeedsIt) {
    MemoryWindow window;
    window.counts[CountField::ItemCount] = 1;
    window.counts[CountField::Experiments] = 2;
    window.onPendingMessages = [](MemoryWindow& h) {
        // Two captions means the call made just before the second experiment reads its settings.
        if (h.captions.size() == 2) {
            h.counts[CountField::ItemCount] = 2;
            h.counts[CountField::ChancePercent] = 100;
            h.moneyFields[MoneyField::ItemPrice] = "000'000'000'005";
        }
    };
    ScriptedRandom random({}, kFailure);
    testing::RunIn(window, random, ",");
    EXPECT_EQ(window.log[1], "На покупку 1 предмета(ов) по 0 адден нужно 0 адден");
    EXPECT_EQ(window.log[8], "точим на +4 :  +  + ");
    // Eleven round lines (8 to 18) put the second summary at 19, its fifth line at 24 and the
    // tally's +14 line at 27 + 10. With two experiments, one ending at +14 is 50 %.
    EXPECT_EQ(window.log[19], "На покупку 2 предмета(ов) по 5 адден нужно 10 адден");
    EXPECT_EQ(window.log[24], "У нас остался 2 предмет заточенный на +14");
    EXPECT_EQ(window.log[27 + 10], "+14 : 1 (50%)");
}

// Changes the window at every draw: inside an experiment, where the window handles no input, so
// the experiment must go on with what it read when it began.
class MeddlingRandom final : public RandomSource {
  public:
    // Every draw rewrites the prices and the item count, and returns 0.
    explicit MeddlingRandom(MemoryWindow& window) : window_(window) {}
    std::uint32_t Below(std::uint32_t /*bound*/) override {
        window_.moneyFields[MoneyField::ItemPrice] = "000'000'009'999";
        window_.moneyFields[MoneyField::ScrollPrice] = "000'000'000'077";
        window_.counts[CountField::ItemCount] = 7;
        return 0;
    }

  private:
    MemoryWindow& window_;
};

class CountingWindow final : public MemoryWindow {
  public:
    // Counts each read of a count field. The map is mutable because the override is const.
    std::int32_t CountValue(CountField field) const override {
        ++reads[field];
        return MemoryWindow::CountValue(field);
    }
    mutable std::map<CountField, int> reads;
};

TEST(EnchantRun, AReadingHoldsUntilTheNextMessageProcessing) {
    CountingWindow window;
    window.counts[CountField::ItemCount] = 2;
    window.counts[CountField::Experiments] = 3;
    window.moneyFields[MoneyField::ItemPrice] = "000'000'001'000";
    window.moneyFields[MoneyField::ScrollPrice] = "000'000'000'011";
    MeddlingRandom random(window);
    testing::RunIn(window, random, ",");
    // The first experiment's rounds and summary name the fields as they were when it began,
    // though the item price is read for its summary after its rounds; the next sees the change.
    EXPECT_EQ(window.log[1], "точим на +4 :  +  + ");
    EXPECT_EQ(window.log[12], "На покупку 2 предмета(ов) по 1'000 адден нужно 2'000 адден");
    // Six scrolls at the price read at the start, 11 each, make 66, not the 77 written during the
    // draws.
    EXPECT_EQ(window.log[13],
              "На покупку 6 скролов для заточки 2 предметов до уровня +3 нужно 66 адден");
    // The second experiment's summary follows seven first-summary lines and its own eleven rounds.
    // It sees the changed values: 7 × 9'999 = 69'993.
    EXPECT_EQ(window.log[30], "На покупку 7 предмета(ов) по 9'999 адден нужно 69'993 адден");
    // The chance, asked for at every attempt, comes from the window once per experiment.
    EXPECT_EQ(window.reads[CountField::ChancePercent], 3);
}

TEST(EnchantRun, WritesSharesWithTheDecimalSeparatorGiven) {
    MemoryWindow window;
    window.counts[CountField::ItemCount] = 2;
    window.counts[CountField::ChancePercent] = 50;
    window.counts[CountField::Experiments] = 3;
    // First experiment ends at +4 (second item breaks), the others at +3.
    ScriptedRandom random({0, 99, 99, 99});
    testing::RunIn(window, random, "·");
    // The +4 line stands twelve lines before the end, just after the tally header. One experiment
    // out of three gives 33·3333333333333 %, written with the separator given.
    EXPECT_EQ(window.log[window.log.size() - 12], "+4 : 1 (33·3333333333333%)");
}

// A money field that does not convert stops the run where the field is first read.
TEST(EnchantRun, StopsAtTheFirstReadOfAnUnconvertibleField) {
    struct Case {
        MoneyField field;
        bool blessed;
        std::size_t linesBeforeFailure;
    };
    const Case cases[] = {
        {MoneyField::ItemPrice, false, 1},
        {MoneyField::ScrollPrice, false, 1},
        {MoneyField::BlessedScrollPrice, true, 1},
        {MoneyField::CrystalPrice, false, 2},  // after the first round line
        {MoneyField::CrystalsPerItem, false, 2},
    };
    // Each case sets one field to one above the largest 32-bit integer. A blessed run is used
    // where the blessed price must be read.
    for (const auto& [field, blessed, linesBeforeFailure] : cases) {
        MemoryWindow window;
        window.counts[CountField::Experiments] = 5;
        window.blessed = blessed;
        window.moneyFields[field] = "002'147'483'648";
        ScriptedRandom random({}, 0);
        EXPECT_THROW(
            {
                try {
                    testing::RunIn(window, random, ",");
                } catch (const ConversionError& error) {
                    // The message quotes the field's text without its group marks.
                    EXPECT_STREQ(error.what(), "'002147483648' is not a valid integer value");
                    throw;
                }
            },
            ConversionError);
        // The run stops before any summary: only the start line, plus the first round line for the
        // crystal fields.
        EXPECT_EQ(window.log.size(), linesBeforeFailure) << static_cast<int>(field);
        EXPECT_FALSE(window.logVisible);
        // The caption shows the failure came in the first experiment of five.
        EXPECT_EQ(window.captions.back(), "Идет расчет (эксперимент 1 из 5)");
    }
}

TEST(EnchantRun, NeverReadsTheFieldsARunDoesNotUse) {
    struct Case {
        MoneyField field;
        bool blessed;
        std::int32_t itemCount;
    };
    const Case cases[] = {
        {MoneyField::BlessedScrollPrice, false, 15},
        {MoneyField::CrystalPrice, true, 15},
        {MoneyField::CrystalsPerItem, true, 15},
        {MoneyField::CrystalPrice, false, 1},  // no round, no crystals
    };
    // The field the settings leave unused holds only blanks and group marks. The run still reaches
    // the footer, so that field is never converted.
    for (const auto& [field, blessed, itemCount] : cases) {
        MemoryWindow window;
        window.counts[CountField::Experiments] = 5;
        window.counts[CountField::ItemCount] = itemCount;
        window.blessed = blessed;
        window.moneyFields[field] = "   '   '   '   ";
        SeededRandom random(1);
        EXPECT_NO_THROW(testing::RunIn(window, random, ",")) << static_cast<int>(field);
        EXPECT_EQ(window.log.back(), "-------------Финиш-------------");
    }
}

}  // namespace
}  // namespace calc

namespace calc {
namespace {

// Hands each experiment's numbers to the test beside the log lines that state them.
class RecordingWindow : public testing::MemoryWindow {
  public:
    // One record per experiment, with the log size when it was reported, so each record can be
    // matched to the lines it describes.
    std::vector<ExperimentRecord> records;
    std::vector<std::size_t> logSizeAtRecord;
    // Asks for round signs so each result carries one string of '+' and other signs per round.
    bool WantsRoundSigns() const override { return true; }
    void ExperimentEnded(const ExperimentRecord& record) override {
        records.push_back(record);
        logSizeAtRecord.push_back(log.size());
    }
};

TEST(EnchantRun, ReportsEachExperimentAndTheTallyAsTheLogWritesThem) {
    RecordingWindow window;
    window.counts[CountField::ItemCount] = 7;
    window.counts[CountField::ChancePercent] = 55;
    window.counts[CountField::Experiments] = 40;
    window.moneyFields[MoneyField::ItemPrice] = "000'000'001'234";
    window.moneyFields[MoneyField::ScrollPrice] = "000'000'000'017";
    window.moneyFields[MoneyField::CrystalsPerItem] = "000'000'000'003";
    window.moneyFields[MoneyField::CrystalPrice] = "000'000'000'011";
    SeededRandom random(4);
    const RunTally tally = testing::RunIn(window, random, ",");

    ASSERT_EQ(window.records.size(), 40u);
    EXPECT_EQ(tally.experiments, 40);
    std::array<std::int32_t, kMaxLevel + 1> counted{};
    for (std::size_t i = 0; i < window.records.size(); ++i) {
        const ExperimentRecord& record = window.records[i];
        const ExperimentResult& result = record.result;
        ++counted[static_cast<std::size_t>(result.level)];
        // The record comes after its blank line; its round lines stand before the summary.
        const std::size_t end = window.logSizeAtRecord[i];
        ASSERT_EQ(window.log[end - 1], "");
        const std::size_t summary = end - 7;
        // Keeps summary - roundSigns.size() from wrapping below zero before it is used as an
        // index.
        ASSERT_GE(summary, result.roundSigns.size());
        for (std::size_t round = 0; round < result.roundSigns.size(); ++round) {
            std::string signs;
            for (char sign : result.roundSigns[round]) {
                // Each sign prints as " + " for a success and " - " otherwise, as in the round
                // lines.
                signs += sign == '+' ? " + " : " - ";
            }
            const std::string line = window.log[summary - result.roundSigns.size() + round];
            EXPECT_EQ(line, "точим на +" + std::to_string(4 + round) + " : " + signs);
        }
        // Seven items at 1'234 each.
        EXPECT_EQ(record.itemsCost, 7 * 1234);
        EXPECT_EQ(window.log[summary + 3], "Для начала заточки необходимо иметь " +
                                               GroupThousands(IntText(record.moneyNeeded)) +
                                               " адден");
        EXPECT_EQ(window.log[summary + 4],
                  "От сломанных предметов останеться кристаллов на сумму " +
                      GroupThousands(DecimalText(result.crystalValue)) + " аденн");
        EXPECT_EQ(window.log[summary + 5], "У нас остался " + IntText(result.itemCount) +
                                               " предмет заточенный на +" + IntText(result.level));
    }
    // The tally's per-level counts must equal how many recorded experiments ended at each level.
    EXPECT_EQ(counted, tally.experimentsEndedAt);
}

}  // namespace
}  // namespace calc
