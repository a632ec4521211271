#pragma once

// The plan written as lines in the manner of the exact odds: one table per target level, its
// columns padded so that the numbers line up on their decimal separators, then the best choice.

#include <string>
#include <string_view>
#include <vector>

#include "TargetPlan.h"
#include "TextTable.h"

namespace calc {

// "обычные скролы" or "blessed скролы".
std::string ScrollKindText(bool blessed);

// A mean amount of money that may be below 0, as MeanAmountText writes it, with a leading "-".
std::string SignedMeanAmountText(long double mean, std::string_view decimalSeparator);

// "Дешевле всего: 30 предметов, обычные скролы, в среднем 579'217'125 адден за предмет +10",
// the money rounded to whole units; "Ни одна партия не доходит до +10" where none can.
std::string BestChoiceText(const TargetPlan& plan);

// The choices of the plan, one row each: the batch ("2 предмета"), the scroll kind, the chance to
// reach the target, the mean money, the mean crystal value, the mean items at the target and the
// money per item at the target ("нет" where no batch gets there).
TextTable PlanTable(const TargetPlan& plan, std::string_view decimalSeparator);

// The header line, the column names on two lines, one line per choice and the best choice, on
// two lines where one would pass 80 characters.
std::vector<std::string> TargetPlanLines(const TargetPlan& plan, std::string_view decimalSeparator);

// The lines of every target of the plan in turn, then the finish line.
std::vector<std::string> PlanLines(const Plan& plan, std::string_view decimalSeparator);

}  // namespace calc
