// The exact odds dialog's contents: its texts against the runner's exact lines, the chart beside
// a run's shares, the copied text, the chart in words and the bars' lengths.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ExactOdds.h"
#include "ExactOddsContents.h"
#include "ExactOddsText.h"
#include "NumberText.h"

namespace {

using form::ExactOddsContents;
using form::MakeExactOddsContents;

calc::ExactOddsSettings SettingsWith(int items, int chance, bool blessed, int itemPrice,
                                     int scrollPrice, int blessedPrice, int crystals,
                                     int crystalPrice) {
    calc::ExactOddsSettings settings;
    settings.itemCount = items;
    settings.chancePercent = chance;
    settings.blessedAfterPlus3 = blessed;
    settings.itemPrice = itemPrice;
    settings.scrollPrice = scrollPrice;
    settings.blessedScrollPrice = blessedPrice;
    settings.crystalsPerItem = crystals;
    settings.crystalPrice = crystalPrice;
    return settings;
}

calc::RunTally ThousandExperiments() {
    calc::RunTally tally;
    tally.experiments = 1000;
    const int endedAt[] = {0, 0, 0, 2, 151, 303, 287, 168, 64, 19, 5, 1, 0, 0, 0};
    for (int level = 0; level <= calc::kMaxLevel; ++level) {
        tally.experimentsEndedAt[static_cast<std::size_t>(level)] = endedAt[level];
    }
    return tally;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

struct LinesCase {
    const char* name;
    calc::ExactOddsSettings settings;
    const char* separator;
};

class ContentsAreTheRunnersExactLines : public ::testing::TestWithParam<LinesCase> {};

// Level by level and amount by amount, the cells put back into the runner's lines read the same.
TEST_P(ContentsAreTheRunnersExactLines, CellByCell) {
    const LinesCase& c = GetParam();
    const calc::ExactOdds odds = calc::ComputeExactOdds(c.settings);
    const std::vector<std::string> lines = calc::ExactOddsLines(odds, c.separator);
    const ExactOddsContents contents = MakeExactOddsContents(odds, nullptr, c.separator);

    ASSERT_EQ(contents.levels.rows.size(), 12u);
    for (std::size_t row = 0; row < 12; ++row) {
        const std::vector<std::string>& cells = contents.levels.rows[row];
        ASSERT_EQ(cells.size(), 3u);
        EXPECT_EQ(cells[0], "+" + std::to_string(row + 3));
        EXPECT_EQ(cells[0] + " : " + cells[1] + " (на " + cells[0] + " или выше: " + cells[2] + ")",
                  lines.at(1 + row));
    }

    const auto& amounts = contents.amounts.rows;
    ASSERT_EQ(amounts.size(), 11u);
    const auto amount = [&](std::size_t row) { return amounts.at(row).at(1); };
    EXPECT_TRUE(EndsWith(lines.at(14), " нужно " + amount(0) + " адден"));
    EXPECT_TRUE(EndsWith(lines.at(15), " нужно " + amount(1) + " адден"));
    EXPECT_EQ("На покупку в среднем " + amount(2) +
                  " скролов для заточки предметов после уровня +3 нужно " + amount(3) + " адден",
              lines.at(16));
    EXPECT_EQ("Для начала заточки необходимо иметь в среднем " + amount(4) + " адден",
              lines.at(17));
    EXPECT_EQ(
        "От сломанных предметов останеться кристаллов в среднем на сумму " + amount(5) + " аденн",
        lines.at(18));
    EXPECT_EQ("У нас останется в среднем " + amount(6) + " предмета(ов)", lines.at(19));
    for (std::size_t row = 7; row <= 10; ++row) {
        EXPECT_TRUE(EndsWith(lines.at(14 + row), ", нужно иметь " + amount(row) + " адден"))
            << lines.at(14 + row);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ContentsAreTheRunnersExactLines,
    ::testing::Values(LinesCase{"Defaults", calc::ExactOddsSettings{}, ","},
                      LinesCase{"BlessedLargePricesPoint",
                                SettingsWith(7, 55, true, 1234567, 250, 99999, 3, 8), "."},
                      LinesCase{"CrystalsThirtyItemsChance1",
                                SettingsWith(30, 1, false, 15, 2, 0, 5, 777), ","}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExactOddsContents, ChartShowsARunBesideTheExactBars) {
    const calc::ExactOdds odds = calc::ComputeExactOdds({});
    const calc::RunTally run = ThousandExperiments();
    calc::RunTally empty;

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
            EXPECT_EQ(chartRow.bars.front().value, odds.levels[level].endsHere);
            EXPECT_EQ(chartRow.bars.front().label, contents.levels.rows[row][1]);
            if (withRun) {
                const std::int32_t ended = run.experimentsEndedAt[level];
                EXPECT_EQ(chartRow.bars.back().value, ended / 1000.0);
                EXPECT_EQ(chartRow.bars.back().label, calc::ShareText(ended, 1000, ",") + "%");
            }
        }
    }
}

TEST(ExactOddsContents, CopiedTextAndChartInWords) {
    calc::ExactOddsSettings settings = SettingsWith(2, 100, false, 1000, 11, 0, 5, 7);
    const calc::ExactOdds odds = calc::ComputeExactOdds(settings);
    calc::RunTally run;
    run.experiments = 3;
    run.experimentsEndedAt[14] = 3;
    const ExactOddsContents contents = MakeExactOddsContents(odds, &run, ",");

    std::string expected = "Уровень\tЗакончится на нем\tНа нем или выше\n";
    for (int level = 3; level <= 13; ++level) {
        expected += "+" + std::to_string(level) + "\t0%\t100%\n";
    }
    expected +=
        "+14\t100%\t100%\n"
        "\n"
        "Покупка предметов\t2'000\tадден\n"
        "Скролы до уровня +3\t66\tадден\n"
        "Скролов после уровня +3, в среднем\t22,00\tскролов\n"
        "Скролы после уровня +3, в среднем\t242,00\tадден\n"
        "Для начала заточки иметь, в среднем\t2'308,00\tадден\n"
        "Кристаллы от сломанных предметов, в среднем\t0,00\tадден\n"
        "Останется предметов, в среднем\t2,00\tпредметов\n"
        "Чтобы хватило с вероятностью 50%, иметь\t2'308\tадден\n"
        "Чтобы хватило с вероятностью 90%, иметь\t2'308\tадден\n"
        "Чтобы хватило с вероятностью 99%, иметь\t2'308\tадден\n"
        "Чтобы хватило наверняка, иметь\t2'308\tадден\n";
    EXPECT_EQ(form::TabSeparatedText(contents), expected);

    const std::string words = form::ChartDescription(contents);
    EXPECT_EQ(words.substr(0, words.find('\n')),
              "+3: 0% (Точно); 0% (Последний расчет, экспериментов: 3)");
    EXPECT_EQ(words.substr(words.rfind('\n') + 1),
              "+14: 100% (Точно); 100% (Последний расчет, экспериментов: 3)");
    EXPECT_EQ(std::count(words.begin(), words.end(), '\n'), 11);
}

TEST(ExactOddsContents, BarLengths) {
    struct Case {
        double value;
        double largest;
        int plotWidth;
        int length;
    } const cases[] = {
        {0.5, 0.5, 200, 200},   // the largest fills the plot
        {0.25, 0.5, 200, 100},  // the others in proportion
        {1e-9, 0.5, 200, 1},    // not 0: seen
        {0, 0.5, 200, 0},       // 0: nothing
        {0, 0, 200, 0},         // an empty chart
        {0.3, 0.5, 0, 0},       // no room at all
        {0.49999, 0.5, 200, 200},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(form::BarLength(c.value, c.largest, c.plotWidth), c.length)
            << c.value << " of " << c.largest << " in " << c.plotWidth;
    }
}

}  // namespace
