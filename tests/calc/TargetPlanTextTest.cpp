/*
 * Checks the text written for an enchanting plan. TargetPlanLines gives a heading line, a table of
 * chance and money per batch, a blank line, a table of the means of one batch, and the best-choice
 * sentence, broken at 80 characters. A budget adds a chance column to the first table and its own
 * sentence at the end. The tests build plans with ComputeTargetPlan or ComputePlan from
 * PlanSettings and compare exact lines, number columns aligned on their decimal separator, and
 * line widths. BestChoiceText, BudgetChoiceText, PlanTable and PlanLines are also checked on their
 * own, including the invalid_argument they throw when budget data does not match the plan.
 */
#include "TargetPlanText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "BudgetPlan.h"
#include "ExactOddsText.h"
#include "NumberText.h"

namespace calc {
namespace {

// Baseline settings of a 70 % chance and fixed prices; most tests take these and change one or two
// fields.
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
    // Searching again from at + 1 also finds occurrences that overlap. The column is
    // CharacterCount of the prefix rather than the byte offset at, because Cyrillic text and a
    // separator such as "٫" take more than one byte each in UTF-8.
    for (auto at = line.find(separator); at != std::string::npos;
         at = line.find(separator, at + 1)) {
        columns.push_back(CharacterCount(line.substr(0, at)));
    }
    return columns;
}

// From 2 items on every row of a block has a separator in each of its number columns, standing
// where those of the first such row stand, and the rows are of one width.
void ExpectAlignedRows(const std::vector<std::string>& lines, std::size_t firstRow,
                       std::size_t rows, const std::string& separator, std::size_t numbers) {
    // Rows alternate the two scroll kinds, so firstRow + 2 skips both one-item rows. Their cells,
    // such as "0%" and "нет", need not carry a separator. Every later row is compared with the
    // first two-item row.
    const std::vector<std::size_t> first = SeparatorColumns(lines.at(firstRow + 2), separator);
    // A wrong separator count in the reference row would make every comparison below meaningless,
    // so the test stops here.
    ASSERT_EQ(first.size(), numbers) << lines.at(firstRow + 2);
    for (std::size_t row = firstRow + 2; row < firstRow + rows; ++row) {
        EXPECT_EQ(SeparatorColumns(lines[row], separator), first) << lines[row];
        // Equal character counts mean the right-aligned last column ends at the same place on
        // every row.
        EXPECT_EQ(CharacterCount(lines[row]), CharacterCount(lines[firstRow + 2])) << lines[row];
    }
}

// The answers first, the means of one batch in a block of their own under them: with a budget
// too, a table of the README's amounts keeps within 80 columns.
TEST(TargetPlanLines, WriteTwoBlocksAlignedOnTheSeparator) {
    // Each check runs twice: once with an ASCII comma, and once with U+066B, the Arabic decimal
    // separator, which is two bytes in UTF-8. Alignment therefore cannot rest on byte offsets.
    for (const std::string separator : {",", "٫"}) {
        const TargetPlan plan = ComputeTargetPlan(Prices(), 10);
        const std::vector<std::string> lines = TargetPlanLines(plan, separator);
        // The count is 1 heading line, then 62 lines of the first table (2 heading lines and 60
        // rows, i.e. 30 batch sizes times 2 scroll kinds), a blank line, 62 lines of the second
        // table, and the 2 lines of the broken sentence: 128 in all.
        ASSERT_EQ(lines.size(), 1 + 62 + 1 + 62 + 2u);
        EXPECT_EQ(lines[0], "-------------План на +10-------------");
        EXPECT_EQ(lines[1], "партия       скролы    шанс        денег за        денег за");
        EXPECT_EQ(lines[2], "                     на +10   партию до +10     предмет +10");
        EXPECT_EQ(lines[3], "1 предмет    обычные 0%              нет             нет");
        EXPECT_EQ(lines[5], "2 предмета   обычные  0" + separator + "97%  230'138'432" + separator +
                                "08  135'375'548" + separator + "29");
        // Row 3 holds 1 item with ordinary scrolls, and each further item adds 2 rows. So n items
        // with blessed scrolls sit at 3 + 2·(n − 1) + 1: 21 items at 44, and 30 items at 62.
        EXPECT_TRUE(lines[44].starts_with("21 предмет   blessed ")) << lines[44];
        EXPECT_TRUE(lines[62].starts_with("30 предметов blessed ")) << lines[62];
        EXPECT_EQ(lines[63], "");
        EXPECT_EQ(lines[64], "партия       скролы        денег на  кристаллы  предметов");
        EXPECT_EQ(lines[65], "                             партию   на сумму     на +10");
        EXPECT_EQ(lines[66], "1 предмет    обычные   1'075'000" + separator + "00       0" +
                                 separator + "00       0" + separator + "00");
        // The second table's rows start at 66, so 30 items with blessed scrolls sit at 66 + 58 + 1
        // = 125.
        EXPECT_TRUE(lines[125].starts_with("30 предметов blessed  44'146'503" + separator + "40"))
            << lines[125];
        ExpectAlignedRows(lines, 3, 60, separator, 3);
        ExpectAlignedRows(lines, 66, 60, separator, 3);
        // The sentence would pass 80 characters on one line.
        EXPECT_EQ(lines[126], "Дешевле всего: 18 предметов, обычные скролы,");
        EXPECT_EQ(lines[127],
                  "в среднем 38'575'019 адден за партию до +10 и 16'785'133 адден за "
                  "предмет +10");
        for (const std::string& line : lines) {
            EXPECT_LE(CharacterCount(line), 80u) << line;
        }

        const BudgetTarget budget = ComputeBudgetTarget(Prices(), plan, 40'000'000);
        const std::vector<std::string> budgeted = TargetPlanLines(plan, separator, &budget);
        // A budget adds only the 2 lines of its sentence; the tables keep their row counts and
        // gain a column instead.
        ASSERT_EQ(budgeted.size(), lines.size() + 2);
        EXPECT_EQ(budgeted[1],
                  "партия       скролы    шанс  в бюджете        денег за        денег за");
        EXPECT_EQ(budgeted[2],
                  "                     на +10     на +10   партию до +10     предмет +10");
        // The budget column follows the chance: 80,16% to reach +10 at all, then 0,0033% within
        // the budget.
        EXPECT_TRUE(budgeted[62].starts_with("30 предметов blessed 80" + separator + "16%    0" +
                                             separator + "0033%"))
            << budgeted[62];
        ExpectAlignedRows(budgeted, 3, 60, separator, 4);
        EXPECT_EQ(std::vector<std::string>(budgeted.begin() + 63, budgeted.begin() + 128),
                  std::vector<std::string>(lines.begin() + 63, lines.end()));
        EXPECT_EQ(budgeted[128],
                  "С бюджетом 40'000'000 больше всего шансов у 30 предметов, обычные скролы:");
        EXPECT_EQ(budgeted[129], "80" + separator + "16% получить предмет +10");
        for (const std::string& line : budgeted) {
            EXPECT_LE(CharacterCount(line), 80u) << line;
        }
    }
}

// A plan whose sentence fits on one line keeps it there; amounts of any size are written, the
// places past the 15 significant digits as zeros, with the decimals of their column.
TEST(TargetPlanLines, WriteAmountsOfAnySize) {
    // With this plan's sentence short enough for one line, the last line is the whole of
    // BestChoiceText.
    PlanSettings never;
    never.keepCount = 30;
    const TargetPlan none = ComputeTargetPlan(never, 14);
    EXPECT_EQ(TargetPlanLines(none, ".").back(), BestChoiceText(none, "."));

    // A 1 % chance with keepCount 7 and an item price of 1 makes reaching +14 so rare that the
    // mean per batch passes 10^155, as asserted below.
    PlanSettings rare;
    rare.chancePercent = 1;
    rare.keepCount = 7;
    rare.money.itemPrice = 1;
    const TargetPlan plan = ComputeTargetPlan(rare, 14);
    const std::vector<std::string> lines = TargetPlanLines(plan, ",");
    // Each table here has 32 lines (2 heading lines and 30 rows), so the sentence starts at index
    // 66.
    ASSERT_GT(lines.size(), 1 + 32 + 1 + 32u);
    // The sentence's amounts run to many lines, none broken within a number.
    std::string sentence = lines[66];
    // Rejoining the lines with single spaces gives BestChoiceText back only if every break falls
    // on a space and none falls inside a number.
    for (std::size_t line = 67; line < lines.size(); ++line) {
        sentence += " " + lines[line];
    }
    EXPECT_EQ(sentence, BestChoiceText(plan, ","));
    const PlanChoice& last = plan.choices.back();
    ASSERT_TRUE(last.moneyPerSuccess);
    const long double perSuccess = *last.moneyPerSuccess;
    ASSERT_GT(perSuccess, 1e155L);
    const std::string written = ColumnAmountText(perSuccess, ",");
    EXPECT_TRUE(written.ends_with(",00")) << written;
    // Index 32 is the last row of the first table (3 + 29). The per-batch amount stands between
    // two-space column gaps, and the per-item amount ends the row.
    EXPECT_NE(lines[32].find("  " + written + "  "), std::string::npos) << lines[32];
    EXPECT_TRUE(lines[32].ends_with("  " + ColumnAmountText(*last.moneyPerItemAtTarget, ",")))
        << lines[32];
    // Dropping the separator and the two decimals leaves the whole part; DigitsOnly then strips
    // the thousands marks.
    const std::string digits = DigitsOnly(written.substr(0, written.size() - 3));
    // floor(log10(x)) + 1 is the digit count of any x ≥ 1; for example, 1.5e155 gives 155 + 1 =
    // 156 digits.
    EXPECT_EQ(digits.size(), static_cast<std::size_t>(std::floor(std::log10(perSuccess))) + 1);
    // Searching from index 15 finds no digit other than '0', so everything after the 15th
    // significant digit is written as zero.
    EXPECT_EQ(digits.find_first_not_of('0', 15), std::string::npos) << written;
    // The written whole part must equal the amount to within 1e-14 relative, so the first 15
    // digits are right and not merely padded.
    EXPECT_NEAR(std::stold(digits) / perSuccess, 1.0L, 1e-14L);
    // The amounts of a column line up on their separators however long: from 8 items on a batch
    // can get past the keep-count of 7 to +14.
    ExpectAlignedRows(lines, 8, 25, ",", 3);
}

TEST(BestChoiceText, WordsEachKindOfBestChoice) {
    struct Case {
        const char* name;
        PlanSettings settings;
        int target;
        std::string expected;
    };
    // keepCount 30 on the baseline prices leaves no batch reaching +14, which is the last case's
    // sentence.
    PlanSettings none = Prices();
    none.keepCount = 30;
    // Default settings: every price is 0, as the case name says.
    PlanSettings free;
    PlanSettings freeOrdinary;
    // Only the blessed scroll has a price, so the ordinary scrolls still make the enchanting cost
    // nothing.
    freeOrdinary.money.blessedScrollPrice = 100;
    const Case cases[] = {
        // Two items reach +5 for 2'100 in all: 2'100 per batch, 1'050 per item.
        {"a sure target",
         {.chancePercent = 100, .money = {.itemPrice = 1'000, .scrollPrice = 10}},
         5,
         "Дешевле всего: 2 предмета, обычные скролы, в среднем 2'100 адден за партию до +5 и "
         "1'050 адден за предмет +5"},
        // Each lost item leaves crystals worth more than it and its scrolls cost.
        {"crystals worth more than the enchanting",
         {.chancePercent = 40,
          .money = {.itemPrice = 10'000,
                    .scrollPrice = 1'000,
                    .blessedScrollPrice = 5'000,
                    .crystalsPerItem = 100,
                    .crystalPrice = 300}},
         10,
         "Кристаллы окупают заточку: больше всего шансов у 30 предметов, обычные скролы: 0,28% "
         "получить предмет +10"},
        {"every price 0", free, 10,
         "Заточка до +10 ничего не стоит: с обычными скролами денег не тратится при любом числе "
         "предметов"},
        {"every price 0 but the blessed one", freeOrdinary, 7,
         "Заточка до +7 ничего не стоит: с обычными скролами денег не тратится при любом числе "
         "предметов"},
        {"no batch gets there", none, 14, "Ни одна партия не доходит до +14"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BestChoiceText(ComputeTargetPlan(c.settings, c.target), ","), c.expected)
            << c.name;
    }

    PlanSettings settings = Prices();
    settings.money.blessedScrollPrice = 20'000;  // cheaper than an ordinary one
    settings.money.crystalsPerItem = 0;
    const TargetPlan blessed = ComputeTargetPlan(settings, 5);
    ASSERT_TRUE(blessed.best.index);
    const PlanChoice& best = blessed.choices[*blessed.best.index];
    EXPECT_TRUE(best.blessed);
    // Rounds to the nearest whole amount and groups thousands, as the sentence writes its means.
    const auto whole = [](long double amount) {
        return GroupThousands(IntText(std::llround(static_cast<double>(amount))));
    };
    // The expected sentence is built from the chosen row itself, so the check holds whichever
    // batch size turns out best.
    EXPECT_EQ(BestChoiceText(blessed, "."),
              "Дешевле всего: " + ItemCountText(best.itemCount) + ", blessed скролы, в среднем " +
                  whole(*best.moneyPerSuccess) + " адден за партию до +5 и " +
                  whole(*best.moneyPerItemAtTarget) + " адден за предмет +5");
    // A negative mean keeps its sign before the grouped digits, with two decimals: -1234.5 becomes
    // "-1'234,50".
    EXPECT_EQ(SignedMeanAmountText(-1234.5L, ","), "-1'234,50");
}

// The mean of 1'373'265'006'062'335'767 here has more digits than the doubles it comes from.
TEST(BestChoiceText, WritesAHugeAmountWithTheFifteenDigitsTheComputationCarries) {
    PlanSettings settings;
    settings.chancePercent = 1;
    settings.money.itemPrice = 300;
    settings.money.scrollPrice = 50'000;
    settings.money.crystalPrice = 300;
    // The mean 1'373'265'006'062'335'767 has 19 digits. Keeping the first 15 gives 137326500606233
    // with 5767 left over, which rounds up to 137326500606234; zeros then fill the last 4 places.
    const std::string seven = BestChoiceText(ComputeTargetPlan(settings, 7), ",");
    EXPECT_TRUE(
        seven.starts_with("Дешевле всего: 30 предметов, обычные скролы, в среднем "
                          "1'373'265'006'062'340'000 адден за партию до +7 и "))
        << seven;
    // Below 10^15 every whole unit is carried.
    const std::string six = BestChoiceText(ComputeTargetPlan(settings, 6), ",");
    // 137'454'692'614'612 has 15 digits, below 10^15, so every unit is written as computed.
    EXPECT_TRUE(
        six.starts_with("Дешевле всего: 30 предметов, обычные скролы, в среднем "
                        "137'454'692'614'612 адден за партию до +6 и "))
        << six;
}

// The chance names the batch with the noun after "у", and reads as the table's cell.
TEST(BudgetChoiceText, NamesTheBestChanceWithinTheBudget) {
    const TargetPlan plan = ComputeTargetPlan(Prices(), 10);
    struct Case {
        std::int64_t budget;
        std::string expected;
    };
    // At 2'000'000 and at 0 no batch fits the budget, and the sentence says so instead of naming a
    // batch.
    const Case cases[] = {
        {40'000'000,
         "С бюджетом 40'000'000 больше всего шансов у 30 предметов, обычные скролы: 80,16% "
         "получить предмет +10"},
        {2'000'000, "С бюджетом 2'000'000 ни одна партия не доходит до +10"},
        {0, "С бюджетом 0 ни одна партия не доходит до +10"},
    };
    for (const Case& c : cases) {
        const BudgetTarget budget = ComputeBudgetTarget(Prices(), plan, c.budget);
        EXPECT_EQ(BudgetChoiceText(plan, budget, ","), c.expected) << c.budget;
    }
    // One item more than 20: "у 21 предмета".
    BudgetTarget made = ComputeBudgetTarget(Prices(), plan, 40'000'000);
    // Rows alternate scroll kinds, so index 40 is 21 items with ordinary scrolls, 0 is 1 item and
    // 2 is 2 items. After "у", the noun takes "предмета" for 1 and 21 and "предметов" for 2.
    for (const auto& [index, batch] : {std::pair<std::size_t, const char*>{40, "у 21 предмета,"},
                                       {0, "у 1 предмета,"},
                                       {2, "у 2 предметов,"}}) {
        // Setting best directly tests each noun form without finding a budget that would choose
        // that row.
        made.best = index;
        const std::string sentence = BudgetChoiceText(plan, made, ",");
        EXPECT_NE(sentence.find(batch), std::string::npos) << sentence;
        const TextTable table = PlanTable(plan, ",", &made);
        // Column 3 of the budgeted table is the in-budget chance, and the sentence must quote that
        // cell exactly.
        EXPECT_NE(sentence.find(": " + table.rows[index][3] + " получить"), std::string::npos)
            << sentence;
    }
}

// The budget's column stands after the chance; for a view that keeps the table's shape it is
// there without a budget too, empty.
TEST(PlanTable, HasTheBudgetsColumnWithABudgetOrWhenAskedFor) {
    const TargetPlan plan = ComputeTargetPlan(Prices(), 7);
    const BudgetTarget budget = ComputeBudgetTarget(Prices(), plan, 30'000'000);
    const TextTable without = PlanTable(plan, ",");
    const TextTable with = PlanTable(plan, ",", &budget);
    const TextTable kept = PlanTable(plan, ",", nullptr, BudgetColumn::Always);
    // Eight columns without a budget; a ninth, at index 3, with a budget or with
    // BudgetColumn::Always.
    ASSERT_EQ(without.columns.size(), 8u);
    ASSERT_EQ(with.columns.size(), 9u);
    ASSERT_EQ(kept.columns.size(), 9u);
    EXPECT_EQ(HeadingOf(with.columns[3]), "В бюджете на +7");
    EXPECT_EQ(HeadingOf(kept.columns[3]), "В бюджете на +7");
    EXPECT_EQ(HeadingOf(with.columns[4]), "Денег за партию до +7");
    EXPECT_EQ(HeadingOf(with.columns[5]), "Денег за предмет +7");
    // The first two columns (batch size and scroll kind) identify a row.
    EXPECT_EQ(with.keyColumns, 2u);
    // Inserting the budget column moves the start of the per-batch block from index 5 to 6.
    EXPECT_TRUE(with.columns[6].startsBlock);
    const std::vector<double> chances = budget.probabilities;
    const std::vector<std::string> texts = PercentColumnTexts(chances, ",");
    for (std::size_t row = 0; row < plan.choices.size(); ++row) {
        EXPECT_EQ(with.rows[row][3], texts[row] + "%");
        EXPECT_EQ(kept.rows[row][3], "");
        std::vector<std::string> others = with.rows[row];
        // Removing column 3 must give the table without a budget, so the budget changes nothing
        // else in a row.
        others.erase(others.begin() + 3);
        EXPECT_EQ(others, without.rows[row]);
    }
    // With one probability fewer than there are choices, PlanTable cannot fill the column and
    // throws.
    BudgetTarget wrong = budget;
    wrong.probabilities.pop_back();
    EXPECT_THROW(PlanTable(plan, ",", &wrong), std::invalid_argument);
}

// Every line within 80 columns for the usual amounts, a budget's column included, the sentences
// broken where they would pass it: the chances of 70 % and more at every target, and of 40 % up to
// +9, where a batch that reaches the target costs less than 100 billion. (Rarer targets cost more
// and widen their columns.)
TEST(TargetPlanLines, KeepWithinEightyColumnsForTheUsualAmounts) {
    struct Case {
        int chance;
        int highestTarget;
        std::int32_t itemPrice;
    };
    // Each case is a chance, the highest target checked at it, and an item price.
    const Case cases[] = {{70, 14, 1'000},   {70, 14, 1'000'000},   {70, 14, 50'000'000},
                          {100, 14, 1'000},  {100, 14, 50'000'000}, {40, 9, 1'000},
                          {40, 9, 1'000'000}};
    for (const Case& c : cases) {
        PlanSettings settings = Prices();
        settings.chancePercent = c.chance;
        settings.money.itemPrice = c.itemPrice;
        const Plan plan = ComputePlan(settings);
        // A twelve-digit budget, 999'999'999'999 when written, gives the budget sentence a long
        // amount to fit.
        const std::vector<BudgetTarget> budgets = ComputeBudgetPlan(plan, 999'999'999'999);
        for (std::size_t index = 0; index < plan.targets.size(); ++index) {
            // Targets above the case's highest are skipped: at that chance their amounts widen the
            // columns past 80.
            if (plan.targets[index].targetLevel > c.highestTarget) {
                continue;
            }
            for (const std::string& line :
                 TargetPlanLines(plan.targets[index], ",", &budgets[index])) {
                EXPECT_LE(CharacterCount(line), 80u)
                    << c.chance << ", " << c.itemPrice << ", +" << plan.targets[index].targetLevel
                    << ": " << line;
            }
        }
    }
}

// PlanLines must be the lines of each target in order, with their budgets when given, followed by
// one closing line.
TEST(PlanLines, WriteEveryTargetAndTheFinish) {
    const Plan plan = ComputePlan(Prices());
    const std::vector<BudgetTarget> budgets = ComputeBudgetPlan(plan, 50'000'000);
    for (const bool withBudget : {false, true}) {
        const std::vector<std::string> lines =
            PlanLines(plan, ".", withBudget ? &budgets : nullptr);
        // first is the index in lines where the current target's block begins.
        std::size_t first = 0;
        for (std::size_t index = 0; index < plan.targets.size(); ++index) {
            const TargetPlan& target = plan.targets[index];
            const std::vector<std::string> targetLines =
                TargetPlanLines(target, ".", withBudget ? &budgets[index] : nullptr);
            ASSERT_LE(first + targetLines.size(), lines.size());
            EXPECT_EQ(std::vector<std::string>(
                          lines.begin() + static_cast<std::ptrdiff_t>(first),
                          lines.begin() + static_cast<std::ptrdiff_t>(first + targetLines.size())),
                      targetLines);
            EXPECT_EQ(lines[first], "-------------План на +" + std::to_string(target.targetLevel) +
                                        "-------------");
            // Each target's heading line and two tables take 126 lines, so its sentence starts at
            // first + 126.
            EXPECT_TRUE(lines[first + 126].starts_with("Дешевле всего: ")) << lines[first + 126];
            first += targetLines.size();
        }
        EXPECT_EQ(plan.targets.size(), 11u);
        // After the last target only the closing line remains.
        EXPECT_EQ(first + 1, lines.size());
        EXPECT_EQ(lines.back(), "-------------Финиш-------------");
    }
    // One budget fewer than there are targets makes PlanLines throw rather than write a target
    // without its budget.
    const std::vector<BudgetTarget> tooFew(budgets.begin(), budgets.end() - 1);
    EXPECT_THROW(PlanLines(plan, ".", &tooFew), std::invalid_argument);
}

}  // namespace
}  // namespace calc
