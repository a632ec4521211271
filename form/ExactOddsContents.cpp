#include "ExactOddsContents.h"

#include <algorithm>
#include <cmath>

#include "ExactOddsText.h"
#include "NumberText.h"

namespace form {

namespace {

std::string Percent(double probability, std::string_view decimalSeparator) {
    return calc::PercentText(probability, decimalSeparator) + "%";
}

std::string Grouped(std::int64_t amount) {
    return calc::GroupThousands(calc::IntText(amount));
}

// Colours that stay apart for the common kinds of colour blindness.
constexpr Colour kExactColour{0x1f, 0x77, 0xb4};
constexpr Colour kSampledColour{0xff, 0x7f, 0x0e};

void FillLevels(ExactOddsContents& contents, const calc::ExactOdds& odds,
                const calc::RunTally* sampledRun, std::string_view decimalSeparator) {
    contents.levels.header = {"Уровень", "Закончится на нем", "На нем или выше"};
    contents.levels.alignment = {Alignment::Centre, Alignment::Right, Alignment::Right};
    contents.series.push_back({"Точно", kExactColour});
    if (sampledRun != nullptr && sampledRun->experiments < 1) {
        sampledRun = nullptr;
    }
    if (sampledRun != nullptr) {
        contents.series.push_back(
            {"Последний расчет, экспериментов: " + calc::IntText(sampledRun->experiments),
             kSampledColour});
    }
    for (int level = 3; level <= calc::kMaxLevel; ++level) {
        const calc::LevelOdds& levelOdds = odds.levels[static_cast<std::size_t>(level)];
        const std::string name = calc::Joined({"+", calc::IntText(level)});
        const std::string endsHere = Percent(levelOdds.endsHere, decimalSeparator);
        contents.levels.rows.push_back(
            {name, endsHere, Percent(levelOdds.endsHereOrHigher, decimalSeparator)});

        ChartRow row{name, {{levelOdds.endsHere, endsHere}}};
        if (sampledRun != nullptr) {
            const std::int32_t ended =
                sampledRun->experimentsEndedAt[static_cast<std::size_t>(level)];
            // The bar's length only; its text is the share as the log's tally writes it.
            const double share = static_cast<double>(ended) / sampledRun->experiments;
            row.bars.push_back(
                {share, calc::ShareText(ended, sampledRun->experiments, decimalSeparator) + "%"});
        }
        contents.chartRows.push_back(std::move(row));
    }
}

void FillAmounts(Table& amounts, const calc::ExactOdds& odds, std::string_view decimalSeparator) {
    const std::string money = "адден";
    const std::string scrolls = "скролов";
    const std::string items = "предметов";
    const auto mean = [decimalSeparator](long double value) {
        return calc::MeanAmountText(value, decimalSeparator);
    };
    const calc::MoneyNeededOdds& needed = odds.moneyNeeded;
    amounts.alignment = {Alignment::Left, Alignment::Right, Alignment::Left};
    amounts.rows = {
        {"Покупка предметов", Grouped(odds.itemsCost), money},
        {"Скролы до уровня +3", Grouped(odds.scrollsToPlus3Cost), money},
        {"Скролов после уровня +3, в среднем", mean(odds.meanScrollsAfterPlus3), scrolls},
        {"Скролы после уровня +3, в среднем", mean(odds.meanScrollsAfterPlus3Cost), money},
        {"Для начала заточки иметь, в среднем", mean(needed.mean), money},
        {"Кристаллы от сломанных предметов, в среднем", mean(odds.meanCrystalValue), money},
        {"Останется предметов, в среднем", mean(odds.meanItemsLeft), items},
        {"Чтобы хватило с вероятностью 50%, иметь", Grouped(needed.median), money},
        {"Чтобы хватило с вероятностью 90%, иметь", Grouped(needed.p90), money},
        {"Чтобы хватило с вероятностью 99%, иметь", Grouped(needed.p99), money},
        {"Чтобы хватило наверняка, иметь", Grouped(needed.max), money},
    };
}

void AppendTabSeparated(std::string& text, const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) {
            text += '\t';
        }
        text += cells[i];
    }
    text += '\n';
}

void AppendTable(std::string& text, const Table& table) {
    if (!table.header.empty()) {
        AppendTabSeparated(text, table.header);
    }
    for (const std::vector<std::string>& row : table.rows) {
        AppendTabSeparated(text, row);
    }
}

}  // namespace

ExactOddsContents MakeExactOddsContents(const calc::ExactOdds& odds,
                                        const calc::RunTally* sampledRun,
                                        std::string_view decimalSeparator) {
    ExactOddsContents contents;
    FillLevels(contents, odds, sampledRun, decimalSeparator);
    FillAmounts(contents.amounts, odds, decimalSeparator);
    return contents;
}

std::string TabSeparatedText(const ExactOddsContents& contents) {
    std::string text;
    AppendTable(text, contents.levels);
    text += '\n';
    AppendTable(text, contents.amounts);
    return text;
}

std::string ChartDescription(const ExactOddsContents& contents) {
    std::string text;
    for (const ChartRow& row : contents.chartRows) {
        if (!text.empty()) {
            text += '\n';
        }
        text += row.name + ":";
        for (std::size_t i = 0; i < row.bars.size() && i < contents.series.size(); ++i) {
            text +=
                (i == 0 ? " " : "; ") + row.bars[i].label + " (" + contents.series[i].name + ")";
        }
    }
    return text;
}

int BarLength(double value, double largest, int plotWidth) {
    if (!(value > 0) || !(largest > 0) || plotWidth < 1) {
        return 0;
    }
    const auto length = static_cast<int>(std::lround(value / largest * plotWidth));
    return std::clamp(length, 1, plotWidth);
}

}  // namespace form
