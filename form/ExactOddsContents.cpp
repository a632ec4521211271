/*
 * Builds everything the exact-odds dialog shows, as ready text. MakeExactOddsContents runs
 * FillLevels and then FillAmounts, and both append to the same copied text. The clipboard
 * therefore holds the levels, a blank line, then the amounts, and swapping the calls would swap
 * those blocks. MakePlanTarget builds each plan page: MakePlanContents calls it once per target
 * without a budget, and PlanTargetWithin calls it again while a budget is typed, using the
 * calc::Plan that PlanContents keeps. The copied text strips apostrophes from amounts and writes
 * chances with every digit the computation carries. The Widest functions feed extreme made-up
 * values through the same builders so a view can size the columns once.
 */
#include "ExactOddsContents.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "BudgetPlan.h"
#include "ExactOddsText.h"
#include "NumberText.h"
#include "TargetPlanText.h"

namespace form {

namespace {

std::string Grouped(std::int64_t amount) {
    return calc::GroupThousands(calc::IntText(amount));
}

std::string LevelName(int level) {
    // Level 10 gives "+10".
    return calc::Joined({"+", calc::IntText(level)});
}

// A whole amount beside means in one right-aligned column: with the decimals they have, so that
// the separators stand one under the other in any font whose digits are of one width.
std::string WholeAmountAmongMeans(std::int64_t amount, std::string_view decimalSeparator) {
    // With "," as separator, 5 gives "5,00".
    return Grouped(amount) + std::string(decimalSeparator) + "00";
}

// A number as the dialog writes it, without its grouping marks.
std::string Ungrouped(std::string text) {
    // The apostrophe is the only mark removed; the decimal separator stays.
    std::erase(text, '\'');
    return text;
}

// Fixed notation, trailing zeros and a bare point dropped.
std::string TrimmedFixed(long double value, int decimals) {
    std::string buffer = calc::LongDoubleText(value, std::chars_format::fixed, decimals);
    // Only text with a point loses trailing zeros; without this check "100" would become "1".
    if (buffer.find('.') != std::string::npos) {
        // "12.50" becomes "12.5", and "3.000" becomes "3." and then "3".
        buffer.erase(buffer.find_last_not_of('0') + 1);
        if (buffer.back() == '.') {
            buffer.pop_back();
        }
    }
    return buffer;
}

// A probability as a percentage a spreadsheet reads as a number ("12,08%"), with the 15
// significant digits the computation carries, never in exponent form; 100 % only when exact.
std::string SpreadsheetPercent(double probability, std::string_view decimalSeparator) {
    // Zero, negative values and NaN all give "0%".
    if (!(probability > 0)) {
        return "0%";
    }
    if (probability >= 1) {
        return "100%";
    }
    const long double percent = 100.0L * probability;
    // The power of ten of the leading digit; 14 decimals less that power leave 15 significant
    // digits. A probability of 0.1208 gives 12.08, power 1, 13 decimals. The upper bound of 400
    // limits the decimals for the smallest doubles.
    const int exponent = static_cast<int>(std::floor(std::log10(percent)));
    const int decimals = std::clamp(14 - exponent, 0, 400);
    std::string text = TrimmedFixed(percent, decimals);
    // A chance just below 1 can round to "100" at 15 digits; four more decimals show that it is
    // less.
    if (text == "100") {
        text = TrimmedFixed(percent, decimals + 4);
    }
    // The text is written with a point, which is replaced by the caller's separator.
    const auto point = text.find('.');
    if (point != std::string::npos) {
        text.replace(point, 1, decimalSeparator);
    }
    return text + "%";
}

// Text that an import would take for a number ("+3" for 3) kept as text.
std::string SpreadsheetText(const std::string& text) {
    return calc::Joined({"=\"", text, "\""});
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

// Colours that stay apart for the common kinds of colour blindness.
constexpr Colour kExactColour{0x1f, 0x77, 0xb4};
constexpr Colour kSampledColour{0xff, 0x7f, 0x0e};

void FillLevels(ExactOddsContents& contents, const calc::ExactOdds& odds,
                const calc::RunTally* sampledRun, std::string_view decimalSeparator) {
    const calc::TextTable levels = calc::LevelTable(odds, decimalSeparator);
    for (const calc::TextColumn& column : levels.columns) {
        contents.levels.header.push_back(calc::HeadingOf(column));
    }
    contents.levels.alignment = {Alignment::Centre, Alignment::Right, Alignment::Right};
    contents.series.push_back({"Точно", kExactColour});
    // A run without experiments is dropped as if absent, which also keeps the division below from
    // dividing by 0.
    if (sampledRun != nullptr && sampledRun->experiments < 1) {
        sampledRun = nullptr;
    }
    if (sampledRun != nullptr) {
        contents.series.push_back(
            {"Последний расчет, экспериментов: " + calc::IntText(sampledRun->experiments),
             kSampledColour});
    }
    // The copied header gets the run's series name as a fourth column; the table's header keeps
    // three.
    std::vector<std::string> copiedHeader = contents.levels.header;
    if (sampledRun != nullptr) {
        copiedHeader.push_back(contents.series.back().name);
    }
    AppendTabSeparated(contents.copiedText, copiedHeader);

    // LevelTable's rows start at +3, hence index level - 3, while odds.levels and
    // experimentsEndedAt are indexed by the level itself.
    for (int level = 3; level <= calc::kMaxLevel; ++level) {
        const auto index = static_cast<std::size_t>(level - 3);
        const calc::LevelOdds& exact = odds.levels[static_cast<std::size_t>(level)];
        const std::vector<std::string>& cells = levels.rows[index];
        const std::string& name = cells[0];
        const std::string& endsHereText = cells[1];
        // The table shows LevelTable's text; the copied row rebuilds the two chances with full
        // digits.
        contents.levels.rows.push_back(cells);
        std::vector<std::string> copied{
            SpreadsheetText(name), SpreadsheetPercent(exact.endsHere, decimalSeparator),
            SpreadsheetPercent(exact.endsHereOrHigher, decimalSeparator)};

        // The exact bar's label is the table's own cell, so chart and table read alike.
        ChartRow row{name, {{exact.endsHere, endsHereText}}};
        if (sampledRun != nullptr) {
            const std::int32_t ended =
                sampledRun->experimentsEndedAt[static_cast<std::size_t>(level)];
            // The bar's length only; its text is the share as the log's tally writes it.
            const double share = static_cast<double>(ended) / sampledRun->experiments;
            row.bars.push_back(
                {share, calc::ShareText(ended, sampledRun->experiments, decimalSeparator) + "%"});
            copied.push_back(SpreadsheetPercent(share, decimalSeparator));
        }
        contents.chartRows.push_back(std::move(row));
        AppendTabSeparated(contents.copiedText, copied);
    }
}

void FillAmounts(ExactOddsContents& contents, const calc::ExactOdds& odds,
                 std::string_view decimalSeparator) {
    const std::string money = "адден";
    // A number with decimals takes the noun as a fraction does: "23,33 скрола", "1,00 предмета".
    const std::string scrolls = "скрола";
    const std::string items = "предмета";
    const auto mean = [decimalSeparator](long double value) {
        return calc::ColumnAmountText(value, decimalSeparator);
    };
    const auto whole = [decimalSeparator](std::int64_t amount) {
        return WholeAmountAmongMeans(amount, decimalSeparator);
    };
    const calc::MoneyNeededOdds& needed = odds.moneyNeeded;
    Table& amounts = contents.amounts;
    amounts.alignment = {Alignment::Left, Alignment::Right, Alignment::Left};
    // Eleven rows of name, number and unit; whole amounts get ",00"-style decimals to line up with
    // the means.
    amounts.rows = {
        {"Покупка предметов", whole(odds.itemsCost), money},
        {"Скролы до уровня +3", whole(odds.scrollsToPlus3Cost), money},
        {"Скролов после уровня +3, в среднем", mean(odds.meanScrollsAfterPlus3), scrolls},
        {"Скролы после уровня +3, в среднем", mean(odds.meanScrollsAfterPlus3Cost), money},
        {"Для начала заточки иметь, в среднем", mean(needed.mean), money},
        {"Кристаллы от сломанных предметов, в среднем", mean(odds.meanCrystalValue), money},
        {"Останется предметов, в среднем", mean(odds.meanItemsLeft), items},
        {"Чтобы хватило с вероятностью 50%, иметь", whole(needed.median), money},
        {"Чтобы хватило с вероятностью 90%, иметь", whole(needed.p90), money},
        {"Чтобы хватило с вероятностью 99%, иметь", whole(needed.p99), money},
        {"Чтобы хватило наверняка, иметь", whole(needed.max), money},
    };
    // The blank line between the levels and the amounts in the copied text.
    contents.copiedText += '\n';
    for (const std::vector<std::string>& row : amounts.rows) {
        AppendTabSeparated(contents.copiedText, {row[0], Ungrouped(row[1]), row[2]});
    }
}

PlanTargetContents MakePlanTarget(const calc::TargetPlan& target, std::string_view decimalSeparator,
                                  const calc::BudgetTarget* budget) {
    PlanTargetContents contents;
    contents.targetLevel = target.targetLevel;
    contents.name = LevelName(target.targetLevel);
    contents.tableName = "План до " + contents.name;
    // BudgetColumn::Always gives the shown table the same columns with or without a budget; only
    // the copied text drops the budget column.
    const calc::TextTable plan =
        calc::PlanTable(target, decimalSeparator, budget, calc::BudgetColumn::Always);
    // The chance and, after it, the chance within the budget.
    constexpr std::size_t kChanceColumn = 2;
    constexpr std::size_t kBudgetColumn = kChanceColumn + 1;
    Table& table = contents.choices;
    std::vector<std::string> copiedHeader;
    for (std::size_t column = 0; column < plan.columns.size(); ++column) {
        const calc::TextColumn& name = plan.columns[column];
        table.header.push_back(calc::HeadingOf(name));
        table.alignment.push_back(name.number ? Alignment::Right : Alignment::Left);
        if (column != kBudgetColumn || budget != nullptr) {
            copiedHeader.push_back(table.header.back());
        }
    }
    // The copied first column is the bare item count, not the shown "2 предмета", so its heading
    // changes too.
    copiedHeader.front() = "Предметов в партии";
    AppendTabSeparated(contents.copiedText, copiedHeader);

    for (std::size_t i = 0; i < target.choices.size(); ++i) {
        const calc::PlanChoice& choice = target.choices[i];
        const std::vector<std::string>& row = plan.rows[i];
        // The batch as its number and the chances with every digit they carry; the rest as shown.
        std::vector<std::string> copied{calc::IntText(choice.itemCount), row[1],
                                        SpreadsheetPercent(choice.probability, decimalSeparator)};
        if (budget != nullptr) {
            // at() throws when the budget holds fewer chances than the target has choices.
            copied.push_back(SpreadsheetPercent(budget->probabilities.at(i), decimalSeparator));
        }
        // The columns after the budget's are amounts, copied as shown but without grouping marks.
        for (std::size_t column = kBudgetColumn + 1; column < row.size(); ++column) {
            copied.push_back(Ungrouped(row[column]));
        }
        AppendTabSeparated(contents.copiedText, copied);
        table.rows.push_back(row);
    }
    contents.bestChoice = calc::BestChoiceText(target, decimalSeparator);
    // A blank line, then each sentence as a line of one cell.
    contents.copiedText += '\n';
    AppendTabSeparated(contents.copiedText, {contents.bestChoice});
    if (budget != nullptr) {
        contents.budgetChoice = calc::BudgetChoiceText(target, *budget, decimalSeparator);
        AppendTabSeparated(contents.copiedText, {contents.budgetChoice});
    }
    return contents;
}

}  // namespace

ExactOddsContents MakeExactOddsContents(const calc::ExactOdds& odds,
                                        const calc::RunTally* sampledRun,
                                        std::string_view decimalSeparator) {
    // The plan is computed from the settings of odds; the other overload takes a plan already
    // made, such as UnavailablePlan's.
    const calc::Plan plan = calc::ComputePlan(calc::PlanSettingsOf(odds.settings));
    return MakeExactOddsContents(odds, sampledRun, MakePlanContents(plan, decimalSeparator),
                                 decimalSeparator);
}

ExactOddsContents MakeExactOddsContents(const calc::ExactOdds& odds,
                                        const calc::RunTally* sampledRun, PlanContents plan,
                                        std::string_view decimalSeparator) {
    ExactOddsContents contents;
    contents.decimalSeparator = decimalSeparator;
    FillLevels(contents, odds, sampledRun, decimalSeparator);
    FillAmounts(contents, odds, decimalSeparator);
    contents.plan = std::move(plan);
    return contents;
}

PlanContents MakePlanContents(const calc::Plan& plan, std::string_view decimalSeparator) {
    PlanContents contents;
    for (const calc::TargetPlan& target : plan.targets) {
        contents.targets.push_back(MakePlanTarget(target, decimalSeparator, nullptr));
    }
    // Kept so that PlanTargetWithin can recompute a target against a budget.
    contents.plan = plan;
    contents.decimalSeparator = decimalSeparator;
    return contents;
}

PlanContents UnavailablePlan(std::string reason) {
    PlanContents contents;
    // No targets, so PlanTarget gives null for any level.
    contents.unavailable = std::move(reason);
    return contents;
}

const PlanTargetContents* PlanTarget(const PlanContents& plan, int targetLevel) {
    const auto found = std::find_if(plan.targets.begin(), plan.targets.end(),
                                    [targetLevel](const PlanTargetContents& target) {
                                        return target.targetLevel == targetLevel;
                                    });
    // The pointer points into plan.targets and lives only as long as that vector is unchanged.
    return found == plan.targets.end() ? nullptr : &*found;
}

PlanTargetContents PlanTargetWithin(const PlanContents& plan, int targetLevel,
                                    std::optional<std::int64_t> budget) {
    const auto found = std::find_if(plan.plan.targets.begin(), plan.plan.targets.end(),
                                    [targetLevel](const calc::TargetPlan& target) {
                                        return target.targetLevel == targetLevel;
                                    });
    if (found == plan.plan.targets.end()) {
        throw std::out_of_range("the plan holds no such target level");
    }
    if (!budget) {
        // Without a budget, a copy of the target MakePlanContents prepared.
        return *PlanTarget(plan, targetLevel);
    }
    // Only the chosen target is recomputed, against the plan's own settings.
    const calc::BudgetTarget withinBudget =
        calc::ComputeBudgetTarget(plan.plan.settings, *found, *budget);
    return MakePlanTarget(*found, plan.decimalSeparator, &withinBudget);
}

Table WidestAmountTable(std::string_view decimalSeparator) {
    // The widest number is the largest crystal value: 30 items lost, each leaving 2147483647
    // crystals of 2147483647.
    calc::ExactOdds widest;
    const long double largest = 30.0L * calc::kLargestFieldValue * calc::kLargestFieldValue;
    // Every mean-valued row gets the widest number; the whole amounts keep the defaults of
    // calc::ExactOdds.
    widest.meanScrollsAfterPlus3 = widest.meanScrollsAfterPlus3Cost = widest.meanItemsLeft =
        static_cast<double>(largest);
    widest.meanCrystalValue = largest;
    widest.moneyNeeded.mean = static_cast<double>(largest);
    ExactOddsContents contents;
    FillAmounts(contents, widest, decimalSeparator);
    return contents.amounts;
}

Table WidestPlanTable(std::string_view decimalSeparator) {
    // Every batch and kind of scroll, and the widest of each kind of chance and amount.
    calc::TargetPlan widest;
    widest.targetLevel = calc::kMaxLevel;
    calc::BudgetTarget budget;
    budget.targetLevel = widest.targetLevel;
    // Two tiny chances that read apart only with the most digits a column gives them.
    const double chances[] = {1, 0.99999, 0.8888, 0.0000000888888, 0.0000000888887, 1e-12};
    constexpr long double kWidestAmount = 8'888'888'888'888.88L;
    for (int items = 1; items <= calc::kMaxPlanItemCount; ++items) {
        for (const bool blessed : {false, true}) {
            calc::PlanChoice choice;
            choice.itemCount = items;
            choice.blessed = blessed;
            // The chances cycle through the six values, so each appears in many rows.
            choice.probability = chances[widest.choices.size() % std::size(chances)];
            // The sign alternates from row to row, so both negative and positive amounts are
            // measured, the minus sign's width included.
            const long double sign = widest.choices.size() % 2 == 0 ? -1 : 1;
            choice.meanMoney = kWidestAmount;
            choice.meanCrystalValue = kWidestAmount;
            choice.meanItemsAtTarget = calc::kMaxPlanItemCount;
            choice.moneyPerSuccess = sign * kWidestAmount;
            choice.moneyPerItemAtTarget = sign * kWidestAmount;
            widest.choices.push_back(choice);
            // One budget chance per choice, so that MakePlanTarget's at() finds an entry for every
            // row.
            budget.probabilities.push_back(choice.probability);
        }
    }
    return MakePlanTarget(widest, decimalSeparator, &budget).choices;
}

std::string TabSeparatedText(const ExactOddsContents& contents) {
    return contents.copiedText;
}

std::string ChartDescription(const ExactOddsContents& contents) {
    std::string text;
    for (const ChartRow& row : contents.chartRows) {
        // A newline only between rows, none after the last.
        if (!text.empty()) {
            text += '\n';
        }
        text += row.name + ":";
        // Each row reads "name: label (series); label (series)"; bars beyond the series' count are
        // skipped.
        for (std::size_t i = 0; i < row.bars.size() && i < contents.series.size(); ++i) {
            text +=
                (i == 0 ? " " : "; ") + row.bars[i].label + " (" + contents.series[i].name + ")";
        }
    }
    return text;
}

}  // namespace form
