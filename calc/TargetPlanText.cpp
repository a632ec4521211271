#include "TargetPlanText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "ExactOddsText.h"
#include "NumberText.h"

namespace calc {

namespace {

std::string LevelText(int level) {
    return Joined({"+", IntText(level)});
}

// Whole units, with no more digits than the computation carries: from 16 whole digits on, as
// MeanAmountText writes so large a mean, 15 significant digits and zeros: the amounts are
// computed in doubles, good to about 16.
std::string WholeAmountText(long double amount) {
    constexpr long double kFirstWithUncarriedDigits = 1e15L;
    const long double rounded = std::floor(std::fabs(amount) + 0.5L);
    std::string text;
    if (rounded < kFirstWithUncarriedDigits) {
        text = GroupThousands(IntText(static_cast<std::int64_t>(rounded)));
    } else {
        text = MeanAmountText(rounded, ".");  // no decimals so large
    }
    return amount < 0 && text != "0" ? "-" + text : text;
}

constexpr std::size_t kTerminalColumns = 80;

std::string Padded(const std::string& text, std::size_t width, bool right) {
    const std::string padding(width - std::min(width, CharacterCount(text)), ' ');
    return right ? padding + text : text + padding;
}

}  // namespace

std::string ScrollKindText(bool blessed) {
    return blessed ? "blessed скролы" : "обычные скролы";
}

std::string SignedMeanAmountText(long double mean, std::string_view decimalSeparator) {
    if (mean < 0) {
        return Joined({"-", MeanAmountText(-mean, decimalSeparator)});
    }
    return MeanAmountText(mean, decimalSeparator);
}

std::string BestChoiceText(const TargetPlan& plan) {
    if (!plan.best) {
        return "Ни одна партия не доходит до " + LevelText(plan.targetLevel);
    }
    const PlanChoice& best = plan.choices[*plan.best];
    return "Дешевле всего: " + ItemCountText(best.itemCount) + ", " + ScrollKindText(best.blessed) +
           ", в среднем " + WholeAmountText(*best.moneyPerItem) + " адден за предмет " +
           LevelText(plan.targetLevel);
}

TextTable PlanTable(const TargetPlan& plan, std::string_view decimalSeparator) {
    const std::string level = LevelText(plan.targetLevel);
    TextTable table;
    table.columns = {{{"партия", ""}, false},
                     {{"скролы", ""}, false},
                     {{"шанс", "на " + level}, true},
                     {{"денег на", "партию"}, true},
                     {{"кристаллы", "на сумму"}, true},
                     {{"предметов", "на " + level}, true},
                     {{"денег за", "предмет " + level}, true}};
    std::vector<double> probabilities;
    for (const PlanChoice& choice : plan.choices) {
        probabilities.push_back(choice.probability);
    }
    const std::vector<std::string> chances = PercentColumnTexts(probabilities, decimalSeparator);
    for (std::size_t i = 0; i < plan.choices.size(); ++i) {
        const PlanChoice& choice = plan.choices[i];
        table.rows.push_back(
            {ItemCountText(choice.itemCount), choice.blessed ? "blessed" : "обычные",
             chances[i] + "%", SignedMeanAmountText(choice.meanMoney, decimalSeparator),
             MeanAmountText(choice.meanCrystalValue, decimalSeparator),
             MeanAmountText(choice.meanItemsAtTarget, decimalSeparator),
             choice.moneyPerItem ? SignedMeanAmountText(*choice.moneyPerItem, decimalSeparator)
                                 : "нет"});
    }
    return table;
}

std::vector<std::string> TargetPlanLines(const TargetPlan& plan,
                                         std::string_view decimalSeparator) {
    const TextTable table = PlanTable(plan, decimalSeparator);
    // The batch, its scroll kind and its chance read as one phrase ("30 предметов обычные
    // 80,16%"), one space apart, and the names take two lines, so that a table of the usual
    // amounts fits in 80 columns.
    const std::array<std::string_view, 7> gaps{"", " ", " ", "  ", "  ", "  ", "  "};
    std::vector<std::string> rows(table.rows.size() + 2);
    for (std::size_t index = 0; index < table.columns.size(); ++index) {
        const TextColumn& column = table.columns[index];
        std::vector<std::string> cells;
        for (const std::vector<std::string>& row : table.rows) {
            cells.push_back(row[index]);
        }
        if (column.number) {
            cells = AlignedOnSeparator(cells, decimalSeparator);
        }
        std::size_t width =
            std::max(CharacterCount(column.name[0]), CharacterCount(column.name[1]));
        for (const std::string& cell : cells) {
            width = std::max(width, CharacterCount(cell));
        }
        const std::string gap(gaps.at(index));
        for (std::size_t line = 0; line < 2; ++line) {
            rows[line] += gap + Padded(column.name[line], width, column.number);
        }
        for (std::size_t row = 0; row < cells.size(); ++row) {
            rows[row + 2] += gap + Padded(cells[row], width, column.number);
        }
    }
    std::vector<std::string> lines{"-------------План на " + LevelText(plan.targetLevel) +
                                   "-------------"};
    for (std::string& row : rows) {
        row.erase(row.find_last_not_of(' ') + 1);
        lines.push_back(std::move(row));
    }
    // Too long for a terminal of 80 columns, the sentence goes on a second line after the kind
    // of scrolls.
    const std::string best = BestChoiceText(plan);
    const std::size_t afterKind = best.find(", в среднем ");
    if (CharacterCount(best) <= kTerminalColumns || afterKind == std::string::npos) {
        lines.push_back(best);
    } else {
        lines.push_back(best.substr(0, afterKind + 1));
        lines.push_back(best.substr(afterKind + 2));
    }
    return lines;
}

std::vector<std::string> PlanLines(const Plan& plan, std::string_view decimalSeparator) {
    std::vector<std::string> lines;
    for (const TargetPlan& target : plan.targets) {
        std::vector<std::string> targetLines = TargetPlanLines(target, decimalSeparator);
        lines.insert(lines.end(), targetLines.begin(), targetLines.end());
    }
    lines.push_back("-------------Финиш-------------");
    return lines;
}

}  // namespace calc
