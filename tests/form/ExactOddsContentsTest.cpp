// The exact odds dialog's contents: its texts against the runner's exact lines, the chart beside
// a run's shares, the copied text, the chart in words and the bars' lengths.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "BudgetPlan.h"
#include "ExactOdds.h"
#include "ExactOddsContents.h"
#include "ExactOddsFixtures.h"
#include "ExactOddsText.h"
#include "NumberText.h"
#include "TargetPlan.h"
#include "TargetPlanText.h"

namespace {

using form::ExactOddsContents;
using form::MakeExactOddsContents;

// The size check comes first so that text.size() - end.size() cannot wrap around below zero; an
// empty end always matches.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// One instantiation of the runner comparison; name becomes the test's suffix through the naming
// lambda, and separator is the decimal separator given to both the runner's lines and the dialog's
// contents.
struct LinesCase {
    const char* name;
    calc::ExactOddsSettings settings;
    const char* separator;
};

class ContentsAreTheRunnersExactLines : public ::testing::TestWithParam<LinesCase> {};

// Level by level and amount by amount, the cells put back into the runner's lines read the same.
TEST_P(ContentsAreTheRunnersExactLines, CellByCell) {
    // Each case computes the odds once and renders them both ways: as the runner's text lines and
    // as the dialog's cells, with no run beside them.
    const LinesCase& c = GetParam();
    const calc::ExactOdds odds = calc::ComputeExactOdds(c.settings);
    const std::vector<std::string> lines = calc::ExactOddsLines(odds, c.separator);
    const ExactOddsContents contents = MakeExactOddsContents(odds, nullptr, c.separator);

    // Twelve level rows cover +3 to +14: row r is level r + 3, and the runner's line for it is
    // lines[1 + r].
    ASSERT_EQ(contents.levels.rows.size(), 12u);
    for (std::size_t row = 0; row < 12; ++row) {
        const std::vector<std::string>& cells = contents.levels.rows[row];
        ASSERT_EQ(cells.size(), 3u);
        EXPECT_EQ(cells[0], "+" + std::to_string(row + 3));
        // Rebuilds the runner's sentence from the three cells; row 0, for example, must give "+3 :
        // <ends here> (на +3 или выше: <or higher>)", which is then compared with lines[1] in
        // full.
        EXPECT_EQ(cells[0] + " : " + cells[1] + " (на " + cells[0] + " или выше: " + cells[2] + ")",
                  lines.at(1 + row));
    }

    // The eleven amount rows follow the runner's lines from 14 on: amount row r belongs to
    // lines[14 + r]. The amount text is the second cell of its row.
    const auto& amounts = contents.amounts.rows;
    ASSERT_EQ(amounts.size(), 11u);
    const auto amount = [&](std::size_t row) { return amounts.at(row).at(1); };
    // Whole amounts stand among the means with their decimals, so that the column aligns.
    const std::string noDecimals = std::string(c.separator) + "00";
    // Strips the separator and "00" that a whole amount carries in the dialog; with "," the cell
    // "2000,00" gives "2000", the form the runner writes. The EndsWith check fails the test but
    // the lambda still returns a substring.
    const auto whole = [&](std::size_t row) {
        const std::string text = amount(row);
        EXPECT_TRUE(EndsWith(text, noDecimals)) << text;
        return text.substr(0, text.size() - noDecimals.size());
    };
    // For rows 0 and 1 only the endings are compared, so only the amount and its unit tie the two
    // texts together.
    EXPECT_TRUE(EndsWith(lines.at(14), " нужно " + whole(0) + " адден"));
    EXPECT_TRUE(EndsWith(lines.at(15), " нужно " + whole(1) + " адден"));
    // Rows 2 to 6 keep their decimals in both texts, so these lines are compared whole with the
    // cells put in as they stand.
    EXPECT_EQ("На покупку в среднем " + amount(2) +
                  " скролов для заточки предметов после уровня +3 нужно " + amount(3) + " адден",
              lines.at(16));
    EXPECT_EQ("Для начала заточки необходимо иметь в среднем " + amount(4) + " адден",
              lines.at(17));
    EXPECT_EQ(
        "От сломанных предметов останеться кристаллов в среднем на сумму " + amount(5) + " аденн",
        lines.at(18));
    EXPECT_EQ("У нас останется в среднем " + amount(6) + " предмета(ов)", lines.at(19));
    // Rows 7 to 10, the sums that suffice at the various probabilities, are whole and checked by
    // the ending ", нужно иметь <amount> адден".
    for (std::size_t row = 7; row <= 10; ++row) {
        EXPECT_TRUE(EndsWith(lines.at(14 + row), ", нужно иметь " + whole(row) + " адден"))
            << lines.at(14 + row);
    }
}

// The default settings, a blessed case with large prices and "." as separator, and a 30-item case
// at 1 % with crystals, so that both separators and both scroll kinds reach the comparison.
INSTANTIATE_TEST_SUITE_P(
    Settings, ContentsAreTheRunnersExactLines,
    ::testing::Values(LinesCase{"Defaults", calc::ExactOddsSettings{}, ","},
                      LinesCase{"BlessedLargePricesPoint",
                                SettingsWith(7, 55, true, 1234567, 250, 99999, 3, 8), "."},
                      LinesCase{"CrystalsThirtyItemsChance1",
                                SettingsWith(30, 1, false, 15, 2, 0, 5, 777), ","}),
    [](const auto& info) { return std::string(info.param.name); });

// The chart must hold one series without a run and two with one; the exact series always comes
// first.
TEST(ExactOddsContents, ChartShowsARunBesideTheExactBars) {
    const calc::ExactOdds odds = calc::ComputeExactOdds({});
    const calc::RunTally run = ThousandExperiments();
    calc::RunTally empty;

    // A null tally and a default tally must both leave only the exact series; only the finished
    // 1000-experiment run adds its own.
    const calc::RunTally* const sampledRuns[] = {nullptr, &empty, &run};
    for (const calc::RunTally* sampled : sampledRuns) {
        const bool withRun = sampled == &run;
        const ExactOddsContents contents = MakeExactOddsContents(odds, sampled, ",");
        ASSERT_EQ(contents.series.size(), withRun ? 2u : 1u);
        EXPECT_EQ(contents.series.front().name, "Точно");
        if (withRun) {
            EXPECT_EQ(contents.series.back().name, "Последний расчет, экспериментов: 1000");
            EXPECT_NE(contents.series.back().colour, contents.series.front().colour);
        }
        ASSERT_EQ(contents.chartRows.size(), 12u);
        for (std::size_t row = 0; row < 12; ++row) {
            const std::size_t level = row + 3;
            const form::ChartRow& chartRow = contents.chartRows[row];
            EXPECT_EQ(chartRow.name, contents.levels.rows[row][0]);
            ASSERT_EQ(chartRow.bars.size(), contents.series.size());
            // The exact bar's value is the probability of ending at that level, and its label is
            // the same text as the levels table's middle cell.
            EXPECT_EQ(chartRow.bars.front().value, odds.levels[level].endsHere);
            EXPECT_EQ(chartRow.bars.front().label, contents.levels.rows[row][1]);
            if (withRun) {
                const std::int32_t ended = run.experimentsEndedAt[level];
                // The run's bar is the share of experiments that ended there; with
                // ThousandExperiments level 5 has 303, giving 0.303, labelled ShareText(303, 1000,
                // ",") + "%".
                EXPECT_EQ(chartRow.bars.back().value, ended / 1000.0);
                EXPECT_EQ(chartRow.bars.back().label, calc::ShareText(ended, 1000, ",") + "%");
            }
        }
    }
}

// Two items at chance 100 with item price 1000, scroll price 11 and crystals at 5 × 7: every item
// reaches +14, so nothing ends below it and nothing breaks; the three-experiment run, all ending
// at +14, matches the exact column.
TEST(ExactOddsContents, CopiedTextAndChartInWords) {
    calc::ExactOddsSettings settings = SettingsWith(2, 100, false, 1000, 11, 0, 5, 7);
    const calc::ExactOdds odds = calc::ComputeExactOdds(settings);
    calc::RunTally run;
    run.experiments = 3;
    run.experimentsEndedAt[14] = 3;
    const ExactOddsContents contents = MakeExactOddsContents(odds, &run, ",");

    std::string expected =
        "Уровень\tЗакончится на нем\tНа нем или выше\tПоследний расчет, экспериментов: 3\n";
    for (int level = 3; level <= 13; ++level) {
        // The level cell is a formula that yields the text "+3", so a spreadsheet keeps it as text
        // and does not read it as the number 3.
        expected += "=\"+" + std::to_string(level) + "\"\t0%\t100%\t0%\n";
    }
    // Worked amounts: purchase 2 × 1000 = 2000; to +3, 2 × 3 × 11 = 66; after +3, 2 items × 11
    // levels = 22 scrolls costing 22 × 11 = 242; total 2000 + 66 + 242 = 2308. The outcome is
    // certain, so every probability's sum is that same 2308.
    expected +=
        "=\"+14\"\t100%\t100%\t100%\n"
        "\n"
        "Покупка предметов\t2000,00\tадден\n"
        "Скролы до уровня +3\t66,00\tадден\n"
        "Скролов после уровня +3, в среднем\t22,00\tскрола\n"
        "Скролы после уровня +3, в среднем\t242,00\tадден\n"
        "Для начала заточки иметь, в среднем\t2308,00\tадден\n"
        "Кристаллы от сломанных предметов, в среднем\t0,00\tадден\n"
        "Останется предметов, в среднем\t2,00\tпредмета\n"
        "Чтобы хватило с вероятностью 50%, иметь\t2308,00\tадден\n"
        "Чтобы хватило с вероятностью 90%, иметь\t2308,00\tадден\n"
        "Чтобы хватило с вероятностью 99%, иметь\t2308,00\tадден\n"
        "Чтобы хватило наверняка, иметь\t2308,00\tадден\n";
    EXPECT_EQ(form::TabSeparatedText(contents), expected);

    // One line per level with no trailing line break: twelve lines, eleven breaks, the first for
    // +3 and the last for +14.
    const std::string words = form::ChartDescription(contents);
    EXPECT_EQ(words.substr(0, words.find('\n')),
              "+3: 0% (Точно); 0% (Последний расчет, экспериментов: 3)");
    EXPECT_EQ(words.substr(words.rfind('\n') + 1),
              "+14: 100% (Точно); 100% (Последний расчет, экспериментов: 3)");
    EXPECT_EQ(std::count(words.begin(), words.end(), '\n'), 11);
}

// The copied percentages read back, as a spreadsheet reads them, as the probabilities: no
// exponent, no grouping, 100 % only for a certainty, the run's shares in a column of their own.
TEST(ExactOddsContents, CopiedPercentagesAreTheProbabilities) {
    // The defaults; 30 items at 1 %, whose high levels have tiny probabilities; 92 %; and 99 %
    // with blessed scrolls, each copied with both separators.
    const calc::ExactOddsSettings settingsTable[] = {
        calc::ExactOddsSettings{},
        SettingsWith(30, 1, false, 0, 0, 0, 0, 0),
        SettingsWith(15, 92, false, 0, 0, 0, 0, 0),
        SettingsWith(30, 99, true, 1, 1, 1, 0, 0),
    };
    const calc::RunTally run = ThousandExperiments();
    for (const calc::ExactOddsSettings& settings : settingsTable) {
        const calc::ExactOdds odds = calc::ComputeExactOdds(settings);
        for (const char* separator : {",", "."}) {
            const std::string text =
                form::TabSeparatedText(MakeExactOddsContents(odds, &run, {}, separator));
            std::istringstream lines(text);
            std::string line;
            std::getline(lines, line);  // the header
            // After the header comes one row per level from +3 to kMaxLevel, each with four cells:
            // level, ends here, here or higher, the run's share.
            for (int level = 3; level <= calc::kMaxLevel; ++level) {
                ASSERT_TRUE(std::getline(lines, line));
                std::vector<std::string> cells;
                std::istringstream cellStream(line);
                for (std::string cell; std::getline(cellStream, cell, '\t');) {
                    cells.push_back(cell);
                }
                ASSERT_EQ(cells.size(), 4u) << line;
                EXPECT_EQ(cells[0], "=\"+" + std::to_string(level) + "\"");
                const calc::LevelOdds& exact = odds.levels[static_cast<std::size_t>(level)];
                const double expected[] = {
                    exact.endsHere, exact.endsHereOrHigher,
                    run.experimentsEndedAt[static_cast<std::size_t>(level)] / 1000.0};
                for (std::size_t column = 1; column < 4; ++column) {
                    std::string number = cells[column];
                    ASSERT_TRUE(EndsWith(number, "%")) << number;
                    number.pop_back();
                    // Only digits and the separator may remain once "%" is removed, so an
                    // exponent, a sign, grouping apostrophes or "<" and ">" would all fail here.
                    EXPECT_EQ(number.find_first_not_of(std::string("0123456789") + separator),
                              std::string::npos)
                        << number;
                    // The separator becomes '.' so that strtod, in the default C locale, reads the
                    // number; dividing by 100 turns the percentage back into a probability.
                    std::replace(number.begin(), number.end(), *separator, '.');
                    const double probability = std::strtod(number.c_str(), nullptr) / 100;
                    // The tolerance is about 13 significant digits of the expected value, plus
                    // 1e-300 so that an exact zero still matches.
                    EXPECT_NEAR(probability, expected[column - 1],
                                expected[column - 1] * 1e-13 + 1e-300)
                        << cells[column];
                    // Text of exactly "100" must appear exactly when the probability is 1, so a
                    // near-certainty may not round up to 100.
                    EXPECT_EQ(number == "100", expected[column - 1] == 1) << cells[column];
                }
            }
        }
    }
}

struct PlanCase {
    const char* name;
    calc::PlanSettings settings;
    const char* separator;
};

class PlanIsTheRunnersPlan : public ::testing::TestWithParam<PlanCase> {};

// Drops leading spaces and squeezes each run of spaces into one, so "  2   обычные" becomes "2
// обычные"; a single trailing space stays.
std::string Collapsed(const std::string& text) {
    std::string out;
    for (const char ch : text) {
        if (ch != ' ' || (!out.empty() && out.back() != ' ')) {
            out += ch;
        }
    }
    return out;
}

// Joins the chosen cells with single spaces and skips empty ones, so the budget's column leaves no
// gap when there is no budget.
std::string Joined(const std::vector<std::string>& cells,
                   std::initializer_list<std::size_t> columns) {
    std::string joined;
    for (const std::size_t column : columns) {
        if (!cells.at(column).empty()) {
            joined += (joined.empty() ? "" : " ") + cells.at(column);
        }
    }
    return joined;
}

// The page's table against the runner's lines of the same target, with a budget or without: the
// runner's first block has the chances and what +N costs, its second the means of one batch; the
// page keeps the budget's column, empty without a budget. The sentences follow the blocks.
void ExpectRunnersLines(const form::PlanTargetContents& page, const calc::TargetPlan& target,
                        const calc::BudgetTarget* budget, const char* separator,
                        std::size_t choices) {
    // The runner writes the table as text lines, with the budget's values only when budget is
    // given.
    const std::vector<std::string> lines = calc::TargetPlanLines(target, separator, budget);
    ASSERT_EQ(page.choices.rows.size(), choices);
    ASSERT_EQ(page.choices.header.size(), 9u);
    ASSERT_EQ(page.choices.alignment.size(), 9u);
    EXPECT_EQ(page.choices.header[3], "В бюджете на +" + std::to_string(target.targetLevel));
    const std::size_t secondBlock = 3 + choices + 3;
    ASSERT_GT(lines.size(), secondBlock + choices);
    for (std::size_t row = 0; row < choices; ++row) {
        const std::vector<std::string>& cells = page.choices.rows[row];
        ASSERT_EQ(cells.size(), 9u);
        // The budget's cell is empty exactly when no budget is given.
        EXPECT_EQ(cells[3].empty(), budget == nullptr) << cells[3];
        EXPECT_EQ(Joined(cells, {0, 1, 2, 3, 4, 5}), Collapsed(lines[row + 3]));
        EXPECT_EQ(Joined(cells, {0, 1, 6, 7, 8}), Collapsed(lines[secondBlock + row]));
        // Every money and count cell other than "нет" must have the separator third from its end,
        // as "2080,00" has.
        for (std::size_t column = 4; column < 9; ++column) {
            if (cells[column] != "нет") {
                EXPECT_EQ(cells[column].substr(cells[column].size() - 3, 1), separator)
                    << cells[column];
            }
        }
    }
    // The runner's trailing lines, joined with single spaces, must be the best-choice sentence
    // alone, or followed by the budget's sentence when there is a budget.
    std::string sentences;
    for (std::size_t at = secondBlock + choices; at < lines.size(); ++at) {
        sentences += (sentences.empty() ? "" : " ") + lines[at];
    }
    EXPECT_EQ(page.bestChoice, calc::BestChoiceText(target, separator));
    if (budget != nullptr) {
        EXPECT_EQ(page.budgetChoice, calc::BudgetChoiceText(target, *budget, separator));
        EXPECT_EQ(sentences, page.bestChoice + " " + page.budgetChoice);
    } else {
        EXPECT_EQ(page.budgetChoice, "");
        EXPECT_EQ(sentences, page.bestChoice);
    }
}

// Target by target and choice by choice, the cells read as the runner's plan lines do, with
// blessed scrolls only when their price is given; the money columns all end in two decimals, so
// that right-aligned they stand on their separators. A budget gives the runner's column and
// sentence.
TEST_P(PlanIsTheRunnersPlan, CellByCell) {
    const PlanCase& c = GetParam();
    const calc::Plan plan = calc::ComputePlan(c.settings);
    const form::PlanContents contents = form::MakePlanContents(plan, c.separator);
    ASSERT_EQ(contents.targets.size(), 11u);
    // Each batch size has one row per scroll kind, so a blessed price doubles the rows.
    const std::size_t choices = c.settings.money.blessedScrollPrice > 0 ? 60u : 30u;
    // Budgets come from the same plan and are indexed in step with plan.targets.
    const std::vector<calc::BudgetTarget> budgets = calc::ComputeBudgetPlan(plan, 50'000'000);
    for (std::size_t t = 0; t < plan.targets.size(); ++t) {
        const calc::TargetPlan& target = plan.targets[t];
        const form::PlanTargetContents& page = contents.targets[t];
        EXPECT_EQ(page.targetLevel, target.targetLevel);
        EXPECT_EQ(page.name, "+" + std::to_string(target.targetLevel));
        EXPECT_EQ(page.tableName, "План до +" + std::to_string(target.targetLevel));
        // PlanTarget hands back the stored page itself, which the address comparison checks.
        EXPECT_EQ(form::PlanTarget(contents, target.targetLevel), &page);
        ExpectRunnersLines(page, target, nullptr, c.separator, choices);
        // Without a budget, PlanTargetWithin must give the same text and rows as the stored page.
        const form::PlanTargetContents without =
            form::PlanTargetWithin(contents, target.targetLevel, std::nullopt);
        EXPECT_EQ(without.copiedText, page.copiedText);
        EXPECT_EQ(without.choices.rows, page.choices.rows);
        const form::PlanTargetContents within =
            form::PlanTargetWithin(contents, target.targetLevel, 50'000'000);
        EXPECT_EQ(within.tableName, page.tableName);
        ExpectRunnersLines(within, target, &budgets[t], c.separator, choices);
    }
    // No plan target exists for +3: PlanTarget returns null and PlanTargetWithin throws
    // std::out_of_range.
    EXPECT_EQ(form::PlanTarget(contents, 3), nullptr);
    EXPECT_THROW(form::PlanTargetWithin(contents, 3, 1), std::out_of_range);
}

// Defaults with ","; both scroll kinds with crystals at 70 % and "."; and chance 100 with
// keepCount 3 and tiny prices.
INSTANTIATE_TEST_SUITE_P(
    Settings, PlanIsTheRunnersPlan,
    ::testing::Values(PlanCase{"Defaults", calc::PlanSettings{}, ","},
                      PlanCase{"BothKindsCrystalsPoint",
                               calc::PlanSettings{.chancePercent = 70,
                                                  .keepCount = 1,
                                                  .money = {.itemPrice = 1000000,
                                                            .scrollPrice = 25000,
                                                            .blessedScrollPrice = 130000,
                                                            .crystalsPerItem = 10,
                                                            .crystalPrice = 300}},
                               "."},
                      PlanCase{"KeepCountThreeChance100",
                               calc::PlanSettings{.chancePercent = 100,
                                                  .keepCount = 3,
                                                  .money = {.itemPrice = 5,
                                                            .scrollPrice = 1,
                                                            .blessedScrollPrice = 2,
                                                            .crystalsPerItem = 0,
                                                            .crystalPrice = 0}},
                               ","}),
    [](const auto& info) { return std::string(info.param.name); });

// As a spreadsheet reads it: the count a number, the kind a text, the chances percentages, the
// money ungrouped with the separator given, "нет" where no batch gets there; the budget's column
// only with a budget; the sentences last.
TEST(ExactOddsContents, CopiedPlan) {
    // At chance 100 the prices make each row traceable: for +4, two items cost 2 × 1000 + 2 × 4 ×
    // 10 = 2080 with ordinary scrolls, or 2000 + 2 × 3 × 10 + 2 × 50 = 2160 with blessed ones.
    const calc::PlanSettings settings{.chancePercent = 100,
                                      .keepCount = 1,
                                      .money = {.itemPrice = 1000,
                                                .scrollPrice = 10,
                                                .blessedScrollPrice = 50,
                                                .crystalsPerItem = 2,
                                                .crystalPrice = 3}};
    const form::PlanContents contents = form::MakePlanContents(calc::ComputePlan(settings), ",");
    const auto copiedLines = [](const form::PlanTargetContents& page) {
        std::istringstream lines(page.copiedText);
        std::vector<std::string> copied;
        for (std::string line; std::getline(lines, line);) {
            copied.push_back(line);
        }
        return copied;
    };
    const form::PlanTargetContents& page = *form::PlanTarget(contents, 4);
    const std::vector<std::string> copied = copiedLines(page);
    // Header, 60 rows, a blank line and the best-choice sentence make 63 lines.
    ASSERT_EQ(copied.size(), 63u);
    EXPECT_EQ(copied[0],
              "Предметов в партии\tСкролы\tШанс на +4\tДенег за партию до +4\t"
              "Денег за предмет +4\tДенег на партию\tКристаллы на сумму\tПредметов на +4");
    // A batch of one gets a 0 % chance, so it has no cost for +4 and shows "нет"; its batch money
    // is 1000 + 3 × 10 = 1030.
    EXPECT_EQ(copied[1], "1\tобычные\t0%\tнет\tнет\t1030,00\t0,00\t0,00");
    EXPECT_EQ(copied[3], "2\tобычные\t100%\t2080,00\t1040,00\t2080,00\t0,00\t2,00");
    EXPECT_EQ(copied[4], "2\tblessed\t100%\t2160,00\t1080,00\t2160,00\t0,00\t2,00");
    EXPECT_EQ(copied[61], "");
    EXPECT_EQ(copied[62], page.bestChoice);
    EXPECT_EQ(page.bestChoice,
              "Дешевле всего: 2 предмета, обычные скролы, в среднем 2'080 адден за партию до +4 "
              "и 1'040 адден за предмет +4");

    // 2'100 pays for two items and their rounds with ordinary scrolls only.
    const form::PlanTargetContents within = form::PlanTargetWithin(contents, 4, 2'100);
    const std::vector<std::string> budgeted = copiedLines(within);
    // The budget adds its column and a last line, its sentence; 2100 covers 2080 but not 2160, so
    // only the ordinary row has 100 % in budget.
    ASSERT_EQ(budgeted.size(), 64u);
    EXPECT_EQ(budgeted[0],
              "Предметов в партии\tСкролы\tШанс на +4\tВ бюджете на +4\tДенег за партию до +4\t"
              "Денег за предмет +4\tДенег на партию\tКристаллы на сумму\tПредметов на +4");
    EXPECT_EQ(budgeted[1], "1\tобычные\t0%\t0%\tнет\tнет\t1030,00\t0,00\t0,00");
    EXPECT_EQ(budgeted[3], "2\tобычные\t100%\t100%\t2080,00\t1040,00\t2080,00\t0,00\t2,00");
    EXPECT_EQ(budgeted[4], "2\tblessed\t100%\t0%\t2160,00\t1080,00\t2160,00\t0,00\t2,00");
    EXPECT_EQ(budgeted[62], page.bestChoice);
    EXPECT_EQ(budgeted[63], within.budgetChoice);
    EXPECT_EQ(within.budgetChoice,
              "С бюджетом 2'100 больше всего шансов у 2 предметов, обычные скролы: 100% получить "
              "предмет +4");
}

// Laid out for this table, the page has room for every batch, the widest chance texts, the
// budget's column and amounts of 13 whole digits with their sign, in the columns of the plan.
TEST(ExactOddsContents, WidestPlanTableHoldsTheWidestCellsOfEachColumn) {
    for (const char* separator : {",", "."}) {
        // The widest table must share header and alignment with a real budgeted page at kMaxLevel.
        const form::Table widest = form::WidestPlanTable(separator);
        const form::PlanContents contents =
            form::MakePlanContents(calc::ComputePlan(calc::PlanSettings{}), separator);
        const form::PlanTargetContents real =
            form::PlanTargetWithin(contents, calc::kMaxLevel, 1'000'000);
        EXPECT_EQ(widest.alignment, real.choices.alignment);
        EXPECT_EQ(widest.header, real.choices.header);
        const auto has = [&](std::size_t column, const std::string& text) {
            return std::any_of(
                widest.rows.begin(), widest.rows.end(),
                [&](const std::vector<std::string>& row) { return row.at(column) == text; });
        };
        const std::string s = separator;
        // Every batch size's text must appear in the first column.
        for (int items = 1; items <= calc::kMaxPlanItemCount; ++items) {
            EXPECT_TRUE(has(0, calc::ItemCountText(items))) << items;
        }
        for (const std::size_t chance : {2u, 3u}) {
            // Both chance columns hold every capped form and a long decimal.
            for (const std::string& text : {std::string("100%"), "> 99" + s + "99%",
                                            "< 0" + s + "000001%", "0" + s + "00000888888%"}) {
                EXPECT_TRUE(has(chance, text)) << chance << " " << text;
            }
        }
        // Per-batch and per-item costs get a thirteen-digit amount with a minus sign; the batch
        // money and crystal columns get the same width unsigned, and the last column "30" with two
        // decimals.
        for (const std::size_t money : {4u, 5u}) {
            EXPECT_TRUE(has(money, "-8'888'888'888'888" + s + "88")) << money;
        }
        for (const std::size_t money : {6u, 7u}) {
            EXPECT_TRUE(has(money, "8'888'888'888'888" + s + "88")) << money;
        }
        EXPECT_TRUE(has(8, "30" + s + "00"));
    }
}

}  // namespace
