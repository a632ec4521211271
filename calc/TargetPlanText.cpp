/*
 * Turns a computed target plan into text. PlanTable fills a TextTable with one row per choice,
 * every cell already written. TargetPlanLines splits its columns into blocks, pads each block into
 * lines with BlockLines, and follows them with the best-choice and budget sentences, wrapped by
 * Wrapped to 80 columns. PlanLines repeats this for every target and ends with a finish line. A
 * table cell and a sentence take a chance from the same ChanceTexts call on the same
 * probabilities, so the chance reads the same in both. A budget's chances or targets that do not
 * match the plan in count throw std::invalid_argument.
 */
#include "TargetPlanText.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "ExactOddsText.h"
#include "NumberText.h"

namespace calc {

namespace {

// The level with a plus sign, "+10" for 10, used in every header and sentence.
std::string LevelText(int level) {
    return Joined({"+", IntText(level)});
}

// Whole units, with no more digits than the computation carries: from 16 whole digits on, as
// MeanAmountText writes so large a mean, 15 significant digits and zeros: the amounts are
// computed in doubles, good to about 16.
std::string WholeAmountText(long double amount) {
    // Below 1e15 the rounded value converts to std::int64_t exactly and is grouped; from there
    // MeanAmountText takes over, with "." passed because no decimal part is written.
    constexpr long double kFirstWithUncarriedDigits = 1e15L;
    // Rounds half away from zero on the magnitude: 2.5 and -2.5 both give 3, and the sign is added
    // back at the end.
    const long double rounded = std::floor(std::fabs(amount) + 0.5L);
    std::string text;
    if (rounded < kFirstWithUncarriedDigits) {
        text = GroupThousands(IntText(static_cast<std::int64_t>(rounded)));
    } else {
        text = MeanAmountText(rounded, ".");  // no decimals so large
    }
    // A negative amount that rounds to 0, such as -0.4, is written "0" without a minus.
    return amount < 0 && text != "0" ? "-" + text : text;
}

// The sign goes in front of the whole column text, so ColumnAmountText only sees amounts of 0 or
// more; -12.5 becomes "-" followed by the text for 12.5.
std::string SignedColumnAmountText(long double amount, std::string_view decimalSeparator) {
    if (amount < 0) {
        return Joined({"-", ColumnAmountText(-amount, decimalSeparator)});
    }
    return ColumnAmountText(amount, decimalSeparator);
}

std::string OptionalAmountText(const std::optional<long double>& amount,
                               std::string_view decimalSeparator) {
    // An empty optional is written "нет" in place of an amount.
    return amount ? SignedColumnAmountText(*amount, decimalSeparator) : "нет";
}

// After "у": "у 1 предмета", "у 16 предметов", "у 21 предмета".
std::string ItemCountAfterPreposition(std::int64_t count) {
    return CountText(count, "предмета", "предметов", "предметов");
}

// The chances of a column, each with its sign, as the table writes them.
std::vector<std::string> ChanceTexts(const std::vector<double>& probabilities,
                                     std::string_view decimalSeparator) {
    // The chances are formatted as a whole column rather than one value at a time, and the percent
    // sign is appended afterwards.
    std::vector<std::string> texts = PercentColumnTexts(probabilities, decimalSeparator);
    for (std::string& text : texts) {
        text += "%";
    }
    return texts;
}

// Chances in the plan's order, so index i here matches plan.choices[i] and row i of the table.
std::vector<double> Probabilities(const TargetPlan& plan) {
    std::vector<double> probabilities;
    probabilities.reserve(plan.choices.size());
    for (const PlanChoice& choice : plan.choices) {
        probabilities.push_back(choice.probability);
    }
    return probabilities;
}

// "больше всего шансов у 16 предметов, обычные скролы: 47,22% получить предмет +10"
std::string MostLikely(const PlanChoice& choice, const std::string& chance, int targetLevel) {
    // Shared by the crystal sentence and the budget sentence; the caller passes the chance already
    // written, and the count takes the form used after "у".
    return "больше всего шансов у " + ItemCountAfterPreposition(choice.itemCount) + ", " +
           ScrollKindText(choice.blessed) + ": " + chance + " получить предмет " +
           LevelText(targetLevel);
}

std::string NoBatchReaches(int targetLevel) {
    return "ни одна партия не доходит до " + LevelText(targetLevel);
}

// Used only to wrap the closing sentences; the table blocks are never wrapped, and their width
// depends on the block split and the amounts.
constexpr std::size_t kTerminalColumns = 80;

std::string Padded(const std::string& text, std::size_t width, bool right) {
    // The min keeps the subtraction from wrapping around when the text is wider than the column;
    // such text comes back whole with no padding. Padding on the left makes the text stand right.
    const std::string padding(width - std::min(width, CharacterCount(text)), ' ');
    return right ? padding + text : text + padding;
}

// Lines of at most `columns` characters, broken after a comma or a colon where one fits, else at
// a space; a word longer than a line stays whole.
std::vector<std::string> Wrapped(const std::string& sentence, std::size_t columns) {
    std::vector<std::string> lines;
    std::string_view rest = sentence;
    // Each pass cuts one line off the front of rest; the loop ends when the rest fits or when no
    // space is left to break at.
    while (CharacterCount(rest) > columns) {
        std::size_t afterPunctuation = std::string_view::npos;
        std::size_t lastSpace = std::string_view::npos;
        // Walks every space in order. lastSpace ends as the last space whose preceding text fits,
        // and afterPunctuation as the last such space right after a comma or colon. With columns 6
        // and "a, bb cc", the space at 2 follows a comma and the space at 5 fits too, so breakAt
        // is 2 and the lines are "a," and "bb cc".
        for (std::size_t at = rest.find(' '); at != std::string_view::npos;
             at = rest.find(' ', at + 1)) {
            if (CharacterCount(rest.substr(0, at)) > columns) {
                // The first space already lies past the limit, so the leading word is longer than
                // a line; breaking here keeps that word whole on a line of its own.
                if (lastSpace == std::string_view::npos) {
                    lastSpace = at;
                }
                break;
            }
            lastSpace = at;
            if (at > 0 && (rest[at - 1] == ',' || rest[at - 1] == ':')) {
                afterPunctuation = at;
            }
        }
        // A comma or colon break wins even where a later plain space would fit more on the line.
        const std::size_t breakAt =
            afterPunctuation != std::string_view::npos ? afterPunctuation : lastSpace;
        if (breakAt == std::string_view::npos) {
            // No space at all in rest: the remainder goes out as one overlong line.
            break;
        }
        lines.emplace_back(rest.substr(0, breakAt));
        // Skips the space itself, so no line starts with one.
        rest.remove_prefix(breakAt + 1);
    }
    lines.emplace_back(rest);
    return lines;
}

// One block of the table: its columns padded and one space, or two between numbers, apart. The
// batch, its scroll kind and the first number read as one phrase ("30 предметов обычные
// 80,16%"), one space apart.
std::vector<std::string> BlockLines(const TextTable& table, const std::vector<std::size_t>& columns,
                                    std::string_view decimalSeparator, bool firstBlock) {
    // Two header lines for the column names come first, then one line per table row; each column
    // is appended to all of them in turn.
    std::vector<std::string> rows(table.rows.size() + 2);
    for (std::size_t place = 0; place < columns.size(); ++place) {
        const std::size_t index = columns[place];
        const TextColumn& column = table.columns[index];
        std::vector<std::string> cells;
        cells.reserve(table.rows.size());
        for (const std::vector<std::string>& row : table.rows) {
            cells.push_back(row[index]);
        }
        if (column.number) {
            cells = AlignedOnSeparator(cells, decimalSeparator);
        }
        // The width is the widest of both name lines and every aligned cell, so no name sticks out
        // past the numbers.
        std::size_t width =
            std::max(CharacterCount(column.name[0]), CharacterCount(column.name[1]));
        for (const std::string& cell : cells) {
            width = std::max(width, CharacterCount(cell));
        }
        // With two key columns, places 0 to 2 in the first block (batch, scroll kind, chance) join
        // with one space and later places with two. In a later block only place 1 gets one space,
        // so its first number stands two spaces off the scroll kind.
        const bool phrase = place <= table.keyColumns && firstBlock;
        const std::string gap = place == 0 ? "" : (phrase || place < table.keyColumns ? " " : "  ");
        for (std::size_t line = 0; line < 2; ++line) {
            rows[line] += gap + Padded(column.name[line], width, column.number);
        }
        for (std::size_t row = 0; row < cells.size(); ++row) {
            rows[row + 2] += gap + Padded(cells[row], width, column.number);
        }
    }
    for (std::string& row : rows) {
        // Strips trailing padding; a line of spaces only comes out empty, since npos + 1 wraps to
        // 0.
        row.erase(row.find_last_not_of(' ') + 1);
    }
    return rows;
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

std::string BestChoiceText(const TargetPlan& plan, std::string_view decimalSeparator) {
    const std::string level = LevelText(plan.targetLevel);
    const BestChoice& best = plan.best;
    switch (best.kind) {
        case BestChoiceKind::Unreachable:
            return "Ни одна партия не доходит до " + level;
        case BestChoiceKind::NothingSpent:
            return "Заточка до " + level +
                   " ничего не стоит: с обычными скролами денег не тратится при любом числе "
                   "предметов";
        case BestChoiceKind::CrystalsPay: {
            // value() throws std::bad_optional_access if the best choice has no index, and at()
            // throws std::out_of_range for an index past the choices.
            const std::size_t index = best.index.value();
            // The chance is taken from the whole column so that it reads exactly as the table's
            // cell for that choice.
            const std::string chance = ChanceTexts(Probabilities(plan), decimalSeparator).at(index);
            return "Кристаллы окупают заточку: " +
                   MostLikely(plan.choices.at(index), chance, plan.targetLevel);
        }
        case BestChoiceKind::LeastMoney: {
            const PlanChoice& choice = plan.choices.at(best.index.value());
            // Both amounts are rounded to whole units; value() throws if the chosen row has no
            // amount.
            return "Дешевле всего: " + ItemCountText(choice.itemCount) + ", " +
                   ScrollKindText(choice.blessed) + ", в среднем " +
                   WholeAmountText(choice.moneyPerSuccess.value()) + " адден за партию до " +
                   level + " и " + WholeAmountText(choice.moneyPerItemAtTarget.value()) +
                   " адден за предмет " + level;
        }
    }
    // Each case above returns, so only a kind outside the enumerators reaches this line.
    throw std::logic_error("unknown kind of best choice");
}

std::string BudgetChoiceText(const TargetPlan& plan, const BudgetTarget& budget,
                             std::string_view decimalSeparator) {
    // The budget is written grouped and without decimals; the rest of the sentence follows the
    // space.
    const std::string start = "С бюджетом " + GroupThousands(IntText(budget.budget)) + " ";
    if (!budget.best) {
        return start + NoBatchReaches(plan.targetLevel);
    }
    const std::size_t index = *budget.best;
    // Uses the budget's chances, not the plan's, so the figure matches the table's budget column
    // for that row.
    const std::string chance = ChanceTexts(budget.probabilities, decimalSeparator).at(index);
    return start + MostLikely(plan.choices.at(index), chance, plan.targetLevel);
}

TextTable PlanTable(const TargetPlan& plan, std::string_view decimalSeparator,
                    const BudgetTarget* budget, BudgetColumn budgetColumn) {
    // With Always and no budget the column is still added, and its cells are empty strings.
    const bool withBudgetColumn = budget != nullptr || budgetColumn == BudgetColumn::Always;
    const std::string level = LevelText(plan.targetLevel);
    TextTable table;
    // The batch and the scroll kind name each row and are repeated at the start of every block.
    table.keyColumns = 2;
    table.columns = {{{"партия", ""}, false}, {{"скролы", ""}, false}, {{"шанс", "на " + level}}};
    if (withBudgetColumn) {
        table.columns.push_back({{"в бюджете", "на " + level}});
    }
    // The column whose third field is true opens the second block: mean money per batch, crystal
    // value and items at the target.
    table.columns.insert(table.columns.end(), {{{"денег за", "партию до " + level}},
                                               {{"денег за", "предмет " + level}},
                                               {{"денег на", "партию"}, true, true},
                                               {{"кристаллы", "на сумму"}},
                                               {{"предметов", "на " + level}}});
    const std::vector<std::string> chances = ChanceTexts(Probabilities(plan), decimalSeparator);
    std::vector<std::string> withinBudget;
    if (budget != nullptr) {
        // The budget's chances pair with the choices by index, so their counts must agree.
        if (budget->probabilities.size() != plan.choices.size()) {
            throw std::invalid_argument("a budget's chances are those of the plan's choices");
        }
        withinBudget = ChanceTexts(budget->probabilities, decimalSeparator);
    } else if (withBudgetColumn) {
        // Empty cells keep every row as long as the column list when the column is forced without
        // a budget.
        withinBudget.resize(plan.choices.size());
    }
    for (std::size_t i = 0; i < plan.choices.size(); ++i) {
        const PlanChoice& choice = plan.choices[i];
        std::vector<std::string> row{ItemCountText(choice.itemCount),
                                     choice.blessed ? "blessed" : "обычные", chances[i]};
        if (withBudgetColumn) {
            row.push_back(withinBudget[i]);
        }
        // The order must follow the columns pushed above; the two per-success amounts may be empty
        // and become "нет", and meanMoney may be negative.
        row.insert(row.end(), {OptionalAmountText(choice.moneyPerSuccess, decimalSeparator),
                               OptionalAmountText(choice.moneyPerItemAtTarget, decimalSeparator),
                               SignedColumnAmountText(choice.meanMoney, decimalSeparator),
                               ColumnAmountText(choice.meanCrystalValue, decimalSeparator),
                               ColumnAmountText(choice.meanItemsAtTarget, decimalSeparator)});
        table.rows.push_back(std::move(row));
    }
    return table;
}

std::vector<std::string> TargetPlanLines(const TargetPlan& plan, std::string_view decimalSeparator,
                                         const BudgetTarget* budget) {
    const TextTable table = PlanTable(plan, decimalSeparator, budget);
    // Blocks hold column indices; the first starts empty and takes the key columns through the
    // normal loop.
    std::vector<std::vector<std::size_t>> blocks(1);
    for (std::size_t index = 0; index < table.columns.size(); ++index) {
        // A new block opens only once the current one has more than the key columns, so no block
        // holds keys alone; it starts with key indices 0 to keyColumns - 1.
        if (table.columns[index].startsBlock && blocks.back().size() > table.keyColumns) {
            blocks.emplace_back();
            for (std::size_t key = 0; key < table.keyColumns; ++key) {
                blocks.back().push_back(key);
            }
        }
        blocks.back().push_back(index);
    }
    std::vector<std::string> lines{"-------------План на " + LevelText(plan.targetLevel) +
                                   "-------------"};
    for (std::size_t block = 0; block < blocks.size(); ++block) {
        if (block > 0) {
            lines.emplace_back();
        }
        std::vector<std::string> blockLines =
            BlockLines(table, blocks[block], decimalSeparator, block == 0);
        lines.insert(lines.end(), std::make_move_iterator(blockLines.begin()),
                     std::make_move_iterator(blockLines.end()));
    }
    // The best choice is always written; the budget sentence follows only when a budget is given.
    std::vector<std::string> sentences{BestChoiceText(plan, decimalSeparator)};
    if (budget != nullptr) {
        sentences.push_back(BudgetChoiceText(plan, *budget, decimalSeparator));
    }
    for (const std::string& sentence : sentences) {
        std::vector<std::string> wrapped = Wrapped(sentence, kTerminalColumns);
        lines.insert(lines.end(), std::make_move_iterator(wrapped.begin()),
                     std::make_move_iterator(wrapped.end()));
    }
    return lines;
}

std::vector<std::string> PlanLines(const Plan& plan, std::string_view decimalSeparator,
                                   const std::vector<BudgetTarget>* budgets) {
    if (budgets != nullptr && budgets->size() != plan.targets.size()) {
        throw std::invalid_argument("a budget's targets are those of the plan");
    }
    std::vector<std::string> lines;
    for (std::size_t index = 0; index < plan.targets.size(); ++index) {
        std::vector<std::string> targetLines =
            TargetPlanLines(plan.targets[index], decimalSeparator,
                            budgets != nullptr ? &(*budgets)[index] : nullptr);
        lines.insert(lines.end(), std::make_move_iterator(targetLines.begin()),
                     std::make_move_iterator(targetLines.end()));
    }
    // Written once after all targets, also when the plan has none.
    lines.push_back("-------------Финиш-------------");
    return lines;
}

}  // namespace calc
