#pragma once

// The plan written as lines in the manner of the exact odds: one table per target level, its
// columns padded so that the numbers line up on their decimal separators and laid out in blocks
// that fit a terminal, then the best choice and, with a budget, the best chance within it.

#include <string>
#include <string_view>
#include <vector>

#include "BudgetPlan.h"
#include "TargetPlan.h"
#include "TextTable.h"

namespace calc {

// "обычные скролы" or "blessed скролы".
std::string ScrollKindText(bool blessed);

// A mean amount of money that may be below 0, as MeanAmountText writes it, with a leading "-".
std::string SignedMeanAmountText(long double mean, std::string_view decimalSeparator);

// The plan's best choice (TargetPlan::best) in a sentence, the money in whole units:
// "Дешевле всего: 18 предметов, обычные скролы, в среднем 38'575'019 адден за партию до +10 и
// 16'389'612 адден за предмет +10"; where the crystals pay, "Кристаллы окупают заточку: больше
// всего шансов у 30 предметов, обычные скролы: 0,35% получить предмет +10"; where nothing is
// spent, that it costs nothing; "Ни одна партия не доходит до +10" where none can.
std::string BestChoiceText(const TargetPlan& plan, std::string_view decimalSeparator);

// The best chance within the budget (BudgetTarget::best) in a sentence: "С бюджетом 1'000'000
// больше всего шансов у 16 предметов, обычные скролы: 47,22% получить предмет +10", or that no
// batch gets there within it. The chance reads as in the plan's table.
std::string BudgetChoiceText(const TargetPlan& plan, const BudgetTarget& budget,
                             std::string_view decimalSeparator);

enum class BudgetColumn {
    WithBudget,  // only when a budget is given
    Always,      // empty cells without a budget, so that the table keeps its shape
};

// The choices of the plan, one row each; its two key columns name the choice, the batch ("2
// предмета") and the scroll kind. Then the chance to reach the target, with a budget the chance to
// reach it within the budget, the money per batch that reaches the target and per item at the
// target ("нет" where no batch gets there); in a second block the mean money of one batch, its
// mean crystal value and its mean items at the target.
TextTable PlanTable(const TargetPlan& plan, std::string_view decimalSeparator,
                    const BudgetTarget* budget = nullptr,
                    BudgetColumn budgetColumn = BudgetColumn::WithBudget);

// The header line, then the table's blocks one under the other, each with its column names on two
// lines and a blank line between them, so that a table of the usual amounts fits in 80 columns;
// then the best choice and the budget's, each broken after a comma or a colon where one line would
// pass 80 characters.
std::vector<std::string> TargetPlanLines(const TargetPlan& plan, std::string_view decimalSeparator,
                                         const BudgetTarget* budget = nullptr);

// The lines of every target of the plan in turn, with the budget's target of the same index when
// given, then the finish line.
std::vector<std::string> PlanLines(const Plan& plan, std::string_view decimalSeparator,
                                   const std::vector<BudgetTarget>* budgets = nullptr);

}  // namespace calc
